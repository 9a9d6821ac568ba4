# Cross build for 64-bit Arm (Debian's arm64), little-endian, run under qemu-aarch64:
#   cmake -S . -B build-arm64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SUBARRAY_SCAN_TRIPLET aarch64-linux-gnu)
set(SUBARRAY_SCAN_DEBIAN_ARCHITECTURE arm64)
set(SUBARRAY_SCAN_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
