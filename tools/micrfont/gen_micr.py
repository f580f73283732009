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
# Right edges are aligned (pitch is measured right edge to right edge); a
# full 7-square character sits centred in its cell.
RIGHT_EDGE = (ADVANCE + 7 * SQUARE) // 2  # 1944, right side bearing 306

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

# Characters in squares: x from the character's own left edge, y up from the
# baseline, 9 squares is full height. ("rect", x0, y0, x1, y1) or
# ("poly", [(x, y), ...]). Halves of a square are allowed.
GLYPHS = [
    # name, code point, extra code points, shapes
    ("zero", 0x30, [], [
        ("rect", 0, 0, 1, 9), ("rect", 5, 0, 6, 9), ("rect", 0, 8, 6, 9), ("rect", 0, 0, 6, 1),
    ]),
    ("one", 0x31, [], [
        ("rect", 2, 2.5, 3, 9),  # narrow stem
        ("rect", 0.5, 8, 2, 9),  # small flag
        ("rect", 0, 0, 4, 2.5),  # wide heavy foot
    ]),
    ("two", 0x32, [], [
        ("rect", 0, 8, 4, 9), ("rect", 3, 4.5, 4, 9), ("rect", 0, 4.5, 4, 5.5), ("rect", 0, 2.5, 1, 5.5),
        ("rect", 0, 0, 4, 2.5),  # heavy base block
    ]),
    ("three", 0x33, [], [
        ("rect", 0, 8, 6, 9), ("rect", 5, 5, 6, 9), ("rect", 2, 4, 6, 5),
        ("rect", 4, 0, 6, 5),  # double lower stroke
        ("rect", 0, 0, 6, 2),  # heavy bottom
    ]),
    ("four", 0x34, [], [
        ("rect", 0, 3, 1, 9), ("rect", 0, 3, 6, 4),
        ("rect", 4, 0, 6, 6.5),
    ]),
    ("five", 0x35, [], [
        ("rect", 0, 8, 6, 9), ("rect", 0, 4, 1, 9), ("rect", 0, 4, 6, 5),
        ("rect", 4, 0, 6, 5), ("rect", 0, 0, 6, 1),
    ]),
    ("six", 0x36, [], [
        ("rect", 0, 0, 2, 9), ("rect", 0, 8, 4, 9), ("rect", 0, 4, 6, 5),
        ("rect", 5, 0, 6, 5), ("rect", 0, 0, 6, 1),
    ]),
    ("seven", 0x37, [], [
        ("rect", 0, 8, 6, 9), ("rect", 5, 6.5, 6, 9),
        ("poly", [(2, 3.5), (4, 3.5), (6, 6.5), (5, 6.5)]),  # slanted joint
        ("rect", 2, 0, 4, 3.5),
    ]),
    ("eight", 0x38, [], [
        ("rect", 0.5, 4, 1.5, 9), ("rect", 4.5, 4, 5.5, 9), ("rect", 0.5, 8, 5.5, 9),
        ("rect", 0, 4, 6, 5),
        ("rect", 0, 0, 2, 5), ("rect", 4, 0, 6, 5), ("rect", 0, 0, 6, 1.5),  # heavy lower loop
    ]),
    ("nine", 0x39, [], [
        ("rect", 0, 4, 1, 9), ("rect", 0, 8, 6, 9), ("rect", 0, 4, 6, 5),
        ("rect", 3.5, 0, 6, 9),  # heaviest stem
    ]),
    # Transit: bar on the left, shorter and centred; squares top and bottom right.
    ("A", 0x41, [0x2446], [
        ("rect", 0, 1.5, 1.5, 7.5), ("rect", 4, 0, 6, 2), ("rect", 4, 7, 6, 9),
    ]),
    # Amount: staircase of a square, a thin bar and a square.
    ("B", 0x42, [0x2447], [
        ("rect", 0, 0, 2, 2), ("rect", 3, 2, 4, 7), ("rect", 5, 7, 7, 9),
    ]),
    # On-us: 7 squares tall, centred on the digits' mid-height.
    ("C", 0x43, [0x2448], [
        ("rect", 0, 1, 1.5, 8), ("rect", 2.5, 1, 4, 8), ("rect", 5, 6.5, 6.5, 8),
    ]),
    # Dash: short blocks at mid height.
    ("D", 0x44, [0x2449], [
        ("rect", 0, 3, 1, 6), ("rect", 2, 3, 3, 6), ("rect", 4, 3, 5, 6), ("rect", 6, 3, 7, 6),
    ]),
]


def units(v):
    u = v * SQUARE
    if u != int(u):
        raise ValueError("off the half-square grid: %r" % v)
    return int(u)


def polygons(shapes):
    """Every shape as a counter-clockwise list of points in font units, right
    edge moved to RIGHT_EDGE."""
    polys = []
    for shape in shapes:
        if shape[0] == "rect":
            x0, y0, x1, y1 = (units(v) for v in shape[1:])
            polys.append([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
        else:
            polys.append([(units(x), units(y)) for x, y in shape[1]])
    shift = RIGHT_EDGE - max(x for p in polys for x, _ in p)
    return [[(x + shift, y) for x, y in p] for p in polys]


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

    for name, code, extra, shapes in GLYPHS:
        glyph = font.createChar(code, name)
        pen = glyph.glyphPen()
        for poly in polygons(shapes):
            pen.moveTo(poly[0])
            for point in poly[1:]:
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
