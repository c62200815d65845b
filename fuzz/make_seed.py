#!/usr/bin/env python3
"""make_seed.py KIND IN OUT: a fuzz input built from one of the project's own files.

engine:   a world, followed by a short walk (key count, world, keys); one more per board
world:    the world as it is
board:    the world's first board record as a board file (key count 0, file)
resource: a resource file, with keys that page through each window (key count, file, keys)
text:     a help text, with keys that move, follow a link and edit (key count, file, keys)
"""
import struct
import sys

kind, path, out = sys.argv[1:4]
data = open(path, 'rb').read()
if kind == 'engine':
    # arrows, Shift-free moves, a shot, a torch, pause: a short walk
    keys = bytes([0xC8, 0xC8, 0xCB, ord('p'), 0xCD, 0xCD, 0xD0, ord(' '), ord('t'), 0xC8])
    # The world as it starts, and beside it (OUT.bN) the same world started on each other
    # board, so that play on every board is a seed and not only on the first.
    board_count = struct.unpack_from('<h', data, 2)[0]
    current_at = 4 + 13  # WorldInfo: ammo, gems, 7 keys, health, then the current board
    current = struct.unpack_from('<h', data, current_at)[0]
    for b in range(1, board_count + 1):
        if b == current:
            continue
        moved = bytearray(data)
        struct.pack_into('<h', moved, current_at, b)
        open('%s.b%d' % (out, b), 'wb').write(bytes([len(keys)]) + bytes(moved) + keys)
    data = bytes([len(keys)]) + data + keys
elif kind == 'board':
    # The world header is 512 bytes; the first board record follows: a 16-bit size, the block.
    size = struct.unpack_from('<h', data, 512)[0]
    data = bytes([0]) + data[512:512 + 2 + size]
elif kind == 'resource':
    keys = bytes([0xD0, 0xD1, 0xC9, ord('\r'), 27])
    data = bytes([len(keys)]) + data + keys
elif kind == 'text':
    keys = bytes([0xD0, 0xD0, ord('\r'), 0xD1, ord('x'), ord('\r'), 0x80 | 83, 8])
    data = bytes([len(keys)]) + data + keys
open(out, 'wb').write(data)
