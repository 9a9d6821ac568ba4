# The cross builds for arm64 and s390x, shared by their gates. Source it after common.sh. All that
# they install is of the building machine's own architecture
# (cmake/toolchains/linux-gnu-cross.cmake).
# shellcheck disable=SC2154 # scratch and repository are common.sh's, which every gate sources first
source "$repository/.ci/lib/debian_flags.sh"

declare -A cross_triplet=([arm64]=aarch64-linux-gnu [s390x]=s390x-linux-gnu)
# The user-mode emulator that architecture $1's toolchain file names.
user_emulator() {
  sed -n 's/^set(SUBARRAY_SCAN_QEMU \([^ )]*\))$/\1/p' "cmake/toolchains/${cross_triplet[$1]}.cmake"
}

# Configures and builds build-$1 with warnings as errors and the machine's Debian flags.
build_cross_tree() {
  local tree=build-$1 debian_flags
  step "cross build for $1 in $tree, warnings as errors"
  debian_flags_for "$1"
  quietly "configure $tree" cmake -S . -B "$tree" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    "${debian_flags[@]}" --toolchain "cmake/toolchains/${cross_triplet[$1]}.cmake"
  quietly "build $tree" cmake --build "$tree"
}

# Runs build-$1's tests under qemu's user-mode emulator. That emulator refuses seccomp filters,
# so a test may skip there, but only for rows whose launcher says just that: every other row,
# and every other test, must run and pass.
run_emulated_tests() {
  local tree=build-$1 log=$scratch/ctest.log number reasons
  step "the tests of $tree under $(user_emulator "$1")"
  ctest --test-dir "$tree" -V --no-tests=error >"$log" 2>&1 || {
    cat "$log" >&2
    fail "tests failed under $(user_emulator "$1") (CTest's log above)"
  }
  sed -n '/tests passed/,$p' "$log"
  # CTest puts each test's number before every line of its output.
  local skipped numbers refused
  skipped=$(skipped_tests "$log") || exit 1
  # A tree without the launcher has no word for it: then no skip is the emulator's.
  refused=$(cat "$tree/tests/launcher_seccomp_refused" 2>/dev/null) || refused=
  numbers=$(sed -n 's/^[[:space:]]*\([0-9][0-9]*\) - .*$/\1/p' <<<"$skipped")
  for number in $numbers; do
    reasons=$(sed -n "s/^$number: .*: launcher: //p" "$log" | sort -u)
    if [ -z "$reasons" ] || grep -qv "^$refused: " <<<"$reasons"; then
      sed -n "/^$number: /p" "$log" >&2
      fail "test $number skipped under $(user_emulator "$1"), and not only for rows whose \
seccomp filter the emulator refused (its output above)"
    fi
    step "test $number skipped only rows whose seccomp filter the emulator refused:"
    sed -n "s/^$number: \(.*\): launcher: .*/     \1/p" "$log"
  done
}

# The gate for the cross build of architecture $1 under the emulator.
emulated_cross_gate() {
  build_cross_tree "$1"
  run_emulated_tests "$1"
}

# The gate that runs build-$1's suites on Debian's own kernel for that machine, where no row may
# skip.
kernel_gate() {
  # A planted fault is one of the runner, which is then tried without a build or a boot.
  [ -n "${CI_PROOF:-}" ] || build_cross_tree "$1"
  step "the suites of build-$1 on a real $1 kernel"
  local status=0 console=build-$1/real-kernel/console.log ran
  bash tests/cross/run_on_kernel.sh "$1" "build-$1" || status=$?
  case $status in
    0) ;;
    2) fail "could not run the suites on a real $1 kernel (the reason above)" ;;
    *) fail "the suites did not all pass on a real $1 kernel (its console above)" ;;
  esac
  # A runner that says all passed must have shown it: the kernel started the suites, each ended
  # with status 0, none otherwise, and GoogleTest passed tests.
  ran=$(cat "$console" 2>/dev/null) || true
  if [[ $ran != *'run_on_kernel: running on '* || $ran != *' exited 0'* \
        || $ran == *' exited '[1-9]* || $ran != *'[  PASSED  ]'* ]]; then
    fail "run_on_kernel.sh says that every suite passed on a real $1 kernel, but its console \
($console) shows no such run of the suites"
  fi
}
