#!/usr/bin/env bash
# README's package command, its tests on, makes the same package while reprotest varies every
# condition of the build that it can vary here: all but the user (HACKING.md, "Checks", says why).
source "$(dirname "$0")/lib.sh"
build=$(readme_line 'dpkg-buildpackage ')
rm -rf build-reprotest
git clone -q . build-reprotest/subarray-scan
cd build-reprotest/subarray-scan
reprotest --variations=+all,-user_group -c "$build" . '../subarray-scan_*.deb' \
  || fail "reprotest found differences (diffoscope's report above), or could not build"
