# checks: the house, every file that HACKING's count of code lines reads, has no line over 100
# columns but a proof's; and HACKING's count command, as written, counts them
# proof long-line: printf '# %0100d\n' 0 >>.ci/lib/base.sh => over 100 columns
# proof count-fails: sed -i 's/| xargs cat | grep -cvE /| xargs cat | grep -cvE --planted-fault /' HACKING.md => HACKING's count command failed
# A proof's line holds its command and its words whole, since a proof's words are read as one line.
# needs: git
source "$(dirname "$0")/../lib/common.sh"

count=$(readme_line HACKING.md '^git ls-files -s ') \
  || fail "HACKING.md has no count command ('git ls-files -s ...' in its Size section)"
# The files that it counts: its command up to where it reads them.
mapfile -t counted < <(bash -c "${count%% | xargs cat *}")
[ ${#counted[@]} -gt 0 ] || fail "HACKING's count command counts no file"
# In bytes, which are the columns of the house's ASCII.
long=$(awk 'length > 100 && !/^# proof / { print FILENAME ":" FNR ": " length }' "${counted[@]}")
[ -z "$long" ] || fail "these lines are over 100 columns (file:line: columns):" "$long"
figure=$(bash -c "$count" 2>&1) || fail "HACKING's count command failed; it said:" "$figure"
[[ $figure =~ ^[0-9]+$ ]] || fail "HACKING's count command printed '$figure', not a count"
step "no line over 100 columns but a proof's in the house's ${#counted[@]} files, which HACKING's \
command counts $figure code lines in"
