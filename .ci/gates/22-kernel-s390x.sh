# checks: every row of the s390x cross build's suites passes on Debian's own s390x kernel
# proof runner-passes-unrun: sed -i '0,/^set -Eeuo pipefail$/s//&\nexit 0/' tests/cross/run_on_kernel.sh => shows no such run of the suites
# proof runner-cannot-run: sed -i '0,/^set -Eeuo pipefail$/s//&\nexit 2/' tests/cross/run_on_kernel.sh => could not run the suites on a real s390x kernel
# beside: it touches only build-s390x, which no gate after it does, and boots a machine of its own
# needs: arch:arm64 arch:s390x cmake ninja-build dpkg-dev googletest qemu-user gcc-s390x-linux-gnu
# needs: g++-s390x-linux-gnu qemu-system-s390x cpio
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
kernel_gate s390x
