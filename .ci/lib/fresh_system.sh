# Fresh Debian systems for .ci/run: each made as a new install is (minbase, from its release's
# own, -updates and -security sources, every update applied), with the tree under test cloned
# into it, README's install line installed, and the gates run inside. Sourced by .ci/run, which
# sets repository and tree_under_test (its copy of the working tree) and sources readme.sh and
# apt_sources.sh first.
#
# The package archive's addresses are the ones this machine's apt reads (so a contributor's own
# mirror is used); none is written into the project. Extra apt settings for the system, such as
# those that an expired snapshot of testing needs, come from the caller in CI_APT_CONF (lines of
# apt.conf), never by default.
# repository, tree_under_test and gate_names are .ci/run's, which sources this file.
# shellcheck disable=SC2154

# The releases that CI's verdict covers, in the order it tries them. Written only here; .ci/run
# reads it.
# shellcheck disable=SC2034
supported_releases=(bookworm trixie)

# Where the systems are made: one folder per run and release, named for the run's process, so
# that a later run can tell a system left by a run that was killed. The life cycle is ours, not
# mmdebstrap's temporary target and hooks: those run in a chroot, where reprotest is refused the
# user namespace that pivot_root gives, and a killed mmdebstrap leaves its target and mounts with
# nothing to sweep them.
systems_root=${CI_SYSTEMS_ROOT:-/var/tmp/subarray-scan-ci}

# What making a system needs: root, mounts, mmdebstrap, and git for the clone. With CI=true the
# last two are installed (.ci/run's set_up).
check_can_make_systems() {
  is_root || fail "making a fresh system needs root (for its mounts and \
namespaces); as root: bash .ci/run${1:+ --release $1}, or run gates on this machine: \
bash .ci/run NAME..."
  local wanted=()
  command -v mmdebstrap >/dev/null || wanted+=(mmdebstrap)
  command -v git >/dev/null || wanted+=(git)
  [ ${#wanted[@]} -eq 0 ] || set_up "making a fresh system needs ${wanted[*]}" "apt-get update" \
    "apt-get install --no-install-recommends ${wanted[*]}"
  mkdir -p "$systems_root"
  local probe=$systems_root/mount-probe-$$
  mkdir -p "$probe"
  if ! mount -t tmpfs none "$probe" 2>"$CI_STATE/mount.log"; then
    rmdir "$probe"
    fail "cannot mount here, and a fresh system needs its own proc, sys and dev; mount said:" \
      "$(cat "$CI_STATE/mount.log")"
  fi
  umount "$probe"
  rmdir "$probe"
}

# The mount points under folder $1, deepest first.
mounts_under() {
  awk -v top="$1" '$5 == top || index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo \
    | sort -r
}

# Removes the system in folder $1: ends what still runs in it, unmounts everything under it, and
# only then removes it, never across a mount.
remove_system() {
  local system=$1 entered command_line mount mounts=()
  [ -d "$system" ] || return 0
  # What runs in the system is in its own process namespace, which ends with the process that
  # entered it (in_system), whose number is kept in the system's folder.
  if [ -f "$system/entered.pid" ]; then
    entered=$(cat "$system/entered.pid")
    command_line=
    [[ ! $entered =~ ^[0-9]+$ ]] \
      || command_line=$(tr '\0' ' ' 2>/dev/null <"/proc/$entered/cmdline") || true
    if [[ $command_line == *"$system/"* ]]; then
      kill -KILL "$entered" 2>/dev/null || true
      wait "$entered" 2>/dev/null || true
      timeout 10 tail -s 0.2 --pid="$entered" -f /dev/null || true
      # The namespace's other processes are killed as its first one goes.
      sleep 1
    fi
  fi
  mapfile -t mounts < <(mounts_under "$system")
  for mount in "${mounts[@]}"; do
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done
  [ -z "$(mounts_under "$system")" ] || fail "cannot unmount everything under $system; left it \
in place:" "$(mounts_under "$system")"
  rm -rf --one-file-system "$system"
}

# Removes the systems that runs no longer alive left behind (a run that was killed).
remove_abandoned_systems() { remove_folders_of_ended_runs "$systems_root/" remove_system; }

current_system=
remove_current_system() {
  [ -z "$current_system" ] || remove_system "$current_system"
  current_system=
}

# Runs command $2... as root in system $1, with a fixed environment of its own: the gates see CI's
# settings and nothing of this machine's.
#
# The system gets namespaces of its own (mounts and processes), whose root it becomes
# (enter_system.sh): its proc, sys and dev go with the mount namespace, and everything started in
# it ends when its first process does.
#
# It runs in the background and is waited for, so that a stop (Ctrl-C, TERM) is handled at once
# by .ci/run's traps, which remove the system.
in_system() {
  local system=$1 entered
  shift
  unshare --mount --pid --fork --kill-child --propagation private \
    bash "$repository/.ci/lib/enter_system.sh" "$system" \
    /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    CI=true CI_RELEASE="$release" "$@" &
  entered=$!
  echo "$entered" >"${system%/root}/entered.pid"
  wait "$entered"
}

# Makes a fresh system of release $1 in folder $2 (its root in $2/root), with the run's copy of
# the working tree cloned into folder $3 of it, and makes it the current system, which
# remove_current_system removes.
make_system() {
  local release=$1 system=$2 tree=$3
  find_archives
  [ -n "$archive" ] || fail "this machine's apt sources name no Debian archive to make a \
system from (a deb line for its own release)"
  case $release in
    sid | unstable) ;;
    *) [ -n "$security_archive" ] || fail "this machine's apt sources name no -security \
archive, which a new install of $release has; add one" ;;
  esac
  local sources=()
  mapfile -t sources < <(release_sources "$release")
  remove_system "$system"
  current_system=$system
  mkdir -p "$system"
  local apt_options=()
  [ -z "${CI_APT_CONF:-}" ] || apt_options=(--aptopt="$CI_APT_CONF")
  step "making $release (minbase) from: ${sources[*]}"
  mmdebstrap --quiet --variant=minbase --mode=root "${apt_options[@]}" "$release" "$system/root" \
    "${sources[@]}" >"$CI_STATE/mmdebstrap-$release.log" 2>&1 </dev/null \
    || fail "cannot make a $release system; mmdebstrap said:" \
      "$(tail -n 30 "$CI_STATE/mmdebstrap-$release.log")"
  cp -L /etc/resolv.conf "$system/root/etc/resolv.conf"
  # Ids for root's user namespaces, which sbuild's unshare mode maps (sbuild gate).
  echo root:100000:65536 | tee "$system/root/etc/subuid" >"$system/root/etc/subgid"
  # The run's copy of the working tree, history and uncommitted changes alike.
  git clone --quiet "$tree_under_test" "$system/root$tree"
}

