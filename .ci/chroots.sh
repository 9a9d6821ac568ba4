#!/usr/bin/env bash
# Usage: bash .ci/chroots.sh [RELEASE [FOLDER]]: makes, where FOLDER lacks them, the systems
# that sbuild's checks start from, as new installs of RELEASE (this machine's by default) are: a
# minimal one, base.tar.gz (piuparts', autopkgtest's and the package block's; CI's fresh systems
# too), and sbuild's build system, buildd.tar; and writes their apt sources, one a line, to
# FOLDER/sources. The archive is the one that this machine's apt reads, so that a contributor's
# own mirror is used and no address is written into the project.
source "$(dirname "$0")/checks/lib.sh"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
release=${1:-$codename}
folder=${2:-build-ci/chroots}
[ ! -f "$folder/buildd.tar" ] || [ ! -f "$folder/base.tar.gz" ] || exit 0
# shellcheck disable=SC2016 # apt's fields, not the shell's
sites=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages')
mirror=$(awk -v want="$codename" '$2 == want { print $1; exit }' <<<"$sites")
security=$(awk '$2 ~ /-security$/ { print $1; exit }' <<<"$sites")
[ -n "$mirror" ] || fail "this machine's apt reads no archive of its own release, $codename"
mkdir -p "$folder"
echo "deb $mirror $release main" >"$folder/sources"
if [ "$release" != sid ] && [ "$release" != unstable ]; then
  [ -n "$security" ] || fail "this machine's apt reads no -security archive, which $release has"
  printf 'deb %s %s main\n' "$mirror" "$release-updates" "$security" "$release-security" \
    >>"$folder/sources"
fi
mapfile -t sources <"$folder/sources"
mmdebstrap --quiet --variant=minbase "$release" "$folder/base.tar.gz" "${sources[@]}" &
mmdebstrap --quiet --variant=buildd "$release" "$folder/buildd.tar" "${sources[@]}"
wait $!
