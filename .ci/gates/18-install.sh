# checks: a plain `cmake --install --prefix` under umask 022 gives a user other than its owner a
# program that runs, a manual page that man reads and a copyright file, in the folders that
# GNUInstallDirs names (a packager's CMAKE_INSTALL_MANDIR too); and a stripped install into an
# absolute program folder runs; README's removal line removes exactly what the install listed,
# under a prefix with a space (.ci/checks/removal-line.sh); and after README's man-db line, man
# finds the page of an install under a prefix on the PATH (.ci/checks/man-after-man-db.sh)
# proof closed-page-mode: sed -i 's|/man1)|/man1 PERMISSIONS OWNER_READ OWNER_WRITE)|' doc/CMakeLists.txt => modes that keep other users out
# proof fixed-man-folder: sed -i 's|${CMAKE_INSTALL_MANDIR}/man1)|share/man/man1)|' doc/CMakeLists.txt => no manual page subarray-scan.1 was installed in
# proof fixed-bin-folder: sed -i 's|RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})|RUNTIME DESTINATION bin)|' src/CMakeLists.txt => must take its folder from CMAKE_INSTALL_BINDIR
# proof old-removal-line: sed -i 's|^xargs .* build/install_manifest.txt$|xargs rm < build/install_manifest.txt|' README.md => left these files of an install under a prefix with a space
# proof page-outside-mandir: sed -i 's|${CMAKE_INSTALL_MANDIR}/man1)|${CMAKE_INSTALL_DATADIR}/subarray-scan/man1)|' doc/CMakeLists.txt => finds no page
# needs: git man-db README:install
source "$(dirname "$0")/../lib/common.sh"

bash .ci/checks/removal-line.sh
bash .ci/checks/man-after-man-db.sh

umask 022
tree=$scratch/build prefix=$scratch/prefix
step "cmake --install --prefix with CMAKE_INSTALL_MANDIR=man, a packager's choice"
quietly "configure $tree" cmake -S . -B "$tree" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_MANDIR=man
quietly "build $tree" cmake --build "$tree"
quietly "install into $prefix" cmake --install "$tree" --prefix "$prefix"
check_installed_for_user "$prefix" bin man share/doc/subarray-scan
user=nobody
is_root || user=$(id -un)
step "the program, its manual page and its copyright file work for $user"

absolute_bindir=/opt/subarray-scan-check/bin
step "cmake --install --strip with CMAKE_INSTALL_BINDIR=$absolute_bindir"
quietly "configure $tree" cmake -S . -B "$tree" -DCMAKE_INSTALL_BINDIR="$absolute_bindir"
quietly "build $tree" cmake --build "$tree"
status=0
env DESTDIR="$scratch/staged" cmake --install "$tree" --strip >"$scratch/install.log" 2>&1 \
  || status=$?
installed=$scratch/staged$absolute_bindir/subarray-scan
if [ ! -x "$installed" ]; then
  went=$(find "$scratch/staged" -type f -name subarray-scan -printf '/%P\n')
  fail "the install put the program in ${went:-no folder at all}, not in $absolute_bindir: \
install() must take its folder from CMAKE_INSTALL_BINDIR. The install said:" \
    "$(cat "$scratch/install.log")"
fi
[ "$status" -eq 0 ] || fail "the stripped install failed; it said:" "$(cat "$scratch/install.log")"
expect_answer "the program installed in $absolute_bindir" "$("$installed")"
