#!/usr/bin/env python3
"""Build the shipped font NORMAL.FNT from a misc-fixed bitmap font.

Usage:
    python3 tools/make_normal_font.py SOURCE OUTPUT

SOURCE is a BDF file, or a PCF file (plain or gzipped) that is turned into
BDF with `pcf2bdf`.  The shipped font is made from the public-domain
misc-fixed 6x13 face of Debian's xfonts-base package:

    python3 tools/make_normal_font.py /usr/share/fonts/X11/misc/6x13.pcf.gz \
        fonts/NORMAL.FNT

The font has the default dimensions: capital height 12, capital width 5,
spacing 1, lower-case height 8, descender 3, so every letter is 15 rows of
6 cells.  It holds one letter for every code 33 to 254, drawn with the IBM
code page 437 repertoire.

A printed row is 1/120 inch and a printed column 1/72 inch, so a design on
a square grid is stretched vertically: each band of the source (descender,
x height, the part of a capital above the x height) is spread over the
rows of the matching band here, and the source rows that are repeated are
chosen per letter so that vertical strokes grow longer while horizontal
strokes stay thin.  Box drawing, blocks and shades are not scaled but made
by rule, so that they fill the whole cell and join with their neighbours.
"""

import itertools
import subprocess
import sys

CAP_HEIGHT = 12
CAP_WIDTH = 5
SPACING = 1
LOWER_HEIGHT = 8
DESCENDER = 3
ROWS = CAP_HEIGHT + DESCENDER          # H
CELLS = CAP_WIDTH + SPACING            # W
RECORD = (CELLS + 2) * ROWS            # L

FIRST_CODE = 33
LAST_CODE = 254

# Cost of each row by which a scaled letter strays from an even stretch.
DEVIATION = 0.3

# Line positions shared by every box-drawing letter (1-based): the single
# line and the two lines of a double one.
MID_ROW = 8
MID_COL = 3
DOUBLE_ROWS = (6, 10)
DOUBLE_COLS = (2, 4)


# ---------------------------------------------------------------- source --

def read_bdf_text(path):
    if path.endswith('.bdf'):
        with open(path, encoding='latin-1') as f:
            return f.read()
    result = subprocess.run(['pcf2bdf', path], check=True,
                            stdout=subprocess.PIPE)
    return result.stdout.decode('latin-1')


def parse_bdf(text):
    """Return (properties, glyphs); a glyph is the set of its inked (x, y),
    x from the left of the cell, y upwards with 0 the row on the base line.
    """
    props = {}
    glyphs = {}
    lines = text.split('\n')
    i = 0
    encoding = None
    bbx = None
    while i < len(lines):
        words = lines[i].split()
        key = words[0] if words else ''
        if key in ('CAP_HEIGHT', 'X_HEIGHT', 'FONT_ASCENT', 'FONT_DESCENT'):
            props[key] = int(words[1])
        elif key == 'ENCODING':
            encoding = int(words[1])
        elif key == 'BBX':
            bbx = [int(w) for w in words[1:5]]
        elif key == 'BITMAP':
            width, height, xoff, yoff = bbx
            dots = set()
            for k in range(height):
                hexrow = lines[i + 1 + k].strip()
                value = int(hexrow, 16)
                bits = len(hexrow) * 4
                for x in range(width):
                    if value >> (bits - 1 - x) & 1:
                        dots.add((xoff + x, yoff + height - 1 - k))
            glyphs[encoding] = dots
            i += height
        i += 1
    # The x height from the letter x itself, as the importer takes it: the
    # X_HEIGHT property of some fonts gives the capital height.
    if glyphs.get(ord('x')):
        props['X_HEIGHT'] = max(y for (_, y) in glyphs[ord('x')]) + 1
    for key in ('CAP_HEIGHT', 'X_HEIGHT', 'FONT_ASCENT', 'FONT_DESCENT'):
        if key not in props:
            raise SystemExit(f'source font lacks {key}')
    return props, glyphs


