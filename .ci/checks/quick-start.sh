#!/usr/bin/env bash
# README's quick start as a new user meets it, on what README's install line installed: its test
# command passes, no test skipped or disabled; its run command prints 6; and each row of its
# Output errors table that a shell sets up gives the row's diagnostic and status 1.
source "$(dirname "$0")/lib.sh"
run=$(readme_line 'cmake -S \. -B build ')
tests=$(readme_line 'cmake -S \. -B build-tests ')
log=$(mktemp)
trap 'rm -f "$log" "$log.fifo"' EXIT

echo "README's run command: $run"
answer=$(sh -c "$run") || fail "README's run command failed (above)"
printf '%s\n' "$answer"
# A wrong answer is reported after the tests, whose failing rows say where the fault is.
echo "README's test command: $tests"
sh -c "$tests" | tee "$log" || fail "README's test command failed (its failing tests above)"
[ "${answer##*$'\n'}" = 6 ] || fail "README's run command printed '${answer##*$'\n'}', not 6"
! grep -q 'tests did not run:' "$log" || fail "these tests did not run, and here every test must \
run: $(sed -n '/tests did not run:/,$p' "$log")"

# Row $1 of README's table, by the words of its case, for what command $2... prints.
row() {
  local table said status=0
  table=$(awk -F '|' -v case="$1" 'index($2, case) { d = $3; gsub(/^ *`|` *$/, "", d); print d
    exit }' README.md)
  [ -n "$table" ] || fail "README's Output errors table has no row for $1"
  said=$("${@:2}" 2>&1) || status=$?
  { [ "$said" = "$table" ] && [ "$status" -eq 1 ]; } || fail "README says '$table' for $1, and the \
program exits $status there, saying '$said'"
  echo "Output errors row '$1': '$said', status 1"
}
row "\`/dev/full\`" sh -c 'build/subarray-scan >/dev/full'
row 'standard output closed' sh -c 'build/subarray-scan >&-'
# A pipe that had a reader: the FIFO opened both ways, then for writing, then its reader closed.
mkfifo "$log.fifo"
# shellcheck disable=SC2094 # opened twice on purpose, and read by nobody
exec 3<>"$log.fifo" 4>"$log.fifo" 3>&-
row 'a pipe whose reader has gone' sh -c "trap '' PIPE && exec build/subarray-scan >&4"
