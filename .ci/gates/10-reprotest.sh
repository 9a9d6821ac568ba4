# checks: the package comes out the same while reprotest varies the build's conditions
# (build path, clock, time zone, locale, environment, home, CPU count and ASLR), from a fresh clone
source "$(dirname "$0")/../lib/common.sh"

need_readme_packages
need_command dpkg-shlibdeps dpkg-dev
need_command file file
need_command reprotest reprotest
need_command faketime faketime
install_missing

git clone --quiet . "$scratch/clone"
step "reprotest over a fresh clone"
(cd "$scratch/clone" && reprotest --no-diffoscope \
  --variations=+all,-fileordering,-domain_host,-user_group,-kernel,-umask \
  -c 'cmake -S . -B build -DBUILD_TESTING=OFF && cmake --build build && cd build && cpack -G DEB' \
  . 'build/*.deb') || fail "reprotest made different packages, or could not build one (above)"
