# The resource-tree test reads the generated resources: build them first.
add_dependencies(audio_tests vexaris_resources)
