# The Debian package, made by `cpack -G DEB` from the install rules: the program, its manual page,
# and the copyright file and changelog that every Debian package carries.
set(CPACK_GENERATOR DEB)
# Written to cpack's configuration as given, so that the patterns below keep their backslashes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The subarray-scan authors")
set(CPACK_PACKAGE_CONTACT "${SUBARRAY_SCAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print the most non-zero values in any range of a fixed sample")
# The extended description, wrapped as Debian wants it: lines under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "subarray-scan holds a fixed sample of ten integers, examines every contiguous"
    "range of it, counts the non-zero values in each range and prints the largest"
    "count as one decimal line: 6 for its sample."
    ""
    "It reads no arguments, standard input, environment or files, so every run"
    "prints the same line. A line that cannot be written, on a full disk or a"
    "closed standard output, is reported on standard error with exit status 1.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# The same tree gives the same package, byte for byte, whoever builds it and whenever:
# - every member is stamped with SOURCE_DATE_EPOCH, and with the release's date where it is not
#   set (cmake/cpack_project_config.cmake);
# - modes are Debian's whatever the builder's umask, which the staged directories are created
#   through (cmake/cpack_normalise_modes.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project_config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_normalise_modes.cmake)
set(CPACK_SUBARRAY_SCAN_RELEASE_EPOCH ${SUBARRAY_SCAN_RELEASE_EPOCH})

# `package_source`: one tarball of the files that git tracks, under one top folder. Where the
# tree is not a git checkout (a tree unpacked from that tarball), it holds the whole tree but the
# build trees that .gitignore names.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_dir_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${source_dir_pattern}/\\.git/"
    "^${source_dir_pattern}/build[^/]*/")
set(CPACK_SUBARRAY_SCAN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_SUBARRAY_SCAN_SOURCE_STAGING_DIR ${PROJECT_BINARY_DIR}/_CPack_Packages/tracked-files)

# The package is for the machine the program is built for, which in a cross build is not the one
# that builds it, where CPack would look. dpkg-architecture maps the compiler's multiarch triplet
# (CMake finds it, or a toolchain file gives it) to Debian's name for that machine.
if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  find_program(SUBARRAY_SCAN_DPKG_ARCHITECTURE dpkg-architecture)
  if(SUBARRAY_SCAN_DPKG_ARCHITECTURE AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(
        COMMAND ${SUBARRAY_SCAN_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE}
                -qDEB_TARGET_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
  endif()
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE AND CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR
        "Cannot tell the Debian architecture of this cross build (dpkg-architecture is in "
        "dpkg-dev); set CPACK_DEBIAN_PACKAGE_ARCHITECTURE.")
  endif()
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUBARRAY_SCAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
