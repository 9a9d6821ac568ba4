#!/usr/bin/env bash
# Every workflow preset of CMakePresets.json configures, builds with warnings as errors, and tests.
source "$(dirname "$0")/lib.sh"
mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\(.*\)"$/\1/p')
[ ${#presets[@]} -gt 0 ] || fail "CMakePresets.json has no workflow preset"
for preset in "${presets[@]}"; do
  cmake --workflow --preset "$preset" || fail "the workflow preset $preset failed (above)"
done
