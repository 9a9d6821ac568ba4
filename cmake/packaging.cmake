# The Debian package, made by `cpack -G DEB` from the install rules: the program, its manual page,
# and the copyright file and changelog that every Debian package carries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The subarray-scan authors")
set(CPACK_PACKAGE_CONTACT "${SUBARRAY_SCAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "print the most non-zero values in any range of a fixed sample")
# The extended description, wrapped as Debian wants it: lines under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "subarray-scan holds a fixed sample of ten integers, examines every contiguous"
    "range of it, counts the non-zero values in each range and prints the largest"
    "count as one decimal line: 6 for its sample."
    ""
    "It reads no arguments, standard input, environment or files, so every run"
    "prints the same line. A line that cannot be written, on a full disk or a"
    "closed standard output, is reported on standard error with exit status 1.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUBARRAY_SCAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