# Makes a fresh system of release $1, runs README's install line and then the gates $2... in it
# (every gate when none is named), and removes it.
run_in_fresh_system() {
  release=$1
  shift
  local system tree=/subarray-scan started=$SECONDS gates=("$@")
  printf '\n=== release %s: a fresh minimal system, then %s in it\n' "$release" \
    "$(counted_gates $#)"
  [ ${#gates[@]} -gt 0 ] || gates=("${gate_names[@]}")
  make_system "$release" "$systems_root/$$-$release" "$tree"
  system=$current_system/root

  # README's install line as it stands, with the apt settings of README's lines, before any gate
  # installs anything.
  local install_line
  install_line=$(readme_install_line "$system$tree/README.md") \
    || fail "README.md has no 'apt-get update && apt-get install ...' line"
  step "README's install line: $install_line"
  write_readme_apt_conf "$system/tmp/readme-apt.conf"
  in_system "$system" /usr/bin/env APT_CONFIG=/tmp/readme-apt.conf DEBIAN_FRONTEND=noninteractive \
    bash -c "$install_line" >"$CI_STATE/readme-install-$release.log" 2>&1 </dev/null \
    || fail "README's install line failed on a fresh $release; it said:" \
      "$(tail -n 30 "$CI_STATE/readme-install-$release.log")"
  step "$release is ready in $((SECONDS - started)) s"

  local status=0
  in_system "$system" bash "$tree/.ci/run" "${gates[@]}" </dev/null || status=$?
  remove_current_system
  [ "$status" -eq 0 ] || {
    printf '=== release %s FAILED (the gate above)\n' "$release" >&2
    exit 1
  }
}
