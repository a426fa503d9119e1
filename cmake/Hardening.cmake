# Debian's hardening flags (dpkg-buildflags): stack protector, stack clash protection,
# fortified library calls, read-only relocations bound at start. The package build turns them
# on (scripts/package.sh); a development build keeps its flags.
option(VKD_HARDENING "Build with the hardening flags of dpkg-buildflags" OFF)
if(VKD_HARDENING)
  find_program(VKD_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${VKD_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Only what hardens: the build type keeps choosing optimisation and debug information,
    # and paths stay as the build has them.
    list(FILTER flags INCLUDE REGEX
      "^(-fstack-protector.*|-fstack-clash-protection|-fcf-protection.*|-D_FORTIFY_SOURCE=.*|-Wformat.*|-Werror=format-security|-Wl,-z,.*)$")
    set(vkd_hardening_${kind} ${flags})
  endforeach()
  add_compile_options(${vkd_hardening_CPPFLAGS} ${vkd_hardening_CXXFLAGS})
  add_link_options(${vkd_hardening_LDFLAGS} -Wl,-z,now)
  message(STATUS "Hardening: ${vkd_hardening_CPPFLAGS} ${vkd_hardening_CXXFLAGS} "
                 "${vkd_hardening_LDFLAGS} -Wl,-z,now")
endif()
