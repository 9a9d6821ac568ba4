# checks: README's "optimised, whatever generator": its run command, under Unix Makefiles, Ninja
# and Ninja Multi-Config, compiles the program optimised (as the build's own compile line shows)
# and puts it where README runs it
# proof debug-build-type: sed -i 's/set(CMAKE_BUILD_TYPE Release CACHE/set(CMAKE_BUILD_TYPE Debug CACHE/' CMakeLists.txt => compiles src/main.cpp unoptimised
# proof multi-config-debug: sed -i 's/set(CMAKE_DEFAULT_BUILD_TYPE Release /set(CMAKE_DEFAULT_BUILD_TYPE Debug /' CMakeLists.txt => under the generator Ninja Multi-Config, failed
# needs: cmake make ninja-build g++
source "$(dirname "$0")/../lib/common.sh"

# In a clone of its own, since README's command makes build/, which other gates read.
git clone --quiet . "$scratch/tree"
cd "$scratch/tree"
run_command=$(readme_command 1)
for generator in 'Unix Makefiles' Ninja 'Ninja Multi-Config'; do
  rm -rf build
  said=$(CMAKE_GENERATOR=$generator VERBOSE=1 bash -c "$run_command" 2>&1) \
    || fail "README's run command, under the generator $generator, failed:" "$said"
  expect_answer "README's run command, under the generator $generator," "${said##*$'\n'}"
  compile=$(grep -e '-c [^ ]*/src/main\.cpp$' <<<"$said") || fail "the verbose build under the \
generator $generator shows no compile of src/main.cpp:" "$said"
  [[ " $compile " == *' -O3 '* ]] || fail "README's run command, under the generator $generator, \
compiles src/main.cpp unoptimised (without Release's -O3):" "$compile"
  step "under $generator: the program is optimised, and where README runs it"
done
