#!/usr/bin/env bash
# sbuild, in unshare mode, builds the package from a clean clone in a build system of this release,
# its tests run, and runs lintian (failing on every tag that it shows), piuparts and autopkgtest
# (each of the package's tests must pass: sbuild passes one that autopkgtest skipped); blhc finds
# Debian's hardening flags on every line of the build part of sbuild's log; and the package's
# Depends is what dpkg-shlibdeps computes. As root, with the systems of chroots.sh.
source "$(dirname "$0")/lib.sh"
chroots=${CI_CHROOTS:?names the folder of chroots.sh}
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mapfile -t sources <"$chroots/sources"
mirror=${sources[0]#deb }
rm -rf build-sbuild
git clone -q . build-sbuild/subarray-scan
# Without this configuration sbuild passes a lintian, piuparts or autopkgtest that fails, and
# lintian would not show its info tags. One Standards-Version cannot be current for both releases:
# the package's is Debian 12's, which Debian 13's lintian finds out of date (an info tag). sbuild's
# piuparts and autopkgtest run as root here, with the programs of /usr/sbin, which sbuild's clean
# environment leaves out.
cat >build-sbuild/sbuild.conf <<CONF
\$lintian_require_success = 1;
\$piuparts_require_success = 1;
\$autopkgtest_require_success = 1;
\$lintian_opts = ['--pedantic', '--display-info', '--fail-on=error,warning,info,pedantic',
  '--suppress-tags=out-of-date-standards-version'];
\$piuparts_root_args = \$autopkgtest_root_args = ['env', 'PATH=/usr/sbin:/usr/bin:/sbin:/bin'];
\$piuparts_opts = ['--basetgz=$chroots/base.tar.gz', '--distribution=$release',
  '--mirror=${mirror% "$release" main} main', $(printf "'--extra-repo=%s', " "${sources[@]:1}")];
\$autopkgtest_opts = ['--setup-commands=apt-get update', '--', 'unshare', '--tarball',
  '$chroots/base.tar.gz'];
1;
CONF
status=0
(cd build-sbuild/subarray-scan && SBUILD_CONFIG=../sbuild.conf sbuild --chroot-mode=unshare \
  --chroot="$chroots/buildd.tar" --no-clean-source --run-lintian --run-piuparts \
  --run-autopkgtest) >build-sbuild/sbuild.out 2>&1 || status=$?
log=$(ls build-sbuild/subarray-scan_*_"$(dpkg --print-architecture)".build) \
  || fail "sbuild wrote no log: $(tail -n 30 build-sbuild/sbuild.out)"
# What came after the build: lintian's, piuparts' and autopkgtest's words, and the summary.
if grep -q '^| Post Build' "$log"; then
  sed -n '/^| Post Build/,$p' "$log" | grep -v ' DEBUG: '
else
  tail -n 60 "$log"
fi
[ "$status" -eq 0 ] || fail "sbuild finds fault with the package (above; its log: $log)"
for test in installed-program program-suite; do
  grep -Eq "^$test +PASS" "$log" || fail "autopkgtest did not pass the package's test $test"
done
sed '/^| Post Build/q' "$log" >build-sbuild/build-part.log
blhc build-sbuild/build-part.log || fail "blhc finds lines of the build without Debian's flags"
# lintian passes a Depends with a needless package in it: the package's must be what
# dpkg-shlibdeps computes for its program.
deb=$(ls build-sbuild/subarray-scan_*_"$(dpkg --print-architecture)".deb)
dpkg-deb -x "$deb" build-sbuild/unpacked && mkdir build-sbuild/unpacked/debian
computed=$(cd build-sbuild/unpacked && : >debian/control && dpkg-shlibdeps -O usr/bin/subarray-scan)
[ "${computed#shlibs:Depends=}" = "$(dpkg-deb -f "$deb" Depends)" ] || fail "the package says \
'Depends: $(dpkg-deb -f "$deb" Depends)', where dpkg-shlibdeps computes '${computed#*=}'"
