#!/usr/bin/env python3
"""Checks the DXF drawings that the library tests kept, with ezdxf as an
independent reader: every file is a DXF R12 (AC1009) drawing that ezdxf's
audit passes without errors or fixes, and holds the entities its .expect
file names (by type, layer and space, and lines by their end points)."""
import glob
import os
import sys

import ezdxf

TOLERANCE = 1e-6


def entities_by_space(doc):
    for entity in doc.modelspace():
        yield 0, entity
    for layout in doc.layouts:
        if layout.name.lower() != "model":
            for entity in layout:
                yield 1, entity


def check(path):
    problems = []
    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1009":
        problems.append(f"version {doc.dxfversion}, not AC1009")
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"audit error: {error.message}")
    for fix in auditor.fixes:
        problems.append(f"audit fix: {fix.message}")
    found = list(entities_by_space(doc))
    expect = os.path.splitext(path)[0] + ".expect"
    with open(expect, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            if not words:
                continue
            if words[0] == "count":
                kind, layer, space, count = words[1], words[2], int(words[3]), int(words[4])
                have = sum(1 for s, e in found
                           if e.dxftype() == kind and e.dxf.layer == layer and s == space)
                if have != count:
                    problems.append(f"{kind} on {layer} in space {space}: {have}, expected {count}")
            elif words[0] == "line":
                layer, space = words[1], int(words[2])
                x1, y1, x2, y2 = (float(w) for w in words[3:7])
                if not any(s == space and e.dxftype() == "LINE" and e.dxf.layer == layer
                           and abs(e.dxf.start[0] - x1) < TOLERANCE and abs(e.dxf.start[1] - y1) < TOLERANCE
                           and abs(e.dxf.end[0] - x2) < TOLERANCE and abs(e.dxf.end[1] - y2) < TOLERANCE
                           for s, e in found):
                    problems.append(f"no LINE on {layer} in space {space} from ({x1}, {y1}) to ({x2}, {y2})")
            else:
                problems.append(f"unknown expectation: {line.strip()}")
    return problems


def main():
    folder = sys.argv[1]
    files = sorted(glob.glob(os.path.join(folder, "*.dxf")))
    if not files:
        print(f"no DXF files in {folder}")
        return 1
    failed = False
    for path in files:
        problems = check(path)
        print(f"{os.path.basename(path)}: {'ok' if not problems else 'FAILED'}")
        for problem in problems:
            print(f"  {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
