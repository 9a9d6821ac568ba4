# checks: README's package block stands on its own: in a fresh minimal system of this release,
# made for it alone, its lines as written, each run as README has it run, make and install the
# package and show its manual page; and in another, its first two lines with -Pnocheck make the
# package without what README names for the tests (.ci/checks/package-block.sh)
# proof no-update-before-build-dep: sed -i 's/^apt-get update && apt-get build-dep /apt-get build-dep /' README.md => README's line 'apt-get build-dep
# proof nocheck-not-marked: sed -i 's/libgtest-dev <!nocheck>/libgtest-dev/' debian/control => README's lines with -Pnocheck installed libgtest-dev
# beside: it works in fresh systems of its own, and changes nothing that the other gates read
# needs: git mmdebstrap
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/apt_sources.sh"
source "$(dirname "$0")/../lib/fresh_system.sh"

is_root || fail "this gate makes a fresh system, which needs root; as root: bash .ci/run \
package-alone"

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || fail "/etc/os-release names no release to make a system of"
# fresh_system.sh's names: the tree to clone, and the folder of this gate's system, named for
# this gate's process so that a later run sweeps it when a killed run left it.
tree_under_test=$repository
trap 'remove_current_system; rm -rf "$scratch"' EXIT
# Runs package-block.sh with arguments $2... in a fresh system of its own, named for $1.
in_a_fresh_system() {
  make_system "$release" "$systems_root/$$-$release-$1" /build/subarray-scan
  in_system "$current_system/root" bash -c 'cd /build/subarray-scan \
    && bash .ci/checks/package-block.sh "$@"' package-block "${@:2}" </dev/null \
    || fail "README's package block${2:+ with -P$2} does not hold on a fresh $release (above)"
  remove_current_system
}
# A planted fault outside README shows in the build without the tests alone.
if [ -z "${CI_PROOF:-}" ] || [[ " ${proof_files[*]} " == *' README.md '* ]]; then
  in_a_fresh_system package-alone
fi
in_a_fresh_system package-nocheck nocheck
