#!/usr/bin/env python3
"""Keeps the unity build's batches free of clashing file-local names.

The build compiles the sources of a target a batch at a time: one compiler run
sees every file of the batch, anonymous namespaces and file statics included.
Two files of a batch that define the same file-local name fail to compile, or
worse, a call in one file quietly finds the other file's better-matching
overload. This check reads the batches CMake wrote (Unity/unity_*.cxx under the
build folder) and fails, naming the batch and the files, where

- a name that one file keeps to itself (anonymous namespace, static) is also
  defined at namespace scope by another file of the batch;
- such a name is declared by a header of the project that a neighbour in the
  batch includes and the file itself does not;
- a file has a using-directive at file scope, or a #define it leaves defined,
  which would reach the files after it.

Such a file goes into cmake/unity_apart.txt and is compiled on its own.
Reading the sources needs Universal Ctags; without it the check is skipped
(exit 77). Usage: unity_check.py <repository root> <build folder>
"""
import collections
import glob
import json
import os
import re
import shutil
import subprocess
import sys

# Names the test frameworks' macros leave behind where ctags reads a macro
# call as a function definition.
MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "INSTANTIATE_TEST_SUITE_P",
          "Q_OBJECT", "Q_DECLARE_METATYPE", "QTEST_MAIN", "QTEST_GUILESS_MAIN",
          "QTEST_APPLESS_MAIN"}
SKIPPED_KINDS = {"local", "parameter", "member", "macro", "namespace", "enumerator"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
USING_DIRECTIVE = re.compile(r"^using namespace\b", re.M)
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)", re.M)


def leaks(text):
    """A using-directive at file scope, or a macro left defined at the end."""
    return bool(USING_DIRECTIVE.search(text)) or any(
        not re.search(r"^\s*#\s*undef\s+" + name + r"\b", text, re.M)
        for name in DEFINE.findall(text))


def names(paths):
    """For each of paths: (file-local names, names at namespace scope) it defines."""
    out = subprocess.run(["ctags", "--output-format=json", "--fields=+KZsf",
                          "--kinds-c++=+p", "--language-force=C++", "-f", "-"] + list(paths),
                         capture_output=True, text=True, check=True).stdout
    found = {path: (set(), set()) for path in paths}
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or tag["name"] in MACROS:
            continue
        if tag["kind"] in SKIPPED_KINDS:
            continue
        if tag.get("scopeKind", "") in ("function", "class", "struct", "union", "enum"):
            continue
        local, shared = found[tag["path"]]
        scopes = tag.get("scope", "").split("::")
        if any(s.startswith("__anon") for s in scopes) or tag.get("file"):
            local.add(tag["name"])
        elif tag["kind"] != "prototype":
            shared.add(tag["name"])
    return found


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return set(INCLUDE.findall(f.read()))


def batches(build):
    """Each batch CMake wrote, as the list of source paths it includes."""
    found = []
    pattern = os.path.join(build, "**", "Unity", "unity_*.cxx")
    # A batch file stays behind when a later configuration no longer writes it:
    # only those the build still compiles count.
    ninja = os.path.join(build, "build.ninja")
    wanted = None
    if os.path.exists(ninja):
        with open(ninja, encoding="utf-8", errors="replace") as f:
            wanted = set(re.findall(r"\S*/Unity/unity_\w+\.cxx", f.read()))
    for unity in sorted(glob.glob(pattern, recursive=True)):
        if wanted is not None and not any(unity.endswith(w) for w in wanted):
            continue
        with open(unity, encoding="utf-8") as f:
            sources = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
        if len(sources) > 1:
            found.append((unity, sources))
    return found


def main():
    root, build = sys.argv[1], sys.argv[2]
    if shutil.which("ctags") is None:
        print("unity_check: ctags (Universal Ctags) is not installed; skipped")
        return 77
    found = batches(build)
    if not found:
        print("unity_check: no unity batches under", build, "(unity build off?)")
        return 0
    header_paths = []
    for folder in ("library", "gui", "tests", "settings_editor"):
        header_paths += glob.glob(os.path.join(root, folder, "**", "*.h"), recursive=True)
    sources = sorted({s for _, batch in found for s in batch})
    defined = names(header_paths + sources)
    headers = collections.defaultdict(set)
    for header in header_paths:
        local, shared = defined[header]
        for name in local | shared:
            headers[name].add(os.path.relpath(header, root))
    faults = []
    for unity, sources in found:
        where = os.path.relpath(unity, build)
        info = {s: defined[s] for s in sources}
        incl = {s: includes(s) for s in sources}
        definers = collections.defaultdict(list)
        for s in sources:
            local, shared = info[s]
            for name in local | shared:
                definers[name].append((s, name in local))
        for name, files in sorted(definers.items()):
            if len(files) > 1 and any(is_local for _, is_local in files):
                listed = ", ".join(os.path.relpath(s, root) for s, _ in files)
                faults.append(f"{where}: '{name}' is defined by {listed}")
        for s in sources:
            for name in sorted(info[s][0]):
                foreign = [h for h in headers.get(name, ())
                           if not any(h.endswith(i) for i in incl[s])]
                mates = [m for m in sources if m != s
                         and any(h.endswith(i) for h in foreign for i in incl[m])]
                if mates:
                    faults.append(f"{where}: '{name}' of {os.path.relpath(s, root)} is also "
                                  f"declared by {foreign[0]}, which "
                                  f"{os.path.relpath(mates[0], root)} includes")
            with open(s, encoding="utf-8", errors="replace") as f:
                if leaks(f.read()):
                    faults.append(f"{where}: {os.path.relpath(s, root)} has a using-directive "
                                  "at file scope or a macro it leaves defined")
    for fault in faults:
        print(fault)
    print(f"unity_check: {len(found)} batches, {len(faults)} clashes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
