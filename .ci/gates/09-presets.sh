# checks: every workflow preset in CMakePresets.json: configure, build (warnings as errors), test;
# the clang ones build with Clang, and the sanitize one's programs are instrumented by
# AddressSanitizer and UndefinedBehaviorSanitizer
# proof warnings-not-errors: sed -i '/"CMAKE_COMPILE_WARNING_AS_ERROR"/d' CMakePresets.json => does not make warnings errors
# proof unsanitized: sed -i 's/"$env{SANITIZERS} -fno-sanitize-recover=all /"/' CMakePresets.json => is not instrumented by
# proof gcc-for-clang: sed -i 's/"CMAKE_CXX_COMPILER": "clang++"/"CMAKE_CXX_COMPILER": "g++"/' CMakePresets.json => is not built by Clang
# needs: cmake ninja-build g++ clang libgtest-dev libseccomp-dev
source "$(dirname "$0")/../lib/common.sh"

# A sanitized build whose own code lost its -fsanitize flags builds, passes and even loads the
# sanitizers' runtimes, which its link flags bring; its programs show it, since code that a
# sanitizer instruments calls that sanitizer's checks. Checks the programs $@ of build/sanitize.
check_sanitized() {
  local program imported check
  for program in "$@"; do
    imported=$(nm -D --undefined-only "build/sanitize/$program") \
      || fail "nm cannot read build/sanitize/$program"
    for check in __asan_report_:AddressSanitizer __ubsan_handle_:UndefinedBehaviorSanitizer; do
      [[ $imported == *" ${check%%:*}"* ]] || fail "build/sanitize/$program is not instrumented by \
${check#*:} (it calls no ${check%%:*}*): the sanitize preset no longer compiles with its -fsanitize"
    done
  done
}

# Each preset first gives what its name promises, seen in what it builds: warnings as errors in
# each, Clang in the clang ones, both sanitizers in the sanitize one. Then its workflow runs.
mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*$/\1/p')
[ ${#presets[@]} -gt 0 ] || fail "cmake lists no workflow preset in CMakePresets.json"
[[ " ${presets[*]} " == *' sanitize '* ]] \
  || fail "CMakePresets.json has no workflow preset 'sanitize'"
for preset in "${presets[@]}"; do
  quietly "configure the preset $preset" cmake --preset "$preset"
  # A preset that lost the setting would still pass.
  cache=$(cmake -N -LA "build/$preset") || fail "cmake cannot list build/$preset's settings"
  grep -q '^CMAKE_COMPILE_WARNING_AS_ERROR:[A-Z]*=ON$' <<<"$cache" \
    || fail "the preset '$preset' does not make warnings errors (CMAKE_COMPILE_WARNING_AS_ERROR)"
  case $preset in
    clang*)
      quietly "build the program of preset $preset" \
        cmake --build "build/$preset" --target subarray-scan
      notes=$(readelf -p .comment "build/$preset/subarray-scan") \
        || fail "readelf cannot read build/$preset/subarray-scan"
      [[ $notes == *'clang version'* ]] || fail "build/$preset/subarray-scan is not built by Clang \
(its .comment names no clang version), whatever the preset '$preset' asks for:" "$notes" ;;
    sanitize)
      quietly "build the program of preset $preset" \
        cmake --build "build/$preset" --target subarray-scan
      check_sanitized subarray-scan ;;
  esac
done
step "each preset makes warnings errors, the clang ones build with Clang, the sanitize one is \
instrumented"
for preset in "${presets[@]}"; do
  step "workflow preset $preset"
  cmake --workflow --preset "$preset" || fail "the workflow preset '$preset' failed (above)"
done
check_sanitized tests/scan_tests tests/program_tests tests/program_launcher
step "the sanitize preset's test programs are instrumented by both sanitizers too"
