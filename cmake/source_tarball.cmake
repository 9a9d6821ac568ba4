# `package_source`: the source tarball, PROJECT-VERSION.tar.gz in the build tree, made by
# `git archive` from the commit checked out: what git tracks, under one top folder. Its bytes
# follow nobody's settings: the modes come from git's own umask setting, given here, the time
# stamps from the commit, the owner is git's fixed one, and git's own gzip writes no name or time.
find_package(Git QUIET)
set(tarball ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_custom_target(package_source
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR}
          -c tar.umask=0022 -c "tar.tar.gz.command=git archive gzip"
          archive --format=tar.gz --prefix=${PROJECT_NAME}-${PROJECT_VERSION}/
          --output=${tarball} HEAD
      COMMENT "Writing ${tarball} from the commit checked out"
      VERBATIM)
else()
  if(GIT_FOUND)
    set(reason "${PROJECT_SOURCE_DIR} is not a git checkout")
  else()
    set(reason "git is not installed")
  endif()
  add_custom_target(package_source
      COMMAND ${CMAKE_COMMAND} -E echo
          "Cannot make the source tarball: ${reason}. It is made by git archive from a commit."
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
endif()
