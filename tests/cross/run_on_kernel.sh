#!/usr/bin/env bash
# Usage: run_on_kernel.sh ARCH TREE
# Boots Debian's own kernel for ARCH (arm64 or s390x) in qemu's whole-system emulator and runs the
# test suites of the cross build tree TREE there, on a real kernel of that machine, where
# qemu's user-mode emulator would make the close-fails rows skip: it refuses seccomp filters.
# So this is where the launcher's filter is shown right for that machine's audit token, syscall
# numbers and byte order. Every test must run and pass.
#
# Needs, as root: qemu-system-arm (arm64) or qemu-system-misc (s390x), cpio, and ARCH added to
# dpkg's architectures, so that the kernel and a static busybox can be downloaded; the tree's
# own libraries are the multiarch ones that its cross build linked against.
# Exits 0 when every test passed, 1 when any did not, 2 when it cannot run the suites.
set -euo pipefail

refuse() { echo "run_on_kernel.sh: $*" >&2; exit 2; }
[ $# -eq 2 ] || refuse "usage: run_on_kernel.sh arm64|s390x TREE"
architecture=$1 tree=$(cd "$2" && pwd)
case $architecture in
  arm64)
    triplet=aarch64-linux-gnu
    qemu=(qemu-system-aarch64 -M virt -cpu cortex-a57)
    console=ttyAMA0 ;;
  s390x)
    triplet=s390x-linux-gnu
    qemu=(qemu-system-s390x -M s390-ccw-virtio)
    console=ttysclp0 ;;
  *) refuse "no kernel known for '$architecture'" ;;
esac
command -v "${qemu[0]}" >/dev/null || refuse "${qemu[0]} is needed"
command -v cpio >/dev/null || refuse "cpio is needed"
programs=(subarray-scan tests/program_launcher tests/program_tests tests/scan_tests)
for program in "${programs[@]}"; do
  [ -x "$tree/$program" ] || refuse "$tree/$program is not built"
done

# Debian's kernel and busybox for the machine, downloaded once into the tree.
downloads=$tree/real-kernel
mkdir -p "$downloads"
kernel_package=$(apt-cache depends "linux-image-$architecture:$architecture" \
  | sed -n 's/^ *Depends: \(linux-image-[^ ]*\)$/\1/p' | head -n 1)
[ -n "$kernel_package" ] \
  || refuse "cannot tell which kernel package linux-image-$architecture names"
if [ ! -d "$downloads/$kernel_package" ] || [ ! -d "$downloads/busybox" ]; then
  (cd "$downloads" && rm -f ./*.deb \
    && apt-get download "$kernel_package" "busybox-static:$architecture" >/dev/null 2>&1) \
    || refuse "cannot download $kernel_package and busybox-static:$architecture"
  dpkg-deb -x "$downloads"/linux-image-*.deb "$downloads/$kernel_package"
  dpkg-deb -x "$downloads"/busybox-static_*.deb "$downloads/busybox"
fi
kernel=$(find "$downloads/$kernel_package/boot" -name 'vmlinuz-*' | head -n 1)
[ -n "$kernel" ] || refuse "$kernel_package holds no kernel"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{bin,proc,sys,dev,tmp}
cp "$downloads/busybox/bin/busybox" "$root/bin/busybox"
ln -s busybox "$root/bin/sh"

# The programs, at the paths they were built with, and every library they need, where the
# machine's loader looks for them.
needed_by() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }
queue=()
for program in "${programs[@]}"; do
  mkdir -p "$root$tree/$(dirname "$program")"
  cp "$tree/$program" "$root$tree/$program"
  queue+=("$tree/$program")
done
loader=$(readelf -l "$tree/subarray-scan" | sed -n 's/.*interpreter: \(.*\)\]$/\1/p')
mkdir -p "$root$(dirname "$loader")" "$root/lib/$triplet"
cp -L "$loader" "$root$loader"
declare -A copied=()
while [ ${#queue[@]} -gt 0 ]; do
  binary=${queue[0]}
  queue=("${queue[@]:1}")
  for library in $(needed_by "$binary"); do
    [ -z "${copied[$library]:-}" ] || continue
    found=/usr/lib/$triplet/$library
    [ -e "$found" ] || refuse "$binary needs $library, which is not in /usr/lib/$triplet"
    cp -L "$found" "$root/lib/$triplet/$library"
    copied[$library]=1
    queue+=("$found")
  done
done

# The tests start the launcher and the program through the user-mode emulator that the tree was
# configured with; on the machine itself that is a command that runs its arguments.
emulator=$(sed -n 's/^SUBARRAY_SCAN_QEMU_PROGRAM:FILEPATH=//p' "$tree/CMakeCache.txt")
[ -n "$emulator" ] || refuse "$tree was not configured with an emulator"
mkdir -p "$root$(dirname "$emulator")"
printf '#!/bin/sh\nexec "$@"\n' >"$root$emulator"
chmod +x "$root$emulator"

# The initramfs is itself writable, so /tmp needs no file system of its own (one mounted there
# would hide a tree that lies under /tmp).
cat >"$root/init" <<INIT
#!/bin/sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
echo "=== running on \$(uname -m), kernel \$(uname -r)"
for suite in scan_tests program_tests; do
  $tree/tests/\$suite
  echo "=== \$suite exited \$?"
done
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$root.initrd"

log=$tree/real-kernel/console.log
timeout 600 "${qemu[@]}" -smp 2 -m 1024 -nographic -no-reboot -nic none \
  -kernel "$kernel" -initrd "$root.initrd" -append "console=$console rdinit=/init quiet panic=-1" \
  </dev/null >"$log" 2>&1 || true
rm -f "$root.initrd"
sed 's/\x1b\[[0-9;]*m//g' "$log"

grep -q '^=== running on ' "$log" || refuse "the kernel did not start the suites (see $log)"
status=0
for suite in scan_tests program_tests; do
  grep -q "^=== $suite exited 0" "$log" || { echo "run_on_kernel.sh: $suite failed" >&2; status=1; }
done
! grep -q 'SKIPPED \]' "$log" || { echo "run_on_kernel.sh: a test skipped" >&2; status=1; }
exit "$status"
