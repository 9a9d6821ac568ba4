# checks: packages from clones under umask 077 and 002: the same archives, no lintian warning
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_command git git
need_command diffoscope diffoscope-minimal
need_readme_packages
install_missing

# Clones this tree to folder $2, builds it and makes its package, all under umask $1, and prints
# the package's path. It runs in a subshell, as $(...) does, so that the umask stays there.
package_under_umask() {
  umask "$1"
  git clone --quiet . "$2"
  build_package_tree "$2" "$2/build"
  make_package "$2/build"
}

for mask in 077 002; do
  step "the package from a fresh clone under umask $mask"
  built=$(package_under_umask "$mask" "$scratch/umask-$mask")
  lint_package "$built"
  mkdir "$scratch/umask-$mask/members"
  (cd "$scratch/umask-$mask/members" && ar x "$built")
done
for member in control.tar.gz data.tar.gz; do
  if ! cmp -s "$scratch/umask-077/members/$member" "$scratch/umask-002/members/$member"; then
    packages=("$scratch"/umask-{077,002}/build/subarray-scan_*.deb)
    fail "the package depends on the builder's umask (first 077, then 002), as diffoscope tells:" \
      "$(diffoscope --text - "${packages[@]}" 2>&1 || true)" "$(keep_packages "${packages[@]}")"
  fi
done
step "the same control and data archives under both"
