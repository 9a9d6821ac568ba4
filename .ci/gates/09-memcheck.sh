# checks: valgrind's memcheck: no error and no leak in a run of the program, and the answer printed
source "$(dirname "$0")/../lib/common.sh"

need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_command valgrind valgrind
need_package libgtest-dev libseccomp-dev
install_missing

cmake --preset dev >"$scratch/configure.log" 2>&1 \
  || fail "cannot configure the dev preset; cmake said:" "$(cat "$scratch/configure.log")"
cmake --build build/dev --target subarray-scan >/dev/null || fail "cannot build build/dev's program"

step "valgrind memcheck of build/dev/subarray-scan"
output=$(valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all build/dev/subarray-scan) \
  || fail "valgrind reports the errors above (exit status $?)"
expect_answer "under valgrind the program" "$output"
