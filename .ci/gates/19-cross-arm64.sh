# checks: the arm64 cross build, warnings as errors: its tests under qemu-user; and HACKING's
# lines for it: its set-up lines and its purge line (as root, in a fresh system), and its
# configure line
# proof warning: printf 'namespace { int planted_unused; }\n' >>src/subarray_scan.cpp && sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/if(FALSE)/' CMakeLists.txt => [-Werror=unused-variable]
# proof no-tests: sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/if(FALSE)/' CMakeLists.txt => No tests were found
# proof stray-skip: sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/add_test(NAME planted_skip COMMAND subarray-scan)\nset_tests_properties(planted_skip PROPERTIES SKIP_REGULAR_EXPRESSION 6)\nif(FALSE)/' CMakeLists.txt => and not only for rows whose
# proof hacking-set-up-line: sed -i 's/^apt-get update && apt-get install g++-aarch64-linux-gnu /&no-such-package /' HACKING.md => Unable to locate package no-such-package
# proof hacking-purge-line: sed -i "s/apt-get purge '?architecture(arm64)'/apt-get purge '?architecture(arm64'/" HACKING.md => Couldn't find any package by glob
# proof hacking-configure-line: sed -i 's|--toolchain cmake/toolchains/aarch64-linux-gnu.cmake`|--toolchain cmake/toolchains/arm64.cmake`|' HACKING.md => Could not find toolchain file
# needs: arch:arm64 arch:s390x cmake ninja-build dpkg-dev googletest qemu-user gcc-aarch64-linux-gnu
# needs: g++-aarch64-linux-gnu
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
emulated_cross_gate arm64
