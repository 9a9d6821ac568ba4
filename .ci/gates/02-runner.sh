# checks: .ci/run's own logic, in a run of a probe gate: the run's copy holds the untracked files
# that git does not ignore, but no untracked build tree, and the whole history; a run removes the
# state folder of a run that has ended and keeps that of one that runs; and a gate may change the
# machine only with CI=true, as root; and a gate without a proof, or one that passes its proof,
# fails the run, beside the others too; and without CI=true a run names what a gate needs that
# the machine lacks; and, as root, the advice on a clone that another user owns works as printed
# (.ci/checks/safe-directory-advice.sh)
# proof ended-run-kept: sed -i 's|\[ -d "/proc/$owner" \]|[ ! -d "/proc/$owner" ]|' .ci/lib/base.sh => the state folder of a run that
# proof untracked-file-left-out: sed -i 's|-- \. "${builds\[@\]/#/:(exclude,literal)}"|-- $(git -C "$repository" ls-files)|' .ci/run => lacks the untracked file
# proof shallow-copy: sed -i 's|git clone --quiet --no-checkout "$repository"|git clone --quiet --depth 1 --no-checkout "file://$repository"|' .ci/run => does not hold the tree's
# proof unproven-gate-passes: sed -i 's/^    \[ -n "\$proofs" \] || fail /    true || fail /' .ci/run => passes a gate that has no proof
# proof change-without-ci: sed -i 's/^ci_as_root() { \[ "${CI:-}" = true \] && is_root; }$/ci_as_root() { is_root; }/' .ci/lib/base.sh => may change the machine without CI=true
# proof advice-unquoted: sed -i 's/safe.directory %q/safe.directory %s/' .ci/run => fails as printed
# proof advice-without-git-folder: sed -i 's| "$repository" "$repository/.git" >&2$| "$repository" >\&2|' .ci/run => after the advice's commands, the run still fails
# proof unfailing-proof-passes: sed -i 's/^if \[ "\$status" -eq 0 \]; then$/if false; then/' .ci/lib/prove.sh => passes a gate that passes its proof
# proof lacking-package-unnamed: sed -i 's/^  \[ ${#lacking\[@\]} -eq 0 \] || set_up /  true || set_up /' .ci/run => which this machine lacks
# needs: git
source "$(dirname "$0")/../lib/common.sh"

# A clone of this tree with a probe gate committed, which says what it sees, and what a working
# tree gathers beside its commits: an untracked file and an untracked build tree.
clone=$scratch/clone
git clone --quiet . "$clone"
echo "planted by the runner gate" >"$clone/planted-untracked.txt"
mkdir "$clone/out"
touch "$clone/out/CMakeCache.txt"
cat >"$clone/.ci/gates/99-probe.sh" <<'PROBE'
# checks: what a run's copy holds, and whether a gate may change the machine
# proof none: it only reports, to the runner gate, which is proven
source "$(dirname "$0")/../lib/common.sh"
[ ! -f planted-untracked.txt ] || echo "probe: untracked file"
[ ! -e out/CMakeCache.txt ] || echo "probe: build tree"
echo "probe: $(git rev-list --count HEAD) commits"
if may_change_machine; then echo "probe: may change"; else echo "probe: may not change"; fi
PROBE
printf '# checks: nothing, and nothing proves it\n' >"$clone/.ci/gates/98-unproven.sh"
printf '%s\n' '# checks: nothing; it needs a package that no archive has' \
  '# proof none: it only needs' '# needs: subarray-scan-ci-no-such-package' \
  >"$clone/.ci/gates/96-needy.sh"
printf '%s\n' '# checks: nothing, and passes on its proof' \
  '# proof planted: touch planted => planted' '# beside: it checks nothing' \
  'echo "planted, it says, and passes all the same"' \
  >"$clone/.ci/gates/97-unfailing.sh"
git -C "$clone" add .ci/gates/99-probe.sh .ci/gates/98-unproven.sh .ci/gates/97-unfailing.sh \
  .ci/gates/96-needy.sh
