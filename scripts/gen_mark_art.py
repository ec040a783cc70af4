#!/usr/bin/env python3
"""Writes the screens' drawn marks as SVG sources: into assets/art/marks/
the main page's tile and button icons, the mode cards' faces and lock, the
share targets' and login buttons' platform marks, and the windows' marks
(the one back and close mark, help, share, home, hearts, crowns, notes,
arrows, checks and the default player picture); into assets/art/tutorial/
the pictures of the tutorial's pages; into assets/art/play/ the hit flash
frames of the judging line. The SVG files are committed and drawn by the
sprite descriptions under assets/sprites/bundle/; run this again only to
change the art.

    scripts/gen_mark_art.py

The look follows assets/ART.md: light from the top left, 2 px dark
outlines at the picture's own size, soft shadows under pictograms, no
letters or glyphs as marks.
"""
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "art")
LINE = "#1b2230"
GOLD, GOLD_DARK, GOLD_LIGHT = "#f0c419", "#b8860b", "#fff2b0"
BLUE, ORANGE, RED, VIOLET, STEEL = "#3fc1ff", "#f5a623", "#e4405f", "#9b59b6", "#6fa8dc"
GREEN, WARN, MUTED, ACCENT = "#39b54a", "#e74c3c", "#9aa4b1", "#2f7dd1"
# The two platforms' colours, as their buttons show them.
LUMO, NATTER = "#2f7dd1", "#1fa38a"


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def lighter(c, t=0.45):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(x + (255 - x) * t) for x in (r, g, b))


def darker(c, t=0.45):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(x * (1 - t)) for x in (r, g, b))


def o(width=2):
    return f' stroke="{LINE}" stroke-width="{f(width)}" stroke-linejoin="round" stroke-linecap="round"'


class Pic:
    """One SVG picture, its gradients and its soft shadow."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self.n = 0

    def lit(self, colour, kind="radial"):
        """The badge light: lighter at the top left, darker at the bottom right."""
        self.n += 1
        gid = "l%d" % self.n
        if kind == "radial":
            self.defs.append(f'<radialGradient id="{gid}" cx="0.35" cy="0.3" r="0.85"><stop offset="0" '
                             f'stop-color="{lighter(colour)}"/><stop offset="0.55" stop-color="{colour}"/><stop offset="1" '
                             f'stop-color="{darker(colour, 0.35)}"/></radialGradient>')
        else:
            self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="0.35" y2="1"><stop offset="0" '
                             f'stop-color="{lighter(colour, 0.35)}"/><stop offset="1" stop-color="{darker(colour, 0.25)}"/>'
                             '</linearGradient>')
        return f"url(#{gid})"

    def glow(self, cx, cy, r, colour, strength=0.8):
        self.n += 1
        gid = "g%d" % self.n
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" gradientUnits="userSpaceOnUse">'
                         f'<stop offset="0" stop-color="{colour}" stop-opacity="{f(strength)}"/>'
                         f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')
        self.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#{gid})"/>')

    def shadowed(self, inner):
        """A pictogram with its soft shadow (1, 2 px, 45 % black)."""
        if not any('id="s"' in d for d in self.defs):
            self.defs.append('<filter id="s" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur '
                             'in="SourceAlpha" stdDeviation="1"/><feOffset dx="1" dy="2" result="o"/><feComponentTransfer>'
                             '<feFuncA type="linear" slope="0.45"/></feComponentTransfer><feMerge><feMergeNode/>'
                             '<feMergeNode in="SourceGraphic"/></feMerge></filter>')
        self.add(f'<g filter="url(#s)">{inner}</g>')

    def add(self, text):
        self.body.append(text)

    def text(self, comment):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by scripts/gen_mark_art.py%s. -->\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (": " + comment if comment else "", self.w, self.h, self.w, self.h,
                                                  "".join(self.defs), "\n".join(self.body)))


def star_path(cx, cy, ro, ri, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + turn + i * math.pi / points
        r = ro if i % 2 == 0 else ri
        pts.append(f"{f(cx + r * math.cos(a))} {f(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def gear_path(cx, cy, r, teeth, depth):
    pts = []
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4)
        rr = r if i % 4 in (1, 2) else r - depth
        pts.append(f"{f(cx + rr * math.cos(a))} {f(cy + rr * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def bolt(x, y, s):
    """An energy bolt in a box s wide, its top-left at (x, y)."""
    p = [(0.58, 0), (0.12, 0.56), (0.46, 0.56), (0.34, 1), (0.88, 0.38), (0.52, 0.38), (0.7, 0)]
    return "M" + " L".join(f"{f(x + a * s)} {f(y + b * s)}" for a, b in p) + " Z"


def check(x, y, s):
    return f"M{f(x + 0.08 * s)} {f(y + 0.55 * s)} L{f(x + 0.38 * s)} {f(y + 0.84 * s)} L{f(x + 0.94 * s)} {f(y + 0.18 * s)}"


def crown_path(x, y, w, h):
    return (f"M{f(x)} {f(y + h)} L{f(x - 0.04 * w)} {f(y + 0.22 * h)} L{f(x + 0.28 * w)} {f(y + 0.55 * h)} "
            f"L{f(x + 0.5 * w)} {f(y)} L{f(x + 0.72 * w)} {f(y + 0.55 * h)} L{f(x + 1.04 * w)} {f(y + 0.22 * h)} "
            f"L{f(x + w)} {f(y + h)} Z")


def gem_path(cx, cy, s):
    return (f"M{f(cx - s)} {f(cy - 0.3 * s)} L{f(cx - 0.55 * s)} {f(cy - s)} L{f(cx + 0.55 * s)} {f(cy - s)} "
            f"L{f(cx + s)} {f(cy - 0.3 * s)} L{f(cx)} {f(cy + s)} Z")


# ---- the main page -----------------------------------------------------

def tile_floor():
    p = Pic(48, 48)
    inner = ""
    for k, (w, y) in enumerate(((34, 34), (28, 22), (22, 11))):
        x = 24 - w / 2
        inner += f'<rect x="{f(x)}" y="{y}" width="{w}" height="12" rx="2" fill="{p.lit(BLUE, "lin")}"{o(1.5)}/>'
        for j in range(int(w // 8)):
            inner += f'<rect x="{f(x + 4 + j * 8)}" y="{y + 4}" width="4" height="4" fill="#fff2b0"/>'
    inner += f'<path d="M24 11 L24 2" stroke="{LINE}" stroke-width="1.5"/>'
    inner += f'<path d="M24 2 L33 5 L24 8 Z" fill="{WARN}"{o(1.2)}/>'
    p.shadowed(inner)
    return p


def tile_map():
    p = Pic(48, 48)
    fold = "M4 10 L17 5 L31 10 L44 5 L44 38 L31 43 L17 38 L4 43 Z"
    inner = f'<path d="{fold}" fill="{p.lit(ORANGE, "lin")}"{o(1.5)}/>'
    inner += f'<path d="M17 5 L17 38 M31 10 L31 43" stroke="{darker(ORANGE, 0.3)}" stroke-width="1.5"/>'
    inner += '<path d="M9 34 C14 26 20 30 24 22 C28 14 34 20 38 14" fill="none" stroke="#ffffff" stroke-width="2" ' \
             'stroke-dasharray="3 3"/>'
    inner += f'<path d="M38 4 C43 4 46 8 44 12 L38 20 L32 12 C30 8 33 4 38 4 Z" fill="{WARN}"{o(1.5)}/>'
    inner += '<circle cx="38" cy="10" r="2.5" fill="#ffffff"/>'
    p.shadowed(inner)
    return p


def tile_guild():
    p = Pic(48, 48)
    shield = "M24 3 L42 9 C42 26 36 38 24 45 C12 38 6 26 6 9 Z"
    inner = f'<path d="{shield}" fill="{p.lit(STEEL)}"{o(2)}/>'
    inner += '<path d="M24 8 L37 12 C37 25 32 34 24 40 Z" fill="#ffffff" fill-opacity="0.25"/>'
    # A note on the crest: the guild plays together.
    inner += f'<path d="M21 33 L21 16 L31 13 L31 29" fill="none" stroke="{GOLD_LIGHT}" stroke-width="2.5"/>'
    inner += f'<ellipse cx="18.5" cy="33" rx="4" ry="3" fill="{GOLD_LIGHT}"/><ellipse cx="28.5" cy="29" rx="4" ry="3" ' \
             f'fill="{GOLD_LIGHT}"/>'
    p.shadowed(inner)
    return p


def tile_events():
    p = Pic(48, 48)
    inner = f'<path d="M6 44 L16 14 L34 32 Z" fill="{p.lit(WARN, "lin")}"{o(1.5)}/>'
    inner += '<path d="M11 30 L22 20 M9 37 L27 25" stroke="#ffffff" stroke-width="2" stroke-opacity="0.7"/>'
    for x, y, c in ((26, 8, GOLD), (36, 14, BLUE), (40, 26, GREEN), (30, 4, VIOLET), (42, 6, ORANGE)):
        inner += f'<rect x="{x}" y="{y}" width="5" height="5" rx="1" fill="{c}" transform="rotate(30 {x} {y})"{o(1)}/>'
    inner += f'<path d="M20 10 Q24 4 30 6" fill="none" stroke="{GOLD}" stroke-width="2"/>'
    inner += f'<path d="M36 36 Q42 30 44 36" fill="none" stroke="{BLUE}" stroke-width="2"/>'
    p.shadowed(inner)
    return p


def tile_noble():
    p = Pic(48, 48)
    inner = f'<path d="{crown_path(7, 10, 34, 26)}" fill="{p.lit(GOLD)}"{o(2)}/>'
    inner += f'<rect x="6" y="36" width="36" height="7" rx="2" fill="{GOLD_DARK}"{o(1.5)}/>'
    for x in (15, 24, 33):
        inner += f'<circle cx="{x}" cy="39.5" r="2" fill="{WARN}"/>'
    inner += '<circle cx="24" cy="10" r="3" fill="#ffffff"' + o(1) + '/>'
    p.shadowed(inner)
    return p


def round_icon(draw, ring="#4a5563"):
    """A main page icon: the dark disc and its ring, the pictogram lit."""
    p = Pic(64, 64)
    p.add(f'<circle cx="32" cy="32" r="30" fill="#2a3340"/>')
    p.add(f'<circle cx="32" cy="32" r="29" fill="none" stroke="{ring}" stroke-width="2"/>')
    p.add('<path d="M10 26 A23 23 0 0 1 38 9" fill="none" stroke="#ffffff" stroke-opacity="0.18" stroke-width="2.5" '
          'stroke-linecap="round"/>')
    p.shadowed(draw(p))
    return p


def icon_daily(p):
    s = f'<rect x="16" y="18" width="32" height="28" rx="4" fill="#f5f5f5"{o(2)}/>'
    s += f'<path d="M16 22 C16 20 18 18 20 18 L44 18 C46 18 48 20 48 22 L48 27 L16 27 Z" fill="{WARN}"{o(2)}/>'
    s += f'<rect x="22" y="14" width="4" height="8" rx="2" fill="{MUTED}"{o(1)}/><rect x="38" y="14" width="4" ' \
         f'height="8" rx="2" fill="{MUTED}"{o(1)}/>'
    s += f'<path d="{star_path(32, 36, 8, 3.5)}" fill="{GOLD}"{o(1.2)}/>'
    return s


def icon_invite(p):
    s = f'<circle cx="28" cy="24" r="8" fill="{BLUE}"{o(2)}/>'
    s += f'<path d="M14 48 C14 36 42 36 42 48 Z" fill="{BLUE}"{o(2)}/>'
    s += f'<circle cx="44" cy="40" r="8" fill="{GREEN}"{o(1.5)}/>'
    s += '<path d="M44 35 L44 45 M39 40 L49 40" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>'
    return s


def icon_notice(p):
    s = f'<path d="M16 28 L34 18 L34 46 L16 36 Z" fill="#f5f5f5"{o(2)}/>'
    s += f'<rect x="12" y="27" width="7" height="10" rx="2" fill="{MUTED}"{o(1.5)}/>'
    s += f'<path d="M20 36 L24 46 L29 46 L26 38" fill="{MUTED}"{o(1.5)}/>'
    s += '<path d="M40 26 Q44 32 40 38 M44 22 Q50 32 44 42" fill="none" stroke="#3fc1ff" stroke-width="2.5" ' \
         'stroke-linecap="round"/>'
    return s


def icon_mail(p):
    s = f'<rect x="13" y="20" width="38" height="26" rx="3" fill="#f5f5f5"{o(2)}/>'
    s += f'<path d="M13 22 L32 36 L51 22" fill="none" stroke="{LINE}" stroke-width="2" stroke-linejoin="round"/>'
    s += f'<path d="M13 46 L27 33 M51 46 L37 33" stroke="{MUTED}" stroke-width="1.5"/>'
    return s


def icon_settings(p):
    s = f'<path d="{gear_path(32, 32, 17, 8, 4.5)}" fill="{MUTED}"{o(2)}/>'
    s += f'<circle cx="32" cy="32" r="6" fill="#2a3340"{o(1.5)}/>'
    return s


def speaker():
    p = Pic(32, 32)
    p.add(f'<circle cx="16" cy="16" r="15" fill="{p.lit(ACCENT)}"/>')
    p.shadowed('<path d="M7 13 L11 13 L16 8 L16 24 L11 19 L7 19 Z" fill="#ffffff"/>'
               '<path d="M19 12 Q22 16 19 20 M22 9 Q27 16 22 23" fill="none" stroke="#ffffff" stroke-width="2" '
               'stroke-linecap="round"/>')
    return p


def play_mark():
    """The play face's mark: a lit play triangle with a note inside it."""
    p = Pic(72, 72)
    p.glow(36, 36, 36, "#ffffff", 0.35)
    tri = "M20 10 L62 36 L20 62 Z"
    inner = f'<path d="{tri}" fill="{p.lit("#ffffff")}"{o(2.5)}/>'
    inner += f'<path d="M31 47 L31 27 L42 24 L42 43" fill="none" stroke="{ACCENT}" stroke-width="3"/>'
    inner += f'<ellipse cx="28" cy="47" rx="4.5" ry="3.5" fill="{ACCENT}"/><ellipse cx="39" cy="43" rx="4.5" ry="3.5" ' \
             f'fill="{ACCENT}"/>'
    p.shadowed(inner)
    return p


