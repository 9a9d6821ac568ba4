# What .ci/run and the gates share: their messages, and the sweep of what killed runs left.
# The sourcing script sets message_prefix to the name that its failures start with.
# shellcheck disable=SC2154 # message_prefix is the sourcing script's

step() { printf -- '-- %s\n' "$*"; }
is_root() { [ "$(id -u)" -eq 0 ]; }
# CI's own run, which may install what it needs: CI=true, as root.
ci_as_root() { [ "${CI:-}" = true ] && is_root; }
# Only with CI=true as root, and never on a proof, whose gate runs beside its other proofs and
# after the gate itself has set up what it needs.
may_change_machine() { ci_as_root && [ -z "${CI_PROOF:-}" ]; }
# Runs $@ as README has a line run that it does not mark "as root": as nobody where this is root,
# else as this user.
as_user() {
  if is_root; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
# Opens folder $1 and each folder above it, up to folder $2, for others to pass through, as a
# user's home is; it stops below the first that this user does not own.
open_to_others() {
  local path=$1
  while [ "$path" != / ] && [ -O "$path" ]; do
    chmod o+x "$path"
    [ "$path" != "$2" ] || break
    path=$(dirname "$path")
  done
}
# Makes a scratch folder under TMPDIR, owned by the user that as_user runs as, with every folder
# from the run's state folder (or TMPDIR) down to it open for others to pass (open_to_others);
# prints its path. It is the caller's to remove.
user_scratch() {
  local folder
  folder=$(mktemp -d)
  open_to_others "$folder" "${CI_STATE:-${TMPDIR:-/tmp}}"
  ! is_root || chown nobody: "$folder"
  as_user test -w "$folder" || fail "$(as_user id -un) cannot reach $folder, since a folder above \
it is closed to others; set TMPDIR to a folder that others may pass"
  printf '%s\n' "$folder"
}
# fail MESSAGE [DETAIL...]: MESSAGE is one sentence, on the script's own line; each DETAIL (a log,
# a command to run) follows on lines of its own, as it stands.
fail() {
  printf '%s: %s\n' "$message_prefix" "$1" >&2
  [ $# -lt 2 ] || printf '%s\n' "${@:2}" >&2
  exit 1
}

# Removes with command $2... each folder named $1 followed by the number of the run that made it,
# when that run has ended (a killed run leaves its folder behind).
remove_folders_of_ended_runs() {
  local prefix=$1 folder owner
  shift
  for folder in "$prefix"[0-9]*; do
    owner=${folder#"$prefix"}
    owner=${owner%%[!0-9]*}
    if [ ! -d "$folder" ] || [ ! -O "$folder" ] || [ -d "/proc/$owner" ]; then
      continue
    fi
    step "removing $folder, left by an earlier run that did not end"
    "$@" "$folder"
  done
}
