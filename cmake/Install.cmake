# cmake --install: the viewer and ovturn in bin/, the icon in the desktop's icon theme sizes, the
# menu entry and a man page for each program, where a Linux desktop looks for them.
include(GNUInstallDirs)
install(TARGETS ovturn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/install/ovturn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(OV_WITH_GUI)
  install(TARGETS orvanta-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/src/starmap/art/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orvanta-viewer.png)
  endforeach()
endif()
