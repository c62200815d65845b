#!/usr/bin/env python3
"""make_seed.py engine WORLD OUT: an engine fuzz input (key count, world, keys) from a world file."""
import sys

kind, world, out = sys.argv[1:4]
data = open(world, 'rb').read()
if kind == 'engine':
    # arrows, Shift-free moves, a shot, a torch, pause: a short walk
    keys = bytes([0xC8, 0xC8, 0xCB, ord('p'), 0xCD, 0xCD, 0xD0, ord(' '), ord('t'), 0xC8])
    data = bytes([len(keys)]) + data + keys
open(out, 'wb').write(data)
