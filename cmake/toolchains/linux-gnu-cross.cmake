# What the cross toolchain files share: Debian's cross compilers for the GNU triplet
# SUBARRAY_SCAN_TRIPLET, the C and C++ libraries that they bring under /usr/TRIPLET, and qemu's
# user-mode emulator SUBARRAY_SCAN_QEMU, through which CTest and the program tests run what is
# built. Each file also gives SUBARRAY_SCAN_DEBIAN_ARCHITECTURE, Debian's name for the machine,
# by which the tests fetch the target's libseccomp (cmake/cross_target_libraries.cmake).
#
# Everything comes from packages of the building machine's own architecture: nothing of the
# target's is installed (HACKING.md, "Cross builds", says why).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${SUBARRAY_SCAN_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SUBARRAY_SCAN_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${SUBARRAY_SCAN_TRIPLET})

# Libraries, headers and packages only from the target's folder, never the building machine's
# (its seccomp.h); programs only from the building machine.
set(CMAKE_FIND_ROOT_PATH /usr/${SUBARRAY_SCAN_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The emulator finds the target's loader and libraries in the toolchain's folder.
find_program(SUBARRAY_SCAN_QEMU_PROGRAM ${SUBARRAY_SCAN_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUBARRAY_SCAN_QEMU_PROGRAM} -L /usr/${SUBARRAY_SCAN_TRIPLET})
