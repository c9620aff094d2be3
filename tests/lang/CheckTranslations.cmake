# Runs lupdate over the program's sources into a copy of each .ts file and
# fails when an entry is new or unfinished, naming them.
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name ${ts} NAME)
  set(copy ${WORK}/${name})
  configure_file(${ts} ${copy} COPYONLY)
  execute_process(COMMAND ${LUPDATE} -I ${INCLUDE} @${SOURCES} -locations none -no-obsolete
      -silent -ts ${copy}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${out}${err}")
  endif()
  file(READ ${copy} text)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"unfinished\"" open "${text}")
  list(LENGTH open count)
  if(count GREATER 0)
    string(REGEX REPLACE "[^<]*<translation type=\"unfinished\"" "" open "${open}")
    string(REPLACE ";" "\n  " open "${open}")
    message(FATAL_ERROR "${name}: ${count} texts without a translation:\n  ${open}\n"
      "Run `cmake --build build --target update_translations` and translate them in "
      "translations/${name}.")
  endif()
  message(STATUS "${name}: every text translated")
endforeach()
