# checks: piuparts, Debian's own installation tester: the package installs, removes and purges
# cleanly in a fresh system of this machine's release, with this release's own piuparts
# proof: printf '#!/bin/sh\nset -e\ntouch /var/lib/planted-by-a-proof\n#DEBHELPER#\n' >debian/postinst && chmod +x debian/postinst => piuparts finds fault with
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"
source "$(dirname "$0")/../lib/apt_sources.sh"

need_readme_packages
need_command piuparts piuparts
need_command debootstrap debootstrap
need_build_dependencies
install_missing
install_build_dependencies
is_root || fail "piuparts makes a system of its own, which needs root; as root: bash .ci/run \
piuparts"

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || fail "/etc/os-release names no release for piuparts to install into"
find_archives
[ -n "$archive" ] || fail "this machine's apt sources name no Debian archive for piuparts"
# The system that piuparts makes is a new install of this release, updates included, as a user's:
# its own suite from the mirror, and the rest of a new install's sources as extra ones.
mapfile -t sources < <(release_sources "$release")
extra_repositories=()
for source in "${sources[@]:1}"; do
  extra_repositories+=(--extra-repo="$source")
done

# piuparts' system reads none of this one's apt settings, but for those it has an option for: an
# archive whose Release file has expired (an old snapshot of testing) is read there only where
# this system is set to read it, which its caller decides (never by default).
check_valid_until=true
eval "$(apt-config shell check_valid_until Acquire::Check-Valid-Until/b)"
valid_until=()
[ "$check_valid_until" != false ] || valid_until=(--no-check-valid-until)

# A planted fault is one of the package's life on a system: piuparts then starts from the
# system that the run's own piuparts saved, instead of making one anew.
base_system=$ci_state/piuparts-$release.tar.gz base=(--save="$base_system")
[ -z "${CI_PROOF:-}" ] || [ ! -f "$base_system" ] || base=(--basetgz="$base_system")
step "the package, made by README's Install lines"
package=$(make_readme_package)
step "piuparts $(dpkg-query -W -f='${Version}' piuparts) on $release: install, remove, purge"
piuparts --distribution="$release" --mirror="$archive main" "${extra_repositories[@]}" \
  "${valid_until[@]}" "${base[@]}" \
  --tmpdir="$scratch" "$package" >"$scratch/piuparts.log" 2>&1 || {
  tail -n 60 "$scratch/piuparts.log" >&2
  fail "piuparts finds fault with $package on $release (the end of its log above)"
}
tail -n 1 "$scratch/piuparts.log"
