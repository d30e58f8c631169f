# Pictures for designers, beside the resource tree (never in it), in
# ${CMAKE_BINARY_DIR}/resources-preview: one map of every level
# (map-NAME.png, `talvor map`) and the bullet paths of every pattern of the
# project (pattern-NAME.png, `talvor preview --png`). See docs/maps.md.
set(PREVIEW_DIR ${CMAKE_BINARY_DIR}/resources-preview)
set(PREVIEW_PROJECT ${VEXARIS_RESOURCES_DIR}/stage/helo.pi)
set(PREVIEW_PATTERNS_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/editor/patterns.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PREVIEW_PATTERNS_SOURCE})

set(PREVIEW_OUTPUTS "")
file(GLOB PREVIEW_LEVELS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editor/levels/*.json)
foreach(level ${PREVIEW_LEVELS})
  get_filename_component(stem ${level} NAME_WE)
  set(out ${PREVIEW_DIR}/map-${stem}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PREVIEW_DIR}
    COMMAND $<TARGET_FILE:talvor> map ${VEXARIS_RESOURCES_DIR}/stage/${stem}.lvl --project ${PREVIEW_PROJECT} --png ${out}
    DEPENDS talvor ${VEXARIS_RESOURCES_DIR}/stage/${stem}.lvl ${PREVIEW_PROJECT}
    COMMENT "Drawing the map of ${stem}")
  list(APPEND PREVIEW_OUTPUTS ${out})
endforeach()

file(READ ${PREVIEW_PATTERNS_SOURCE} patterns_json)
string(JSON pattern_count ERROR_VARIABLE pattern_error LENGTH "${patterns_json}" danmakus)
if(pattern_error)
  message(WARNING "previews: no pattern list in ${PREVIEW_PATTERNS_SOURCE}: ${pattern_error}")
  set(pattern_count 0)
endif()
if(pattern_count GREATER 0)
  math(EXPR last_pattern "${pattern_count} - 1")
  foreach(i RANGE ${last_pattern})
    string(JSON name GET "${patterns_json}" danmakus ${i} name)
    # Names become file names: anything but letters, digits, '_' and '-' is replaced.
    string(REGEX REPLACE "[^A-Za-z0-9_-]" "_" file_name "${name}")
    set(out ${PREVIEW_DIR}/pattern-${file_name}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PREVIEW_DIR}
      COMMAND $<TARGET_FILE:talvor> preview ${PREVIEW_PROJECT} --pattern ${name} --png ${out}
      DEPENDS talvor ${PREVIEW_PROJECT}
      COMMENT "Drawing the pattern ${name}")
    list(APPEND PREVIEW_OUTPUTS ${out})
  endforeach()
endif()

# The pictures read the assembled tree (sheets, backgrounds, compiled data).
add_custom_target(vexaris_previews ALL DEPENDS ${PREVIEW_OUTPUTS})
add_dependencies(vexaris_previews vexaris_resources)
