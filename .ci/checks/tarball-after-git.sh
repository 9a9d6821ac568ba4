#!/usr/bin/env bash
# Usage: bash .ci/checks/tarball-after-git.sh, as root, from the top of the tree under test.
# README's source tarball from a tree configured before git was installed: README's run command
# configures a clone where no git can be found (git hidden in a mount namespace of its own, as on
# a system without it); then README's git line runs (as root, with CI=true: elsewhere git must be
# there already) and README's tarball command must write the tarball that README names. The
# user's lines run as nobody.
set -euo pipefail
message_prefix='tarball-after-git'
source .ci/lib/base.sh
source .ci/lib/readme.sh

is_root || fail "hiding git from a configure needs root (a mount namespace); as root: bash $0"
git_line=$(readme_root_install README.md git) \
  || fail "README.md does not say that the tarball needs git (\`apt-get install git\`, as root)"
run=$(readme_quick_start_command README.md 1) || fail "README.md has no run command"
make=$(readme_line README.md "^\`cmake --build build --target package_source\`") \
  || fail "README.md has no '\`cmake --build build --target package_source\`' paragraph"
make=${make#\`}
make=${make%%\`*}
named=$(grep -o "\`build/subarray-scan-<version>[^\`]*\`" README.md) \
  || fail "README.md names no source tarball (build/subarray-scan-<version>...)"
named=${named//\`/}
readme_user_clone
git=$(command -v git)
step "README's run command, as nobody, where $git is hidden: $run"
# shellcheck disable=SC2016 # the inner shell's arguments
unshare --mount --propagation private bash -c 'mount --bind /dev/null "$1" && cd "$2" \
  && exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$3" bash -c "$4"' \
  hide "$git" "$tree" "$home" "$run" >"$home/build.log" 2>&1 \
  || fail "README's run command failed where git is hidden:" "$(cat "$home/build.log")"
if may_change_machine; then
  step "README's line: ${git_line%% #*}"
  run_readme_line "$git_line" . /root >"$home/git.log" 2>&1 \
    || fail "README's line '${git_line%% #*}' failed:" "$(cat "$home/git.log")"
fi
version=$(sed -n '1s/^subarray-scan (\([^)]*\)).*/\1/p' doc/changelog)
tarball=$tree/${named/<version>/$version}
step "then, with git there, as nobody: $make"
run_in_user_clone "$make" "tarball command, in a tree configured before git was there,"
[ -f "$tarball" ] || fail "README's tarball command made no $tarball, which README names"
step "it wrote ${named/<version>/$version}, $(stat -c %s "$tarball") bytes"
