# checks: the whole package and the whole source tarball are the same bytes whoever makes them
# from the same commit: root and nobody, under umask 022, 002 and 077, and in a path with a space
# proof builder-in-package: sed -i 's/RELATIVE_SOURCE_PATHS=ON/RELATIVE_SOURCE_PATHS=OFF/' debian/rules && printf 'execute_after_dh_fixperms:\n\tcp -p README.md debian/subarray-scan/usr/share/\n\tid -un >debian/subarray-scan/usr/share/made-by\n' >>debian/rules => .deb when made by nobody, in a path with a space, under umask 002, under umask 077
# needs: git dpkg-dev diffoscope-minimal README:install README:build-dep
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

is_root || fail "this gate builds as nobody as well as root, which needs root"

# Clones this tree into folder $3 and makes the package (without its tests, which change
# nothing in it) and the source tarball there, as user $1, all under umask $2, as a user's
# checkout and build would be.
make_both() {
  local user=$1 mask=$2 folder=$3 as_user=()
  mkdir -p "$folder"
  (umask "$mask" && git clone --quiet . "$folder/subarray-scan")
  if [ "$user" != root ]; then
    chown -R "$user:" "$folder"
    as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  fi
  (cd "$folder/subarray-scan" && umask "$mask" && quietly "make both as $user under umask $mask \
in $folder" "${as_user[@]}" env HOME="$folder" TMPDIR="$folder" bash -c 'dpkg-buildpackage -us \
-uc -b -Pnocheck && cmake -S . -B build -DBUILD_TESTING=OFF \
&& cmake --build build --target package_source') || exit 1
}

# The first is the baseline; each other changes one condition, which it names first. Every one
# is tried, so that a run names each condition that makes a difference.
variations=("by root|root 022 $scratch/baseline" "by nobody|nobody 022 $scratch/nobody"
            "in a path with a space|root 022 $scratch/with space"
            "under umask 002|root 002 $scratch/umask-002"
            "under umask 077|root 077 $scratch/umask-077")
version=$(dpkg-parsechangelog -S Version)
made_files=("subarray-scan_${version}_$(dpkg --print-architecture).deb"
            "subarray-scan/build/subarray-scan-$version.tar.gz")
chmod o+x "$ci_state" "$scratch"
declare -A differs=()
for variation in "${variations[@]}"; do
  condition=${variation%%|*}
  read -r user mask folder <<<"${variation#*|}"
  step "the package and the tarball, made by $user under umask $mask in '$folder'"
  make_both "$user" "$mask" "$folder"
  [ "$folder" = "$scratch/baseline" ] && continue
  for made in "${made_files[@]}"; do
    first=$scratch/baseline/$made second=$folder/$made
    [ -f "$second" ] || fail "$user under umask $mask in '$folder' made no $made"
    cmp -s "$first" "$second" && continue
    echo "${made##*/} made $condition differs from the one made by root under umask 022; \
diffoscope says:"
    diffoscope --text - "$first" "$second" 2>&1 || true
    [ ${#differs[@]} -gt 0 ] || keep_packages "$first" "$second"
    differs[$made]+="${differs[$made]:+, }$condition"
  done
done
failures=()
for made in "${made_files[@]}"; do
  [ -z "${differs[$made]:-}" ] || failures+=("${made##*/} when made ${differs[$made]}")
done
[ ${#failures[@]} -eq 0 ] || fail "these differ from the ones made by root under umask 022 \
(diffoscope's reports above):" "${failures[@]}"
for made in "${made_files[@]}"; do
  sum=$(sha256sum "$scratch/baseline/$made")
  step "each made the same ${made##*/}: sha256 ${sum%% *}"
done
