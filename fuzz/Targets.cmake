# The fuzz targets and what each links beyond the game and the engine; shared
# by the libFuzzer build (CMakeLists.txt) and the corpus replays of the normal
# test run (Replay.cmake). A target's corpus is fuzz/corpus/<name without _fuzz>/.
set(VEXARIS_FUZZ_TARGETS
  editor_fuzz
  game_fuzz
  layout_fuzz
  level_fuzz
  plist_fuzz
  project_fuzz
  replay_fuzz
  save_fuzz
  script_fuzz
  settings_fuzz
)
# The readers' targets link the content library alone, nothing of the game's runtime.
set(VEXARIS_FUZZ_LIBS_editor_fuzz talvor_core)
set(VEXARIS_FUZZ_LIBS_game_fuzz vexaris_game)
set(VEXARIS_FUZZ_LIBS_replay_fuzz vexaris_host_common)
set(VEXARIS_FUZZ_LIBS_script_fuzz vexaris_host_common)
set(VEXARIS_FUZZ_LIBS_settings_fuzz vexaris_host_common)

# vexaris_fuzz_target(TARGET SOURCE...): the executable of one fuzz target.
function(vexaris_fuzz_target target name)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Classes)
  target_link_libraries(${target} PRIVATE ${VEXARIS_FUZZ_LIBS_${name}} vexaris_content vexaris_engine
    nlohmann_json::nlohmann_json)
  # The game target plays on the built resource tree.
  target_compile_definitions(${target} PRIVATE
    VEXARIS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VEXARIS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(name STREQUAL "game_fuzz")
    add_dependencies(${target} vexaris_resources)
  endif()
endfunction()
