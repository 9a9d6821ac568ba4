#!/usr/bin/env bash
# README's package command, run by root in a clone and by an ordinary user (nobody) in a clone in a
# folder whose path has a space, makes the same packages, byte for byte: reprotest varies neither
# the user nor a path with a space, for which dpkg-buildflags gives no -ffile-prefix-map.
source "$(dirname "$0")/lib.sh"
build=$(readme_line 'dpkg-buildpackage ')
readme=build-same-bytes/readme user="build-same-bytes/with space"
rm -rf build-same-bytes
git clone -q . "$readme/subarray-scan"
git clone -q . "$user/subarray-scan"
chown -R nobody: "$user"
(cd "$readme/subarray-scan" && sh -c "$build") >"$readme.log" 2>&1 &
(cd "$user/subarray-scan" && runuser -u nobody -- env HOME="$PWD/.." sh -c "$build") \
  >"$user.log" 2>&1 || fail "README's package command failed for nobody: $(tail -n 20 "$user.log")"
wait $! || fail "README's package command failed for root: $(tail -n 20 "$readme.log")"
for package in "$readme"/*.deb; do
  cmp "$package" "$user/${package##*/}" || fail "${package##*/} built by nobody in '$user' \
differs from README's"
done
