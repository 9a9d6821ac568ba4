# checks: the Debian package, made by README's Install lines: name, version, lintian
# (dpkg-buildpackage's check, on every build), files, changelog, stamps (the release's, or a
# caller's SOURCE_DATE_EPOCH), computed Depends, hardening, manual page, and what nobody
# can use of it; and a build leaves nothing in the tree that git sees
# (.ci/checks/tree-left-clean.sh), with the tests and without
# proof lintian-warning: sed -i 's/^Priority: optional/Priority: extra/' debian/control => W: subarray-scan: priority-extra-is-replaced-by-priority-optional
# proof hand-written-depends: sed -i 's/^Depends: ${shlibs:Depends}, /Depends: libc6, /' debian/control => where dpkg-shlibdeps computes
# proof unfortified-source: sed -i 's/^add_executable(subarray-scan main.cpp)$/&\nset_source_files_properties(main.cpp PROPERTIES COMPILE_OPTIONS -U_FORTIFY_SOURCE)/' src/CMakeLists.txt => CPPFLAGS missing (-D_FORTIFY_SOURCE
# proof unprotected-stack: sed -i '1i add_compile_options(-fno-stack-protector)' src/CMakeLists.txt => Stack protected: no
# proof debhelper-log-unignored: sed -i '/debhelper\.log/d' .gitignore => .gitignore should cover
# needs: git README:install README:build-dep lintian mandoc man-db blhc devscripts
source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/package.sh"

# lintian is dpkg-buildpackage's own check, set in a builder's configuration of the gate's own, so
# that README's line runs as written and every build here fails on an error or a warning, with the
# tests or without (a check command in DEB_CHECK_COMMAND would go under nocheck without a word).
# As root lintian is told that root is meant, which it would otherwise warn about on every run.
export XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_CONFIG_HOME/dpkg"
printf '%s\n' check-command=lintian check-option=--pedantic check-option=--fail-on=error,warning \
  >"$XDG_CONFIG_HOME/dpkg/buildpackage.conf"
! is_root || echo check-option=--allow-root >>"$XDG_CONFIG_HOME/dpkg/buildpackage.conf"

step "the package, made by README's line as it stands: $readme_build_line"
package=$(make_readme_package)
bash .ci/checks/tree-left-clean.sh "README's line '$readme_build_line'"
check_package "$package"

# README's line that installs it, and man's page then, are package-alone's to check, in a system
# of its own; the installed program is autopkgtest's (sbuild gate).

# A caller's SOURCE_DATE_EPOCH stamps the members in place of the release's date.
moment=1700000000
step "the package again, without its tests, with SOURCE_DATE_EPOCH=$moment, a caller's"
package=$(SOURCE_DATE_EPOCH=$moment build_package . -us -uc -b -Pnocheck)
bash .ci/checks/tree-left-clean.sh "dpkg-buildpackage -us -uc -b -Pnocheck"
stamps=$(package_stamps "$package")
[ "$stamps" = "$(date -u -d "@$moment" '+%F %T')" ] || fail "with SOURCE_DATE_EPOCH=$moment the \
package's members are stamped '$stamps', not with that moment"
