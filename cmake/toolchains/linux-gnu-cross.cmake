# What the cross toolchain files share: Debian's cross compiler for the GNU triplet
# SUBARRAY_SCAN_TRIPLET, the libraries that Debian's multiarch installs for it (libgtest-dev:ARCH
# and the like, under /usr/lib/TRIPLET), and qemu's user-mode emulator SUBARRAY_SCAN_QEMU, through
# which CTest and the program tests run what is built.
#
# The emulator is run without -L: the multiarch packages put the foreign loader and libraries
# where it looks for them by default, and mixing the cross compiler's own copies in with them
# breaks forked children.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${SUBARRAY_SCAN_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${SUBARRAY_SCAN_TRIPLET})

find_program(SUBARRAY_SCAN_QEMU_PROGRAM ${SUBARRAY_SCAN_QEMU})
if(NOT SUBARRAY_SCAN_QEMU_PROGRAM)
  message(FATAL_ERROR "${SUBARRAY_SCAN_QEMU} was not found. Install it (Debian: qemu-user).")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUBARRAY_SCAN_QEMU_PROGRAM})
