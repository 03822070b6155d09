#!/usr/bin/env python3
"""Packs the PNG files under the folders given tighter, pixel for pixel the same.

    png_squeeze.py FOLDER...

The sprite generator's PNG writer keeps its deflate simple; the browser downloads every sprite, so its
build packs the image data again at zlib's best level, in one IDAT chunk, every other chunk as it was.
A file is rewritten only when that makes it smaller, so running again changes nothing. A file that is
not a PNG is an error naming it.
"""
import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data, name):
    """The (type, body) chunks of PNG `data`; ValueError naming `name` when it is not one."""
    if not data.startswith(SIGNATURE):
        raise ValueError("%s: not a PNG file" % name)
    found, at = [], len(SIGNATURE)
    while at < len(data):
        if at + 8 > len(data):
            raise ValueError("%s: a chunk is cut short at byte %d" % (name, at))
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if at + 12 + length > len(data):
            raise ValueError("%s: chunk %r runs past the end" % (name, kind))
        found.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    return found


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def squeezed(data, name):
    """`data` with its image data packed again; the pixels' bytes do not change."""
    parts = chunks(data, name)
    image = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    out, placed = [SIGNATURE], False
    for kind, body in parts:
        if kind != b"IDAT":
            out.append(chunk(kind, body))
        elif not placed:
            out.append(chunk(b"IDAT", zlib.compress(image, 9)))
            placed = True
    return b"".join(out)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for folder in sys.argv[1:]:
        for path in sorted(Path(folder).rglob("*.png")):
            data = path.read_bytes()
            try:
                smaller = squeezed(data, str(path))
            except ValueError as e:
                sys.exit("png_squeeze: %s" % e)
            except zlib.error as e:
                sys.exit("png_squeeze: %s: bad image data: %s" % (path, e))
            if len(smaller) < len(data):
                path.write_bytes(smaller)


if __name__ == "__main__":
    main()
