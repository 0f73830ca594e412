#!/usr/bin/env python3
"""Keeps the library's layers running one way.

Reads every #include "..." under library/ and fails, naming file and line, on
an include that runs upward or sideways against the order of LAYERS; the GUI
and the settings editor may include only library/include/qx420.h of the
library. Usage: layering_check.py <repository root>
"""
import os
import re
import sys

# Bottom to top: a folder includes only itself and the folders to its left.
LAYERS = ["base", "geometry", "engine", "steps", "bridge", "output", "store", "exports"]
# The one public header, included by the exports (and the programs).
INTERFACE = "include"

# Includes let run against the order, as "file -> included file", each with
# its reason in a comment; none today. One that no longer occurs must leave
# the list. (A lower layer that must reach up does it through the bound calls
# of engine/upward_calls.h, not through an include.)
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def sources(folder):
    for directory, subdirectories, files in os.walk(folder):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.join(directory, name)


def rank(layer):
    return LAYERS.index("exports") if layer == INTERFACE else LAYERS.index(layer)


def check_library(root, errors, known_seen):
    library = os.path.join(root, "library")
    for path in sources(library):
        relative = os.path.relpath(path, library)
        layer = relative.split(os.sep)[0]
        if layer not in LAYERS and layer != INTERFACE:
            errors.append(f"library/{relative}: folder '{layer}' has no place in the order {' <- '.join(LAYERS)}")
            continue
        for number, target in includes(path):
            folder = target.split("/")[0] if "/" in target else None
            if folder is None:
                # A bare name: the interface header, or a file beside the includer.
                if os.path.exists(os.path.join(library, INTERFACE, target)):
                    folder = INTERFACE
                else:
                    continue
            if folder not in LAYERS and folder != INTERFACE:
                continue
            if folder == INTERFACE and layer != "exports" and layer != INTERFACE:
                errors.append(f"library/{relative}:{number}: includes \"{target}\": only exports/ includes the interface header")
                continue
            if rank(folder) <= rank(layer):
                continue
            key = f"{relative} -> {target}"
            if key in KNOWN:
                known_seen.add(key)
                continue
            errors.append(
                f"library/{relative}:{number}: includes \"{target}\": {layer}/ may not include {folder}/ "
                f"(order, bottom to top: {' <- '.join(LAYERS)})")


def check_program(root, program, errors):
    """A program sees the library only through library/include/qx420.h."""
    library = os.path.realpath(os.path.join(root, "library"))
    interface = os.path.realpath(os.path.join(root, "library", INTERFACE, "qx420.h"))
    # The folders a program's includes are looked up in: beside the includer,
    # the program's folders, the repository and the interface folder.
    bases = [os.path.join(root, "gui"), os.path.join(root, "settings_editor"), root,
             os.path.join(root, "library", INTERFACE)]
    for path in sources(os.path.join(root, program)):
        relative = os.path.relpath(path, root)
        for number, target in includes(path):
            candidates = [os.path.join(os.path.dirname(path), target)] + [os.path.join(b, target) for b in bases]
            found = next((os.path.realpath(c) for c in candidates if os.path.isfile(c)), None)
            named = target.split("/")[0] in LAYERS or target.startswith("library/")
            if found is not None and found.startswith(library + os.sep) and found != interface or \
                    found is None and named:
                errors.append(f"{relative}:{number}: includes \"{target}\": "
                              f"{program}/ may include only library/include/qx420.h of the library")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    errors = []
    known_seen = set()
    check_library(root, errors, known_seen)
    for program in ("gui", "settings_editor"):
        if os.path.isdir(os.path.join(root, program)):
            check_program(root, program, errors)
    for key in sorted(KNOWN - known_seen):
        errors.append(f"layering_check.py: \"{key}\" is listed as a known exception but no longer occurs: "
                      "take it off the list")
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
