# checks: this Debian release's own clang-tidy finds nothing in src/ and tests/
# proof finding-in-src: printf 'namespace { int* planted_null() { return 0; } }\n' >>src/subarray_scan.cpp => reports the findings above
# proof unbuilt-source: printf 'int planted_unbuilt;\n' >src/planted.cpp => the dev build compiles none of these
# proof finding-in-tests: printf 'namespace { int* planted_null() { return 0; } }\n' >>tests/scan_test.cpp => reports the findings above
# The unversioned clang-tidy is the release's own (14 on Debian 12, 19 on Debian 13), as for
# the format gate.
# needs: git cmake ninja-build g++ clang-tidy libgtest-dev libseccomp-dev
source "$(dirname "$0")/../lib/common.sh"

# The dev preset writes the compile commands that clang-tidy reads.
quietly "configure the dev preset" cmake --preset dev

# A configuration that quietly checks little, or reports without failing, would pass any tree:
# the sources and the tests must each be checked by every group that .clang-tidy enables (a
# group it turns off goes from this list too, with its reason there), with every finding an
# error.
groups=(bugprone cert clang-analyzer cppcoreguidelines misc modernize performance portability
        readability)
for file in src/main.cpp tests/scan_test.cpp; do
  enabled=$(clang-tidy -p build/dev --list-checks "$file")
  for group in "${groups[@]}"; do
    grep -q "^    $group-" <<<"$enabled" || fail "clang-tidy checks $file with no \
$group-* check; is .clang-tidy (or tests/.clang-tidy) still read, with its groups?"
  done
  config=$(clang-tidy -p build/dev --dump-config "$file") \
    || fail "clang-tidy cannot show its configuration for $file"
  grep -qx "WarningsAsErrors: *'\*'" <<<"$config" \
    || fail "clang-tidy does not make every finding in $file an error (WarningsAsErrors)"
done

# run-clang-tidy checks what the dev build compiles; every C++ source under src/ and tests/ that
# git tracks must be among it, so that a source left out of the build cannot pass unchecked.
mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'tests/*.cpp')
# On a planted fault, only the files that it changed are checked.
checked="^$PWD/(src|tests)/"
[ ${#proof_files[@]} -eq 0 ] || checked="^$PWD/($(IFS='|'; echo "${proof_files[*]}"))\$"
compile_commands=$(<build/dev/compile_commands.json)
unlisted=()
for source in "${sources[@]}"; do
  [[ $compile_commands == *"\"file\": \"$PWD/$source\""* ]] || unlisted+=("$source")
done
[ ${#unlisted[@]} -eq 0 ] || fail "the dev build compiles none of these C++ sources, so \
clang-tidy would leave them out:" "${unlisted[@]}"
step "run-clang-tidy over what the dev build compiles in src/ and tests/"
# Its "N warnings generated." lines count what it finds in headers outside the project and
# leaves unshown; they are left out here too.
run-clang-tidy -clang-tidy-binary "$(command -v clang-tidy)" -p build/dev \
  -quiet "$checked" 2>&1 | sed '/^[0-9][0-9]* warnings\{0,1\} generated\.$/d' \
  || fail "clang-tidy reports the findings above"
