#!/usr/bin/env python3
"""Prints which source folders include which, from the #include lines, and fails on a layering fault.

    folder_graph.py [--quiet] [ROOT]

    folder_graph.py --write-readme [ROOT]

The layers are those of ROOT/cmake/layers.json (or, for a tree without one, this checkout's): each folder
is a layer, lowest first, and may include its own headers and those of the folders it uses, directly or
through them. The run fails (exit code 1) and names the include lines at fault when a folder includes one
it does not use, one above it, or folders include each other in a circle, or when a relative include
("../core/X.h") leaves its folder. Quoted and angle-bracket includes are read alike; an angle-bracket
include that names no folder (<vector>, <glm/glm.hpp>) is a library's and is not checked. The README's
layer table, between its `<!-- layers -->` marks, must be the one the description makes; --write-readme
writes it there.
"""
import json
import os
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


README_MARKS = ("<!-- layers -->\n", "<!-- /layers -->\n")


def description(root):
    path = root / "cmake" / "layers.json"
    if not path.is_file():
        path = HERE / "cmake" / "layers.json"
    return json.loads(path.read_text())["layers"]


def layer_table(layers):
    """The README's table of the layers, lowest first."""
    rows = ["| layer | folder | library | uses | holds |", "|---|---|---|---|---|"]
    for number, layer in enumerate(layers):
        for entry in layer:
            uses = ", ".join(f"{u}/" for u in entry["uses"]) or "GLM only"
            library = f"`{entry['library']}`" if entry["library"] else "the executables"
            rows.append(f"| {number} | {entry['folder']}/ | {library} | {uses} | {entry['holds']} |")
    return "\n".join(rows) + "\n"


def readme_fault(root, layers, write):
    """What is wrong with the README's table (None when it matches or there is no README)."""
    readme = root / "README.md"
    if not readme.is_file():
        return None
    text = readme.read_text()
    start, end = (text.find(mark) for mark in README_MARKS)
    if start < 0 or end < start:
        return "README.md: no layer table between <!-- layers --> and <!-- /layers -->"
    table = layer_table(layers)
    begin = start + len(README_MARKS[0])
    if write:
        readme.write_text(text[:begin] + table + text[end:])
        return None
    if text[begin:end] != table:
        return "README.md: the layer table differs from cmake/layers.json (run tools/folder_graph.py --write-readme)"
    return None


def load_layers(root):
    """(rank by folder, uses by folder) from the tree's description, or this checkout's."""
    layers = description(root)
    rank, uses = {}, {}
    for number, layer in enumerate(layers):
        for entry in layer:
            rank[entry["folder"]] = number
            uses[entry["folder"]] = list(entry["uses"])
    return rank, uses


def reach(uses):
    """Every folder each folder may include: itself and what it uses, directly or through them."""
    reached = {}

    def visit(folder, seen):
        if folder in reached:
            return reached[folder]
        found = {folder}
        for used in uses.get(folder, []):
            if used not in seen:
                found |= visit(used, seen | {used})
        reached[folder] = found
        return found

    for folder in uses:
        visit(folder, {folder})
    return reached


def owner(relative, rank):
    """The folder (the longest described one) a repository path lies in, or None."""
    parts = relative.split("/")
    for length in range(len(parts), 0, -1):
        folder = "/".join(parts[:length])
        if folder in rank:
            return folder
    return None


def collect(root, rank):
    """Maps (from folder, to folder) to the include lines that make the edge, and lists the relative
    includes that leave their folder."""
    edges, escapes = {}, []
    for folder in sorted(rank):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            relative_path = path.relative_to(root).as_posix()
            source = owner(relative_path, rank)
            if source != folder:
                continue  # a nested folder that is a layer of its own
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, angled = match.group(1), match.group(2)
                text = quoted if quoted is not None else angled
                where = f"{relative_path}:{number}: {text}"
                if quoted is not None and (text.startswith("./") or text.startswith("../") or "/../" in text):
                    landed = os.path.normpath(os.path.join(os.path.dirname(relative_path), text))
                    if owner(landed.replace(os.sep, "/"), rank) != folder:
                        escapes.append(where)
                    continue
                target = owner(text, rank)
                if target is None or target == folder:
                    continue
                edges.setdefault((folder, target), []).append(where)
    return edges, escapes


def find_cycle(edges):
    """One circle of folders as a list (first folder repeated at the end), or None."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, []).append(target)
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, [])):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(arguments):
    quiet = "--quiet" in arguments
    write = "--write-readme" in arguments
    arguments = [a for a in arguments if a not in ("--quiet", "--write-readme")]
    root = Path(arguments[0]) if arguments else HERE
    rank, uses = load_layers(root)
    allowed = reach(uses)
    edges, escapes = collect(root, rank)
    if not quiet:
        for folder in sorted(rank, key=lambda f: (rank[f], f)):
            targets = sorted({t for (s, t) in edges if s == folder}, key=lambda f: (rank[f], f))
            print(f"{folder} -> {', '.join(targets) if targets else '(nothing)'}")

    faults = []
    for (source, target), lines in sorted(edges.items()):
        if rank[target] > rank[source]:
            faults.append(f"{source} includes {target}, which lies above it:")
            faults.extend(f"  {line}" for line in lines)
        elif target not in allowed[source]:
            faults.append(f"{source} includes {target}, which it does not use (cmake/layers.json):")
            faults.extend(f"  {line}" for line in lines)
    if escapes:
        faults.append("relative includes that leave their folder (name the folder instead):")
        faults.extend(f"  {line}" for line in escapes)
    cycle = find_cycle(edges)
    if cycle:
        faults.append("folders include each other in a circle: " + " -> ".join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            faults.extend(f"  {line}" for line in edges[(source, target)][:3])
    stale = readme_fault(root, description(root), write)
    if stale:
        faults.append(stale)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
