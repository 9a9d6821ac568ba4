# checks: the package comes out the same while reprotest varies every condition of the build that
# it can vary here (the umask among them; all but the user, which same-bytes varies), from a fresh
# clone, by README's package command, its tests on
# proof absolute-paths: sed -i 's/RELATIVE_SOURCE_PATHS=ON/RELATIVE_SOURCE_PATHS=OFF/' debian/rules && sed -i '2i export DEB_BUILD_MAINT_OPTIONS = reproducible=-fixfilepath,-fixdebugpath' debian/rules => reprotest made different packages
# needs: git reprotest diffoscope-minimal faketime disorderfs README:install README:build-dep
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

git clone --quiet . "$scratch/clone"
step "reprotest over a fresh clone, the package made by README's command, its tests on"
# The tests run as a packager's would, under every variation: libfaketime, which the time
# variation preloads, may take descriptor 1, and the row that closes standard output starts the
# program without it (tests/program_test.cpp). The user is same-bytes' to vary, on every
# release: reprotest's user_group runs the second build through sudo's -h, which Debian 12's sudo
# refuses ("a remote host may only be specified when listing privileges"), and on Debian 13 the
# other user cannot write the package beside the tree, in reprotest's own folder, which is
# root's. fileordering needs /dev/fuse, for disorderfs, and domain_host a user namespace, which
# the kernel refuses to a chrooted process (.ci/lib/enter_system.sh says how CI's fresh systems
# give it). reprotest has diffoscope tell a difference, and stores each build's package, for
# keep_packages.
[ -c /dev/fuse ] || fail "this machine has no /dev/fuse, which reprotest's fileordering \
variation needs (for disorderfs)"
(cd "$scratch/clone" && reprotest --store-dir "$scratch/builds" --variations=+all,-user_group \
  -c "$readme_build_line" . '../subarray-scan_*.deb') && exit 0
mapfile -t built < <(find "$scratch/builds" -name 'subarray-scan_*.deb' | sort)
[ ${#built[@]} -eq 2 ] || fail "reprotest could not build both packages (above)"
fail "reprotest made different packages under the varied conditions (diffoscope's report \
above)" "$(keep_packages "${built[@]}")"
