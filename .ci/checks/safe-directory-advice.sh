#!/usr/bin/env bash
# Usage: bash .ci/checks/safe-directory-advice.sh, as root, from the top of the tree under test.
# The advice that .ci/run gives root on a clone that another user owns works as printed: on a
# clone owned by nobody, in a path with a space, a run of a probe gate is refused with the advice;
# each of its commands, pasted as printed, is run (in a home of the check's own, whose git
# settings go with it), and the next run gets past its copy of the tree.
set -euo pipefail
message_prefix='safe-directory-advice'
source .ci/lib/base.sh

is_root || fail "this checks what root is told about another user's clone; as root: bash $0"
home=$(user_scratch)
trap 'rm -rf "$home"' EXIT
clone="$home/a user's clone/subarray-scan"
git clone --quiet . "$clone"
# shellcheck disable=SC2016 # the probe gate's own text
printf '%s\n' '# checks: nothing: it only shows that the run got past its copy' \
  '# proof none: the safe-directory check reads what it prints' \
  'source "$(dirname "$0")/../lib/common.sh"' 'echo "probe: past the copy"' \
  >"$clone/.ci/gates/99-probe.sh"
git -C "$clone" add .ci/gates/99-probe.sh
git -C "$clone" -c user.name=check -c user.email=ci@subarray-scan.invalid commit --quiet \
  -m "A probe gate"
chown -R nobody: "$home/a user's clone"
mkdir "$home/root"
# A run as root would start it, without this run's settings, and with a home of its own.
run_probe() {
  (cd "$clone" && env -u CI_RELEASE -u CI_STATE -u CI_PROOF -u CI_PROOF_FILES CI= \
    HOME="$home/root" bash .ci/run probe 2>&1 </dev/null)
}
said=$(run_probe) && fail "a run as root on a clone that nobody owns was not refused; it said:" \
  "$said"
mapfile -t advice < <(sed -n 's/^  \(git config .*\)$/\1/p' <<<"$said")
[ ${#advice[@]} -gt 0 ] || fail "a run as root on a clone that nobody owns gives no command to \
paste; it said:" "$said"
for command in "${advice[@]}"; do
  step "pasted as printed: $command"
  pasted=$(cd "$home" && HOME="$home/root" bash -c "$command" 2>&1) \
    || fail "the advice's command '$command' fails as printed; it said:" "$pasted"
done
said=$(run_probe) || fail "after the advice's commands, the run still fails; it said:" "$said"
[[ $said == *'probe: past the copy'* ]] || fail "after the advice's commands, the run did not \
reach the probe gate; it said:" "$said"
step "after ${#advice[@]} commands pasted as printed, the run got past its copy"