def unicode_of(code):
    """The character that code page 437 shows for a code."""
    if code == 127:
        return '\u2302'  # house; the codec maps 127 to DEL
    return bytes([code]).decode('cp437')


# --------------------------------------------------------------- scaling --

def row_weight(dots, y):
    """How much repeating source row y thickens the letter: dots in
    horizontal runs count fully, dots on diagonals half, dots of vertical
    strokes hardly at all.  A blank row between inked rows (the gap of an
    equals sign) is the cheapest to repeat; a blank row above or below
    all the ink is not, so that the letter itself takes the stretch."""
    inked = [yy for (_, yy) in dots]
    if not any(yy == y for yy in inked):
        inside = inked and min(inked) < y < max(inked)
        return 0.0 if inside else 0.5
    weight = 0.0
    for (x, yy) in dots:
        if yy != y:
            continue
        if (x - 1, y) in dots or (x + 1, y) in dots:
            weight += 1.0
        elif (x, y - 1) in dots or (x, y + 1) in dots:
            weight += 0.1
        else:
            weight += 0.5
    return weight


def repeats_for_band(dots, low, count, target):
    """How often each of the count source rows low.. low+count-1 is
    repeated so that they fill target rows."""
    if count <= 0:
        return []
    if target < count:
        raise SystemExit('a band of the source is taller than its target')
    weights = [row_weight(dots, low + k) for k in range(count)]
    best = None
    extra = target - count
    # Try every way of handing out the extra rows and keep the cheapest:
    # repeating one row three times costs more than two rows twice each,
    # and DEVIATION keeps the spread near an even stretch.
    for combo in itertools.combinations_with_replacement(range(count), extra):
        reps = [1] * count
        for k in combo:
            reps[k] += 1
        cost = 0.0
        for k in range(count):
            cost += (reps[k] - 1) * (weights[k] + 0.05) + (reps[k] - 1) ** 2 * 0.6
        filled = 0
        for k in range(count):
            filled += reps[k]
            even = (k + 1) * target / count
            cost += DEVIATION * abs(filled - even)
        if best is None or cost < best[0] - 1e-9:
            best = (cost, reps)
    return best[1]


def scale_band(dots, src_low, src_count, dst_low, dst_count):
    """Map source rows onto target rows (both as y, upwards); return a
    dict target y -> source y."""
    mapping = {}
    reps = repeats_for_band(dots, src_low, src_count, dst_count)
    y = dst_low
    for k, r in enumerate(reps):
        for _ in range(r):
            mapping[y] = src_low + k
            y += 1
    return mapping


def compact_dots(dots):
    """Turn each lone plus-shaped dot cluster (a full stop, the dots of a
    colon) into a square of 2 by 2: stretched, the plus would print as a
    cross."""
    plus = {(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)}
    result = set(dots)
    for (x, y) in dots:
        around = {(dx, dy) for dx in range(-2, 3) for dy in range(-2, 3)
                  if (x + dx, y + dy) in dots}
        if around == plus:
            result -= {(x + dx, y + dy) for (dx, dy) in plus}
            result |= {(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)}
    return result


def scale_glyph(dots, props):
    """Fit a source letter into the 15 x 6 cell."""
    dots = compact_dots(dots)
    cap = props['CAP_HEIGHT']
    xh = props['X_HEIGHT']
    descent = props['FONT_DESCENT']
    top = max([y for (_, y) in dots] + [cap - 1])
    upper = CAP_HEIGHT - LOWER_HEIGHT
    mapping = {}
    mapping.update(scale_band(dots, -descent, descent, -DESCENDER, DESCENDER))
    if top - xh + 1 <= upper:
        mapping.update(scale_band(dots, 0, xh, 0, LOWER_HEIGHT))
        mapping.update(scale_band(dots, xh, top - xh + 1,
                                  LOWER_HEIGHT, upper))
    else:
        # Accents that reach far above the capitals: the whole height above
        # the base line is spread over the capital height.
        mapping.update(scale_band(dots, 0, top + 1, 0, CAP_HEIGHT))
    grid = blank_grid()
    for row in range(ROWS):
        y = CAP_HEIGHT - 1 - row
        src = mapping.get(y)
        if src is None:
            continue
        for col in range(CELLS):
            if (col, src) in dots:
                grid[row][col] = True
    return grid


