# checks: this Debian release's own shellcheck finds nothing in any shell script, at its style level
source "$(dirname "$0")/../lib/common.sh"

need_command shellcheck shellcheck
need_command git git
install_missing

# Every shell script that git tracks: the .sh files and CI's entry point, which has no suffix.
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
[ ${#scripts[@]} -gt 0 ] || fail "git tracks no shell script to check"
step "shellcheck $(shellcheck --version | sed -n 's/^version: //p') over ${#scripts[@]} scripts"
# -x follows what a script sources, from the script's own folder; bash is what they all run in.
shellcheck -x -P SCRIPTDIR -s bash -S style "${scripts[@]}" \
  || fail "shellcheck finds the above; fix each, or where a finding is meant, put a directive with \
its reason above the line (# shellcheck disable=SCnnnn # why)"
