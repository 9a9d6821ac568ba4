# checks: the sources are as this Debian release's own clang-format writes them
source "$(dirname "$0")/../lib/common.sh"

need_command git git
version=$(analyser_version)
need_command "clang-format-$version" "clang-format-$version"
install_missing

step "clang-format-$version over the C++ sources"
git ls-files -z '*.cpp' '*.hpp' | xargs -0 "clang-format-$version" --dry-run --Werror \
  || fail "clang-format-$version would change the lines above; clang-format-$version -i FILE \
rewrites a file so"
