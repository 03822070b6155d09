#!/usr/bin/env python3
"""Prints which source folders include which, from the #include lines, and fails on a layering fault.

Each folder is a layer; a folder may include its own headers and those of folders below it. The run fails
(exit code 1) when a folder includes one above it or when folders include each other in a circle, and names
the offending include lines. Folders of equal rank may include each other as long as no circle forms.
"""
import re
import sys
from pathlib import Path

# Lowest first. Test, benchmark and tool folders sit outside the layers and are not checked.
LAYERS = [
    ["platform"],
    ["mesh"],
    ["services", "look"],
    ["characters", "ui", "progression"],
    ["core"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def collect(root):
    """Maps (from folder, to folder) to the include lines that make the edge."""
    edges = {}
    for folder in RANK:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1).split("/")[0]
                if target in RANK and target != folder:
                    where = f"{path.relative_to(root)}:{number}: {match.group(1)}"
                    edges.setdefault((folder, target), []).append(where)
    return edges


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


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    edges = collect(root)
    for folder in sorted(RANK, key=lambda f: (RANK[f], f)):
        targets = sorted({t for (s, t) in edges if s == folder}, key=lambda f: (RANK[f], f))
        print(f"{folder} -> {', '.join(targets) if targets else '(nothing)'}")

    faults = []
    for (source, target), lines in sorted(edges.items()):
        if RANK[target] > RANK[source]:
            faults.append(f"{source} includes {target}, which lies above it:")
            faults.extend(f"  {line}" for line in lines)
    cycle = find_cycle(edges)
    if cycle:
        faults.append("folders include each other in a circle: " + " -> ".join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            faults.extend(f"  {line}" for line in edges[(source, target)][:3])
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
