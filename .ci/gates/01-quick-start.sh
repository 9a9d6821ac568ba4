# checks: README's install line and two commands, as written: the answer printed, every test
# passed; README's Output errors table against what the program prints; and every
# `bash .ci/run NAME` that README and HACKING show names a gate that exists; and HACKING's table
# of gates names each gate and its proofs
# proof disabled-test: sed -i '0,/^TEST(NonZeroSubarrayScan, /s//TEST(NonZeroSubarrayScan, DISABLED_/' tests/scan_test.cpp => these tests are disabled
# proof unreadable-skip-list: printf 'add_test(NAME planted_skip COMMAND skip_probe)\nset_tests_properties(planted_skip PROPERTIES SKIP_REGULAR_EXPRESSION "${skip_pattern}")\n' >>tests/CMakeLists.txt && sed -i '/^cmake -S . -B build-tests /s/$/ | sed "s, - , = ,"/' README.md => cannot read which tests did not run
# proof unknown-gate-named: printf 'HACKING shows `bash .ci/run no-such-gate`.\n' >>HACKING.md => with a gate that does not exist
# proof table-lacks-a-proof: sed -i 's/`misformatted`, `no-sources`/`misformatted`/' HACKING.md => HACKING's table of gates does not name
# proof terminal-row: sed -i 's/| `subarray-scan: write error`    /| `subarray-scan: write error: EIO`/' README.md => says 'subarray-scan: write error: EIO' for a terminal
# proof errors-table-row: sed -i 's/write error: Bad file descriptor/write error: closed/' README.md => README's Output errors table says
# Only the packages that README names, so that a fresh machine proves its install line.
# needs: README:install
source "$(dirname "$0")/../lib/common.sh"

# Every `bash .ci/run ...` that README and HACKING show names gates that exist; its options and
# their codenames, and placeholders in capitals (NAME...), are not names.
gates=" $(bash .ci/run --list | awk '/^[^ ]/ { print $1 }' | paste -s -d ' ') "
unknown=$({ grep -Hon 'bash \.ci/run[^`#]*' README.md HACKING.md || true; } \
  | awk -v gates="$gates" '{ for (i = 3; i <= NF; i++)
      if ($i == "--release") i++
      else if ($i !~ /^-|^[A-Z.]+$/ && !index(gates, " " $i " ")) print $0 ": no gate " $i }')
[ -z "$unknown" ] || fail "README or HACKING shows bash .ci/run with a gate that does not exist \
(bash .ci/run --list lists them):" "$unknown"
step "every bash .ci/run that README and HACKING show names gates that exist"

# HACKING's table of gates names each gate's proofs as the gates' own "# proof NAME:" lines do.
proofs=$(bash .ci/run --list | awk '/^[^ ]/ { gate = $1; print gate ":" }
  $1 == "proof" && $2 != "none:" { sub(/:$/, "", $2); print gate ": " $2 }')
tabled=$(awk -F ' [|] ' 'NF == 4 && /^[|] `[a-z0-9-]+`/ {
    gates = split($1, gate, /`/); names = split($4, name, /[^a-z0-9-]+/)
    for (g = 2; g <= gates; g += 2) {
      print gate[g] ":"
      for (n = 1; n <= names; n++) if (name[n] != "") print gate[g] ": " name[n]
    } }' HACKING.md)
[ "$proofs" = "$tabled" ] || fail "HACKING's table of gates does not name each gate and its \
proofs as the gates' '# proof NAME:' lines do (< the gates, > the table):" \
  "$(diff <(echo "$proofs") <(echo "$tabled") | grep '^[<>]' || true)"
step "HACKING's table names each gate and its proofs"

run_command=$(readme_command 1)
step "README's run command: $run_command"
bash -c "$run_command" | tee "$scratch/run.log" || fail "README's run command failed (above)"
answer=$(tail -n 1 "$scratch/run.log")

# README's Output errors table against what the program prints in each of its cases: the program
# must say what the table says and exit with status 1. The rows that need the tests' launcher (for
# what no shell sets up) are checked once README's test command has built it.
readme_diagnostic() {
  awk -F '|' -v case="$1" 'index($2, case) { d = $3; gsub(/^ *`|` *$/, "", d); print d; exit }' \
    README.md
}
launcher=build-tests/tests/program_launcher
mkfifo "$scratch/reader-gone"
run_case() {
  case $1 in
    \`/dev/full\`) build/subarray-scan >/dev/full ;;
    'standard output closed') build/subarray-scan >&- ;;
    'a close that fails') "$launcher" close-of-stdout-fails build/subarray-scan >/dev/null ;;
    'a terminal that has gone away') "$launcher" terminal-gone build/subarray-scan ;;
    # A pipe that has had its reader: opened both ways, then for writing, then the reader closed.
    'a pipe whose reader has gone')
      # shellcheck disable=SC2094 # the fifo is opened twice on purpose, and read by nobody
      exec 3<>"$scratch/reader-gone" 4>"$scratch/reader-gone" 3>&-
      "$launcher" sigpipe-ignored build/subarray-scan >&4 ;;
  esac
}
# Checks the rows whose cases are $@.
check_rows() {
  local case table status said
  for case in "$@"; do
    table=$(readme_diagnostic "$case")
    [ -n "$table" ] || fail "README's Output errors table has no row for $case"
    status=0
    said=$(run_case "$case" 2>&1) || status=$?
    if [ "$said" != "$table" ] || [ "$status" -ne 1 ]; then
      fail "README's Output errors table says '$table' for $case, and the program exits $status \
there with '$said'"
    fi
  done
}
check_rows "\`/dev/full\`" 'standard output closed'

# A wrong answer does not stop the gate here: the test command's failing rows say where the fault
# is, which the answer alone cannot.
test_command=$(readme_command 2)
step "README's test command: $test_command"
tests_status=0
bash -c "$test_command" | tee "$scratch/tests.log" || tests_status=$?
if [ "$tests_status" -ne 0 ]; then
  [ "$answer" = "$expected_output" ] || wrong=", and README's run command printed '$answer', not \
'$expected_output'"
  fail "README's test command failed: its failing tests are listed above${wrong:-}"
fi
[ "$answer" = "$expected_output" ] || fail "README's run command printed '$answer', not \
'$expected_output' (the answer that CI expects, set in .ci/lib/common.sh), yet every test passed: \
the tests miss this fault"
# A row that a machine cannot set up skips; on CI's machines every row must run.
skipped=$(skipped_tests "$scratch/tests.log") || exit 1
[ -z "$skipped" ] || fail "these tests skipped on this machine (their output above says why), \
and here every test must run:" "$skipped"

check_rows 'a close that fails' 'a pipe whose reader has gone' 'a terminal that has gone away'
step "README's Output errors table says what the program prints in each case"
