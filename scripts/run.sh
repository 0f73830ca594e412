#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the sample data file.
# "bash scripts/run.sh qxregied" builds the same way and starts the settings editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${QX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
if [ "${1:-}" = "qxregied" ]; then
  exec "$build/bin/qxregied"
fi
if [ -x "$build/bin/QX420V" ]; then
  if [ -f samples/sample.QXA ]; then
    exec "$build/bin/QX420V" "$PWD/samples/sample.QXA"
  fi
  exec "$build/bin/QX420V"
fi
echo "Built $build/bin/libQX420.so."
