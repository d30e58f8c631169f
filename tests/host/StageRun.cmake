# Plays stage 0:0:0 of the fixture content to its end twice, headless: once
# standing still and once with the autopilot, and checks the autopilot's run:
# the stage ended with a result, its score and money are exactly what the
# caught stars brought in (stars are the only source of both), the save's best
# score for the stage equals the run's score, the save gained the run's money
# (with the award of a quarter of the score) and its medals, and the run
# lasted longer than standing still.
# -DEXE=<vexaris> -DTALVOR=<talvor> -DWORK=<scratch directory> [-DRENDERER_ARG=--null-renderer]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(seed 7)
set(save_name talvor20130820qzn_db)

function(play name)
  execute_process(COMMAND ${EXE} --headless ${RENDERER_ARG} --seed ${seed} --stage 0:0:0 ${ARGN}
    --state-out ${WORK}/${name}.json --data-dir ${WORK}/${name}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${name}: exit status ${status}\nstdout: ${out}\nstderr: ${err}")
  endif()
  file(READ ${WORK}/${name}.json state)
  set(state "${state}" PARENT_SCOPE)
  set(summary "${out}" PARENT_SCOPE)
  execute_process(COMMAND ${TALVOR} save show ${WORK}/${name}/${save_name}
    RESULT_VARIABLE status OUTPUT_VARIABLE record ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${name}: talvor save show: exit status ${status}\n${err}")
  endif()
  set(record "${record}" PARENT_SCOPE)
endfunction()

# json_get(<out> <json> <key>...) fails the test when the path is missing.
function(json_get out json)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    message(FATAL_ERROR "state has no ${ARGN}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what} is ${actual}, expected ${expected}")
  endif()
endfunction()

play(still)
json_get(still_time "${state}" stageTime)
json_get(still_score "${state}" result score)
json_get(still_money "${state}" result money)
json_get(still_saved_money "${record}" moneyCount)
math(EXPR start_money "${still_saved_money} - ${still_money} - ${still_score} / 4")

play(pilot --autopilot)
string(JSON result_type TYPE "${state}" result)
expect_equal("the result's type (the stage must end)" "${result_type}" "OBJECT")
json_get(score "${state}" result score)
json_get(money "${state}" result money)
json_get(caught_score "${state}" drops caughtScore)
json_get(caught_money "${state}" drops caughtMoney)
json_get(stage_index "${state}" stageIndex)
json_get(pilot_time "${state}" stageTime)
expect_equal("the score" "${score}" "${caught_score}")
expect_equal("the money" "${money}" "${caught_money}")
math(EXPR blue_stars "${score} / 2000")
math(EXPR yellow_stars "${money} / 20")
message(STATUS "autopilot: ${pilot_time} s of play, ${blue_stars} blue and ${yellow_stars} yellow stars; "
               "standing still: ${still_time} s")
if(NOT pilot_time GREATER still_time)
  message(FATAL_ERROR "the autopilot lasted ${pilot_time} s, no longer than standing still (${still_time} s)")
endif()

# The summary says what the state file and the save say.
json_get(game_pass "${state}" gamePass)
set(outcome failed)
if(game_pass)
  set(outcome cleared)
endif()
set(expected_summary "frames=[0-9]+ scene=UIGameResultLayer stage=0:0:0 ${outcome} score=${score} money=${money} save=${WORK}/pilot/${save_name}\n$")
if(NOT summary MATCHES "^${expected_summary}")
  message(FATAL_ERROR "the summary does not match '${expected_summary}':\n${summary}")
endif()

json_get(best "${record}" levelRecord ${stage_index})
expect_equal("the save's best score for stage ${stage_index}" "${best}" "${score}")
json_get(saved_money "${record}" moneyCount)
math(EXPR expected_money "${start_money} + ${money} + ${score} / 4")
expect_equal("the save's money" "${saved_money}" "${expected_money}")
json_get(earned "${state}" earnedMedals)
json_get(saved_medals "${record}" medalCount)
expect_equal("the save's medals" "${saved_medals}" "${earned}")
