#!/bin/bash
# Runs a GUI test program (with its arguments) on a virtual X display under a
# real window manager, openbox on Xvfb, where a window gets its frame only
# once the window manager has mapped it. Exits 77, skipped, when xvfb-run or
# openbox is not installed.
set -u
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
  echo "xvfb-run or openbox is not installed: skipped"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  openbox >/dev/null 2>&1 &
  manager=$!
  # The window manager is up once it names itself on the root window.
  if command -v xprop >/dev/null; then
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
  else
    sleep 1
  fi
  QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill "$manager"
  exit "$status"' bash "$@"
