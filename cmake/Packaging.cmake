# Installation and the Debian package. The programs look for the
# configuration template at <their folder>/../share/pelk/Pelk.CFG, so the bin
# and share folders keep their usual names under the prefix.
include(GNUInstallDirs)
# Installing and packaging take the programs as built and never start a
# build of everything (tests included) on their own.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

get_property(pelk_installed_programs GLOBAL PROPERTY PELK_PROGRAMS)
if(pelk_installed_programs)
  install(TARGETS ${pelk_installed_programs} RUNTIME DESTINATION bin)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/src/core/Pelk.CFG)
  install(FILES ${CMAKE_SOURCE_DIR}/src/core/Pelk.CFG DESTINATION share/pelk)
endif()
file(GLOB pelk_man1 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
file(GLOB pelk_man5 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.5)
install(FILES ${pelk_man1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pelk_man5} DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

set(CPACK_PACKAGE_NAME pelk)
set(CPACK_PACKAGE_VERSION 1.80)
set(CPACK_PACKAGE_CONTACT "Pelk maintainers <pelk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address manager for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelk keeps up to 9999 addresses in one data file, finds them by the first letters of the name, sorts them into nine groups, reminds of birthdays and exports them in many formats, in a full-screen text terminal of at least 80x25 cells. Pelkbday lists coming birthdays for start-up scripts, Pelkup converts data files of older versions, Pelkcolor shows the colour attributes and Pelkcard exchanges vCards, syncs with a CardDAV server through vdirsyncer and answers mutt address queries.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read from the programs (the C and C++ runtime only).
find_program(PELK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PELK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
