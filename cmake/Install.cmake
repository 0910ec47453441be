# cmake --install: the viewer and ovturn in bin/, the icon in the desktop's icon theme sizes, the
# menu entry, the turn files' MIME types, the AppStream entry, a man page for each program and the
# copyright, where a Linux desktop looks for them. cmake/Package.cmake makes a Debian package of
# the same files.
include(GNUInstallDirs)

# The project's public repository: the AppStream entry's homepage, and its screenshot is the
# repository's docs/workspace.png.
set(OV_REPOSITORY_URL "https://github.com/orvanta/orvanta-viewer"
    CACHE STRING "The project's public repository (AppStream homepage and screenshot)")
# The AppStream component: its id names the installed metainfo file.
set(OV_APPSTREAM_ID io.github.orvanta.OrvantaViewer)
configure_file(${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/generated/${OV_APPSTREAM_ID}.metainfo.xml @ONLY)

install(TARGETS ovturn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/install/ovturn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/install/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvanta-viewer)
if(OV_WITH_GUI)
  install(TARGETS orvanta-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${CMAKE_BINARY_DIR}/generated/${OV_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/install/orvanta-viewer.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/src/starmap/art/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orvanta-viewer.png)
  endforeach()
endif()
