# checks: the start-up budget with GCC (README's build) and Clang, each with its plain flags and
# with Debian's build flags (as the package is built); its counts ignore the environment
source "$(dirname "$0")/../lib/common.sh"

need_preset_build
need_command make make
need_command clang++ clang
need_command valgrind valgrind
need_command dpkg-buildflags dpkg-dev
install_missing

# README's test tree, which the quick start configures without naming a build type.
quietly "configure build-tests" cmake -S . -B build-tests

# The budget is 5%, as HACKING gives it; a check run with a wider one would pass a slower program.
check_budget() {
  grep -q '(budget +5%)$' "$1" || fail "the start-up check ran with another budget than +5%: \
$(cat "$1") (it is set in tests/startup/CMakeLists.txt)"
}

# The check runs both binaries in a fixed environment, so its counts must not move with the
# caller's: it runs from this environment, with only PATH, and with 300 extra variables.
measure() {
  local log=$scratch/counts-$1
  shift
  "$@" cmake --build build-tests --target startup-cost >"$log" 2>&1 || {
    cat "$log" >&2
    fail "the start-up check failed on README's build (above)"
  }
  cat "$log"
  grep '^program ' "$log" >"$log.counts" || fail "the start-up check printed no counts"
  check_budget "$log.counts"
}
mapfile -t crowd < <(for i in $(seq 300); do echo "CROWD_$i=an-inherited-value-$i"; done)
step "README's build, from this environment"
measure own
step "README's build, with only PATH"
measure path-only env -i PATH="$PATH"
step "README's build, with 300 more variables"
measure crowded env "${crowd[@]}"
for run in path-only crowded; do
  cmp -s "$scratch/counts-own.counts" "$scratch/counts-$run.counts" \
    || fail "the start-up counts depend on the caller's environment:" \
      "$(cat "$scratch"/counts-*.counts)"
done

# Configures tree $2 with options $3... (after a preset, where $1 names one) and checks it.
budget_of() {
  local preset=$1 tree=$2
  shift 2
  step "$tree"
  quietly "configure $tree" cmake ${preset:+--preset "$preset"} -S . -B "$tree" "$@"
  cmake --build "$tree" --target startup-cost | tee "$scratch/budget.log" \
    || fail "the start-up check failed on $tree (above)"
  check_budget "$scratch/budget.log"
}
debian_flags=-DSUBARRAY_SCAN_DEBIAN_BUILD_FLAGS=ON
budget_of "" build-tests-debian "$debian_flags"
budget_of clang-release build/clang-release
budget_of clang-release build/clang-release-debian "$debian_flags"
