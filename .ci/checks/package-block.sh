#!/usr/bin/env bash
# README's package block as written, alone, in a fresh minimal system of its own that has never
# read its package lists, root's lines as root and the others as an ordinary user: first its first
# two lines with -Pnocheck, as README offers, which build without the tests' build dependencies;
# then all of it, which makes and installs the package and shows its manual page. git sees
# nothing new in the tree after each line. As root, with the systems of chroots.sh.
source "$(dirname "$0")/lib.sh"
mapfile -t lines < <(awk '/^```/ { if (found) { printf "%s", lines; exit } inside = !inside
    lines = ""; next }
  inside { lines = lines $0 "\n"; found = found || /^dpkg-buildpackage / }' README.md)
[ ${#lines[@]} -gt 0 ] || fail "README.md has no block of lines that runs dpkg-buildpackage"
root=$PWD/build-package-block/root tree=/home/builder/subarray-scan log=$PWD/build-package-block/log
rm -rf build-package-block
mkdir -p "$root"
tar -C "$root" -xzf "${CI_CHROOTS:?names the folder of chroots.sh}/base.tar.gz"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '%s\n' 'APT::Get::Assume-Yes "true";' 'APT::Install-Recommends "false";' \
  >"$root/etc/apt/apt.conf.d/99readme"
in_system() { bash .ci/enter.sh "$root" "$@"; }
in_system useradd --create-home builder
git clone -q . "$root$tree"
in_system chown -R builder: /home/builder

# Runs README's lines $2... with $1 after each, from the top of the tree.
run_lines() {
  local line command as
  for line in "${@:2}"; do
    command=${line%%#*}
    command=${command%"${command##*[! ]}"}$1
    as=(runuser -u builder --)
    [[ $line != *'# as root'* ]] || as=()
    echo "README's line: $command${as[*]:+ (as builder)}"
    in_system "${as[@]}" sh -c "cd $tree && $command" >"$log" 2>&1 \
      || fail "README's line '$command' failed; it said: $(tail -n 20 "$log")"
    seen=$(git -c safe.directory='*' -C "$root$tree" status --porcelain --untracked-files=all)
    [ -z "$seen" ] || fail "after README's line '$command', git sees: $seen"
  done
}
run_lines ' -Pnocheck' "${lines[@]:0:2}"
# shellcheck disable=SC2016 # dpkg-query's fields
status='${db:Status-Status} ${Package}\n'
# dpkg-query fails on a package that dpkg has never known, as the tests' ones are here.
known=$(in_system dpkg-query -W -f "$status" libgtest-dev libseccomp-dev 2>/dev/null) || true
! grep '^installed ' <<<"$known" || fail "README's lines with -Pnocheck installed the above, which \
only the tests need"
run_lines '' "${lines[@]}"
[ "$(in_system dpkg-query -W -f "$status" subarray-scan)" = 'installed subarray-scan' ] \
  || fail "README's package block did not install subarray-scan"
[[ $(<"$log") == 'SUBARRAY-SCAN(1) '* ]] || fail "README's last line showed no manual page of \
subarray-scan: $(<"$log")"
