#!/usr/bin/env bash
# README's install line as written, with a HOME whose name has a space; README's lines by which
# root reads the installed page, whose header names the version and date of the changelog's top
# entry; README's removal line: every file installed is gone, and a decoy where a manifest line
# split at the space would point is still there. Then README's staged install and its removal
# line: every staged file is gone, and a file at the staged program's path without the stage is
# still there.
source "$(dirname "$0")/lib.sh"
run=$(readme_line 'cmake -S \. -B build ')
install=$(readme_line 'cmake --install build ')
man_db=$(readme_line 'apt-get install man-db')
page=$(readme_line 'man -l ')
removal=$(readme_line 'xargs .*rm -f -- <')
staged=$(readme_line 'DESTDIR=')
staged_removal=$(readme_line 'xargs .*sh -c ')
# The quick start's tree, or a tree of this check's own where it has not run.
[ -x build/subarray-scan ] || sh -c "$run" >/dev/null
home="$PWD/build-install/a build-decoy"
decoy=build-decoy/.local/bin/subarray-scan
rm -rf build-install build-decoy
mkdir -p "$home" "${decoy%/*}" && touch "$decoy"

echo "README's install line, with HOME='$home': $install"
HOME=$home sh -c "$install"
command -v man >/dev/null || fail "it needs man, which README's line '$man_db' installs"
shown=$(HOME=$home sh -c "$page") || fail "README's line '$page' failed (above)"
[[ $shown == 'SUBARRAY-SCAN(1) '* ]] || fail "README's line '$page' shows another page: $shown"
top_entry
[[ ${shown##*$'\n'} == "subarray-scan $version "*" $release_day "* ]] || fail "the installed \
page's footer does not name the changelog's version $version and day $release_day: \
${shown##*$'\n'}"
mapfile -t installed <build/install_manifest.txt
HOME=$home sh -c "$removal" || true
for file in "${installed[@]}"; do
  [ ! -e "$file" ] || fail "README's removal line left $file, which the install put there"
done
[ -e "$decoy" ] || fail "README's removal line removed $decoy, which the install did not put \
there: it split a line of the manifest at its space"

echo "README's staged install line, with HOME='$home': $staged"
HOME=$home sh -c "$staged"
mapfile -t installed <build/install_manifest.txt
unstaged=${installed[0]}
# The file without the stage is on a tmpfs of a mount namespace of this check's own, over the
# staged program's folder without the stage: nothing of this machine's is touched, and no root is
# needed.
# shellcheck disable=SC2016 # the inner shell's arguments
HOME=$home unshare --map-root-user --mount sh -c 'mount -t tmpfs unstaged "${1%/*}" && touch "$1" \
  || exit 1; sh -c "$2"; [ -e "$1" ]' sh "$unstaged" "$staged_removal" \
  || fail "README's staged removal line removed $unstaged, outside the stage (or this machine \
cannot make a mount namespace, above)"
for file in "${installed[@]}"; do
  [ ! -e "$home/stage$file" ] || fail "README's staged removal line left $home/stage$file"
done
