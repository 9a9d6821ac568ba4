# apt-get as the CI scripts run it, for the gates and for the tools that make fresh systems.

# Runs apt-get "$@" with no questions asked, its output in the log $1, and waits for another apt
# or dpkg on this machine (a timer's upgrade, a second run of CI) to finish instead of failing at
# once. An install waits by itself (DPkg::Lock::Timeout), but Debian 12's apt-get update does not,
# so it is tried again while the lock is held.
apt_get_logged() {
  local log=$1 waited=0
  shift
  until DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 "$@" \
    >"$log" 2>&1 </dev/null; do
    grep -q '^E: Could not get lock' "$log" && [ "$waited" -lt 600 ] || return 1
    [ "$waited" -gt 0 ] || printf -- '-- waiting for the apt lock, which another program holds\n'
    sleep 5
    waited=$((waited + 5))
  done
}

# What apt-get's log $1 says went wrong: its error and warning lines, else its end.
apt_get_errors() { grep -E '^(E|W): ' "$1" || tail -n 20 "$1"; }

# Reads the package lists and installs packages $2..., with apt-get's output in the log $1, or
# fails saying what apt-get said.
apt_get_install_now() {
  local log=$1
  shift
  step "installing $*"
  { apt_get_logged "$log" update \
    && apt_get_logged "$log" install -y --no-install-recommends "$@"; } \
    || fail "cannot install $*; apt-get said:" "$(apt_get_errors "$log")"
}
