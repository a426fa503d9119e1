# The Debian package: cmake --build build --target package (scripts/package.sh does it and
# checks the result).

set(VKD_PACKAGE_MAINTAINER "VKD27-Config developers <vkd27-config@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(VKD_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 00:00:00 +0000")

# Debian's own files: the changelog (compressed without a time stamp) and the copyright.
set(vkd_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/vkd27-config)
configure_file(${CMAKE_SOURCE_DIR}/res/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
  @ONLY)
if(VKD_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND ${VKD_GZIP} -9nc ${CMAKE_BINARY_DIR}/debian/changelog
            > ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
  add_custom_target(vkd_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${vkd_doc_dir})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/res/debian/copyright DESTINATION ${vkd_doc_dir})

# The installed programs carry no notes of the compiler that made them.
foreach(program vkd27-config vkd27ctl vkd27-sim)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vkd27-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VKD27-Config developers")
set(CPACK_PACKAGE_CONTACT ${VKD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VKD_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VKD_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# Help > Content and the reports saved as PDF want a viewer.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS pdf-viewer)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The first line is the synopsis; Debian wants the rest indented, which CPack does.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "configure VKD27S door stations over RS485
VKD27-Config sets up a VKD27S door station, the outdoor panel of a two-wire
apartment intercom, through a serial port and an RS485 adapter: identity,
supply voltages, basic and advanced parameters, the room table, access cards,
indoor station checks, bus traces, and device files that keep a site's
configuration.
.
The package holds the desktop program vkd27-config (in ten languages), the
command-line tool vkd27ctl for the same operations from a shell, and
vkd27-sim, a simulated door station on a pseudo-terminal for trying both
without hardware.")
include(CPack)
