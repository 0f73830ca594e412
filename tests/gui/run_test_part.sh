#!/usr/bin/env bash
# Runs part <part> of <parts> of a Qt Test program: its test functions and
# data rows, as the program lists them (-datatags), dealt out in turn to the
# parts, so that every row of every function runs in exactly one part and a
# long walk over many data files is cut into parts that each finish well
# inside their own time limit on a busy machine. Each function or row runs
# in a program of its own.
#   run_test_part.sh <program> <part> <parts> [--list]
# With --list the part's functions and rows are printed, one a line,
# instead of run.
set -euo pipefail
program=$1
part=$2
parts=$3
list=${4:-}
if ! [[ $part =~ ^[0-9]+$ && $parts =~ ^[0-9]+$ ]] || ((part < 1 || part > parts)); then
  echo "run_test_part.sh: part $part of $parts makes no sense" >&2
  exit 2
fi
# Each line: the test class, the function and its data tag (none for a
# function without rows; the tag may hold blanks).
listing=$("$program" -datatags)
selected=()
index=0
while IFS= read -r line; do
  read -r _ function tag <<<"$line" || true
  [[ -n ${function:-} ]] || continue
  if ((index % parts == part - 1)); then
    if [[ -n ${tag:-} ]]; then selected+=("$function:$tag"); else selected+=("$function"); fi
  fi
  index=$((index + 1))
done <<<"$listing"
if ((index == 0)); then
  echo "run_test_part.sh: $program lists no test functions" >&2
  exit 1
fi
if ((${#selected[@]} == 0)); then
  echo "run_test_part.sh: part $part of $parts of $program holds nothing ($index functions and rows in all)" >&2
  exit 1
fi
if [[ $list == --list ]]; then
  printf '%s\n' "${selected[@]}"
  exit 0
fi
# Each function or row in a program of its own: the parts do not keep the
# order of the whole program, and what one leaves behind in the process (a
# release of the display stops, the toolbar hidden) must not reach
# another that never followed it there.
failed=0
for item in "${selected[@]}"; do
  "$program" "$item" || failed=1
done
exit $failed
