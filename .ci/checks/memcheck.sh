#!/usr/bin/env bash
# valgrind's memcheck finds no memory error and no leak of any kind in a run of the program, whose
# answer is 6.
source "$(dirname "$0")/lib.sh"
command -v valgrind >/dev/null || fail "it needs valgrind, which is not installed"
cmake -S . -B build-memcheck -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-memcheck >/dev/null
answer=$(valgrind --quiet --error-exitcode=1 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all build-memcheck/subarray-scan) || fail "valgrind reports the above"
[ "$answer" = 6 ] || fail "under valgrind the program printed '$answer', not 6"
