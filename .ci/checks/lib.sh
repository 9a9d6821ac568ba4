# shellcheck shell=bash
# What the check scripts share. Each sources it first, at the top of the tree under test.
set -euo pipefail
check=$(basename "$0" .sh)
fail() { echo "$check: $*" >&2; exit 1; }

# README's first line that starts with the extended regular expression $1, without its comment.
readme_line() {
  sed -En "/^$1/{s/ +#.*//;p;q;}" README.md | grep . || fail "README.md has no line that starts \
with '$1'"
}

# Sets debian_flags to the cmake options that build an optimised tree with Debian's build flags
# for machine $1 (this one's where it is empty), as the package is built: CPPFLAGS folded in,
# since CMake reads none, and all in place of CMake's own Release flags, so that Debian's -O2 is
# in force.
debian_flags() {
  local ask=(env DEB_HOST_ARCH="${1:-$(dpkg --print-architecture)}" dpkg-buildflags --get)
  # shellcheck disable=SC2034 # the caller's
  debian_flags=("-DCMAKE_CXX_FLAGS_RELEASE=$("${ask[@]}" CPPFLAGS) $("${ask[@]}" CXXFLAGS)"
                "-DCMAKE_EXE_LINKER_FLAGS=$("${ask[@]}" LDFLAGS)")
}

# Sets version and release_day (YYYY-MM-DD) from doc/changelog's top entry.
# shellcheck disable=SC2034 # the caller's
top_entry() {
  version=$(sed -n '1s/^subarray-scan (\([^)]*\)).*/\1/p' doc/changelog)
  release_day=$(date -u -d "$(sed -n '/^ -- /{s/.*>  //p;q;}' doc/changelog)" +%F)
}
