#!/usr/bin/env bash
# Usage: bash .ci/in-fresh-system.sh [CHECK...], what .ci/run runs as root in a fresh minimal
# system, on the clone that it made there: README's install line, the quick start on what that
# installed and nothing more, one apt transaction for every other check's tools, and then CTest
# over the other checks, side by side (.ci/CMakeLists.txt), and over their proofs on Debian 12
# alone: a proof shows that its check's own command can fail on its fault, whatever the release.
cd "$(dirname "$0")/.."
source .ci/checks/lib.sh
# Nothing of arm64 or s390x is installed: the cross builds fetch their target's libseccomp-dev
# from those lists (cmake/cross_target_libraries.cmake). iproute2: Debian 13's sbuild brings the
# build's loopback up with ip, which it only recommends.
tools=(git build-essential debhelper dpkg-dev ninja-build clang clang-format clang-tidy shellcheck
  valgrind man-db sbuild uidmap iproute2 piuparts autopkgtest lintian blhc reprotest faketime
  diffoscope-minimal disorderfs googletest qemu-user g++-aarch64-linux-gnu g++-s390x-linux-gnu)
install_line=$(readme_line 'apt-get update && apt-get install ')
echo "README's install line: $install_line"
sh -c "$install_line" >/tmp/readme-install.log 2>&1 \
  || fail "README's install line failed; it said: $(tail -n 20 /tmp/readme-install.log)"
cmake -S .ci -B build-ci >/dev/null
names=$(IFS='|' && echo "$*")
selected="^(${names:-.*})(/.*)?\$"

# Fetched, not installed, while the quick start runs.
(dpkg --add-architecture arm64 && dpkg --add-architecture s390x && apt-get update -q \
  && apt-get install -q --download-only "${tools[@]}") >/tmp/tools.log 2>&1 &
fetching=$!
if [[ quick-start =~ $selected ]]; then
  ctest --test-dir build-ci --tests-regex '^quick-start$' --output-on-failure
fi
{ wait "$fetching" && apt-get install -q "${tools[@]}" >>/tmp/tools.log 2>&1; } \
  || fail "cannot install the checks' tools; apt said: $(tail -n 20 /tmp/tools.log)"
left_out='^quick-start$'
[ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = bookworm ] || left_out+='|/'
ctest --test-dir build-ci --tests-regex "$selected" --exclude-regex "$left_out" \
  --parallel "$(nproc)" --output-on-failure --no-tests=error
