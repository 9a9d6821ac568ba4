# checks: the source tarball: what git tracks, in one folder, and README's run command works from it
source "$(dirname "$0")/../lib/common.sh"

need_command git git
need_readme_packages
need_command xz xz-utils
install_missing

cmake -S . -B build -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 \
  || fail "cannot configure build; cmake said:" "$(cat "$scratch/configure.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
tarball=build/subarray-scan-$version.tar.xz
rm -f build/subarray-scan-*.tar*
step "the package_source target"
cmake --build build --target package_source >"$scratch/package_source.log" 2>&1 \
  || fail "package_source failed; it said:" "$(cat "$scratch/package_source.log")"
[ -f "$tarball" ] || fail "package_source made no $tarball"
[ "$(find build -maxdepth 1 -name 'subarray-scan-*.tar*' | wc -l)" -eq 1 ] \
  || fail "package_source made more than one archive"
listed=$(tar -tJf "$tarball" | grep -v '/$' | sort)
tracked=$(git ls-files | sed "s|^|subarray-scan-$version/|" | sort)
[ "$listed" = "$tracked" ] || fail "the source tarball differs from what git tracks:" \
  "$(diff <(echo "$tracked") <(echo "$listed"))"

run_command=$(readme_command 1)
step "README's run command in the unpacked tarball"
tar -xJf "$tarball" -C "$scratch"
(cd "$scratch/subarray-scan-$version" && bash -c "$run_command") | tee "$scratch/run.log" \
  || fail "README's run command failed in the unpacked tarball (above)"
expect_answer "README's run command in the unpacked tarball" "$(tail -n 1 "$scratch/run.log")"
