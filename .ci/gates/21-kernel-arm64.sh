# checks: every row of the arm64 cross build's suites passes on Debian's own arm64 kernel
# proof runner-passes-unrun: sed -i '0,/^set -Eeuo pipefail$/s//&\nexit 0/' tests/cross/run_on_kernel.sh => shows no such run of the suites
# proof runner-cannot-run: sed -i '0,/^set -Eeuo pipefail$/s//&\nexit 2/' tests/cross/run_on_kernel.sh => could not run the suites on a real arm64 kernel
# beside: it touches only build-arm64, which no gate after it does, and boots a machine of its own
# needs: arch:arm64 arch:s390x cmake ninja-build dpkg-dev googletest qemu-user gcc-aarch64-linux-gnu
# needs: g++-aarch64-linux-gnu qemu-system-arm cpio
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
kernel_gate arm64
