#!/usr/bin/env python3
"""Runs tools/folder_graph.py over small made-up trees: a clean one passes, an include up the layers and
a circle between folders of one layer each fail and name the include lines at fault."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "folder_graph.py")

CASES = [
    # name, files (path -> text), expected exit code, text the report must hold
    ("clean", {"core/A.cpp": '#include "ui/B.h"\n', "ui/B.h": '#include "services/C.h"\n',
               "services/C.h": '#include "platform/D.h"\n#include <vector>\n'}, 0, "ui -> services"),
    ("upwards", {"services/C.cpp": '#include "core/A.h"\n'}, 1, "services/C.cpp:1: core/A.h"),
    ("circle", {"ui/B.cpp": '#include "characters/E.h"\n', "characters/E.cpp": '  #  include "ui/B.h"\n'},
     1, "characters -> ui -> characters"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    failed = 0
    for name, files, code, needle in CASES:
        got, report = run(files)
        if got != code or needle not in report:
            failed += 1
            print("%s: exit %d (wanted %d), report lacks %r:\n%s" % (name, got, code, needle, report))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
