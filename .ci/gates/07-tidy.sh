# checks: this Debian release's own clang-tidy finds nothing in src/ and tests/
source "$(dirname "$0")/../lib/common.sh"

need_command git git
version=$(analyser_version)
need_command "clang-tidy-$version" "clang-tidy-$version"
need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_package libgtest-dev libseccomp-dev
install_missing

# The dev preset writes the compile commands that clang-tidy reads.
cmake --preset dev >"$scratch/configure.log" 2>&1 \
  || fail "cannot configure the dev preset; cmake said:" "$(cat "$scratch/configure.log")"

step "clang-tidy-$version over src/ and tests/"
# Its "N warnings generated." lines count what it finds in headers outside the project and
# leaves unshown; they are left out here too.
echo "(clang-tidy's 'N warnings generated.' lines, about headers outside the project, are left out)"
git ls-files -z 'src/*.cpp' 'tests/*.cpp' \
  | xargs -0 -n 1 -P "$(nproc)" "clang-tidy-$version" -p build/dev --quiet 2>&1 \
  | sed '/^[0-9][0-9]* warnings\{0,1\} generated\.$/d' \
  || fail "clang-tidy-$version reports the findings above"
