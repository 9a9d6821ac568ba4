#!/usr/bin/env bash
# Usage: run_on_kernel.sh ARCH TREE
# Boots Debian's own kernel for ARCH (arm64 or s390x) in qemu's whole-system emulator and runs the
# test suites of the cross build tree TREE there, on a real kernel of that machine, where
# qemu's user-mode emulator would make the close-fails rows skip: it refuses seccomp filters.
# So this is where the launcher's filter is shown right for that machine's audit token, syscall
# numbers and byte order. Every test must run and pass.
#
# Needs qemu-system-arm (arm64) or qemu-system-s390x (s390x), cpio, and ARCH's package lists
# (as root: dpkg --add-architecture ARCH && apt-get update, which installs nothing for ARCH), so
# that the kernel and a static busybox can be downloaded into the tree. The loader and libraries
# that the programs run with there are the cross compiler's, which the tree was built against.
# Exits 0 when every test passed, 1 when any did not, 2 when it cannot run the suites.
set -Eeuo pipefail
# A command that fails in the set-up (a copy, an archive, a download) is a failure to run, not a
# verdict: its status is 2, as promised above.
trap 'exit 2' ERR

refuse() {
  echo "run_on_kernel.sh: $1" >&2
  [ $# -lt 2 ] || printf '%s\n' "${@:2}" >&2
  exit 2
}
[ $# -eq 2 ] || refuse "usage: run_on_kernel.sh arm64|s390x TREE"
architecture=$1 tree=$(cd "$2" && pwd)
case $architecture in
  arm64)
    qemu=(qemu-system-aarch64 -M virt -cpu cortex-a57)
    console=ttyAMA0 ;;
  s390x)
    qemu=(qemu-system-s390x -M s390-ccw-virtio)
    console=ttysclp0 ;;
  *) refuse "no kernel known for '$architecture'" ;;
esac
settings=$(cmake -N -LA "$tree") || refuse "cmake cannot list $tree's settings"
triplet=$(sed -n 's/^SUBARRAY_SCAN_TRIPLET:STRING=//p' <<<"$settings")
[ -n "$triplet" ] || refuse "$tree is not a cross build tree: its cache names no \
SUBARRAY_SCAN_TRIPLET"
command -v "${qemu[0]}" >/dev/null || refuse "${qemu[0]} is needed"
command -v cpio >/dev/null || refuse "cpio is needed"
programs=(subarray-scan tests/program_launcher tests/program_tests tests/scan_tests tests/skip_probe
          tests/stdout_probe)
for program in "${programs[@]}"; do
  [ -x "$tree/$program" ] || refuse "$tree/$program is not built"
done

# Debian's kernel image and busybox for the machine, downloaded once into the tree. Of the kernel
# only the image is kept: its modules are never loaded.
downloads=$tree/real-kernel
mkdir -p "$downloads"
busybox=$downloads/busybox-$architecture

