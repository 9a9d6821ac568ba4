#!/usr/bin/env bash
# Usage: bash .ci/checks/man-after-man-db.sh, from the top of the tree under test.
# README's promise that man finds the page of an install under a prefix: after README's man-db
# line (as root, with CI=true: elsewhere man must be there already), README's run command and
# install line, `man -w subarray-scan` finds the page under the prefix, with only the prefix's
# bin added to a plain PATH and no MANPATH. The user's lines run as nobody where this is root.
set -euo pipefail
message_prefix='man-after-man-db'
source .ci/lib/base.sh
source .ci/lib/readme.sh

man_db=$(readme_root_install README.md man-db) \
  || fail "README.md does not say that man comes from man-db (\`apt-get install man-db\`, as root)"
run=$(readme_quick_start_command README.md 1) || fail "README.md has no run command"
install=$(readme_line README.md '^cmake --install build --prefix ~/') \
  || fail "README.md has no 'cmake --install build --prefix ~/...' line"
readme_user_clone
if may_change_machine; then
  step "README's line: ${man_db%% #*}"
  run_readme_line "$man_db" . /root >"$home/man-db.log" 2>&1 \
    || fail "README's line '${man_db%% #*}' failed:" "$(cat "$home/man-db.log")"
fi
command -v man >/dev/null || fail "man is not installed; as root: ${man_db%% #*}"
run_in_user_clone "$run" "run command"
run_in_user_clone "$install" "install line"
prefix=${install##*--prefix ~}
prefix=$home${prefix%% *}
found=$(as_user env -i HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" man -w subarray-scan 2>&1) \
  || fail "man -w subarray-scan, with $prefix/bin on the PATH, finds no page; it said:" "$found"
[[ $found == "$prefix/"* ]] || fail "man -w subarray-scan, with $prefix/bin on the PATH, finds \
$found, not the page under $prefix"
step "with $prefix/bin on the PATH, man finds $found"
