# checks: the test suites catch small faults: each of a handful of one-token changes to src/
# (mutants) must make README's test command fail, so that a weakened test shows by its effect
source "$(dirname "$0")/../lib/common.sh"

need_command git git
need_readme_packages
install_missing

# Each mutant: the file, the text as it stands there, the text that replaces it, and the fault
# that this makes, which some test must catch.
mutants=(
  "src/subarray_scan.cpp|k <= j|k < j|a range leaves out its last element"
  "src/subarray_scan.cpp|arr[k] != 0|arr[k] > 0|negative elements are not counted"
  "src/subarray_scan.cpp|std::max(max, count)|std::min(max, count)|the largest count is not kept"
  "src/subarray_scan.cpp|j < n; ++j|j <= n; ++j|a read past the last element"
  "src/subarray_scan.cpp|            count = 0;|            count = 1;|a range's count starts at one"
  "src/subarray_scan.cpp|max = 0;|max = 1;|an empty array prints 1"
  "src/subarray_scan.cpp|\"%d\\n\"|\"%d\"|the line has no newline"
  "src/main.cpp|0, 1, 0, 1}|0, 1, 0, 0}|the sample loses a non-zero value"
  "src/main.cpp|if (std::fflush(stdout) != 0)|if (std::fflush(stdout) == 0)|a good flush is a failure"
  "src/main.cpp|failed ? report_write_error(reason) : EXIT_SUCCESS|EXIT_SUCCESS|a lost line is success"
  "src/main.cpp|std::strerror(reason)|std::strerror(0)|a write error loses its reason"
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
  IFS='|' read -r file from to fault <<<"$mutant"
  original=$scratch/original
  cp "$copy/$file" "$original"
  count=$(grep -cF -- "$from" "$original") || true
  [ "$count" -eq 1 ] || fail "the mutant '$fault' expects '$from' once in $file, and finds it \
$count times: update its line in $0"
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/' "$copy/$file"
  if (cd "$copy" && bash -c "$test_command") >"$scratch/mutant.log" 2>&1; then
    survived+=("$fault ($file: '$from' made '$to')")
    verdict="NOT CAUGHT"
  else
    verdict=caught
  fi
  printf '   %-10s %s\n' "$verdict" "$fault"
  cp "$original" "$copy/$file"
done
[ ${#survived[@]} -eq 0 ] || fail "the tests pass with these faults in src/, so a test that should \
catch each has been weakened or is missing:" "$(printf '  %s\n' "${survived[@]}")"
step "every one of the ${#mutants[@]} mutants made the tests fail"
