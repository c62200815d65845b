#!/usr/bin/env python3
"""Checks the icons of an icon theme folder (hicolor/) as a desktop would read them: every PNG is
whole (signature, chunk checksums, a zlib stream that unpacks to the rows its header promises)
and as large as the folder it lies in says; every SVG is well-formed XML with a view box.

    check_icons.py ICONS_FOLDER APP_ID...
"""
import pathlib
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SIZES = [16, 32, 48, 64, 128, 256]


def png_problem(path, size):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    pos, chunks = 8, {}
    while pos < len(data):
        if pos + 12 > len(data):
            return "a chunk is cut short"
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return "chunk %s has a wrong checksum" % kind.decode()
        chunks.setdefault(kind, b"")
        chunks[kind] += body
        pos += 12 + length
    if b"IEND" not in chunks:
        return "no IEND chunk"
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if (width, height) != (size, size):
        return "%dx%d in the %dx%d folder" % (width, height, size, size)
    if (depth, colour) != (8, 3):
        return "not an 8-bit indexed image"
    rows = zlib.decompress(chunks[b"IDAT"])
    if len(rows) != height * (width + 1):
        return "the image data holds %d bytes, not %d" % (len(rows), height * (width + 1))
    colours = len(chunks[b"PLTE"]) // 3
    if max(rows[r * (width + 1) + 1 + x] for r in range(height) for x in range(width)) >= colours:
        return "a pixel names a colour the palette lacks"
    return None


def svg_problem(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        return str(error)
    if root.tag != "{http://www.w3.org/2000/svg}svg" or "viewBox" not in root.attrib:
        return "not an SVG with a view box"
    return None


def main():
    folder, ids = pathlib.Path(sys.argv[1]), sys.argv[2:]
    problems = []
    for app in ids:
        for size in SIZES:
            path = folder / ("%dx%d" % (size, size)) / "apps" / (app + ".png")
            problem = png_problem(path, size) if path.exists() else "missing"
            if problem:
                problems.append("%s: %s" % (path, problem))
        path = folder / "scalable" / "apps" / (app + ".svg")
        problem = svg_problem(path) if path.exists() else "missing"
        if problem:
            problems.append("%s: %s" % (path, problem))
    for problem in problems:
        print(problem)
    return 1 if problems or not ids else 0


if __name__ == "__main__":
    sys.exit(main())
