# checks: doc/changelog keeps every entry of each earlier commit's changelog, header and last line
source "$(dirname "$0")/../lib/common.sh"

need_command git git
install_missing

# An entry's header ("subarray-scan (VERSION) ...") and closing line (" -- NAME  DATE") say which
# release it is and when it was made; both must stay as they were in every commit that changed
# the changelog.
entry_lines() { grep -E '^(subarray-scan \(| -- )' || true; }
entry_lines <doc/changelog >"$scratch/now"
checked=0
while read -r commit; do
  # A commit that removed the file has nothing to compare.
  git cat-file -e "$commit:doc/changelog" 2>/dev/null || continue
  git show "$commit:doc/changelog" | entry_lines >"$scratch/then"
  lost=$(grep -vxF -f "$scratch/now" "$scratch/then" || true)
  [ -z "$lost" ] || fail "doc/changelog has lost or changed these lines that it had in commit \
$(git log -1 --format=%h "$commit"):" "$lost" \
    "A release adds its entry at the top of doc/changelog and leaves the others as they are."
  checked=$((checked + 1))
done < <(git log --format=%H -- doc/changelog)
[ "$checked" -gt 0 ] || fail "git's history has no commit with a changelog to compare"
shallow=
[ "$(git rev-parse --is-shallow-repository)" = false ] \
  || shallow=" (this clone is shallow: a full clone checks the whole history)"
commits="$checked commits"
[ "$checked" -ne 1 ] || commits="1 commit"
step "every entry of the changelogs of $commits is still in doc/changelog$shallow"
