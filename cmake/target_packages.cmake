# subarray_scan_unpack_target_package(PACKAGE RESULT_VARIABLE)
#
# Fetches Debian's PACKAGE for the architecture that a cross build is for, unpacks it into the
# build tree and sets RESULT_VARIABLE to the folder it was unpacked into. Nothing is installed:
# the package is only downloaded, so no package of another architecture ever reaches the building
# machine's dpkg. A package already unpacked there is not fetched again.
function(subarray_scan_unpack_target_package package result_variable)
  set(architecture ${SUBARRAY_SCAN_DEBIAN_ARCHITECTURE})
  if(NOT architecture)
    message(FATAL_ERROR "The toolchain file gives no SUBARRAY_SCAN_DEBIAN_ARCHITECTURE, Debian's "
        "name for the machine that it builds for, by which ${package} is fetched.")
  endif()
  set(folder ${CMAKE_BINARY_DIR}/target-packages/${package})
  if(NOT EXISTS ${folder}/unpacked)
    find_program(SUBARRAY_SCAN_APT_GET apt-get)
    find_program(SUBARRAY_SCAN_DPKG_DEB dpkg-deb)
    if(NOT SUBARRAY_SCAN_APT_GET OR NOT SUBARRAY_SCAN_DPKG_DEB)
      message(FATAL_ERROR "Fetching ${package}:${architecture} needs apt-get and dpkg-deb.")
    endif()
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/download)
    message(STATUS "Fetching ${package}:${architecture}")
    execute_process(COMMAND ${SUBARRAY_SCAN_APT_GET} download ${package}:${architecture}
        WORKING_DIRECTORY ${folder}/download
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    file(GLOB downloaded ${folder}/download/*.deb)
    if(NOT status EQUAL 0 OR NOT downloaded)
      message(FATAL_ERROR
          "Cannot fetch ${package}:${architecture}, which this cross build needs. apt-get said:\n"
          "${output}\n"
          "Where apt does not know the package, let it read ${architecture}'s package lists "
          "(this installs nothing for ${architecture}), as root:\n"
          "  dpkg --add-architecture ${architecture} && apt-get update")
    endif()
    execute_process(COMMAND ${SUBARRAY_SCAN_DPKG_DEB} -x ${downloaded} ${folder}/unpacking
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${folder}/download)
    file(RENAME ${folder}/unpacking ${folder}/unpacked)
  endif()
  set(${result_variable} ${folder}/unpacked PARENT_SCOPE)
endfunction()
