# Plays one of the menu scripts (tests/host/menus/) headless and checks how
# the run ended: the exit status, and the keys of the save and of the
# settings file it left behind.
# (CMake reads JSON true and false as ON and OFF.)
# -DEXE=<vexaris> -DTALVOR=<talvor> -DWORK=<scratch directory> -DSCRIPT=<file.vxs>
# [-DARGS=<more options, ;-separated>] [-DRECORD=<key=value;...>] [-DSETTINGS=<key=value;...>]
# [-DRENDERER_ARG=--null-renderer]
# [-DSTART_RECORD=<field=value;...> -DRESOURCES=<resource tree>]: the run starts
# from a new player's save with those fields (talvor save new --set).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(save_name talvor20130820qzn_db)

if(START_RECORD)
  set(sets "")
  foreach(field ${START_RECORD})
    list(APPEND sets --set ${field})
  endforeach()
  file(MAKE_DIRECTORY ${WORK}/data)
  execute_process(COMMAND ${TALVOR} save new ${WORK}/data/${save_name} --resources ${RESOURCES} ${sets}
    RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "talvor save new: exit status ${status}\n${err}")
  endif()
endif()

execute_process(COMMAND ${EXE} --headless ${RENDERER_ARG} --seed 7 --script ${SCRIPT} ${ARGS}
  --state-out ${WORK}/state.json --data-dir ${WORK}/data
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}\nstdout: ${out}\nstderr: ${err}")
endif()

# check(<what> <json> <key=value>...): each key (a path of words joined by
# '.') of the JSON has that value.
function(check what json)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 key)
    list(GET parts 1 expected)
    string(REPLACE "." ";" path "${key}")
    string(JSON actual ERROR_VARIABLE error GET "${json}" ${path})
    if(error)
      message(FATAL_ERROR "${what} has no ${key}: ${error}")
    endif()
    if(NOT "${actual}" STREQUAL "${expected}")
      message(FATAL_ERROR "${what}: ${key} is ${actual}, expected ${expected}")
    endif()
  endforeach()
endfunction()

if(RECORD)
  execute_process(COMMAND ${TALVOR} save show ${WORK}/data/${save_name}
    RESULT_VARIABLE status OUTPUT_VARIABLE record ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "talvor save show: exit status ${status}\n${err}")
  endif()
  check("the save" "${record}" ${RECORD})
endif()
if(SETTINGS)
  file(READ ${WORK}/data/settings.json settings)
  check("settings.json" "${settings}" ${SETTINGS})
endif()