def versus_mark():
    """The versus face's mark: two arrows meeting head on, a spark between."""
    p = Pic(80, 72)
    p.glow(40, 36, 34, "#fff2b0", 0.5)
    inner = ""
    for side, col in ((-1, BLUE), (1, "#ffffff")):
        tip = 40 + side * 6
        back = 40 + side * 36
        inner += (f'<path d="M{back} 31 L{40 + side * 20} 31 L{40 + side * 20} 20 L{tip} 36 L{40 + side * 20} 52 '
                  f'L{40 + side * 20} 41 L{back} 41 Z" fill="{p.lit(col)}"{o(2)}/>')
    inner += f'<path d="{star_path(40, 36, 14, 5, 4)}" fill="{GOLD}"{o(1.5)}/>'
    p.shadowed(inner)
    return p


def small_round(colour, draw, size=56):
    """The rank rows' gift buttons: a lit rounded square and a pictogram."""
    p = Pic(size, size)
    p.add(f'<rect x="1" y="1" width="{size - 2}" height="{size - 2}" rx="12" fill="{p.lit(colour)}"{o(2)}/>')
    p.shadowed(draw(p))
    return p


def row_crown(colour):
    p = Pic(24, 24)
    p.add(f'<circle cx="12" cy="12" r="11" fill="{p.lit(colour)}"{o(1.2)}/>')
    p.add(f'<path d="{crown_path(6, 7, 12, 9)}" fill="#ffffff"{o(1)}/>')
    return p


def row_gem(colour):
    p = Pic(24, 24)
    p.add(f'<rect x="1" y="3" width="22" height="18" rx="5" fill="{p.lit(colour)}"{o(1.2)}/>')
    p.add(f'<path d="{gem_path(12, 12, 6.5)}" fill="#ffffff"{o(1)}/>')
    p.add('<path d="M5.5 10 L18.5 10" stroke="#1b2230" stroke-width="0.8"/>')
    return p


# ---- mode selection ----------------------------------------------------

