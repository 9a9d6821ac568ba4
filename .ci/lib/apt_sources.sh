# The package archives that this machine's apt reads, for the fresh systems that CI makes and for
# the sbuild gate: a contributor's own mirror is used, and no address is written into the project.

# Prints "URI SUITE" for each deb source that this machine's apt reads, as apt itself reads its
# one-line and deb822 files alike (a source with several architectures is named once).
host_deb_sources() {
  # shellcheck disable=SC2016 # $(SITE) and $(RELEASE) are apt's fields, not the shell's
  apt-get indextargets --no-release-info --format '$(SITE) $(RELEASE)' 'Identifier: Packages' \
    | awk '!seen[$0]++'
}

# Sets archive and security_archive from this machine's sources: the archive that serves its own
# release, and the one that serves a -security suite (empty where none does). Both are for the
# caller, which sourced this file.
# shellcheck disable=SC2034
find_archives() {
  local sources codename
  sources=$(host_deb_sources)
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  archive=$(awk -v want="$codename" '$2 == want { print $1; exit }' <<<"$sources")
  [ -n "$archive" ] || archive=$(awk '$2 !~ /-/ { print $1; exit }' <<<"$sources")
  security_archive=$(awk '$2 ~ /-security$/ { print $1; exit }' <<<"$sources")
}

# The deb sources of a new install of release $1, its own suite first, then its -updates and
# -security ones (unstable has neither, and -security is left out where no archive serves it),
# from the archives that find_archives set.
release_sources() {
  printf 'deb %s %s main\n' "$archive" "$1"
  case $1 in
    sid | unstable) return 0 ;;
  esac
  printf 'deb %s %s-updates main\n' "$archive" "$1"
  [ -z "$security_archive" ] || printf 'deb %s %s-security main\n' "$security_archive" "$1"
}
