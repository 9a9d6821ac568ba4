#!/usr/bin/env bash
# README's quick start as a new user meets it, on what README's install line installed, which
# README gives before it: its test command passes, no test skipped or disabled; its run command
# prints 6; and every row of its Output errors table gives the row's diagnostic and status 1.
source "$(dirname "$0")/lib.sh"
run=$(readme_line 'cmake -S \. -B build ')
tests=$(readme_line 'cmake -S \. -B build-tests ')
awk '/^apt-get update && apt-get install /{ exit 0 } /^cmake -S \. -B build /{ exit 1 }' README.md \
  || fail "README gives its quick start's commands before the line that installs what they need"
log=$(mktemp)
trap 'rm -f "$log" "$log.fifo" "$log.out"' EXIT

echo "README's run command: $run"
answer=$(sh -c "$run") || fail "README's run command failed (above)"
printf '%s\n' "$answer"
# A wrong answer is reported after the tests, whose failing rows say where the fault is.
echo "README's test command: $tests"
sh -c "$tests" | tee "$log" || fail "README's test command failed (its failing tests above)"
[ "${answer##*$'\n'}" = 6 ] || fail "README's run command printed '${answer##*$'\n'}', not 6"
! grep -q 'tests did not run:' "$log" || fail "these tests did not run, and here every test must \
run: $(sed -n '/tests did not run:/,$p' "$log")"

# Every row of README's table: the program, started in the row's case, prints the row's diagnostic
# and exits with status 1. The rows that no shell sets up are started by the tests' launcher,
# which says why and exits 77 where this machine cannot set the case up, as the tests skip then.
launcher=build-tests/tests/program_launcher program=build/subarray-scan
rows=$(awk -F '|' '$3 ~ /`subarray-scan:/ { c = $2; d = $3; gsub(/^ +| +$/, "", c)
  gsub(/^ *`|` *$/, "", d); print c "|" d }' README.md)
[ -n "$rows" ] || fail "README.md has no Output errors table"
# A pipe that had a reader: the FIFO opened both ways, then for writing, then its reader closed.
mkfifo "$log.fifo"
# shellcheck disable=SC2094 # opened twice on purpose, and read by nobody
exec 3<>"$log.fifo" 4>"$log.fifo" 3>&-
# Starts the program in the case of row $1.
start_in_case() {
  case $1 in
    *'/dev/full'*) "$program" >/dev/full ;;
    *'standard output closed'*) "$program" >&- ;;
    *'pipe whose reader has gone'*) (trap '' PIPE && exec "$program" >&4) ;;
    *'terminal that has gone away'*) "$launcher" terminal-gone "$program" ;;
    *'close that fails'*) "$launcher" close-of-stdout-fails "$program" >"$log.out" ;;
    *) return 125 ;;
  esac
}
while IFS='|' read -r case table; do
  status=0
  said=$(start_in_case "$case" 2>&1) || status=$?
  [ "$status" -ne 125 ] || fail "README's Output errors table has a row that this check cannot \
set up: $case"
  if [ "$status" -eq 77 ] && [[ $said == 'launcher: '* ]]; then
    echo "Output errors row '$case': not set up on this machine, as the tests skip it: $said"
    continue
  fi
  { [ "$said" = "$table" ] && [ "$status" -eq 1 ]; } || fail "README says '$table' for $case, and \
the program exits $status there, saying '$said'"
  echo "Output errors row '$case': '$said', status 1"
done <<<"$rows"
