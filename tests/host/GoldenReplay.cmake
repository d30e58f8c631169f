# Plays one committed recording of tests/replays/ with --verify: this build
# must reach the recorded state at every checkpoint. A change that alters
# play re-records them (scripts/golden-replays --update, docs/replays.md).
# -DEXE=<vexaris> -DREPLAY=<file.replay> -DWORK=<scratch directory>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK} ${EXE} --headless --null-renderer --replay ${REPLAY} --verify
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0" OR NOT err MATCHES "the replay matched the recording at all [1-9][0-9]* states compared")
  message(FATAL_ERROR "${REPLAY} no longer plays as recorded (status ${status}); if the change means to alter play, "
    "re-record with scripts/golden-replays --update and say why in the commit message\nstdout: ${out}\nstderr: ${err}")
endif()
string(REGEX MATCH "[^\n]*" summary "${out}")
message(STATUS "replayed: ${summary}")
