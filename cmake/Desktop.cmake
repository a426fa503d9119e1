# What makes the programs at home on a Linux desktop: the menu entry, the icon in the
# hicolor theme, the AppStream description, manual pages and the shell completion.

set(VKD_APP_ID org.vkd27.config)
set(VKD_HOMEPAGE "https://vkd27-config.example.org" CACHE STRING
  "Home page named in the AppStream description and the package")
set(VKD_RELEASE_DATE 2026-12-13)
set(vkd_generated ${CMAKE_BINARY_DIR}/desktop)

install(FILES ${CMAKE_SOURCE_DIR}/res/desktop/${VKD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/res/desktop/${VKD_APP_ID}.metainfo.xml.in
  ${vkd_generated}/${VKD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${vkd_generated}/${VKD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The device files and card lists as file types of their own, so that they open here.
install(FILES ${CMAKE_SOURCE_DIR}/res/mime/${VKD_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Programs the build runs to make its files. A leak check would only stop the build.
set(vkd_run_tool ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0)

# vkd27ctl completes its commands and options from its own command table.
if(TARGET vkd27ctl)
  set(vkd_completion ${vkd_generated}/vkd27ctl)
  add_custom_command(OUTPUT ${vkd_completion}
    COMMAND ${vkd_run_tool} $<TARGET_FILE:vkd27ctl> --bash-completion > ${vkd_completion}
    DEPENDS vkd27ctl)
  add_custom_target(vkd_completion ALL DEPENDS ${vkd_completion})
  install(FILES ${vkd_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()

# Manual pages from each program's --help and --version, when help2man is there.
find_program(VKD_HELP2MAN help2man)
find_program(VKD_GZIP gzip)
if(VKD_HELP2MAN AND VKD_GZIP)
  set(vkd_man_pages)
  foreach(entry
      "vkd27-config|configure a VKD27S door station through a serial port"
      "vkd27ctl|run VKD27S door station operations from the command line"
      "vkd27-sim|simulated VKD27S door station on a pseudo-terminal")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${vkd_generated}/${program}.1)
    # Examples, exit status, files and related pages that the help does not give.
    set(extra ${CMAKE_SOURCE_DIR}/res/man/${program}.h2m)
    # The help follows the user's language; the pages are written in English.
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${vkd_run_tool} LC_ALL=C.UTF-8 ${VKD_HELP2MAN} --no-info --section=1 --name=${summary}
              --include=${extra} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${VKD_GZIP} -9nf ${page}
      DEPENDS ${program} ${extra} VERBATIM)
    list(APPEND vkd_man_pages ${page}.gz)
  endforeach()
  add_custom_target(vkd_man_pages ALL DEPENDS ${vkd_man_pages})
  install(FILES ${vkd_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: no manual pages")
endif()
