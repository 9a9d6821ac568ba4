# checks: a stripped install into an absolute program folder runs and has no .comment section
source "$(dirname "$0")/../lib/common.sh"

need_readme_packages
install_missing

absolute_bindir=/opt/subarray-scan-check/bin
step "cmake --install --strip with CMAKE_INSTALL_BINDIR=$absolute_bindir"
quietly "configure the install tree" cmake -S . -B "$scratch/build" -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_BINDIR="$absolute_bindir"
quietly "build the install tree" cmake --build "$scratch/build"
quietly "install it stripped" env DESTDIR="$scratch/staged" cmake --install "$scratch/build" --strip
installed=$scratch/staged$absolute_bindir/subarray-scan
[ -x "$installed" ] || fail "the install put no program in $absolute_bindir"
expect_answer "the program installed in $absolute_bindir" "$("$installed")"
check_no_comment_section "$installed"
