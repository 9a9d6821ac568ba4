# checks: the Debian package, made by README's lines: name, version, lintian, files, changelog,
# stamps (the release's, or a caller's SOURCE_DATE_EPOCH), computed Depends, hardening,
# program, manual page
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_readme_packages
install_missing

step "the package, made by README's Install lines as they stand:"
printf '     %s\n' "${readme_package_lines[@]}"
package=$(make_readme_package)
check_package "$package" "$(dpkg --print-architecture)"

# A caller's SOURCE_DATE_EPOCH stamps the members in place of the release's date, as README says.
moment=1700000000
step "cpack again with SOURCE_DATE_EPOCH=$moment, a caller's"
(cd build-deb && quietly "cpack -G DEB with SOURCE_DATE_EPOCH=$moment" \
  env SOURCE_DATE_EPOCH=$moment cpack -G DEB) || exit 1
stamps=$(package_stamps "$(made_package build-deb)")
[ "$stamps" = "$(date -u -d "@$moment" '+%F %T')" ] || fail "with SOURCE_DATE_EPOCH=$moment the \
package's members are stamped '$stamps', not with that moment"
