# checks: doc/changelog keeps every entry of each earlier commit's changelog, header and last line
source "$(dirname "$0")/../lib/common.sh"

need_command git git
install_missing

# An entry's header ("subarray-scan (VERSION) ...") and closing line (" -- NAME  DATE") say which
# release it is and when it was made; both must stay as they were. Earlier commits kept a
# template whose latest entry had placeholders in place of its version and date: only the
# entries written out in full are compared.
entry_lines() { grep -E '^(subarray-scan \(| -- )' | grep -Ev '@[A-Z_]+@' || true; }
entry_lines <doc/changelog >"$scratch/now"
checked=0
while read -r commit; do
  for file in doc/changelog doc/changelog.in; do
    git cat-file -e "$commit:$file" 2>/dev/null || continue
    git show "$commit:$file" | entry_lines >"$scratch/then"
    lost=$(grep -vxF -f "$scratch/now" "$scratch/then" || true)
    [ -z "$lost" ] || fail "doc/changelog has lost or changed these lines of $file as of commit \
$(git log -1 --format=%h "$commit"):" "$lost" \
      "A release adds its entry at the top of doc/changelog and leaves the others as they are."
    checked=$((checked + 1))
  done
done < <(git log --format=%H -- doc/changelog doc/changelog.in)
[ "$checked" -gt 0 ] || fail "git's history has no commit with a changelog to compare"
shallow=
[ "$(git rev-parse --is-shallow-repository)" = false ] \
  || shallow=" (this clone is shallow: a full clone checks the whole history)"
commits="$checked commits"
[ "$checked" -ne 1 ] || commits="1 commit"
step "every entry of the changelogs of $commits is still in doc/changelog$shallow"
