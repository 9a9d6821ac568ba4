# checks: every workflow preset in CMakePresets.json: configure, build (warnings as errors), test
source "$(dirname "$0")/../lib/common.sh"

need_command cmake cmake
need_command ninja ninja-build
need_command g++ g++
need_command clang++ clang
need_package libgtest-dev libseccomp-dev
install_missing

mapfile -t presets < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*$/\1/p')
[ ${#presets[@]} -gt 0 ] || fail "cmake lists no workflow preset in CMakePresets.json"
for preset in "${presets[@]}"; do
  step "workflow preset $preset"
  cmake --workflow --preset "$preset" || fail "the workflow preset '$preset' failed (above)"
done
