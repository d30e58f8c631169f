# Options survive a restart: one run changes every option on the options
# screen, the next ones (a stage, then the menus again) find them kept, in
# settings.json and in force. Each script checks what it finds itself.
# -DEXE=<vexaris> -DWORK=<scratch directory> -DMENUS=<tests/host/menus>
# [-DRENDERER_ARG=--null-renderer]
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

function(run script)
  execute_process(COMMAND ${EXE} --headless ${RENDERER_ARG} --seed 7 --script ${MENUS}/${script} ${ARGN}
    --data-dir ${WORK}/data WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${script}: exit status ${status}\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()

run(options_change.vxs)
file(READ ${WORK}/data/settings.json settings)
string(JSON dim GET "${settings}" backgroundDim)
string(JSON left GET "${settings}" keys left)
if(NOT dim STREQUAL "80" OR NOT left STREQUAL "j")
  message(FATAL_ERROR "settings.json does not keep the options:\n${settings}")
endif()
run(options_stage.vxs --stage 0:0:0)
run(options_kept.vxs)
