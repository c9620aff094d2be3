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
endfunction()
