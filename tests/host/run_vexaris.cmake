# Runs the vexaris binary for one case and checks its exit status and output.
# -DEXE=<binary> -DWORK=<scratch directory> -DCASE=demo|bad_script|script|bad_option|screenshots
# [-DRENDERER_ARG=--null-renderer]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_case expected_status)
  execute_process(COMMAND ${EXE} ${ARGN} ${RENDERER_ARG} --data-dir ${WORK}/data
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\nstdout: ${out}\nstderr: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what} does not match '${regex}':\n${text}")
  endif()
endfunction()

if(CASE STREQUAL "demo")
  run_case(0 --headless --frames 120 --seed 7)
  expect_match("${out}" "^frames=120 scene=[A-Za-z_][A-Za-z0-9_]*\n$" "stdout")
elseif(CASE STREQUAL "bad_script")
  file(WRITE ${WORK}/bad.vxs "# a script with a typo\nwait 10\n\ntuch-down 1 2\nwait 5\n")
  run_case(2 --headless --script bad.vxs)
  expect_match("${err}" "^bad.vxs:4: unknown command 'tuch-down'\n$" "stderr")
  expect_match("${out}" "^$" "stdout") # nothing ran
elseif(CASE STREQUAL "script")
  file(WRITE ${WORK}/run.vxs "wait 30\ndrag 240 160 300 300 10\ndump tree.json\nexpect frames 40\nexpect node ghost visible\n")
  run_case(1 --headless --script run.vxs)
  expect_match("${out}" "^frames=40 scene=" "stdout")
  expect_match("${err}" "run.vxs:5: expect node ghost visible failed: node 'ghost' is missing" "stderr")
  file(READ ${WORK}/tree.json dump)
  expect_match("${dump}" "\"frame\": 40" "tree.json")
elseif(CASE STREQUAL "bad_option")
  run_case(2 --headless --frames many)
  expect_match("${err}" "^vexaris: bad value 'many' for --frames: expected a whole number of frames\n$" "stderr")
elseif(CASE STREQUAL "screenshots")
  # Pixels come from the offscreen GL renderer; without one, both requests
  # must fail with the same clear reason.
  file(WRITE ${WORK}/shot.vxs "wait 4\nscreenshot by-script.png\n")
  execute_process(COMMAND ${EXE} ${RENDERER_ARG} --headless --frames 6 --screenshot 2:by-option.png --script shot.vxs
    --data-dir ${WORK}/data WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status STREQUAL "0")
    foreach(png by-option.png by-script.png)
      file(READ ${WORK}/${png} magic LIMIT 8 HEX)
      expect_match("${magic}" "^89504e470d0a1a0a$" "${png}")
    endforeach()
  else()
    expect_match("${err}" "no pixels are available" "stderr (exit status ${status})")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
