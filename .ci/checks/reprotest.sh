#!/usr/bin/env bash
# README's package command, its tests on, makes the same package while reprotest varies every
# condition of the build that it can vary here: all but the user, which same-bytes varies. Its
# user_group variation runs the second build through sudo's -h, which Debian 12's sudo refuses,
# and on Debian 13 that user cannot write the package beside the tree, in reprotest's own folder,
# which is root's. Nor does it vary a path with a space, for which dpkg-buildflags gives no
# -ffile-prefix-map: SUBARRAY_SCAN_RELATIVE_SOURCE_PATHS in debian/rules keeps that build the same.
source "$(dirname "$0")/lib.sh"
build=$(readme_line 'dpkg-buildpackage ')
rm -rf build-reprotest
git clone -q . build-reprotest/subarray-scan
cd build-reprotest/subarray-scan
reprotest --variations=+all,-user_group -c "$build" . '../subarray-scan_*.deb' \
  || fail "reprotest found differences (diffoscope's report above), or could not build"
