# Hand-written resources: everything under content/static/ is copied as it is.
file(GLOB_RECURSE STATIC_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/static ${CMAKE_CURRENT_SOURCE_DIR}/static/*)
set(STATIC_OUTPUTS "")
foreach(f ${STATIC_FILES})
  set(out ${VEXARIS_RESOURCES_DIR}/${f})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/static/${f} ${out}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/static/${f})
  list(APPEND STATIC_OUTPUTS ${out})
endforeach()
add_custom_target(vexaris_static_resources DEPENDS ${STATIC_OUTPUTS})
add_dependencies(vexaris_resources vexaris_static_resources)
