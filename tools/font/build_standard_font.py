#!/usr/bin/env python3
"""Builds data/STANDARD.CHR, the standard 8x14 screen font (256 glyphs x 14 rows = 3584 bytes),
from its readable source tools/font/standard_font.txt.

    python3 tools/font/build_standard_font.py            # standard_font.txt -> data/STANDARD.CHR
    python3 tools/font/build_standard_font.py --extract  # console fonts -> standard_font.txt, then as above

The source holds every glyph as a picture of 14 rows of 8 pixels ('#' lit, '.' dark), headed by
its code, so the font can be read, reviewed and changed in any editor; the build embeds
data/STANDARD.CHR, and a test checks that it is exactly what the source gives.

--extract writes the source afresh from the 14-line VGA console fonts of Debian's
console-setup-linux package (sudo apt-get install console-setup-linux; they are in
/usr/share/consolefonts). Each code page 437 character is looked up by its Unicode value. Most
come from Uni2-VGA14. That font, like most console fonts, gives one picture to characters its
Unicode table treats as alike (single and double box lines, arrows and triangles), so the line
characters and the triangles come from FullCyrSlav-VGA14, which draws each of them apart with the
strokes where a VGA has them: single lines two pixels wide in columns 3-4 and one pixel high in
row 7, double lines in columns 2-3 and 5-6 and rows 5 and 7, the same geometry as Uni2's single
lines. What none of the VGA fonts has is drawn below in the same weight.

Either way the result is checked: 256 pictures, every one different from all others but the
blanks 0, 32 and 255, and nothing else blank.
"""
import gzip
import os
import sys

from replace_file import replace_file

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "standard_font.txt")
OUTPUT = os.path.join(HERE, "..", "..", "data", "STANDARD.CHR")
FONT_DIR = "/usr/share/consolefonts/"
HEIGHT = 14
BLANKS = (0x00, 0x20, 0xFF)

# Where a character is taken from: the first of these fonts that has it, unless it is named in
# TAKEN_FROM or drawn in DRAWN.
FONTS = ["Uni2-VGA14", "Uni1-VGA14", "Lat15-VGA14"]
LINE_CHARACTERS = range(0xB3, 0xDB)
TAKEN_FROM = {code: "FullCyrSlav-VGA14" for code in [0x14, 0x1E, 0x1F, *LINE_CHARACTERS]}

