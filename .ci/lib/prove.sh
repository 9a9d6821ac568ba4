#!/usr/bin/env bash
# Usage: bash .ci/lib/prove.sh TREE SCRIPT GATE PROOF, in an empty folder of its own (a proof's
# test in .ci/CMakeLists.txt). Proves the gate GATE, whose script in the run's copy TREE is
# SCRIPT, by its proof named PROOF: the "# proof PROOF: PLANT => TEXT" line of its opening
# comment. PLANT, run at the top of a clone of TREE made here, plants a fault of the kind that the
# gate guards, and is committed there (for the gates that read git); the gate must then fail on
# the clone and say TEXT, which shows that it failed for that fault and not for another. Exits 0
# only then.
#
# The gate sees CI_PROOF, and in CI_PROOF_FILES the files that the fault changed, so that a costly
# gate may narrow its run to what the fault can reach; on a proof, a gate changes nothing on the
# machine (base.sh's may_change_machine). What the proof made here goes when it ends.
set -euo pipefail
tree=$1 script=$2 name=$3
folder=$PWD
trap 'rm -rf "$folder"' EXIT
proof=$(awk -v line="# proof $4: " '!/^#/ { exit }
  index($0, line) == 1 { print substr($0, length(line) + 1) }' "$tree/$script")
[ -n "$proof" ] || { echo "gate $name has no proof named $4"; exit 1; }
plant=${proof%% => *} text=${proof##* => }
git clone --quiet "$tree" tree
cd tree
said=$(bash -c "$plant" 2>&1) \
  || { printf 'cannot plant the proof %s of gate %s; it said:\n%s\n' "'$plant'" "$name" "$said"
       exit 1; }
git add --all
files=$(git diff --cached --name-only HEAD | paste -s -d ' ')
[ -n "$files" ] || { echo "the proof '$plant' of gate $name changes nothing"; exit 1; }
git -c user.name=.ci/run -c user.email=ci@subarray-scan.invalid commit --quiet --no-verify \
  -m "A fault planted for gate $name: $plant"
status=0
said=$(CI_PROOF=1 CI_PROOF_FILES=$files bash "$script" 2>&1 </dev/null) || status=$?
printf '%s\n' "$said"
if [ "$status" -eq 0 ]; then
  echo "gate $name passes with the fault '$plant' planted (its output above), so it can no \
longer fail on a fault of its kind: has a flag or a line that makes it fail gone?"
  exit 1
fi
[[ $said == *"$text"* ]] || { echo "gate $name fails with the fault '$plant' planted, but does \
not say '$text', so it failed for another reason (its output above)"; exit 1; }
echo "gate $name fails, as it must, on: $plant"
