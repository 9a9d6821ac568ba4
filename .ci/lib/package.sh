# The Debian package's checks, shared by the gates that make one. Source it after common.sh.
# shellcheck disable=SC2154 # scratch and repository are common.sh's, which every gate sources first

# What making and checking a package needs.
need_command cpack cmake
need_command dpkg-shlibdeps dpkg-dev
need_command file file
need_command lintian lintian
need_command mandoc mandoc
need_command man man-db

# The configure options of a tree that a package is made from, as README gives them: Debian's
# build flags, which cpack requires, and no tests.
package_tree_options=(-DBUILD_TESTING=OFF -DSUBARRAY_SCAN_DEBIAN_BUILD_FLAGS=ON)

# Configures and builds the package tree $2 from the sources in $1.
build_package_tree() {
  quietly "configure $2 from $1" cmake -S "$1" -B "$2" "${package_tree_options[@]}"
  quietly "build $2" cmake --build "$2"
}

# Fails unless the program $1 has Debian's hardening: its stack protector and fortified functions
# show as the C library's checking functions that it calls.
check_hardening() {
  local symbols
  symbols=$(readelf --dyn-syms -W "$1") || fail "readelf cannot read the symbols of $1"
  grep -q ' __stack_chk_fail' <<<"$symbols" \
    || fail "$1 calls no __stack_chk_fail: it was built without the stack protector"
  grep -qE ' __[a-z_]+_chk(@| |$)' <<<"$symbols" \
    || fail "$1 calls no fortified function (__printf_chk and the like): it was built without \
_FORTIFY_SOURCE"
}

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
  (cd "$1" && quietly "make a package in $1 with cpack" env -u SOURCE_DATE_EPOCH cpack -G DEB) \
    || exit 1
  local made=("$1"/subarray-scan_*.deb)
  if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
    fail "cpack made no single package in $1"
  fi
  echo "${made[0]}"
}

# The manual page's own text, checked against what the program does, since no formatter or linter
# reads it so: every indented block (.RS) closed (.RE); its EXIT STATUS naming exactly the
# statuses that the program exits with, 0 and 1; and each example in EXAMPLES ("$ COMMAND" and
# the lines it prints) printing just that when run, with the program given as command prefix
# $2... (an emulator and its options, then the program).
check_manual_page() {
  local page=$1
  shift
  local source=$scratch/page.man blocks statuses
  gzip -dc "$page" >"$source"
  blocks=$(awk '/^\.RS( |$)/ { open[++depth] = NR }
                /^\.RE( |$)/ { if (depth == 0) { print "a .RE on line " NR " closes no .RS"; exit }
                               depth-- }
                END { if (depth > 0) print "the .RS on line " open[1] " is never closed" }' \
    "$source")
  [ -z "$blocks" ] || fail "the manual page's indented blocks do not balance: $blocks"
  statuses=$(awk '/^\.SH / { in_section = ($0 == ".SH EXIT STATUS") ; next }
                  in_section && after_tp && /^\.B [0-9]+$/ { print $2 }
                  { after_tp = in_section && /^\.TP/ }' "$source" | paste -s -d ' ')
  [ "$statuses" = "0 1" ] || fail "the manual page's EXIT STATUS names the statuses '$statuses'; \
the program exits with 0 and 1"

  # The examples, as "command" and "output" records, with the page's escapes undone.
  local examples=$scratch/examples kind text command="" expected="" shown=0 wrapper_dir
  awk '/^\.SH / { in_section = ($0 == ".SH EXAMPLES"); next }
       in_section && /^\.EX/ { in_example = 1; next }
       in_section && /^\.EE/ { in_example = 0; next }
       in_example {
         gsub(/\\-/, "-"); gsub(/\\\\/, "\\")
         if (substr($0, 1, 2) == "$ ") print "command\t" substr($0, 3); else print "output\t" $0
       }' "$source" >"$examples"
  wrapper_dir=$scratch/example-bin
  mkdir -p "$wrapper_dir"
  printf '#!/bin/sh\nexec%s "$@"\n' "$(printf ' %q' "$@")" >"$wrapper_dir/subarray-scan"
  chmod +x "$wrapper_dir/subarray-scan"
  run_example() {
    [ -n "$command" ] || return 0
    local printed
    printed=$(cd "$scratch" && PATH="$wrapper_dir:$PATH" bash -c "$command" 2>&1 </dev/null) || true
    [ "$printed" = "$expected" ] || fail "the manual page's example '$ $command' shows:" \
      "$expected" "but it prints:" "$printed"
    shown=$((shown + 1))
  }
  while IFS=$'\t' read -r kind text; do
    if [ "$kind" = command ]; then
      run_example
      command=$text expected=""
    else
      expected+=${expected:+$'\n'}$text
    fi
  done <"$examples"
  run_example
  [ "$shown" -gt 0 ] || fail "the manual page shows no example (\$ COMMAND in .EX) to try"
}

# Copies packages $1 and $2 to the folder that CI_KEEP_PACKAGES names, if any, and says where
# they are; a run keeps nothing otherwise. For a gate that found them different.
keep_packages() {
  if [ -z "${CI_KEEP_PACKAGES:-}" ]; then
    echo "(CI_KEEP_PACKAGES=FOLDER keeps the two packages)"
    return 0
  fi
  mkdir -p "$CI_KEEP_PACKAGES/first" "$CI_KEEP_PACKAGES/second"
  cp "$1" "$CI_KEEP_PACKAGES/first/" && cp "$2" "$CI_KEEP_PACKAGES/second/"
  echo "(the two packages are kept in $CI_KEEP_PACKAGES/first and $CI_KEEP_PACKAGES/second)"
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
  check_hardening "$unpacked/usr/bin/subarray-scan"

  local printed status=0
  printed=$("$@" "$unpacked/usr/bin/subarray-scan")
  expect_answer "the packaged program" "$printed"
  printed=$("$@" "$unpacked/usr/bin/subarray-scan" 2>&1 >/dev/full) || status=$?
  if [ "$status" -ne 1 ] \
     || [ "$printed" != "subarray-scan: write error: No space left on device" ]; then
    fail "on /dev/full the packaged program exited $status with '$printed'"
  fi

  local page=$unpacked/usr/share/man/man1/subarray-scan.1.gz man_warnings
  check_manual_page "$page" "$@" "$unpacked/usr/bin/subarray-scan"
  mandoc -T lint "$page" || fail "mandoc -T lint finds fault with the packaged manual page"
  man_warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || fail "man warns about the packaged manual page:" "$man_warnings"
  step "$package: named and marked for $architecture, lintian clean," \
    "$(dpkg-deb --field "$package" Depends | sed 's/^/Depends: /'), its files, changelog," \
    "time stamps, hardening, program and manual page as expected"
}