# Characters 1..31 and 127 are pictures on the screen, not controls.
LOW = [0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
       0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

_ = "........"
# The characters the VGA console fonts lack, or hold only merged with another: drawn in their
# weight (vertical strokes two pixels wide, horizontal ones one pixel high).
DRAWN = {
    0x10: [_, _, "#.......", "##......", "###.....", "####....", "#####...", "#######.", "#####...",
           "####....", "###.....", "##......", "#.......", _],
    0x11: [_, _, "......#.", ".....##.", "....###.", "...####.", "..#####.", "#######.", "..#####.",
           "...####.", "....###.", ".....##.", "......#.", _],
    0x9E: [_, _, "#####...", "##..##..", "##..##..", "#####...", "##...#..", "##..##..", "##.####.",
           "##..##..", "##..##..", "##...##.", _, _],
    0xA9: [_, _, _, _, _, _, _, "#######.", "##......", "##......", "##......", _, _, _],
    0xEC: [_, _, _, _, _, ".######.", "##.##.##", "##.##.##", "##.##.##", ".######.", _, _, _, _],
    0xEF: [_, _, _, _, _, ".#####..", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.",
           "##...##.", _, _],
    0xF0: [_, _, _, _, "#######.", _, _, "#######.", _, _, "#######.", _, _, _],
    0xFC: [_, _, "##.##...", ".##.##..", ".##.##..", ".##.##..", ".##.##..", _, _, _, _, _, _, _],
    # Line characters with a double line meeting a single one that FullCyrSlav-VGA14 lacks,
    # drawn as its own such junctions are (a single line ends at the near stroke of a double
    # line it meets, and at a corner reaches the far one).
    0xB6: ["..##.##."] * 7 + ["####.##."] + ["..##.##."] * 6,  # double vertical, single left
    0xB7: [_] * 7 + ["#######."] + ["..##.##."] * 6,  # double down, single left
    0xB8: [_] * 5 + ["#####...", "...##...", "#####..."] + ["...##..."] * 6,  # single down, double left
    0xBD: ["..##.##."] * 7 + ["#######."] + [_] * 6,  # double up, single left
    0xD1: [_] * 5 + ["########", _, "########"] + ["...##..."] * 6,  # single down, double across
    0xD2: [_] * 7 + ["########"] + ["..##.##."] * 6,  # double down, single across
    0xD6: [_] * 7 + ["..######"] + ["..##.##."] * 6,  # double down, single right
    0xD7: ["..##.##."] * 7 + ["########"] + ["..##.##."] * 6,  # double vertical, single across
}


def cp437_unicode(code):
    if code < 32:
        return LOW[code]
    if code == 0x7F:
        return 0x2302
    if code == 0xFF:
        return 0x00A0
    return ord(bytes([code]).decode("cp437"))


def read_psf(path):
    """Glyphs (14-byte rows) by Unicode value, from a PSF1 font with a Unicode table."""
    data = gzip.open(path).read()
    glyphs = {}
    if data[:2] != b"\x36\x04":
        return glyphs
    mode, size = data[2], data[3]
    count = 512 if mode & 1 else 256
    if size != HEIGHT or not mode & 2:
        return glyphs
    table = data[4 + count * size:]
    pos = 0
    for g in range(count):
        bitmap = data[4 + g * size: 4 + (g + 1) * size]
        while pos + 1 < len(table):
            u = table[pos] | table[pos + 1] << 8
            pos += 2
            if u == 0xFFFF:
                break
            if u == 0xFFFE:  # sequences follow; skip them to the glyph's end
                while pos + 1 < len(table) and (table[pos] | table[pos + 1] << 8) != 0xFFFF:
                    pos += 2
                continue
            glyphs.setdefault(u, bitmap)
    return glyphs


def picture(bitmap):
    return ["".join("#" if row & (0x80 >> c) else "." for c in range(8)) for row in bitmap]


def bitmap(rows):
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


def extract():
    """The 256 glyphs as (origin, 14 picture rows), from the console fonts and DRAWN."""
    fonts = {}
    for name in set(FONTS) | set(TAKEN_FROM.values()):
        try:
            fonts[name] = read_psf(FONT_DIR + name + ".psf.gz")
        except OSError:
            sys.exit("no console font " + name + " in " + FONT_DIR + " (install console-setup-linux)")
    glyphs, missing = [], []
    for code in range(256):
        if code in BLANKS:
            glyphs.append(("blank", [_] * HEIGHT))
            continue
        if code in DRAWN:
            glyphs.append(("drawn", DRAWN[code]))
            continue
        u = cp437_unicode(code)
        names = [TAKEN_FROM[code]] if code in TAKEN_FROM else FONTS
        found = next((n for n in names if u in fonts[n]), None)
        if found is None:
            missing.append("%02X U+%04X" % (code, u))
            glyphs.append(("missing", [_] * HEIGHT))
        else:
            glyphs.append((found, picture(fonts[found][u])))
    if missing:
        sys.exit("no glyph for: " + ", ".join(missing))
    return glyphs


def describe(code):
    if code in BLANKS:
        return "blank"
    u = cp437_unicode(code)
    return "U+%04X %s" % (u, chr(u))


def write_source(glyphs, path):
    text = ("; The standard font: 256 glyphs of 8x14 pixels in code page 437 order, '#' lit.\n"
            "; Each glyph is a line \"glyph XX ...\" (XX its code in hex; the rest tells what\n"
            "; it shows and where it was taken from) and 14 rows of 8 pixels, top row first.\n"
            "; Lines starting with ';' are notes. build_standard_font.py turns this into\n"
            "; data/STANDARD.CHR.\n")
    for code, (origin, rows) in enumerate(glyphs):
        text += "\nglyph %02X %s  (%s)\n" % (code, describe(code), origin)
        for row in rows:
            text += row + "\n"
    replace_file(path, text.encode("utf-8"))


def read_source(path):
    glyphs = []
    with open(path, encoding="utf-8") as f:
        lines = [(n + 1, l.rstrip("\n")) for n, l in enumerate(f)]
    rows = None
    for number, line in lines:
        where = "%s:%d" % (os.path.basename(path), number)
        if not line or line.startswith(";"):
            continue
        if line.startswith("glyph "):
            if rows is not None and len(rows) != HEIGHT:
                sys.exit(where + ": the glyph before has %d rows, not %d" % (len(rows), HEIGHT))
            if int(line.split()[1], 16) != len(glyphs):
                sys.exit(where + ": glyph %02X expected here" % len(glyphs))
            rows = []
            glyphs.append(rows)
            continue
        if rows is None or len(line) != 8 or set(line) - set("#."):
            sys.exit(where + ": a row is 8 of '#' and '.' under a glyph line")
        if len(rows) == HEIGHT:
            sys.exit(where + ": a glyph has %d rows" % HEIGHT)
        rows.append(line)
    if len(glyphs) != 256 or len(glyphs[-1]) != HEIGHT:
        sys.exit(os.path.basename(path) + ": 256 glyphs of %d rows are needed" % HEIGHT)
    return [bitmap(rows) for rows in glyphs]


def check(font):
    """Stops the build when two characters share a picture or one is blank that should not be."""
    seen = {}
    for code, glyph in enumerate(font):
        if (not any(glyph)) != (code in BLANKS):
            sys.exit("glyph %02X %s blank" % (code, "is" if code not in BLANKS else "is not"))
        if code not in BLANKS and glyph in seen:
            sys.exit("glyphs %02X and %02X are the same picture" % (seen[glyph], code))
        seen.setdefault(glyph, code)


def main():
    args = sys.argv[1:]
    if args and args[0] == "--extract":
        glyphs = extract()
        check([bitmap(rows) for _, rows in glyphs])
        write_source(glyphs, SOURCE)
        args = args[1:]
    font = read_source(SOURCE)
    check(font)
    out = args[0] if args else OUTPUT
    replace_file(out, b"".join(font))


if __name__ == "__main__":
    main()
