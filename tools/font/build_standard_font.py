#!/usr/bin/env python3
"""Builds data/STANDARD.CHR, the standard 8x14 screen font (256 glyphs x 14 rows = 3584 bytes).

The glyphs come from the 14-line VGA console fonts of Debian's console-setup-linux package
(/usr/share/consolefonts). Each code page 437 character is looked up by its Unicode value in
the fonts' Unicode tables, first in Uni2-VGA14, then in its siblings; the four that none
of them has are drawn below.

Rebuild (only needed when this script changes; the build uses the committed file):
    sudo apt-get install console-setup-linux
    python3 tools/font/build_standard_font.py data/STANDARD.CHR
"""
import gzip
import os
import sys
import tempfile

FONT_DIR = "/usr/share/consolefonts/"
FONTS = ["Uni2-VGA14", "Uni1-VGA14", "Lat15-VGA14", "Uni2-Fixed14"]
HEIGHT = 14

# Characters 1..31 and 127 are pictures on the screen, not controls.
LOW = [0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
       0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

# The few characters the VGA console fonts lack, drawn in their weight ('#' is a lit pixel).
DRAWN = {
    0x10: ["........", "........", "#.......", "##......", "###.....", "####....", "#####...",
           "#######.", "#####...", "####....", "###.....", "##......", "#.......", "........"],
    0x11: ["........", "........", "......#.", ".....##.", "....###.", "...####.", "..#####.",
           "#######.", "..#####.", "...####.", "....###.", ".....##.", "......#.", "........"],
    0xA9: ["........", "........", "........", "........", "........", "#######.", "##......",
           "##......", "##......", "##......", "........", "........", "........", "........"],
    0xEC: ["........", "........", "........", "........", "........", ".######.", "##.##.##",
           "##.##.##", ".######.", "........", "........", "........", "........", "........"],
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
    """Glyphs (14-byte rows) by Unicode value, from a PSF1 or PSF2 font with a Unicode table."""
    data = gzip.open(path).read()
    glyphs = {}
    if data[:2] == b"\x36\x04":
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
    return glyphs


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/STANDARD.CHR"
    sources = []
    for name in FONTS:
        try:
            sources.append((name, read_psf(FONT_DIR + name + ".psf.gz")))
        except OSError:
            pass
    if not sources:
        sys.exit("no console fonts in " + FONT_DIR + " (install console-setup-linux)")
    font = bytearray()
    missing = []
    for code in range(256):
        if code in (0x00, 0xFF):
            font += bytes(HEIGHT)
            continue
        if code in DRAWN:
            font += bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in DRAWN[code])
            continue
        u = cp437_unicode(code)
        for name, glyphs in sources:
            if u in glyphs:
                font += glyphs[u]
                break
        else:
            missing.append("%02X U+%04X" % (code, u))
            font += bytes(HEIGHT)
    if missing:
        sys.exit("no glyph for: " + ", ".join(missing))
    assert len(font) == 256 * HEIGHT
    replace_file(out, font)


def replace_file(path, data):
    """Writes data to a new temporary file beside path (a random name, created new and never
    through a link), flushes it to disk and renames it into place, as the programs write their
    files: a failure leaves the old file whole and no temporary behind."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=os.path.basename(path) + ".~")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


if __name__ == "__main__":
    main()
