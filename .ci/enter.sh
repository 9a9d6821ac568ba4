#!/usr/bin/env bash
# Usage: bash .ci/enter.sh ROOT COMMAND...: runs COMMAND as root in the system folder ROOT, with an
# environment of CI's own, in mount and process namespaces of the system's own. ROOT becomes their
# root by pivot_root, not chroot: a chrooted process may not make the user namespaces that sbuild
# and reprotest need. Every process and mount in it ends with the namespaces, which end with the
# unshare process (--kill-child); .ci/run has that end with the run, killed or not (--pdeathsig).
set -euo pipefail
if [ "$1" != --entered ]; then
  exec unshare --mount --pid --fork --kill-child --propagation private \
    bash "$0" --entered "$@"
fi
root=$2
shift 2
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
for point in sys dev dev/pts; do mount --bind "/$point" "$root/$point"; done
# Systems side by side must not meet in it (libfaketime names its files by process number).
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
cd "$root"
mkdir -p .host
pivot_root . .host
cd /
umount -l /.host
rmdir /.host
exec env -i HOME=/root TERM=dumb DEBIAN_FRONTEND=noninteractive \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
