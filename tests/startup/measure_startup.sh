#!/usr/bin/env bash
# Usage: measure_startup.sh PROGRAM REFERENCE PERCENT CONFIG OBJCOPY
# Counts the instructions of one whole run of each binary under callgrind (process start and
# dynamic loading included) and fails when PROGRAM costs more than PERCENT above REFERENCE.
#
# Exits 1 when over budget and 2 when it cannot measure: valgrind missing, a build that is not
# optimised (CONFIG), a run that fails, the two printing different lines (their output must cost
# the same), or a count that is missing or not a positive number. A wrong measurement must never
# pass as a good one.
set -Eeuo pipefail
# A command that fails in the set-up (a copy, an archive, a download) is a failure to run, not a
# verdict: its status is 2, as promised above.
trap 'exit 2' ERR

refuse() { echo "measure_startup.sh: $*" >&2; exit 2; }
[ $# -eq 5 ] || refuse "usage: measure_startup.sh PROGRAM REFERENCE PERCENT CONFIG OBJCOPY"
program=$1 reference=$2 allowed_percent=$3 config=$4 objcopy=$5
case $config in
  Release | MinSizeRel | RelWithDebInfo) ;;
  *) refuse "the budget holds for an optimised build; this one is '${config:-no build type}'" ;;
esac
valgrind=$(command -v valgrind) || refuse "valgrind is needed"

temporary=$(mktemp -d)
trap 'rm -rf "$temporary"' EXIT
# The binaries run from a folder whose absolute name is always 256 characters long: valgrind
# starts a program by its absolute name, which lands on its stack, so the name's length moves the
# counts (by 14 instructions between two TMPDIRs, seen). Padding fixes it whatever TMPDIR is.
# One name of at most 255 characters under it does, since the folder's own name is shorter.
padding=$((256 - ${#temporary} - 1))
[ "$padding" -gt 0 ] || refuse "the temporary folder $temporary has too long a name to pad to 256 \
characters"
scratch=$temporary/$(printf "%${padding}s" '' | tr ' ' p)
mkdir -p "$scratch"

# Debug information costs no instruction at run time, but valgrind cannot read every kind of it
# (Clang's DWARF 5, for one), so each binary is measured as a copy without it.
copy_to_measure() {
  "$objcopy" --strip-debug "$1" "$2" || refuse "cannot strip the debug information of $1"
}

# Prints the instruction count of one run of the copy ./$2 of binary $1, whose output goes to the
# file $3. The run gets a fixed environment, the empty one, and a fixed name: the loader and the
# C library walk the environment and argv[0] at start, so each inherited variable would add
# hundreds of instructions to both runs and the verdict would depend on whoever ran the check
# (LD_LIBRARY_PATH, VALGRIND_OPTS and HOME, which valgrind reads for its options, go too). The
# copy is run from the padded scratch folder by a relative name, so neither TMPDIR nor the build
# path reaches it.
instructions() {
  local binary=$1 copy=$2 count
  (cd "$scratch" && env -i "$valgrind" --tool=callgrind --callgrind-out-file=out \
    "./$copy" >"$3" 2>"$scratch/log") \
    || { cat "$scratch/log" >&2; refuse "$binary failed under callgrind"; }
  count=$(awk '$1 == "totals:" || $1 == "summary:" { print $2; exit }' "$scratch/out")
  if ! [[ $count =~ ^[0-9]+$ ]] || [ "$count" -eq 0 ]; then
    refuse "callgrind gave no instruction count for $binary (read '$count')"
  fi
  echo "$count"
}

# Both copies have names of one length, since argv[0] is copied onto the stack at start-up.
copy_to_measure "$program" "$scratch/measured"
copy_to_measure "$reference" "$scratch/baseline"
program_count=$(instructions "$program" measured "$scratch/measured.out")
reference_count=$(instructions "$reference" baseline "$scratch/baseline.out")
# Whether the program's answer is right is for its tests; here the two runs must write the same
# bytes, or their counts would differ by more than start-up.
cmp -s "$scratch/measured.out" "$scratch/baseline.out" || refuse "$program printed \
'$(cat "$scratch/measured.out")' and $reference '$(cat "$scratch/baseline.out")': the two must \
print the same line (the reference's is set in tests/startup/minimal_printf.cpp)"
awk -v p="$program_count" -v r="$reference_count" -v allowed="$allowed_percent" 'BEGIN {
  extra = (p - r) * 100 / r
  printf "program %d instructions, reference %d: %+.2f%% (budget %+d%%)\n", p, r, extra, allowed
  exit !(extra <= allowed)
}'
