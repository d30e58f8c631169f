add_dependencies(game_tests vexaris_resources)
# The preview tests run the built talvor on the assembled resource tree.
add_dependencies(game_tests talvor)
