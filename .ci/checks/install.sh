#!/usr/bin/env bash
# README's install line as written, with a HOME whose name has a space, README's line by which
# root reads the installed page, then README's removal line as written: every file installed is
# gone, and a decoy where a manifest line split at the space would point is still there.
source "$(dirname "$0")/lib.sh"
run=$(readme_line 'cmake -S \. -B build ')
install=$(readme_line 'cmake --install build ')
page=$(readme_line 'man -l ')
removal=$(readme_line 'xargs ')
# The quick start's tree, or a tree of this check's own where it has not run.
[ -x build/subarray-scan ] || sh -c "$run" >/dev/null
home="$PWD/build-install/a build-decoy"
decoy=build-decoy/.local/bin/subarray-scan
rm -rf build-install build-decoy
mkdir -p "$home" "${decoy%/*}" && touch "$decoy"

echo "README's install line, with HOME='$home': $install"
HOME=$home sh -c "$install"
shown=$(HOME=$home sh -c "$page") || fail "README's line '$page' failed (above)"
[[ $shown == 'SUBARRAY-SCAN(1) '* ]] || fail "README's line '$page' shows another page: $shown"
mapfile -t installed <build/install_manifest.txt
HOME=$home sh -c "$removal" || true
for file in "${installed[@]}"; do
  [ ! -e "$file" ] || fail "README's removal line left $file, which the install put there"
done
[ -e "$decoy" ] || fail "README's removal line removed $decoy, which the install did not put \
there: it split a line of the manifest at its space"
