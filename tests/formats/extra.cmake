# The format tests compile sources with the tool's writer and run the tool.
target_link_libraries(formats_tests PRIVATE talvor_core)
add_dependencies(formats_tests talvor)
