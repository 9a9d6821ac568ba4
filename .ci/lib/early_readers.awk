# Prints FILE:LINE: TEXT for each pipe into a reader that may stop before its input ends (head,
# or grep with -q, -m or -l). The writer then fails on the closed pipe, and under pipefail the
# verdict depends on which of the two ended first. Read the output into a variable first, let
# the reader read it all, or give the reader the file.

# Whether the command that starts text $1 is such a reader.
function stops_early(text,   words, count, i) {
  count = split(text, words, /[[:space:]]+/)
  i = (words[1] == "") ? 2 : 1
  if (words[i] == "head") return 1
  if (words[i] != "grep") return 0
  for (i++; i <= count && words[i] ~ /^-/; i++) {
    if (words[i] ~ /^--(quiet|silent|max-count|files-with(out)?-match)/) return 1
    if (words[i] ~ /^-[[:alpha:]]*[qmlL]/) return 1
    if (words[i] == "-e" || words[i] == "-f" || words[i] == "--") break
  }
  return 0
}

FNR == 1 { piped = 0; here_end = "" }
# A here-document is text, not this script's commands.
here_end != "" { if ($0 == here_end) here_end = ""; next }
/^[[:space:]]*#/ { next }
{
  line = $0
  sub(/[[:space:]]#.*$/, "", line)
  # || is no pipe.
  gsub(/\|\|/, "\001", line)
  count = split(line, segments, "|")
  # The first segment reads a pipe when the line before ended in one.
  for (s = piped ? 1 : 2; s <= count; s++) {
    if (stops_early(segments[s])) {
      print FILENAME ":" FNR ": " $0
      break
    }
  }
  piped = (count > 1 && segments[count] ~ /^[[:space:]]*(\\)?$/)
  if (match(line, /<<[A-Za-z_'"]+/)) {
    here_end = substr(line, RSTART + 2, RLENGTH - 2)
    gsub(/['"]/, "", here_end)
  }
}
