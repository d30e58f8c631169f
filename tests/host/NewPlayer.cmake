# A new player's first game through the menus (menus/new_player.vxs), played
# headless by the autopilot, and the save it leaves on disk: the stage's best
# score is the run's, the next stage is unlocked and selected, the money is
# the start money less the bomb plus the run's money and award, and the
# consumables are those the run ended with (the bomb bought, unless used).
# -DEXE=<vexaris> -DTALVOR=<talvor> -DRESOURCES=<resource tree> -DWORK=<scratch directory> -DSCRIPT=<new_player.vxs>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(save_name talvor20130820qzn_db)
set(bomb_price 200)

function(talvor_show file out)
  execute_process(COMMAND ${TALVOR} save show ${file} RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "talvor save show ${file}: exit status ${status}\n${err}")
  endif()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

function(json_get out json)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    message(FATAL_ERROR "no ${ARGN}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what} is ${actual}, expected ${expected}")
  endif()
endfunction()

# A new player's record, as the game makes it.
execute_process(COMMAND ${TALVOR} save new ${WORK}/fresh --resources ${RESOURCES} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "talvor save new: exit status ${status}\n${err}")
endif()
talvor_show(${WORK}/fresh fresh)
json_get(start_money "${fresh}" moneyCount)

execute_process(COMMAND ${EXE} --headless --null-renderer --autopilot --seed 7 --script ${SCRIPT}
  --state-out ${WORK}/state.json --data-dir ${WORK}/data
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}\nstdout: ${out}\nstderr: ${err}")
endif()
file(READ ${WORK}/state.json state)
talvor_show(${WORK}/data/${save_name} record)

json_get(score "${state}" result score)
json_get(money "${state}" result money)
json_get(award "${state}" result awardMoney)
json_get(next_slot "${state}" selection slot)
if(score LESS_EQUAL 0)
  message(FATAL_ERROR "the autopilot scored nothing")
endif()
json_get(best "${record}" levelRecord 0)
expect_equal("the first stage's best score" "${best}" "${score}")
json_get(passed "${record}" levelPassed 0)
expect_equal("the first stage passed" "${passed}" "ON")
json_get(locked "${record}" levelLocked ${next_slot})
expect_equal("the next stage's lock" "${locked}" "OFF")
json_get(saved_money "${record}" moneyCount)
math(EXPR expected_money "${start_money} - ${bomb_price} + ${money} + ${award}")
expect_equal("the money" "${saved_money}" "${expected_money}")
json_get(bombs_then "${state}" items 0)
json_get(bombs "${record}" itemCount 0)
expect_equal("the bombs" "${bombs}" "${bombs_then}")
message(STATUS "new player: score ${score}, money ${saved_money}, bombs ${bombs}, next stage slot ${next_slot}")
