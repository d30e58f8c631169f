# The window host's letterbox geometry is tested here with the renderer.
target_link_libraries(render_tests PRIVATE vexaris_desktop)
