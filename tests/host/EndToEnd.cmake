# End-to-end runs of the vexaris binary (host/desktop/main.cpp): scripts,
# options, screenshots, a stage played by the autopilot, and replays.
set(run_vexaris ${CMAKE_CURRENT_LIST_DIR}/run_vexaris.cmake)
# Under the sanitizers the GL driver (not our code) leaks and, with slow
# unwinding, can deadlock in its JIT: those runs use the null renderer.
set(renderer_arg "")
if(VEXARIS_SANITIZE)
  set(renderer_arg "-DRENDERER_ARG=--null-renderer")
endif()
set(runner_work ${CMAKE_BINARY_DIR}/test-data/runner)
add_test(NAME vexaris_headless_demo
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/demo -DCASE=demo -P ${run_vexaris})
add_test(NAME vexaris_stopped_runs_save
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/stopped -DCASE=stopped_runs_save -P ${run_vexaris})
add_test(NAME vexaris_bad_script
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/bad -DCASE=bad_script -P ${run_vexaris})
add_test(NAME vexaris_script_run
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/script -DCASE=script -P ${run_vexaris})
add_test(NAME vexaris_bad_option
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/option -DCASE=bad_option -P ${run_vexaris})
add_test(NAME vexaris_bad_data_dir
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/datadir -DCASE=bad_data_dir -P ${run_vexaris})
add_test(NAME vexaris_run_refused_stage
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/refused -DCASE=refused_stage -P ${run_vexaris})
add_test(NAME vexaris_screenshots
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/shots -DCASE=screenshots -P ${run_vexaris})
# A stage played to its end by the autopilot (with the null renderer: only the
# play matters), checked against its state file and its save.
add_test(NAME vexaris_autopilot_stage
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DTALVOR=$<TARGET_FILE:talvor>
    -DRENDERER_ARG=--null-renderer -DWORK=${runner_work}/autopilot -P ${CMAKE_CURRENT_LIST_DIR}/StageRun.cmake)
# The same seed plays the same stage to the same state, byte for byte.
add_test(NAME vexaris_replay
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DWORK=${runner_work}/replay
    -P ${CMAKE_CURRENT_LIST_DIR}/ReplayTest.cmake)
# The menus by widget name, as a player goes through them (tests/host/menus/).
set(menu_run ${CMAKE_CURRENT_LIST_DIR}/MenuRun.cmake)
set(menu_scripts ${CMAKE_CURRENT_LIST_DIR}/menus)
add_test(NAME vexaris_menu_main_menu
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DTALVOR=$<TARGET_FILE:talvor> ${renderer_arg}
    -DWORK=${runner_work}/menu-main -DSCRIPT=${menu_scripts}/main_menu.vxs
    "-DRECORD=remainHp=5" "-DSETTINGS=sound=OFF;pauseOnFocusLoss=ON" -P ${menu_run})
add_test(NAME vexaris_menu_pause
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DTALVOR=$<TARGET_FILE:talvor> ${renderer_arg}
    -DWORK=${runner_work}/menu-pause -DSCRIPT=${menu_scripts}/pause.vxs "-DARGS=--stage;0:0:0" -P ${menu_run})
# Buying through the preparation screens from a save with money and medals:
# each purchase charged once, the refusals buy nothing. The purse follows the
# prices of content/static/HeroDatas.plist: fighter 2 (2 medals, 104000) and
# guarder 3 (1, 52000) leave too little for guarder 1 (26000).
add_test(NAME vexaris_menu_prep_shop
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DTALVOR=$<TARGET_FILE:talvor> ${renderer_arg}
    -DWORK=${runner_work}/menu-prep-shop -DSCRIPT=${menu_scripts}/prep_shop.vxs
    -DRESOURCES=${CMAKE_BINARY_DIR}/resources
    "-DSTART_RECORD=moneyCount=159000;medalCount=20;airframeLevel.0=3"
    "-DRECORD=moneyCount=3000;medalCount=17;airframeLevel.0=3;airframeLevel.1=-1;airframeLevel.2=0;weaponLevel.1=-1;weaponLevel.3=0;weaponLevel.5=-1"
    -P ${menu_run})
# Every option changed on its screen, then kept across two restarts.
add_test(NAME vexaris_menu_options
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> ${renderer_arg} -DWORK=${runner_work}/menu-options
    -DMENUS=${menu_scripts} -P ${CMAKE_CURRENT_LIST_DIR}/OptionsRun.cmake)
add_test(NAME vexaris_menu_new_player
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DTALVOR=$<TARGET_FILE:talvor>
    -DRESOURCES=${VEXARIS_RESOURCES_DIR} -DWORK=${runner_work}/menu-new-player -DSCRIPT=${menu_scripts}/new_player.vxs -P ${CMAKE_CURRENT_LIST_DIR}/NewPlayer.cmake)
# Replays: every stage of chapter 1 flown by the autopilot, and scripted menu
# flows, recorded and played back with their states compared (the sanitizer
# build runs them too).
set(replay_verify ${CMAKE_CURRENT_LIST_DIR}/ReplayVerify.cmake)
foreach(level 0 1 2 3 4)
  add_test(NAME vexaris_replay_verify_stage_0_${level}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DWORK=${runner_work}/replay-verify-stage-0-${level}
      "-DARGS=--stage;0:${level}:0;--autopilot;--seed;7" -DTAMPER=$<IF:$<EQUAL:${level},0>,ON,OFF> -P ${replay_verify})
endforeach()
foreach(flow main_menu pause)
  set(flow_args "--script;${menu_scripts}/${flow}.vxs")
  if(flow STREQUAL "pause")
    set(flow_args "${flow_args};--stage;0:0:0")
  endif()
  add_test(NAME vexaris_replay_verify_${flow}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DWORK=${runner_work}/replay-verify-${flow}
      "-DARGS=${flow_args}" -P ${replay_verify})
endforeach()
# A stage that loses the window's focus: its pause is replayed from the
# recorded focus changes, headless and (where Xvfb is, outside the
# sanitizers, whose software GL hangs) in a window.
find_program(XVFB Xvfb)
set(focus_window "")
if(XVFB AND NOT VEXARIS_SANITIZE)
  set(focus_window -DWINDOW=${CMAKE_SOURCE_DIR}/scripts/with-xvfb)
endif()
add_test(NAME vexaris_replay_verify_focus
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DWORK=${runner_work}/replay-verify-focus
    "-DARGS=--script;${menu_scripts}/focus.vxs;--stage;0:0:0" -DFOCUS=ON ${focus_window} -P ${replay_verify})
# The golden replays: recordings committed in tests/replays/, which every
# later build must play state for state (scripts/golden-replays makes them).
file(GLOB golden_replays CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/replays/*.replay)
foreach(replay ${golden_replays})
  get_filename_component(name ${replay} NAME_WE)
  add_test(NAME vexaris_golden_${name}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vexaris> -DREPLAY=${replay} -DWORK=${runner_work}/golden-${name}
      -P ${CMAKE_CURRENT_LIST_DIR}/GoldenReplay.cmake)
endforeach()
