# checks: the start-up budget with GCC (README's build) and Clang, each with its plain flags and
# with Debian's build flags (as the package is built); its counts ignore the environment; and
# Debian's flags give the tree they build the package's hardening, without immediate binding
# proof slower-program: sed -i 's/^int main() {$/&\n    for (volatile int i = 0; i < 20000; i = i + 1) {}/' src/main.cpp => the start-up check failed on README's build
# proof program-as-reference: sed -i 's/\$<TARGET_FILE:startup_reference>/$<TARGET_FILE:subarray-scan>/' cmake/startup_cost.cmake => are one binary
# proof wider-budget: sed -i 's/ 5 "\$<CONFIG>"/ 50 "$<CONFIG>"/' cmake/startup_cost.cmake && sed -i 's/^int main() {$/&\n    for (volatile int i = 0; i < 3000; i = i + 1) {}/' src/main.cpp => it ran with a budget of +50% not +5%
# proof bindnow-first: sed -i 's/=${asked:+$asked }hardening=-bindnow"/=hardening=-bindnow${asked:+ $asked}"/' .ci/lib/debian_flags.sh => binds every symbol at start-up
# proof no-counts: sed -i 's/printf "program %d/printf "planted %d/' tests/startup/measure_startup.sh => the start-up check printed no counts
# proof no-fortify: sed -i 's/CMAKE_CXX_FLAGS_RELEASE=${flags\[0\]} /CMAKE_CXX_FLAGS_RELEASE=/' .ci/lib/debian_flags.sh => CPPFLAGS missing (-D_FORTIFY_SOURCE
# needs: cmake make ninja-build g++ clang libgtest-dev libseccomp-dev valgrind dpkg-dev blhc
# needs: devscripts
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/debian_flags.sh"

# README's test tree, which the quick start configures without naming a build type.
quietly "configure build-tests" cmake -S . -B build-tests

# The gate judges the counts that the check printed in log $1 itself, against HACKING's budget,
# and requires the check's own margin to be the one that they make: a check that ran with a wider
# budget, or computed its margin wrong, would pass a slower program.
budget_percent=5
check_budget() {
  local verdict
  verdict=$(awk -v percent="$budget_percent" '
    /^program / {
      seen = 1
      form = "^program [0-9]+ instructions, reference [0-9]+: "
      form = form "[-+][0-9]+[.][0-9][0-9]% [(]budget [-+][0-9]+%[)]$"
      if ($0 !~ form) { print "cannot read the line: " $0; exit }
      p = $2; r = $5; sub(/:$/, "", r); printed = $6; sub(/%$/, "", printed); budget = $8
      sub(/\)$/, "", budget)
      margin = (p - r) * 100 / r
      if (budget != "+" percent "%") {
        print "it ran with a budget of " budget " not +" percent "%: " $0
        exit
      }
      if (sprintf("%+.2f", margin) != printed) {
        printf "it printed %s%% for %d and %d instructions, which make %+.2f%%\n", \
          printed, p, r, margin
        exit
      }
      if (p * 100 > r * (100 + percent)) {
        printf "%d instructions are %+.2f%% over %d, above +%d%%\n", p, margin, r, percent
        exit
      }
    }
    END { if (!seen) print "it printed no counts" }' "$1")
  [ -z "$verdict" ] || fail "the start-up check's line does not hold: $verdict (the budget is set \
in cmake/startup_cost.cmake, the margin computed in tests/startup/measure_startup.sh)"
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
# A planted fault is seen here, but for one in Debian's flags, which their tree shows below.
debian_flags_proof=false
[[ " ${proof_files[*]} " != *' .ci/lib/debian_flags.sh '* ]] || debian_flags_proof=true
[ -z "${CI_PROOF:-}" ] || $debian_flags_proof || exit 0
if [ -z "${CI_PROOF:-}" ]; then
  step "README's build, with only PATH"
  measure path-only env -i PATH="$PATH"
  step "README's build, with 300 more variables"
  measure crowded env "${crowd[@]}"
  for run in path-only crowded; do
    cmp -s "$scratch/counts-own.counts" "$scratch/counts-$run.counts" \
      || fail "the start-up counts depend on the caller's environment:" \
        "$(cat "$scratch"/counts-*.counts)"
  done
fi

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
# Debian's flags are asked for as a builder who turns every hardening feature on would ask: the
# build leaves immediate binding off all the same (.ci/lib/debian_flags.sh says why), which the
# program's dynamic section shows.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
debian_flags_for ""
quietly "configure build-tests-debian" cmake -S . -B build-tests-debian "${debian_flags[@]}"
built=$scratch/build-tests-debian.log
logged "$built" "build build-tests-debian's program" \
  cmake --build build-tests-debian --target subarray-scan --verbose
bound=$(readelf -d build-tests-debian/subarray-scan | awk '/\(FLAGS(_1)?\)/ && / NOW|BIND_NOW/')
[ -z "$bound" ] || fail "build-tests-debian/subarray-scan, built with Debian's flags for a builder \
who asks for hardening=+all, binds every symbol at start-up, which the start-up budget has no \
room for:" "$bound"
check_hardening "$built" build-tests-debian/subarray-scan
step "with a builder's hardening=+all, Debian's flags still leave immediate binding off, and the \
build and program have Debian's hardening (blhc, hardening-check)"
[ -z "${CI_PROOF:-}" ] || exit 0
budget_of "" build-tests-debian "${debian_flags[@]}"
budget_of clang-release build/clang-release
budget_of clang-release build/clang-release-debian "${debian_flags[@]}"
