# What .ci/run and the gates share: their messages, and the sweep of what killed runs left.
# The sourcing script sets message_prefix to the name that its failures start with.
# shellcheck disable=SC2154 # message_prefix is the sourcing script's

step() { printf -- '-- %s\n' "$*"; }
is_root() { [ "$(id -u)" -eq 0 ]; }
# CI's own run, which may install what it needs: CI=true, as root.
ci_as_root() { [ "${CI:-}" = true ] && is_root; }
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
