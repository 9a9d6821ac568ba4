# README's commands, as the gates and .ci/run read them. Each function prints what it found and
# fails, printing nothing, when README lacks it.

# README's install line for the quick start: "apt-get update && apt-get install PACKAGE...".
# $1 is the README to read.
readme_install_line() { readme_line "$1" '^apt-get update && apt-get install '; }

# The packages that README's install line $1 names.
readme_packages() {
  local line
  line=$(readme_install_line "$1") || return 1
  printf '%s\n' "${line#apt-get update && apt-get install }"
}

# README's first fenced block: the quick start's two commands, in order ($2 is 1 or 2). $1 is the
# README to read.
readme_quick_start_command() {
  local command
  command=$(awk '/^```/ { if (in_block) exit; in_block = 1; next }
                 in_block && NF && $1 !~ /^#/' "$1" | sed -n "$2p")
  [ -n "$command" ] || return 1
  printf '%s\n' "$command"
}

# README's lines that make and install the Debian package: the command lines of the first fenced
# block that runs dpkg-buildpackage, in order. $1 is the README to read.
readme_package_commands() {
  local lines
  lines=$(awk '/^```/ { if (in_block && found) { printf "%s", lines; exit }
                        in_block = !in_block; lines = ""; found = 0; next }
               in_block && NF && $1 !~ /^#/ {
                 lines = lines $0 "\n"; if (/^dpkg-buildpackage /) found = 1 }' "$1")
  [ -n "$lines" ] || return 1
  printf '%s\n' "$lines"
}

# The first line of README $1 that matches the extended regular expression $2, as it stands.
readme_line() { grep -m 1 -E -- "$2" "$1"; }

# Writes to file $1 the apt settings that README's lines run with: apt answers yes and leaves out
# recommended packages, as a user on a minimal system would, since README's lines ask nothing of a
# user who types them.
write_readme_apt_conf() {
  printf '%s\n' 'APT::Get::Assume-Yes "true";' 'APT::Install-Recommends "false";' >"$1"
}

# Runs README's line $1 as README has it run: a line that it marks "as root" as root, any other as
# a user (as_user, in base.sh), from the folder $2, with HOME set to $3, and apt's settings from
# write_readme_apt_conf.
run_readme_line() {
  local line=$1 folder=$2 home=$3 conf
  conf=$(mktemp)
  write_readme_apt_conf "$conf"
  chmod 644 "$conf"
  local as=(as_user)
  [[ $line != *'# as root'* ]] || as=()
  (cd "$folder" && "${as[@]}" env HOME="$home" APT_CONFIG="$conf" DEBIAN_FRONTEND=noninteractive \
    bash -c "${line%%#*}")
  local status=$?
  rm -f "$conf"
  return "$status"
}

# README's install of package $2 in its prose, "(`apt-get install PACKAGE`, as root)", as a line
# marked "as root" for run_readme_line. $1 is the README to read.
readme_root_install() {
  grep -q -F -- "(\`apt-get install $2\`, as root)" "$1" || return 1
  printf 'apt-get install %s # as root\n' "$2"
}

# For a check that runs README's lines as a user would: sets home, a scratch folder of as_user's
# user that goes when the check ends, and tree, a clone of this tree in it, owned by that user.
readme_user_clone() {
  home=$(user_scratch)
  trap 'rm -rf "$home"' EXIT
  tree=$home/subarray-scan
  git clone --quiet . "$tree"
  ! is_root || chown -R nobody: "$tree"
}

# Runs README's line $1 in the clone that readme_user_clone made, or fails, naming it as README's
# $2 and showing what it said.
run_in_user_clone() {
  run_readme_line "$1" "$tree" "$home" >"$home/line.log" 2>&1 \
    || fail "README's $2 failed ('$1'); it said:" "$(cat "$home/line.log")"
}
