#!/usr/bin/env bash
# Usage: measure_startup.sh PROGRAM REFERENCE PERCENT
# Counts the instructions of one whole run of each binary under callgrind (process start and
# dynamic loading included) and fails when PROGRAM costs more than PERCENT above REFERENCE.
set -euo pipefail

program=$1 reference=$2 allowed_percent=$3
command -v valgrind >/dev/null || { echo "measure_startup.sh: valgrind is needed" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$1" >/dev/null 2>"$scratch/log" \
    || { cat "$scratch/log" >&2; exit 2; }
  awk '$1 == "totals:" || $1 == "summary:" { print $2; exit }' "$scratch/out"
}

program_count=$(instructions "$program")
reference_count=$(instructions "$reference")
awk -v p="$program_count" -v r="$reference_count" -v allowed="$allowed_percent" 'BEGIN {
  extra = (p - r) * 100 / r
  printf "program %d instructions, reference %d: %+.2f%% (budget %+d%%)\n", p, r, extra, allowed
  exit !(extra <= allowed)
}'
