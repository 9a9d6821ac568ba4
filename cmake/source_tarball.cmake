# `package_source`: the source tarball, PROJECT-VERSION.tar.gz in the build tree, made by
# `git archive` from the commit checked out: what git tracks, under one top folder. Its bytes
# follow nobody's settings: the modes come from git's own umask setting, given here, the time
# stamps from the commit, the owner is git's fixed one, and git's own gzip writes no name or time.
# git is looked for when the tarball is made, not when the tree is configured, so that a tree
# configured before git was installed makes the tarball once git is there; and only the source
# folder's own repository is read, never one that holds it.
add_custom_target(package_source
    COMMAND git --git-dir=${PROJECT_SOURCE_DIR}/.git -c tar.umask=0022
        -c "tar.tar.gz.command=git archive gzip" archive
        --format=tar.gz --prefix=${PROJECT_NAME}-${PROJECT_VERSION}/
        --output=${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz HEAD
    VERBATIM)
