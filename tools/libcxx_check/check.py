#!/usr/bin/env python3
"""Compiles every source of the project with clang++ against LLVM's libc++ (-fsyntax-only), the
C++ library of Android's NDK and of the browser build, so that nothing only GNU's libstdc++ has
creeps in (floating-point std::from_chars was the first). Reads the include paths and definitions
from a build's compile_commands.json; third-party sources (Box2D) are left out.

    tools/libcxx_check/check.py BUILD_DIR [JOBS]

Prints one line per failing file (with clang's first errors) and 'N passed, N failed'."""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The headers every target precompiles (VESPER_PCH in CMakeLists.txt): one clang precompiled
# header of them, so each file parses only its own part.
PCH = ["nlohmann/json.hpp", "string", "vector", "memory", "functional", "unordered_map"]
CLANG = ["clang++", "-stdlib=libc++", "-std=c++20", "-w"]


def flags_of(command):
    """The include paths and definitions of one compile command."""
    args, keep, i = shlex.split(command), [], 0
    while i < len(args):
        a = args[i]
        if a in ("-I", "-isystem", "-D") and i + 1 < len(args):
            keep += [a, args[i + 1]]
            i += 2
            continue
        if a.startswith(("-I", "-D")) or a.startswith("-isystem"):
            keep.append(a)
        i += 1
    return keep


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-3].strip(), file=sys.stderr)
        return 2
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 2
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    third_party = os.path.join(build, "")
    units, seen = [], set()
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if path in seen or not path.startswith(ROOT + os.sep) or "/build/" in path[len(ROOT):]:
            continue
        seen.add(path)
        units.append((path, flags_of(e.get("command") or shlex.join(e["arguments"]))))
    if not units:
        print("libcxx_check: no project sources in %s/compile_commands.json" % build, file=sys.stderr)
        return 2
    # Every project target has the same paths for the precompiled headers' includes.
    common = units[0][1]
    with tempfile.TemporaryDirectory() as tmp:
        header = os.path.join(tmp, "pch.hpp")
        with open(header, "w") as f:
            f.writelines("#include <%s>\n" % h for h in PCH)
        pch = os.path.join(tmp, "pch.hpp.pch")
        made = subprocess.run(CLANG + common + ["-x", "c++-header", header, "-o", pch],
                              capture_output=True, text=True)
        if made.returncode != 0:
            print("libcxx_check: the precompiled header fails:\n" + made.stderr, file=sys.stderr)
            return 1

        def check(unit):
            path, flags = unit
            r = subprocess.run(CLANG + flags + ["-include-pch", pch, "-fsyntax-only", path],
                               capture_output=True, text=True)
            return path, r.returncode, r.stderr

        failed = 0
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            for path, code, err in pool.map(check, units):
                if code != 0:
                    failed += 1
                    errors = [l for l in err.splitlines() if "error:" in l][:3]
                    print("FAILED %s\n  %s" % (os.path.relpath(path, ROOT), "\n  ".join(errors)))
    print("libc++ check: %d passed, %d failed" % (len(units) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
