# Builds the help collection from our topics under resources/help with
# qhelpgenerator, into help/ of the build folder, where a program in the build
# folder finds it (platform/core/ProgramFolders.h); it is installed under
# share/notivar. The platformhelp target depends on notivar_help_collection.
if(NOT TARGET Qt6::qhelpgenerator)
  find_package(Qt6ToolsTools QUIET)
endif()
if(TARGET Qt6::qhelpgenerator)
  set(NOTIVAR_QHELPGENERATOR Qt6::qhelpgenerator)
else()
  find_program(NOTIVAR_QHELPGENERATOR qhelpgenerator
    HINTS /usr/lib/qt6/libexec ${QT6_INSTALL_PREFIX}/libexec
    REQUIRED)
endif()

set(NOTIVAR_HELP_SOURCE_DIR ${PROJECT_SOURCE_DIR}/resources/help)
set(NOTIVAR_HELP_DIR ${PROJECT_BINARY_DIR}/help)
set(NOTIVAR_HELP_FILE ${NOTIVAR_HELP_DIR}/Notivar.qhc)

configure_file(${NOTIVAR_HELP_SOURCE_DIR}/Notivar.qhcp.in ${NOTIVAR_HELP_DIR}/Notivar.qhcp @ONLY)

file(GLOB _notivar_help_sources CONFIGURE_DEPENDS
  ${NOTIVAR_HELP_SOURCE_DIR}/*.html ${NOTIVAR_HELP_SOURCE_DIR}/*.css ${NOTIVAR_HELP_SOURCE_DIR}/*.qhp)

# qhelpgenerator adds to an existing collection instead of replacing it, so the
# old files go first.
add_custom_command(
  OUTPUT ${NOTIVAR_HELP_FILE} ${NOTIVAR_HELP_DIR}/Notivar.qch
  COMMAND ${CMAKE_COMMAND} -E rm -f ${NOTIVAR_HELP_FILE} ${NOTIVAR_HELP_DIR}/Notivar.qch
  COMMAND ${NOTIVAR_QHELPGENERATOR} -s ${NOTIVAR_HELP_DIR}/Notivar.qhcp -o ${NOTIVAR_HELP_FILE}
  DEPENDS ${_notivar_help_sources} ${NOTIVAR_HELP_DIR}/Notivar.qhcp
  WORKING_DIRECTORY ${NOTIVAR_HELP_DIR}
  COMMENT "Building help collection Notivar.qhc"
  VERBATIM)
add_custom_target(notivar_help_collection ALL
  DEPENDS ${NOTIVAR_HELP_FILE} ${NOTIVAR_HELP_DIR}/Notivar.qch)
# The program looks for the collection in notivar/ of the data folder beside
# its own folder (ProgramFolders.cpp); the collection names its topics file
# relative to itself, so both move together.
install(FILES ${NOTIVAR_HELP_FILE} ${NOTIVAR_HELP_DIR}/Notivar.qch
  DESTINATION ${CMAKE_INSTALL_DATADIR}/notivar)
