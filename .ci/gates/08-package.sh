# checks: the Debian package: name, lintian, files, changelog, stamps, Depends, program, manual page
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_readme_packages
install_missing

run_command=$(readme_command 1)
step "README's run command, for its build tree: $run_command"
bash -c "$run_command" >"$scratch/build.log" 2>&1 \
  || fail "README's run command failed; it said:" "$(cat "$scratch/build.log")"
step "cpack -G DEB in build"
package=$(make_package build)
check_package "$package" "$(dpkg --print-architecture)"
