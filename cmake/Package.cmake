# The Debian package: `cmake --build build --target package` makes
# build/orvanta-viewer_VERSION-1_ARCH.deb from the files cmake/Install.cmake installs, with the
# prefix /usr, stripped programs in /usr/games, the man pages compressed, the Debian changelog and the
# dependencies dpkg-shlibdeps finds (it comes with dpkg-dev).

set(OV_PACKAGE_MAINTAINER "Orvanta Viewer maintainers <maintainers@orvanta.test>"
    CACHE STRING "The Debian package's maintainer: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta-viewer)
set(CPACK_PACKAGE_VENDOR "The Orvanta Viewer developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${OV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn report viewer and order editor for the game Orvanta")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop client of Orvanta, a turn-based space strategy game: it loads a
player's turn report, shows the galaxy on a rotatable 3-D star map, takes the
player's orders and writes the orders file that goes back to the game. A file
manager opens turn reports and orders files with it.

The package also has ovturn, which prints what the viewer shows of a turn (its
orders, ledgers, trips and lists) and checks the orders, without windows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${OV_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${OV_REPOSITORY_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(OV_WITH_GUI)
  # Qt loads its platform plugins at run time, so no library of the programs names them; the
  # mailbox verifies its server against the system's certificates.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
endif()
# The directories in the package are 755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

# The Debian changelog of this version, dated with the release.
set(OV_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
execute_process(COMMAND date -R -u -d "${OV_RELEASE_DATE} 12:00" OUTPUT_VARIABLE OV_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/docs/install/changelog.Debian.in ${CMAKE_BINARY_DIR}/generated/changelog.Debian
               @ONLY)

# What only the package gets, in the staging folder CPack installs into, as Debian's policy asks:
# the programs in games/ (on every Debian PATH), the man pages compressed, the changelog,
# and the lintian override for a package that is not Debian's own (it closes no bug of Debian's).
# A plain `cmake --install` leaves its files as they are.
set(CPACK_CUSTOM_INSTALL_VARIABLES OV_DEBIAN_PACKAGE=ON)
install(CODE "set(OV_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
set(OV_DOCDIR \"${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}\")
set(OV_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(OV_CHANGELOG \"${CMAKE_BINARY_DIR}/generated/changelog.Debian\")
set(OV_OVERRIDES \"${CMAKE_SOURCE_DIR}/docs/install/lintian-overrides\")")
install(CODE [[
if(OV_DEBIAN_PACKAGE)
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/games")
  foreach(program orvanta-viewer ovturn)
    if(EXISTS "${root}/${OV_BINDIR}/${program}")
      file(RENAME "${root}/${OV_BINDIR}/${program}" "${root}/games/${program}")
    endif()
  endforeach()
  file(GLOB left "${root}/${OV_BINDIR}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${root}/${OV_BINDIR}")
  endif()
  file(GLOB pages "${root}/${OV_MANDIR}/man1/*.1")
  foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  execute_process(COMMAND gzip -9nc "${OV_CHANGELOG}" OUTPUT_FILE "${root}/${OV_DOCDIR}/changelog.Debian.gz"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
  file(COPY_FILE "${OV_OVERRIDES}" "${root}/share/lintian/overrides/orvanta-viewer")
  file(CHMOD "${root}/${OV_DOCDIR}/changelog.Debian.gz" "${root}/share/lintian/overrides/orvanta-viewer"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
]])

include(CPack)
