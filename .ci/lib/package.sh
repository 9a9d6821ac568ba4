# The Debian package's checks, shared by the gates that make one. Source it after common.sh.

# What making and checking a package needs.
need_command cpack cmake
need_command dpkg-shlibdeps dpkg-dev
need_command file file
need_command lintian lintian
need_command mandoc mandoc
need_command man man-db

# lintian, failing on any error or warning; as root it is told that root is meant, which it
# would otherwise warn about on every run.
lint_package() {
  local root_option=()
  ! is_root || root_option=(--allow-root)
  lintian "${root_option[@]}" --pedantic --fail-on error,warning "$1" \
    || fail "lintian finds errors or warnings in $1 (above)"
}

# Makes the Debian package in build tree $1 and prints its path. SOURCE_DATE_EPOCH is left unset,
# as in a plain build from README, so the package must be reproducible without it.
make_package() {
  rm -f "$1"/*.deb
  (cd "$1" && env -u SOURCE_DATE_EPOCH cpack -G DEB) >"$scratch/cpack.log" 2>&1 \
    || fail "cpack failed in $1; it said:" "$(cat "$scratch/cpack.log")"
  local made=("$1"/subarray-scan_*.deb)
  [ ${#made[@]} -eq 1 ] && [ -f "${made[0]}" ] || fail "cpack made no single package in $1"
  echo "${made[0]}"
}

# Checks the package $1, built for Debian architecture $2, and runs its program with the command
# prefix that follows (an emulator, or nothing).
check_package() {
  local package=$1 architecture=$2
  shift 2
  local unpacked=$scratch/unpacked-$architecture
  rm -rf "$unpacked"
  [[ $package == *_"$architecture".deb ]] || fail "$package is not named for $architecture"
  [ "$(dpkg-deb --field "$package" Architecture)" = "$architecture" ] \
    || fail "$package says it is for $(dpkg-deb --field "$package" Architecture), not $architecture"
  [[ $(dpkg-deb --field "$package" Depends) == *libc6* ]] \
    || fail "$package has no Depends on libc6: dpkg-shlibdeps did not compute its dependencies"
  lint_package "$package"

  local expected_files="./usr/bin/subarray-scan
./usr/share/doc/subarray-scan/changelog.gz
./usr/share/doc/subarray-scan/copyright
./usr/share/man/man1/subarray-scan.1.gz"
  local files
  files=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort)
  [ "$files" = "$expected_files" ] || fail "$package holds these files, not the expected ones:" \
    "$files"
  dpkg-deb -x "$package" "$unpacked"

  # The changelog as it stands in the tree, every entry kept.
  local changelog=$unpacked/usr/share/doc/subarray-scan/changelog
  gzip -dc "$changelog.gz" >"$changelog"
  cmp -s "$changelog" doc/changelog || fail "$package's changelog is not doc/changelog:" \
    "$(diff doc/changelog "$changelog")"

  # Every member is stamped with the release's date, which the changelog's latest entry gives.
  local released stamps
  released=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%F %T')
  stamps=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -t -v --full-time \
    | awk '{ print $4, $5 }' | sort -u)
  [ "$stamps" = "$released" ] || fail "$package's members are stamped '$stamps', not '$released'"

  check_no_comment_section "$unpacked/usr/bin/subarray-scan"

  local printed status=0
  printed=$("$@" "$unpacked/usr/bin/subarray-scan")
  expect_answer "the packaged program" "$printed"
  printed=$("$@" "$unpacked/usr/bin/subarray-scan" 2>&1 >/dev/full) || status=$?
  [ "$status" -eq 1 ] && [ "$printed" = "subarray-scan: write error: No space left on device" ] \
    || fail "on /dev/full the packaged program exited $status with '$printed'"

  local page=$unpacked/usr/share/man/man1/subarray-scan.1.gz man_warnings
  mandoc -T lint "$page" || fail "mandoc -T lint finds fault with the packaged manual page"
  man_warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || fail "man warns about the packaged manual page:" "$man_warnings"
  step "$package: named and marked for $architecture, lintian clean," \
    "$(dpkg-deb --field "$package" Depends | sed 's/^/Depends: /'), its files, changelog," \
    "time stamps, program and manual page as expected"
}
