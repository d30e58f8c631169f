# Records a run with --record --verify and plays it back with --replay
# --verify: the replay must match the recording at every state compared
# (every 60 frames and the last), and end the same way. Headless, on the
# null renderer (only the play matters), in a scratch folder of its own.
# -DEXE=<vexaris> -DWORK=<scratch directory> -DARGS=<the recorded run's arguments>
# [-DTAMPER=ON: also check that a replay from another seed is caught]
# [-DFOCUS=ON: the run loses the window's focus before frame 120 and is paused
#  at that checkpoint; also check that the focus changes were recorded, and
#  that the same file without them still plays but diverges there]
# [-DWINDOW=<with-xvfb>: also play the replay back in a window under Xvfb]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/tmp)
set(replay ${WORK}/run.replay)
# The replays get a temporary directory of their own: their scratch data
# folders must be gone from it when they end, matched or diverged.
set(matched "the replay matched the recording at all [1-9][0-9]* states compared")
# play_back(NAME STATUS STDERR_PATTERN OUT_VAR COMMAND...): runs a replay with
# that TMPDIR; it must exit with STATUS and say STDERR_PATTERN, and leave no
# scratch behind; its stdout goes into OUT_VAR.
function(play_back name want pattern out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/tmp ${ARGN}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL want OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: status ${status}, not ${want} with \"${pattern}\"\nstdout: ${out}\nstderr: ${err}")
  endif()
  file(GLOB left ${WORK}/tmp/*)
  if(left)
    message(FATAL_ERROR "${name} left scratch behind in its TMPDIR: ${left}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${EXE} --headless --null-renderer ${ARGS} --data-dir ${WORK}/data --record ${replay} --verify
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE recorded ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the recorded run failed (status ${status})\nstdout: ${recorded}\nstderr: ${err}")
endif()
play_back("the replay" 0 "${matched}" replayed ${EXE} --headless --null-renderer --replay ${replay} --verify)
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
  play_back("a replay with another seed" 1 "replay diverged at frame 60: [a-zA-Z.]+: recorded [^\n]+, now " out
    ${EXE} --headless --null-renderer --replay ${WORK}/tampered.replay --verify)
endif()
if(FOCUS)
  file(STRINGS ${replay} lines)
  foreach(kind background focus-lost foreground focus-gained)
    if(NOT lines MATCHES "\"e\":\"${kind}\"")
      message(FATAL_ERROR "no ${kind} event was recorded in ${replay}")
    endif()
  endforeach()
  list(FILTER lines INCLUDE REGEX "^{\"f\":120,\"hash\"")
  if(NOT lines MATCHES "\"paused\":true")
    message(FATAL_ERROR "the checkpoint at frame 120 does not show the paused stage: ${lines}")
  endif()
  # Without its focus changes (a file from before they were recorded) the
  # replay still plays to the end, and diverges where the pause was.
  file(STRINGS ${replay} lines)
  list(FILTER lines EXCLUDE REGEX "\"e\":\"(background|foreground|focus-lost|focus-gained)\"")
  list(JOIN lines "\n" text)
  file(WRITE ${WORK}/unfocused.replay "${text}\n")
  play_back("a replay without focus changes" 0 "" out ${EXE} --headless --null-renderer --replay ${WORK}/unfocused.replay)
  string(REGEX MATCH "frames=[0-9]+" played "${out}")
  string(REGEX MATCH "frames=[0-9]+" whole "${replayed}")
  if(NOT played STREQUAL whole)
    message(FATAL_ERROR "a replay without focus changes played ${played}, not ${whole}")
  endif()
  play_back("a replay without focus changes, verified" 1 "replay diverged at frame 120: " out
    ${EXE} --headless --null-renderer --replay ${WORK}/unfocused.replay --verify)
endif()
if(WINDOW)
  play_back("the replay in a window" 0 "${matched}" out ${WINDOW} ${EXE} --replay ${replay} --verify)
endif()
string(REGEX MATCH "[^\n]*" summary "${replayed}")
message(STATUS "replayed: ${summary}")
