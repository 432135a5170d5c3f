#!/usr/bin/env python3
"""Writes the largest sources the importer takes, each of 4 MB or less,
into a folder: bench/big_sources.py OUTDIR. Random dots (seeded, so the
files are the same on every run) make every row and glyph different, the
worst case for the importer's cost.

  noise.psf      PSF 2, 256 glyphs of 255 by 255 dots (2.1 MB)
  noise-max.psf  PSF 2 with a Unicode table, 500 glyphs of 255 by 255 (4.0 MB)
  tall.psf       PSF 2, 256 glyphs of 64 by 2,000 dots (4.0 MB)
  giant.psf      PSF 2, "H" and "M" of 4,000 by 4,000 dots (4.0 MB)
  skinny.psf     PSF 2, "H" of 8 by 4,000,000 dots (4.0 MB): the most
                 source rows a file of this size can hold
  noise.bdf      BDF, 230 glyphs of 255 by 255 dots (3.8 MB)
  noise.pcf      PCF, 256 glyphs of 255 by 255 dots (2.1 MB)
"""
import os
import random
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def noise(nbytes, seed):
    return random.Random(seed).randbytes(nbytes)


def psf2(name, glyphs, width, height, table=None, seed=1):
    row = (width + 7) // 8
    flags = 1 if table else 0
    head = struct.pack('<IIIIIIII', 0x864ab572, 0, 32, flags, glyphs, row * height, height, width)
    body = noise(glyphs * row * height, seed)
    tail = b''
    if table:
        tail = b''.join(chr(c).encode() + b'\xff' for c in table)
    with open(os.path.join(out, name), 'wb') as f:
        f.write(head + body + tail)


def bdf(name, glyphs, size, seed=2):
    rnd = random.Random(seed)
    digits = (size + 7) // 8 * 2
    lines = ['STARTFONT 2.1', 'FONT noise', 'SIZE %d 75 75' % size,
             'FONTBOUNDINGBOX %d %d 0 -%d' % (size, size, size // 4),
             'STARTPROPERTIES 2', 'FONT_ASCENT %d' % (size - size // 4),
             'FONT_DESCENT %d' % (size // 4), 'ENDPROPERTIES', 'CHARS %d' % glyphs]
    for g in range(glyphs):
        lines += ['STARTCHAR g%d' % g, 'ENCODING %d' % (32 + g), 'SWIDTH 500 0', 'DWIDTH %d 0' % size,
                  'BBX %d %d 0 -%d' % (size, size, size // 4), 'BITMAP']
        lines += ['%0*X' % (digits, rnd.getrandbits(digits * 4)) for _ in range(size)]
        lines.append('ENDCHAR')
    lines.append('ENDFONT')
    with open(os.path.join(out, name), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def pcf(name, glyphs, size, seed=3):
    # Little-endian tables, bitmaps padded to a byte, most significant bit first.
    row = (size + 7) // 8
    props = struct.pack('<III', 0, 0, 0)
    metrics = struct.pack('<II', 0, glyphs)
    descent = size // 4
    for _ in range(glyphs):
        metrics += struct.pack('<hhhhhh', 0, size, size, size - descent, descent, 0)
    data = noise(glyphs * row * size, seed)
    bitmaps = struct.pack('<II', 8, glyphs)
    bitmaps += b''.join(struct.pack('<I', g * row * size) for g in range(glyphs))
    bitmaps += struct.pack('<IIII', *([len(data)] * 4)) + data
    encodings = struct.pack('<Ihhhhh', 0, 0, 255, 0, 0, 0)
    encodings += b''.join(struct.pack('<h', g if g < glyphs else -1) for g in range(256))
    tables = [(1, props), (4, metrics), (8, bitmaps), (32, encodings)]
    at = 8 + 16 * len(tables)
    toc = b''
    for kind, body in tables:
        toc += struct.pack('<IIII', kind, struct.unpack('<I', body[:4])[0], len(body), at)
        at += len(body)
    with open(os.path.join(out, name), 'wb') as f:
        f.write(b'\x01fcp' + struct.pack('<I', len(tables)) + toc + b''.join(body for _, body in tables))


psf2('noise.psf', 256, 255, 255)
psf2('noise-max.psf', 500, 255, 255, table=list(range(32, 532)))
psf2('tall.psf', 256, 64, 2000)
psf2('giant.psf', 2, 4000, 4000, table=[ord('H'), ord('M')])
psf2('skinny.psf', 1, 8, 4000000, table=[ord('H')])
bdf('noise.bdf', 230, 255)
pcf('noise.pcf', 256, 255)
