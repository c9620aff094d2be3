# SQLCipher is linked statically so that its sqlite3_* symbols stay inside our
# store library and never interpose on the system libsqlite3 that Qt's SQLite
# plugin (used by Qt Help) loads. Never link libsqlite3 ourselves.
find_path(SQLCIPHER_INCLUDE_DIR sqlcipher/sqlite3.h REQUIRED)
find_library(SQLCIPHER_STATIC_LIBRARY NAMES libsqlcipher.a REQUIRED)
add_library(SQLCipher::Static STATIC IMPORTED)
set_target_properties(SQLCipher::Static PROPERTIES
  IMPORTED_LOCATION "${SQLCIPHER_STATIC_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${SQLCIPHER_INCLUDE_DIR}"
  INTERFACE_COMPILE_DEFINITIONS "SQLITE_HAS_CODEC;SQLITE_TEMP_STORE=2"
  INTERFACE_LINK_LIBRARIES "OpenSSL::Crypto;Threads::Threads;${CMAKE_DL_LIBS};m")
find_package(Threads REQUIRED)
