# checks: doc/changelog keeps each earlier commit's changelog whole, byte for byte, below the
# entries added since; each entry is whole, dated with a real moment, and newer in version and
# date than the one below it
# proof entry-changed: sed -i 's/First release/The first release/' doc/changelog => no longer ends with the changelog of commit
# proof entry-changed-below-new: { printf 'subarray-scan (0.2.0) unstable; urgency=medium\n\n  * Planted.\n\n -- subarray-scan maintainers <maintainers@subarray-scan.example>  Wed, 30 Dec 2026 12:00:00 +0000\n\n'; sed 's/First release/The first release/' doc/changelog; } >new && mv new doc/changelog => no longer ends with the changelog of commit
# proof older-entry-on-top: { printf 'subarray-scan (9.9.9) unstable; urgency=medium\n\n  * Planted.\n\n -- Planter <p@example.invalid>  Thu, 01 Jan 1970 00:00:00 +0000\n\n'; cat doc/changelog; } >new && mv new doc/changelog => must have a greater version and a later date
# needs: git cmake
source "$(dirname "$0")/../lib/common.sh"

# What no Debian tool checks of the history: cmake/changelog.cmake says what.
said=$(cmake -P cmake/changelog.cmake 2>&1) || fail "doc/changelog does not hold:" "$said"
step "${said#-- }"

now=doc/changelog then=$scratch/then
checked=0
while read -r commit; do
  # A commit that removed the file has nothing to compare.
  git cat-file -e "$commit:$now" 2>/dev/null || continue
  git show "$commit:$now" >"$then"
  size=$(wc -c <"$then")
  if ! cmp -s <(tail -c "$size" "$now") "$then"; then
    fail "doc/changelog no longer ends with the changelog of commit $(git log -1 --format=%h \
"$commit"); a release adds its entry at the top and leaves the ones below as they are (< then, > \
now, the same number of lines from the end):" \
      "$(diff "$then" <(tail -n "$(wc -l <"$then")" "$now") | grep '^[<>]' || true)"
  fi
  checked=$((checked + 1))
done < <(git log --format=%H -- "$now")
[ "$checked" -gt 0 ] || fail "git's history has no commit with a changelog to compare"
shallow=
[ "$(git rev-parse --is-shallow-repository)" = false ] \
  || shallow=" (this clone is shallow: a full clone checks the whole history)"
commits="$checked commits"
[ "$checked" -ne 1 ] || commits="1 commit"
step "doc/changelog ends with the changelog of each of $commits, whole$shallow"
