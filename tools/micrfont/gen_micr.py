#!/usr/bin/python3
"""Draws the E-13B characters and writes fonts/micrcheck.ttf, family "MICRCHECK".

Needs Debian's /usr/bin/python3 with python3-fontforge (tools/setup-deps.sh --test).

    /usr/bin/python3 tools/micrfont/gen_micr.py            rewrite fonts/micrcheck.ttf
    /usr/bin/python3 tools/micrfont/gen_micr.py -o X.ttf   write elsewhere
    /usr/bin/python3 tools/micrfont/gen_micr.py --check F  exit 1 when F is not what
                                                            this script makes now

The committed font is checked by CTest (micrfont_up_to_date), so run this after
every change here and commit both files.
"""

import argparse
import os
import re
import sys
import tempfile

# Fixed head/name timestamps: the same script must give the same bytes.
os.environ["SOURCE_DATE_EPOCH"] = "1704067200"  # 2024-01-01 00:00 UTC

SKIP = 77  # CTest's SKIP_RETURN_CODE for the check when fontforge is missing

try:
    import fontforge
except ImportError:
    fontforge = None

FAMILY = "MICRCHECK"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "fonts", "micrcheck.ttf"))

# The program prints MICR text at 11 pt. With 2750 units per em one inch at
# 11 pt is 2750 * 72 / 11 = 18000 units, so every E-13B dimension (multiples
# of half a 0.013 in square) lands on whole units: half square 117.
UPM = 2750
UNITS_PER_INCH = UPM * 72 // 11  # 18000
SQUARE = UNITS_PER_INCH * 13 // 1000  # 0.013 in = 234
ADVANCE = UNITS_PER_INCH // 8  # 0.125 in pitch = 2250
# Right edges are aligned at the end of the advance, with no right side
# bearing: the pitch and the bank's character positions are measured at
# right edges, and the print job starts each character at its cell's left.
RIGHT_EDGE = ADVANCE

# Ascent. The report engine puts a text item's baseline at box top + ascent.
# The print job's MICR box top, new account (OffsetUp 0.25, OffsetDown 0):
#   V = 0 - 0.25 + 0.18 = -0.07 in
#   top = trunc(96 * (V + 3.08) * 0.9559) = trunc(276.217) = 276 units of 1/91.7664 in
#       = 3.007637 in below the paper top.
# The 3.5 in check starts at the paper top and glyph bottoms belong 0.254 in
# above its bottom edge, at 3.246 in. Glyphs sit on the baseline, so
#   ascent = 3.246 - 3.007637 = 0.238363 in = 1.5602 em = 4290.54 units.
ASCENT = 4291
# Descent: nothing is drawn below the baseline; two squares keep the bottom
# row of anti-aliased pixels inside a screen label and keep lines apart.
DESCENT = 2 * SQUARE  # 468

