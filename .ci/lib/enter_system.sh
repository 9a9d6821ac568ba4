# Usage: bash enter_system.sh SYSTEM COMMAND...
# Run by .ci/lib/fresh_system.sh in new mount and process namespaces: mounts proc, sys and dev
# in the system folder SYSTEM, makes it the root with pivot_root (a chrooted process may not make
# user namespaces, and reprotest needs one), lets go of this machine's file systems and runs
# COMMAND there. The mounts belong to the namespace and go with it.
set -euo pipefail
system=$1
shift
mount --bind "$system" "$system"
mount -t proc proc "$system/proc"
for point in sys dev dev/pts; do
  mount --bind "/$point" "$system/$point"
done
# A shared memory folder of its own: systems that run side by side must not meet there (libfaketime
# names its files by process number, which each system's own namespace counts from 1).
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$system/dev/shm"
cd "$system"
mkdir -p .host
pivot_root . .host
cd /
umount -l /.host
rmdir /.host
exec "$@"
