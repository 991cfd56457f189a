#!/usr/bin/env python3
"""Writes the game's SVG sprites into resources/Art and their list into resources/Art/README.md,
and the desktop icon (SVG and PNGs, rendered with rsvg-convert) into packaging/icons, and the page's
icons (the same at 192 and 512 pixels, and a maskable one) into web/icons.

Colours come from content/Palette.h, so the sprites and the object templates agree.
Every SVG is kept to what SDL2_image's small rasteriser draws: solid fills, strokes,
userSpaceOnUse gradients defined before use, rects, circles, ellipses and paths.

Run from anywhere: python3 tools/art/make_art.py
"""

import math
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "resources", "Art")
PALETTE_H = os.path.join(ROOT, "content", "Palette.h")
ICONS = os.path.join(ROOT, "packaging", "icons")
ICON_PNG_SIZES = (64, 128, 256, 512)
WEB_ICONS = os.path.join(ROOT, "web", "icons")
WEB_ICON_SIZES = (192, 512)


def load_palette():
    pat = re.compile(r"inline constexpr Rgba (\w+)\{0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2}), 0x([0-9A-F]{2})\};")
    pal = {}
    with open(PALETTE_H, encoding="utf-8") as f:
        for line in f:
            m = pat.search(line)
            if m:
                # The art names a colour without the constant's k: kSkyTop is SkyTop here.
                pal[re.sub(r"^k(?=[A-Z])", "", m.group(1))] = tuple(int(m.group(i), 16) for i in range(2, 6))
    if not pal:
        sys.exit("no colours found in " + PALETTE_H)
    return pal


PAL = load_palette()


def hexc(name):
    r, g, b, _ = PAL[name]
    return "#%02X%02X%02X" % (r, g, b)


def alpha(name):
    return PAL[name][3] / 255.0


def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def paint(fill=None, stroke=None, width=None, op=None, extra=""):
    """Fill/stroke attributes; a colour is a palette name, 'url(#id)' or 'none'."""
    out = []
    if fill is None:
        out.append('fill="none"')
    elif fill.startswith("url(") or fill.startswith("#") or fill == "none":
        out.append('fill="%s"' % fill)
    else:
        out.append('fill="%s"' % hexc(fill))
        if alpha(fill) < 1.0:
            out.append('fill-opacity="%s"' % fmt(alpha(fill)))
    if stroke is not None:
        if stroke.startswith("url(") or stroke.startswith("#"):
            out.append('stroke="%s"' % stroke)
        else:
            out.append('stroke="%s"' % hexc(stroke))
            if alpha(stroke) < 1.0:
                out.append('stroke-opacity="%s"' % fmt(alpha(stroke)))
        out.append('stroke-width="%s"' % fmt(width or 1))
        out.append('stroke-linecap="round" stroke-linejoin="round"')
    if op is not None:
        out.append('opacity="%s"' % fmt(op))
    if extra:
        out.append(extra)
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    rr = ' rx="%s" ry="%s"' % (fmt(r), fmt(r)) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), rr, paint(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), paint(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), paint(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, paint(**kw))


def poly(points, **kw):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points) + " Z"
    return path(d, **kw)


def group(body, transform=None, op=None):
    attrs = []
    if transform:
        attrs.append('transform="%s"' % transform)
    if op is not None:
        attrs.append('opacity="%s"' % fmt(op))
    return "<g %s>%s</g>" % (" ".join(attrs), "".join(body) if isinstance(body, list) else body)


def stops_xml(stops):
    out = []
    for off, col in stops:
        if isinstance(col, tuple):
            col, a = col
        else:
            a = alpha(col)
        s = '<stop offset="%s%%" stop-color="%s"' % (fmt(off), hexc(col))
        if a < 1.0:
            s += ' stop-opacity="%s"' % fmt(a)
        out.append(s + "/>")
    return "".join(out)


def lin(gid, x1, y1, x2, y2, stops):
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), stops_xml(stops)))


