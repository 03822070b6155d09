#!/usr/bin/env python3
"""Runs tools/folder_graph.py over small made-up trees: a clean one passes, an include up the layers,
a circle between folders of one layer, an include of a folder not used, an angle-bracket include up the
layers and a relative include that leaves its folder each fail and name the include lines at fault. Then
a small tree is configured and built with the project's own layer rules: the build refuses a relative
include across folders that the compiler alone would have resolved."""
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(REPO, "tools", "folder_graph.py")

CASES = [
    # name, files (path -> text), expected exit code, text the report must hold
    ("clean", {"core/A.cpp": '#include "ui/B.h"\n', "ui/B.h": '#include "services/C.h"\n',
               "services/C.h": '#include "platform/D.h"\n#include <vector>\n'}, 0, "ui -> services"),
    ("upwards", {"services/C.cpp": '#include "core/A.h"\n'}, 1, "services/C.cpp:1: core/A.h"),
    ("circle", {"ui/B.cpp": '#include "characters/E.h"\n', "characters/E.cpp": '  #  include "ui/B.h"\n'},
     1, "characters -> ui -> characters"),
    ("angle brackets", {"services/C.cpp": '#include <ui/B.h>\n'}, 1, "services/C.cpp:1: ui/B.h"),
    ("not used", {"characters/E.cpp": '#include "look/L.h"\n'}, 1, "characters includes look, which it does not use"),
    ("relative, leaving", {"characters/Bomb.cpp": '#include "../core/MatchRequirements.h"\n'}, 1,
     "characters/Bomb.cpp:1: ../core/MatchRequirements.h"),
    ("relative, staying", {"characters/sub/E.cpp": '#include "../E.h"\n', "characters/E.h": ""}, 0, "characters"),
    # nested folders are layers of their own: Kelda may use the mesh data but not the engine layer
    ("nested layers", {"mesh/A.cpp": '#include "platform/mesh/Mesh.h"\n#include "platform/scene/Scene.h"\n'}, 1,
     "mesh includes platform, which it does not use"),
    ("stale readme", {"README.md": "<!-- layers -->\n| layer | folder |\n<!-- /layers -->\n"}, 1,
     "README.md: the layer table differs from cmake/layers.json"),
    ("engine adapter", {"mesh/engine/A.cpp": '#include "platform/scene/Scene.h"\n#include "mesh/B.h"\n'}, 0,
     "mesh/engine -> platform, mesh"),
]

# Two folders of the real layers, each a library built by cmake/Layers.cmake; characters reaches into core
# by a relative path.
BUILD_TREE = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(layers_probe LANGUAGES CXX)\n"
                      "include(cmake/Layers.cmake)\nadd_subdirectory(core)\nadd_subdirectory(characters)\n",
    "core/CMakeLists.txt": "add_library(bombtag_core STATIC Rules.cpp)\n",
    "core/Rules.h": "inline int Rules() { return 1; }\n",
    "core/Rules.cpp": "int Ruled() { return 0; }\n",
    "characters/CMakeLists.txt": "bombtag_folder_library(characters)\n",
    "characters/Bomb.cpp": '#include "../core/Rules.h"\nint Bomb() { return Rules(); }\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def build_refuses():
    """Configures and builds BUILD_TREE; says what is wrong, or None when the build refused as it should."""
    if not shutil.which("cmake"):
        return None
    with tempfile.TemporaryDirectory() as root:
        for path, text in BUILD_TREE.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        for kept in ("cmake/Layers.cmake", "cmake/layers.json", "tools/folder_graph.py"):
            os.makedirs(os.path.join(root, os.path.dirname(kept)), exist_ok=True)
            shutil.copy(os.path.join(REPO, kept), os.path.join(root, kept))
        build = os.path.join(root, "build")
        configured = subprocess.run(["cmake", "-S", root, "-B", build], capture_output=True, text=True)
        if configured.returncode != 0:
            return "the probe tree did not configure:\n" + configured.stdout + configured.stderr
        built = subprocess.run(["cmake", "--build", build], capture_output=True, text=True)
        report = built.stdout + built.stderr
        if built.returncode == 0:
            return "the build accepted a relative include across folders:\n" + report
        if "characters/Bomb.cpp:1: ../core/Rules.h" not in report:
            return "the build failed without naming the include:\n" + report
        return None


def main():
    failed = 0
    for name, files, code, needle in CASES:
        got, report = run(files)
        if got != code or needle not in report:
            failed += 1
            print("%s: exit %d (wanted %d), report lacks %r:\n%s" % (name, got, code, needle, report))
    problem = build_refuses()
    if problem:
        failed += 1
        print("build: " + problem)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
