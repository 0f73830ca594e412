#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (every report fatal) and runs each of them, then
# replays the corpora in a coverage build and prints the line coverage of
# library/ by folder.
#   scripts/fuzz.sh [seconds per target] [jobs per target] [targets...]
# Defaults: 600 seconds, 1 job, all of data_file cards bridge_cards exports
# sweep. The sweep (last) sets every numeric field of every data file of the
# tests and samples in turn to values beyond and within reach and holds each
# result to the promises of the targets and its drawings to half a second;
# it stops after the seconds of a target, its
# jobs are inputs run at once. Its findings and summary go to
# build-fuzz/findings/sweep/ (made anew by each sweep).
# QX_FUZZ_PARALLEL=n runs n targets at once (default 1, one after another).
# A finding does not stop a target: it is saved in build-fuzz/findings/<target>/
# and the run goes on for its whole time. The corpora grow in
# build-fuzz/corpus/<target>/. A minimised finding belongs in
# tests/fuzz/regressions/<target>/ once its fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
targets=("${@:-data_file cards bridge_cards exports sweep}")
targets=(${targets[*]})
# The sweep is no libFuzzer target: it runs in the replay program.
sweep=0
fuzzTargets=()
for t in "${targets[@]}"; do
  if [ "$t" = sweep ]; then sweep=1; else fuzzTargets+=("$t"); fi
done
parallel=${QX_FUZZ_PARALLEL:-1}

# clang and its sanitizer and libFuzzer run-times come from Debian; only this
# command needs them, so they are not among the packages of install-deps.sh.
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 && [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${QX_FUZZ_DIR:-build-fuzz}
coverage=${QX_FUZZ_COVERAGE_DIR:-build-fuzz-coverage}
buildJobs=${QX_FUZZ_BUILD_JOBS:-3}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQX_BUILD_FUZZERS=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_GUI=OFF >/dev/null
buildTargets=()
for t in "${fuzzTargets[@]}"; do buildTargets+=("fuzz_$t"); done
[ "$sweep" = 1 ] && buildTargets+=(fuzz_replay)
cmake --build "$build" -j "$buildJobs" --target "${buildTargets[@]}"

mkdir -p "$build/tmp"
export TMPDIR=$PWD/$build/tmp

# The seeds of each target: its regression inputs and the data sets of the
# tests of its program.
seedsOf() {
  local t=$1
  echo "tests/fuzz/regressions/$t"
  case "$t" in
    data_file|cards) echo "tests/data samples tests/fuzz/seeds/alignment tests/fuzz/start" ;;
    bridge_cards) echo "tests/fuzz/seeds/bridge_length" ;;
    exports) echo "tests/fuzz/seeds/exports" ;;
  esac
}

runTarget() {
  local t=$1
  local corpus=$build/corpus/$t findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  local extra=()
  if [ "$t" = cards ] || [ "$t" = bridge_cards ]; then extra+=(-dict=tests/fuzz/cards.dict); fi
  # Every call of the exports target takes a few dozen bytes: room for many.
  # -timeout: an input that takes longer is a finding. Under the sanitizers
  # the library's start alone, which every input makes, takes most of a
  # second on a busy machine; an exports input makes up to 64 calls, and
  # most of them recalculate the data set.
  local maxLen=100000 timeout=5
  if [ "$t" = exports ]; then maxLen=4096; timeout=20; extra+=(-len_control=0); fi
  # -fork keeps the target running after a finding (-ignore_*).
  "$build/bin/fuzz_$t" "$corpus" $(seedsOf "$t") "${extra[@]}" -fork="$jobs" -ignore_crashes=1 \
      -ignore_timeouts=1 -ignore_ooms=1 -max_len="$maxLen" -timeout="$timeout" -rss_limit_mb=2048 \
      -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 \
      >"$build/fuzz-$t.log" 2>&1 || true
  local found
  found=$(find "$findings" -type f -newer "$build/fuzz-$t.start" | wc -l)
  echo "== $t: ${seconds}s, $jobs job(s): $(grep -cE '^#[0-9]+' "$build/fuzz-$t.log" || true) status lines," \
       "corpus $(ls "$corpus" | wc -l) inputs, $found new finding(s) in $findings"
  grep -E "^(==[0-9]+==ERROR|SUMMARY|qxfuzz: broken promise)" "$build/fuzz-$t.log" | sort | uniq -c | head -20 || true
}

running=0
for t in "${fuzzTargets[@]}"; do
  touch "$build/fuzz-$t.start"
  runTarget "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

