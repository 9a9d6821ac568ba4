# README's commands, as the gates and .ci/run read them. Each function prints what it found and
# fails, printing nothing, when README lacks it.

# README's install line for the quick start: "apt-get update && apt-get install PACKAGE...".
# $1 is the README to read.
readme_install_line() {
  local line
  line=$(grep -m 1 '^apt-get update && apt-get install ' "$1") || return 1
  printf '%s\n' "$line"
}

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
               in_block && NF && $1 !~ /^#/ { lines = lines $0 "\n"; if (/^dpkg-buildpackage /) found = 1 }' "$1")
  [ -n "$lines" ] || return 1
  printf '%s\n' "$lines"
}
