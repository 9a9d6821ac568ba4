# checks: the s390x cross build, warnings as errors: its tests under qemu-user
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
emulated_cross_gate s390x
