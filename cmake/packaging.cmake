# The Debian package, made by `cpack -G DEB` from the install rules: the program, its manual page,
# and the copyright file and changelog that every Debian package carries.
set(CPACK_GENERATOR DEB)
# Written to cpack's configuration as given, so that the patterns below keep their backslashes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The subarray-scan authors")
set(SUBARRAY_SCAN_MAINTAINER "subarray-scan maintainers <maintainers@subarray-scan.example>"
    CACHE STRING "Maintainer named in the Debian package: a role address")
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
set(CPACK_STRIP_FILES ON)

# The same tree gives the same package, byte for byte, whoever builds it and whenever:
# - every member is stamped with SOURCE_DATE_EPOCH, and with the release's date where it is not
#   set (cmake/cpack_project_config.cmake);
# - modes are Debian's whatever the builder's umask, which the staged directories are created
#   through (cmake/cpack_normalise_modes.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project_config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_normalise_modes.cmake)
set(CPACK_SUBARRAY_SCAN_RELEASE_EPOCH ${SUBARRAY_SCAN_RELEASE_EPOCH})
set(CPACK_SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS ${SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS})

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

# Empty in a native build without dpkg-architecture, where CPack asks dpkg itself.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SUBARRAY_SCAN_DEBIAN_ARCHITECTURE})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUBARRAY_SCAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# In a cross build the target's libraries are the cross compiler's copies under /usr/TRIPLET, which
# dpkg knows only as packages of the building machine (libc6-arm64-cross and the like), and their
# shlibs files name the dependency with that machine's view of it ("libc6:arm64 (>= 2.36)"), which
# is wrong inside a package for arm64 itself. So dpkg-shlibdeps is given a folder of the build
# tree as a private package: the target's libraries from the cross compiler's folder, and
# those shlibs files without the architecture qualifier ("libc6 (>= 2.36)"). The libraries are
# hard links or copies, not symbolic links: dpkg-shlibdeps follows a symbolic link back to the
# package that owns its target, and takes that package's shlibs again.
if(CMAKE_CROSSCOMPILING AND SUBARRAY_SCAN_TARGET_ROOT)
  find_program(SUBARRAY_SCAN_DPKG_QUERY dpkg-query)
  set(target_libraries ${SUBARRAY_SCAN_TARGET_ROOT}/lib)
  set(shlibs_root ${PROJECT_BINARY_DIR}/target-shlibs)
  set(shlibs "")
  if(SUBARRAY_SCAN_DPKG_QUERY)
    execute_process(COMMAND ${SUBARRAY_SCAN_DPKG_QUERY} -S ${target_libraries}
        OUTPUT_VARIABLE owners OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE ":[^:]*$" "" owners "${owners}")
    string(REPLACE ", " ";" owners "${owners}")
    foreach(owner IN LISTS owners)
      execute_process(COMMAND ${SUBARRAY_SCAN_DPKG_QUERY} --control-path ${owner} shlibs
          OUTPUT_VARIABLE shlibs_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(shlibs_file)
        file(READ ${shlibs_file} owner_shlibs)
        string(APPEND shlibs "${owner_shlibs}")
      endif()
    endforeach()
  endif()
  if(NOT shlibs)
    message(FATAL_ERROR
        "No shlibs file describes the target's libraries in ${target_libraries}, so the "
        "package's dependencies cannot be computed. Install the cross compiler "
        "(Debian: g++-${CMAKE_LIBRARY_ARCHITECTURE}).")
  endif()
  string(REGEX REPLACE ":${SUBARRAY_SCAN_DEBIAN_ARCHITECTURE}( |\n|$)" "\\1" shlibs "${shlibs}")
  file(REMOVE_RECURSE ${shlibs_root})
  file(WRITE ${shlibs_root}/DEBIAN/shlibs "${shlibs}")
  file(MAKE_DIRECTORY ${shlibs_root}/lib)
  file(GLOB shared_libraries RELATIVE ${target_libraries} ${target_libraries}/*.so.*)
  foreach(library IN LISTS shared_libraries)
    file(CREATE_LINK ${target_libraries}/${library} ${shlibs_root}/lib/${library} COPY_ON_ERROR)
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${shlibs_root}/lib)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
