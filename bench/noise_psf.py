#!/usr/bin/env python3
"""Writes a PSF 2 font of random dots, the worst case for the importer's
cost: bench/noise_psf.py OUT.psf [GLYPHS] [SIZE] (256 glyphs of 255 by 255
dots by default, 2.1 MB). Then time an import of it:

    /usr/bin/time -f "%e s %M KB" build/torvel-font import OUT.psf NOISE
"""
import random
import struct
import sys

random.seed(1)
n = int(sys.argv[2]) if len(sys.argv) > 2 else 256
w = h = int(sys.argv[3]) if len(sys.argv) > 3 else 255
bpr = (w + 7) // 8
hdr = struct.pack('<IIIIIIII', 0x864ab572, 0, 32, 0, n, bpr * h, h, w)
body = bytes(random.getrandbits(8) for _ in range(n * bpr * h))
with open(sys.argv[1], 'wb') as out:
    out.write(hdr + body)
