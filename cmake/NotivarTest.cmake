# notivar_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>])
# One test executable per area; CTest gives every test the offscreen platform
# and a fixed locale so window tests need no X server.
function(notivar_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    NOTIVAR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    NOTIVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;NOTIVAR_BINARY_DIR=${PROJECT_BINARY_DIR}")
  notivar_sanitizer_options(${T_NAME})
endfunction()

# In a sanitizer build (NOTIVAR_SANITIZE), the test and the programs it starts
# run with our sanitizer options, put before what the caller's environment
# says so that wins (of two equal options the last counts): .ci/run turns
# leak detection off where it cannot work.
function(notivar_sanitizer_options TEST)
  if(NOTIVAR_SANITIZE)
    set_tests_properties(${TEST} PROPERTIES ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_prepend:${NOTIVAR_ASAN_OPTIONS}:;UBSAN_OPTIONS=string_prepend:print_stacktrace=1:halt_on_error=1:")
  endif()
endfunction()

# The throwaway PostgreSQL cluster (a primary and a hot standby) that the
# server runs of the store tests use; started and stopped by CTest fixtures.
string(MD5 _notivar_pg_hash "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${_notivar_pg_hash}" 0 10 _notivar_pg_hash)
set(NOTIVAR_TEST_PG_DIR "/tmp/notivar-pg-${_notivar_pg_hash}")
set(NOTIVAR_TEST_SERVER "host=${NOTIVAR_TEST_PG_DIR}/sock port=5432 user=notivar dbname=notivar")
set(NOTIVAR_TEST_STANDBY "host=${NOTIVAR_TEST_PG_DIR}/sock port=5433 user=notivar dbname=notivar")

# notivar_add_server_run(<test>): runs the test program <test> a second time
# with the store on the test cluster.
function(notivar_add_server_run TEST)
  add_test(NAME ${TEST}_server COMMAND ${TEST})
  set_tests_properties(${TEST}_server PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED pgserver
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;NOTIVAR_BINARY_DIR=${PROJECT_BINARY_DIR};NOTIVAR_SERVER=${NOTIVAR_TEST_SERVER};NOTIVAR_TEST_STANDBY=${NOTIVAR_TEST_STANDBY};NOTIVAR_TEST_PG_DIR=${NOTIVAR_TEST_PG_DIR};NOTIVAR_TEST_PG_CLUSTER=${PROJECT_SOURCE_DIR}/tests/server/pg_cluster.sh")
  notivar_sanitizer_options(${TEST}_server)
endfunction()
