# The Debian package's checks, shared by the gates that make one. Source it after common.sh.
# shellcheck disable=SC2154 # scratch and repository are common.sh's, which every gate sources first

# On a planted fault, which shows in the package itself, the package is made without its tests.
[ -z "${CI_PROOF:-}" ] || export DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=nocheck

# README's Install lines, which the package gates run verbatim from the top of the tree: the one
# that reads the package lists and installs the build dependencies, the one that makes the
# package, and the one that installs it.
mapfile -t readme_package_lines < <(readme_package_commands README.md)
if [ ${#readme_package_lines[@]} -lt 3 ] \
   || [[ ${readme_package_lines[0]} != "apt-get update && apt-get build-dep "* ]] \
   || [[ ${readme_package_lines[1]} != "dpkg-buildpackage "* ]] \
   || [[ ${readme_package_lines[2]} != "apt-get install ../"* ]]; then
  fail "README.md's Install section lacks its package lines: 'apt-get update && apt-get \
build-dep ./', then \
'dpkg-buildpackage ...', then 'apt-get install ../...deb'"
fi
# The line that makes the package, without its comment and the blanks before it.
readme_build_line=${readme_package_lines[1]%%#*}
readme_build_line=${readme_build_line%"${readme_build_line##*[! ]}"}

# Makes the package in the tree in folder $1 with dpkg-buildpackage and options $2..., and prints
# its path: it lands beside the tree, in the parent folder. SOURCE_DATE_EPOCH is the caller's, as
# in a user's build.
build_package() {
  local tree=$1
  shift
  rm -f "$tree"/../subarray-scan_*.deb
  (cd "$tree" && quietly "make the package in $tree: dpkg-buildpackage $*" \
    dpkg-buildpackage "$@") || exit 1
  made_package "$tree/.." "dpkg-buildpackage in $tree"
}

# Makes the package with README's line, as it stands, in this tree, and prints its path.
# Its log is kept, for check_package.
make_readme_package() {
  rm -f ../subarray-scan_*.deb
  logged "$scratch/package-build.log" "run README's line: $readme_build_line" \
    bash -c "$readme_build_line"
  made_package .. "README's line '$readme_build_line'"
}

# Prints the path of the one package in folder $1, which $2 made.
made_package() {
  local made=("$1"/subarray-scan_*.deb)
  if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
    fail "$2 made no single package in $(realpath "$1")"
  fi
  realpath "${made[0]}"
}

# The time stamps of package $1's members, one line each, in UTC.
package_stamps() {
  dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -t -v --full-time | awk '{ print $4, $5 }' | sort -u
}

# The manual page's own text, checked against what the program does, since no formatter or linter
# reads it so: every indented block (.RS) closed (.RE); its EXIT STATUS naming exactly the
# statuses that the program exits with, 0 and 1; and each example in EXAMPLES ("$ COMMAND" and
# the lines it prints) printing just that when run, with the program given as command prefix
# $2....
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

# Checks the package $1, made from this tree for this machine by make_readme_package.
check_package() {
  local package=$1 architecture
  architecture=$(dpkg --print-architecture)
  local unpacked=$scratch/unpacked
  rm -rf "$unpacked"
  [[ $package == *_"$architecture".deb ]] || fail "$package is not named for $architecture"
  [ "$(dpkg-deb --field "$package" Architecture)" = "$architecture" ] \
    || fail "$package says it is for $(dpkg-deb --field "$package" Architecture), not $architecture"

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

  # One version: the package's, its file name's, its changelog's latest entry's, and the one
  # that CMake gave the manual page's header.
  local page=$unpacked/usr/share/man/man1/subarray-scan.1.gz version changelog_version page_version
  version=$(dpkg-deb --field "$package" Version)
  changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  page_version=$(gzip -dc "$page" | sed -n 's/^\.TH .* "subarray\\-scan \([^"]*\)".*$/\1/p')
  if [ "$version" != "$changelog_version" ] || [ "$version" != "$page_version" ] \
     || [[ ${package##*/} != subarray-scan_"$version"_"$architecture".deb ]]; then
    fail "$package is version '$version', its changelog's latest entry '$changelog_version' and \
its manual page '$page_version': all must be one, and the package named for it"
  fi

  # Every member is stamped with the release's date, which the changelog's latest entry gives.
  local released stamps
  released=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%F %T')
  stamps=$(package_stamps "$package")
  [ "$stamps" = "$released" ] || fail "$package's members are stamped '$stamps', not '$released'"

  # Depends is what dpkg-shlibdeps computes for the packaged program, not a hand-written list.
  local program=$unpacked/usr/bin/subarray-scan depends computed
  mkdir -p "$scratch/shlibdeps/debian"
  : >"$scratch/shlibdeps/debian/control"
  computed=$(cd "$scratch/shlibdeps" && dpkg-shlibdeps -O "$program" 2>"$scratch/shlibdeps.log") \
    || fail "dpkg-shlibdeps cannot compute $program's dependencies:" \
      "$(cat "$scratch/shlibdeps.log")"
  computed=${computed#shlibs:Depends=}
  depends=$(dpkg-deb --field "$package" Depends)
  if [ -z "$depends" ] || [ "$depends" != "$computed" ]; then
    fail "$package says 'Depends: $depends', where dpkg-shlibdeps computes '$computed' for its \
program"
  fi

  check_hardening "$scratch/package-build.log" "$program"

  # Its answer and its failure on a full disk are the package's own tests' (debian/tests), which
  # the sbuild gate runs on the installed program.

  local man_warnings
  check_manual_page "$page" "$program"
  mandoc -T lint "$page" || fail "mandoc -T lint finds fault with the packaged manual page"
  man_warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || fail "man warns about the packaged manual page:" "$man_warnings"
  check_installed_for_user "$unpacked" usr/bin usr/share/man usr/share/doc/subarray-scan
  step "$package: named and marked for $architecture," \
    "$(dpkg-deb --field "$package" Depends | sed 's/^/Depends: /'), its files, changelog," \
    "version, time stamps, hardening and manual page as expected, and usable by nobody"
}
