# checks: sbuild, Debian's own builder, in unshare mode: the package from a clean clone, built and
# its tests run in a build system of this release made for it; lintian --pedantic, warnings
# failing, on all that it made (the source package, the .deb, the -dbgsym and the .changes);
# piuparts' install, remove and purge, with this release's own piuparts; and the package's
# debian/tests (the installed program, and the program's own suite run against it) by this
# release's own autopkgtest, on the installed package, in a testbed of its own, none skipped;
# and sbuild's package is the same, byte for byte, as the one that README's line makes here
# proof file-left-behind: printf '#!/bin/sh\nset -e\ntouch /var/lib/planted-by-a-proof\n#DEBHELPER#\n' >debian/postinst && chmod +x debian/postinst => Piuparts: fail
# proof wrong-answer: sed -i 's/{1, 0, 0, 1, 1, 1, 0, 1, 0, 1}/{1, 0, 1, 1, 1, 1, 0, 1, 0, 1}/' src/main.cpp => subarray-scan prints '7', not 6
# proof suite-on-built-program: sed -i 's| -DSUBARRAY_SCAN_PROGRAM_UNDER_TEST=/usr/bin/subarray-scan||' debian/tests/program-suite => program-suite        FAIL
# proof source-lintian-warning: git rm -q debian/source/lintian-overrides => changelog-is-symlink
# proof built-where-it-is-made: sed -i 's/RELATIVE_SOURCE_PATHS=ON/RELATIVE_SOURCE_PATHS=OFF/' debian/rules && sed -i '2i export DEB_BUILD_MAINT_OPTIONS = reproducible=-fixfilepath,-fixdebugpath' debian/rules => differs from the one that README's line makes
# proof skipped-test: sed -i 's/^Restrictions: allow-stderr$/&, isolation-machine/' debian/tests/control => did not pass the package's test program-suite
# beside: it builds in systems of its own, from a clone of its own
# iproute2: Debian 13's sbuild brings the build's loopback up with ip, a package it only recommends.
# needs: git sbuild mmdebstrap piuparts autopkgtest uidmap lintian diffoscope-minimal README:install
# needs: iproute2 README:build-dep
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/apt_sources.sh"
source "$(dirname "$0")/../lib/package.sh"

is_root || fail "sbuild's build system and piuparts' need root here; as root: bash .ci/run sbuild"
# sbuild's and autopkgtest's unshare mode map root's ids from these; a fresh system has them.
if ! grep -qs '^root:' /etc/subuid || ! grep -qs '^root:' /etc/subgid; then
  fail "sbuild's unshare mode needs ids for root in /etc/subuid and /etc/subgid, which CI's fresh \
systems have; as root: echo root:100000:65536 | tee -a /etc/subuid >>/etc/subgid"
fi
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || fail "/etc/os-release names no release to build for"
find_archives
[ -n "$archive" ] || fail "this machine's apt sources name no Debian archive to build from"
# The systems are new installs of this release, updates included: its own suite from the mirror,
# and the rest of a new install's sources as piuparts' extra ones. An archive whose Release file
# has expired (an old snapshot of testing) is read there only where this system is set to read it,
# which its caller decides (never by default).
mapfile -t sources < <(release_sources "$release")
check_valid_until=true
eval "$(apt-config shell check_valid_until Acquire::Check-Valid-Until/b)"
apt_options=() piuparts_options=("--distribution=$release" "--mirror=$archive main")
if [ "$check_valid_until" = false ]; then
  apt_options=(--aptopt='Acquire::Check-Valid-Until "false"')
  piuparts_options+=(--no-check-valid-until)
fi
for source in "${sources[@]:1}"; do
  piuparts_options+=("--extra-repo=$source")
done

# The build system, and the minimal one that piuparts and autopkgtest start from (gzip, for
# Debian 12's piuparts), made once a run: a proof starts from the gate's.
builder=$ci_state/sbuild-$release.tar base=$ci_state/base-$release.tar.gz
for variant in buildd:$builder minbase:$base; do
  [ ! -f "${variant#*:}" ] || continue
  step "a $release system (${variant%%:*}) for sbuild"
  quietly "make a $release system" mmdebstrap --quiet --variant="${variant%%:*}" --mode=root \
    "${apt_options[@]}" "$release" "${variant#*:}" "${sources[@]}"
