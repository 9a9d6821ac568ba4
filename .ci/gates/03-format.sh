# checks: the sources are as this Debian release's own clang-format writes them
# proof: printf 'int  planted_misformat ;\n' >>src/subarray_scan.cpp => would change the lines above
source "$(dirname "$0")/../lib/common.sh"

need_command git git
version=$(analyser_version)
need_command "clang-format-$version" "clang-format-$version"
install_missing

mapfile -t sources < <(git ls-files -- "${proof_files[@]:-.}" | grep -E '\.(cpp|hpp)$' || true)
[ ${#sources[@]} -gt 0 ] || fail "git tracks no C++ source to check"
step "clang-format-$version over ${#sources[@]} C++ sources"
"clang-format-$version" --dry-run --Werror "${sources[@]}" \
  || fail "clang-format-$version would change the lines above; clang-format-$version -i FILE \
rewrites FILE as it wants it"
