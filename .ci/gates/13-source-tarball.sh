# checks: the source tarball: what git tracks, in one folder, even where untracked and ignored
# files lie about, and README's run command works from it
source "$(dirname "$0")/../lib/common.sh"

need_command git git
need_readme_packages
need_command xz xz-utils
install_missing

# The tree as it stands, with what a working tree gathers planted in it for the length of the
# gate: an untracked file beside the sources, one among them, and an ignored build tree. None of
# them may reach the tarball.
planted=(notes-planted-by-ci.txt src/draft-planted-by-ci.cpp build-planted-by-ci/CMakeCache.txt)
for file in "${planted[@]}"; do
  [ ! -e "$file" ] || fail "$file is in the way of a file that this gate plants; remove it"
done
trap 'rm -rf "$scratch" "${planted[@]}" build-planted-by-ci' EXIT
for file in "${planted[@]}"; do
  mkdir -p "$(dirname "$file")"
  echo "planted by the source-tarball gate" >"$file"
done
for file in "${planted[@]}"; do
  [ -n "$(git status --porcelain --ignored -- "$file")" ] \
    || fail "the planted $file is not untracked or ignored"
done

tree=$scratch/build
quietly "configure $tree" cmake -S . -B "$tree" -DBUILD_TESTING=OFF
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
tarball=$tree/subarray-scan-$version.tar.xz
step "the package_source target, with ${planted[*]} planted"
quietly "make the source tarball" cmake --build "$tree" --target package_source
[ -f "$tarball" ] || fail "package_source made no $tarball"
[ "$(find "$tree" -maxdepth 1 -name 'subarray-scan-*.tar*' | wc -l)" -eq 1 ] \
  || fail "package_source made more than one archive"
listed=$(tar -tJf "$tarball" | grep -v '/$' | sort)
tracked=$(git ls-files | sed "s|^|subarray-scan-$version/|" | sort)
[ "$listed" = "$tracked" ] || fail "the source tarball differs from what git tracks \
(< tracked, > in the tarball):" "$(diff <(echo "$tracked") <(echo "$listed") | grep '^[<>]')"

run_command=$(readme_command 1)
step "README's run command in the unpacked tarball"
tar -xJf "$tarball" -C "$scratch"
(cd "$scratch/subarray-scan-$version" && bash -c "$run_command") | tee "$scratch/run.log" \
  || fail "README's run command failed in the unpacked tarball (above)"
expect_answer "README's run command in the unpacked tarball" "$(tail -n 1 "$scratch/run.log")"
