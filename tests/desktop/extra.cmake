# The desktop host's input mapping, tested as pure functions (no window).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(desktop_tests PRIVATE vexaris_desktop PkgConfig::SDL2)
