#!/usr/bin/env python3
"""Draws a font's 256 glyphs as a PNG picture: a 16x16 grid, character code = row * 16 + column.

    python3 tools/font/font_sheet.py data/STANDARD.CHR docs/standard-font.png
    python3 tools/font/font_sheet.py --check data/STANDARD.CHR docs/standard-font.png

With --check nothing is written: the exit status is 0 when the picture shows exactly that font
as this script draws it, 1 when it does not (draw it again then).

The font is a 3584-byte glyph table (STANDARD.CHR) or a font program as the world editor writes
them (the table ends one byte before the end of the file). Each glyph is drawn white on black at
three times its size in a grey grid; the rows and columns are labelled with their hex digit in the
font's own glyphs. Only the standard library is used, so the picture can be made anywhere.
"""
import struct
import sys
import zlib

from replace_file import replace_file

HEIGHT = 14
TABLE = 256 * HEIGHT
SCALE = 3
CELL_W, CELL_H = 8 * SCALE, HEIGHT * SCALE
GAP = 2  # grid lines between cells
LEFT, TOP = CELL_W + 4, CELL_H + 4  # room for the labels

INK, PAPER, GRID, LABEL = (255, 255, 255), (0, 0, 0), (96, 96, 96), (255, 204, 0)


def glyph_table(data):
    if len(data) == TABLE:
        return data
    if len(data) < TABLE + 1:
        sys.exit("not a font: %d bytes" % len(data))
    return data[len(data) - 1 - TABLE:len(data) - 1]


def draw_glyph(pixels, width, font, code, left, top, colour, back):
    for row in range(HEIGHT):
        bits = font[code * HEIGHT + row]
        for col in range(8):
            c = colour if bits & (0x80 >> col) else back
            for dy in range(SCALE):
                line = (top + row * SCALE + dy) * width
                for dx in range(SCALE):
                    pixels[line + left + col * SCALE + dx] = c


def png(width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for r, g, b in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def pixel_rows(picture):
    """The image data of a PNG, unpacked: what the pixels are, whatever the compression."""
    at, header, compressed = 8, b"", b""
    while at + 8 <= len(picture):
        length, kind = struct.unpack(">I4s", picture[at:at + 8])
        if kind == b"IHDR":
            header = picture[at + 8:at + 8 + length]
        elif kind == b"IDAT":
            compressed += picture[at + 8:at + 8 + length]
        at += 12 + length
    return header + zlib.decompress(compressed)


def sheet(font):
    width = LEFT + 16 * (CELL_W + GAP) + GAP
    height = TOP + 16 * (CELL_H + GAP) + GAP
    pixels = [PAPER] * (width * height)
    for y in range(TOP, height):
        for x in range(LEFT, width):
            pixels[y * width + x] = GRID
    digits = b"0123456789ABCDEF"
    for i in range(16):
        cell_left = LEFT + GAP + i * (CELL_W + GAP)
        cell_top = TOP + GAP + i * (CELL_H + GAP)
        draw_glyph(pixels, width, font, digits[i], cell_left, 0, LABEL, PAPER)
        draw_glyph(pixels, width, font, digits[i], 0, cell_top, LABEL, PAPER)
    for code in range(256):
        left = LEFT + GAP + (code % 16) * (CELL_W + GAP)
        top = TOP + GAP + (code // 16) * (CELL_H + GAP)
        draw_glyph(pixels, width, font, code, left, top, INK, PAPER)
    return png(width, height, pixels)


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        sys.exit("usage: font_sheet.py [--check] FONT PICTURE.png")
    with open(args[0], "rb") as f:
        drawn = sheet(glyph_table(f.read()))
    if not check:
        replace_file(args[1], drawn)
        return
    try:
        with open(args[1], "rb") as f:
            shown = f.read()
    except OSError as e:
        sys.exit("%s: %s" % (args[1], e.strerror))
    try:
        same = pixel_rows(shown) == pixel_rows(drawn)
    except zlib.error:
        same = False
    if not same:
        print("%s does not show the font %s: draw it again with %s %s %s" %
              (args[1], args[0], sys.argv[0], args[0], args[1]), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
