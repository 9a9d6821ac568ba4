#!/usr/bin/env bash
# Usage: bash .ci/checks/tree-left-clean.sh WHAT, from the top of a git checkout, after WHAT (a
# package build, say) has run there.
# What a build leaves in the tree is ignored by git: `git status --porcelain
# --untracked-files=all` prints nothing, so that no build's leavings are taken for the tree's own
# files (.ci/run copies the untracked files that git does not ignore into what it judges).
set -euo pipefail
message_prefix='tree-left-clean'
source .ci/lib/base.sh

[ $# -eq 1 ] || fail "usage: bash $0 WHAT"
seen=$(git status --porcelain --untracked-files=all) \
  || fail "git cannot tell the status of $PWD"
[ -z "$seen" ] || fail "after $1, git sees these in the tree, which .gitignore should cover:" \
  "$seen"
step "after $1, git sees nothing new in the tree"
