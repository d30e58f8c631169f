# Editor data: `talvor build` compiles the readable sources in content/editor/
# into the project file and the level files, so the shipped binaries always
# come from the sources.
file(GLOB_RECURSE EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.json)
file(GLOB EDITOR_LEVELS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editor/levels/*.json)
set(EDITOR_OUTPUTS ${VEXARIS_RESOURCES_DIR}/stage/helo.pi)
foreach(level ${EDITOR_LEVELS})
  get_filename_component(stem ${level} NAME_WE)
  list(APPEND EDITOR_OUTPUTS ${VEXARIS_RESOURCES_DIR}/stage/${stem}.lvl)
endforeach()
# The stage and price catalogues are checked by the same step: a broken rule
# (a missing medal score, thresholds not rising, a price below the level
# before) stops the build with the file and the field named.
set(CHECKED_CATALOGUES ${CMAKE_CURRENT_SOURCE_DIR}/static/stage.plist ${CMAKE_CURRENT_SOURCE_DIR}/static/HeroDatas.plist)
add_custom_command(OUTPUT ${EDITOR_OUTPUTS}
  COMMAND $<TARGET_FILE:talvor> build ${CMAKE_CURRENT_SOURCE_DIR}/editor ${VEXARIS_RESOURCES_DIR}
    --catalogues ${CMAKE_CURRENT_SOURCE_DIR}/static
  DEPENDS ${EDITOR_SOURCES} ${CHECKED_CATALOGUES} talvor
  COMMENT "Compiling the editor data")
add_custom_target(vexaris_editor_resources DEPENDS ${EDITOR_OUTPUTS})
# The build checks the pictures the sources name against the sheets the art writes.
if(TARGET vexaris_art)
  add_dependencies(vexaris_editor_resources vexaris_art)
endif()
add_dependencies(vexaris_resources vexaris_editor_resources)
