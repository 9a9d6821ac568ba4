# checks: the test suites catch small faults: each of a few small changes to src/ (mutants: a
# token changed or a line added) must make README's test command fail, so that a weakened test
# shows by its effect
# proof tests-not-run: sed -i '/^cmake -S . -B build-tests /s/ctest .*/true/' README.md => the tests pass with these faults
# proof failing-tree: sed -i 's/side), "6\\n");/side), "7\\n");/' tests/scan_test.cpp => README's test command fails on the unchanged tree
# needs: git README:install
source "$(dirname "$0")/../lib/common.sh"

# Each mutant: the file, the text as it stands there, the text that replaces it (lines may be
# added with it), and the fault that this makes, which some test must catch. Where several
# behaviours share one path, a mutant adds a line that breaks one of them alone, so that the
# one test or row that guards it is needed.
lost="    return failed ? report_write_error(reason) : EXIT_SUCCESS;"
call="    length_of_the_longest_non_zero_subarray(sample.data(), sample_count);"
ending="    return close_standard_output();"
mutants=(
  "src/subarray_scan.cpp|k <= j|k < j|a range leaves out its last element"
  "src/subarray_scan.cpp|arr[k] != 0|arr[k] > 0|negative elements are not counted"
  "src/subarray_scan.cpp|std::max(max, count)|std::min(max, count)|the largest count is not kept"
  "src/subarray_scan.cpp|j < n; ++j|j <= n; ++j|a read past the last element"
  "src/subarray_scan.cpp|            count = 0;|            count = 1;|a range's count starts at \
one"
  "src/subarray_scan.cpp|max = 0;|max = 1;|an empty array prints 1"
  "src/subarray_scan.cpp|\"%d\\n\"|\"%d\"|the line has no newline"
  "src/main.cpp|0, 1, 0, 1}|0, 1, 0, 0}|the sample loses a non-zero value"
  "src/main.cpp|if (std::fflush(stdout) != 0)|if (std::fflush(stdout) == 0)|a good flush is a \
failure"
  "src/main.cpp|failed ? report_write_error(reason) : EXIT_SUCCESS|EXIT_SUCCESS|a lost line is \
success"
  "src/main.cpp|std::strerror(reason)|std::strerror(0)|a write error loses its reason"
  "src/subarray_scan.cpp|max = std::max(max, count);|max = static_cast<std::uint8_t>(std::max(max, \
count));|a count wraps past 255"
  "src/main.cpp|$lost|    failed = failed && reason != ENOSPC;"$'\n'"$lost|a full device is success"
  "src/main.cpp|$lost|    failed = failed && reason != EBADF;"$'\n'"$lost|a closed stdout is \
success"
  "src/main.cpp|$lost|    failed = failed && reason != EPIPE;"$'\n'"$lost|EPIPE is success"
  "src/main.cpp|$lost|    failed = failed && reason != EIO;"$'\n'"$lost|a failed close is success"
  "src/main.cpp|$lost|    failed = failed && reason != 0;"$'\n'"$lost|a lost terminal is success"
  "src/main.cpp|#include <cstring>|#include <cstring>"$'\n'"#include <csignal>"$'\n'"\
[[maybe_unused]] const auto sigpipe_ignored = std::signal(SIGPIPE, SIG_IGN);|SIGPIPE is ignored \
from the start"
  "src/main.cpp|$call|$call"$'\n'"$call|the line is written twice"
  "src/main.cpp|$call|    if (isatty(STDIN_FILENO) == 0) {"$'\n'"        char c = 0;"$'\n'"        \
static_cast<void>(read(STDIN_FILENO, &c, 1));"$'\n'"    }"$'\n'"$call|standard input is read \
when it is not a terminal"
  "src/main.cpp|$ending|    const int status = close_standard_output();"$'\n'"    \
while (isatty(STDIN_FILENO) == 0 && errno == EBADF) {"$'\n'"        pause();"$'\n'"    }"$'\n'"    \
return status;|with standard input closed, it prints its line and never ends"
)

# A copy of the tree as it stands (tracked files only), built once as README's test command
# builds it; each mutant is then made in the copy, rebuilt and tested, and taken back.
copy=$scratch/tree
mkdir -p "$copy"
git ls-files -z | xargs -0 cp --parents -t "$copy"
test_command=$(readme_command 2)
step "the unchanged tree, which must pass: $test_command"
(cd "$copy" && bash -c "$test_command") >"$scratch/baseline.log" 2>&1 || {
  cat "$scratch/baseline.log" >&2
  fail "README's test command fails on the unchanged tree (above), so no mutant can be told apart"
}

survived=()
for mutant in "${mutants[@]}"; do
  IFS='|' read -r -d '' file from to fault < <(printf '%s\0' "$mutant")
  original=$scratch/original
  cp "$copy/$file" "$original"
  count=$(grep -cF -- "$from" "$original") || true
  [ "$count" -eq 1 ] || fail "the mutant '$fault' expects '$from' once in $file, and finds it \
$count times: update its line in $0"
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/' "$copy/$file"
  if (cd "$copy" && bash -c "$test_command") >"$scratch/mutant.log" 2>&1; then
    survived+=("$fault ($file: '$from' made '$to')")
    verdict="NOT CAUGHT"
    # On a planted fault the first survivor is proof enough.
    [ -z "${CI_PROOF:-}" ] || break
  else
    verdict=caught
  fi
  printf '   %-10s %s\n' "$verdict" "$fault"
  cp "$original" "$copy/$file"
done
[ ${#survived[@]} -eq 0 ] || fail "the tests pass with these faults in src/: a test that should \
catch each has been weakened or is missing, or a change to src/ has made the mutant equivalent \
(the same behaviour as the code), and then its line here needs a fault that changes behaviour:" \
  "$(printf '  %s\n' "${survived[@]}")"
step "every one of the ${#mutants[@]} mutants made the tests fail"