# Each character on the design grid: one text cell per half square (0.0065 in),
# "#" ink; 18 rows from the top of the full-height characters (9 squares) down
# to the baseline, as many columns as the character is wide. The shapes follow
# averages of real printed E-13B characters, straightened onto the grid.
GLYPHS = [
    # name, code point, extra code points, rows
    ("zero", 0x30, [], [
        "##############",
        "##############",
        "##############",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##..........##",
        "##############",
        "##############",
        "##############",
    ]),
    ("one", 0x31, [], [
        "####....",
        "####....",
        "####....",
        "..##....",
        "..##....",
        "..##....",
        "..##....",
        "..###...",
        "..###...",
        "..###...",
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
        "########",
    ]),
    ("two", 0x32, [], [
        "########",
        "########",
        "..######",
        ".....###",
        ".....###",
        ".....###",
        ".....###",
        "....####",
        "########",
        "########",
        "####....",
        "###.....",
        "###.....",
        "###.....",
        "###.....",
        "#######.",
        "#######.",
        "#######.",
    ]),
    ("three", 0x33, [], [
        "########..",
        "########..",
        "########..",
        "......##..",
        "......##..",
        "......##..",
        "......##..",
        "......##..",
        "..########",
        "..########",
        ".....#####",
        ".....#####",
        ".....#####",
        ".....#####",
        ".....#####",
        "##########",
        "##########",
        "##########",
    ]),
    ("four", 0x34, [], [
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        "####....####",
        "############",
        "############",
        "############",
        "........####",
        "........####",
        "........####",
        "........####",
    ]),
    ("five", 0x35, [], [
        "##########",
        "##########",
        "########..",
        "###.......",
        "##........",
        "##........",
        "##........",
        "####......",
        "##########",
        "##########",
        ".......###",
        "........##",
        "........##",
        "........##",
        "........##",
        "##########",
        "##########",
        "##########",
    ]),
    ("six", 0x36, [], [
        "########....",
        "########....",
        "########....",
        "###...##....",
        "##..........",
        "##..........",
        "##..........",
        "##..........",
        "##..........",
        "####........",
        "############",
        "############",
        "###......###",
        "##........##",
        "###......###",
        "############",
        "############",
        "############",
    ]),
    ("seven", 0x37, [], [
        "##########",
        "##########",
        "##########",
        "##......##",
        "##......##",
        "##......##",
        ".......###",
        "......####",
        ".....####.",
        "....####..",
        "....###...",
        "....###...",
        "....###...",
        "....###...",
        "....###...",
        "....###...",
        "....###...",
        "....###...",
    ]),
    ("eight", 0x38, [], [
        "..##########..",
        "..##########..",
        "..####..####..",
        "..###....###..",
        "..###....###..",
        "..###....###..",
        "..###....###..",
        ".#####..#####.",
        "##############",
        "##############",
        "#####....#####",
        "####......####",
        "####......####",
        "####......####",
        "####......####",
        "#####....#####",
        "##############",
        "##############",
    ]),
    ("nine", 0x39, [], [
        "############",
        "############",
        "############",
        "###......###",
        "##........##",
        "##........##",
        "##........##",
        "###......###",
        "############",
        "############",
        "........####",
        "........####",
        "........####",
        "........####",
        "........####",
        "........####",
        "........####",
        "........####",
    ]),
    # Transit: a bar shorter than the cell on the left, two squares on the right.
    ("A", 0x41, [0x2446], [
        ".......#######",
        ".......#######",
        ".......#######",
        "####....######",
        "####....######",
        "####....######",
        "####..........",
        "####..........",
        "####..........",
        "####..........",
        "####..........",
        "####..........",
        "####....######",
        "####....######",
        "####....######",
        ".......#######",
        ".......#######",
        ".......#######",
    ]),
    # Amount: three blocks rising to the right, a little shorter than the digits.
    ("B", 0x42, [0x2447], [
        "..............",
        "..........####",
        "..........####",
        "..........####",
        "..........####",
        ".......#######",
        ".......#######",
        "......###.....",
        "......###.....",
        "......###.....",
        "......###.....",
        "#########.....",
        "########......",
        "#####.........",
        "#####.........",
        "#####.........",
        "#####.........",
        "#####.........",
    ]),
    # On-us: two thin bars and a large square at the upper right; not centred.
    ("C", 0x43, [0x2448], [
        "..............",
        "........######",
        "........######",
        "........######",
        "##.###..######",
        "##.###..######",
        "##.###..######",
        "##.###..######",
        "##.###..######",
        "##.###........",
        "##.###........",
        "######........",
        "######........",
        "##.###........",
        "..............",
        "..............",
        "..............",
        "..............",
    ]),
    # Dash: three short blocks at mid height.
    ("D", 0x44, [0x2449], [
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "####.#####....",
        "####.#####.###",
        "####.#####.###",
        "####.#####.###",
        "####.#####.###",
        "####.#####.###",
        "####.#####.###",
        "####.#####.###",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
    ]),
]

HALF = SQUARE // 2  # 117
ROWS = 18


def rectangles(rows):
    """The ink of a grid as rectangles in font units (one per run of cells in a
    row), the right edge moved to RIGHT_EDGE."""
    if len(rows) != ROWS or len({len(r) for r in rows}) != 1:
        raise ValueError("a glyph is %d rows of equal width" % ROWS)
    width = len(rows[0])
    if not any(r[0] == "#" for r in rows) or not any(r[-1] == "#" for r in rows):
        raise ValueError("the first and the last column hold ink: the grid is as wide as the character")
    shift = RIGHT_EDGE - width * HALF
    rects = []
    for i, row in enumerate(rows):
        top = (ROWS - i) * HALF
        for m in re.finditer(r"#+", row):
            rects.append((shift + m.start() * HALF, top - HALF, shift + m.end() * HALF, top))
    return rects


def without_collinear_points(glyph):
    """removeOverlap leaves points in the middle of straight edges."""
    layer = fontforge.layer()
    for contour in glyph.foreground:
        points = [(p.x, p.y) for p in contour]
        changed = True
        while changed and len(points) > 3:
            changed = False
            for i in range(len(points)):
                (ax, ay), (bx, by), (cx, cy) = points[i - 1], points[i], points[(i + 1) % len(points)]
                if (bx - ax) * (cy - by) == (by - ay) * (cx - bx):
                    del points[i]
                    changed = True
                    break
        clean = fontforge.contour()
        for x, y in points:
            clean += fontforge.point(x, y, True)
        clean.closed = True
        layer += clean
    glyph.foreground = layer


