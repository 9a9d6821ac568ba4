# What the cross toolchain files share: Debian's cross compilers for the GNU triplet
# SUBARRAY_SCAN_TRIPLET, the C and C++ libraries that they bring under /usr/TRIPLET, and qemu's
# user-mode emulator SUBARRAY_SCAN_QEMU, through which CTest and the program tests run what is
# built. Each file also gives SUBARRAY_SCAN_DEBIAN_ARCHITECTURE, Debian's name for the machine:
# the tests fetch the target's libraries by it (cmake/target_packages.cmake), and Debian's build
# flags are that machine's.
#
# Everything comes from packages of the building machine's own architecture: nothing of the
# target's is installed (HACKING.md, "Cross builds", says why). Libraries that the cross compilers
# do not bring (GoogleTest, libseccomp) the tests build or fetch into the build tree themselves
# (tests/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${SUBARRAY_SCAN_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SUBARRAY_SCAN_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${SUBARRAY_SCAN_TRIPLET})
# Recorded in the cache for the scripts that read a cross tree (tests/cross/run_on_kernel.sh).
set(SUBARRAY_SCAN_TRIPLET ${SUBARRAY_SCAN_TRIPLET}
    CACHE STRING "The GNU triplet of the machine this tree is built for")

# Libraries, headers and packages only from the target's folder, never the building machine's
# (its seccomp.h, or a target's multiarch library left over from an older set-up); programs only
# from the building machine.
set(SUBARRAY_SCAN_TARGET_ROOT /usr/${SUBARRAY_SCAN_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${SUBARRAY_SCAN_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SUBARRAY_SCAN_QEMU_PROGRAM ${SUBARRAY_SCAN_QEMU})
if(NOT SUBARRAY_SCAN_QEMU_PROGRAM)
  message(FATAL_ERROR "${SUBARRAY_SCAN_QEMU} was not found. Install it (Debian: qemu-user).")
endif()

# The emulator looks for the target's loader and libraries under its -L folder first, and falls
# back to the building machine's own paths for any it does not find there. Given the toolchain's
# folder itself, the loader would still find a target's multiarch libc left in /lib/TRIPLET, and
# a program whose loader and libc differ hangs in forked children. So -L names a folder of the
# build tree that holds the loader and both library folders, all pointing at the toolchain's
# copies.
if(NOT CMAKE_IN_TRY_COMPILE)
  set(SUBARRAY_SCAN_QEMU_ROOT ${CMAKE_BINARY_DIR}/qemu-root)
  file(GLOB target_loaders ${SUBARRAY_SCAN_TARGET_ROOT}/lib/ld*.so.[0-9])
  if(NOT target_loaders)
    message(FATAL_ERROR
        "${SUBARRAY_SCAN_TARGET_ROOT}/lib holds no loader. Install the cross compiler "
        "(Debian: g++-${SUBARRAY_SCAN_TRIPLET}).")
  endif()
  file(MAKE_DIRECTORY ${SUBARRAY_SCAN_QEMU_ROOT}/lib ${SUBARRAY_SCAN_QEMU_ROOT}/usr/lib)
  foreach(loader IN LISTS target_loaders)
    get_filename_component(loader_name ${loader} NAME)
    file(CREATE_LINK ${loader} ${SUBARRAY_SCAN_QEMU_ROOT}/lib/${loader_name} SYMBOLIC)
  endforeach()
  foreach(folder IN ITEMS lib usr/lib)
    file(CREATE_LINK ${SUBARRAY_SCAN_TARGET_ROOT}/lib
        ${SUBARRAY_SCAN_QEMU_ROOT}/${folder}/${SUBARRAY_SCAN_TRIPLET} SYMBOLIC)
  endforeach()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUBARRAY_SCAN_QEMU_PROGRAM} -L ${SUBARRAY_SCAN_QEMU_ROOT})
endif()
