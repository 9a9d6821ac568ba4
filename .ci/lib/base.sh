# What .ci/run and the gates share: their messages, and the sweep of what killed runs left.
# The sourcing script sets message_prefix to the name that its failures start with.
# shellcheck disable=SC2154 # message_prefix is the sourcing script's

step() { printf -- '-- %s\n' "$*"; }
is_root() { [ "$(id -u)" -eq 0 ]; }
# CI's own run, which may install what it needs: CI=true, as root.
ci_as_root() { [ "${CI:-}" = true ] && is_root; }
# Runs $@ as README has a line run that it does not mark "as root": as nobody where this is root,
# else as this user.
as_user() {
  if is_root; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
# Makes a scratch folder under TMPDIR, owned by the user that as_user runs as, with every folder
# from the run's state folder (or TMPDIR) down to it open for others to pass, as a user's home is;
# prints its path. It is the caller's to remove.
user_scratch() {
  local folder path top=${CI_STATE:-${TMPDIR:-/tmp}}
  folder=$(mktemp -d)
  path=$folder
  while [ "$path" != / ] && [ -O "$path" ]; do
    chmod o+x "$path"
    [ "$path" != "$top" ] || break
    path=$(dirname "$path")
  done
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
