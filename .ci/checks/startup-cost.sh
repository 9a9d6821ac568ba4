#!/usr/bin/env bash
# The start-up budget (HACKING.md, "Start-up cost") with GCC and with Clang, each for a tree as
# README builds it and for one with the package's flags, Debian's; and the program needs the C
# library alone.
source "$(dirname "$0")/lib.sh"
debian_flags ""
for compiler in g++ clang++; do
  for flags in plain debian; do
    tree=build-startup-$compiler-$flags options=("-DCMAKE_CXX_COMPILER=$compiler")
    [ "$flags" = plain ] || options+=("${debian_flags[@]}")
    cmake -S . -B "$tree" "${options[@]}" >/dev/null
    cmake --build "$tree" --target subarray-scan >/dev/null
    needed=$(readelf -d "$tree/subarray-scan" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
    [ "$needed" = libc.so.6 ] || fail "$tree/subarray-scan needs ${needed//$'\n'/ }, not the C \
library alone"
    cmake --build "$tree" --target startup-cost \
      || fail "$tree is over the start-up budget, or could not be measured (above)"
  done
done
