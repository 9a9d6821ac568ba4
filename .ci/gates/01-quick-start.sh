# checks: README's install line and two commands, as written: the answer printed, every test passed
source "$(dirname "$0")/../lib/common.sh"

# Only the packages that README names, so that a fresh machine proves its install line.
need_readme_packages
install_missing

run_command=$(readme_command 1)
step "README's run command: $run_command"
bash -c "$run_command" | tee "$scratch/run.log" || fail "README's run command failed (above)"
expect_answer "README's run command" "$(tail -n 1 "$scratch/run.log")"

test_command=$(readme_command 2)
step "README's test command: $test_command"
bash -c "$test_command" | tee "$scratch/tests.log" || fail "README's test command failed (above)"
# A row that a machine cannot set up skips; on CI's machines every row must run.
! grep -q 'tests did not run' "$scratch/tests.log" \
  || fail "tests were skipped on this machine (listed above); here every test must run"
