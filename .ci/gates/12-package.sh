# checks: the Debian package, made and installed by README's Install lines: name, version, lintian,
# files, changelog, stamps (the release's, or a caller's SOURCE_DATE_EPOCH), computed Depends,
# hardening, program, manual page, and what nobody can use of it
# proof: sed -i 's/^Priority: optional/Priority: extra/' debian/control => lintian finds errors or warnings
# proof: sed -i 's/^Depends: ${shlibs:Depends}, /Depends: libc6, /' debian/control => where dpkg-shlibdeps computes
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

need_readme_packages
need_build_dependencies
install_missing
install_build_dependencies

step "the package, made by README's line as it stands: $readme_build_line"
package=$(make_readme_package)
check_package "$package"

# Installing it changes the machine, so only with CI=true as root, in the fresh systems.
if may_change_machine; then
  step "README's line: $readme_install_line, then: man subarray-scan"
  quietly "run README's line: $readme_install_line" \
    env DEBIAN_FRONTEND=noninteractive bash -c "${readme_install_line/#apt-get /apt-get -y }"
  shown=$(man subarray-scan 2>&1) || fail "man subarray-scan fails after the install:" "$shown"
  [[ $shown == 'SUBARRAY-SCAN(1) '* ]] || fail "man subarray-scan shows another page:" "$shown"
  expect_answer "the installed subarray-scan" "$(subarray-scan)"
  quietly "remove the package again" apt_get_logged "$scratch/purge.log" -y purge subarray-scan
else
  step "(README's install line runs only with CI=true as root, which may change the machine)"
fi

# A caller's SOURCE_DATE_EPOCH stamps the members in place of the release's date.
moment=1700000000
step "the package again, without its tests, with SOURCE_DATE_EPOCH=$moment, a caller's"
package=$(SOURCE_DATE_EPOCH=$moment build_package . -us -uc -b -Pnocheck)
stamps=$(package_stamps "$package")
[ "$stamps" = "$(date -u -d "@$moment" '+%F %T')" ] || fail "with SOURCE_DATE_EPOCH=$moment the \
package's members are stamped '$stamps', not with that moment"
