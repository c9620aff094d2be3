# The Debian package: cpack -G DEB in the build folder (or cpack --config
# <build>/CPackConfig.cmake -B <dir>). The libraries it needs are found by
# dpkg-shlibdeps; what it loads at run time without linking it (Qt's SQLite
# driver for the help collection, a spelling dictionary, the fonts that stand
# in for the layouts' fonts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME notivar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Notivar developers")
set(CPACK_PACKAGE_CONTACT "The Notivar developers <notivar@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quick-reference database of short entries")
set(CPACK_PACKAGE_DESCRIPTION
  "Notivar keeps short reference entries (number, date, category, operating
system, title and a description of up to 32767 characters) in record files
that can be enciphered under an owner password. The entries are listed in
four orders with a description pane, viewed read-only, and added, changed
and deleted in a form with a spelling and grammar check. Several copies may
share the same data files; colliding changes are refused and shown.
.
The package holds the program, the administrator's command line
notivar-admin, the help, a desktop menu entry and the man pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NOTIVAR_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The program runs without them: no dictionary hides Check Spelling,
# fontconfig finds another font for the layouts, and without Qt's own
# translations its standard dialogs speak English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary, fonts-liberation2, qt6-translations-l10n")
# The shell that opens the record files, and the client for a team's server.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlcipher, postgresql-client")
# SQLCipher is linked in statically, so the package names the source it was
# built from (Debian policy 7.8). CPack has no variable for the field: it
# goes on a line of its own after Suggests.
find_program(NOTIVAR_DPKG_QUERY dpkg-query)
if(NOTIVAR_DPKG_QUERY)
  execute_process(COMMAND ${NOTIVAR_DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})"
      libsqlcipher-dev
    OUTPUT_VARIABLE _sqlcipher_source RESULT_VARIABLE _sqlcipher_rc ERROR_QUIET)
  if(_sqlcipher_rc EQUAL 0 AND _sqlcipher_source MATCHES "^sqlcipher \\(= [^)]+\\)$")
    string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS "\nStatic-Built-Using: ${_sqlcipher_source}")
  endif()
endif()
include(CPack)
