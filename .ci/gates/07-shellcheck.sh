# checks: this Debian release's own shellcheck finds nothing in any shell script, at its style
# level, and no pipe ends in a reader that may stop before its input ends
# proof unquoted-variable: printf 'planted=$1\necho $planted\n' >.ci/lib/planted.sh => shellcheck finds the above
# proof grep-q: printf 'echo x | grep -q x || true\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof grep-m-on-next-line: printf 'echo x |\n  grep -m 1 x || true\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof head-after-backslash: printf 'echo x \\\n  | head -n 1\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof head-before-backslash: printf 'echo x | \\\n  head -n 1\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof grep-l: printf 'y=$(echo x | grep -l x)\necho "$y"\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof grep-quiet: printf 'echo x | grep --quiet x || true\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof grep-fm: printf 'echo x | grep -Fm 1 x\n' >.ci/lib/planted.sh => pipe into a reader that may stop
# proof no-scripts: rm .ci/checks/tree-left-clean.sh => git tracks no shell script to check
# needs: git shellcheck
source "$(dirname "$0")/../lib/common.sh"

# Every shell script that git tracks: the .sh files, and CI's entry point and the package's tests
# (all of debian/tests but its control file), which have no suffix.
mapfile -t scripts < <(git ls-files -- "${proof_files[@]:-.}" \
  | grep -E '(\.sh|^\.ci/run|^debian/tests/[^/]+)$' | grep -vx 'debian/tests/control' || true)
[ ${#scripts[@]} -gt 0 ] || fail "git tracks no shell script to check"
step "shellcheck $(shellcheck --version | sed -n 's/^version: //p') over ${#scripts[@]} scripts"
# -x follows what a script sources, from the script's own folder; bash is what they all run in.
shellcheck -x -P SCRIPTDIR -s bash -S style "${scripts[@]}" \
  || fail "shellcheck finds the above; fix each, or where a finding is meant, put a directive with \
its reason above the line (# shellcheck disable=SCnnnn # why)"

# A pipe into head or grep -q is beyond shellcheck, so a check of our own looks for it (its proofs
# above plant each form that it finds; the tree's own `| grep -v` and `grep -q ... <<<` are forms
# that it must let by).
early_readers=.ci/lib/early_readers.awk
found=$(awk -f "$early_readers" "${scripts[@]}")
[ -z "$found" ] || fail "these lines pipe into a reader that may stop before its input ends, so \
the writer can fail on the closed pipe at random; read the output into a variable first, let the \
reader read it all, or give it the file ($early_readers says more):" "$found"
step "no pipe into an early reader (head, grep -q, -m or -l) in ${#scripts[@]} scripts"