def mode_face(lanes, colour):
    """A key mode's picture (110 x 110, beside its count): its lanes
    running to a lit line, notes falling, a hit flashing."""
    p = Pic(110, 110)
    top_w, bot_w, top, line = 40, 104, 4, 92
    for i in range(lanes):
        x0 = 55 - top_w / 2 + top_w * i / lanes
        x1 = 55 - top_w / 2 + top_w * (i + 1) / lanes
        b0 = 55 - bot_w / 2 + bot_w * i / lanes
        b1 = 55 - bot_w / 2 + bot_w * (i + 1) / lanes
        p.add(f'<path d="M{f(x0)} {top} L{f(x1)} {top} L{f(b1)} {line} L{f(b0)} {line} Z" '
              f'fill="{"#1d2430" if i % 2 else "#232b38"}" stroke="{darker(colour, 0.2)}" stroke-width="1"/>')
    p.glow(55, line, 50, colour, 0.45)
    p.add(f'<rect x="{f(55 - bot_w / 2 - 2)}" y="{line - 3}" width="{bot_w + 4}" height="6" rx="3" fill="{colour}"{o(1.5)}/>')
    for k in range(lanes):
        t = [0.3, 0.62, 0.15, 0.8, 0.45, 0.05][k % 6]
        y = top + 2 + 76 * t
        w = top_w + (bot_w - top_w) * (y - top) / float(line - top)
        x = 55 - w / 2 + w * (k + 0.5) / lanes
        nw = w / lanes * 0.8
        p.add(f'<rect x="{f(x - nw / 2)}" y="{f(y)}" width="{f(nw)}" height="{f(4 + 5 * t)}" rx="2" '
              f'fill="{p.lit(colour, "lin")}"{o(1)}/>')
    hx = 55 - bot_w / 2 + bot_w * (lanes // 2 + 0.5) / lanes
    p.glow(hx, line, 18, "#ffffff", 0.8)
    p.add(f'<path d="{star_path(hx, line, 10, 3.5, 4)}" fill="#ffffff"/>')
    return p


def papa_face():
    """PaPa's picture (200 x 80, over its name): rings closing on the notes
    of a path, a touch lighting one."""
    p = Pic(200, 80)
    p.glow(100, 40, 90, VIOLET, 0.35)
    pts = [(30, 58), (74, 28), (122, 54), (168, 24)]
    d = "M" + " ".join(f"{x} {y}" for x, y in pts[:1]) + "".join(
        f" Q{f((pts[i][0] + pts[i + 1][0]) / 2)} {f(min(pts[i][1], pts[i + 1][1]) - 20)} {pts[i + 1][0]} {pts[i + 1][1]}"
        for i in range(3))
    p.add(f'<path d="{d}" fill="none" stroke="#c08ad6" stroke-width="5" stroke-opacity="0.6" stroke-linecap="round"/>')
    for k, (x, y) in enumerate(pts):
        lit = k == 1
        colour = [BLUE, GOLD, "#f5a623", "#e4405f"][k]
        p.add(f'<circle cx="{x}" cy="{y}" r="{13 + 6 * (k % 2)}" fill="none" stroke="#ffffff" stroke-width="2.5" '
              f'stroke-opacity="{0.9 if lit else 0.5}"/>')
        if lit:
            p.glow(x, y, 30, GOLD_LIGHT, 0.9)
        p.add(f'<circle cx="{x}" cy="{y}" r="9" fill="{p.lit(colour)}"{o(2)}/>')
        p.add(f'<circle cx="{x - 3}" cy="{y - 3}" r="2.5" fill="#ffffff" fill-opacity="0.8"/>')
    return p


def floor_face():
    """The short floor's picture (90 x 110, beside its name): a tower of
    floors, a flag on the last."""
    p = Pic(90, 110)
    p.glow(45, 60, 50, STEEL, 0.35)
    for k in range(5):
        w = 84 - k * 14
        y = 92 - k * 18
        p.add(f'<rect x="{f(45 - w / 2)}" y="{y}" width="{w}" height="16" rx="3" fill="{p.lit(STEEL, "lin")}"{o(1.5)}/>')
        for j in range(int(w // 14)):
            lit = (j + k) % 3 != 0
            p.add(f'<rect x="{f(45 - w / 2 + 5 + j * 14)}" y="{y + 5}" width="6" height="6" '
                  f'fill="{"#fff2b0" if lit else "#2a3340"}"/>')
    p.add(f'<path d="M45 20 L45 4" stroke="{LINE}" stroke-width="2"/>')
    p.add(f'<path d="M45 4 L61 8 L45 12 Z" fill="{WARN}"{o(1.5)}/>')
    return p


def role_unknown():
    """The role list's closing card (180 x 240): a role still to come, a
    figure in shadow with a spark of light over it."""
    p = Pic(180, 240)
    p.glow(90, 100, 90, "#6fa8dc", 0.35)
    figure = ("M90 40 C118 40 130 62 128 86 C126 110 112 126 90 126 C68 126 54 110 52 86 C50 62 62 40 90 40 Z "
              "M28 236 C28 170 56 146 90 146 C124 146 152 170 152 236 Z")
    p.add(f'<path d="{figure}" fill="{p.lit("#4a5563", "lin")}"{o(2)}/>')
    p.add('<path d="M66 70 C70 56 82 50 92 50" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4" '
          'stroke-linecap="round"/>')
    p.shadowed(f'<path d="{star_path(138, 44, 16, 5, 4)}" fill="{GOLD_LIGHT}"/>'
               f'<path d="{star_path(154, 70, 8, 2.5, 4)}" fill="#ffffff"/>')
    return p


def lock_mark():
    p = Pic(64, 76)
    p.add(f'<path d="M16 36 L16 24 C16 6 48 6 48 24 L48 36" fill="none" stroke="{LINE}" stroke-width="11"/>')
    p.add(f'<path d="M16 36 L16 24 C16 6 48 6 48 24 L48 36" fill="none" stroke="#c8d0da" stroke-width="7"/>')
    p.shadowed(f'<rect x="4" y="32" width="56" height="42" rx="8" fill="{p.lit(GOLD)}"{o(2)}/>'
               f'<rect x="8" y="36" width="48" height="5" rx="2.5" fill="{GOLD_LIGHT}"/>'
               f'<circle cx="32" cy="50" r="6" fill="{LINE}"/><rect x="29" y="52" width="6" height="13" rx="2" '
               f'fill="{LINE}"/>')
    return p


def back_arrow(colour):
    p = Pic(32, 32)
    p.shadowed(f'<path d="M20 5 L8 16 L20 27" fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round" '
               'stroke-linejoin="round"/>')
    return p


# ---- the two platforms -------------------------------------------------

def natter_mark(p, cx, cy, s, fg="#ffffff"):
    """Natter's mark: two speech bubbles talking over each other."""
    return (f'<path d="M{f(cx - s)} {f(cy - 0.55 * s)} C{f(cx - s)} {f(cy - s)} {f(cx + 0.4 * s)} {f(cy - s)} '
            f'{f(cx + 0.4 * s)} {f(cy - 0.45 * s)} C{f(cx + 0.4 * s)} {f(cy + 0.05 * s)} {f(cx - 0.3 * s)} {f(cy + 0.05 * s)} '
            f'{f(cx - 0.55 * s)} {f(cy)} L{f(cx - 0.85 * s)} {f(cy + 0.25 * s)} L{f(cx - 0.8 * s)} {f(cy - 0.1 * s)} '
            f'C{f(cx - 0.95 * s)} {f(cy - 0.2 * s)} {f(cx - s)} {f(cy - 0.35 * s)} {f(cx - s)} {f(cy - 0.55 * s)} Z" '
            f'fill="{fg}"{o(max(1, s / 14))}/>'
            f'<path d="M{f(cx - 0.1 * s)} {f(cy + 0.1 * s)} C{f(cx - 0.1 * s)} {f(cy - 0.3 * s)} {f(cx + s)} {f(cy - 0.3 * s)} '
            f'{f(cx + s)} {f(cy + 0.15 * s)} C{f(cx + s)} {f(cy + 0.35 * s)} {f(cx + 0.9 * s)} {f(cy + 0.45 * s)} '
            f'{f(cx + 0.8 * s)} {f(cy + 0.5 * s)} L{f(cx + 0.85 * s)} {f(cy + 0.8 * s)} L{f(cx + 0.55 * s)} {f(cy + 0.58 * s)} '
            f'C{f(cx + 0.1 * s)} {f(cy + 0.62 * s)} {f(cx - 0.1 * s)} {f(cy + 0.45 * s)} {f(cx - 0.1 * s)} {f(cy + 0.1 * s)} Z" '
            f'fill="{fg}" fill-opacity="0.85"{o(max(1, s / 14))}/>')


def lumo_mark(p, cx, cy, s, fg="#ffffff"):
    """Lumo's mark: a light rising, half a sun over a line with its rays."""
    out = f'<path d="M{f(cx - 0.55 * s)} {f(cy + 0.25 * s)} A{f(0.55 * s)} {f(0.55 * s)} 0 0 1 {f(cx + 0.55 * s)} ' \
          f'{f(cy + 0.25 * s)} Z" fill="{fg}"{o(max(1, s / 14))}/>'
    for k in range(5):
        a = math.pi + (k + 0.5) * math.pi / 5
        out += (f'<path d="M{f(cx + 0.72 * s * math.cos(a))} {f(cy + 0.25 * s + 0.72 * s * math.sin(a))} '
                f'L{f(cx + 0.98 * s * math.cos(a))} {f(cy + 0.25 * s + 0.98 * s * math.sin(a))}" stroke="{fg}" '
                f'stroke-width="{f(max(2, s / 7))}" stroke-linecap="round"/>')
    out += f'<rect x="{f(cx - 0.9 * s)}" y="{f(cy + 0.38 * s)}" width="{f(1.8 * s)}" height="{f(max(2, s / 7))}" ' \
           f'rx="{f(max(1, s / 14))}" fill="{fg}"/>'
    return out


def platform_icon(kind, grey):
    """The login buttons' round platform icons (48 x 48)."""
    p = Pic(48, 48)
    colour = LUMO if kind == "lumo" else NATTER
    p.add(f'<circle cx="24" cy="24" r="23" fill="{"#8a9099" if grey else "#ffffff"}"{o(1.5)}/>')
    mark = lumo_mark if kind == "lumo" else natter_mark
    p.add(mark(p, 24, 24, 15, "#3a3f46" if grey else colour))
    return p


def share_icon(kind, form, done):
    """A share target (64 x 64): the platform's mark on a speech bubble (a
    chat with a friend) or on a disc (the feed everyone sees); shared: grey,
    a check over it."""
    p = Pic(64, 64)
    colour = "#2a3340" if done else (LUMO if kind == "lumo" else NATTER)
    if form == "session":
        p.add(f'<path d="M14 0 L50 0 C58 0 64 6 64 14 L64 38 C64 46 58 52 50 52 L24 52 L12 63 L13 52 '
              f'C6 51 0 46 0 38 L0 14 C0 6 6 0 14 0 Z" fill="{p.lit(colour)}"/>')
        cx, cy = 32, 26
    else:
        p.add(f'<circle cx="32" cy="32" r="31" fill="{p.lit(colour)}"/>')
        p.add('<circle cx="32" cy="32" r="27" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2" '
              'stroke-dasharray="2 5"/>')
        cx, cy = 32, 32
    if done:
        p.add(('<g opacity="0.35">' + (lumo_mark if kind == "lumo" else natter_mark)(p, cx, cy, 15) + '</g>'))
        p.shadowed(f'<path d="{check(cx - 14, cy - 14, 28)}" fill="none" stroke="{MUTED}" stroke-width="5" '
                   'stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        p.shadowed((lumo_mark if kind == "lumo" else natter_mark)(p, cx, cy, 16))
    return p


# ---- the tutorial ------------------------------------------------------

def lanes_picture(p, x, y, w, h, lanes=4, notes=(), hold=None, touch=None, burst=None):
    """The play field as a player meets it: lanes to a lit line."""
    top_w = w * 0.45
    line_y = y + h - 60
    p.add(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="16" fill="{p.lit("#24375a", "lin")}"/>')
    for i in range(lanes):
        x0 = x + (w - top_w) / 2 + top_w * i / lanes
        x1 = x + (w - top_w) / 2 + top_w * (i + 1) / lanes
        b0 = x + 10 + (w - 20) * i / lanes
        b1 = x + 10 + (w - 20) * (i + 1) / lanes
        p.add(f'<path d="M{f(x0)} {y + 8} L{f(x1)} {y + 8} L{f(b1)} {y + h - 8} L{f(b0)} {y + h - 8} Z" '
              f'fill="{"#161b22" if i % 2 else "#1b2230"}" stroke="#4a5563" stroke-width="1.5"/>')

    def lane_x(i, yy):
        t = (yy - y - 8) / float(h - 16)
        left = x + (w - top_w) / 2 + ((x + 10) - (x + (w - top_w) / 2)) * t
        width = top_w + (w - 20 - top_w) * t
        return left + width * (i + 0.5) / lanes, width / lanes

    p.glow(x + w / 2, line_y, w * 0.6, BLUE, 0.35)
    lx0, _ = lane_x(0, line_y)
    lx1, lw = lane_x(lanes - 1, line_y)
    p.add(f'<rect x="{f(lx0 - lw / 2 - 4)}" y="{line_y - 4}" width="{f(lx1 - lx0 + lw + 8)}" height="8" rx="4" '
          f'fill="{BLUE}"{o(2)}/>')
    if hold is not None:
        i, y0, y1 = hold
        cx0, w0 = lane_x(i, y0)
        cx1, w1 = lane_x(i, y1)
        p.add(f'<path d="M{f(cx0 - w0 * 0.3)} {y0} L{f(cx0 + w0 * 0.3)} {y0} L{f(cx1 + w1 * 0.3)} {y1} '
              f'L{f(cx1 - w1 * 0.3)} {y1} Z" fill="{GREEN}" fill-opacity="0.8"{o(2)}/>')
        p.add(f'<rect x="{f(cx0 - w0 * 0.4)}" y="{y0 - 8}" width="{f(w0 * 0.8)}" height="16" rx="8" fill="{GOLD}"{o(2)}/>')
    for i, yy in notes:
        cx, lw = lane_x(i, yy)
        nw = lw * 0.8
        p.add(f'<rect x="{f(cx - nw / 2)}" y="{f(yy - 10)}" width="{f(nw)}" height="20" rx="6" '
              f'fill="{p.lit(GOLD, "lin")}"{o(2)}/>')
    if burst is not None:
        i, colour = burst
        cx, _ = lane_x(i, line_y)
        p.glow(cx, line_y, 70, colour, 0.9)
        for k in range(12):
            a = k * math.pi / 6
            r0, r1 = 20, 44 + (k % 2) * 14
            p.add(f'<path d="M{f(cx + r0 * math.cos(a))} {f(line_y + r0 * math.sin(a))} L{f(cx + r1 * math.cos(a))} '
                  f'{f(line_y + r1 * math.sin(a))}" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
    if touch is not None:
        cx, _ = lane_x(touch, line_y)
        finger(p, cx, line_y + 6)
    return lane_x


def finger(p, x, y):
    """A fingertip pressing at (x, y), the hand below it."""
    p.add(f'<path d="M{f(x - 16)} {f(y + 14)} C{f(x - 16)} {f(y - 2)} {f(x + 16)} {f(y - 2)} {f(x + 16)} {f(y + 14)} '
          f'L{f(x + 30)} {f(y + 90)} L{f(x - 40)} {f(y + 90)} Z" fill="#f1c7a4"{o(2.5)}/>')
    p.add(f'<path d="M{f(x - 8)} {f(y + 4)} C{f(x - 6)} {f(y)} {f(x + 6)} {f(y)} {f(x + 8)} {f(y + 4)}" fill="#ffffff" '
          f'fill-opacity="0.7"{o(1)}/>')
    p.add(f'<circle cx="{f(x)}" cy="{f(y - 4)}" r="26" fill="none" stroke="#ffffff" stroke-width="3" '
          'stroke-opacity="0.7"/>')


def tutorial_page(n):
    """The picture of tutorial page n (400 x 420), beside its text."""
    p = Pic(400, 420)
    if n == 1:
        lanes_picture(p, 0, 0, 400, 420, 4, notes=[(0, 100), (2, 170), (1, 250), (3, 60)])
        # Arrows along the lanes: the notes come down.
        for x in (60, 340):
            p.add(f'<path d="M{x} 120 L{x} 260 M{x - 12} 244 L{x} 262 L{x + 12} 244" fill="none" stroke="#9cc9f5" '
                  'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    elif n == 2:
        lanes_picture(p, 0, 0, 400, 420, 4, notes=[(2, 120), (0, 200)], touch=1, burst=(1, GOLD))
    elif n == 3:
        lanes_picture(p, 0, 0, 400, 420, 4, hold=(2, 90, 360), touch=2)
        p.add('<path d="M330 130 A40 40 0 1 1 329 130.1" fill="none" stroke="#ffffff" stroke-width="4" '
              'stroke-dasharray="8 6"/>')
        p.add(f'<path d="M330 110 L330 150 L350 160" fill="none" stroke="#ffffff" stroke-width="4" '
              'stroke-linecap="round"/>')
    elif n == 4:
        lane_x = lanes_picture(p, 0, 0, 400, 420, 4, notes=[(0, 330), (1, 260), (2, 190), (3, 120)])
        # The streak: each note in a row lights the next.
        pts = [lane_x(i, yy)[0] for i, yy in ((0, 330), (1, 260), (2, 190), (3, 120))]
        d = "M" + " L".join(f"{f(x)} {yy}" for x, yy in zip(pts, (330, 260, 190, 120)))
        p.add(f'<path d="{d}" fill="none" stroke="{GOLD_LIGHT}" stroke-width="6" stroke-opacity="0.8" '
              'stroke-linecap="round" stroke-dasharray="2 12"/>')
        for k, (x, yy) in enumerate(zip(pts, (330, 260, 190, 120))):
            p.glow(x, yy, 26 + 6 * k, GOLD, 0.7)
            p.add(f'<path d="{star_path(x, yy - 24, 7 + 2 * k, 3 + k)}" fill="#ffffff"{o(1)}/>')
    else:
        # Ready (480 x 236, over the start button): a stage lit for the
        # first song, a star of the first record, notes flying out of it.
        p = Pic(480, 236)
        p.add(f'<rect x="0" y="0" width="480" height="236" rx="16" fill="{p.lit("#24375a", "lin")}"/>')
        for k, c in enumerate((BLUE, ORANGE, RED, VIOLET)):
            x0 = 30 + k * 130
            p.add(f'<path d="M{x0} 0 L{x0 + 40} 0 L{240 + (k - 1.5) * 70 + 40} 190 L{240 + (k - 1.5) * 70 - 40} 190 Z" '
                  f'fill="{c}" fill-opacity="0.22"/>')
        p.add(f'<path d="M30 190 L450 190 L430 226 L50 226 Z" fill="{p.lit("#6a4a2a", "lin")}"{o(2)}/>')
        p.glow(240, 110, 120, GOLD_LIGHT, 0.55)
        p.add(f'<path d="{star_path(240, 112, 74, 32)}" fill="{p.lit(GOLD)}"{o(3)}/>')
        p.add('<path d="M206 84 A42 42 0 0 1 252 58" fill="none" stroke="#ffffff" stroke-width="5" stroke-opacity="0.7" '
              'stroke-linecap="round"/>')
        for k, (x, y, c) in enumerate(((80, 60, BLUE), (390, 50, ORANGE), (110, 150, RED), (360, 150, VIOLET),
                                       (60, 110, GREEN), (420, 104, GOLD))):
            p.add(f'<path d="M{x + 6} {y + 16} L{x + 6} {y - 12} L{x + 22} {y - 16} L{x + 22} {y + 10}" fill="none" '
                  f'stroke="{c}" stroke-width="5"/>')
            p.add(f'<ellipse cx="{x}" cy="{y + 16}" rx="8" ry="6" fill="{c}"{o(2)}/>')
            p.add(f'<ellipse cx="{x + 16}" cy="{y + 10}" rx="8" ry="6" fill="{c}"{o(2)}/>')
    return p


# ---- hit flashes ---------------------------------------------------------

# The grades a hit shows a flash for, in the order of HitEffect's
# animations: its colours and how far its rays reach.
def pointing_hand():
    """The tutorial play's hand, 240 x 110: its fingertip at the top middle
    (where the demonstration touches), the finger and the hand leaning away
    down to the right, so the lane's key label under the touch stays in
    sight. Skin lit from the top left, 2.5 px dark outline."""
    p = Pic(240, 110)
    skin = p.lit("#fff4e8", "lin")
    line = ' stroke="#20242c" stroke-width="2.5" stroke-linejoin="round"'
    # Drawn upright, its fingertip at (0, 0), then leaned over.
    parts = [
        '<rect x="-30" y="58" width="30" height="20" rx="10" transform="rotate(-20 -15 68)"',  # thumb
        '<rect x="-20" y="40" width="58" height="62" rx="16"',  # palm
        '<rect x="10" y="34" width="14" height="28" rx="7"',  # folded fingers
        '<rect x="23" y="38" width="14" height="28" rx="7"',
        '<rect x="-10" y="2" width="20" height="60" rx="10"',  # index finger
    ]
    inner = "".join(f'{q} fill="{skin}"{line}/>' for q in parts)
    inner += '<rect x="-6" y="6" width="12" height="14" rx="6" fill="none" stroke="#ffc85a" stroke-width="2"/>'
    p.shadowed(f'<g transform="translate(120 4) rotate(-52)">{inner}</g>')
    return p


HIT_GRADES = (("perfect", GOLD_LIGHT, GOLD, 1.0), ("great", "#e0f6ff", BLUE, 0.8), ("good", "#e0ffe4", GREEN, 0.62))


def hit_flash(light, colour, reach, frame):
    """One frame (of four) of a hit's flash, 96 x 96, centred: a white core
    that bursts into rays and a ring, opening and fading."""
    p = Pic(96, 96)
    t = frame / 3.0
    fade = 1.0 - 0.8 * t * t
    p.glow(48, 48, (30 + 16 * t) * reach + 8, colour, 0.95 * fade)
    rays = 8
    for k in range(rays):
        a = k * 2 * math.pi / rays + 0.39 * (k % 2)
        r0 = 6 + 12 * t
        r1 = (24 + 20 * t) * reach * (1.0 if k % 2 == 0 else 0.65) + 6
        half = 0.24 * (1 - 0.5 * t)
        pts = [(48 + r0 * math.cos(a - half), 48 + r0 * math.sin(a - half)), (48 + r1 * math.cos(a), 48 + r1 * math.sin(a)),
               (48 + r0 * math.cos(a + half), 48 + r0 * math.sin(a + half))]
        p.add(f'<path d="M' + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + f' Z" fill="{light}" '
              f'fill-opacity="{f(fade)}"/>')
    if frame > 0:
        p.add(f'<circle cx="48" cy="48" r="{f((12 + 26 * t) * reach + 4)}" fill="none" stroke="{light}" '
              f'stroke-width="{f(5 * (1 - t) + 1.5)}" stroke-opacity="{f(fade)}"/>')
    p.glow(48, 48, 16 * (1.3 - 0.7 * t), "#ffffff", min(1.0, fade + 0.1))
    p.add(f'<circle cx="48" cy="48" r="{f(7 * (1 - t) + 1)}" fill="#ffffff" fill-opacity="{f(fade)}"/>')
    return p


# ---- the windows' marks ----------------------------------------------
# One mark for each thing the windows point at (closing, going back,
# asking for help, sharing, a place in a list...), drawn once here and
# scaled by the sprite sets to their modules. White pictograms with the
# soft shadow sit on the plates the sets draw; the badges carry their own
# lit plate.

def white(inner, colour="#ffffff", width=None):
    """A pictogram's stroke: the dark outline under a lighter line."""
    w = width or 4
    return (f'<path d="{inner}" fill="none" stroke="{LINE}" stroke-width="{f(w + 2.5)}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{inner}" fill="none" stroke="{colour}" stroke-width="{f(w)}" stroke-linecap="round" '
            'stroke-linejoin="round"/>')


def close_mark(pressed=False):
    """Closing a window, 36 x 36: a lit red disc with a drawn cross."""
    p = Pic(36, 36)
    colour = "#b8382b" if pressed else WARN
    p.add(f'<circle cx="18" cy="18" r="16.5" fill="{p.lit(colour)}"{o(2)}/>')
    p.add('<path d="M7.5 14 A11 11 0 0 1 17 6.5" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2" '
          'stroke-linecap="round"/>')
    p.shadowed(white("M12 12 L24 24 M24 12 L12 24", "#ffffff" if not pressed else "#f3d0cc", 3.5))
    return p


def plus_mark(colour="#ffffff"):
    p = Pic(24, 24)
    p.shadowed(white("M12 4.5 L12 19.5 M4.5 12 L19.5 12", colour, 3.5))
    return p


def triangle(direction, colour="#ffffff"):
    """A small pointing triangle, 16 x 16: lists' scroll marks, drop-down
    toggles, a rank's rise and fall."""
    pts = {"up": "M8 3 L14 12.5 L2 12.5 Z", "down": "M8 13 L14 3.5 L2 3.5 Z",
           "left": "M3 8 L12.5 2 L12.5 14 Z", "right": "M13 8 L3.5 2 L3.5 14 Z"}[direction]
    p = Pic(16, 16)
    p.add(f'<path d="{pts}" fill="{p.lit(colour, "lin")}" stroke="{LINE}" stroke-width="1.2" stroke-linejoin="round"/>')
    return p


def slide_arrow(direction, colour="#ffffff"):
    """The way a slide goes, 28 x 28: a bold arrow with its shaft, drawn on
    the slide's target mark and read at a glance while the note falls."""
    d = ("M3 14 L13 4 L13 10 L25 10 L25 18 L13 18 L13 24 Z" if direction == "left" else
         "M25 14 L15 4 L15 10 L3 10 L3 18 L15 18 L15 24 Z")
    p = Pic(28, 28)
    p.shadowed(f'<path d="{d}" fill="{p.lit(colour, "lin")}"{o(2)}/>')
    return p


def arrow_badge(up):
    """A rank's change, 36 x 36: a green disc with an arrow up, a red one
    with an arrow down."""
    p = Pic(36, 36)
    p.add(f'<circle cx="18" cy="18" r="16.5" fill="{p.lit(GREEN if up else WARN)}"{o(2)}/>')
    d = "M18 8 L27 18 L21.5 18 L21.5 28 L14.5 28 L14.5 18 L9 18 Z" if up else \
        "M18 28 L27 18 L21.5 18 L21.5 8 L14.5 8 L14.5 18 L9 18 Z"
    p.shadowed(f'<path d="{d}" fill="#ffffff"{o(1.5)}/>')
    return p


def check_mark(colour=GREEN):
    """Done, taken, chosen, 32 x 32: a lit check."""
    p = Pic(32, 32)
    d = check(4, 4, 24)
    p.shadowed(f'<path d="{d}" fill="none" stroke="{LINE}" stroke-width="8" stroke-linecap="round" '
               f'stroke-linejoin="round"/><path d="{d}" fill="none" stroke="{colour}" stroke-width="5" '
               'stroke-linecap="round" stroke-linejoin="round"/>'
               f'<path d="{d}" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.5" '
               'stroke-linecap="round" stroke-linejoin="round" transform="translate(-0.8 -1)"/>')
    return p


def help_mark():
    """Rules and help, 32 x 32: a page of rules with a lit question hook."""
    p = Pic(32, 32)
    inner = f'<rect x="5" y="3" width="20" height="26" rx="3" fill="#f5f5f5"{o(1.5)}/>'
    inner += f'<path d="M9 9 L18 9 M9 13 L15 13" stroke="{MUTED}" stroke-width="1.5" stroke-linecap="round"/>'
    inner += f'<circle cx="22" cy="21" r="8" fill="{p.lit(ACCENT)}"{o(1.5)}/>'
    inner += ('<path d="M19.3 18.6 C19.3 16.2 24.7 16.2 24.7 18.6 C24.7 20.3 22 20.3 22 22.3" fill="none" '
              'stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>'
              '<circle cx="22" cy="25.2" r="1.3" fill="#ffffff"/>')
    p.shadowed(inner)
    return p


def message_badge(kind):
    """A message box's mark, 64 x 64: information (a lit blue disc with a
    speech bubble's dot and stem), a warning (an orange triangle with its
    bar and dot), a question (a green disc with a hooked stroke)."""
    p = Pic(64, 64)
    if kind == "warning":
        p.add(f'<path d="M32 5 L60 56 L4 56 Z" fill="{p.lit(WARN)}" stroke="{LINE}" stroke-width="2.5" '
              'stroke-linejoin="round"/>')
        p.add('<path d="M14 48 L30 14" stroke="#ffffff" stroke-opacity="0.4" stroke-width="2.5" stroke-linecap="round"/>')
        p.shadowed(f'<path d="M29 22 L35 22 L33.5 40 L30.5 40 Z" fill="#ffffff"{o(1.5)}/>'
                   f'<circle cx="32" cy="47" r="3.5" fill="#ffffff"{o(1.5)}/>')
        return p
    colour = ACCENT if kind == "info" else GREEN
    p.add(f'<circle cx="32" cy="32" r="29" fill="{p.lit(colour)}"{o(2)}/>')
    p.add('<path d="M11 26 A23 23 0 0 1 38 8" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2.5" '
          'stroke-linecap="round"/>')
    if kind == "info":
        p.shadowed(f'<circle cx="32" cy="18" r="4.5" fill="#ffffff"{o(1.5)}/>'
                   f'<path d="M27 27 L35 27 L35 44 L38 44 L38 49 L26 49 L26 44 L29 44 L29 32 L27 32 Z" '
                   f'fill="#ffffff"{o(1.5)}/>')
    else:
        p.shadowed(white("M24 24 C24 15 40 15 40 24 C40 31 32 30 32 38", "#ffffff", 5) +
                   f'<circle cx="32" cy="47" r="3.8" fill="#ffffff"{o(1.5)}/>')
    return p


def home_mark():
    """The way home, 32 x 32: a house with a lit roof and a door."""
    p = Pic(32, 32)
    inner = f'<path d="M7 15 L7 28 L25 28 L25 15" fill="#f5f5f5"{o(1.5)}/>'
    inner += f'<path d="M3 16 L16 4 L29 16" fill="none" stroke="{LINE}" stroke-width="5.5" stroke-linecap="round" ' \
             'stroke-linejoin="round"/>'
    inner += f'<path d="M3 16 L16 4 L29 16" fill="none" stroke="{ORANGE}" stroke-width="3" stroke-linecap="round" ' \
             'stroke-linejoin="round"/>'
    inner += f'<rect x="13" y="19" width="6" height="9" rx="1" fill="{ACCENT}"{o(1)}/>'
    p.shadowed(inner)
    return p


def share_mark():
    """Sharing a result, 32 x 32: an arrow rising out of an open tray."""
    p = Pic(32, 32)
    p.shadowed(white("M6 16 L6 27 L26 27 L26 16", "#ffffff", 3.5) +
               f'<path d="M16 3 L24 11 L19 11 L19 20 L13 20 L13 11 L8 11 Z" fill="{p.lit(BLUE, "lin")}"{o(1.5)}/>')
    return p


def find_me_mark():
    """Going to one's own row of a rank list, 32 x 32: an arrow coming down
    on a figure."""
    p = Pic(32, 32)
    inner = f'<circle cx="16" cy="20" r="4.5" fill="#f5f5f5"{o(1.5)}/>'
    inner += f'<path d="M7 30 C7 23 25 23 25 30 Z" fill="#f5f5f5"{o(1.5)}/>'
    inner += f'<path d="M16 2 L22 8 L18.5 8 L18.5 13 L13.5 13 L13.5 8 L10 8 Z" fill="{p.lit(GOLD, "lin")}"{o(1.2)}/>'
    p.shadowed(inner)
    return p


def note_mark(colour=BLUE):
    """A song, 64 x 64: two beamed notes, lit."""
    p = Pic(64, 64)
    fill = p.lit(colour, "lin")
    inner = f'<path d="M23 46 L23 14 L51 7 L51 39" fill="none" stroke="{LINE}" stroke-width="7" stroke-linejoin="round"/>'
    inner += f'<path d="M23 46 L23 14 L51 7 L51 39" fill="none" stroke="{colour}" stroke-width="4" stroke-linejoin="round"/>'
    inner += f'<path d="M23 14 L51 7 L51 15 L23 22 Z" fill="{fill}"{o(1.5)}/>'
    inner += f'<ellipse cx="16" cy="47" rx="9" ry="7" fill="{fill}"{o(2)} transform="rotate(-20 16 47)"/>'
    inner += f'<ellipse cx="44" cy="40" rx="9" ry="7" fill="{fill}"{o(2)} transform="rotate(-20 44 40)"/>'
    inner += '<path d="M11 44 Q13 41 17 41" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.5" ' \
             'stroke-linecap="round"/>'
    p.shadowed(inner)
    return p


def heart_path(cx, cy, s):
    return (f"M{f(cx)} {f(cy + 0.85 * s)} C{f(cx - 0.9 * s)} {f(cy + 0.25 * s)} {f(cx - 1.05 * s)} {f(cy - 0.35 * s)} "
            f"{f(cx - 0.75 * s)} {f(cy - 0.7 * s)} C{f(cx - 0.45 * s)} {f(cy - 1.0 * s)} {f(cx - 0.05 * s)} "
            f"{f(cy - 0.8 * s)} {f(cx)} {f(cy - 0.45 * s)} C{f(cx + 0.05 * s)} {f(cy - 0.8 * s)} {f(cx + 0.45 * s)} "
            f"{f(cy - 1.0 * s)} {f(cx + 0.75 * s)} {f(cy - 0.7 * s)} C{f(cx + 1.05 * s)} {f(cy - 0.35 * s)} "
            f"{f(cx + 0.9 * s)} {f(cy + 0.25 * s)} {f(cx)} {f(cy + 0.85 * s)} Z")


def heart_mark(colour=RED, size=32):
    """A heart, lit, with its highlight: a life, a favourite song."""
    p = Pic(size, size)
    s = size * 0.44
    c = size / 2
    p.add(f'<path d="{heart_path(c, c + 0.5, s)}" fill="{p.lit(colour)}"{o(max(1.5, size / 24))}/>')
    p.add(f'<path d="M{f(c - 0.7 * s)} {f(c - 0.25 * s)} C{f(c - 0.7 * s)} {f(c - 0.55 * s)} {f(c - 0.45 * s)} '
          f'{f(c - 0.7 * s)} {f(c - 0.25 * s)} {f(c - 0.62 * s)}" fill="none" stroke="#ffffff" stroke-opacity="0.7" '
          f'stroke-width="{f(max(1.5, size / 20))}" stroke-linecap="round"/>')
    return p


def heart_broken():
    """The end of a run, 96 x 96: a grey-red heart split in two along a
    crack, the halves tilted apart."""
    p = Pic(96, 96)
    colour = "#b04a5a"
    whole = heart_path(48, 50, 40)
    crack = "M48 12 L42 30 L53 44 L40 60 L48 84"
    p.glow(48, 50, 46, RED, 0.3)
    p.add(f'<clipPath id="cl"><path d="{crack} L0 84 L0 0 L48 0 Z"/></clipPath>'
          f'<clipPath id="cr"><path d="{crack} L96 84 L96 0 L48 0 Z"/></clipPath>')
    fill = p.lit(colour)
    p.add(f'<g transform="rotate(-8 40 80) translate(-4 0)"><path d="{whole}" clip-path="url(#cl)" fill="{fill}"{o(2.5)}/>'
          f'<path d="{crack}" fill="none"{o(2.5)}/></g>')
    p.add(f'<g transform="rotate(8 56 80) translate(4 0)"><path d="{whole}" clip-path="url(#cr)" fill="{fill}"{o(2.5)}/>'
          f'<path d="{crack}" fill="none"{o(2.5)}/></g>')
    p.add('<path d="M20 34 C20 24 28 18 36 20" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3" '
          'stroke-linecap="round" transform="rotate(-8 40 80) translate(-4 0)"/>')
    return p


def crown_mark(colour=GOLD):
    """Nobility and the first place, 32 x 32: a lit crown with its jewels."""
    p = Pic(32, 32)
    inner = f'<path d="{crown_path(5, 7, 22, 17)}" fill="{p.lit(colour)}"{o(1.5)}/>'
    inner += f'<rect x="4" y="24" width="24" height="5" rx="1.5" fill="{darker(colour, 0.3)}"{o(1.2)}/>'
    jewel = WARN if colour == GOLD else "#d0d4d9"
    for x in (10, 16, 22):
        inner += f'<circle cx="{x}" cy="26.5" r="1.4" fill="{jewel}"/>'
    inner += f'<circle cx="16" cy="7" r="2" fill="#ffffff"{o(0.8)}/>'
    p.shadowed(inner)
    return p


def swords_mark():
    """A fight, 64 x 64: two swords crossed, steel blades and gold hilts."""
    p = Pic(64, 64)
    inner = ""
    for turn in (-45, 45):
        g = f'<g transform="rotate({turn} 32 32)">'
        g += f'<path d="M29 4 L35 4 L35 40 L32 44 L29 40 Z" fill="{p.lit("#d8e2ec", "lin")}"{o(1.5)}/>'
        g += '<path d="M32 6 L32 40" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1"/>'
        g += f'<rect x="22" y="42" width="20" height="5" rx="2" fill="{GOLD}"{o(1.5)}/>'
        g += f'<rect x="29.5" y="47" width="5" height="10" rx="1.5" fill="#8a5a2b"{o(1.2)}/>'
        g += f'<circle cx="32" cy="59.5" r="3" fill="{GOLD}"{o(1.2)}/>'
        inner += g + "</g>"
    p.shadowed(inner)
    return p


def mail_mark():
    """A letter, 48 x 36: a closed envelope, lit, its flap folded down."""
    p = Pic(48, 36)
    inner = f'<rect x="4" y="5" width="40" height="27" rx="3" fill="{p.lit("#f5f5f5", "lin")}"{o(2)}/>'
    inner += f'<path d="M4.5 7 L24 21 L43.5 7" fill="none" stroke="{LINE}" stroke-width="2" stroke-linejoin="round"/>'
    inner += f'<path d="M4.5 31 L18 18 M43.5 31 L30 18" stroke="{MUTED}" stroke-width="1.5"/>'
    inner += f'<circle cx="24" cy="21" r="3.5" fill="{WARN}"{o(1)}/>'
    p.shadowed(inner)
    return p


def shop_mark():
    """The shop, 32 x 32: a carrier bag with a gold coin on it."""
    p = Pic(32, 32)
    inner = f'<path d="M11 10 C11 3 21 3 21 10" fill="none" stroke="{LINE}" stroke-width="3.5"/>'
    inner += f'<path d="M11 10 C11 3 21 3 21 10" fill="none" stroke="#f5f5f5" stroke-width="1.8"/>'
    inner += f'<path d="M5 10 L27 10 L25 29 L7 29 Z" fill="{p.lit(ORANGE, "lin")}"{o(1.5)}/>'
    inner += f'<circle cx="16" cy="19.5" r="6" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
    inner += f'<path d="{star_path(16, 19.7, 3.2, 1.4)}" fill="{GOLD_LIGHT}"/>'
    p.shadowed(inner)
    return p


def flag_mark(colour=ACCENT):
    p = Pic(24, 24)
    p.shadowed(f'<path d="M6 3 L6 22" stroke="{LINE}" stroke-width="2.5" stroke-linecap="round"/>'
               f'<path d="M7 4 L20 7.5 L7 12 Z" fill="{p.lit(colour, "lin")}"{o(1.2)}/>')
    return p


def gem_mark(colour):
    """A membership's gem, 24 x 24: cut and lit."""
    p = Pic(24, 24)
    p.shadowed(f'<path d="{gem_path(12, 12, 10)}" fill="{p.lit(colour)}"{o(1.2)}/>'
               '<path d="M2.5 9 L21.5 9 M7 2.5 L9.5 9 L12 22 L14.5 9 L17 2.5" fill="none" stroke="#1b2230" '
               'stroke-width="0.8"/>')
    return p


def no_skill_mark():
    """No skill in a slot, 40 x 40: an empty grey socket crossed out."""
    p = Pic(40, 40)
    p.add(f'<circle cx="20" cy="20" r="17" fill="#2a3340" stroke="{MUTED}" stroke-width="3"/>')
    p.add(f'<path d="M9 31 L31 9" stroke="{MUTED}" stroke-width="3.5" stroke-linecap="round"/>')
    return p


def effect_mark(kind):
    """A note effect's mark, 24 x 24, beside its name: notes fading in,
    fading out, blinking, mirrored."""
    p = Pic(24, 24)
    if kind == "fade_in":
        for k, a in enumerate((0.25, 0.55, 1.0)):
            p.add(f'<rect x="{4 + k * 6}" y="{16 - k * 5}" width="5" height="{5 + k * 5}" rx="1" fill="{BLUE}" '
                  f'fill-opacity="{a}"{o(1)}/>')
    elif kind == "fade_out":
        for k, a in enumerate((1.0, 0.55, 0.25)):
            p.add(f'<rect x="{4 + k * 6}" y="{6 + k * 5}" width="5" height="{15 - k * 5}" rx="1" fill="{BLUE}" '
                  f'fill-opacity="{a}"{o(1)}/>')
    elif kind == "blink":
        p.glow(12, 12, 12, GOLD_LIGHT, 0.7)
        p.add(f'<path d="{star_path(12, 12, 10, 2.5, 4)}" fill="#ffffff"{o(1)}/>')
    else:
        p.add(f'<path d="M12 2 L12 22" stroke="{MUTED}" stroke-width="1.5" stroke-dasharray="2 2"/>')
        p.add(f'<path d="M10 7 L3 12 L10 17 Z M14 7 L21 12 L14 17 Z" fill="{BLUE}"{o(1.2)}/>')
    return p


def cry_mark():
    """A lost match, 60 x 60: a sad face, tears running."""
    p = Pic(60, 60)
    p.add(f'<circle cx="30" cy="30" r="26" fill="{p.lit("#f0b860")}"{o(2)}/>')
    p.add('<path d="M14 20 A18 18 0 0 1 28 9" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2.5" '
          'stroke-linecap="round"/>')
    p.add(f'<path d="M16 24 L24 26 M44 24 L36 26" stroke="{LINE}" stroke-width="2.5" stroke-linecap="round"/>')
    p.add(f'<path d="M22 44 Q30 36 38 44" fill="none" stroke="{LINE}" stroke-width="2.5" stroke-linecap="round"/>')
    for x in (20, 40):
        p.add(f'<path d="M{x} 30 C{x - 4} 37 {x - 4} 41 {x} 41 C{x + 4} 41 {x + 4} 37 {x} 30 Z" fill="{BLUE}"{o(1)}/>')
    return p


def judge_mark(grade):
    """A judgement's mark in a versus comparison, 28 x 28, in the
    judgement's colour: amazing a violet burst, perfect a gold star, great
    a cyan gem, good a green ring, miss a red cross."""
    p = Pic(28, 28)
    if grade == "amazing":
        p.glow(14, 14, 14, VIOLET, 0.6)
        p.add(f'<path d="{star_path(14, 14, 13, 5, 8)}" fill="{p.lit("#c08ad6")}"{o(1.2)}/>')
    elif grade == "perfect":
        p.add(f'<path d="{star_path(14, 15, 13, 5.5)}" fill="{p.lit(GOLD)}"{o(1.5)}/>')
    elif grade == "great":
        p.add(f'<path d="{gem_path(14, 14, 12)}" fill="{p.lit(BLUE)}"{o(1.5)}/>')
        p.add('<path d="M5 11 L23 11" stroke="#1b2230" stroke-width="1"/>')
    elif grade == "good":
        p.add(f'<circle cx="14" cy="14" r="11" fill="none" stroke="{LINE}" stroke-width="7"/>')
        p.add(f'<circle cx="14" cy="14" r="11" fill="none" stroke="{GREEN}" stroke-width="4"/>')
        p.add(f'<circle cx="14" cy="14" r="4" fill="{p.lit(GREEN)}"{o(1.2)}/>')
    else:
        p.add(white("M7 7 L21 21 M21 7 L7 21", RED, 4))
    return p


def figure(cx, top, s, colour, p):
    """A player's figure (head and shoulders), s wide."""
    return (f'<circle cx="{f(cx)}" cy="{f(top + 0.28 * s)}" r="{f(0.24 * s)}" fill="{p.lit(colour)}"{o(1.5)}/>'
            f'<path d="M{f(cx - 0.48 * s)} {f(top + 1.05 * s)} C{f(cx - 0.48 * s)} {f(top + 0.58 * s)} '
            f'{f(cx + 0.48 * s)} {f(top + 0.58 * s)} {f(cx + 0.48 * s)} {f(top + 1.05 * s)} Z" '
            f'fill="{p.lit(colour, "lin")}"{o(1.5)}/>')


def mode_player(versus):
    """How a result was played, 48 x 48: one figure alone, or two facing
    each other with a spark between them."""
    p = Pic(48, 48)
    p.add(f'<rect x="1" y="1" width="46" height="46" rx="10" fill="{p.lit(RED if versus else BLUE)}"{o(2)}/>')
    if versus:
        p.shadowed(figure(13, 12, 20, "#f5f5f5", p) + figure(35, 12, 20, "#f5f5f5", p) +
                   f'<path d="{star_path(24, 20, 6, 2, 4)}" fill="{GOLD}"{o(1)}/>')
    else:
        p.shadowed(figure(24, 8, 30, "#f5f5f5", p))
    return p


def achievement(kind, lit):
    """A song's achievement, 56 x 40: every note in one combo (notes on
    one chain), or the best of its board (a cup); grey until earned."""
    p = Pic(56, 40)
    colour = (BLUE if kind == "combo" else GOLD) if lit else "#4a5563"
    p.add(f'<rect x="1" y="1" width="54" height="38" rx="10" fill="{p.lit(colour, "lin")}"{o(2)}/>')
    ink = "#ffffff" if lit else MUTED
    if kind == "combo":
        inner = white("M10 26 Q19 12 28 22 Q37 32 46 16", ink, 2.5)
        for x, y in ((10, 26), (28, 22), (46, 16)):
            inner += f'<circle cx="{x}" cy="{y}" r="4.5" fill="{ink}"{o(1.2)}/>'
    else:
        inner = f'<path d="M20 8 L36 8 L35 18 C34 24 22 24 21 18 Z" fill="{ink}"{o(1.5)}/>'
        inner += f'<path d="M20 11 C14 11 14 18 21 19 M36 11 C42 11 42 18 35 19" fill="none" stroke="{LINE}" ' \
                 'stroke-width="1.5"/>'
        inner += f'<rect x="26" y="23" width="4" height="6" fill="{ink}"{o(1)}/><rect x="21" y="29" width="14" ' \
                 f'height="4" rx="1" fill="{ink}"{o(1.2)}/>'
    p.shadowed(inner)
    return p


def super_time_mark():
    """Super time, 40 x 40: a stopwatch with a bolt on its face."""
    p = Pic(40, 40)
    p.add(f'<rect x="17" y="2" width="6" height="5" rx="1" fill="{MUTED}"{o(1.2)}/>')
    p.add(f'<circle cx="20" cy="22" r="15" fill="{p.lit(ORANGE)}"{o(2)}/>')
    p.add(f'<circle cx="20" cy="22" r="11" fill="#fff6e0"{o(1)}/>')
    p.shadowed(f'<path d="{bolt(12, 13, 17)}" fill="{GOLD}"{o(1.2)}/>')
    return p


def mode_keys_mark():
    """Key mode, 48 x 48: lanes running down to a lit line."""
    p = Pic(48, 48)
    p.add(f'<rect x="1" y="1" width="46" height="46" rx="10" fill="{p.lit("#24375a", "lin")}"{o(2)}/>')
    for i in range(4):
        x0, x1 = 17 + i * 3.5, 17 + (i + 1) * 3.5
        b0, b1 = 6 + i * 9, 6 + (i + 1) * 9
        p.add(f'<path d="M{f(x0)} 6 L{f(x1)} 6 L{b1} 36 L{b0} 36 Z" fill="{"#1d2430" if i % 2 else "#2a3547"}"/>')
    p.glow(24, 36, 20, BLUE, 0.6)
    p.add(f'<rect x="5" y="34" width="38" height="4" rx="2" fill="{BLUE}"{o(1)}/>')
    p.add(f'<rect x="16" y="20" width="7" height="4" rx="1.5" fill="{GOLD}"{o(0.8)}/>')
    p.add(f'<rect x="27" y="12" width="6" height="3" rx="1.5" fill="{GOLD}"{o(0.8)}/>')
    return p


def mode_papa_mark():
    """PaPa, 48 x 48: a ring closing on a lit note."""
    p = Pic(48, 48)
    p.add(f'<rect x="1" y="1" width="46" height="46" rx="10" fill="{p.lit(VIOLET, "lin")}"{o(2)}/>')
    p.glow(24, 24, 20, GOLD_LIGHT, 0.6)
    p.add('<circle cx="24" cy="24" r="15" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-opacity="0.85"/>')
    p.add(f'<circle cx="24" cy="24" r="8" fill="{p.lit(BLUE)}"{o(1.5)}/>')
    p.add('<circle cx="21.5" cy="21.5" r="2" fill="#ffffff" fill-opacity="0.8"/>')
    return p


def race_mark(kind):
    """A race's kind, 40 x 40: rising (steps and an arrow), open to all
    (an open gate), a single song (a star)."""
    p = Pic(40, 40)
    colour = {"rising": GREEN, "open": ACCENT, "single": ORANGE}[kind]
    p.add(f'<circle cx="20" cy="20" r="18.5" fill="{p.lit(colour)}"{o(2)}/>')
    if kind == "rising":
        inner = f'<path d="M8 31 L8 26 L15 26 L15 21 L22 21 L22 16 L30 16 L30 31 Z" fill="#ffffff"{o(1.2)}/>'
        inner += white("M11 19 L22 9 M16 9 L22 9 L22 15", "#ffffff", 2.2)
    elif kind == "open":
        inner = f'<path d="M10 31 L10 12 C10 6 30 6 30 12 L30 31" fill="none" stroke="{LINE}" stroke-width="5"/>'
        inner += '<path d="M10 31 L10 12 C10 6 30 6 30 12 L30 31" fill="none" stroke="#ffffff" stroke-width="2.5"/>'
        inner += f'<path d="M20 13 L26 16 L26 30 L20 31 Z" fill="{GOLD}"{o(1.2)}/>'
    else:
        inner = f'<path d="{star_path(20, 21, 13, 5.5)}" fill="#ffffff"{o(1.5)}/>'
    p.shadowed(inner)
    return p


def rate_mark():
    """A rate (the share of a level's way gone), 40 x 40: a dial with its
    arc lit and a needle."""
    p = Pic(40, 40)
    p.add(f'<circle cx="20" cy="22" r="16" fill="{p.lit("#2a3340")}"{o(2)}/>')
    p.add(f'<path d="M8 28 A13 13 0 0 1 27.5 11.5" fill="none" stroke="{GREEN}" stroke-width="4" stroke-linecap="round"/>')
    p.add(f'<path d="M27.5 11.5 A13 13 0 0 1 32 28" fill="none" stroke="#4a5563" stroke-width="4" stroke-linecap="round"/>')
    p.shadowed(white("M20 23 L27 14", "#ffffff", 2.2) + f'<circle cx="20" cy="23" r="3" fill="#ffffff"{o(1)}/>')
    return p


def stamp_mark():
    """A quest done, 72 x 72: a green seal stamped with a check."""
    p = Pic(72, 72)
    p.add(f'<path d="{star_path(36, 36, 34, 29, 16)}" fill="{p.lit(GREEN)}"{o(2)}/>')
    p.add('<circle cx="36" cy="36" r="23" fill="none" stroke="#ffffff" stroke-width="2" stroke-opacity="0.7" '
          'stroke-dasharray="3 3"/>')
    d = check(22, 22, 28)
    p.shadowed(f'<path d="{d}" fill="none" stroke="{LINE}" stroke-width="9" stroke-linecap="round" '
               f'stroke-linejoin="round"/><path d="{d}" fill="none" stroke="#ffffff" stroke-width="6" '
               'stroke-linecap="round" stroke-linejoin="round"/>')
    return p


def tower_mark(colour):
    """A floor tower, 32 x 32: storeys narrowing to a flag."""
    p = Pic(32, 32)
    inner = ""
    for k, (w, y) in enumerate(((24, 22), (18, 14), (12, 7))):
        inner += f'<rect x="{f(16 - w / 2)}" y="{y}" width="{w}" height="8" rx="1.5" fill="{p.lit(colour, "lin")}"{o(1.2)}/>'
        inner += f'<rect x="{f(16 - w / 2 + 3)}" y="{y + 3}" width="3" height="3" fill="#fff2b0"/>'
    inner += f'<path d="M16 7 L16 1.5 L21.5 3.5 L16 5.5" fill="{WARN}"{o(1)}/>'
    p.shadowed(inner)
    return p


def race_emblem():
    """A race's emblem, 120 x 120: a gold laurel round a lit note."""
    p = Pic(120, 120)
    p.glow(60, 60, 58, GOLD_LIGHT, 0.35)
    inner = ""
    for side in (-1, 1):
        # Each branch rises from the bottom round one side, its leaves
        # along the circle and leaning up with it.
        for k in range(6):
            a = 100 + k * 23 if side < 0 else 80 - k * 23
            x, y = 60 + 45 * math.cos(math.radians(a)), 60 + 45 * math.sin(math.radians(a))
            inner += (f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="6" ry="12" fill="{p.lit(GOLD, "lin")}"{o(1.2)} '
                      f'transform="rotate({f(a + 25 * side)} {f(x)} {f(y)})"/>')
    inner += f'<circle cx="60" cy="58" r="30" fill="{p.lit(ACCENT)}"{o(2)}/>'
    inner += f'<path d="M53 72 L53 44 L71 40 L71 66" fill="none" stroke="#ffffff" stroke-width="4"/>'
    inner += '<ellipse cx="49" cy="72" rx="6" ry="4.5" fill="#ffffff"/><ellipse cx="67" cy="66" rx="6" ry="4.5" ' \
             'fill="#ffffff"/>'
    p.shadowed(inner)
    return p


def head_default(plate=True):
    """The one default player picture, 64 x 64: a grey figure on the
    surface colour, lit from the top left; never a face. Without its plate
    it is the figure that round head frames show inside their ring."""
    p = Pic(64, 64)
    if plate:
        p.add(f'<rect x="0" y="0" width="64" height="64" rx="10" fill="{p.lit("#2a3340", "lin")}"/>')
        p.add('<rect x="1" y="1" width="62" height="62" rx="9" fill="none" stroke="#4a5563" stroke-width="2"/>')
    silhouette = ("M32 12 C39 12 44 17 44 25 C44 33 39 38 32 38 C25 38 20 33 20 25 C20 17 25 12 32 12 Z "
                  "M11 62 C11 48 20 41 32 41 C44 41 53 48 53 62 Z")
    p.add(f'<path d="{silhouette}" fill="{p.lit("#9aa4b1")}"/>')
    p.add('<path d="M25 20 C26 17 29 15 32 15" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2" '
          'stroke-linecap="round"/>')
    return p


def window_marks():
    write("marks", "close", close_mark())
    write("marks", "close_pressed", close_mark(True))
    write("marks", "plus", plus_mark())
    write("marks", "plus_pressed", plus_mark("#cfe4fa"))
    for d in ("up", "down", "left", "right"):
        write("marks", f"arrow_{d}", triangle(d))
    for d in ("left", "right"):
        write("marks", f"slide_{d}", slide_arrow(d))
        write("marks", f"slide_{d}_off", slide_arrow(d, "#c8ccd2"))
    write("marks", "rise", arrow_badge(True))
    write("marks", "fall", arrow_badge(False))
    write("marks", "check", check_mark())
    write("marks", "check_off", check_mark(MUTED))
    write("marks", "check_white", check_mark("#ffffff"))
    write("marks", "help", help_mark())
    for kind in ("info", "warning", "question"):
        write("marks", f"message_{kind}", message_badge(kind))
    write("marks", "home", home_mark())
    write("marks", "share", share_mark())
    write("marks", "find_me", find_me_mark())
    write("marks", "note", note_mark())
    write("marks", "note_dim", note_mark("#4a5563"))
    write("marks", "heart", heart_mark())
    write("marks", "heart_off", heart_mark("#5a6270"))
    write("marks", "heart_big", heart_mark(RED, 96))
    write("marks", "heart_life", heart_mark(GREEN, 96))
    write("marks", "heart_broken", heart_broken())
    write("marks", "crown", crown_mark())
    write("marks", "crown_off", crown_mark("#8a939e"))
    write("marks", "crown_locked", crown_mark("#4a5563"))
    write("marks", "swords", swords_mark())
    write("marks", "mail", mail_mark())
    write("marks", "shop", shop_mark())
    write("marks", "flag", flag_mark())
    write("marks", "no_skill", no_skill_mark())
    write("marks", "gem_off", gem_mark("#6a7280"))
    write("marks", "gem_blue", gem_mark("#9cc9f5"))
    write("marks", "gem_gold", gem_mark(GOLD))
    for kind in ("fade_in", "fade_out", "blink", "mirror"):
        write("marks", f"effect_{kind}", effect_mark(kind))
    write("marks", "cry", cry_mark())
    for grade in ("amazing", "perfect", "great", "good", "miss"):
        write("marks", f"judge_{grade}", judge_mark(grade))
    write("marks", "mode_solo", mode_player(False))
    write("marks", "mode_versus", mode_player(True))
    for kind in ("combo", "best"):
        write("marks", f"achieve_{kind}", achievement(kind, True))
        write("marks", f"achieve_{kind}_off", achievement(kind, False))
    write("marks", "super_time", super_time_mark())
    write("marks", "mode_keys", mode_keys_mark())
    write("marks", "mode_papa", mode_papa_mark())
    for kind in ("rising", "open", "single"):
        write("marks", f"race_{kind}", race_mark(kind))
    write("marks", "rate", rate_mark())
    write("marks", "stamp", stamp_mark())
    write("marks", "tower", tower_mark(STEEL))
    write("marks", "tower_gold", tower_mark(GOLD))
    write("marks", "race_emblem", race_emblem())
    write("marks", "head_default", head_default())
    write("marks", "head_figure", head_default(False))


def write(folder, name, pic, comment=""):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name + ".svg"), "w") as fh:
        fh.write(pic.text(comment))


def main():
    for name, fn in (("tile_floor", tile_floor), ("tile_map", tile_map), ("tile_guild", tile_guild),
                     ("tile_events", tile_events), ("tile_noble", tile_noble)):
        write("marks", name, fn())
    for name, draw, ring in (("icon_daily", icon_daily, "#4a5563"), ("icon_invite", icon_invite, "#4a5563"),
                             ("icon_notice", icon_notice, "#4a5563"), ("icon_mail", icon_mail, "#4a5563"),
                             ("icon_settings", icon_settings, "#4a5563")):
        write("marks", name, round_icon(draw, ring))
    write("marks", "speaker", speaker())
    write("marks", "play", play_mark())
    write("marks", "versus", versus_mark())
    write("marks", "present", small_round(GREEN, lambda p: f'<path d="{bolt(12, 10, 34)}" fill="#ffffff"{o(2)}/>'))
    write("marks", "present_pressed",
          small_round("#2b7d36", lambda p: f'<path d="{bolt(12, 10, 34)}" fill="#e0f0e0"{o(2)}/>'))
    write("marks", "presented", small_round("#2a3340", lambda p: f'<path d="{check(12, 12, 32)}" fill="none" '
                                            f'stroke="{MUTED}" stroke-width="6" stroke-linecap="round" '
                                            'stroke-linejoin="round"/>'))
    write("marks", "ask", small_round(ACCENT, lambda p: (
        '<path d="M10 12 L46 12 C49 12 50 14 50 16 L50 36 C50 38 49 40 46 40 L26 40 L16 48 L17 40 L10 40 '
        f'C8 40 6 38 6 36 L6 16 C6 14 8 12 10 12 Z" fill="#ffffff"{o(2)}/>'
        f'<path d="{bolt(18, 14, 22)}" fill="{GREEN}"{o(1.5)}/>')))
    write("marks", "bolt", _bolt_only("#ffffff"))
    write("marks", "bolt_off", _bolt_only(MUTED))
    write("marks", "row_noble_1", row_crown(MUTED))
    write("marks", "row_noble_2", row_crown(GOLD))
    write("marks", "row_vip_1", row_gem(RED))
    write("marks", "row_vip_2", row_gem(GOLD))
    write("marks", "face_4k", mode_face(4, BLUE))
    write("marks", "face_5k", mode_face(5, ORANGE))
    write("marks", "face_6k", mode_face(6, RED))
    write("marks", "face_papa", papa_face())
    write("marks", "face_floor", floor_face())
    write("marks", "lock", lock_mark())
    write("marks", "role_unknown", role_unknown())
    write("marks", "back", back_arrow("#ffffff"))
    write("marks", "back_pressed", back_arrow("#9cc9f5"))
    for kind in ("lumo", "natter"):
        write("marks", f"{kind}_icon", platform_icon(kind, False))
        write("marks", f"{kind}_icon_gray", platform_icon(kind, True))
        for form in ("session", "zone"):
            write("marks", f"share_{form}_{kind}", share_icon(kind, form, False))
            write("marks", f"share_{form}_{kind}_done", share_icon(kind, form, True))
    for n in range(1, 6):
        write("tutorial", f"page_{n}", tutorial_page(n))
    write("play", "hand", pointing_hand())
    for grade, light, colour, reach in HIT_GRADES:
        for frame in range(4):
            write("play", f"hit_{grade}_{frame}", hit_flash(light, colour, reach, frame))
    window_marks()


def _bolt_only(colour):
    p = Pic(24, 24)
    p.shadowed(f'<path d="{bolt(3, 1, 20)}" fill="{colour}"{o(1.5)}/>')
    return p


if __name__ == "__main__":
    main()