done

# sbuild passes a lintian, piuparts or autopkgtest that fails, and runs lintian with its defaults,
# unless its configuration says otherwise; there is no option for either. Its piuparts and
# autopkgtest run as root here, with the programs of /usr/sbin (chroot) that its clean
# environment leaves out.
as_root="['env', 'PATH=/usr/sbin:/usr/bin:/sbin:/bin']"
perl_list() { printf "q{%s}, " "$@"; }
cat >"$scratch/sbuild.conf" <<CONF
\$lintian_require_success = 1;
\$piuparts_require_success = 1;
\$autopkgtest_require_success = 1;
\$lintian_opts = ['--pedantic', '--fail-on=error,warning'];
\$piuparts_root_args = $as_root;
\$autopkgtest_root_args = $as_root;
\$piuparts_opts = [$(perl_list "--basetgz=$base" "${piuparts_options[@]}")];
\$autopkgtest_opts = [$(perl_list '--setup-commands=apt-get update' -- unshare --tarball "$base")];
1;
CONF
# On a planted fault, which shows in what was built, the package's own tests are left out
# (package.sh).
nocheck=()
[ -z "${CI_PROOF:-}" ] || nocheck=(--profiles=nocheck)
git clone --quiet . "$scratch/source/subarray-scan"
# sbuild's unshare mode (from Debian 13's on) works in TMPDIR as root's mapped ids, another user
# here, whom the folders from the run's state folder down must let pass.
mkdir -m 1777 "$scratch/tmp"
open_to_others "$scratch" "$ci_state"
step "sbuild $(dpkg-query -W -f='${Version}' sbuild) on $release, with lintian, piuparts and \
autopkgtest"
status=0
(cd "$scratch/source/subarray-scan" && TMPDIR=$scratch/tmp SBUILD_CONFIG=$scratch/sbuild.conf \
  sbuild --chroot-mode=unshare --chroot="$builder" --no-clean-source --run-lintian --run-piuparts \
  --run-autopkgtest "${nocheck[@]}") >"$scratch/sbuild.out" 2>&1 || status=$?
log=$(find "$scratch/source" -maxdepth 1 -name 'subarray-scan_*.build' -type l)
if [ "$status" -ne 0 ]; then
  # What came after the build, lintian's, piuparts' and autopkgtest's verdicts; else the log's end.
  if grep -q '^| Post Build' "$log" 2>/dev/null; then
    sed -n '/^| Post Build/,$p' "$log" | grep -v ' DEBUG: ' >&2
  else
    tail -n 80 "${log:-$scratch/sbuild.out}" >&2
  fi
  fail "sbuild finds fault with the package on $release (above)"
fi
sed -n '/^| Summary/,$p' "$log" | grep -E '^(Lintian|Piuparts|Autopkgtest|Status):'
# sbuild counts autopkgtest's status 2, a test skipped, as a pass: each of the package's tests
# must have passed in autopkgtest's summary.
for test in $(sed -n 's/^Tests: //p' debian/tests/control | tr ',' ' '); do
  grep -Eq "^$test +PASS\b" "$log" || fail "autopkgtest did not pass the package's test $test, \
which sbuild lets pass when skipped; autopkgtest said:" "$(grep -E "^$test " "$log" || true)"
done

step "the package by README's line, in a clone of its own, against sbuild's"
git clone --quiet . "$scratch/readme/subarray-scan"
readme_package=$(cd "$scratch/readme/subarray-scan" && make_readme_package)
sbuild_package=$(made_package "$scratch/source" sbuild)
cmp -s "$readme_package" "$sbuild_package" && exit 0
diffoscope --text - "$readme_package" "$sbuild_package" || true
fail "sbuild's package differs from the one that README's line makes (diffoscope's report above)" \
  "$(keep_packages "$readme_package" "$sbuild_package")"
