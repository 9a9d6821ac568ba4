#!/usr/bin/env bash
# Usage: cross.sh ARCH TRIPLET. The cross build for Debian's machine ARCH (HACKING.md, "Cross
# builds"), with warnings as errors and that machine's Debian flags, and its tests under qemu's
# user-mode emulator: a test may skip there only for the rows whose seccomp filter the emulator
# refuses.
source "$(dirname "$0")/lib.sh"
arch=$1 tree=build-$1
debian_flags "$arch"
cmake -S . -B "$tree" -G Ninja --toolchain "cmake/toolchains/$2.cmake" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${debian_flags[@]}" >/dev/null
cmake --build "$tree"
emulator=$(sed -n 's/^set(SUBARRAY_SCAN_QEMU \(.*\))$/\1/p' "cmake/toolchains/$2.cmake")
ctest --test-dir "$tree" -V --no-tests=error >"$tree/ctest.log" 2>&1 \
  || fail "tests failed under $emulator: $(grep -A 30 -E 'Failure|FAILED' "$tree/ctest.log")"
sed -n '/tests passed/,$p' "$tree/ctest.log"
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$tree/ctest.log")
only=Program.ReportsALostLineAndFails
refused=$(cat "$tree/tests/launcher_seccomp_refused")
stray=$(grep -o 'launcher: .*' "$tree/ctest.log" | grep -v "^launcher: $refused" || true)
{ [ -z "$stray" ] && [ "${skipped:-$only}" = "$only" ]; } \
  || fail "tests skipped under $emulator for another reason than a refused seccomp filter: \
$skipped $stray"
