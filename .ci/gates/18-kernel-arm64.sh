# checks: every row of the arm64 cross build's suites passes on Debian's own arm64 kernel
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
kernel_gate arm64