# ------------------------------------------------------ drawing by rule --

def blank_grid():
    return [[False] * CELLS for _ in range(ROWS)]


def put_vertical(grid, col, row_from, row_to):
    for row in range(row_from, row_to + 1):
        grid[row - 1][col - 1] = True


def put_horizontal(grid, row, col_from, col_to):
    for col in range(col_from, col_to + 1):
        grid[row - 1][col - 1] = True


# Box-drawing codes: styles of the (up, down, left, right) arms, 0 none,
# 1 single, 2 double.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0),
    182: (2, 2, 1, 0), 183: (0, 2, 1, 0), 184: (0, 1, 2, 0),
    185: (2, 2, 2, 0), 186: (2, 2, 0, 0), 187: (0, 2, 2, 0),
    188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1),
    194: (0, 1, 1, 1), 195: (1, 1, 0, 1), 196: (0, 0, 1, 1),
    197: (1, 1, 1, 1), 198: (1, 1, 0, 2), 199: (2, 2, 0, 1),
    200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2),
    206: (2, 2, 2, 2), 207: (1, 0, 2, 2), 208: (2, 0, 1, 1),
    209: (0, 1, 2, 2), 210: (0, 2, 1, 1), 211: (2, 0, 0, 1),
    212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0),
    218: (0, 1, 0, 1),
}


def single_stops(first, second, other_first, other_second, other_style,
                 length, mid, doubles):
    """Where the single line of one axis ends towards the centre: first
    and second are its two arms (up/down or left/right), the others
    those of the crossing axis; length, mid and doubles give the cell
    size, the single line and the double lines of the crossing axis.
    Returns (end of the first arm, start of the second arm)."""
    if other_style != 2:
        return mid, mid
    if other_first and other_second:
        if first and second:
            return length, 1                 # a crossing runs straight on
        return doubles[0], doubles[1]        # a tee stops at the near line
    return doubles[1], doubles[0]            # a corner reaches the far line


def box_glyph(code):
    up, down, left, right = BOX_ARMS[code]
    v_style = max(up, down)
    h_style = max(left, right)
    if v_style != 1 and h_style != 1:
        return double_box(up, down, left, right)
    grid = blank_grid()
    if v_style == 1:
        end, start = single_stops(up, down, left, right, h_style,
                                  ROWS, MID_ROW, DOUBLE_ROWS)
        if up:
            put_vertical(grid, MID_COL, 1, end)
        if down:
            put_vertical(grid, MID_COL, start, ROWS)
    if h_style == 1:
        end, start = single_stops(left, right, up, down, v_style,
                                  CELLS, MID_COL, DOUBLE_COLS)
        if left:
            put_horizontal(grid, MID_ROW, 1, end)
        if right:
            put_horizontal(grid, MID_ROW, start, CELLS)
    if v_style == 2:
        lo = 1 if up else MID_ROW
        hi = ROWS if down else MID_ROW
        for col in DOUBLE_COLS:
            put_vertical(grid, col, lo, hi)
    if h_style == 2:
        lo = 1 if left else MID_COL
        hi = CELLS if right else MID_COL
        for row in DOUBLE_ROWS:
            put_horizontal(grid, row, lo, hi)
    return grid


