# checks: every row of the s390x cross build's suites passes on Debian's own s390x kernel
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/cross.sh"
kernel_gate s390x
