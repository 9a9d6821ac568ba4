# subarray_scan_unpack_target_package(PACKAGE RESULT_VARIABLE)
#
# Fetches Debian's PACKAGE for the machine that a cross build is for (the toolchain file's
# SUBARRAY_SCAN_DEBIAN_ARCHITECTURE), unpacks it into the build tree and sets RESULT_VARIABLE to
# the folder it was unpacked into. It is only downloaded, never installed, so nothing of another
# architecture reaches the building machine's dpkg; apt needs that architecture's package lists,
# which installs nothing for it either.
function(subarray_scan_unpack_target_package package result_variable)
  set(wanted ${package}:${SUBARRAY_SCAN_DEBIAN_ARCHITECTURE})
  set(folder ${CMAKE_BINARY_DIR}/target-packages/${package})
  if(NOT EXISTS ${folder}/unpacked)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    message(STATUS "Fetching ${wanted}")
    execute_process(COMMAND apt-get download ${wanted} WORKING_DIRECTORY ${folder}
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    file(GLOB downloaded ${folder}/*.deb)
    if(NOT status EQUAL 0 OR NOT downloaded)
      message(FATAL_ERROR "Cannot fetch ${wanted}, which this cross build needs (HACKING.md, "
          "\"Cross builds\", says how to let apt read its lists). apt-get said:\n${said}")
    endif()
    # Under another name until whole, so that an unpack cut short is never taken for a done one.
    execute_process(COMMAND dpkg-deb -x ${downloaded} ${folder}/unpacking
        COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${folder}/unpacking ${folder}/unpacked)
  endif()
  set(${result_variable} ${folder}/unpacked PARENT_SCOPE)
endfunction()