def rad(gid, cx, cy, r, stops):
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>'
            % (gid, fmt(cx), fmt(cy), fmt(r), stops_xml(stops)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly_path(pts, radius):
    """Closed path through pts with each corner rounded by a quadratic curve."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        def toward(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1
            t = min(dist, ln / 2) / ln
            return (a[0] + dx * t, a[1] + dy * t)
        a = toward(p1, p0, radius)
        b = toward(p1, p2, radius)
        d.append(("M" if i == 0 else "L") + "%s %s" % (fmt(a[0]), fmt(a[1])))
        d.append("Q%s %s %s %s" % (fmt(p1[0]), fmt(p1[1]), fmt(b[0]), fmt(b[1])))
    return " ".join(d) + " Z"


EXTRA_SECTIONS = []


# --- registry -------------------------------------------------------------------------

SPRITES = []  # (section, relpath, w, h, slice, pivot, note)


def sprite(section, rel, w, h, body, defs=(), slice_=None, pivot=(0.5, 0.5), note=""):
    defs_xml = "<defs>%s</defs>" % "".join(defs) if defs else ""
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
           % (w, h, w, h, defs_xml, "".join(body)))
    full = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(svg)
    SPRITES.append((section, rel, w, h, slice_, pivot, note))


# --- backdrop -------------------------------------------------------------------------

def backdrop():
    sec = "Backdrop"
    sprite(sec, "Backdrop/sky.svg", 1080, 1920,
           [rect(0, 0, 1080, 1920, fill="url(#g)")],
           [lin("g", 0, 0, 0, 1920, [(0, "SkyTop"), (45, "SkyMiddle"), (80, "SkyBottom"), (100, "SkyHorizon")])],
           note="full-view sky gradient; stretch to the camera view")

    def cloud(rel, w, h, puffs, note):
        shade = [circle(x, y + 10, r, fill="CloudShade") for x, y, r in puffs]
        base_y = max(y + r for x, y, r in puffs)
        lo = min(x - r for x, y, r in puffs) + 20
        hi = max(x + r for x, y, r in puffs) - 20
        shade.append(rect(lo, base_y - 60, hi - lo, 70, 35, fill="CloudShade"))
        top = [circle(x, y, r, fill="Cloud") for x, y, r in puffs]
        top.append(rect(lo, base_y - 70, hi - lo, 70, 35, fill="Cloud"))
        sprite(sec, rel, w, h, shade + top, note=note)

    cloud("Backdrop/cloud_1.svg", 420, 200, [(90, 130, 60), (180, 95, 80), (285, 110, 70), (345, 140, 50)],
          "child Cloud1")
    cloud("Backdrop/cloud_2.svg", 320, 160, [(80, 105, 48), (160, 75, 62), (240, 100, 50)], "child Cloud2")
    cloud("Backdrop/cloud_3.svg", 540, 220,
          [(85, 150, 55), (165, 110, 75), (270, 85, 85), (375, 115, 70), (455, 150, 52)], "child Cloud3")

    # Mountains: a far and a near range with snow caps; drawn wide so the drop-in scale of 0.5 still fills.
    far = [(0, 600), (0, 380), (180, 200), (320, 330), (520, 120), (700, 300), (860, 170), (1060, 340),
           (1260, 150), (1440, 300), (1600, 240), (1600, 600)]
    near = [(0, 600), (0, 460), (220, 300), (420, 440), (640, 260), (860, 430), (1080, 290), (1300, 450),
            (1480, 330), (1600, 400), (1600, 600)]

    def caps(peaks):
        out = []
        for x, y in peaks:
            out.append(path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                fmt(x), fmt(y), fmt(x + 55), fmt(y + 62), fmt(x + 32), fmt(y + 52), fmt(x + 18), fmt(y + 70),
                fmt(x), fmt(y + 52), fmt(x - 20), fmt(y + 68), fmt(x - 34), fmt(y + 50), fmt(x - 55), fmt(y + 62)),
                fill="MountainSnow"))
        return out

    sprite(sec, "Backdrop/mountains.svg", 1600, 600,
           [path(rounded_poly_path(far, 40), fill="url(#f)")] + caps([(520, 120), (1260, 150)]) +
           [path(rounded_poly_path(near, 50), fill="url(#n)")] + caps([(640, 260), (1080, 290)]) +
           [rect(0, 540, 1600, 60, fill="Meadow")],
           [lin("f", 0, 120, 0, 600, [(0, "MountainFar"), (100, ("SkyBottom", 1.0))]),
            lin("n", 0, 260, 0, 600, [(0, "MountainNear"), (100, "MountainFar")])],
           pivot=(0.5, 1.0), note="child Mountains; bottom edge is the horizon")

    def trees(rel, mirror):
        body = []
        hill = "M0 600 L0 470 Q160 380 330 430 Q440 460 500 520 L500 600 Z"
        body.append(path(hill, fill="Meadow"))
        specs = [(110, 430, 1.15, "round"), (250, 460, 0.85, "pine"), (360, 500, 0.7, "round"),
                 (55, 520, 0.8, "pine")]
        for x, base, s, kind in specs:
            tw, th = 22 * s, 70 * s
            body.append(rect(x - tw / 2, base - th, tw, th + 10, 6 * s, fill="TreeTrunk"))
            if kind == "round":
                body.append(circle(x, base - th - 70 * s, 85 * s, fill="TreeDark"))
                body.append(circle(x - 14 * s, base - th - 84 * s, 68 * s, fill="TreeLight"))
                body.append(circle(x - 36 * s, base - th - 110 * s, 16 * s, fill="Cloud", op=0.35))
            else:
                for i, (ww, yy) in enumerate([(150, 0), (120, 70), (86, 130)]):
                    yb = base - th + 10 - yy * s
                    body.append(poly([(x - ww / 2 * s, yb), (x + ww / 2 * s, yb), (x, yb - 110 * s)],
                                     fill="TreeDark" if i == 0 else "TreeLight"))
        if mirror:
            body = [group(body, transform="translate(500 0) scale(-1 1)")]
        sprite(sec, rel, 500, 600, body, pivot=(0.5, 1.0),
               note="child %s" % ("TreesRight" if mirror else "TreesLeft"))

    trees("Backdrop/trees_left.svg", False)
    trees("Backdrop/trees_right.svg", True)

    # Rays: 18 wedges fading out from the centre; used behind the logo and the level-cleared owl.
    n, cx, r = 18, 600, 600
    d = []
    for i in range(n):
        a0 = math.radians(i * 360.0 / n)
        a1 = math.radians(i * 360.0 / n + 360.0 / n / 2)
        d.append("M%d %d L%s %s L%s %s Z" % (cx, cx, fmt(cx + r * math.cos(a0)), fmt(cx + r * math.sin(a0)),
                                              fmt(cx + r * math.cos(a1)), fmt(cx + r * math.sin(a1))))
    sprite(sec, "Backdrop/rays.svg", 1200, 1200, [path(" ".join(d), fill="url(#g)")],
           [rad("g", 600, 600, 600, [(0, ("Ray", 0.75)), (55, ("Ray", 0.3)), (100, ("Ray", 0.0))])],
           note="stripes (home screen, level cleared, extra words); rotates about its centre")

    sprite(sec, "Backdrop/glow_star.svg", 128, 128,
           [circle(64, 64, 62, fill="url(#g)"),
            path(rounded_poly_path(star_points(64, 64, 40, 12, 4, -90), 4), fill="GlowCore"),
            path(rounded_poly_path(star_points(64, 64, 22, 9, 4, -45), 3), fill="GlowCore", op=0.8)],
           [rad("g", 64, 64, 62, [(0, ("GlowCore", 1.0)), (35, ("GlowEdge", 0.55)), (100, ("GlowEdge", 0.0))])],
           note="StarGlow1/StarGlow2 that run round the bonus button and the daily-bonus frame")


# --- crossword cells --------------------------------------------------------------------

def grid():
    sec = "Grid"
    # A dark rim round the light one: one of the two stands out on any sky, cloud or hill behind it.
    sprite(sec, "Grid/cell_empty.svg", 128, 128,
           [rect(4, 4, 120, 120, 26, stroke="CellEmptyRim", width=4),
            rect(8, 8, 112, 112, 22, fill="CellEmpty", stroke="CellEmptyEdge", width=4),
            rect(16, 16, 96, 96, 16, fill="CellEmptyInner")],
           note="letterContainer: always shown, marks where a letter goes")
    sprite(sec, "Grid/cell_base.svg", 128, 128,
           [rect(5, 9, 118, 116, 24, fill="CellBase"), rect(5, 4, 118, 114, 24, fill="CellOutline")],
           note="solid filled tile for static uses (picker, previews); same footprint as the cell")
    sprite(sec, "Grid/cell_fill.svg", 128, 128,
           [rect(9, 9, 110, 110, 20, fill="url(#g)"),
            rect(22, 16, 60, 14, 7, fill="Panel", op=0.8)],
           [lin("g", 0, 9, 0, 119, [(0, "CellFill"), (62, "CellFill"), (100, "CellFillShade")])],
           note="letterContainerFill: shown with the letter")
    sprite(sec, "Grid/cell_outline.svg", 128, 128,
           [rect(8.5, 8.5, 111, 111, 22, stroke="CellOutline", width=7)],
           note="letterContainerOutline: shown with the letter, drawn over the fill")
    sprite(sec, "Grid/sparkle.svg", 64, 64,
           [path(rounded_poly_path(star_points(32, 32, 31, 8, 4, -90), 3), fill="Sparkle"),
            circle(32, 32, 8, fill="Panel")],
           note="particle of the letter-found burst")
    sprite(sec, "Grid/dot.svg", 32, 32,
           [circle(16, 16, 16, fill="url(#g)")],
           [rad("g", 16, 16, 16, [(0, ("Panel", 1.0)), (45, ("Sparkle", 0.9)), (100, ("Sparkle", 0.0))])],
           note="soft round particle")


# --- wheel ----------------------------------------------------------------------------

def wheel():
    sec = "Wheel"
    # 8.64 units across: at the smallest board scale (tall 9:19.5 screens) the disc's half-height
    # still covers the lowest slot's tile, so the tiles stay above the view's bottom edge.
    sprite(sec, "Wheel/disc.svg", 864, 864,
           [circle(432, 432, 428, fill="WheelDisc"),
            circle(432, 432, 402, fill="url(#g)"),
            circle(432, 432, 415, stroke="WheelRim", width=9, op=0.9)],
           [rad("g", 432, 432, 402, [(0, "WheelDiscInner"), (80, "WheelDiscInner"), (100, ("WheelDisc", 0.9))])],
           note="the board sprite behind the letters (SelectionBoard); its bounds place the power-ups")
    sprite(sec, "Wheel/letter.svg", 160, 160,
           [circle(80, 86, 72, fill="WheelTileEdge"),
            circle(80, 79, 72, fill="url(#g)"),
            ellipse(58, 44, 26, 14, fill="Panel", op=0.9)],
           [lin("g", 0, 7, 0, 151, [(0, "WheelTile"), (60, "WheelTile"), (100, "WheelTileShade")])],
           note="round letter tile (BoardLetter's boardLetter); letter colour WheelLetter")
    sprite(sec, "Wheel/selection.svg", 184, 184,
           [circle(92, 92, 84, fill="Selection", op=0.28),
            circle(92, 92, 84, stroke="Selection", width=14)],
           note="boardLetterSelectionEffect: works in front of or behind the tile")
    sprite(sec, "Wheel/line.svg", 64, 40,
           [rect(0, 4, 64, 32, 16, fill="SelectionLine"),
            rect(10, 11, 44, 7, 3.5, fill="SelectionLight")],
           slice_=(18, 0, 18, 0), pivot=(0.0, 0.5),
           note="connector line; stretch the width, rotate about the pivot")

    def label(rel, face, edge, note):
        body = [rect(0, 8, 200, 88, 44, fill=edge),
                rect(0, 0, 200, 88, 44, fill=face)]
        if face == "LabelSelection":
            body = [rect(0, 8, 200, 88, 44, fill="WheelTileEdge"),
                    rect(2.5, 2.5, 195, 83, 41.5, fill=face, stroke=edge, width=5)]
        body.append(rect(30, 10, 140, 16, 8, fill="Panel", op=0.35))
        sprite(sec, rel, 200, 96, body, slice_=(48, 44, 48, 48), note=note)

    label("Wheel/label_selection.svg", "LabelSelection", "LabelSelectionEdge",
          "_selectionSprite (neutral); text LabelSelectionText")
    label("Wheel/label_correct.svg", "LabelCorrect", "GreenRim", "_correctSprite; text LabelText")
    label("Wheel/label_wrong.svg", "LabelWrong", "RedRim", "_wrongSprite; text LabelText")
    label("Wheel/label_extra.svg", "LabelExtra", "BlueRim", "_extraSprite; text LabelText")
    # A mark beside the word for each verdict, so the verdicts differ by shape as well as by colour;
    # in the label's ink, which reads on every label colour.
    sec = "Wheel"
    sprite(sec, "Wheel/mark_correct.svg", 128, 128, [path("M22 66 L52 96 L106 32", stroke="ButtonText", width=20)],
           note="verdict mark: a word of the grid")
    sprite(sec, "Wheel/mark_wrong.svg", 128, 128,
           [path("M30 30 L98 98 M98 30 L30 98", stroke="ButtonText", width=20)], note="verdict mark: not a word")
    sprite(sec, "Wheel/mark_extra.svg", 128, 128,
           [path(rounded_poly_path(star_points(64, 66, 58, 25, 5, -90), 6), fill="ButtonText")],
           note="verdict mark: an extra word, for the book")
    sprite(sec, "Wheel/mark_repeated.svg", 128, 128,
           [path("M100 64 A36 36 0 1 1 82 33", stroke="ButtonText", width=16),
            poly([(68, 12), (104, 26), (76, 52)], fill="ButtonText")],
           note="verdict mark: a word found before")


# --- buttons --------------------------------------------------------------------------

def pill(rel, face, rim, light, note, w=360, h=136):
    body = [rect(0, 12, w, h - 12, 56, fill=rim),
            rect(0, 0, w, h - 12, 56, fill="url(#g)"),
            rect(30, 12, w - 60, 30, 15, fill="Panel", op=0.35)]
    sprite("Buttons", rel, w, h, body,
           [lin("g", 0, 0, 0, h - 12, [(0, light), (45, face), (100, face)])],
           slice_=(64, 60, 64, 64), note=note)


def round_face(cx=80, cy=80, r=72, face="RoundFace", rim="RoundRim", gid="rf"):
    """A round button body: a rim below and a face with a soft top light."""
    return ([circle(cx, cy + 7, r, fill=rim),
             circle(cx, cy, r, fill="url(#%s)" % gid),
             ellipse(cx - r * 0.28, cy - r * 0.55, r * 0.36, r * 0.17, fill="Panel", op=0.7)],
            [lin(gid, 0, cy - r, 0, cy + r, [(0, "Panel"), (55, face), (100, face)])])


def buttons():
    sec = "Buttons"
    body, defs = round_face()
    sprite(sec, "Buttons/round.svg", 160, 160, body, defs, note="round button base (power-ups, settings)")
    pill("Buttons/pill_green.svg", "GreenFace", "GreenRim", "GreenLight", "start, collect, yes; text TextLight")
    pill("Buttons/pill_red.svg", "RedFace", "RedRim", "RedLight", "no, cancel; text TextLight")
    pill("Buttons/pill_blue.svg", "BlueFace", "BlueRim", "BlueLight", "secondary actions; text TextLight")
    pill("Buttons/pill_orange.svg", "OrangeFace", "OrangeRim", "OrangeLight", "bonus, next level; text TextLight")
    sprite(sec, "Buttons/close.svg", 110, 110,
           [circle(55, 60, 48, fill="RedRim"), circle(55, 54, 48, fill="url(#g)"),
            circle(55, 54, 48, stroke="Panel", width=5),
            path("M37 36 L73 72 M73 36 L37 72", stroke="Panel", width=13)],
           [lin("g", 0, 6, 0, 102, [(0, "RedLight"), (45, "RedFace"), (100, "RedFace")])],
           note="CloseButton of every popup")
    sprite(sec, "Buttons/price_tag.svg", 150, 60,
           [rect(0, 6, 150, 54, 27, fill="CoinEdge"), rect(0, 0, 150, 54, 27, fill="CoinGold"),
            rect(16, 7, 118, 10, 5, fill="CoinLight")],
           slice_=(30, 27, 30, 33), note="PriceTag of a power-up; text TextDark")
    sprite(sec, "Buttons/badge_plus.svg", 64, 64,
           [circle(32, 35, 28, fill="GreenRim"), circle(32, 31, 28, fill="GreenFace"),
            path("M32 18 V44 M19 31 H45", stroke="Panel", width=9)],
           note="small '+' badge (add coins)")


# --- icons ----------------------------------------------------------------------------

def coin_face(cx, cy, r, sx=1.0, gid="cg"):
    """A coin seen face-on (sx = horizontal squash for the flip-book)."""
    t = "translate(%s %s) scale(%s 1)" % (fmt(cx), fmt(cy), fmt(sx))
    inner = [circle(0, 0, r, fill="CoinEdge"),
             circle(0, -2, r - 5, fill="url(#%s)" % gid),
             circle(0, -2, r * 0.68, stroke="CoinShade", width=max(3, r * 0.08)),
             path(rounded_poly_path(star_points(0, -2, r * 0.42, r * 0.2, 5, -90), 2), fill="CoinShade"),
             ellipse(-r * 0.38, -r * 0.5, r * 0.22, r * 0.12, fill="CoinLight", extra='transform="rotate(-35)"')]
    defs = [lin(gid, 0, -r, 0, r, [(0, "CoinLight"), (40, "CoinGold"), (100, "CoinShade")])]
    return [group(inner, transform=t)], defs


def sack_shape(ox, oy, s, gid="sg", coins=True):
    """A coin sack whose bottom centre is at (ox, oy), s = scale (1 = 128 px icon)."""
    t = "translate(%s %s) scale(%s)" % (fmt(ox), fmt(oy), fmt(s))
    body = []
    if coins:
        body += [circle(-22, -92, 16, fill="CoinEdge"), circle(-22, -94, 13, fill="CoinGold"),
                 circle(12, -98, 16, fill="CoinEdge"), circle(12, -100, 13, fill="CoinGold")]
    body += [path("M-34 -82 Q-56 -104 -38 -112 Q-18 -104 0 -110 Q18 -104 38 -112 Q56 -104 34 -82 Z",
                  fill="SackShade"),
             path("M-30 -80 C-78 -50 -62 0 -40 0 L40 0 C62 0 78 -50 30 -80 Z", fill="url(#%s)" % gid),
             rect(-34, -88, 68, 16, 8, fill="SackTie"),
             circle(0, -38, 17, fill="CoinEdge"), circle(0, -39, 14, fill="CoinGold"),
             path("M-5 -46 H6 M-4 -39 H5 M-5 -32 H6", stroke="CoinShade", width=3),
             ellipse(-30, -52, 8, 16, fill="Panel", op=0.25)]
    defs = [lin(gid, 0, -80, 0, 0, [(0, "Sack"), (100, "SackShade")])]
    return [group(body, transform=t)], defs


SWITCH_ICONS = {}


def _switch_icon(name, body, defs=()):
    SWITCH_ICONS[name] = (body, defs)
    return body, defs


def icons():
    sec = "Icons"
    # Gear
    teeth, ro, ri = 8, 58, 45
    pts = []
    for i in range(teeth):
        a = i * 2 * math.pi / teeth
        for da, r in [(-0.24, ri), (-0.15, ro), (0.15, ro), (0.24, ri)]:
            pts.append((64 + r * math.cos(a + da), 64 + r * math.sin(a + da)))
    gear = rounded_poly_path(pts, 4)
    hole = "M64 46 A18 18 0 1 0 64 82 A18 18 0 1 0 64 46 Z"
    sprite(sec, "Icons/gear.svg", 128, 128,
           [path(gear + " " + hole, fill="Icon", extra='fill-rule="evenodd"'),
            circle(64, 64, 30, stroke="PanelHeaderLight", width=5)],
           note="settings")

    # Open book with a star: the extra-words button
    sprite(sec, "Icons/book.svg", 128, 128,
           [path("M8 30 Q36 22 64 34 Q92 22 120 30 L120 112 Q92 104 64 116 Q36 104 8 112 Z", fill="PanelHeaderRim"),
            path("M14 24 Q40 14 62 28 L62 106 Q40 94 14 102 Z", fill="Panel"),
            path("M114 24 Q88 14 66 28 L66 106 Q88 94 114 102 Z", fill="PanelInner"),
            path("M24 42 Q40 36 52 44 M24 58 Q40 52 52 60 M24 74 Q40 68 52 76", stroke="PanelEdge", width=5),
            path(rounded_poly_path(star_points(90, 62, 22, 10, 5, -90), 3), fill="CoinGold")],
           note="extra-words book (level screen top centre)")

    body, defs = coin_face(64, 64, 56)
    sprite(sec, "Icons/coin.svg", 128, 128, body, defs, note="coin (holders, price tags, store)")

    body, defs = sack_shape(64, 124, 1.0)
    sprite(sec, "Icons/coin_sack.svg", 128, 128, body, defs, pivot=(0.5, 0.97), note="coin sack, small")

    # Hint bulb
    sprite(sec, "Icons/hint.svg", 128, 128,
           [path("M64 12 A38 38 0 0 1 88 80 Q82 86 82 94 L46 94 Q46 86 40 80 A38 38 0 0 1 64 12 Z",
                 fill="url(#g)"),
            path("M52 92 L52 62 Q64 52 76 62 L76 92", stroke="OrangeRim", width=4),
            rect(44, 94, 40, 12, 5, fill="RoundRim"), rect(46, 106, 36, 10, 5, fill="WheelTileEdge"),
            rect(54, 116, 20, 7, 3.5, fill="RoundRim"),
            ellipse(50, 34, 9, 14, fill="Panel", op=0.8, extra='transform="rotate(30 50 34)"'),
            path("M14 44 L4 40 M16 22 L8 14 M114 44 L124 40 M112 22 L120 14", stroke="CoinGold", width=6)],
           [lin("g", 0, 12, 0, 94, [(0, "CoinLight"), (55, "CoinGold"), (100, "OrangeFace")])],
           note="hint power-up")

    # Mega: a lightning bolt in a burst
    sprite(sec, "Icons/mega.svg", 128, 128,
           [path(rounded_poly_path(star_points(64, 64, 60, 44, 12, -90), 4), fill="RedFace"),
            circle(64, 64, 42, fill="RedRim"),
            path(rounded_poly_path([(74, 10), (34, 70), (60, 70), (50, 118), (94, 52), (68, 52)], 4),
                 fill="CoinGold", stroke="OrangeRim", width=5)],
           note="mega power-up")

    # Shuffle: two crossing arrows
    sprite(sec, "Icons/shuffle.svg", 128, 128,
           [path("M14 38 L38 38 Q58 38 64 64 Q70 90 90 90 L98 90", stroke="Icon", width=13),
            path("M14 90 L38 90 Q50 90 56 80 M72 48 Q78 38 90 38 L98 38", stroke="Icon", width=13),
            poly([(96, 20), (122, 38), (96, 56)], fill="Icon"),
            poly([(96, 72), (122, 90), (96, 108)], fill="Icon")],
           note="shuffle power-up")

    # Ask a friend: share symbol in a speech bubble
    sprite(sec, "Icons/share.svg", 128, 128,
           [path("M20 14 H108 Q120 14 120 26 V86 Q120 98 108 98 H56 L30 118 L34 98 H20 Q8 98 8 86 V26 Q8 14 20 14 Z",
                 fill="GreenFace"),
            path("M42 56 L84 34 M42 56 L84 78", stroke="Panel", width=7),
            circle(42, 56, 13, fill="Panel"), circle(84, 34, 12, fill="Panel"), circle(84, 78, 12, fill="Panel")],
           note="ask-a-friend power-up")

    sprite(sec, "Icons/play.svg", 128, 128,
           [path(rounded_poly_path([(36, 20), (110, 64), (36, 108)], 14), fill="GreenRim", op=0.35,
                 extra='transform="translate(0 5)"'),
            path(rounded_poly_path([(36, 20), (110, 64), (36, 108)], 14), fill="IconLight")],
           note="play (on the green start button)")

    # Treasure chest
    sprite(sec, "Icons/chest.svg", 128, 128,
           [path("M12 56 Q12 22 64 20 Q116 22 116 56 Z", fill="SackShade"),
            path("M18 54 Q20 30 64 28 Q108 30 110 54 Z", fill="Sack"),
            circle(40, 50, 10, fill="CoinGold"), circle(64, 44, 11, fill="CoinGold"),
            circle(88, 50, 10, fill="CoinGold"),
            rect(10, 54, 108, 62, 10, fill="url(#g)"),
            rect(10, 54, 108, 12, 6, fill="CoinShade"),
            rect(24, 54, 12, 62, 0, fill="CoinGold"), rect(92, 54, 12, 62, 0, fill="CoinGold"),
            rect(52, 62, 24, 30, 6, fill="CoinGold", stroke="CoinEdge", width=3),
            circle(64, 74, 4, fill="CoinEdge")],
           [lin("g", 0, 54, 0, 116, [(0, "Sack"), (100, "SackShade")])],
           note="bonus chest (daily bonus)")

    sprite(sec, "Icons/gift.svg", 128, 128,
           [rect(14, 52, 100, 66, 10, fill="RedFace"), rect(8, 38, 112, 24, 8, fill="RedLight"),
            rect(56, 38, 16, 80, 0, fill="CoinGold"),
            path("M64 38 C40 10 18 26 36 38 Z M64 38 C88 10 110 26 92 38 Z", fill="CoinGold",
                 stroke="CoinShade", width=4),
            rect(14, 62, 100, 8, 0, fill="RedRim", op=0.5)],
           note="gift (bonus button)")

    sprite(sec, "Icons/music.svg", 128, 128, *_switch_icon("music",
           [path("M46 92 V26 L106 14 V80", stroke="Icon", width=12),
            path("M46 36 L106 24", stroke="Icon", width=16),
            ellipse(34, 94, 20, 15, fill="Icon", extra='transform="rotate(-20 34 94)"'),
            ellipse(94, 82, 20, 15, fill="Icon", extra='transform="rotate(-20 94 82)"')],
           ), note="music toggle")

    sprite(sec, "Icons/speaker.svg", 128, 128, *_switch_icon("speaker",
           [path(rounded_poly_path([(14, 46), (38, 46), (70, 18), (70, 110), (38, 82), (14, 82)], 6), fill="Icon"),
            path("M84 48 Q94 64 84 80 M98 34 Q118 64 98 94", stroke="Icon", width=9)],
           ), note="sound toggle")

    sprite(sec, "Icons/bell.svg", 128, 128, *_switch_icon("bell",
           [circle(64, 14, 9, fill="CoinShade"),
            path("M64 18 C34 18 30 44 30 66 Q30 86 16 96 L112 96 Q98 86 98 66 C98 44 94 18 64 18 Z",
                 fill="url(#g)"),
            rect(12, 92, 104, 12, 6, fill="CoinShade"),
            circle(64, 112, 11, fill="CoinShade"),
            ellipse(48, 44, 7, 15, fill="Panel", op=0.7, extra='transform="rotate(20 48 44)"')],
           [lin("g", 0, 18, 0, 96, [(0, "CoinLight"), (60, "CoinGold"), (100, "CoinShade")])],
           ), note="notifications toggle")

    sprite(sec, "Icons/lock.svg", 128, 128,
           [path("M38 62 V42 A26 26 0 0 1 90 42 V62", stroke="RoundRim", width=14),
            rect(22, 58, 84, 62, 14, fill="Icon"),
            rect(22, 58, 84, 14, 7, fill="PanelHeaderLight", op=0.5),
            circle(64, 84, 9, fill="CoinGold"), rect(60, 86, 8, 18, 4, fill="CoinGold")],
           note="locked power-up / level")

    sprite(sec, "Icons/video.svg", 128, 128,
           [rect(8, 26, 112, 80, 18, fill="BlueFace"), rect(8, 26, 112, 16, 8, fill="BlueLight", op=0.6),
            path(rounded_poly_path([(50, 46), (86, 66), (50, 86)], 6), fill="IconLight")],
           note="watch an advert for free coins (store)")
    sprite(sec, "Icons/check.svg", 128, 128,
           [path("M24 70 L52 98 L106 34", stroke="GreenRim", width=26),
            path("M24 64 L52 92 L106 28", stroke="GreenFace", width=20)],
           note="done: an advert watched to its end (countdown badge)")
    sprite(sec, "Icons/star.svg", 128, 128,
           [path(rounded_poly_path(star_points(64, 70, 60, 27, 5, -90), 8), fill="OrangeRim"),
            path(rounded_poly_path(star_points(64, 64, 58, 26, 5, -90), 8), fill="CoinGold"),
            path(rounded_poly_path(star_points(64, 64, 28, 13, 5, -90), 4), fill="CoinLight")],
           note="decorative star (game over Stars, rewards)")
    sprite(sec, "Icons/trophy.svg", 128, 128,
           [path("M34 22 Q14 22 14 42 Q14 66 42 70 M94 22 Q114 22 114 42 Q114 66 86 70", stroke="CoinShade",
                 width=9),
            path("M30 14 H98 V44 Q98 84 64 88 Q30 84 30 44 Z", fill="url(#g)"),
            rect(54, 86, 20, 16, 0, fill="CoinShade"),
            rect(34, 100, 60, 18, 6, fill="PanelHeader"), rect(40, 104, 48, 5, 2.5, fill="PanelHeaderLight"),
            path(rounded_poly_path(star_points(64, 46, 16, 7, 5, -90), 2), fill="CoinLight"),
            ellipse(44, 34, 5, 12, fill="Panel", op=0.6)],
           [lin("g", 0, 14, 0, 88, [(0, "CoinLight"), (45, "CoinGold"), (100, "CoinShade")])],
           note="every level done (game over)")
    sprite(sec, "Icons/globe.svg", 128, 128,
           [circle(64, 64, 54, fill="BlueFace"),
            path("M40 30 Q58 40 50 56 Q36 64 44 82 Q30 80 20 62 Q22 40 40 30 Z", fill="GreenFace"),
            path("M78 20 Q100 26 110 48 Q96 54 88 46 Q76 40 78 20 Z", fill="GreenFace"),
            path("M76 70 Q96 66 104 84 Q92 106 74 110 Q66 94 76 70 Z", fill="GreenFace"),
            circle(64, 64, 54, stroke="BlueRim", width=6)],
           note="language")
    sprite(sec, "Icons/off.svg", 128, 128,
           [path("M22 22 L106 106", stroke="Panel", width=22), path("M22 22 L106 106", stroke="RedFace", width=12)],
           note="lay over music/speaker/bell when switched off")
    # The switched-off pictures of the settings switches: the icon under the strike, greyed a little.
    strike = [path("M22 22 L106 106", stroke="Panel", width=22), path("M22 22 L106 106", stroke="RedFace", width=12)]
    for name, (body, defs) in SWITCH_ICONS.items():
        sprite(sec, "Icons/%s_off.svg" % name, 128, 128,
               ['<g opacity="0.55">%s</g>' % "".join(body)] + strike, defs,
               note="%s switch, off (settings)" % name)


# --- top bar --------------------------------------------------------------------------

def topbar():
    sec = "TopBar"
    sprite(sec, "TopBar/bar.svg", 160, 180,
           [path("M0 0 H160 V132 Q160 172 120 172 H40 Q0 172 0 132 Z", fill="TopBarEdge"),
            path("M0 0 H160 V126 Q160 164 122 164 H38 Q0 164 0 126 Z", fill="TopBar")],
           slice_=(48, 8, 48, 64), pivot=(0.5, 0.0), note="top bar band; stretch to the view width")

    def holder(rel, note, badge, slice_=None):
        w, h = 340, 110
        body = [rect(30, 18, w - 36, 76, 38, fill="Holder", stroke="HolderEdge", width=4)]
        c, d = coin_face(56, 56, 50) if badge == "coin" else ([], [])
        if badge == "coin":
            body += c
            body += [circle(w - 38, 56, 26, fill="GreenRim"), circle(w - 38, 53, 26, fill="GreenFace"),
                     path("M%d 41 V65 M%d 53 H%d" % (w - 38, w - 50, w - 26), stroke="Panel", width=8)]
        else:
            body += [path(rounded_poly_path(star_points(56, 58, 52, 26, 5, -90), 8), fill="OrangeRim"),
                     path(rounded_poly_path(star_points(56, 54, 50, 25, 5, -90), 8), fill="CoinGold"),
                     path(rounded_poly_path(star_points(56, 54, 26, 13, 5, -90), 4), fill="CoinLight")]
        sprite(sec, rel, w, h, body, d, slice_=slice_, note=note)

    holder("TopBar/coin_holder.svg", "coinsHolder: coin balance, opens the store; text TextLight, x 110-290",
           "coin")
    # Stretches between the star and the right end when a long level number needs the room.
    holder("TopBar/level_holder.svg", "levelsHolder: level label, opens settings; text TextLight, x 110-320; "
           "stretch the width for long labels", "star", slice_=(110, 0, 48, 0))


# --- popups ---------------------------------------------------------------------------

def popups():
    sec = "Popups"
    sprite(sec, "Popups/shadow.svg", 32, 32, [rect(0, 0, 32, 32, fill="Shadow")], slice_=(8, 8, 8, 8),
           note="dimming backdrop; the popup manager drives its alpha")
    W, H = 900, 1200
    sprite(sec, "Popups/panel.svg", W, H,
           [rect(0, 14, W, H - 14, 64, fill="Shadow", op=0.25),
            rect(0, 0, W, H - 14, 64, fill="Panel", stroke="PanelEdge", width=6),
            path("M3 64 Q3 3 64 3 H%d Q%d 3 %d 64 V180 H3 Z" % (W - 64, W - 3, W - 3), fill="PanelHeaderRim"),
            path("M3 64 Q3 3 64 3 H%d Q%d 3 %d 64 V170 H3 Z" % (W - 64, W - 3, W - 3), fill="url(#h)"),
            rect(40, 18, W - 80, 22, 11, fill="Panel", op=0.25),
            rect(30, 200, W - 60, H - 14 - 230, 36, fill="PanelInner")],
           [lin("h", 0, 0, 0, 170, [(0, "PanelHeaderLight"), (100, "PanelHeader")])],
           slice_=(72, 236, 72, 92), note="popup window; title band 0-170 (TitleContainer, text TextLight)")
    sprite(sec, "Popups/panel_plain.svg", 400, 300,
           [rect(0, 10, 400, 290, 48, fill="Shadow", op=0.2),
            rect(0, 0, 400, 290, 48, fill="Panel", stroke="PanelEdge", width=6)],
           slice_=(56, 56, 56, 64), note="plain panel: home progress, settings rows")
    sprite(sec, "Popups/tooltip_bubble.svg", 400, 200,
           [rect(0, 8, 400, 192, 44, fill="Shadow", op=0.2),
            rect(3, 3, 394, 186, 42, fill="Tooltip", stroke="TooltipEdge", width=6)],
           slice_=(52, 52, 52, 60), note="tooltip bubble; text TextDark")
    sprite(sec, "Popups/tooltip_arrow.svg", 64, 48,
           [path("M0 0 L32 44 L64 0 Z", fill="Tooltip"),
            path("M3 0 L32 40 L61 0", stroke="TooltipEdge", width=6)],
           pivot=(0.5, 0.5), note="tooltip arrow pointing down (flipped for top buttons)")
    sprite(sec, "Popups/strip.svg", 200, 120,
           [rect(0, 0, 200, 120, 30, fill="Strip")], slice_=(40, 40, 40, 40),
           note="LevelNotification background; text TextLight")
    sprite(sec, "Popups/progress_track.svg", 200, 64,
           [rect(0, 0, 200, 64, 32, fill="ProgressTrack"), rect(6, 6, 188, 14, 7, fill="PanelEdge")],
           slice_=(36, 32, 36, 32), note="extra-words progress bar track")
    sprite(sec, "Popups/progress_fill.svg", 200, 52,
           [rect(0, 0, 200, 52, 26, fill="GreenRim"), rect(0, 0, 200, 44, 22, fill="ProgressFill"),
            rect(16, 8, 168, 10, 5, fill="GreenLight")],
           slice_=(30, 26, 30, 26), note="progress bar fill (Fill), drawn 6 px inside the track")
    sprite(sec, "Popups/gold_border.svg", 200, 200,
           [rect(6, 6, 188, 188, 40, stroke="CoinShade", width=12),
            rect(6, 6, 188, 188, 40, stroke="CoinGold", width=7),
            rect(4, 4, 192, 192, 42, stroke="CoinLight", width=2)],
           slice_=(52, 52, 52, 52), note="GoldBorder frame of the daily bonus (centre is empty)")
    sprite(sec, "Popups/banner.svg", 800, 140,
           [rect(0, 10, 800, 130, 50, fill="OrangeRim"), rect(0, 0, 800, 128, 50, fill="OrangeFace"),
            rect(40, 14, 720, 24, 12, fill="OrangeLight", op=0.7)],
           slice_=(60, 50, 60, 60), note="screenshot banner 'Back' (ask a friend); text TextLight")
    sprite(sec, "Popups/toggle_on.svg", 140, 76,
           [rect(0, 0, 140, 76, 38, fill="GreenFace"), circle(102, 38, 30, fill="Panel")],
           note="settings switch, on")
    sprite(sec, "Popups/toggle_off.svg", 140, 76,
           [rect(0, 0, 140, 76, 38, fill="RoundRim"), circle(38, 38, 30, fill="Panel")],
           note="settings switch, off")


# --- level cleared, coins ------------------------------------------------------------

def level_cleared():
    sec = "LevelCleared"
    sprite(sec, "LevelCleared/letter_block.svg", 150, 170,
           [rect(6, 16, 138, 150, 30, fill="BlockSide"),
            rect(6, 4, 138, 146, 30, fill="url(#g)"),
            rect(24, 14, 70, 16, 8, fill="Panel", op=0.55),
            rect(6, 4, 138, 146, 30, stroke="CoinEdge", width=3, op=0.35)],
           [lin("g", 0, 4, 0, 150, [(0, "CoinLight"), (40, "BlockFace"), (100, "BlockFace")])],
           note="title block (LetterBlockScript); letter TextDark, about 110 px")
    body, defs = sack_shape(150, 290, 2.2, coins=False)
    pile = []
    for x, y in [(92, 58), (150, 44), (206, 60), (120, 30), (180, 28)]:
        pile += [circle(x, y + 4, 30, fill="CoinEdge"), circle(x, y, 30, fill="CoinGold"),
                 circle(x, y, 19, stroke="CoinShade", width=4), ellipse(x - 10, y - 12, 8, 4, fill="CoinLight")]
    sprite(sec, "LevelCleared/sack.svg", 300, 300, pile + body, defs, pivot=(0.5, 0.97),
           note="AwardContainer/Sack and the daily-bonus CoinSack (Label TextLight with TextOutline)")
    sprite(sec, "LevelCleared/ribbon.svg", 1000, 240,
           [path("M0 80 H170 V230 H0 L60 155 Z", fill="RibbonShade"),
            path("M1000 80 H830 V230 H1000 L940 155 Z", fill="RibbonShade"),
            path("M110 190 L170 230 L170 190 Z", fill="Shadow", op=0.45),
            path("M890 190 L830 230 L830 190 Z", fill="Shadow", op=0.45),
            path("M110 40 Q500 -4 890 40 L890 196 Q500 152 110 196 Z", fill="url(#g)"),
            path("M150 60 Q500 24 850 60", stroke="Panel", width=8, op=0.35)],
           [lin("g", 0, 20, 0, 196, [(0, "RedLight"), (35, "Ribbon"), (100, "RibbonShade")])],
           note="banner behind titles (level cleared, game over); text TextLight")


def coins():
    sec = "Coins"
    r, t = 54, 12
    for k in range(6):
        th = math.radians(k * 30)
        c, sn = math.cos(th), math.sin(th)
        if abs(c) < 0.1:
            body = [rect(52, 6, 16, 108, 8, fill="CoinEdge"), rect(57, 12, 6, 96, 3, fill="CoinShade")]
            defs = []
        else:
            sign = 1 if c > 0 else -1
            d = t * sn / 2
            fx, bx = 60 - d * sign, 60 + d * sign
            body = [ellipse(bx, 60, r * abs(c), r, fill="CoinEdge"),
                    rect(min(fx, bx), 6, abs(bx - fx) + 0.01, 108, 0, fill="CoinEdge")]
            face, defs = coin_face(fx, 60, r, abs(c))
            body += face
        sprite(sec, "Coins/coin_%d.svg" % k, 120, 120, body, defs,
               note="flip-book frame %d of 6 (%d°), RotatingCoin frameArray" % (k, k * 30))


# --- logo -----------------------------------------------------------------------------

LOGO_LETTERS = [
    # (glyph, width, centre-line path in a box of width × 150, colour)
    ("Κ", 88, "M0 0 V150 M82 0 L8 78 M32 58 L88 150", "CoinGold"),
    ("Ο", 112, "M56 0 A56 75 0 1 1 56 150 A56 75 0 1 1 56 0 Z", "GreenFace"),
    ("Ρ", 82, "M0 150 V0 H40 A40 40 0 0 1 40 80 H0", "BlueLight"),
    ("Β", 86, "M0 75 V0 H40 A36 37.5 0 0 1 40 75 H0 V150 H44 A40 37.5 0 0 0 44 75", "RedLight"),
    ("Α", 112, "M0 150 L56 0 L112 150 M24 100 H88", "OrangeFace"),
    ("Ν", 100, "M0 150 V0 L100 150 V0", "CoinGold"),
    ("Η", 96, "M0 0 V150 M96 0 V150 M0 75 H96", "GreenFace"),
]


def logo():
    sec = "Logo"
    W, H = 1100, 460
    gap = 48
    total = sum(w for _, w, _, _ in LOGO_LETTERS) + gap * (len(LOGO_LETTERS) - 1)
    x = (W - total) / 2
    placed = []
    for i, (g, w, d, col) in enumerate(LOGO_LETTERS):
        dy = -8 if i % 2 == 0 else 8
        rot = -4 if i % 2 == 0 else 4
        t = "translate(%s %s) rotate(%d %s 75)" % (fmt(float(x)), fmt(float(155 + dy)), rot, fmt(w / 2.0))
        placed.append((t, d, col))
        x += w + gap
    body = [
        # badge: a soft shadow, a white rim and a violet face with a light band
        rect(30, 92, 1040, 320, 150, fill="Shadow", op=0.25),
        rect(30, 70, 1040, 320, 150, fill="Panel"),
        rect(46, 86, 1008, 288, 134, fill="url(#b)"),
        rect(110, 100, 880, 40, 20, fill="Panel", op=0.18),
    ]
    for px, py, s in [(70, 60, 34), (1040, 70, 26), (1010, 400, 30), (96, 396, 22)]:
        body.append(path(rounded_poly_path(star_points(px, py, s, s * 0.42, 5, -90), 3), fill="CoinGold",
                         stroke="Panel", width=5))
    for layer, width in [("TextOutline", 64), ("Panel", 48)]:
        body += [group([path(d, stroke=layer, width=width)], transform=t) for t, d, _ in placed]
    body += [group([path(d, stroke=col, width=30)], transform=t) for t, d, col in placed]
    body += [group([path(d, stroke="Panel", width=8, op=0.45, extra='transform="translate(-5 -6)"')],
                   transform=t) for t, d, _ in placed]
    sprite(sec, "Logo/logo_el_GR.svg", W, H, body,
           [lin("b", 0, 86, 0, 374, [(0, "PanelHeaderLight"), (60, "PanelHeader"), (100, "PanelHeaderRim")])],
           note="logo_el_GR: the letters ΚΟΡΒΑΝΗ as stroked paths on a badge")


# --- tutorial hand --------------------------------------------------------------------

def hand():
    shapes = [("rect", (64, 8, 44, 150, 22)),            # index finger
              ("rect", (48, 104, 128, 118, 40)),         # palm
              ("rect", (104, 92, 38, 66, 19)),           # middle finger, folded
              ("rect", (138, 100, 36, 60, 18)),          # ring finger, folded
              ("thumb", None)]
    def draw(fill, stroke=None, width=None):
        out = []
        for kind, a in shapes:
            if kind == "rect":
                x, y, w, h, r = a
                out.append(rect(x, y, w, h, r, fill=fill, stroke=stroke, width=width))
            else:
                out.append(rect(18, 128, 46, 84, 23, fill=fill, stroke=stroke, width=width,
                                extra='transform="rotate(-32 41 170)"'))
        return out
    body = draw("TextOutline", "TextOutline", 12) + draw("Panel")
    body += [path("M108 126 V146 M142 132 V150", stroke="WheelTileEdge", width=5),
             rect(72, 16, 28, 22, 11, fill="WheelTileShade", op=0.8),
             rect(64, 214, 118, 44, 12, fill="BlueFace", stroke="TextOutline", width=6),
             rect(74, 222, 98, 10, 5, fill="BlueLight")]
    sprite("Tutorial", "Tutorial/hand.svg", 200, 264, body, pivot=(0.43, 0.03),
           note="tutorial hand; the pivot is the fingertip")


# --- power-up buttons -----------------------------------------------------------------

# One face per power-up: a round coloured button with its glyph, and a white plate across its foot
# for the label. The price badge (Buttons/price_tag.svg) sits on the button's top-right shoulder,
# inside the face's bounds, so placing the face by its bounds places the whole button.
# Sized so that on a 3:4 screen (the board drawn at 0.9, the buttons at 1) the round part keeps clear
# of the seven-letter wheel's lower-left tile.
PU_W, PU_H = 150, 146
PU_CX, PU_CY, PU_R = 75, 56, 52


def powerup_glyph(kind):
    """The glyph in a 128-px box, light on the face's colour."""
    if kind == "shuffle":
        return [path("M14 38 L38 38 Q58 38 64 64 Q70 90 90 90 L98 90", stroke="BlueRim", width=15, op=0.45,
                     extra='transform="translate(0 4)"'),
                path("M14 90 L38 90 Q50 90 56 80 M72 48 Q78 38 90 38 L98 38", stroke="BlueRim", width=15, op=0.45,
                     extra='transform="translate(0 4)"'),
                path("M14 38 L38 38 Q58 38 64 64 Q70 90 90 90 L98 90", stroke="IconLight", width=13),
                path("M14 90 L38 90 Q50 90 56 80 M72 48 Q78 38 90 38 L98 38", stroke="IconLight", width=13),
                path(rounded_poly_path([(94, 18), (124, 38), (94, 58)], 5), fill="IconLight"),
                path(rounded_poly_path([(94, 70), (124, 90), (94, 110)], 5), fill="IconLight")]
    if kind == "askfriend":
        return [path("M20 14 H108 Q120 14 120 26 V86 Q120 98 108 98 H56 L30 118 L34 98 H20 Q8 98 8 86 V26 Q8 14 20 14 Z",
                     fill="IconLight"),
                path("M42 56 L84 34 M42 56 L84 78", stroke="GreenRim", width=7),
                circle(42, 56, 13, fill="GreenFace"), circle(84, 34, 12, fill="GreenFace"),
                circle(84, 78, 12, fill="GreenFace")]
    if kind == "hint":
        return [path("M64 12 A38 38 0 0 1 88 80 Q82 86 82 94 L46 94 Q46 86 40 80 A38 38 0 0 1 64 12 Z",
                     fill="url(#bulb)", stroke="OrangeRim", width=4),
                path("M52 92 L52 62 Q64 52 76 62 L76 92", stroke="OrangeRim", width=4),
                rect(44, 94, 40, 12, 5, fill="Panel"), rect(46, 106, 36, 10, 5, fill="RoundRim"),
                rect(54, 116, 20, 7, 3.5, fill="Panel"),
                ellipse(52, 34, 8, 13, fill="Panel", op=0.85, extra='transform="rotate(30 52 34)"'),
                path("M14 44 L4 40 M16 22 L8 14 M114 44 L124 40 M112 22 L120 14", stroke="CoinLight", width=6)]
    if kind == "mega":
        return [path(rounded_poly_path(star_points(64, 64, 62, 46, 12, -90), 4), fill="RedLight", op=0.55),
                path(rounded_poly_path([(74, 8), (32, 70), (60, 70), (48, 120), (96, 50), (68, 50)], 4),
                     fill="CoinGold", stroke="OrangeRim", width=5),
                path("M70 18 L44 62", stroke="CoinLight", width=5)]
    raise ValueError(kind)


def powerups():
    sec = "PowerUps"
    kinds = [("shuffle", "BlueFace", "BlueRim", "BlueLight"),
             ("askfriend", "GreenFace", "GreenRim", "GreenLight"),
             ("hint", "PanelHeader", "PanelHeaderRim", "PanelHeaderLight"),
             ("mega", "RedFace", "RedRim", "RedLight")]
    for kind, face, rim, light in kinds:
        g = 0.58  # glyph scale: 128 px -> 74 px
        gx, gy = PU_CX - 64 * g, PU_CY - 64 * g
        body = [circle(PU_CX, PU_CY + 6, PU_R, fill=rim),
                circle(PU_CX, PU_CY, PU_R, fill="url(#face)"),
                circle(PU_CX, PU_CY, PU_R - 3, stroke="Panel", width=5, op=0.9),
                ellipse(PU_CX - 18, PU_CY - 31, 18, 8, fill="Panel", op=0.45),
                group(powerup_glyph(kind), transform="translate(%s %s) scale(%s)" % (fmt(gx), fmt(gy), fmt(g))),
                rect(5, 108, 140, 36, 18, fill=rim),
                rect(5, 104, 140, 36, 18, fill="Panel"),
                rect(19, 108, 112, 7, 3.5, fill="PanelInner")]
        defs = [lin("face", 0, PU_CY - PU_R, 0, PU_CY + PU_R, [(0, light), (50, face), (100, face)])]
        if kind == "hint":
            # In the glyph's own box: the gradient follows the group's transform.
            defs.append(lin("bulb", 0, 12, 0, 94,
                            [(0, "CoinLight"), (55, "CoinGold"), (100, "OrangeFace")]))
        sprite(sec, "PowerUps/%s.svg" % kind, PU_W, PU_H, body, defs,
               note="face of the %s power-up (PowerUp); Label on the plate at y 104-140, text TextDark; "
                    "PriceTag on the top-right shoulder" % kind)


# --- mascot ---------------------------------------------------------------------------

# Parts share one 600×720 canvas (the owl standing, feet at y 700); each file is a window on it.
MASCOT_ROOT = (300, 700)


def mascot():
    sec = "Mascot"
    parts = []

    def part(name, box, body, defs, pivot_canvas, order, note):
        x, y, w, h = box
        pv = ((pivot_canvas[0] - x) / w, (pivot_canvas[1] - y) / h)
        sprite(sec, "Mascot/%s.svg" % name, w, h, [group(body, transform="translate(%d %d)" % (-x, -y))], defs,
               pivot=(round(pv[0], 3), round(pv[1], 3)),
               note="%s; draw order %d; pivot at canvas (%d, %d)" % (note, order, pivot_canvas[0], pivot_canvas[1]))
        parts.append((name, box, pivot_canvas, order))

    # legs: orange feet with three toes
    def foot(cx, flip):
        s = -1 if flip else 1
        return [rect(cx - 12, 618, 24, 54, 12, fill="OrangeRim"),
                ellipse(cx - 26 * s, 684, 18, 14, fill="OwlBeak"),
                ellipse(cx, 690, 18, 15, fill="OwlBeak"),
                ellipse(cx + 26 * s, 684, 18, 14, fill="OwlBeak")]
    part("leg_left", (196, 610, 100, 100), foot(246, False), [], (246, 624), 1, "left leg (viewer's left)")
    part("leg_right", (304, 610, 100, 100), foot(354, True), [], (354, 624), 1, "right leg")

    scallops = " ".join("M%d %d Q%d %d %d %d" % (x - 20, y, x, y + 18, x + 20, y)
                        for y, xs in [(440, (260, 300, 340)), (490, (240, 280, 320, 360)), (540, (260, 300, 340))]
                        for x in xs)
    part("body", (120, 300, 360, 360),
         [ellipse(300, 476, 172, 178, fill="url(#bd)"),
          ellipse(300, 500, 112, 128, fill="OwlBelly"),
          path(scallops, stroke="CellFillShade", width=6)],
         [lin("bd", 0, 298, 0, 654, [(0, "OwlBody"), (100, "OwlBodyShade")])],
         (300, 652), 2, "body; root bone, pivot at its base")

    wing_l = "M178 392 C110 404 84 488 100 586 C138 566 176 520 196 452 Z"
    part("arm_left", (84, 380, 124, 216),
         [path(wing_l, fill="OwlBodyShade"), path("M168 420 C128 440 112 500 112 556", stroke="OwlBody", width=8)],
         [], (180, 400), 3, "left wing (viewer's left); rotate about the shoulder")
    wing_r = "M422 392 C490 404 516 488 500 586 C462 566 424 520 404 452 Z"
    part("arm_right", (392, 380, 124, 216),
         [path(wing_r, fill="OwlBodyShade"), path("M432 420 C472 440 488 500 488 556", stroke="OwlBody", width=8)],
         [], (420, 400), 3, "right wing")

    part("head", (96, 36, 408, 390),
         [path("M132 170 Q102 112 114 56 Q118 42 132 50 Q166 88 222 112 Z", fill="OwlBodyShade"),
          path("M468 170 Q498 112 486 56 Q482 42 468 50 Q434 88 378 112 Z", fill="OwlBodyShade"),
          ellipse(300, 250, 196, 168, fill="url(#hd)"),
          circle(232, 248, 88, fill="OwlFace"), circle(368, 248, 88, fill="OwlFace"),
          ellipse(300, 300, 60, 44, fill="OwlFace"),
          ellipse(196, 326, 28, 16, fill="OwlCheek", op=0.8), ellipse(404, 326, 28, 16, fill="OwlCheek", op=0.8),
          ellipse(246, 128, 58, 20, fill="Panel", op=0.25, extra='transform="rotate(-12 246 128)"')],
         [lin("hd", 0, 82, 0, 418, [(0, "OwlBody"), (100, "OwlBodyShade")])],
         (300, 400), 4, "head; pivot at the neck")

    part("eyes_open", (176, 188, 248, 120),
         [circle(232, 248, 44, fill="OwlEye"), circle(368, 248, 44, fill="OwlEye"),
          circle(248, 230, 14, fill="Panel"), circle(384, 230, 14, fill="Panel"),
          circle(220, 266, 6, fill="Panel"), circle(356, 266, 6, fill="Panel")],
         [], (300, 248), 5, "eyes open")
    part("eyes_happy", (176, 188, 248, 120),
         [path("M196 262 Q232 214 268 262", stroke="OwlEye", width=16),
          path("M332 262 Q368 214 404 262", stroke="OwlEye", width=16)],
         [], (300, 248), 5, "eyes closed, happy; swap with eyes_open for blinks and cheers")
    part("mouth", (256, 276, 88, 84),
         [path("M266 290 Q300 278 334 290 Q326 344 300 350 Q274 344 266 290 Z", fill="OrangeRim"),
          path("M282 318 Q300 306 318 318 Q312 342 300 344 Q288 342 282 318 Z", fill="OwlCheek"),
          path("M262 286 Q300 268 338 286 Q320 318 300 322 Q280 318 262 286 Z", fill="OwlBeak"),
          ellipse(288, 286, 10, 5, fill="Panel", op=0.6)],
         [], (300, 290), 6, "open, smiling beak")
    part("mouth_closed", (256, 276, 88, 84),
         [path("M264 288 Q300 272 336 288 Q320 336 300 344 Q280 336 264 288 Z", fill="OwlBeak"),
          path("M276 312 Q300 322 324 312", stroke="OrangeRim", width=5),
          ellipse(288, 288, 10, 5, fill="Panel", op=0.6)],
         [], (300, 290), 6, "closed beak")
    MASCOT_PARTS.extend(parts)


MASCOT_PARTS = []


EXTRA_SECTIONS.extend([level_cleared, coins, logo, hand, mascot])
EXTRA_SECTIONS.append(powerups)


# --- extra words ----------------------------------------------------------------------

def extra_words():
    sec = "ExtraWords"
    W, H = 400, 300
    sprite(sec, "ExtraWords/stage.svg", W, H,
           [rect(0, 8, W, H - 8, 56, fill="PanelHeaderRim"),
            rect(0, 0, W, H - 12, 56, fill="url(#s)"),
            rect(6, 6, W - 12, H - 24, 50, stroke="PanelHeaderLight", width=4, op=0.6)],
           [lin("s", 0, 0, 0, H - 12, [(0, "PanelHeaderLight"), (100, "PanelHeader")])],
           slice_=(64, 64, 64, 72), note="violet stage behind the owl, the rays and the prize; text CoinGold")
    sprite(sec, "ExtraWords/progress_fill_long.svg", 640, 52,
           [rect(0, 0, 640, 52, 26, fill="GreenRim"), rect(0, 0, 640, 44, 22, fill="ProgressFill"),
            rect(16, 8, 608, 10, 5, fill="GreenLight")],
           note="ProgressBar/FillBar/Fill, filled from the left; drawn at its own size, 6 px inside a 652x64 track")
    sprite(sec, "ExtraWords/word_chip.svg", 200, 72,
           [rect(0, 6, 200, 66, 30, fill="PanelEdge"),
            rect(0, 0, 200, 64, 30, fill="Panel", stroke="PanelEdge", width=3)],
           slice_=(34, 32, 34, 38), note="one row of the word list (ExtraWordsRow); text TextDark")
    sprite(sec, "ExtraWords/badge.svg", 64, 64,
           [circle(32, 35, 28, fill="RedRim"), circle(32, 32, 28, fill="RedFace"),
            circle(32, 32, 26, stroke="Panel", width=3),
            rect(27, 14, 10, 24, 5, fill="Panel"), circle(32, 47, 5.5, fill="Panel")],
           note="on the book: the extra-words bonus is due")


EXTRA_SECTIONS.append(extra_words)


# --- desktop icon ---------------------------------------------------------------------

def app_icon():
    """The menu and store icon: three lettered tiles of the wheel joined by a word's line."""
    S = 512
    cx, cy, ring = 256, 262, 118
    glyphs = {g: (w, d) for g, w, d, _ in LOGO_LETTERS}
    tiles = [("Κ", -90), ("Ο", 150), ("Ρ", 30)]
    centres = [(cx + ring * math.cos(math.radians(a)), cy + ring * math.sin(math.radians(a))) for _, a in tiles]
    body = [
        rect(16, 28, 480, 472, 108, fill="Shadow", op=0.3),
        rect(16, 16, 480, 472, 108, fill="url(#bg)"),
        rect(64, 34, 384, 30, 15, fill="Panel", op=0.18),
        circle(cx, cy + 8, 200, fill="PanelHeaderRim"),
        circle(cx, cy, 200, fill="Panel"),
        circle(cx, cy, 186, stroke="PanelEdge", width=6),
        path("M%s %s L%s %s L%s %s" % tuple(fmt(v) for xy in centres for v in xy),
             stroke="GreenFace", width=26),
    ]
    scale = 0.46
    for (g, _), (x, y) in zip(tiles, centres):
        w, d = glyphs[g]
        t = "translate(%s %s) scale(%s)" % (fmt(x - w * scale / 2), fmt(y - 75 * scale), fmt(scale))
        body += [circle(x, y + 7, 70, fill="OrangeRim"), circle(x, y, 70, fill="CoinGold"),
                 group([path(d, stroke="TextOutline", width=30)], transform=t)]
    for px, py, r in [(70, 74, 26), (446, 440, 22)]:
        body.append(path(rounded_poly_path(star_points(px, py, r, r * 0.42, 5, -90), 3), fill="CoinGold",
                         stroke="Panel", width=4))
    defs = [lin("bg", 0, 16, 0, 488, [(0, "PanelHeaderLight"), (60, "PanelHeader"), (100, "PanelHeaderRim")])]
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>\n'
           % (S, S, S, S, "".join(defs), "".join(body)))
    os.makedirs(ICONS, exist_ok=True)
    scalable = os.path.join(ICONS, "quorvane.svg")
    with open(scalable, "w", encoding="utf-8") as f:
        f.write(svg)
    for px in ICON_PNG_SIZES:
        out = os.path.join(ICONS, "quorvane_%d.png" % px)
        if subprocess.call(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", out, scalable]) != 0:
            sys.exit("rsvg-convert failed on " + scalable)
    web_icons(defs, body)


def web_icons(defs, body):
    """The page's icons: the desktop icon at the sizes browsers ask for, and a maskable one whose
    background fills the square and whose tiles sit well inside the circle a launcher may cut."""
    os.makedirs(WEB_ICONS, exist_ok=True)
    S = 512
    # The desktop icon's own background and shadow (its first three shapes) give way to a full square.
    inner = group(body[3:], transform="translate(%s %s) scale(%s)" % (fmt(S * 0.1), fmt(S * 0.1), fmt(0.8)))
    maskable = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s%s</svg>\n'
                % (S, S, S, S, "".join([lin("bg", 0, 0, 0, S, [(0, "PanelHeaderLight"), (60, "PanelHeader"),
                                                             (100, "PanelHeaderRim")])]),
                   rect(0, 0, S, S, 0, fill="url(#bg)"), inner))
    sources = {"any": os.path.join(ICONS, "quorvane.svg"), "maskable": os.path.join(WEB_ICONS, "maskable.svg")}
    with open(sources["maskable"], "w", encoding="utf-8") as f:
        f.write(maskable)
    for purpose, source in sources.items():
        for px in WEB_ICON_SIZES:
            name = "icon_%d.png" % px if purpose == "any" else "icon_maskable_%d.png" % px
            out = os.path.join(WEB_ICONS, name)
            if subprocess.call(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", out, source]) != 0:
                sys.exit("rsvg-convert failed on " + source)


def main():
    backdrop()
    grid()
    wheel()
    buttons()
    icons()
    topbar()
    popups()
    for extra in EXTRA_SECTIONS:
        extra()
    write_readme()
    app_icon()



README_HEAD = """# Art

The game's sprites, all SVG, drawn in one bright style. Colours are the named colours of
`content/Palette.h`; `tools/art/make_art.py` writes every file here (and this list) from them,
so change a colour or a shape there and run `python3 tools/art/make_art.py`.

- Size: each SVG's own size is its intended pixel size at the 1080×1920 reference, i.e. at
  100 px per world unit and reference scale 1. Load it at that size times the reference scale.
- Nine-slice borders are left, top, right, bottom, in px of the SVG's own size.
- Pivot: fractions of the sprite's width and height measured from its top-left corner, y downwards
  ((0.5, 0.5) is the centre, (0, 0.5) the middle of the left edge).
- Drawn only with what SDL2_image's rasteriser supports (no filter, mask, clipPath, use, text);
  gradients are userSpaceOnUse and defined before use. `tests/content/ArtTest.cpp` checks every file
  listed below.
- Text colours named in the list are `palette::` names; text itself is drawn by the text renderer.
"""

README_TAIL = """## Mascot rig

The owl's parts are windows on one 600×720 canvas (the owl standing, feet at y 700, root at
(300, 700)). Placing each part with its top-left corner at its canvas box gives the setup pose;
the pivot columns above are the same points in the part's own fractions.

| part | canvas box x, y, w, h | pivot on the canvas | parent bone | draw order |
|---|---|---|---|---|
""" + "{MASCOT}" + """

Animations the screens ask for by name: "LevelClearedIntro" (once), "LevelClearedIdle" (loop),
"BonusScreenWait", "BonusScreenReady", "ExtraWordsWait", "ExtraWordsReady" (loops). Suggested
feel: intro hops in and flaps both wings with eyes_happy; idle bobs the head ±4° and blinks
(eyes_open to eyes_happy for 0.12 s); "Wait" loops are slow bobs with mouth_closed, "Ready" loops
flap and swap in mouth. Show one of eyes_open / eyes_happy and one of mouth / mouth_closed
at a time.
"""

MASCOT_PARENTS = {"body": "root", "leg_left": "root", "leg_right": "root", "arm_left": "body",
                  "arm_right": "body", "head": "body", "eyes_open": "head", "eyes_happy": "head",
                  "mouth": "head", "mouth_closed": "head"}


def write_readme():
    lines = [README_HEAD.rstrip("\n")]
    section = None
    for sec, rel, w, h, sl, pv, note in SPRITES:
        if sec != section:
            section = sec
            lines += ["", "## " + sec, "",
                      "| file | size (px) | nine-slice L,T,R,B | pivot | use |",
                      "|---|---|---|---|---|"]
        sl_txt = "%d, %d, %d, %d" % sl if sl else "-"
        pv_txt = "%s, %s" % (fmt(float(pv[0])), fmt(float(pv[1])))
        lines.append("| `%s` | %d×%d | %s | %s | %s |" % (rel, w, h, sl_txt, pv_txt, note))
    rows = ["| %s | %d, %d, %d, %d | (%d, %d) | %s | %d |" % (n, b[0], b[1], b[2], b[3], pv[0], pv[1],
                                                           MASCOT_PARENTS[n], o)
            for n, b, pv, o in MASCOT_PARTS]
    lines += ["", README_TAIL.replace("{MASCOT}", "\n".join(rows)).rstrip("\n")]
    with open(os.path.join(ART, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
