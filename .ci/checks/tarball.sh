#!/usr/bin/env bash
# README's tarball command, in the quick start's tree (configured before git was installed),
# writes the tarball that README names, which holds the commit's files under one folder; and
# README's run command works from it unpacked.
source "$(dirname "$0")/lib.sh"
run=$(readme_line 'cmake -S \. -B build ')
make=$(readme_line 'cmake --build build --target package_source')
top_entry
named=$(grep -o -m 1 'build/subarray-scan-<version>[^`]*' README.md) \
  || fail "README.md names no tarball 'build/subarray-scan-<version>...'"
made=${named/<version>/$version}
# A proof's clone, where the quick start has not run, configures its own.
[ -d build ] || sh -c "$run" >/dev/null
rm -f "$made"
sh -c "$make"
held=$(tar -tzf "$made" | grep -v '/$' | sort)
files=$(git ls-tree -r --name-only HEAD | sed "s|^|subarray-scan-$version/|" | sort)
[ "$held" = "$files" ] || fail "the tarball does not hold the commit's files under one folder \
(< the commit, > the tarball): $(diff <(echo "$files") <(echo "$held"))"
rm -rf build-tarball && mkdir build-tarball
tar -xzf "$made" -C build-tarball
answer=$(cd "build-tarball/subarray-scan-$version" && sh -c "$run") \
  || fail "README's run command failed in the unpacked tarball (above)"
[ "${answer##*$'\n'}" = 6 ] || fail "README's run command printed '${answer##*$'\n'}' there"
