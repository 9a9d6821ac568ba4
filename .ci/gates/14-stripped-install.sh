# checks: a stripped install into an absolute program folder runs and has no .comment section
source "$(dirname "$0")/../lib/common.sh"

need_readme_packages
install_missing

absolute_bindir=/opt/subarray-scan-check/bin
step "cmake --install --strip with CMAKE_INSTALL_BINDIR=$absolute_bindir"
quietly "configure the install tree" cmake -S . -B "$scratch/build" -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_BINDIR="$absolute_bindir"
quietly "build the install tree" cmake --build "$scratch/build"
status=0
env DESTDIR="$scratch/staged" cmake --install "$scratch/build" --strip >"$scratch/install.log" 2>&1 \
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
check_no_comment_section "$installed"
