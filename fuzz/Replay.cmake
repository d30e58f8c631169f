# Every fuzz target is also built without libFuzzer, with ReplayMain.cpp as its
# driver, and run by CTest over its whole corpus (fuzz/corpus/<name>/): the
# seeds, and every input a fuzzer found that crashed, added there as a file.
# So a past crasher is replayed by every test run, the sanitizer build's too.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)
foreach(name ${VEXARIS_FUZZ_TARGETS})
  string(REGEX REPLACE "_fuzz$" "" corpus ${name})
  add_executable(${name}_replay ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
  vexaris_fuzz_target(${name}_replay ${name})
  target_link_libraries(${name}_replay PRIVATE vexaris_warnings)
  add_test(NAME fuzz_corpus_${corpus} COMMAND ${name}_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/${corpus})
endforeach()
