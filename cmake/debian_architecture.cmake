# SUBARRAY_SCAN_DEBIAN_ARCHITECTURE: Debian's name for the machine the program is built for, which
# in a cross build is not the one that builds it. The package is named and marked for it, and a
# cross build's tests fetch the target's libraries by it. dpkg-architecture maps the compiler's
# multiarch triplet (CMake finds it, or a toolchain file gives it) to that name; a builder may
# give it instead as CPACK_DEBIAN_PACKAGE_ARCHITECTURE.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(SUBARRAY_SCAN_DEBIAN_ARCHITECTURE ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
else()
  find_program(SUBARRAY_SCAN_DPKG_ARCHITECTURE dpkg-architecture)
  if(SUBARRAY_SCAN_DPKG_ARCHITECTURE AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(
        COMMAND ${SUBARRAY_SCAN_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE}
                -qDEB_TARGET_ARCH
        OUTPUT_VARIABLE SUBARRAY_SCAN_DEBIAN_ARCHITECTURE
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
  endif()
  if(NOT SUBARRAY_SCAN_DEBIAN_ARCHITECTURE AND CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR
        "Cannot tell the Debian architecture of this cross build (dpkg-architecture is in "
        "dpkg-dev); set CPACK_DEBIAN_PACKAGE_ARCHITECTURE.")
  endif()
endif()
