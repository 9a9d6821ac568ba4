#!/usr/bin/env bash
# Usage: bash .ci/checks/removal-line.sh, from the top of the tree under test.
# README's removal line removes exactly the files that the install listed: after README's install
# line, its prefix replaced by one with a space, and with a decoy at prefix/bin/subarray-scan
# below the folder that the removal line runs from (where a line split at the space would point),
# every listed file is gone and the decoy is still there. README's lines run as README has them
# run: as a user, nobody where this is root.
set -euo pipefail
message_prefix='removal-line'
source .ci/lib/base.sh
source .ci/lib/readme.sh

run=$(readme_quick_start_command README.md 1) || fail "README.md has no run command"
install=$(readme_line README.md '^cmake --install build --prefix ') \
  || fail "README.md has no 'cmake --install build --prefix ...' line"
removal=$(readme_line README.md '^[^`]*build/install_manifest\.txt$') \
  || fail "README.md has no line that removes what build/install_manifest.txt lists"
readme_user_clone
# shellcheck disable=SC2016 # $HOME is the user's, in README's line
install=${install%%--prefix *}'--prefix "$HOME/my prefix"'
step "as $(as_user id -un), in a clone: $run; then $install"
run_in_user_clone "$run" "run command"
run_in_user_clone "$install" "install line"
mapfile -t listed <"$tree/build/install_manifest.txt"
[ ${#listed[@]} -gt 0 ] || fail "the install listed no file in build/install_manifest.txt"
decoy=$tree/prefix/bin/subarray-scan
as_user mkdir -p "${decoy%/*}"
as_user touch "$decoy"
step "README's removal line: $removal"
run_readme_line "$removal" "$tree" "$home" || true
left=()
for file in "${listed[@]}"; do
  [ ! -e "$file" ] || left+=("$file")
done
[ ${#left[@]} -eq 0 ] || fail "README's removal line '$removal' left these files of an install \
under a prefix with a space:" "${left[@]}"
[ -e "$decoy" ] || fail "README's removal line '$removal' removed $decoy, which the install did \
not list: it split a line of the manifest at its space"
step "it removed the ${#listed[@]} files listed, and nothing else"
