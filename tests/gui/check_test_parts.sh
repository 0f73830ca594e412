#!/usr/bin/env bash
# The parts of a test program run in parts deal out every function and
# data row of the program to exactly one part, and no part is empty.
#   check_test_parts.sh <program> <parts>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
parts=$2
expected=$("$program" -datatags | while IFS= read -r line; do
  read -r _ function tag <<<"$line" || true
  [[ -n ${function:-} ]] || continue
  if [[ -n ${tag:-} ]]; then echo "$function:$tag"; else echo "$function"; fi
done | sort)
dealt=$(for ((part = 1; part <= parts; part++)); do
  bash "$here/run_test_part.sh" "$program" "$part" "$parts" --list
done | sort)
if [[ $dealt != "$expected" ]]; then
  echo "the parts of $program do not deal out its rows once each:" >&2
  diff <(echo "$expected") <(echo "$dealt") >&2 || true
  exit 1
fi
echo "$(wc -l <<<"$expected") functions and rows in $parts parts"
