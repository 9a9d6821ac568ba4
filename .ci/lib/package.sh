# The Debian package's checks, shared by the gates that make one. Source it after common.sh.
# shellcheck disable=SC2154 # scratch and repository are common.sh's, which every gate sources first

# What making and checking a package needs.
need_command cpack cmake
need_command dpkg-shlibdeps dpkg-dev
need_command file file
need_command lintian lintian
need_command mandoc mandoc
need_command man man-db

# README's Install lines that make the package: the line that configures build-deb, then the one
# that builds it and runs cpack. The package gates run them verbatim; a tree of their own (a
# clone's) is configured with the same options.
mapfile -t readme_package_lines < <(readme_package_commands README.md)
if [ ${#readme_package_lines[@]} -ne 2 ] \
   || [[ ${readme_package_lines[0]} != "cmake -S . -B build-deb "* ]]; then
  fail "README.md's Install section lacks its two package lines: 'cmake -S . -B build-deb ...', \
then one that builds build-deb and runs cpack -G DEB"
fi
read -r -a package_tree_options <<<"${readme_package_lines[0]#cmake -S . -B build-deb }"

# Configures and builds the package tree $2 from the sources in $1.
build_package_tree() {
  quietly "configure $2 from $1" cmake -S "$1" -B "$2" "${package_tree_options[@]}"
  quietly "build $2" cmake --build "$2"
}

# Fails unless the program $1 has Debian's hardening: it calls the stack protector's
# __stack_chk_fail, and it imports no function of which the C library $2 has a fortified form
# (__printf_chk for printf) in its plain form, so that no part of it was built without
# _FORTIFY_SOURCE.
check_hardening() {
  local imported fortifiable plain
  imported=$(readelf --dyn-syms -W "$1" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' \
    | sort -u) || fail "readelf cannot read the symbols of $1"
  grep -qx '__stack_chk_fail' <<<"$imported" \
    || fail "$1 calls no __stack_chk_fail: it was built without the stack protector"
  fortifiable=$(readelf --dyn-syms -W "$2" \
    | awk '$7 != "UND" && $8 ~ /^__[a-z0-9_]+_chk@/ { sub(/@.*/, "", $8); print $8 }' \
    | sed 's/^__//; s/_chk$//' | sort -u) || fail "readelf cannot read the symbols of $2"
  [ -n "$fortifiable" ] || fail "$2 has no fortified functions (__*_chk) to check $1 against"
  grep -qE '^__[a-z0-9_]+_chk$' <<<"$imported" \
    || fail "$1 calls no fortified function (__printf_chk and the like): it was built without \
_FORTIFY_SOURCE"
  plain=$(comm -12 <(printf '%s\n' "$imported") <(printf '%s\n' "$fortifiable"))
  [ -z "$plain" ] || fail "$1 imports these in their plain form, where $2 has a fortified one \
(__NAME_chk), so some of it was built without _FORTIFY_SOURCE:" "$plain"
}

# lintian, failing on any error or warning; as root it is told that root is meant, which it
# would otherwise warn about on every run.
lint_package() {
  local root_option=()
  ! is_root || root_option=(--allow-root)
  lintian "${root_option[@]}" --pedantic --fail-on error,warning "$1" \
    || fail "lintian finds errors or warnings in $1 (above)"
}

# The one package in build tree $1, whose path it prints.
made_package() {
  local made=("$1"/subarray-scan_*.deb)
  if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
    fail "cpack made no single package in $1"
  fi
  echo "${made[0]}"
}

# Makes the Debian package in build tree $1 and prints its path. SOURCE_DATE_EPOCH is left unset,
# as in a plain build from README, so the package must be reproducible without it.
make_package() {
  rm -f "$1"/*.deb
  (cd "$1" && quietly "make a package in $1 with cpack" env -u SOURCE_DATE_EPOCH cpack -G DEB) \
    || exit 1
  made_package "$1"
}

# Makes the package with README's lines, as they stand, in build-deb, and prints its path.
make_readme_package() {
  local line
  rm -f build-deb/*.deb
  for line in "${readme_package_lines[@]}"; do
    quietly "run README's line: $line" env -u SOURCE_DATE_EPOCH bash -c "$line"
  done
  made_package build-deb
}

# The time stamps of package $1's members, one line each, in UTC.
package_stamps() {
  dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -t -v --full-time | awk '{ print $4, $5 }' | sort -u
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

  # One version: the package's, its file name's, its changelog's latest entry's and the
  # project's (CMakeLists.txt, as the tree's cache holds it).
  local tree version project_version changelog_version
  tree=$(cd "$(dirname "$package")" && pwd)
  version=$(dpkg-deb --field "$package" Version)
  changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
  if [ "$version" != "$changelog_version" ] || [ "$version" != "$project_version" ] \
     || [[ ${package##*/} != subarray-scan_"$version"_"$architecture".deb ]]; then
    fail "$package is version '$version', its changelog's latest entry '$changelog_version' and \
the project '$project_version': all must be one, and the package named for it"
  fi

  # Every member is stamped with the release's date, which the changelog's latest entry gives.
  local released stamps
  released=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%F %T')
  stamps=$(package_stamps "$package")
  [ "$stamps" = "$released" ] || fail "$package's members are stamped '$stamps', not '$released'"

  # Depends is what dpkg-shlibdeps computes for the packaged program, with the private folder of
  # the target's libraries that a cross build gives it (cmake/packaging.cmake).
  local program=$unpacked/usr/bin/subarray-scan depends computed private=()
  [ ! -d "$tree/target-shlibs/lib" ] || private=(-l"$tree/target-shlibs/lib")
  mkdir -p "$scratch/shlibdeps/debian"
  : >"$scratch/shlibdeps/debian/control"
  computed=$(cd "$scratch/shlibdeps" && dpkg-shlibdeps -O "${private[@]}" "$program" \
    2>"$scratch/shlibdeps.log") || fail "dpkg-shlibdeps cannot compute $program's dependencies:" \
    "$(cat "$scratch/shlibdeps.log")"
  computed=${computed#shlibs:Depends=}
  depends=$(dpkg-deb --field "$package" Depends)
  if [ -z "$depends" ] || [ "$depends" != "$computed" ]; then
    fail "$package says 'Depends: $depends', where dpkg-shlibdeps computes '$computed' for its \
program"
  fi

  check_no_comment_section "$program"
  # The C library that the program was linked against, as the tree's compiler finds it (CMake
  # records the compiler there, a cross build's from its toolchain file too).
  local compiler
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' \
    "$tree"/CMakeFiles/*/CMakeCXXCompiler.cmake)
  [ -n "$compiler" ] || fail "$tree records no C++ compiler (CMakeFiles/*/CMakeCXXCompiler.cmake)"
  check_hardening "$program" "$("$compiler" -print-file-name=libc.so.6)"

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
