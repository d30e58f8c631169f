# The install rules and the Debian package: `cmake --build build --target
# package` writes build/vexaris_<version>_<arch>.deb. It puts the game and
# talvor in /usr/bin and the resource tree in /usr/share/vexaris, where the
# game looks beside its own bin/ folder; a desktop entry, an icon and the
# AppStream metadata make it a desktop application.
include(GNUInstallDirs)

set(VEXARIS_APP_ID io.github.vexaris.Vexaris)

install(TARGETS vexaris talvor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole tree the build assembles; the previews are a separate tree, for
# the documents only.
install(DIRECTORY ${VEXARIS_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vexaris)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexaris.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${VEXARIS_APP_ID}.desktop)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexaris.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vexaris.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VEXARIS_APP_ID}.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexaris)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Vexaris")
set(CPACK_PACKAGE_CONTACT "Vexaris developers <vexaris@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical-scrolling shoot-'em-up for portrait screens")
set(CPACK_PACKAGE_DESCRIPTION "Drag your fighter anywhere on the screen; it and its two wingmen fire on their own.
Enemies fly drawn paths and fire scripted bullet patterns; between stages you
buy and upgrade fighters and guarders. Includes talvor, the content tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, read off them by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Headless drawing goes through EGL with Mesa's software driver when there is no GPU.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
include(CPack)
