# checks: a stripped install into an absolute program folder runs and has no .comment section
source "$(dirname "$0")/../lib/common.sh"

need_readme_packages
install_missing

absolute_bindir=/opt/subarray-scan-check/bin
step "cmake --install --strip with CMAKE_INSTALL_BINDIR=$absolute_bindir"
{ cmake -S . -B "$scratch/build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR="$absolute_bindir" \
    && cmake --build "$scratch/build" \
    && DESTDIR="$scratch/staged" cmake --install "$scratch/build" --strip; } \
  >"$scratch/install.log" 2>&1 || fail "the stripped install failed; it said:" \
  "$(cat "$scratch/install.log")"
installed=$scratch/staged$absolute_bindir/subarray-scan
[ -x "$installed" ] || fail "the install put no program in $absolute_bindir"
expect_answer "the program installed in $absolute_bindir" "$("$installed")"
check_no_comment_section "$installed"