def double_box(up, down, left, right):
    """Double lines only: the outline of the thick shape that the arms
    make, so corners and tees meet the way double lines do."""
    top_row, bottom_row = DOUBLE_ROWS
    left_col, right_col = DOUBLE_COLS
    # The shape on a grid one cell larger on each side, so that arms run
    # on past the edge and leave no outline there.
    inside = set()
    for row in range(0, ROWS + 2):
        for col in range(0, CELLS + 2):
            in_band_v = left_col <= col <= right_col
            in_band_h = top_row <= row <= bottom_row
            if in_band_v and in_band_h:
                inside.add((row, col))
            if in_band_v and up and row <= bottom_row:
                inside.add((row, col))
            if in_band_v and down and row >= top_row:
                inside.add((row, col))
            if in_band_h and left and col <= right_col:
                inside.add((row, col))
            if in_band_h and right and col >= left_col:
                inside.add((row, col))
    grid = blank_grid()
    for row in range(1, ROWS + 1):
        for col in range(1, CELLS + 1):
            if (row, col) not in inside:
                continue
            edge = any((row + dr, col + dc) not in inside
                       for dr in (-1, 0, 1) for dc in (-1, 0, 1))
            grid[row - 1][col - 1] = edge
    return grid


def shade_glyph(code):
    """Light, medium and dark shade.  Rows lie 1/120 inch apart and
    columns 1/72 inch, so the light shade is a nearly square lattice of a
    dot every third row and second column, the medium shade staggers
    those dots a row apart in neighbouring columns, and the dark shade is
    the medium one inverted.  The periods (3 rows, 2 columns) divide the
    cell, so shades continue seamlessly across neighbouring cells."""
    grid = blank_grid()
    for row in range(ROWS):
        for col in range(CELLS):
            medium = row % 3 == col % 2
            if code == 176:
                dot = row % 3 == 1 and col % 2 == 0
            elif code == 177:
                dot = medium
            else:
                dot = not medium
            grid[row][col] = dot
    return grid


def block_glyph(code):
    grid = blank_grid()
    half_row = (ROWS + 1) // 2      # rows 1..7 upper, 8..15 lower
    half_col = CELLS // 2           # columns 1..3 left, 4..6 right
    for row in range(ROWS):
        for col in range(CELLS):
            grid[row][col] = {
                219: True,
                220: row >= half_row - 1,
                221: col < half_col,
                222: col >= half_col,
                223: row < half_row - 1,
            }[code]
    return grid


def square_glyph():
    """The black square: the source draws it flat, so it is drawn here
    as near square as the grid allows, filling the x height."""
    grid = blank_grid()
    for row in range(CAP_HEIGHT - LOWER_HEIGHT + 1, CAP_HEIGHT):
        put_horizontal(grid, row, 1, CAP_WIDTH)
    return grid


def letter_grid(code, props, glyphs):
    if code == 254:
        return square_glyph()
    if code in BOX_ARMS:
        return box_glyph(code)
    if code in (176, 177, 178):
        return shade_glyph(code)
    if 219 <= code <= 223:
        return block_glyph(code)
    char = unicode_of(code)
    dots = glyphs.get(ord(char))
    if dots is None:
        raise SystemExit(f'source font has no U+{ord(char):04X} for code {code}')
    return scale_glyph(dots, props)


# ---------------------------------------------------------------- output --

def header_record():
    fields = [CAP_HEIGHT, CAP_WIDTH, SPACING, LOWER_HEIGHT, DESCENDER]
    text = ''.join(str(v).ljust(4) for v in fields)
    return text.ljust(RECORD).encode('ascii')


def letter_record(grid):
    out = bytearray()
    for row in grid:
        out += bytes(ord('B') if dot else ord(' ') for dot in row)
        out += b'\r\n'
    return bytes(out)


def build_font(props, glyphs):
    data = bytearray(header_record())
    for code in range(FIRST_CODE, LAST_CODE + 1):
        data += letter_record(letter_grid(code, props, glyphs))
    return bytes(data)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    props, glyphs = parse_bdf(read_bdf_text(argv[1]))
    data = build_font(props, glyphs)
    with open(argv[2], 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
