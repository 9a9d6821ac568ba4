# checks: the s390x cross build, warnings as errors: its tests under qemu-user; and HACKING's
# lines for it (arm64's, made s390x's as HACKING says)
# proof warning: printf 'namespace { int planted_unused; }\n' >>src/subarray_scan.cpp && sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/if(FALSE)/' CMakeLists.txt => [-Werror=unused-variable]
# proof no-tests: sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/if(FALSE)/' CMakeLists.txt => No tests were found
# proof stray-skip: sed -i 's/^if(PROJECT_IS_TOP_LEVEL AND BUILD_TESTING)$/add_test(NAME planted_skip COMMAND subarray-scan)\nset_tests_properties(planted_skip PROPERTIES SKIP_REGULAR_EXPRESSION 6)\nif(FALSE)/' CMakeLists.txt => and not only for rows whose
# needs: arch:arm64 arch:s390x cmake ninja-build dpkg-dev googletest qemu-user gcc-s390x-linux-gnu
# needs: g++-s390x-linux-gnu
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
emulated_cross_gate s390x
