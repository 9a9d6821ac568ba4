# checks: the source tarball that README names: what git tracks, under one folder named for the
# version, with modes 0644 and 0755; README's run command works from it; and there, where no git
# checkout is, package_source says that it cannot make one; and, as root, a tree configured
# where git could not be found makes it once git is there (.ci/checks/tarball-after-git.sh)
# proof export-ignore: printf 'HACKING.md export-ignore\n' >.gitattributes => differs from what git tracks
# proof maker-umask: sed -i 's/-c tar.umask=0022 //' cmake/source_tarball.cmake => have modes of their maker's
# proof git-looked-up-at-configure: git show f2482ed:cmake/source_tarball.cmake >cmake/source_tarball.cmake => configured before git was there
# needs: git dpkg-dev README:install
source "$(dirname "$0")/../lib/common.sh"

tree=$scratch/build
quietly "configure $tree" cmake -S . -B "$tree" -DBUILD_TESTING=OFF
version=$(dpkg-parsechangelog -S Version)
# README's name for it, with its placeholder filled in.
named=$(grep -o "\`build/subarray-scan-<version>[^\`]*\`" README.md) \
  || fail "README.md names no source tarball (build/subarray-scan-<version>...)"
named=${named//\`/}
tarball=$tree/${named#build/}
tarball=${tarball/<version>/$version}
step "the package_source target, which README says writes $named"
quietly "make the source tarball" cmake --build "$tree" --target package_source
[ -f "$tarball" ] || fail "package_source made no $tarball, which README names"
listed=$(tar -tzf "$tarball" | grep -v '/$' | sort)
tracked=$(git ls-files | sed "s|^|subarray-scan-$version/|" | sort)
[ "$listed" = "$tracked" ] || fail "the source tarball differs from what git tracks \
(< tracked, > in the tarball):" "$(diff <(echo "$tracked") <(echo "$listed") | grep '^[<>]')"
modes=$(tar -tvzf "$tarball" | awk '$1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" \
  && $1 != "drwxr-xr-x" && $1 != "lrwxrwxrwx" { print }')
[ -z "$modes" ] || fail "these members of the source tarball have modes of their maker's:" "$modes"

run_command=$(readme_command 1)
step "README's run command in the unpacked tarball"
tar -xzf "$tarball" -C "$scratch"
unpacked=$scratch/subarray-scan-$version
(cd "$unpacked" && bash -c "$run_command") | tee "$scratch/run.log" \
  || fail "README's run command failed in the unpacked tarball (above)"
expect_answer "README's run command in the unpacked tarball" "$(tail -n 1 "$scratch/run.log")"
step "package_source in the unpacked tarball, which is no git checkout"
said=$(cmake --build "$unpacked/build" --target package_source 2>&1) \
  && fail "package_source made a tarball where no git checkout is:" "$said"
[[ $said == *'Cannot make the source tarball: '*' is not a git checkout'* ]] \
  || fail "package_source fails where no git checkout is, without saying why:" "$said"
grep 'Cannot make' <<<"$said"

if is_root; then
  bash .ci/checks/tarball-after-git.sh
else
  step "(a tree configured where git could not be found is tried as root only)"
fi
