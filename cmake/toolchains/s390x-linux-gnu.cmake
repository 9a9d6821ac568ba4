# Cross build for IBM Z (Debian's s390x), big-endian, run under qemu-s390x:
#   cmake -S . -B build-s390x --toolchain cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SUBARRAY_SCAN_TRIPLET s390x-linux-gnu)
set(SUBARRAY_SCAN_DEBIAN_ARCHITECTURE s390x)
set(SUBARRAY_SCAN_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
