#!/usr/bin/env python3
"""Draws a font's 256 glyphs as a PNG picture: a 16x16 grid, character code = row * 16 + column.

    python3 tools/font/font_sheet.py data/STANDARD.CHR docs/standard-font.png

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


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: font_sheet.py FONT OUTPUT.png")
    with open(sys.argv[1], "rb") as f:
        font = glyph_table(f.read())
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
    replace_file(sys.argv[2], png(width, height, pixels))


if __name__ == "__main__":
    main()
