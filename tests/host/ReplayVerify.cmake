# Records a run with --record --verify and plays it back with --replay
# --verify: the replay must match the recording at every state compared
# (every 60 frames and the last), and end the same way. Headless, on the
# null renderer (only the play matters), in a scratch folder of its own.
# -DEXE=<vexaris> -DWORK=<scratch directory> -DARGS=<the recorded run's arguments>
# [-DTAMPER=ON: also check that a replay from another seed is caught]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/tmp)
set(replay ${WORK}/run.replay)
# The replays get a temporary directory of their own: their scratch data
# folders must be gone from it when they end, matched or diverged.
set(replay_env ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/tmp)
function(expect_no_scratch_left when)
  file(GLOB left ${WORK}/tmp/*)
  if(left)
    message(FATAL_ERROR "${when} left scratch behind in its TMPDIR: ${left}")
  endif()
endfunction()

execute_process(COMMAND ${EXE} --headless --null-renderer ${ARGS} --data-dir ${WORK}/data --record ${replay} --verify
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE recorded ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the recorded run failed (status ${status})\nstdout: ${recorded}\nstderr: ${err}")
endif()
execute_process(COMMAND ${replay_env} ${EXE} --headless --null-renderer --replay ${replay} --verify
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
if(NOT status STREQUAL "0" OR NOT err MATCHES "the replay matched the recording at all [1-9][0-9]* states compared")
  message(FATAL_ERROR "the replay diverged (status ${status})\nstdout: ${replayed}\nstderr: ${err}")
endif()
expect_no_scratch_left("the replay")
# And it played in a folder of that TMPDIR (the summary names where it saved).
string(REGEX MATCH " save=([^\n ]*)" _ "${replayed}")
if(NOT CMAKE_MATCH_1 MATCHES "^${WORK}/tmp/vexaris-replay-")
  message(FATAL_ERROR "the replay did not play in its TMPDIR: it saved to ${CMAKE_MATCH_1}")
endif()
# The same end: the summary line up to where the save lives.
string(REGEX REPLACE " save=[^\n]*" "" recorded "${recorded}")
string(REGEX REPLACE " save=[^\n]*" "" replayed "${replayed}")
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the runs ended differently:\nrecorded: ${recorded}\nreplayed: ${replayed}")
endif()
# A replay that starts from another seed must be caught at its first state.
if(TAMPER)
  file(READ ${replay} text)
  string(REGEX REPLACE "\"seed\":[0-9]+" "\"seed\":12345" text "${text}")
  file(WRITE ${WORK}/tampered.replay "${text}")
  execute_process(COMMAND ${replay_env} ${EXE} --headless --null-renderer --replay ${WORK}/tampered.replay --verify
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "1" OR NOT err MATCHES "replay diverged at frame 60: [a-zA-Z.]+: recorded [^\n]+, now ")
    message(FATAL_ERROR "a replay with another seed was not caught (status ${status})\nstderr: ${err}")
  endif()
  expect_no_scratch_left("the diverged replay")
endif()
string(REGEX MATCH "[^\n]*" summary "${replayed}")
message(STATUS "replayed: ${summary}")
