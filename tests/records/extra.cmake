# The tool tests run talvor on the resource tree the build assembles.
add_dependencies(records_tests talvor vexaris_resources)
target_link_libraries(records_tests PRIVATE nlohmann_json::nlohmann_json)
