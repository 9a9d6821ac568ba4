# checks: the package comes out the same while reprotest varies every condition of the build that
# it can vary here (all but the user and the umask), from a fresh clone
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_command git git
need_readme_packages
need_command reprotest reprotest
need_command diffoscope diffoscope-minimal
need_command faketime faketime
need_command disorderfs disorderfs
install_missing

git clone --quiet . "$scratch/clone"
step "reprotest over a fresh clone"
# Every variation but two: the umask has a gate of its own, which also builds under it, and
# user_group runs the second build as another user through sudo's -h, which Debian 12's sudo
# refuses ("a remote host may only be specified when listing privileges"). fileordering needs
# /dev/fuse, for disorderfs, and domain_host a user namespace, which the kernel refuses to a
# chrooted process (CI's fresh systems are entered with pivot_root for it). reprotest has
# diffoscope tell a difference, and stores each build's package, for keep_packages.
[ -c /dev/fuse ] || fail "this machine has no /dev/fuse, which reprotest's fileordering \
variation needs (for disorderfs)"
(cd "$scratch/clone" && reprotest --store-dir "$scratch/builds" \
  --variations=+all,-user_group,-umask \
  -c "cmake -S . -B build ${package_tree_options[*]} && cmake --build build && cd build && cpack -G DEB" \
  . 'build/*.deb') && exit 0
mapfile -t built < <(find "$scratch/builds" -name '*.deb' | sort)
[ ${#built[@]} -eq 2 ] || fail "reprotest could not build both packages (above)"
fail "reprotest made different packages under the varied conditions (diffoscope's report \
above)" "$(keep_packages "${built[@]}")"
