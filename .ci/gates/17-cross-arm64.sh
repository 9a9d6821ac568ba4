# checks: the arm64 cross build, warnings as errors: its tests under qemu-user
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
emulated_cross_gate arm64
