# `package_source`: the source tarball, PROJECT-VERSION.tar.gz in the build tree, made by
# `git archive` from the commit checked out: what git tracks, under one top folder. Its bytes
# follow nobody's settings: the modes come from git's own umask setting, given here, the time
# stamps from the commit, the owner is git's fixed one, and git's own gzip writes no name or time.
#
# Included, it defines the target, whose command runs this file as a script: git is looked for
# when the tarball is made, not when the tree is configured, so that a tree configured before git
# was installed makes the tarball once git is there (installing a program does not make
# `cmake --build` configure again).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_custom_target(package_source
      COMMAND ${CMAKE_COMMAND}
          -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -D PREFIX=${PROJECT_NAME}-${PROJECT_VERSION}
          -D TARBALL=${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz
          -P ${CMAKE_CURRENT_LIST_FILE}
      VERBATIM)
  return()
endif()

cmake_policy(VERSION 3.25)

find_program(git_program git NO_CACHE)
if(NOT git_program)
  message(FATAL_ERROR "Cannot make the source tarball: git, which makes it, is not installed.")
elseif(NOT EXISTS ${SOURCE_DIR}/.git)
  message(FATAL_ERROR "Cannot make the source tarball: ${SOURCE_DIR} is not a git checkout.")
endif()
message(STATUS "Writing ${TARBALL} from the commit checked out")
execute_process(
    COMMAND ${git_program} -C ${SOURCE_DIR}
        -c tar.umask=0022 -c "tar.tar.gz.command=git archive gzip"
        archive --format=tar.gz --prefix=${PREFIX}/ --output=${TARBALL} HEAD
    COMMAND_ERROR_IS_FATAL ANY)
