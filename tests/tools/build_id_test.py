#!/usr/bin/env python3
"""Runs cmake/BuildId.cmake over a small made-up tree: the id is twelve hex digits, the same for two
copies of the tree, and changes with a change to any file that decides play (a game source, an asset, a
third-party source, the build's settings), an added one and a removed one, but not with a change to the
tests, the tools, the documentation or an editor's leftovers."""
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(REPO, "cmake", "BuildId.cmake")

TREE = {
    "CMakeLists.txt": "project(x)\n",
    "cmake/Web.cmake": "set(flags -O2)\n",
    "core/Bomb.cpp": "int fuse = 3;\n",
    "platform/physics/World.cpp": "float g = 9.81f;\n",
    "assets/Resources/Level1.json": "{}\n",
    "third_party/lib/a.c": "int a;\n",
    "scripts/web": "build bullet\n",
    "tests/BombTests.cpp": "test\n",
    "tools/gen.py": "print()\n",
    "README.md": "about\n",
}

# (what is done, whether the id must change)
CHANGES = [
    ("edit core/Bomb.cpp", lambda root: write(root, "core/Bomb.cpp", "int fuse = 4;\n"), True),
    ("edit an asset", lambda root: write(root, "assets/Resources/Level1.json", "{ }\n"), True),
    ("edit third_party", lambda root: write(root, "third_party/lib/a.c", "int b;\n"), True),
    ("edit the build's settings", lambda root: write(root, "cmake/Web.cmake", "set(flags -O3)\n"), True),
    ("edit scripts/web", lambda root: write(root, "scripts/web", "build bullet -O3\n"), True),
    ("add a source", lambda root: write(root, "ui/Hud.cpp", "\n"), True),
    ("remove a source", lambda root: os.remove(os.path.join(root, "platform/physics/World.cpp")), True),
    ("rename a source", lambda root: os.rename(os.path.join(root, "core/Bomb.cpp"),
                                               os.path.join(root, "core/Bomb2.cpp")), True),
    ("edit a test", lambda root: write(root, "tests/BombTests.cpp", "more tests\n"), False),
    ("edit a tool", lambda root: write(root, "tools/gen.py", "print(1)\n"), False),
    ("edit the readme", lambda root: write(root, "README.md", "more\n"), False),
    ("leave an editor's backup", lambda root: write(root, "core/Bomb.cpp~", "old\n"), False),
    ("leave a hidden file", lambda root: write(root, "core/.Bomb.cpp.swp", "swap\n"), False),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def build_id(root):
    out = os.path.join(root, "..", os.path.basename(root) + "-id.cpp")
    subprocess.run(["cmake", "-DSOURCE_ROOT=" + root, "-DOUTPUT=" + out, "-P", SCRIPT], check=True)
    with open(out) as f:
        text = f.read()
    start = text.index('return "') + len('return "')
    return text[start:text.index('"', start)]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        original = os.path.join(temp, "original")
        for path, text in TREE.items():
            write(original, path, text)
        first = build_id(original)
        if len(first) != 12 or any(c not in "0123456789abcdef" for c in first):
            failures.append("the id %r is not twelve hex digits" % first)
        for n, (what, change, changes) in enumerate(CHANGES):
            copy = os.path.join(temp, "copy%d" % n)
            shutil.copytree(original, copy)
            if build_id(copy) != first:
                failures.append("%s: a copy of the same files has another id" % what)
            change(copy)
            after = build_id(copy)
            if (after != first) != changes:
                failures.append("%s: the id %s" % (what, "stayed " + first if changes else "changed to " + after))
    for failure in failures:
        print(failure)
    print("%d of %d changes as expected" % (len(CHANGES) - len(failures), len(CHANGES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
