# checks: every workflow preset in CMakePresets.json: configure, build (warnings as errors), test;
# the sanitize preset's programs carry the sanitizers' runtimes
source "$(dirname "$0")/../lib/common.sh"

need_preset_build
need_command clang++ clang
install_missing

mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*$/\1/p')
[ ${#presets[@]} -gt 0 ] || fail "cmake lists no workflow preset in CMakePresets.json"
for preset in "${presets[@]}"; do
  step "workflow preset $preset"
  cmake --workflow --preset "$preset" || fail "the workflow preset '$preset' failed (above)"
  # Every developer build makes warnings errors; a preset that lost the setting would still pass.
  cache=$(cmake -N -LA "build/$preset") || fail "cmake cannot list build/$preset's settings"
  grep -q '^CMAKE_COMPILE_WARNING_AS_ERROR:[A-Z]*=ON$' <<<"$cache" \
    || fail "the preset '$preset' does not make warnings errors (CMAKE_COMPILE_WARNING_AS_ERROR)"
done

# A sanitized build that lost its -fsanitize flags builds and passes like any other; its programs
# show it, since each one that GCC sanitizes loads the sanitizers' runtimes.
[[ " ${presets[*]} " == *' sanitize '* ]] || fail "CMakePresets.json has no workflow preset 'sanitize'"
for program in subarray-scan tests/scan_tests tests/program_tests tests/program_launcher; do
  needed=$(readelf -d "build/sanitize/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p') \
    || fail "readelf cannot read build/sanitize/$program"
  for runtime in libasan libubsan; do
    grep -q "^$runtime\.so" <<<"$needed" || fail "build/sanitize/$program does not load $runtime: \
the sanitize preset no longer builds with AddressSanitizer and UndefinedBehaviorSanitizer"
  done
done
step "the sanitize preset's programs load libasan and libubsan"
