#!/usr/bin/env python3
"""Regenerates the templates with make_assets.py into a temporary folder and compares them with assets/:
fails (exit code 1), naming the files, when a generated file differs from the committed one, is missing
from assets/, or when assets/ holds a file in a generated folder that the generator no longer writes."""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
# Folders whose every file comes from the generator; anything else under assets/ is made by hand.
GENERATED = ("Resources/Prefabs", "Resources/Materials", "Scenes")


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def main():
    assets = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ASSETS
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(HERE, "make_assets.py"), out], check=True)
        made = files_under(out)
        committed = files_under(assets)
        faults = []
        for relative in sorted(made):
            if relative not in committed:
                faults.append("generated but not in assets/: " + relative)
            elif not filecmp.cmp(os.path.join(out, relative), os.path.join(assets, relative), shallow=False):
                faults.append("differs from what make_assets.py writes: " + relative)
        for relative in sorted(committed - made):
            if relative.startswith(GENERATED):
                faults.append("in a generated folder but no longer generated: " + relative)
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print("assets/ matches make_assets.py (%d files)" % len(made))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
