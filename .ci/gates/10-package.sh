# checks: the Debian package: name, lintian, files, changelog, stamps, Depends, hardening,
# program, manual page
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_readme_packages
install_missing

step "the package tree build-deb, as README makes it"
build_package_tree . build-deb
step "cpack -G DEB in build-deb"
package=$(make_package build-deb)
check_package "$package" "$(dpkg --print-architecture)"
