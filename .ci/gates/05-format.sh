# checks: the sources are as this Debian release's own clang-format writes them
# proof misformatted: printf 'int  planted_misformat ;\n' >>src/subarray_scan.cpp => would change the lines above
# proof no-sources: rm tests/stdout_probe.cpp => git tracks no C++ source to check
# The unversioned clang-format is the release's own (14 on Debian 12, 19 on Debian 13), so that
# nothing but a move to another release brings new verdicts into an unchanged tree.
# needs: git clang-format
source "$(dirname "$0")/../lib/common.sh"

mapfile -t sources < <(git ls-files -- "${proof_files[@]:-.}" | grep -E '\.(cpp|hpp)$' || true)
[ ${#sources[@]} -gt 0 ] || fail "git tracks no C++ source to check"
step "$(clang-format --version) over ${#sources[@]} C++ sources"
clang-format --dry-run --Werror "${sources[@]}" \
  || fail "clang-format would change the lines above; clang-format -i FILE rewrites FILE as it \
wants it"
