#!/usr/bin/env python3
"""Writes the pictures of the bundle's window sets as SVG sources into
assets/art/ui/: the reward rays, the reward chests (closed, open, emptied),
the stars of the star mall, the rank badges, the floor pass, the edit
pencil and the effects' glint. The SVG files are committed and drawn by
the sprite descriptions under assets/sprites/bundle/; run this again only
to change the art.

    scripts/gen_ui_art.py

The look follows assets/ART.md: light from the top left, 1.5 to 2 px dark
outlines, the gold ramp for rewards, no letters or digits as marks.
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "ui")
LINE = "#1b2230"
GOLD, GOLD_DARK, GOLD_LIGHT = "#f0c419", "#b8860b", "#fff2b0"


def svg(w, h, body, defs=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by scripts/gen_ui_art.py. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"  <defs>\n{defs}  </defs>\n" if defs else "") + body + "</svg>\n")


def rays(count, offset_deg, half_deg, long_r, short_r, core, edge):
    """Rays from the centre of a 200 x 200 picture, fading out, every other
    one shorter, round a soft glow."""
    defs = (f'    <radialGradient id="r" cx="100" cy="100" r="{long_r}" gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="{core}" stop-opacity="0.95"/>\n'
            f'      <stop offset="0.45" stop-color="{edge}" stop-opacity="0.6"/>\n'
            f'      <stop offset="1" stop-color="{edge}" stop-opacity="0"/>\n'
            '    </radialGradient>\n'
            '    <radialGradient id="g" cx="100" cy="100" r="46" gradientUnits="userSpaceOnUse">\n'
            '      <stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>\n'
            f'      <stop offset="0.4" stop-color="{core}" stop-opacity="0.6"/>\n'
            f'      <stop offset="1" stop-color="{edge}" stop-opacity="0"/>\n'
            '    </radialGradient>\n')
    body = ""
    for i in range(count):
        a = math.radians(offset_deg + i * 360.0 / count)
        r = long_r if i % 2 == 0 else short_r
        h = math.radians(half_deg if i % 2 == 0 else half_deg * 0.7)
        pts = [(100 + 6 * math.cos(a - math.pi / 2), 100 + 6 * math.sin(a - math.pi / 2)),
               (100 + r * math.cos(a - h), 100 + r * math.sin(a - h)),
               (100 + r * math.cos(a + h), 100 + r * math.sin(a + h)),
               (100 + 6 * math.cos(a + math.pi / 2), 100 + 6 * math.sin(a + math.pi / 2))]
        body += '  <path d="M{:.1f} {:.1f} L{:.1f} {:.1f} L{:.1f} {:.1f} L{:.1f} {:.1f} Z" fill="url(#r)"/>\n'.format(
            *(c for p in pts for c in p))
    body += '  <circle cx="100" cy="100" r="46" fill="url(#g)"/>\n'
    return svg(200, 200, body, defs)


def wood_defs(light, mid, dark, metal_light, metal, metal_dark):
    return (f'    <linearGradient id="w" x1="0" y1="0" x2="0.4" y2="1">\n'
            f'      <stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/>\n'
            '    </linearGradient>\n'
            f'    <linearGradient id="m" x1="0" y1="0" x2="0.3" y2="1">\n'
            f'      <stop offset="0" stop-color="{metal_light}"/><stop offset="0.5" stop-color="{metal}"/>'
            f'<stop offset="1" stop-color="{metal_dark}"/>\n'
            '    </linearGradient>\n')


GOLD_CHEST = ("#d99a4a", "#a8641f", "#6e3c10", GOLD_LIGHT, GOLD, GOLD_DARK)
GREY_CHEST = ("#8a93a0", "#5a6270", "#3a404a", "#c8ccd2", "#9aa4b1", "#5a6270")


def chest_closed(colours=GOLD_CHEST):
    """A closed chest seen from the front, 48 x 40: a domed lid, a body,
    metal bands and a lock plate."""
    defs = wood_defs(*colours)
    m = colours[5]
    body = (f'  <path d="M4 17 C4 8 11 4 24 4 C37 4 44 8 44 17 Z" fill="url(#w)" stroke="{LINE}" stroke-width="1.5"/>\n'
            f'  <rect x="4" y="17" width="40" height="20" rx="2" fill="url(#w)" stroke="{LINE}" stroke-width="1.5"/>\n'
            f'  <path d="M10 5.5 V37 M38 5.5 V37" stroke="url(#m)" stroke-width="4"/>\n'
            f'  <path d="M10 5.5 V37 M38 5.5 V37" stroke="{m}" stroke-width="0.8" stroke-opacity="0.8"/>\n'
            f'  <rect x="4" y="15" width="40" height="4" fill="url(#m)" stroke="{LINE}" stroke-width="1"/>\n'
            f'  <rect x="19.5" y="14" width="9" height="11" rx="1.5" fill="url(#m)" stroke="{LINE}" stroke-width="1.2"/>\n'
            f'  <path d="M24 18 V21.5" stroke="{LINE}" stroke-width="2" stroke-linecap="round"/>\n'
            '  <path d="M8 13 C8 9 12 7 18 6.5" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.5" '
            'stroke-linecap="round"/>\n')
    return svg(48, 40, body, defs)


def chest_open(colours=GOLD_CHEST, treasure=True):
    """An open chest, 48 x 44: the lid thrown back, the inside lit gold
    with coins when it still holds its reward, dark when emptied."""
    defs = wood_defs(*colours)
    defs += ('    <radialGradient id="l" cx="24" cy="22" r="22" gradientUnits="userSpaceOnUse">\n'
             '      <stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>\n'
             f'      <stop offset="0.4" stop-color="{GOLD_LIGHT}" stop-opacity="0.7"/>\n'
             f'      <stop offset="1" stop-color="{GOLD}" stop-opacity="0"/>\n'
             '    </radialGradient>\n')
    m = colours[5]
    inside = "#2a1a0c" if treasure else "#1b2230"
    body = ""
    if treasure:
        body += '  <circle cx="24" cy="22" r="22" fill="url(#l)"/>\n'
    body += (f'  <path d="M7 4 L41 4 L44 20 L4 20 Z" fill="url(#w)" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"/>\n'
             f'  <path d="M9 7 L39 7 L41 18 L7 18 Z" fill="{inside}"/>\n'
             f'  <path d="M11.5 4 L10 20 M36.5 4 L38 20" stroke="url(#m)" stroke-width="3.5"/>\n')
    if treasure:
        for cx, cy in ((14, 21), (21, 19), (28, 20), (34, 21), (18, 23), (30, 23)):
            body += f'  <ellipse cx="{cx}" cy="{cy}" rx="4.5" ry="2.6" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>\n'
        body += f'  <path d="M22 12 L25 16 L21 16 Z" fill="#4fd2e8" stroke="{LINE}" stroke-width="0.8"/>\n'
    body += (f'  <rect x="4" y="22" width="40" height="20" rx="2" fill="url(#w)" stroke="{LINE}" stroke-width="1.5"/>\n'
             f'  <path d="M10 22 V42 M38 22 V42" stroke="url(#m)" stroke-width="4"/>\n'
             f'  <path d="M10 22 V42 M38 22 V42" stroke="{m}" stroke-width="0.8" stroke-opacity="0.8"/>\n'
             f'  <rect x="4" y="21" width="40" height="4" fill="url(#m)" stroke="{LINE}" stroke-width="1"/>\n'
             f'  <rect x="19.5" y="23" width="9" height="8" rx="1.5" fill="url(#m)" stroke="{LINE}" stroke-width="1.2"/>\n'
             '  <path d="M7 28 H15" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.5" stroke-linecap="round"/>\n')
    if treasure:
        body += ('  <path d="M6 8 L7.5 11 L6 14 L4.5 11 Z M42 6 L43.2 8.5 L42 11 L40.8 8.5 Z" fill="#ffffff"/>\n')
    return svg(48, 44, body, defs)


def star_shape(cx, cy, r_out, r_in, turn=0.0):
    pts = []
    for i in range(10):
        a = math.radians(-90 + turn + i * 36)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("{:.2f} {:.2f}".format(*p) for p in pts) + " Z"


def star(earned):
    """The star mall's star, 32 x 32: gold and lit when earned, a dark
    socket when not yet."""
    if earned:
        defs = ('    <radialGradient id="s" cx="0.35" cy="0.3" r="0.8">\n'
                f'      <stop offset="0" stop-color="{GOLD_LIGHT}"/><stop offset="0.55" stop-color="{GOLD}"/>'
                f'<stop offset="1" stop-color="{GOLD_DARK}"/>\n'
                '    </radialGradient>\n')
        body = (f'  <path d="{star_shape(16, 17, 14.5, 6.5)}" fill="url(#s)" stroke="{LINE}" stroke-width="1.5" '
                'stroke-linejoin="round"/>\n'
                f'  <path d="{star_shape(16, 17, 7, 3.2)}" fill="#ffffff" fill-opacity="0.35"/>\n'
                '  <path d="M9 12.5 L13 12.3" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1.5" '
                'stroke-linecap="round"/>\n')
        return svg(32, 32, body, defs)
    body = (f'  <path d="{star_shape(16, 17, 14.5, 6.5)}" fill="#2a3340" stroke="#4a5563" stroke-width="1.5" '
            'stroke-linejoin="round"/>\n'
            f'  <path d="{star_shape(16, 17, 9, 4)}" fill="#1b2230" stroke="#3a4556" stroke-width="1"/>\n')
    return svg(32, 32, body)


RANK_COLOURS = ["#9aa4b1", "#39b54a", "#3fc1ff", "#2f7dd1", "#9b59b6", "#f5a623", "#e74c3c"]


def lighter(c, f=0.45):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(v + (255 - v) * f) for v in (r, g, b))


def darker(c, f=0.45):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(v * (1 - f)) for v in (r, g, b))


def rank_badge(level):
    """A rank badge, 96 x 96: a shield in the rank's colour under a gold
    rim, one star for each level, laid in rows under a laurel arc."""
    colour = RANK_COLOURS[level - 1]
    defs = ('    <radialGradient id="b" cx="0.35" cy="0.25" r="0.9">\n'
            f'      <stop offset="0" stop-color="{lighter(colour)}"/><stop offset="0.55" stop-color="{colour}"/>'
            f'<stop offset="1" stop-color="{darker(colour, 0.4)}"/>\n'
            '    </radialGradient>\n'
            '    <linearGradient id="rim" x1="0" y1="0" x2="0.3" y2="1">\n'
            f'      <stop offset="0" stop-color="{GOLD_LIGHT}"/><stop offset="0.5" stop-color="{GOLD}"/>'
            f'<stop offset="1" stop-color="{GOLD_DARK}"/>\n'
            '    </linearGradient>\n'
            '    <filter id="sh" x="0" y="0" width="96" height="96" filterUnits="userSpaceOnUse">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="1"/><feOffset dx="1" dy="2" result="o"/>'
            '<feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n')
    shield = "M48 4 L86 16 C86 52 72 78 48 92 C24 78 10 52 10 16 Z"
    inner = "M48 11 L79 21 C79 51 67 72 48 84 C29 72 17 51 17 21 Z"
    body = (f'  <path d="{shield}" fill="url(#rim)" stroke="{LINE}" stroke-width="2" stroke-linejoin="round"/>\n'
            f'  <path d="{inner}" fill="url(#b)" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"/>\n'
            '  <path d="M24 26 C24 22 30 19 40 17" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
            'stroke-width="2.5" stroke-linecap="round"/>\n')
    # stars in rows: 1 | 2 | 3 | 2+2 | 3+2 | 3+3 | 3+3+1
    rows = {1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [3, 2], 6: [3, 3], 7: [3, 3, 1]}[level]
    r = 11 if level <= 2 else 9 if level <= 6 else 8
    gap = 2.3 * r
    top = 48 - (len(rows) - 1) * gap * 0.45
    stars = ""
    for ri, n in enumerate(rows):
        y = top + ri * gap * 0.9
        for i in range(n):
            x = 48 + (i - (n - 1) / 2) * gap
            stars += (f'    <path d="{star_shape(x, y, r, r * 0.45)}" fill="#ffffff" stroke="{LINE}" '
                      'stroke-width="1.2" stroke-linejoin="round"/>\n')
    body += f'  <g filter="url(#sh)">\n{stars}  </g>\n'
    return svg(96, 96, body, defs)


def ticket(live):
    """The floor pass, 40 x 40: a ticket with notched sides and a rising
    chevron, gold when one is held, grey when none is."""
    face, edge, mark = (GOLD, GOLD_DARK, "#ffffff") if live else ("#5a6270", "#3a404a", "#9aa4b1")
    defs = ('    <linearGradient id="t" x1="0" y1="0" x2="0.3" y2="1">\n'
            f'      <stop offset="0" stop-color="{lighter(face, 0.5)}"/><stop offset="1" stop-color="{face}"/>\n'
            '    </linearGradient>\n')
    body = (f'  <path d="M4 9 H36 V16 A4 4 0 0 0 36 24 V31 H4 V24 A4 4 0 0 0 4 16 Z" fill="url(#t)" stroke="{LINE}" '
            'stroke-width="1.5" stroke-linejoin="round"/>\n'
            f'  <path d="M11 12 V28" stroke="{edge}" stroke-width="1.5" stroke-dasharray="2 2"/>\n'
            f'  <path d="M17 24 L24.5 16.5 L32 24" fill="none" stroke="{LINE}" stroke-width="5" stroke-linecap="round" '
            'stroke-linejoin="round"/>\n'
            f'  <path d="M17 24 L24.5 16.5 L32 24" fill="none" stroke="{mark}" stroke-width="2.5" stroke-linecap="round" '
            'stroke-linejoin="round"/>\n'
            '  <path d="M7 12 H30" stroke="#ffffff" stroke-opacity="0.5" stroke-width="1.2" stroke-linecap="round"/>\n')
    return svg(40, 40, body, defs)


def pencil():
    """The edit mark, 28 x 28: a pencil lying from the top right down to its
    point at the bottom left, a yellow body with a pink eraser and a bare
    wooden tip."""
    body = ('  <g transform="rotate(-45 14 14)">\n'
            f'    <path d="M2.5 14 L8.5 10 H22 V18 H8.5 Z" fill="#f3d9a4" stroke="{LINE}" stroke-width="1.5" '
            'stroke-linejoin="round"/>\n'
            f'    <path d="M2.5 14 L5 12.3 V15.7 Z" fill="{LINE}"/>\n'
            f'    <rect x="8.5" y="10" width="13.5" height="8" fill="{GOLD}" stroke="{LINE}" stroke-width="1.5"/>\n'
            f'    <path d="M9.5 14 H21" stroke="{GOLD_DARK}" stroke-width="1.2"/>\n'
            f'    <rect x="22" y="10" width="4.5" height="8" rx="1.5" fill="#f08aa0" stroke="{LINE}" stroke-width="1.5"/>\n'
            '    <path d="M9.5 11.3 H21" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1"/>\n'
            '  </g>\n')
    return svg(28, 28, body)


def glint(colour, name):
    """A sparkle, 32 x 32: a four-pointed glint with long thin rays, short
    ones between them, on a soft glow that fades out to nothing; effects
    draw it at their point, scaled to the module."""
    defs = (f'    <radialGradient id="{name}g" cx="16" cy="16" r="16" gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="{colour}" stop-opacity="0.75"/>\n'
            f'      <stop offset="0.45" stop-color="{colour}" stop-opacity="0.25"/>\n'
            f'      <stop offset="1" stop-color="{colour}" stop-opacity="0"/>\n'
            '    </radialGradient>\n')

    def points(r_long, r_short, waist, turn):
        pts = []
        for i in range(8):
            a = math.radians(turn + i * 45)
            r = r_long if i % 2 == 0 else waist
            pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
        return "M" + " L".join("{:.2f} {:.2f}".format(*p) for p in pts) + " Z"

    body = (f'  <circle cx="16" cy="16" r="16" fill="url(#{name}g)"/>\n'
            f'  <path d="{points(9, 0, 1.6, 45)}" fill="#ffffff" fill-opacity="0.55"/>\n'
            f'  <path d="{points(15.5, 0, 2.2, 0)}" fill="#ffffff"/>\n'
            f'  <circle cx="16" cy="16" r="2.6" fill="#ffffff"/>\n')
    return svg(32, 32, body, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "rays_1": rays(16, 0, 5.5, 98, 70, GOLD_LIGHT, GOLD),
        "rays_2": rays(16, 11.25, 4.5, 96, 78, "#ffffff", GOLD_LIGHT),
        "chest": chest_closed(),
        "chest_open": chest_open(),
        "chest_taken": chest_open(GREY_CHEST, treasure=False),
        "star": star(True),
        "star_empty": star(False),
        "ticket": ticket(True),
        "ticket_none": ticket(False),
        "pencil": pencil(),
        "glint": glint(GOLD_LIGHT, "w"),
        "glint_blue": glint("#9cc9f5", "b"),
    }
    for level in range(1, 8):
        files[f"rank_{level}"] = rank_badge(level)
    for name, text in files.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