# The sweep: each numeric field of each data file of the tests and samples
# (found as the runs of a number in a card's columns, widened into their
# blank columns up to the 5-column grid the fields begin on) set in turn to
# 1.E15, -1.E15, 1.E99, 1.E300, 9.E14, 9.E3, 9.E7 and 9.E9 (a number without a
# point to 99999 and -9999 as well), written in its columns, each data set
# through the target of its program, each card field once in each kind of
# data set (alignment, spare calculation 1 to 3, bridge length), then every
# two field kinds of a data set together at 9.E3 and at 9.E7, before the
# repeats; a broken promise, a sanitizer report, more than 5 seconds, or a
# read, plan plot, listing and DXF of more than 0.5 s of CPU (a slow call,
# counted in the summary, then timed again without the sanitizers) is a
# finding. Most of the time goes to the data files of the alignment program.
if [ "$sweep" = 1 ]; then
  findings=$build/findings/sweep
  rm -rf "$findings"
  mkdir -p "$findings"
  # The data files of the bridge-length program (its $CRO cards) go through
  # its target as well.
  bridgeFiles=$(grep -l '^\$CRO' tests/data/*.qxa tests/fuzz/start/*.qxa || true)
  smallShare=$(( seconds / 10 > 1 ? seconds / 10 : 1 ))
  {
    "$build/bin/fuzz_replay" --sweep "$seconds" "$jobs" "$findings" data_file \
        tests/data samples tests/fuzz/start tests/fuzz/seeds/alignment tests/fuzz/regressions/data_file
    "$build/bin/fuzz_replay" --sweep "$smallShare" "$jobs" "$findings" cards tests/fuzz/regressions/cards
    "$build/bin/fuzz_replay" --sweep "$smallShare" "$jobs" "$findings" bridge_cards \
        tests/fuzz/seeds/bridge_length tests/fuzz/regressions/bridge_cards $bridgeFiles
  } >"$build/sweep.log" 2>&1 || true
  cat "$build/sweep.log"

  # The sanitizers slow the four calls three to seven times (most of all the
  # text of the DXF), so each slow call of the sweep is timed again in an
  # ordinary build: only one over half a second there stays a finding; the
  # others go to sanitizers-only/ beside the findings.
  slowInputs=$(cat "$findings"/summary-*.txt 2>/dev/null | grep ' | slow: ' | sed 's/.* | //' || true)
  if [ -n "$slowInputs" ]; then
    timing=${QX_FUZZ_TIMING_DIR:-build-fuzz-timing}
    cmake -S . -B "$timing" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_TESTS=ON -DQX_BUILD_GUI=OFF >/dev/null
    cmake --build "$timing" -j "$buildJobs" --target fuzz_replay >/dev/null
    mkdir -p "$findings/sanitizers-only"
    over=0
    quick=0
    for f in $slowInputs; do
      target=$(basename "$f" | sed -E 's/^(data_file|bridge_cards|cards)-.*/\1/')
      status=0
      timed=$("$timing/bin/fuzz_replay" --time "$target" "$f") || status=$?
      echo "$timed" | head -1 | sed 's/^/  /'
      if [ "$status" = 0 ]; then
        mv "$f" "$findings/sanitizers-only/"
        quick=$((quick + 1))
      else
        over=$((over + 1))
      fi
    done
    echo "== slow calls timed again without the sanitizers: $over over 0.50 s of CPU (findings)," \
         "$quick within it (moved to $findings/sanitizers-only)"
  fi
fi

# The line coverage of library/ that the corpora reach: a build with clang's
# coverage instrumentation replays every corpus once.
CC=clang CXX=clang++ cmake -S . -B "$coverage" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQX_FUZZ_COVERAGE=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_GUI=OFF >/dev/null
cmake --build "$coverage" -j "$buildJobs" --target fuzz_replay
rm -rf "$coverage/profiles"
mkdir -p "$coverage/profiles"
for t in data_file cards bridge_cards exports; do
  [ -d "$build/corpus/$t" ] || continue
  # Each input in a child of its own (a broken promise ends only that one);
  # the children merge their counts into a few files.
  LLVM_PROFILE_FILE="$PWD/$coverage/profiles/$t-%4m.profraw" \
      "$coverage/bin/fuzz_replay" --each-in-a-child "$t" "$build/corpus/$t" $(seedsOf "$t") \
      >"$coverage/replay-$t.log" 2>&1 || true
done
llvm-profdata merge -sparse "$coverage"/profiles/*.profraw -o "$coverage/corpora.profdata"
# By folder: llvm-cov's columns are file, regions, missed, cover, functions,
# missed, executed, lines, missed, cover, ...
# (The fuzz targets' own files stay in the report, so that the names keep
# their library/ folder. The library's code is in the shared core that the
# replay links.)
llvm-cov report "$coverage/bin/fuzz_replay" -object "$coverage/bin/libqx420_core.so" -instr-profile="$coverage/corpora.profdata" -ignore-filename-regex='^/usr/' |
  awk '$1 ~ /(^|\/)library\/[^\/]+\// && $8 ~ /^[0-9]+$/ {
      folder = $1; sub(/^(.*\/)?library\//, "", folder); sub(/\/.*/, "", folder)
      lines[folder] += $8; missed[folder] += $9
    }
    END { for (f in lines) print f, lines[f], missed[f] }' |
  sort | awk '
    BEGIN { printf "%-12s %8s %8s %7s\n", "library/", "lines", "missed", "cover" }
    $2 == 0 { next }  # a folder of declarations alone (include/) has no lines to cover
    { printf "%-12s %8d %8d %6.1f%%\n", $1 "/", $2, $3, 100 * ($2 - $3) / $2; total += $2; missed += $3 }
    END { printf "%-12s %8d %8d %6.1f%%\n", "all", total, missed, 100 * (total - missed) / total }'
