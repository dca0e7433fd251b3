# The desktop install: `cmake --install` puts the game, its assets, the menu entry, the icon at the
# theme's sizes, the AppStream metainfo and the man page where a Linux desktop looks for them, and
# `cpack` makes a .deb of the same files. The game finds its assets installed (share/fallline/assets
# beside its bin folder) as well as in the build tree.
include(GNUInstallDirs)

set(FL_ICON_SIZES 48 64 128 256 512)
set(fl_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(fl_icon_pngs)
foreach(size ${FL_ICON_SIZES})
  list(APPEND fl_icon_pngs ${fl_icon_dir}/${size}x${size}/fallline.png)
endforeach()
add_custom_command(
  OUTPUT ${fl_icon_pngs}
  COMMAND fallline-icons ${PROJECT_SOURCE_DIR}/assets/desktop/fallline.svg ${fl_icon_dir} ${FL_ICON_SIZES}
  DEPENDS fallline-icons ${PROJECT_SOURCE_DIR}/assets/desktop/fallline.svg
  COMMENT "Drawing the desktop icon")
add_custom_target(fallline_icons ALL DEPENDS ${fl_icon_pngs})

install(TARGETS fallline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fallline/assets
        PATTERN desktop EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/fallline.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/com.fallline.FallLine.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/fallline.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/fallline.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${FL_ICON_SIZES})
  install(FILES ${fl_icon_dir}/${size}x${size}/fallline.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fallline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Fall Line developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages are worked out from the binary; the font and its lookup are read at
# run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fontconfig")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Downhill skiing against the clock
 Steer a skier through red and blue gates to the finish line before the clock runs out: a story
 mountain of 841 runs, a challenge mountain, an endless mountain and a daily race.")
include(CPack)
