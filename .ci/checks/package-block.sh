#!/usr/bin/env bash
# Usage: bash .ci/checks/package-block.sh [nocheck], as root, from the top of a tree in a fresh
# minimal system made for it alone (CI_RELEASE set), where nothing else has run: it hands the
# tree's folder to nobody.
# README's package block stands on its own: its lines, as written and in order, each run as README
# has it run (a line marked "as root" as root, every other as nobody, from the top of the tree),
# make and install the package, and its last line shows the manual page. With nocheck, README's
# "-Pnocheck on both lines": its first two lines, each with -Pnocheck, make the package without
# installing what README's quick start names for the tests.
set -euo pipefail
message_prefix='package-block'
source .ci/lib/base.sh
source .ci/lib/readme.sh

if ! is_root || [ -z "${CI_RELEASE:-}" ]; then
  fail "this runs README's package block in a fresh system made for it, as root (the \
package-alone gate makes one)"
fi
mapfile -t lines < <(readme_package_commands README.md)
[ ${#lines[@]} -gt 0 ] || fail "README.md has no block that runs dpkg-buildpackage"
if [ "${1:-}" = nocheck ]; then
  grep -q -F -- "\`-Pnocheck\` on both lines" README.md \
    || fail "README.md no longer says \`-Pnocheck\` on both lines"
  # "`libgtest-dev` and `libseccomp-dev` for the tests", in the quick start.
  named=$(tr '\n' ' ' <README.md | grep -o "and \`[^\`]*\` and \`[^\`]*\` for the tests") \
    || fail "README.md's quick start names no packages 'for the tests'"
  mapfile -t for_tests < <(grep -o "\`[^\`]*\`" <<<"$named" | tr -d '`')
  nocheck=()
  for line in "${lines[@]:0:2}"; do
    # Before its comment, which says whether it runs as root.
    comment=
    [[ $line != *'#'* ]] || comment=" #${line#*#}"
    nocheck+=("${line%%#*}-Pnocheck$comment")
  done
  lines=("${nocheck[@]}")
fi
home=$(dirname "$PWD")
[ "$home" != / ] || fail "the tree is at the top of the system, and the package lands in the \
folder above it; clone it a folder down"
chown -R nobody: "$home"
log=$(mktemp)
for line in "${lines[@]}"; do
  step "README's line: $line"
  run_readme_line "$line" "$PWD" "$home" >"$log" 2>&1 \
    || fail "README's line '$line' failed on a fresh $CI_RELEASE; it said:" "$(tail -n 30 "$log")"
done
if [ "${1:-}" = nocheck ]; then
  made=(../subarray-scan_*.deb)
  [ -f "${made[0]}" ] || fail "README's lines with -Pnocheck made no package"
  for package in "${for_tests[@]}"; do
    status=$(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) || true
    if [[ $status == *' installed' ]]; then
      fail "README's lines with -Pnocheck installed $package, which README's quick start names \
for the tests: debian/control must mark it <!nocheck>"
    fi
  done
  step "README's lines with -Pnocheck made ${made[0]#../} without ${for_tests[*]}"
  exit 0
fi
shown=$(<"$log")
installed=$(dpkg-query -W -f '${Status} ${Version}' subarray-scan 2>&1) || true
version=$(sed -n '1s/^subarray-scan (\([^)]*\)).*/\1/p' doc/changelog)
[ "$installed" = "install ok installed $version" ] || fail "README's package block left \
subarray-scan $version uninstalled: dpkg says '$installed'"
[[ $shown == 'SUBARRAY-SCAN(1) '* ]] || fail "README's package block's last line shows no \
manual page of subarray-scan; it said:" "$shown"
step "README's package block, alone on a fresh $CI_RELEASE, installed $version and showed its page"
