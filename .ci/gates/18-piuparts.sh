# checks: piuparts and autopkgtest, Debian's own testers: the package installs, removes and purges
# cleanly in a fresh system of this machine's release, with this release's own piuparts; and its
# debian/tests pass there (the installed program, and the program's own suite run against it), by
# this release's own autopkgtest, in a testbed of its own
# proof file-left-behind: printf '#!/bin/sh\nset -e\ntouch /var/lib/planted-by-a-proof\n#DEBHELPER#\n' >debian/postinst && chmod +x debian/postinst => piuparts finds fault with
# proof wrong-answer: sed -i 's/{1, 0, 0, 1, 1, 1, 0, 1, 0, 1}/{1, 0, 1, 1, 1, 1, 0, 1, 0, 1}/' src/main.cpp => subarray-scan prints '7', not 6
# proof suite-on-built-program: sed -i 's| -DSUBARRAY_SCAN_PROGRAM_UNDER_TEST=/usr/bin/subarray-scan||' debian/tests/program-suite => program-suite        FAIL
# beside: it builds the package in the tree, which the gates after it do not read, and tests it in
# systems of its own
# needs: piuparts debootstrap autopkgtest uidmap README:install README:build-dep
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"
source "$(dirname "$0")/../lib/apt_sources.sh"

is_root || fail "piuparts makes a system of its own, which needs root; as root: bash .ci/run \
piuparts"
# autopkgtest's unshare testbed maps root's ids in it from these; a fresh system has them.
if ! grep -qs '^root:' /etc/subuid || ! grep -qs '^root:' /etc/subgid; then
  fail "autopkgtest's testbed needs ids for root in /etc/subuid and /etc/subgid, which CI's fresh \
systems have; as root: echo root:100000:65536 | tee -a /etc/subuid >>/etc/subgid"
fi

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
# And each tester runs only where the fault can show: piuparts for one in the package's own files
# (its scripts, say), autopkgtest for one in the program or in the package's tests. autopkgtest
# needs the base, which only piuparts makes.
piuparts_reached=true autopkgtest_reached=true
if [ -n "${CI_PROOF:-}" ] && [ -f "$base_system" ]; then
  piuparts_reached=false autopkgtest_reached=false
  for file in "${proof_files[@]}"; do
    case $file in
      debian/tests/*) autopkgtest_reached=true ;;
      debian/*) piuparts_reached=true ;;
      *) autopkgtest_reached=true ;;
    esac
  done
fi
step "the package, made by README's Install lines"
package=$(make_readme_package)
if $piuparts_reached; then
  step "piuparts $(dpkg-query -W -f='${Version}' piuparts) on $release: install, remove, purge"
  piuparts --distribution="$release" --mirror="$archive main" "${extra_repositories[@]}" \
    "${valid_until[@]}" "${base[@]}" \
    --tmpdir="$scratch" "$package" >"$scratch/piuparts.log" 2>&1 || {
    tail -n 60 "$scratch/piuparts.log" >&2
    fail "piuparts finds fault with $package on $release (the end of its log above)"
  }
  tail -n 1 "$scratch/piuparts.log"
fi
$autopkgtest_reached || exit 0

# The same base system, unpacked afresh, is autopkgtest's testbed: it reads the package lists
# first, since the base keeps none.
step "autopkgtest $(dpkg-query -W -f='${Version}' autopkgtest) on $release: debian/tests"
autopkgtest --setup-commands='apt-get update' --no-built-binaries "$package" ./ \
  -- unshare --tarball "$base_system" >"$scratch/autopkgtest.log" 2>&1 || {
  # What each test printed, and the summary; the rest is apt's, setting up the testbed.
  awk '/: test [a-z0-9-]+: \[-+$/ || / summary$/ { shown = 1 }
       shown { print }
       /: test [a-z0-9-]+: -+\]$/ { shown = 0 }' "$scratch/autopkgtest.log" >&2
  fail "autopkgtest finds fault with $package on $release (what its tests printed above; its \
testbed's set-up, which printed the rest, is left out)"
}
awk 'summary && NF == 2 { print } / summary$/ { summary = 1 }' "$scratch/autopkgtest.log"
