# Replay check: the simulation is deterministic. Stage 0:0:0 is played to its
# end by the autopilot three times, headless on the null renderer, each run on
# a fresh save: twice with seed 7, whose state files must be identical byte
# for byte, and once with seed 8, which must end as well and differ (else the
# seed would not reach the play, and the first check would prove nothing).
# -DEXE=<vexaris> -DWORK=<scratch directory>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(play name seed)
  execute_process(COMMAND ${EXE} --headless --null-renderer --stage 0:0:0 --autopilot --seed ${seed}
    --state-out ${WORK}/${name}.json --data-dir ${WORK}/${name}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${name} (seed ${seed}): exit status ${status}\nstdout: ${out}\nstderr: ${err}")
  endif()
  file(READ ${WORK}/${name}.json state)
  string(JSON result_type ERROR_VARIABLE error TYPE "${state}" result)
  if(error OR NOT result_type STREQUAL "OBJECT")
    message(FATAL_ERROR "${name} (seed ${seed}): the stage did not end (result: ${result_type}${error})")
  endif()
endfunction()

play(first 7)
play(second 7)
play(other 8)

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.json ${WORK}/second.json
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  execute_process(COMMAND diff ${WORK}/first.json ${WORK}/second.json OUTPUT_VARIABLE delta)
  message(FATAL_ERROR "two runs with seed 7 wrote different states:\n${delta}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.json ${WORK}/other.json
  RESULT_VARIABLE differs)
if(differs EQUAL 0)
  message(FATAL_ERROR "seeds 7 and 8 wrote the same state: the seed does not reach the play")
endif()
