# Read by cpack before it makes each package, with the settings of CPackConfig.cmake or
# CPackSourceConfig.cmake in force.

# Every member of a package carries this time stamp, as Debian's own tools do: the caller's
# SOURCE_DATE_EPOCH where it is set, else the release's date, so that a plain build is
# reproducible too.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SUBARRAY_SCAN_RELEASE_EPOCH}")
endif()

# Only the source package names directories to copy. From a git checkout it holds exactly the
# files that git tracks: they are copied to a folder of their own, and the package is made from
# that, so nothing untracked (build trees, editor files) can slip in.
if(CPACK_INSTALLED_DIRECTORIES)
  find_program(SUBARRAY_SCAN_GIT git)
  set(source_dir "${CPACK_SUBARRAY_SCAN_SOURCE_DIR}")
  if(SUBARRAY_SCAN_GIT AND EXISTS "${source_dir}/.git")
    execute_process(
        COMMAND "${SUBARRAY_SCAN_GIT}" -c core.quotePath=false ls-files
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_VARIABLE tracked
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" tracked "${tracked}")
    set(staging "${CPACK_SUBARRAY_SCAN_SOURCE_STAGING_DIR}")
    file(REMOVE_RECURSE "${staging}")
    foreach(file IN LISTS tracked)
      get_filename_component(folder "${staging}/${file}" DIRECTORY)
      file(COPY "${source_dir}/${file}" DESTINATION "${folder}")
    endforeach()
    set(CPACK_INSTALLED_DIRECTORIES "${staging};/")
    set(CPACK_IGNORE_FILES "")
  endif()
endif()

# A Debian package carries the hardening that Debian builds its own packages with
# (cmake/debian_build_flags.cmake).
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_SUBARRAY_SCAN_DEBIAN_BUILD_FLAGS)
  message(FATAL_ERROR "This tree was configured without Debian's build flags, so its program "
      "lacks the hardening of Debian's packages. Configure it with them and run cpack again:\n"
      "  cmake -DSUBARRAY_SCAN_DEBIAN_BUILD_FLAGS=ON .")
endif()

# CPack leaves out the Depends that dpkg-shlibdeps computes, without a word, when the tool is
# missing; a package that installs where its libraries are absent is worse than none.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(SUBARRAY_SCAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT SUBARRAY_SCAN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps was not found (Debian: dpkg-dev): without it the "
        "package would not say which libraries it needs.")
  endif()
endif()
