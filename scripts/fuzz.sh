#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (every report fatal) and runs each of them.
#   scripts/fuzz.sh [seconds per target] [jobs per target] [targets...]
# Defaults: 600 seconds, 1 job, all of data_file cards exports. New crashes
# land in build-fuzz/findings/<target>/; the corpora grow in
# build-fuzz/corpus/<target>/. A minimised crash belongs in
# tests/fuzz/regressions/<target>/ once its fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
targets=("${@:-data_file cards exports}")
targets=(${targets[*]})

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
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQX_BUILD_FUZZERS=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_GUI=OFF
cmake --build "$build" -j "${QX_FUZZ_BUILD_JOBS:-4}" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/tmp"
export TMPDIR=$PWD/$build/tmp
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  seeds=(tests/fuzz/regressions/$t)
  extra=()
  if [ "$jobs" -gt 1 ]; then extra+=(-fork="$jobs"); fi
  if [ "$t" != exports ]; then seeds+=(tests/data samples); fi
  if [ "$t" = cards ]; then extra+=(-dict=tests/fuzz/cards.dict); fi
  echo "== $t: ${seconds}s, $jobs job(s)"
  # -timeout: an input under 100 KB that takes more than a second is a finding.
  "$build/bin/fuzz_$t" "$corpus" "${seeds[@]}" "${extra[@]}" -max_len=100000 -timeout=1 -rss_limit_mb=2048 \
      -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 \
      2>&1 | tee "$build/fuzz-$t.log" | grep -E "^#[0-9]+ +(DONE|INITED)|stat::|ERROR|SUMMARY|broken promise" || true
done