git -C "$clone" -c user.name=runner -c user.email=ci@subarray-scan.invalid commit --quiet \
  -m "The runner gate's probe"
commits=$(git -C "$clone" rev-list --count HEAD)

# The state folders of a run that has ended (a process that has just exited) and of one that runs
# (this gate's own shell), where the run under test will look for them.
runs=$scratch/tmp
ended=$(bash -c 'echo $$')
mkdir -p "$runs/subarray-scan-ci-run.$ended.ended" "$runs/subarray-scan-ci-run.$$.running"

# A run of .ci/run as a user's would start, without this run's settings.
as_a_new_run=(env -u CI_RELEASE -u CI_STATE -u CI_PROOF -u CI_PROOF_FILES)
# Runs the probe with CI set to $1, and prints what it said.
probe() {
  local said
  said=$(cd "$clone" && "${as_a_new_run[@]}" CI="$1" TMPDIR="$runs" bash .ci/run probe 2>&1 \
    </dev/null) || fail "the probe gate's run failed; it said:" "$said"
  printf '%s\n' "$said"
}
step "a run of the probe gate, without CI=true"
said=$(probe "")
[ ! -d "$runs/subarray-scan-ci-run.$ended.ended" ] \
  || fail "a run kept the state folder of a run that has ended"
[ -d "$runs/subarray-scan-ci-run.$$.running" ] \
  || fail "a run removed the state folder of a run that still runs"
[[ $said == *'probe: untracked file'* ]] || fail "the run's copy lacks the untracked file that \
git does not ignore:" "$said"
[[ $said != *'probe: build tree'* ]] || fail "the run's copy holds an untracked build tree:" "$said"
[[ $said == *"probe: $((commits + 1)) commits"* ]] || fail "the run's copy does not hold the \
tree's $commits commits and one for its working tree:" "$said"
[[ $said == *'probe: may not change'* ]] || fail "a gate may change the machine without \
CI=true:" "$said"
step "the copy holds the untracked file and the history, not the build tree; the ended run's \
folder went, the running one's stayed; no change to the machine without CI=true"
if is_root; then
  said=$(probe true)
  [[ $said == *'probe: may change'* ]] || fail "a gate may not change the machine with CI=true as \
root:" "$said"
  step "with CI=true as root a gate may change the machine"
fi
# After the probe, as the gates after the first are run (and the unfailing one beside them).
said=$(cd "$clone" && "${as_a_new_run[@]}" CI= TMPDIR="$runs" bash .ci/run probe unproven 2>&1 \
  </dev/null) && fail "a run passes a gate that has no proof; it said:" "$said"
[[ $said == *"has no '# proof NAME:' line"* ]] || fail "a run of a gate without a proof fails, \
but not for that; it said:" "$said"
said=$(cd "$clone" && "${as_a_new_run[@]}" CI= TMPDIR="$runs" bash .ci/run probe unfailing 2>&1 \
  </dev/null) && fail "a run passes a gate that passes its proof; it said:" "$said"
[[ $said == *"gate unfailing passes with the fault"* ]] || fail "a run of a gate that passes its \
proof fails, but not for that; it said:" "$said"
step "a gate without a proof, and one that passes its proof, run beside the others, fail the run"

said=$(cd "$clone" && "${as_a_new_run[@]}" CI= TMPDIR="$runs" bash .ci/run needy 2>&1 </dev/null) \
  && fail "a run passes a gate that needs a package which this machine lacks; it said:" "$said"
[[ $said == *'  apt-get install --no-install-recommends subarray-scan-ci-no-such-package'* ]] \
  || fail "a run of a gate that needs a package which this machine lacks does not name the \
command that installs it; it said:" "$said"
step "without CI=true, a gate's needs that this machine lacks are named, not installed"

if is_root; then
  bash .ci/checks/safe-directory-advice.sh
else
  step "(the advice on a clone that another user owns is tried as root only)"
fi
