# checks: valgrind's memcheck: no error and no leak in a run of the program, and the answer printed
# proof definite-leak: sed -i 's/^int main() {$/&\n    static_cast<void>(new int[4]);/' src/main.cpp => valgrind reports the errors above
# proof reachable-leak: sed -i 's/^int main() {$/int* planted_reachable = nullptr;\n&\n    planted_reachable = new int[4];/' src/main.cpp => valgrind reports the errors above
# needs: cmake ninja-build g++ libgtest-dev libseccomp-dev valgrind
source "$(dirname "$0")/../lib/common.sh"

quietly "configure the dev preset" cmake --preset dev
quietly "build build/dev's program" cmake --build build/dev --target subarray-scan

step "valgrind memcheck of build/dev/subarray-scan"
output=$(valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all build/dev/subarray-scan) \
  || fail "valgrind reports the errors above (exit status $?)"
expect_answer "under valgrind the program" "$output"
