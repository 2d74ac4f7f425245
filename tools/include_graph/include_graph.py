#!/usr/bin/env python3
"""Prints the include graph of engine/ (or game/) from folder to folder.

    python3 tools/include_graph/include_graph.py [--files] [--tree engine|game]

One line per edge, "from -> to  (N includes)", then the folder cycles (strongly connected
groups of more than one folder) and a layering of the folders from the bottom up when there
are none. Only includes inside the tree count (the game's includes of engine/ are not edges).
Files at the tree's top (engine/Engine.cpp, game/Game.cpp) count as the folder "(root)";
engine/render/gl counts as render. With --files each edge lists the includes behind it.
Exits 1 when the folders form a cycle, so it can guard the layers.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

def include_pattern(tree):
    return re.compile(r'^\s*#\s*include\s+"' + tree + r'/([^"]+)"')


def folder_of(rel):
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else "(root)"


def edges(tree):
    top = os.path.join(ROOT, tree)
    include = include_pattern(tree)
    found = defaultdict(list)
    for dirpath, _, files in os.walk(top):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, top).replace(os.sep, "/")
            src = folder_of(rel)
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = include.match(line)
                    if not m:
                        continue
                    dst = folder_of(m.group(1))
                    if dst != src:
                        found[(src, dst)].append(f"{tree}/{rel} -> {tree}/{m.group(1)}")
    return found


def cycles(nodes, succ):
    # Tarjan's strongly connected components.
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(succ[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def layers(nodes, succ):
    level = {}

    def depth(v):
        if v not in level:
            level[v] = 1 + max((depth(w) for w in succ[v]), default=-1)
        return level[v]

    for v in nodes:
        depth(v)
    by = defaultdict(list)
    for v, d in level.items():
        by[d].append(v)
    return [sorted(by[d]) for d in sorted(by)]


def main():
    args = sys.argv[1:]
    show_files = "--files" in args
    tree = "engine"
    if "--tree" in args:
        at = args.index("--tree")
        tree = args[at + 1] if at + 1 < len(args) else ""
    if tree not in ("engine", "game"):
        print("include_graph: --tree is engine or game", file=sys.stderr)
        return 2
    found = edges(tree)
    nodes = {n for e in found for n in e}
    succ = defaultdict(set)
    for a, b in found:
        succ[a].add(b)
    for (a, b) in sorted(found):
        print(f"{a} -> {b}  ({len(found[(a, b)])} includes)")
        if show_files:
            for f in found[(a, b)]:
                print(f"    {f}")
    groups = cycles(nodes, succ)
    if groups:
        for g in groups:
            print("cycle: " + " <-> ".join(g))
        return 1
    print("no folder cycles; layers from the bottom:")
    for i, layer in enumerate(layers(nodes, succ)):
        print(f"  {i}: {' '.join(layer)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
