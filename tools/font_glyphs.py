#!/usr/bin/env python3
"""Writes every character the game can put on screen, for cutting its fonts down to those glyphs.

    font_glyphs.py OUT.txt FOLDER_OR_FILE...

The characters are those of every text file under the folders given (the assets: scene, templates, the
bot names; the game folders' sources, whose string literals are the interface's own words), and all of
Latin-1, which covers the names a player may type. A file that is not UTF-8 text is a build error naming
it: a glyph left out would show as a box in the browser only.
"""
import sys
from pathlib import Path

TEXT = {".json", ".txt", ".cpp", ".h"}
# Latin-1's printable characters, and what the text reader shows for bytes that are not UTF-8.
ALWAYS = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xA0, 0x100)] + ["\uFFFD"]


def characters(paths):
    found = set(ALWAYS)
    for given in paths:
        path = Path(given)
        files = sorted(p for p in path.rglob("*") if p.suffix in TEXT) if path.is_dir() else [path]
        for file in files:
            try:
                text = file.read_text(encoding="utf-8")
            except (OSError, UnicodeDecodeError) as e:
                sys.exit("font_glyphs: %s: %s" % (file, e))
            found.update(c for c in text if c.isprintable() or c == "\u00A0")
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    out.write_text("".join(sorted(characters(sys.argv[2:]))), encoding="utf-8")


if __name__ == "__main__":
    main()
