# apt as the CI scripts run it, to set up what a run lacks (.ci/run's set_up).

# Runs the command line $2, apt's, with no questions asked, its output in the log $1, and waits
# for another apt or dpkg on this machine (a timer's upgrade, a second run of CI) to finish
# instead of failing at once. An install waits by itself (DPkg::Lock::Timeout, in the settings
# that the caller gives in APT_CONFIG), but Debian 12's apt-get update does not, so the line is
# tried again while the lock is held.
apt_logged() {
  local log=$1 waited=0
  until DEBIAN_FRONTEND=noninteractive bash -c "$2" >"$log" 2>&1 </dev/null; do
    grep -q '^E: Could not get lock' "$log" && [ "$waited" -lt 600 ] || return 1
    [ "$waited" -gt 0 ] || printf -- '-- waiting for the apt lock, which another program holds\n'
    sleep 5
    waited=$((waited + 5))
  done
}

# What apt-get's log $1 says went wrong: its error and warning lines, else its end.
apt_get_errors() { grep -E '^(E|W): ' "$1" || tail -n 20 "$1"; }
