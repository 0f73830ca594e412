#!/bin/sh
# Runs the library tests that write DXF drawings, keeping a copy of each, and
# checks the copies with an independent reader (dxf_check.py, ezdxf).
# Usage: dxf_check.sh <test program> <gtest filter> <checker> <folder>
# Exit 77 (skipped) when python3-ezdxf is not installed.
# Debian's python3-ezdxf belongs to the system interpreter, which another
# python3 earlier on the PATH may hide.
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import ezdxf" 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "python3-ezdxf is not installed"; exit 77; }
rm -rf "$4" && mkdir -p "$4" || exit 1
QX_DXF_CHECK_DIR="$4" "$1" --gtest_filter="$2" >"$4/tests.log" 2>&1 || { cat "$4/tests.log"; exit 1; }
exec "$python" "$3" "$4"
