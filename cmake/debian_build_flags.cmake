# SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS: build with the flags that Debian builds its own packages with,
# as `dpkg-buildflags` gives them on the release that builds (the stack protector, fortified
# functions, read-only relocations, and on newer releases stack-clash and control-flow
# protection). The Debian package has them from debhelper; this gives them to a tree of CMake's
# own, so that the start-up check measures the program as the package builds it and the cross
# builds are tested with them.
#
# A plain build keeps CMake's own flags, the same on every Linux, and needs no Debian tool.
#
# Immediate binding is left out whatever the builder's DEB_BUILD_MAINT_OPTIONS say: binding
# every symbol at start-up costs more instructions per run than the start-up budget allows, and
# the program reads no input for a late-bound symbol to be misused with.
option(SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS "Build with the flags that dpkg-buildflags gives" OFF)

set(SUBARRAY_SCAN_DEBIAN_COMPILE_OPTIONS "")
set(SUBARRAY_SCAN_DEBIAN_LINK_OPTIONS "")
if(SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS)
  find_program(SUBARRAY_SCAN_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT SUBARRAY_SCAN_DPKG_BUILDFLAGS)
    message(FATAL_ERROR
        "SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (Debian: dpkg-dev).")
  endif()
  # A cross build takes the flags for the machine it builds for.
  set(host_architecture "")
  if(CMAKE_CROSSCOMPILING)
    set(host_architecture DEB_HOST_ARCH=${SUBARRAY_SCAN_DEBIAN_ARCHITECTURE})
  endif()
  string(STRIP "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=-bindnow" maintainer_options)
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder, so that -ffile-prefix-map maps the sources' paths to ".".
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${host_architecture}
                "DEB_BUILD_MAINT_OPTIONS=${maintainer_options}"
                ${SUBARRAY_SCAN_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      list(APPEND SUBARRAY_SCAN_DEBIAN_LINK_OPTIONS ${flags})
    else()
      list(APPEND SUBARRAY_SCAN_DEBIAN_COMPILE_OPTIONS ${flags})
    endif()
  endforeach()
  message(STATUS "Debian's build flags: ${SUBARRAY_SCAN_DEBIAN_COMPILE_OPTIONS} "
      "${SUBARRAY_SCAN_DEBIAN_LINK_OPTIONS}")
endif()
