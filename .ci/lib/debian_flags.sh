# Debian's build flags for a tree of CMake's own, for the gates that build as the Debian package
# is built: the start-up check (the program measured as the package builds it) and the cross
# builds (tested with the flags of the machine they are for). Source it after common.sh.
#
# The package has them from debhelper. Here, debian_flags_for ARCH sets debian_flags to the
# options of cmake that give them, for Debian's machine ARCH, or for this machine where ARCH is
# empty: dpkg-buildflags' flags, asked from the top of the tree (where common.sh runs a gate) so
# that its -ffile-prefix-map maps the sources to "."; CPPFLAGS folded into the compile flags,
# since CMake reads none and -D_FORTIFY_SOURCE would go; and all of them in place of CMake's own
# Release flags, so that Debian's -O2 is in force, as in the package, which is built with no
# build type.
#
# Immediate binding is left out whatever the caller's DEB_BUILD_MAINT_OPTIONS ask, last so that
# nothing after it turns it back on: binding every symbol at start-up costs more instructions per
# run than the start-up budget allows, and the program reads no input for a late-bound symbol to
# be misused with.
debian_flags_for() {
  local kind flags=() asked=${DEB_BUILD_MAINT_OPTIONS:-}
  local options=("DEB_BUILD_MAINT_OPTIONS=${asked:+$asked }hardening=-bindnow")
  [ -z "${1:-}" ] || options+=("DEB_HOST_ARCH=$1")
  for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
    flags+=("$(env "${options[@]}" dpkg-buildflags --get "$kind")") \
      || fail "dpkg-buildflags cannot give $kind"
  done
  # shellcheck disable=SC2034 # for the gate that called it
  debian_flags=("-DCMAKE_CXX_FLAGS_RELEASE=${flags[0]} ${flags[1]}"
                "-DCMAKE_EXE_LINKER_FLAGS=${flags[2]}")
}
