# SUBARRAY_SCAN_DEBIAN_ARCHITECTURE: in a cross build, Debian's name for the machine that the
# program is built for: its tests fetch the target's libraries by it, and Debian's build flags
# are that machine's. dpkg-architecture maps the compiler's multiarch triplet (the toolchain file
# gives it) to that name.
set(SUBARRAY_SCAN_DEBIAN_ARCHITECTURE "")
if(CMAKE_CROSSCOMPILING)
  find_program(SUBARRAY_SCAN_DPKG_ARCHITECTURE dpkg-architecture)
  if(SUBARRAY_SCAN_DPKG_ARCHITECTURE AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(
        COMMAND ${SUBARRAY_SCAN_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE}
                -qDEB_TARGET_ARCH
        OUTPUT_VARIABLE SUBARRAY_SCAN_DEBIAN_ARCHITECTURE
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
  endif()
  if(NOT SUBARRAY_SCAN_DEBIAN_ARCHITECTURE)
    message(FATAL_ERROR
        "Cannot tell the Debian architecture of this cross build for "
        "'${CMAKE_LIBRARY_ARCHITECTURE}' (dpkg-architecture is in dpkg-dev).")
  endif()
endif()
