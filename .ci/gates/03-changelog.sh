# checks: doc/changelog keeps every entry of each earlier commit's changelog whole: its header,
# text and closing line, byte for byte
source "$(dirname "$0")/../lib/common.sh"

need_command git git
install_missing

# Writes each entry of the changelog on stdin to a file of its own in folder $1, named by its
# number, with its header line in the file of that name plus ".header". An entry runs from its
# header ("subarray-scan (VERSION) ...") to its closing line (" -- NAME  DATE") inclusive.
split_entries() {
  mkdir -p "$1"
  awk -v folder="$1" '
    /^subarray-scan \(/ {
      entry = folder "/" ++count
      print > (entry ".header")
      close(entry ".header")
    }
    entry { print > entry }
    /^ -- / && entry { close(entry); entry = "" }'
}

split_entries "$scratch/now" <doc/changelog
# The current entry whose header is $1, if any.
current_entry() {
  local header
  for header in "$scratch"/now/*.header; do
    [ -e "$header" ] || continue
    [ "$(cat "$header")" != "$1" ] || { echo "${header%.header}"; return 0; }
  done
  return 1
}

checked=0
while read -r commit; do
  # A commit that removed the file has nothing to compare.
  git cat-file -e "$commit:doc/changelog" 2>/dev/null || continue
  short=$(git log -1 --format=%h "$commit")
  rm -rf "$scratch/then"
  git show "$commit:doc/changelog" | split_entries "$scratch/then"
  for header_file in "$scratch"/then/*.header; do
    [ -e "$header_file" ] || continue
    header=$(cat "$header_file")
    entry=${header_file%.header}
    now=$(current_entry "$header") || fail "the entry '$header' that doc/changelog had in commit \
$short is gone, or its header changed; a release adds its entry at the top and leaves the others \
as they are"
    cmp -s "$entry" "$now" || fail "the entry '$header' differs from what doc/changelog had in \
commit $short (< then, > now); a released entry is kept byte for byte:" \
      "$(diff "$entry" "$now" | grep '^[<>]')"
  done
  checked=$((checked + 1))
done < <(git log --format=%H -- doc/changelog)
[ "$checked" -gt 0 ] || fail "git's history has no commit with a changelog to compare"
shallow=
[ "$(git rev-parse --is-shallow-repository)" = false ] \
  || shallow=" (this clone is shallow: a full clone checks the whole history)"
commits="$checked commits"
[ "$checked" -ne 1 ] || commits="1 commit"
step "every entry of the changelogs of $commits is still in doc/changelog, whole$shallow"
