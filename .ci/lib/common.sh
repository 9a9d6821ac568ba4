# What every gate shares: strict mode, its messages, the program's expected answer, README's
# commands, and the packages that a gate needs. A gate sources this first; `bash .ci/run NAME`
# runs it.
set -euo pipefail

repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$repository"
gate=$(basename "$0" .sh)
gate=${gate#[0-9]*-}

# The one line that the program prints, wherever a gate runs it. When the answer is meant to
# change, this is the line to change.
expected_output=6

step() { printf -- '-- %s\n' "$*"; }
fail() {
  printf '%s: %s\n' "$gate" "$1" >&2
  [ $# -lt 2 ] || printf '%s\n' "${@:2}" >&2
  exit 1
}

# Fails unless $2, what $1 printed, is the program's answer.
expect_answer() {
  [ "$2" = "$expected_output" ] \
    || fail "$1 printed '$2', not '$expected_output'" \
      "(the answer that CI expects, set in .ci/lib/common.sh)"
}

# Fails unless the program $1 is stripped of the compiler's notes, as a stripped install must
# leave it (strip alone keeps the .comment section).
check_no_comment_section() {
  local sections
  sections=$(readelf -S -W "$1") || fail "readelf cannot read the sections of $1"
  [[ $sections == *' .text '* ]] || fail "readelf shows no .text section in $1:" "$sections"
  [[ $sections != *' .comment '* ]] || fail "$1 still has a .comment section"
}

# State that the gates of one run share (package lists once read), and a scratch folder of the
# gate's own that goes when it ends.
ci_state=${CI_STATE:-}
scratch=$(mktemp -d)
if [ -z "$ci_state" ]; then
  ci_state=$scratch/state
  mkdir "$ci_state"
fi
trap 'rm -rf "$scratch"' EXIT

# README's first fenced block: the quick start's two commands, in order ($1 is 1 or 2).
readme_command() {
  local command
  command=$(awk '/^```/ { if (in_block) exit; in_block = 1; next }
                 in_block && NF && $1 !~ /^#/' README.md | sed -n "$1p")
  [ -n "$command" ] || fail "README.md's first code block lacks its command number $1"
  printf '%s\n' "$command"
}

# What a gate needs, collected with need_command and need_package, then installed at once by
# install_missing: as root through apt, quietly unless it fails; for anyone else, named.
missing=()
need_command() { command -v "$1" >/dev/null || missing+=("$2"); }
need_package() {
  local package
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *' installed' ]] \
      || missing+=("$package")
  done
}

# Needs the packages that README's install line names for the quick start.
need_readme_packages() {
  local line packages
  line=$(sed -n 's/^apt-get install \(.*\)$/\1/p' README.md | head -n 1)
  [ -n "$line" ] || fail "README.md has no 'apt-get install ...' line"
  read -r -a packages <<<"$line"
  need_package "${packages[@]}"
}

is_root() { [ "$(id -u)" -eq 0 ]; }

# Reads the package lists once per run, and again after an architecture is added.
update_package_lists() {
  [ ! -e "$ci_state/lists-read" ] || return 0
  is_root || fail "the package lists need reading: as root, apt-get update"
  step "reading the package lists"
  apt-get update -q >"$scratch/apt-update.log" 2>&1 </dev/null \
    || fail "apt-get update failed; it said:" "$(cat "$scratch/apt-update.log")"
  touch "$ci_state/lists-read"
}

install_missing() {
  [ ${#missing[@]} -gt 0 ] || return 0
  local wanted=("${missing[@]}") package unknown=()
  missing=()
  is_root || fail "this gate needs packages that are not installed; as root:" \
    "  apt-get install ${wanted[*]}"
  update_package_lists
  for package in "${wanted[@]}"; do
    apt-cache show --no-all-versions "$package" >/dev/null 2>&1 || unknown+=("$package")
  done
  [ ${#unknown[@]} -eq 0 ] \
    || fail "this machine's package lists have no ${unknown[*]}, which this gate needs"
  step "installing ${wanted[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${wanted[@]}" \
    >"$scratch/apt-install.log" 2>&1 </dev/null \
    || fail "cannot install ${wanted[*]}; apt-get said:" \
      "$(grep -E '^(E|W): ' "$scratch/apt-install.log" || tail -n 20 "$scratch/apt-install.log")"
}

# The version of clang-format and clang-tidy that this Debian release ships as its own (14 on
# Debian 12, 19 on Debian 13). The analysers are pinned to it, so that nothing but a move to
# another release brings new findings into an unchanged tree.
shipped_clang_format() {
  apt-cache depends clang-format 2>/dev/null \
    | sed -n 's/^ *Depends: clang-format-\([0-9][0-9]*\)$/\1/p' | head -n 1
}
analyser_version() {
  local version
  version=$(shipped_clang_format)
  if [ -z "$version" ] && is_root; then
    rm -f "$ci_state/lists-read"
    update_package_lists >&2
    version=$(shipped_clang_format)
  fi
  [ -n "$version" ] \
    || fail "cannot tell which clang-format this Debian release ships: apt knows no clang-format"
  printf '%s\n' "$version"
}

# Lets apt read the package lists of the architectures named, for the cross builds' downloads;
# nothing of them is installed. They are added together, so that the lists are read once.
need_architecture_lists() {
  local foreign architecture added=()
  foreign=$'\n'$(dpkg --print-foreign-architectures)$'\n'
  for architecture in "$@"; do
    [[ $foreign == *$'\n'"$architecture"$'\n'* ]] || added+=("$architecture")
  done
  [ ${#added[@]} -gt 0 ] || return 0
  is_root || fail "the cross builds download packages of ${added[*]}; let apt read their lists," \
    "which installs nothing for them, as root:" \
    "$(printf '  dpkg --add-architecture %s\n' "${added[@]}")" "  apt-get update"
  for architecture in "${added[@]}"; do
    dpkg --add-architecture "$architecture"
  done
  rm -f "$ci_state/lists-read"
  update_package_lists
}
