# checks: the start-up budget, GCC (README's build) and Clang; its counts ignore the environment
source "$(dirname "$0")/../lib/common.sh"

need_command cmake cmake
need_command make make
need_command ninja ninja-build
need_command g++ g++
need_command clang++ clang
need_command valgrind valgrind
need_package libgtest-dev libseccomp-dev
install_missing

# README's test tree, which the quick start configures without naming a build type.
cmake -S . -B build-tests >"$scratch/configure.log" 2>&1 \
  || fail "cannot configure build-tests; cmake said:" "$(cat "$scratch/configure.log")"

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

step "the clang-release preset"
cmake --preset clang-release >"$scratch/configure-clang.log" 2>&1 \
  || fail "cannot configure clang-release; cmake said:" "$(cat "$scratch/configure-clang.log")"
cmake --build --preset clang-release --target startup-cost \
  || fail "the start-up check failed on the clang-release build (above)"