def build():
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = UPM
    font.ascent = UPM - DESCENT
    font.descent = DESCENT
    font.familyname = FAMILY
    font.fontname = FAMILY
    font.fullname = FAMILY
    font.weight = "Regular"
    font.version = "1.000"
    font.sfntRevision = 0x00010000
    font.copyright = "Drawn for Quillmoor by tools/micrfont/gen_micr.py"
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "UniqueID", FAMILY + " 1.000")

    # Installable embedding: PDF writers then keep the line as text.
    font.os2_fstype = 0
    font.os2_vendor = "QLMR"
    font.os2_weight = 400
    font.os2_width = 5
    # One ascent and one descent everywhere, so that FreeType, Qt, Windows
    # and PDF viewers put the baseline at the same place.
    font.hhea_ascent_add = False
    font.os2_typoascent_add = False
    font.os2_winascent_add = False
    font.hhea_descent_add = False
    font.os2_typodescent_add = False
    font.os2_windescent_add = False
    font.hhea_ascent = ASCENT
    font.os2_typoascent = ASCENT
    font.os2_winascent = ASCENT
    font.hhea_descent = -DESCENT
    font.os2_typodescent = -DESCENT
    font.os2_windescent = DESCENT
    font.hhea_linegap = 0
    font.os2_typolinegap = 0
    font.os2_use_typo_metrics = True

    notdef = font.createChar(-1, ".notdef")
    notdef.width = ADVANCE

    space = font.createChar(0x20, "space")
    space.width = ADVANCE

    for name, code, extra, rows in GLYPHS:
        glyph = font.createChar(code, name)
        pen = glyph.glyphPen()
        for x0, y0, x1, y1 in rectangles(rows):
            pen.moveTo((x0, y0))
            for point in ((x1, y0), (x1, y1), (x0, y1)):
                pen.lineTo(point)
            pen.closePath()
        pen = None
        glyph.removeOverlap()
        without_collinear_points(glyph)
        glyph.correctDirection()
        glyph.canonicalContours()
        glyph.canonicalStart()
        glyph.width = ADVANCE
        if extra:
            glyph.altuni = tuple((cp, -1, 0) for cp in extra)
    return font


def write(path):
    font = build()
    font.generate(path, flags=("no-FFTM-table", "omit-instructions", "no-hints"))
    font.close()


def describe(path):
    """What the font means, for comparing files fontforge wrote differently."""
    font = fontforge.open(path)
    info = {}
    for attr in ("familyname", "fontname", "fullname", "em", "os2_fstype", "hhea_ascent", "hhea_descent",
                 "os2_typoascent", "os2_typodescent", "os2_winascent", "os2_windescent", "hhea_linegap",
                 "os2_typolinegap", "os2_use_typo_metrics"):
        info[attr] = getattr(font, attr)
    info["names"] = tuple(sorted(font.sfnt_names))
    for glyph in font.glyphs():
        contours = []
        for contour in glyph.foreground:
            contours.append(tuple((p.x, p.y, p.on_curve) for p in contour))
        info["glyph " + glyph.glyphname] = (glyph.unicode, glyph.altuni, glyph.width, tuple(sorted(contours)))
    font.close()
    return info


def check(path):
    if not os.path.exists(path):
        print("%s is missing; run /usr/bin/python3 tools/micrfont/gen_micr.py" % path)
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "micrcheck.ttf")
        write(fresh)
        with open(fresh, "rb") as a, open(path, "rb") as b:
            if a.read() == b.read():
                print("%s is up to date" % path)
                return 0
        # Another fontforge release may lay out the same font differently.
        old, new = describe(path), describe(fresh)
    if old == new:
        print("%s: same glyphs and metrics, bytes differ (another fontforge release)" % path)
        return 0
    for key in sorted(set(old) | set(new)):
        if old.get(key) != new.get(key):
            print("differs: %s\n  committed: %r\n  generated: %r" % (key, old.get(key), new.get(key)))
    print("%s is stale; run /usr/bin/python3 tools/micrfont/gen_micr.py and commit it" % path)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default=DEFAULT_OUT, help="where to write the font")
    parser.add_argument("--check", metavar="FILE", help="compare FILE with a fresh build instead of writing")
    args = parser.parse_args()
    if fontforge is None:
        print("python3-fontforge is missing: run tools/setup-deps.sh --test and use /usr/bin/python3")
        return SKIP if args.check else 1
    if args.check:
        return check(args.check)
    write(args.output)
    print("wrote %s" % args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
