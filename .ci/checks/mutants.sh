#!/usr/bin/env bash
# README's test command fails on each mutant of the list below: a small fault in src/ that a test
# claims to catch, for each behaviour that README and the manual page promise, so that a weakened
# test shows by its effect. A fault that the tests should catch and its mutant go in together.
# Each names its place by the text that it changes, which must be in its file once, so that a
# mutant whose place has gone fails the check, naming itself.
source "$(dirname "$0")/lib.sh"
# file|text|its replacement, where \n starts a line|the fault, which some test must catch
lost='    return failed ? report_write_error(reason) : EXIT_SUCCESS;'
call='    length_of_the_longest_non_zero_subarray(sample.data(), sample_count);'
ending='    return close_standard_output();'
main='int main() {'
scan=src/subarray_scan.cpp
mutants=(
  "$scan|k <= j|k < j|a range leaves out its last element"
  "$scan|arr[k] != 0|arr[k] > 0|negative elements are not counted"
  "$scan|std::max(max, count)|std::min(max, count)|the largest count is not kept"
  "$scan|j < n; ++j|j <= n; ++j|a read past the last element"
  "$scan|            count = 0;|            count = 1;|a count starts at one"
  "$scan|max = 0;|max = 1;|an empty array prints 1"
  "$scan|\"%d\\n\"|\"%d\"|the line has no newline"
  "$scan|= std::max(max, count);|= static_cast<std::uint8_t>(std::max(max, count));|a count \
wraps"
  "src/main.cpp|0, 1, 0, 1}|0, 1, 0, 0}|the sample loses a non-zero value"
  "src/main.cpp|if (std::fflush(stdout) != 0)|if (std::fflush(stdout) == 0)|a good flush fails"
  "src/main.cpp|failed ? report_write_error(reason) : EXIT_SUCCESS|EXIT_SUCCESS|a lost line passes"
  "src/main.cpp|std::strerror(reason)|std::strerror(0)|a write error loses its reason"
  "src/main.cpp|    return EXIT_FAILURE;|    return 2;|a write error exits with status 2"
  "src/main.cpp|write error: %s|cannot write: %s|a write error's diagnostic says another thing"
  "src/main.cpp|    return EXIT_FAILURE;|    static_cast<void>(dprintf(STDERR_FILENO, \"\\\\n\"));
    return EXIT_FAILURE;|a write error prints more than its diagnostic"
  "src/main.cpp|$lost|    failed = failed && reason != ENOSPC;\n$lost|a full device is success"
  "src/main.cpp|$lost|    failed = failed && reason != EBADF;\n$lost|a closed stdout is success"
  "src/main.cpp|$lost|    failed = failed && reason != EPIPE;\n$lost|a pipe without reader passes"
  "src/main.cpp|$lost|    failed = failed && reason != EIO;\n$lost|a failed close is success"
  "src/main.cpp|$lost|    failed = failed && reason != 0;\n$lost|a terminal gone is success"
  "src/main.cpp|#include <cstring>|#include <cstring>\n#include <csignal>
const auto sigpipe = std::signal(SIGPIPE, SIG_IGN);|SIGPIPE is ignored from the start"
  "src/main.cpp|$call|$call\n$call|the line is written twice"
  "src/main.cpp|$main|int main(int argc, char** argv) {\n    if (argc > 1 && argv[1][0] == '-') {
        return EXIT_FAILURE;\n    }|it reads its arguments"
  "src/main.cpp|$main|$main\n    if (std::getenv(\"PATH\") == nullptr) {\n        return 1;\n    }|\
it reads its environment"
  "src/main.cpp|$call|    if (isatty(STDIN_FILENO) == 0) {\n        char c = 0;
        static_cast<void>(read(STDIN_FILENO, &c, 1));\n    }\n$call|it reads its standard input"
  "src/main.cpp|$ending|    const int status = close_standard_output();
    while (isatty(STDIN_FILENO) == 0 && errno == EBADF) {\n        pause();\n    }
    return status;|with standard input closed, it never ends"
  "src/main.cpp|$ending|    const int status = close_standard_output();\n    if (status == 0) {
        static_cast<void>(dprintf(STDERR_FILENO, \"done\\\\n\"));\n    }\n    return status;|it \
writes to standard error when all went well"
)

# A clone of the tree's commit, built and tested once as it stands; each mutant is made in the
# clone, tested there by README's command, and taken back.
tests=$(readme_line 'cmake -S \. -B build-tests ')
copy=build-mutants/tree
rm -rf build-mutants
git clone -q . "$copy"
(cd "$copy" && sh -c "$tests") >"$copy.log" 2>&1 \
  || fail "README's test command fails on the tree as it stands: $(tail -n 30 "$copy.log")"
survived=0
for mutant in "${mutants[@]}"; do
  IFS='|' read -r -d '' file from to fault < <(printf '%s\0' "$mutant")
  printf -v to '%b' "$to"
  found=$(grep -cF -- "$from" "$copy/$file") || true
  [ "$found" -eq 1 ] || fail "the mutant '$fault' finds '$from' $found times in $file, not once: \
give it its place again in $0"
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/' "$copy/$file"
  cmake --build "$copy/build-tests" >"$copy.log" 2>&1 || fail "the mutant '$fault' does not \
build, so no test can catch it: $(grep -m 5 'error' "$copy.log")"
  verdict="caught    "
  (cd "$copy" && sh -c "$tests") >"$copy.log" 2>&1 \
    && verdict="NOT CAUGHT" survived=$((survived + 1))
  echo "$verdict  $fault"
  git -C "$copy" checkout -q -- "$file"
done
[ "$survived" -eq 0 ] || fail "the tests pass with $survived of the ${#mutants[@]} faults above: a \
test that should catch each is weak or missing"
