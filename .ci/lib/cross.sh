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

# HACKING's line $1 (a regular expression for it), which HACKING shows for arm64, for machine $2:
# "the same goes for s390x with s390x-linux-gnu".
hacking_cross_line() {
  local line
  line=$(readme_line HACKING.md "$1") || fail "HACKING.md has no line that matches '$1'"
  line=${line#*\`}
  line=${line%%\`*}
  line=${line//aarch64-linux-gnu/${cross_triplet[$2]}}
  printf '%s\n' "${line//build-arm64/build-$2}"
}

# HACKING's lines that set up a machine for the cross builds of machine $1, and its line that
# purges a target's packages left by an older set-up, run as written, as root, where the run made
# the system (a fresh one); they install nothing that the gate's needs did not. On a proof, only
# for a fault in HACKING.md. The gates and proofs that run them take turns (flock), since apt's
# update does not wait for another's lock.
run_hacking_set_up() {
  local line
  if [ -z "${CI_RELEASE:-}" ] || ! is_root \
     || { [ -n "${CI_PROOF:-}" ] && [[ " ${proof_files[*]} " != *' HACKING.md '* ]]; }; then
    step "HACKING's cross set-up lines run only where the run made the system"
    return 0
  fi
  for line in "$(hacking_cross_line '^apt-get update && apt-get install g\+\+-' "$1")" \
      "$(hacking_cross_line '^dpkg --add-architecture ' "$1")" \
      "$(hacking_cross_line "\`apt-get purge '\?architecture" "$1")"; do
    step "HACKING's line, as root: $line"
    { flock 9 && run_readme_line "$line # as root" . /root; } 9>"$ci_state/hacking-set-up.lock" \
      >"$scratch/set-up.log" 2>&1 \
      || fail "HACKING's line '$line' failed; it said:" "$(tail -n 30 "$scratch/set-up.log")"
  done
}

# Configures and builds build-$1 by HACKING's configure line, with warnings as errors and the
# machine's Debian flags.
build_cross_tree() {
  local tree=build-$1 debian_flags configure
  configure=$(hacking_cross_line '^then `cmake -S \. -B build-arm64 ' "$1")
  step "cross build for $1 by HACKING's line, $configure, warnings as errors"
  debian_flags_for "$1"
  quietly "configure $tree" bash -c "$configure \"\$@\"" configure \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${debian_flags[@]}"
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
  run_hacking_set_up "$1"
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
