# What every gate shares: strict mode, its messages, the program's expected answer and README's
# commands. A gate sources this first; `bash .ci/run NAME` runs it, and sets up first what the
# gate's "# needs:" lines name (.ci/run's what_gates_lack says how).
set -euo pipefail

repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$repository"
gate=$(basename "$0" .sh)
gate=${gate#[0-9]*-}
message_prefix=$gate
source .ci/lib/base.sh

# When the gate runs on a fault that .ci/run planted to prove it, the files that the fault changed:
# a gate that checks file by file may check only those.
# shellcheck disable=SC2034 # read by the gates that check file by file
read -r -a proof_files <<<"${CI_PROOF_FILES:-}"

# What the program prints, wherever a gate runs it, written once for the gates. When it is meant
# to change, this is the line to change (and debian/tests/installed-program's).
expected_output=6


# Runs a command with its output kept in a log of the gate's own; when it fails, the gate fails
# with that log. $1 names what is being done ("configure build-tests"), for the message.
quietly() { logged "$(mktemp "$scratch/log.XXXXXX")" "$@"; }
# The same, with the output kept in the log $1, for a check that reads it afterwards.
logged() {
  local log=$1 what=$2
  shift 2
  "$@" >"$log" 2>&1 || fail "cannot $what; it said:" "$(cat "$log")"
}

# Fails unless $2, what $1 printed, is the program's answer.
expect_answer() {
  [ "$2" = "$expected_output" ] \
    || fail "$1 printed '$2', not '$expected_output' (the answer that CI expects, set in \
.ci/lib/common.sh)"
}

# The run's state folder, which the gates of one run share (package lists once read, build trees
# in its copy of the working tree), and a scratch folder of the gate's own in it that goes when
# the gate ends. A gate run without .ci/run would build in the working tree itself.
ci_state=${CI_STATE:-}
[ -d "${ci_state:-/nonexistent}" ] \
  || fail "a gate runs through .ci/run, which tests a copy of the working tree: bash .ci/run $gate"
scratch=$(mktemp -d "$ci_state/gate-$gate.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The tests that CTest's log $1 lists as skipped, one line each (" 3 - Suite.Name (Skipped)").
# Fails when it lists a disabled test, one that GoogleTest's DISABLED_ prefix (or the DISABLED
# property) turns off everywhere, which no machine can excuse; and when it says that some did not
# run but names none in a form read here, so that a CTest that words its list otherwise cannot
# pass for one that ran everything.
skipped_tests() {
  local listed disabled
  listed=$(sed -n \
    '/^The following tests did not run:$/,/^[^[:space:]]/{/^[[:space:]]*[0-9][0-9]* - /p;}' "$1")
  [ -n "$listed" ] || ! grep -q 'tests did not run' "$1" \
    || fail "cannot read which tests did not run from CTest's log $1:" \
      "$(sed -n '/tests did not run/,$p' "$1")"
  disabled=$(grep ' (Disabled)$' <<<"$listed" || true)
  [ -z "$disabled" ] || fail "these tests are disabled (DISABLED_ before a test's name turns it \
off everywhere); enable them, or remove them:" "$disabled"
  [ -z "$listed" ] || printf '%s\n' "$listed"
}

source "$repository/.ci/lib/readme.sh"
# README's first fenced block: the quick start's two commands, in order ($1 is 1 or 2).
readme_command() {
  readme_quick_start_command README.md "$1" \
    || fail "README.md's first code block lacks its command number $1"
}

# What is installed under folder $1 (the program in $1/$2, its manual page under $1/$3, the
# copyright file in $1/$4) works for a user other than its owner: its modes are those that let
# anyone use it, and as_user's user (nobody as root) runs the program, reads the page with man
# and reads the copyright file. The folders from the run's state folder down are opened for
# others to pass through, as a user's own install prefix would be.
check_installed_for_user() {
  local root=$1 program=$1/$2/subarray-scan mandir=$1/$3 copyright=$1/$4/copyright page
  page=$(find "$mandir/man1" -name 'subarray-scan.1*' -print -quit 2>/dev/null) || true
  [ -n "$page" ] || fail "no manual page subarray-scan.1 was installed in $mandir/man1"
  local closed
  closed=$(find "$root" -mindepth 1 \( -samefile "$program" -o -type d \) ! -perm 755 \
    -printf '%p: %m, not 755\n' -o ! -samefile "$program" ! -type d ! -perm 644 \
    -printf '%p: %m, not 644\n')
  [ -z "$closed" ] || fail "what was installed under $root has modes that keep other users out:" \
    "$closed"
  local user
  user=$(as_user id -un)
  if is_root; then
    open_to_others "$(dirname "$root")" "$ci_state"
    as_user test -x "$root" || fail "nobody cannot reach $root, since a folder above the \
run's state folder ($ci_state) is closed to others; set TMPDIR to a folder that others may pass"
  fi
  local printed shown
  printed=$(as_user "$program") || fail "$user cannot run $program"
  expect_answer "$program, run by $user," "$printed"
  shown=$(as_user env -i PATH="$PATH" MANPATH="$mandir" man -P cat subarray-scan 2>&1) \
    || fail "$user cannot read the manual page in $mandir with man; it said:" "$shown"
  [[ $shown == 'SUBARRAY-SCAN(1) '* ]] \
    || fail "man shows $user another page than subarray-scan's:" "$shown"
  as_user cat "$copyright" >/dev/null || fail "$user cannot read $copyright"
}

# Fails unless the build whose verbose log is $1, and the program $2 that it made, have Debian's
# hardening: blhc finds Debian's flags on every compile and link line of the log (a source built
# without _FORTIFY_SOURCE among them, which hardening-check passes while another source has it),
# and hardening-check finds their marks in the program (immediate binding left out, as
# .ci/lib/debian_flags.sh says why, and control-flow and branch protection, which Debian 13's own
# programs lack too; Debian 12's hardening-check has no branch-protection check, nor an option for
# it). blhc reads a log from its first dpkg-buildpackage line on, which a build of CMake's own
# lacks, so one is put on top.
check_hardening() {
  local log=$scratch/blhc.log left_out=(--nobindnow --nocfprotection)
  { echo "dpkg-buildpackage: info: host architecture $(dpkg --print-architecture)"; cat "$1"; } \
    >"$log"
  blhc "$log" || fail "blhc finds lines of the build ($1) without Debian's hardening flags (above)"
  [[ $(hardening-check --help) != *--nobranchprotection* ]] || left_out+=(--nobranchprotection)
  hardening-check --quiet "${left_out[@]}" "$2" \
    || fail "hardening-check finds $2 without Debian's hardening (above)"
}