# Downloads the machine's package $1 into the downloads folder, which then holds it alone, and
# unpacks there, under unpacked/, its members that match $2...; fails with what apt said in
# download.log when the archive does not give it.
fetch() {
  local package=$1
  shift
  rm -rf "$downloads"/*.deb "$downloads/unpacked"
  mkdir "$downloads/unpacked"
  (cd "$downloads" && apt-get download "$package:$architecture" >download.log 2>&1) || return 1
  # tar fails on a pattern that no member matches; what matched is all that is asked for.
  dpkg-deb --fsys-tarfile "$downloads"/*.deb \
    | tar -x -C "$downloads/unpacked" --wildcards "$@" 2>/dev/null || true
}
# The one file that fetch unpacked, if any.
unpacked() { find "$downloads/unpacked" -type f -print -quit; }

# The release's own kernel (the one that linux-image-ARCH depends on) first, then every other
# kernel image package that the lists name for the machine, newest first: an archive may list a
# version before it serves it, so the older ones are tried in turn.
mapfile -t kernel_packages < <({
  apt-cache depends "linux-image-$architecture:$architecture" 2>/dev/null \
    | sed -n 's/^ *Depends: \(linux-image-[^ :]*\).*$/\1/p'
  apt-cache pkgnames linux-image- 2>/dev/null \
    | grep -E "^linux-image-[0-9]+\.[0-9]+(\.[0-9]+)*(-[0-9]+)?(\+deb[0-9]+)?-$architecture$" \
    | sort -V -r
} | awk '!seen[$0]++')
[ ${#kernel_packages[@]} -gt 0 ] || refuse "apt knows no linux-image for $architecture" \
  "(as root: dpkg --add-architecture $architecture && apt-get update)"
kernel=
refused=()
kernel_image=('./boot/vmlinu[xz]-*' './usr/lib/modules/*/vmlinu[xz]')
for package in "${kernel_packages[@]}"; do
  apt-cache show --no-all-versions "$package:$architecture" >/dev/null 2>&1 || continue
  if [ -s "$downloads/$package.vmlinuz" ]; then
    kernel=$downloads/$package.vmlinuz
    break
  fi
  # A vmlinuz or vmlinux, in /boot up to Debian 13; from Debian 14 on, linux-image-VERSION holds
  # none and depends on linux-binary-VERSION, which has it under /usr/lib/modules/VERSION.
  if ! fetch "$package" "${kernel_image[@]}"; then
    refused+=("$package: $(grep -m 1 -E '^(E|Err):' "$downloads/download.log")")
    continue
  fi
  image=$(unpacked)
  for dependency in $(dpkg-deb --field "$downloads"/*.deb Depends | sed 's/[,|]/\n/g' \
      | awk '{ print $1 }' | grep -F -- "-${package#linux-image-}"); do
    [ -z "$image" ] || break
    fetch "$dependency" "${kernel_image[@]}" || continue
    image=$(unpacked)
  done
  [ -n "$image" ] \
    || refuse "$package holds no kernel image, nor does any package of its version that it needs"
  mv "$image" "$downloads/$package.vmlinuz"
  kernel=$downloads/$package.vmlinuz
  break
done
rm -rf "$downloads"/*.deb "$downloads/unpacked"
[ -n "$kernel" ] || refuse "the package archive refused every kernel image listed for \
$architecture:" "$(printf '  %s\n' "${refused[@]}")"
if [ ${#refused[@]} -gt 0 ]; then
  echo "run_on_kernel.sh: the archive refused the newer kernel images:"
  printf '  %s\n' "${refused[@]}"
fi
echo "run_on_kernel.sh: booting ${kernel##*/}"

if [ ! -s "$busybox" ]; then
  # In /bin up to Debian 12, in /usr/bin from Debian 13 on.
  fetch busybox-static ./bin/busybox ./usr/bin/busybox \
    || refuse "cannot download busybox-static:$architecture; apt-get said:" \
      "$(cat "$downloads/download.log")"
  [ -n "$(unpacked)" ] || refuse "busybox-static:$architecture holds no bin/busybox"
  mv "$(unpacked)" "$busybox"
  rm -rf "$downloads"/*.deb "$downloads/unpacked"
fi

# The machine's root file system and its initramfs, both in one folder that goes on exit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root initrd=$work/initrd
mkdir -p "$root"/{bin,proc,sys,dev,tmp}
cp "$busybox" "$root/bin/busybox"
chmod +x "$root/bin/busybox"
ln -s busybox "$root/bin/sh"

# The programs, at the paths they were built with, and the cross compiler's loader and shared
# libraries, which the tree was linked against, where the machine's loader looks for them.
for program in "${programs[@]}"; do
  mkdir -p "$root$tree/$(dirname "$program")"
  cp "$tree/$program" "$root$tree/$program"
done
loader=$(readelf -l "$tree/subarray-scan" | sed -n 's/.*interpreter: \(.*\)\]$/\1/p')
mkdir -p "$root$(dirname "$loader")" "$root/lib/$triplet"
cp -L "/usr/$triplet/lib/$(basename "$loader")" "$root$loader"
cp -L "/usr/$triplet/lib/"*.so.[0-9]* "$root/lib/$triplet/"

# The tests start the launcher and the program through the user-mode emulator that the tree was
# configured with; on the machine itself that is a command that runs its arguments, less the
# emulator's own -L FOLDER.
emulator=$(sed -n 's/^SUBARRAY_SCAN_QEMU_PROGRAM:FILEPATH=//p' <<<"$settings")
[ -n "$emulator" ] || refuse "$tree was not configured with an emulator"
mkdir -p "$root$(dirname "$emulator")"
cat >"$root$emulator" <<'RUN_ITS_ARGUMENTS'
#!/bin/sh
[ "$1" != -L ] || shift 2
exec "$@"
RUN_ITS_ARGUMENTS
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
echo "run_on_kernel: running on \$(uname -m), kernel \$(uname -r)"
echo "run_on_kernel: the skip probe starts"
$tree/tests/skip_probe
echo "run_on_kernel: the skip probe is done"
for suite in scan_tests program_tests; do
  $tree/tests/\$suite
  echo "run_on_kernel: \$suite exited \$?"
done
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$initrd"

log=$tree/real-kernel/console.log
timeout 600 "${qemu[@]}" -smp 2 -m 1024 -nographic -no-reboot -nic none \
  -kernel "$kernel" -initrd "$initrd" -append "console=$console rdinit=/init quiet panic=-1" \
  </dev/null 2>&1 | sed -u 's/\x1b\[[0-9;]*m//g' | tee "$log" || true

grep -q '^run_on_kernel: running on ' "$log" \
  || refuse "the kernel did not start the suites (see $log)"
# GoogleTest's skip marker, as the tree's tests/CMakeLists.txt gives it; the probe's skip proves
# that it is the one that GoogleTest prints, before its absence from the suites is believed.
marker=$(cat "$tree/tests/skip_marker") || refuse "$tree has no tests/skip_marker"
probe_lines='/^run_on_kernel: the skip probe starts/,/^run_on_kernel: the skip probe is done/'
probe=$(sed -n "${probe_lines}p" "$log")
suites=$(sed "${probe_lines}d" "$log")
[[ $probe == *"$marker"* ]] || refuse "the skip probe's output has no '$marker', so a skip \
could not be seen; its output:" "$probe"
status=0
for suite in scan_tests program_tests; do
  grep -q "^run_on_kernel: $suite exited 0" <<<"$suites" \
    || { echo "run_on_kernel.sh: $suite failed" >&2; status=1; }
done
skipped=$(grep -F -- "$marker" <<<"$suites") || true
if [ -n "$skipped" ]; then
  printf 'run_on_kernel.sh: tests skipped on the real kernel, where every row must run:\n%s\n' \
    "$skipped" >&2
  status=1
fi
exit "$status"
