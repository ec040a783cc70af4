#!/usr/bin/env python3
"""Writes the roles' pictures as SVG sources into assets/art/roles/: for
every picture id of the role table a drawn character in the sizes the
screens use (the large picture <id>_hd 240 x 320, also the play field's
badge at 60 x 80; the list head <id>_head 64 x 64; the crying face <id>_cry
and the score card <id>_score 200 x 200; the not-yet-open picture
<id>_hd_unopen: the character greyed under a lock). The SVG files are
committed and drawn by the sprite descriptions of the local server's
pictures; run this again only to change the art.

    scripts/gen_role_art.py

Every character follows assets/ART.md: light from the top left, 2 px dark
outlines, one way of drawing eyes, skin and cloth. What tells them apart
is the whole figure: the face's shape and features, the build, the outfit
and the pose, each from what the role does (its table text).
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "roles")
LINE = "#1b2230"
O2 = f'stroke="{LINE}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"'
O15 = f'stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"'


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def mix(a, b, t):
    x = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    y = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(x[i] + (y[i] - x[i]) * t)) for i in range(3))


# Each role: what it is, and how it is drawn.
#   card: the card's two colours; skin: skin and its shade
#   face: (shape, half width, half height); eyes, brows, mouth: kinds
#   build: half the shoulders' width; outfit, pose, hair: kinds and colours
ROLES = {
    # The first dancer: slim, mid-turn, one arm raised, a scarf flying.
    1: dict(card=("#3d6fb0", "#152238"), skin=("#f6cfae", "#e0a883"), face=("oval", 46, 56),
            eyes="round", iris="#3b6fb0", brows="arched", mouth="smile", nose="line", cheeks=True,
            build=50, outfit="dancer", cloth=("#2f7dd1", "#9cc9f5"), pose="dance",
            hair="swept", hair_colour=("#3b2a20", "#6b4a36"), extra="scarf", motif="swirl"),
    # The keeper of the beat: broad and steady, sticks crossed, a beanie.
    2: dict(card=("#9b59b6", "#2a1838"), skin=("#d9a27a", "#b57d57"), face=("square", 52, 54),
            eyes="narrow", iris="#3a2a1a", brows="thick", mouth="grin", nose="broad", cheeks=False,
            build=80, outfit="hoodie", cloth=("#6a2c8a", "#c58be0"), pose="sticks",
            hair="beanie", hair_colour=("#e4405f", "#ff8aa3"), extra="stubble", motif="rings"),
    # New in town: small, round-faced, waving, a backpack's straps.
    3: dict(card=("#39b54a", "#10301a"), skin=("#f1c7a4", "#d39f7b"), face=("round", 50, 50),
            eyes="big", iris="#2d7a3a", brows="raised", mouth="open", nose="dot", cheeks=True,
            build=46, outfit="denim", cloth=("#3a6ab0", "#8fb8f0"), pose="wave",
            hair="bob", hair_colour=("#f0c419", "#fff2b0"), extra="backpack", motif="town"),
    # The quick hand: athletic, a hand thrust forward, a headband.
    4: dict(card=("#f5a623", "#4a2a08"), skin=("#c98c62", "#a56b44"), face=("heart", 46, 54),
            eyes="sharp", iris="#4a2a18", brows="angled", mouth="line", nose="line", cheeks=False,
            build=60, outfit="track", cloth=("#c0392b", "#f08a7e"), pose="reach",
            hair="ponytail", hair_colour=("#1b1b24", "#4a4a5c"), extra="headband", motif="speed"),
    # Still asleep: soft and round, eyes shut, a pillow hugged, a nightcap.
    5: dict(card=("#e4405f", "#3a0f1c"), skin=("#f6d3b8", "#ddb093"), face=("round", 54, 50),
            eyes="closed", iris="#c0392b", brows="droop", mouth="yawn", nose="dot", cheeks=True,
            build=66, outfit="pajama", cloth=("#4fd2e8", "#bff3fb"), pose="pillow",
            hair="tousled", hair_colour=("#f5f5f5", "#ffffff"), extra="nightcap", motif="moon"),
    # The collector of scores: tall and thin, glasses, a stack of scores.
    6: dict(card=("#4fd2e8", "#0c3040"), skin=("#eac2a0", "#cb9c79"), face=("long", 40, 60),
            eyes="glasses", iris="#1f5a9a", brows="flat", mouth="smirk", nose="long", cheeks=False,
            build=48, outfit="coat", cloth=("#6a4a2a", "#b08a5a"), pose="books",
            hair="curly", hair_colour=("#1f5a9a", "#5fa0e0"), extra="none", motif="staff"),
    # The free spirit: arms open wide, a loose shirt, braids, freckles.
    7: dict(card=("#f0c419", "#4a3a06"), skin=("#a56b44", "#7a4a2a"), face=("oval", 48, 54),
            eyes="wink", iris="#3a2a1a", brows="arched", mouth="grin", nose="dot", cheeks=True,
            build=58, outfit="shirt", cloth=("#39b54a", "#a8e6b0"), pose="open",
            hair="braids", hair_colour=("#8a3b1b", "#c8693b"), extra="freckles", motif="sun"),
}

HEAD_Y = 120  # the head's centre in the 240 x 320 card


def defs(rid, r):
    top, bottom = r["card"]
    skin, shade = r["skin"]
    hair, hairlight = r["hair_colour"]
    cloth, clothlight = r["cloth"]
    return f"""  <defs>
    <linearGradient id="card{rid}" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="skin{rid}" cx="0.35" cy="0.3" r="0.8">
      <stop offset="0" stop-color="{mix(skin, '#ffffff', 0.15)}"/>
      <stop offset="0.6" stop-color="{skin}"/>
      <stop offset="1" stop-color="{shade}"/>
    </radialGradient>
    <linearGradient id="hair{rid}" x1="0" y1="0" x2="0.4" y2="1">
      <stop offset="0" stop-color="{hairlight}"/>
      <stop offset="0.5" stop-color="{hair}"/>
      <stop offset="1" stop-color="{mix(hair, '#000000', 0.25)}"/>
    </linearGradient>
    <linearGradient id="cloth{rid}" x1="0" y1="0" x2="0.4" y2="1">
      <stop offset="0" stop-color="{clothlight}"/>
      <stop offset="0.45" stop-color="{cloth}"/>
      <stop offset="1" stop-color="{mix(cloth, '#000000', 0.3)}"/>
    </linearGradient>
  </defs>
"""


def motif(r):
    """A faint pattern behind the figure that says what the role does."""
    kind = r["motif"]
    out = []
    w = 'fill="none" stroke="#ffffff" stroke-opacity="0.16"'
    if kind == "swirl":
        out.append(f'<path d="M30 300 C10 200 90 150 150 190 C210 230 200 90 120 60 C60 40 30 90 60 110" {w} stroke-width="6"/>')
    elif kind == "rings":
        for k in range(5):
            out.append(f'<circle cx="120" cy="250" r="{40 + 28 * k}" {w} stroke-width="4"/>')
    elif kind == "town":
        out.append('<path d="M0 250 L0 200 L30 200 L30 170 L60 170 L60 210 L90 210 L90 160 L110 150 L130 160 '
                   'L130 220 L170 220 L170 180 L200 180 L200 200 L240 200 L240 250 Z" fill="#ffffff" fill-opacity="0.12"/>')
    elif kind == "speed":
        for k in range(6):
            out.append(f'<path d="M{10 + k * 8} {60 + k * 34} L{120 + k * 10} {60 + k * 34}" {w} stroke-width="5" '
                       'stroke-linecap="round"/>')
    elif kind == "moon":
        out.append('<path d="M190 30 A30 30 0 1 0 214 80 A24 24 0 1 1 190 30 Z" fill="#ffffff" fill-opacity="0.25"/>')
        for x, y in ((40, 40), (70, 24), (30, 90), (200, 120)):
            out.append(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#ffffff" fill-opacity="0.5"/>')
    elif kind == "staff":
        for k in range(5):
            out.append(f'<path d="M0 {40 + k * 10} L240 {30 + k * 10}" {w} stroke-width="2"/>')
        for x, y in ((40, 52), (90, 38), (170, 44)):
            out.append(f'<ellipse cx="{x}" cy="{y}" rx="6" ry="4.5" fill="#ffffff" fill-opacity="0.2"/>')
    elif kind == "sun":
        for k in range(12):
            a = k * math.pi / 6
            out.append(f'<path d="M120 {HEAD_Y} L{f(120 + 200 * math.cos(a))} {f(HEAD_Y + 200 * math.sin(a))}" {w} '
                       'stroke-width="14"/>')
    return "  " + "\n  ".join(out) + "\n"


# ---- the body -----------------------------------------------------------

def torso(rid, r):
    """The body from the neck down, in its outfit."""
    b = r["build"]
    cloth, light = r["cloth"]
    skin, shade = r["skin"]
    neck_y = HEAD_Y + r["face"][2] - 8
    out = [f'<path d="M{120 - 12} {neck_y} L{120 - 12} {neck_y + 30} L{120 + 12} {neck_y + 30} L{120 + 12} {neck_y} Z" '
           f'fill="{shade}" {O2}/>']
    top = neck_y + 24
    body = (f"M{120 - b} 330 C{120 - b - 6} 280 {120 - b} {top + 14} {120 - b * 0.55} {top} "
            f"L{120 + b * 0.55} {top} C{120 + b} {top + 14} {120 + b + 6} 280 {120 + b} 330 Z")
    out.append(f'<path d="{body}" fill="url(#cloth{rid})" {O2}/>')
    kind = r["outfit"]
    if kind == "dancer":
        # A fitted top with a high collar and a sash across.
        out.append(f'<path d="M{120 - b * 0.5} {top} Q120 {top + 16} {120 + b * 0.5} {top}" fill="none" stroke="{light}" '
                   'stroke-width="4"/>')
        out.append(f'<path d="M{120 - b + 4} 300 L{120 + b - 6} {top + 30}" stroke="#f0c419" stroke-width="8"/>')
        out.append(f'<path d="M{120 - b + 4} 300 L{120 + b - 6} {top + 30}" stroke="#fff2b0" stroke-width="2"/>')
    elif kind == "hoodie":
        out.append(f'<path d="M{120 - b * 0.7} {top + 4} C{120 - b * 0.6} {top - 30} {120 + b * 0.6} {top - 30} '
                   f'{120 + b * 0.7} {top + 4} C{120 + 20} {top + 20} {120 - 20} {top + 20} {120 - b * 0.7} {top + 4} Z" '
                   f'fill="url(#cloth{rid})" {O2}/>')
        out.append(f'<path d="M110 {top + 16} L108 {top + 56} M130 {top + 16} L132 {top + 56}" stroke="#ffffff" '
                   'stroke-width="3" stroke-linecap="round"/>')
        out.append(f'<path d="M{120 - 34} 290 L{120 + 34} 290 L{120 + 30} 320 L{120 - 30} 320 Z" fill="{light}" '
                   f'fill-opacity="0.35" {O15}/>')
    elif kind == "denim":
        out.append(f'<path d="M{120 - 18} {top} L120 {top + 40} L{120 + 18} {top}" fill="#ffffff" {O15}/>')
        out.append(f'<path d="M120 {top + 40} L120 330" stroke="{LINE}" stroke-width="1.5"/>')
        for dx in (-1, 1):
            out.append(f'<path d="M{120 + dx * 18} {top} L{120 + dx * 30} {top + 40} L{120 + dx * 10} {top + 60}" '
                       f'fill="none" stroke="{light}" stroke-width="3"/>')
            out.append(f'<rect x="{f(120 + dx * 24 - 9)}" y="{top + 70}" width="18" height="14" rx="2" fill="{light}" '
                       f'fill-opacity="0.5" {O15}/>')
    elif kind == "track":
        out.append(f'<path d="M120 {top} L120 330" stroke="#f5f5f5" stroke-width="3"/>')
        for dx in (-1, 1):
            out.append(f'<path d="M{120 + dx * (b - 8)} 330 C{120 + dx * (b - 4)} 280 {120 + dx * (b - 10)} {top + 30} '
                       f'{120 + dx * b * 0.5} {top + 2}" fill="none" stroke="#ffffff" stroke-width="5"/>')
        out.append(f'<path d="M{120 - 16} {top} L{120 - 12} {top - 8} L{120 + 12} {top - 8} L{120 + 16} {top}" '
                   f'fill="{light}" {O15}/>')
    elif kind == "pajama":
        for k in range(4):
            out.append(f'<circle cx="120" cy="{top + 24 + k * 24}" r="4" fill="#ffffff" {O15}/>')
        for k in range(5):
            out.append(f'<circle cx="{120 - b * 0.5 + k * b * 0.25}" cy="{top + 50 + (k % 2) * 30}" r="6" '
                       'fill="#ffffff" fill-opacity="0.5"/>')
        out.append(f'<path d="M{120 - 26} {top} L120 {top + 18} L{120 + 26} {top}" fill="none" stroke="#ffffff" '
                   'stroke-width="4"/>')
    elif kind == "coat":
        out.append(f'<path d="M{120 - 14} {top} L{120 - 30} {top + 70} L120 {top + 110} L{120 + 30} {top + 70} '
                   f'L{120 + 14} {top} Z" fill="#f5f0e6" {O15}/>')
        out.append(f'<path d="M{120 - 8} {top + 4} L120 {top + 34} L{120 + 8} {top + 4} Z" fill="#c0392b" {O15}/>')
        for dx in (-1, 1):
            out.append(f'<path d="M{120 + dx * 14} {top} L{120 + dx * 34} {top + 60} L{120 + dx * 18} {top + 70}" '
                       f'fill="{light}" {O15}/>')
    elif kind == "shirt":
        out.append(f'<path d="M{120 - 20} {top} Q120 {top + 30} {120 + 20} {top}" fill="{r["skin"][1]}" {O15}/>')
        for k in range(6):
            out.append(f'<path d="M{120 - b + 10 + k * (2 * b - 20) / 5} {top + 20} L{120 - b + 2 + k * (2 * b - 20) / 5} '
                       f'330" stroke="{light}" stroke-width="5" stroke-opacity="0.6"/>')
        out.append(f'<path d="M{120 - b * 0.6} {top + 4} L{120 + b * 0.9} 320" stroke="#6a3a14" stroke-width="7"/>')
    return "  " + "\n  ".join(out) + "\n"


def arm(points, rid, width=18):
    """An arm as a sleeve along the points, a hand at the end."""
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{LINE}" stroke-width="{width + 4}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>\n  <path d="{d}" fill="none" stroke="url(#cloth{rid})" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def hand(x, y, r, rr=11):
    return f'<circle cx="{f(x)}" cy="{f(y)}" r="{rr}" fill="url(#skin{r})" {O2}/>'


def pose(rid, r, front):
    """The arms and what they hold; `front` draws what lies over the body."""
    b = r["build"]
    top = HEAD_Y + r["face"][2] + 16
    sl, sr = (120 - b * 0.8, top + 16), (120 + b * 0.8, top + 16)
    kind = r["pose"]
    out = []
    if kind == "dance":
        if not front:
            out.append(arm([sr, (200, 100), (214, 40)], rid))
            out.append(hand(214, 36, rid))
        else:
            out.append(arm([sl, (50, 250), (92, 280)], rid))
            out.append(hand(96, 280, rid))
    elif kind == "sticks":
        if front:
            out.append(arm([sl, (70, 280), (120, 262)], rid, 22))
            out.append(arm([sr, (170, 280), (120, 262)], rid, 22))
            for x0, x1 in ((96, 200), (144, 40)):
                out.append(f'<path d="M{x0} 266 L{x1} 180" stroke="{LINE}" stroke-width="8" stroke-linecap="round"/>')
                out.append(f'<path d="M{x0} 266 L{x1} 180" stroke="#e0b070" stroke-width="5" stroke-linecap="round"/>')
                out.append(f'<circle cx="{x1}" cy="180" r="5" fill="#fff2d0" {O15}/>')
            out.append(hand(104, 264, rid, 13))
            out.append(hand(136, 264, rid, 13))
    elif kind == "wave":
        if not front:
            out.append(arm([sr, (196, 190), (206, 130)], rid, 16))
            out.append(hand(206, 124, rid, 12))
            out.append('<path d="M222 110 Q230 120 222 132 M230 104 Q240 120 230 140" fill="none" stroke="#ffffff" '
                       'stroke-width="3" stroke-linecap="round"/>')
        else:
            out.append(arm([sl, (64, 270), (72, 320)], rid, 16))
    elif kind == "reach":
        if front:
            out.append(arm([sr, (190, 240), (150, 250)], rid, 18))
            out.append(arm([sl, (60, 220), (40, 170)], rid, 18))
            out.append(f'<circle cx="40" cy="160" r="16" fill="url(#skin{rid})" {O2}/>')
            out.append(f'<path d="M30 150 L50 150 M30 158 L50 158" stroke="{LINE}" stroke-width="1.5"/>')
            out.append(f'<rect x="28" y="172" width="24" height="10" rx="3" fill="#f5f5f5" {O15}/>')
            for k in range(3):
                out.append(f'<path d="M{12 - k * 4} {146 + k * 10} L{-10} {146 + k * 10}" stroke="#ffffff" '
                           'stroke-width="3" stroke-linecap="round" stroke-opacity="0.8"/>')
            out.append(hand(148, 250, rid, 12))
    elif kind == "pillow":
        if front:
            out.append('<path d="M60 240 C60 214 180 214 180 240 L184 300 C184 326 56 326 56 300 Z" fill="#ffffff" '
                       f'{O2}/>')
            out.append('<path d="M80 250 Q120 262 160 250" fill="none" stroke="#d8e4ee" stroke-width="3"/>')
            out.append(arm([sl, (60, 260), (100, 290)], rid, 22))
            out.append(arm([sr, (180, 260), (140, 290)], rid, 22))
            out.append(hand(104, 290, rid, 12))
            out.append(hand(136, 290, rid, 12))
    elif kind == "books":
        if front:
            for k, col in enumerate(("#c0392b", "#f0c419", "#2f7dd1", "#f5f5f5")):
                y = 300 - k * 16
                out.append(f'<rect x="{f(126 - k * 3)}" y="{y}" width="70" height="16" rx="2" fill="{col}" {O15}/>')
                if col == "#f5f5f5":
                    for j in range(3):
                        out.append(f'<path d="M{132 - k * 3} {y + 4 + j * 4} L{186 - k * 3} {y + 4 + j * 4}" '
                                   f'stroke="{LINE}" stroke-width="0.8"/>')
            out.append(arm([sr, (200, 300), (196, 316)], rid, 16))
            out.append(arm([sl, (72, 240), (118, 262)], rid, 16))
            out.append(hand(122, 262, rid, 11))
    elif kind == "open":
        if not front:
            out.append(arm([sl, (40, 180), (16, 140)], rid, 18))
            out.append(arm([sr, (200, 180), (224, 140)], rid, 18))
            out.append(hand(14, 134, rid))
            out.append(hand(226, 134, rid))
    return "  " + "\n  ".join(out) + "\n" if out else ""


# ---- the head -----------------------------------------------------------

def face_path(r):
    shape, hw, hh = r["face"]
    cx, cy = 120, HEAD_Y
    if shape == "round":
        return f'<ellipse cx="{cx}" cy="{cy}" rx="{hw}" ry="{hh}"'
    if shape == "square":
        return (f'<path d="M{cx - hw} {cy - hh + 14} Q{cx - hw} {cy - hh} {cx - hw + 14} {cy - hh} L{cx + hw - 14} {cy - hh} '
                f'Q{cx + hw} {cy - hh} {cx + hw} {cy - hh + 14} L{cx + hw - 4} {cy + hh - 22} Q{cx + hw - 10} {cy + hh} '
                f'{cx + 16} {cy + hh} L{cx - 16} {cy + hh} Q{cx - hw + 10} {cy + hh} {cx - hw + 4} {cy + hh - 22} Z"')
    if shape == "heart":
        return (f'<path d="M{cx} {cy + hh} C{cx - 20} {cy + hh - 6} {cx - hw} {cy + 10} {cx - hw} {cy - 10} '
                f'C{cx - hw} {cy - hh} {cx - 20} {cy - hh} {cx} {cy - hh} C{cx + 20} {cy - hh} {cx + hw} {cy - hh} '
                f'{cx + hw} {cy - 10} C{cx + hw} {cy + 10} {cx + 20} {cy + hh - 6} {cx} {cy + hh} Z"')
    if shape == "long":
        return (f'<path d="M{cx} {cy + hh} C{cx - hw} {cy + hh} {cx - hw} {cy + 20} {cx - hw} {cy - 10} '
                f'C{cx - hw} {cy - hh} {cx - 10} {cy - hh} {cx} {cy - hh} C{cx + 10} {cy - hh} {cx + hw} {cy - hh} '
                f'{cx + hw} {cy - 10} C{cx + hw} {cy + 20} {cx + hw} {cy + hh} {cx} {cy + hh} Z"')
    return (f'<path d="M{cx} {cy + hh} C{cx - hw * 0.8} {cy + hh} {cx - hw} {cy + 24} {cx - hw} {cy - 6} '
            f'C{cx - hw} {cy - hh} {cx - 20} {cy - hh} {cx} {cy - hh} C{cx + 20} {cy - hh} {cx + hw} {cy - hh} '
            f'{cx + hw} {cy - 6} C{cx + hw} {cy + 24} {cx + hw * 0.8} {cy + hh} {cx} {cy + hh} Z"')


def hair_back(rid, r):
    kind = r["hair"]
    hw, hh = r["face"][1], r["face"][2]
    h = f'fill="url(#hair{rid})" {O2}'
    cy = HEAD_Y
    if kind == "bob":
        return f'  <path d="M{120 - hw - 8} {cy + 36} C{120 - hw - 16} {cy - hh - 20} {120 + hw + 16} {cy - hh - 20} {120 + hw + 8} {cy + 36} L{120 + hw - 4} {cy + 44} L{120 - hw + 4} {cy + 44} Z" {h}/>\n'
    if kind == "ponytail":
        return (f'  <path d="M{120 + hw - 6} {cy - 20} C{120 + hw + 50} {cy - 30} {120 + hw + 50} {cy + 60} {120 + hw + 30} {cy + 110} '
                f'C{120 + hw + 26} {cy + 60} {120 + hw + 14} {cy + 20} {120 + hw - 10} {cy} Z" {h}/>\n')
    if kind == "curly":
        return "".join(f'  <circle cx="{f(120 + (hw + 6) * math.cos(a))}" cy="{f(cy - 14 + (hh + 2) * math.sin(a))}" r="16" {h}/>\n'
                       for a in [math.pi + k * math.pi / 7 for k in range(8)])
    if kind == "braids":
        out = ""
        for dx in (-1, 1):
            x = 120 + dx * (hw + 2)
            for k in range(5):
                out += f'  <ellipse cx="{f(x + dx * 4)}" cy="{cy + 10 + k * 16}" rx="9" ry="10" {h}/>\n'
            out += f'  <circle cx="{f(x + dx * 4)}" cy="{cy + 92}" r="5" fill="#f0c419" {O15}/>\n'
        return out
    if kind == "tousled":
        return f'  <path d="M{120 - hw - 6} {cy + 10} C{120 - hw - 10} {cy - hh - 14} {120 + hw + 10} {cy - hh - 14} {120 + hw + 6} {cy + 10} Z" {h}/>\n'
    return ""


def hair_front(rid, r):
    kind = r["hair"]
    hw, hh = r["face"][1], r["face"][2]
    cy = HEAD_Y
    t = cy - hh
    h = f'fill="url(#hair{rid})" {O2}'
    if kind == "swept":
        return (f'  <path d="M{120 - hw - 2} {cy - 4} C{120 - hw - 8} {t - 24} {120 + 30} {t - 30} {120 + hw + 10} {t + 6} '
                f'C{120 + hw + 4} {t + 20} {120 + hw - 6} {t + 30} {120 + hw - 4} {cy - 10} C{120 + 20} {t + 20} {120 - 10} {t + 30} '
                f'{120 - 30} {t + 34} C{120 - 26} {t + 20} {120 - hw + 4} {t + 34} {120 - hw - 2} {cy - 4} Z" {h}/>\n')
    if kind == "beanie":
        return (f'  <path d="M{120 - hw - 4} {t + 30} C{120 - hw} {t - 30} {120 + hw} {t - 30} {120 + hw + 4} {t + 30} Z" {h}/>\n'
                f'  <rect x="{120 - hw - 8}" y="{t + 20}" width="{2 * hw + 16}" height="18" rx="8" fill="{r["hair_colour"][1]}" {O2}/>\n'
                f'  <circle cx="120" cy="{t - 20}" r="10" fill="{r["hair_colour"][1]}" {O2}/>\n')
    if kind == "bob":
        return (f'  <path d="M{120 - hw - 4} {cy - 6} C{120 - hw - 6} {t - 16} {120 + hw + 6} {t - 16} {120 + hw + 4} {cy - 6} '
                f'C{120 + 24} {t + 26} {120 - 24} {t + 26} {120 - hw - 4} {cy - 6} Z" {h}/>\n'
                f'  <circle cx="{120 + hw - 10}" cy="{t + 12}" r="6" fill="#e74c3c" {O15}/>\n')
    if kind == "ponytail":
        return (f'  <path d="M{120 - hw - 2} {cy - 2} C{120 - hw - 4} {t - 18} {120 + hw + 4} {t - 18} {120 + hw + 2} {cy - 2} '
                f'C{120 + hw - 10} {t + 24} {120 - 20} {t + 18} {120 - hw - 2} {cy - 2} Z" {h}/>\n')
    if kind == "tousled":
        return (f'  <path d="M{120 - hw} {cy - 10} L{120 - hw + 10} {t + 10} L{120 - 20} {t + 26} L{120 - 10} {t + 8} '
                f'L{120 + 8} {t + 28} L{120 + 20} {t + 8} L{120 + hw - 6} {t + 24} L{120 + hw} {cy - 10} '
                f'C{120 + hw + 6} {t - 10} {120 - hw - 6} {t - 10} {120 - hw} {cy - 10} Z" {h}/>\n')
    if kind == "curly":
        return "".join(f'  <circle cx="{x}" cy="{y}" r="14" {h}/>\n'
                       for x, y in ((92, t + 10), (112, t + 2), (132, t + 2), (150, t + 10), (80, t + 26), (162, t + 26)))
    if kind == "braids":
        return (f'  <path d="M{120 - hw - 2} {cy} C{120 - hw - 4} {t - 16} {120 + hw + 4} {t - 16} {120 + hw + 2} {cy} '
                f'C{120 + hw - 8} {t + 20} {120 + 4} {t + 20} 120 {t + 10} C{120 - 4} {t + 20} {120 - hw + 8} {t + 20} '
                f'{120 - hw - 2} {cy} Z" {h}/>\n'
                f'  <path d="M{120 - hw - 4} {t + 22} C{120 - 20} {t + 6} {120 + 20} {t + 6} {120 + hw + 4} {t + 22}" '
                f'fill="none" stroke="#e74c3c" stroke-width="6" stroke-linecap="round"/>\n')
    return ""


def eyes(r, crying=False):
    out = []
    kind = "closed" if crying else r["eyes"]
    cy = HEAD_Y + 6
    gap = r["face"][1] * 0.42
    iris = r["iris"]
    for side, x in ((-1, 120 - gap), (1, 120 + gap)):
        if kind in ("round", "glasses"):
            out.append(f'<ellipse cx="{f(x)}" cy="{cy}" rx="7" ry="9" fill="{iris}" {O2}/>')
            out.append(f'<circle cx="{f(x - 2)}" cy="{cy - 3}" r="2.8" fill="#ffffff"/>')
        elif kind == "big":
            out.append(f'<ellipse cx="{f(x)}" cy="{cy}" rx="10" ry="12" fill="#ffffff" {O2}/>')
            out.append(f'<circle cx="{f(x + 1)}" cy="{cy + 2}" r="7" fill="{iris}"/>')
            out.append(f'<circle cx="{f(x - 2)}" cy="{cy - 2}" r="3" fill="#ffffff"/>')
        elif kind == "narrow":
            out.append(f'<path d="M{f(x - 9)} {cy} Q{f(x)} {cy - 6} {f(x + 9)} {cy} Q{f(x)} {cy + 4} {f(x - 9)} {cy} Z" '
                       f'fill="{iris}" {O2}/>')
        elif kind == "sharp":
            # Almond eyes narrowed on the target.
            out.append(f'<path d="M{f(x - 11)} {cy} Q{f(x)} {cy - 9} {f(x + 11)} {cy} Q{f(x)} {cy + 7} {f(x - 11)} {cy} Z" '
                       f'fill="#ffffff" {O2}/>')
            out.append(f'<circle cx="{f(x)}" cy="{cy}" r="5" fill="{iris}"/>')
            out.append(f'<circle cx="{f(x - 1.5)}" cy="{cy - 1.5}" r="1.6" fill="#ffffff"/>')
        elif kind == "wink" and side > 0:
            out.append(f'<path d="M{f(x - 9)} {cy} Q{f(x)} {cy - 8} {f(x + 9)} {cy}" fill="none" stroke="{LINE}" '
                       'stroke-width="3" stroke-linecap="round"/>')
        elif kind == "wink":
            out.append(f'<ellipse cx="{f(x)}" cy="{cy}" rx="7" ry="9" fill="{iris}" {O2}/>')
            out.append(f'<circle cx="{f(x - 2)}" cy="{cy - 3}" r="2.8" fill="#ffffff"/>')
        else:  # closed: asleep, or crying
            out.append(f'<path d="M{f(x - 9)} {cy - 2} Q{f(x)} {cy + 6} {f(x + 9)} {cy - 2}" fill="none" '
                       f'stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>')
        if crying:
            out.append(f'<path d="M{f(x - 4)} {cy + 6} C{f(x - 10)} {cy + 22} {f(x - 8)} {cy + 36} {f(x - 2)} {cy + 38} '
                       f'C{f(x + 4)} {cy + 34} {f(x + 4)} {cy + 20} {f(x - 4)} {cy + 6} Z" fill="#4fd2e8" '
                       'stroke="#1f5a9a" stroke-width="1"/>')
    if r["eyes"] == "glasses":
        for x in (120 - gap, 120 + gap):
            out.append(f'<rect x="{f(x - 14)}" y="{cy - 12}" width="28" height="24" rx="8" fill="#ffffff" '
                       f'fill-opacity="0.2" stroke="{LINE}" stroke-width="3"/>')
        out.append(f'<path d="M{f(120 - gap + 14)} {cy - 2} Q120 {cy - 8} {f(120 + gap - 14)} {cy - 2}" fill="none" '
                   f'stroke="{LINE}" stroke-width="3"/>')
    return out


def brows(r, crying=False):
    kind = "sad" if crying else r["brows"]
    cy = HEAD_Y - 12
    gap = r["face"][1] * 0.42
    out = []
    for side, x in ((-1, 120 - gap), (1, 120 + gap)):
        if kind == "arched":
            d = f"M{f(x - 10)} {cy} Q{f(x)} {cy - 8} {f(x + 10)} {cy}"
            w = 3
        elif kind == "thick":
            d = f"M{f(x - 11)} {cy - 2} L{f(x + 11)} {cy - 2}"
            w = 6
        elif kind == "raised":
            d = f"M{f(x - 9)} {cy - 6} Q{f(x)} {cy - 14} {f(x + 9)} {cy - 6}"
            w = 3
        elif kind == "angled":
            d = f"M{f(x - 10 * side)} {cy + 2} L{f(x + 10 * side)} {cy - 6}"
            w = 4
        elif kind == "droop" or kind == "sad":
            d = f"M{f(x - 10 * side)} {cy - 4} L{f(x + 10 * side)} {cy + 2}"
            w = 3
        else:
            d = f"M{f(x - 10)} {cy - 2} L{f(x + 10)} {cy - 3}"
            w = 3
        out.append(f'<path d="{d}" fill="none" stroke="{LINE}" stroke-width="{w}" stroke-linecap="round"/>')
    return out


def mouth(r, crying=False):
    kind = "wobble" if crying else r["mouth"]
    cy = HEAD_Y + r["face"][2] * 0.55
    if kind == "smile":
        return [f'<path d="M{120 - 12} {f(cy - 2)} Q120 {f(cy + 10)} {120 + 12} {f(cy - 2)}" fill="none" stroke="{LINE}" '
                'stroke-width="3" stroke-linecap="round"/>']
    if kind == "grin":
        return [f'<path d="M{120 - 18} {f(cy - 4)} Q120 {f(cy + 18)} {120 + 18} {f(cy - 4)} Z" fill="#ffffff" {O2}/>',
                f'<path d="M{120 - 15} {f(cy + 1)} L{120 + 15} {f(cy + 1)}" stroke="{LINE}" stroke-width="1"/>']
    if kind == "open":
        return [f'<path d="M{120 - 10} {f(cy - 3)} Q120 {f(cy + 16)} {120 + 10} {f(cy - 3)} Z" fill="#8a3b3b" {O2}/>',
                f'<path d="M{120 - 5} {f(cy + 6)} Q120 {f(cy + 2)} {120 + 5} {f(cy + 6)}" fill="#e4405f"/>']
    if kind == "line":
        return [f'<path d="M{120 - 10} {f(cy)} L{120 + 8} {f(cy - 2)}" fill="none" stroke="{LINE}" stroke-width="3" '
                'stroke-linecap="round"/>']
    if kind == "yawn":
        return [f'<ellipse cx="120" cy="{f(cy + 2)}" rx="8" ry="10" fill="#8a3b3b" {O2}/>',
                '<circle cx="184" cy="84" r="6" fill="#ffffff" fill-opacity="0.5" stroke="#ffffff" stroke-width="1.5"/>',
                '<circle cx="198" cy="64" r="9" fill="#ffffff" fill-opacity="0.4" stroke="#ffffff" stroke-width="1.5"/>',
                '<circle cx="214" cy="38" r="12" fill="#ffffff" fill-opacity="0.3" stroke="#ffffff" stroke-width="1.5"/>']
    if kind == "smirk":
        return [f'<path d="M{120 - 10} {f(cy)} Q{120 + 4} {f(cy + 4)} {120 + 12} {f(cy - 6)}" fill="none" stroke="{LINE}" '
                'stroke-width="3" stroke-linecap="round"/>']
    # crying: a wobbling line
    return [f'<path d="M{120 - 14} {f(cy + 4)} Q{120 - 7} {f(cy - 4)} 120 {f(cy + 2)} Q{120 + 7} {f(cy - 4)} {120 + 14} {f(cy + 4)}" '
            f'fill="none" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>']


def nose(r):
    kind = r["nose"]
    cy = HEAD_Y + 22
    shade = r["skin"][1]
    if kind == "broad":
        return [f'<path d="M{120 - 7} {cy} Q120 {cy + 6} {120 + 7} {cy}" fill="none" stroke="{shade}" stroke-width="3" '
                'stroke-linecap="round"/>']
    if kind == "long":
        return [f'<path d="M120 {cy - 14} L{120 + 4} {cy + 2} L{120 - 2} {cy + 2}" fill="none" stroke="{shade}" '
                'stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>']
    if kind == "dot":
        return [f'<circle cx="120" cy="{cy}" r="2.5" fill="{shade}"/>']
    return [f'<path d="M{120 - 2} {cy - 8} L{120 + 2} {cy + 2}" fill="none" stroke="{shade}" stroke-width="2.5" '
            'stroke-linecap="round"/>']


def extras(r):
    kind = r["extra"]
    hw, hh = r["face"][1], r["face"][2]
    cy = HEAD_Y
    out = []
    if r["cheeks"]:
        for x in (120 - hw * 0.62, 120 + hw * 0.62):
            out.append(f'<ellipse cx="{f(x)}" cy="{cy + 22}" rx="8" ry="5" fill="#e4405f" fill-opacity="0.3"/>')
    if kind == "freckles":
        for x, y in ((-24, 18), (-18, 24), (-28, 26), (24, 18), (18, 24), (28, 26)):
            out.append(f'<circle cx="{120 + x}" cy="{cy + y}" r="1.6" fill="{r["skin"][1]}"/>')
    if kind == "stubble":
        out.append(f'<path d="M{120 - hw + 10} {cy + 20} Q120 {cy + hh + 14} {120 + hw - 10} {cy + 20}" fill="none" '
                   f'stroke="{r["skin"][1]}" stroke-width="8" stroke-opacity="0.5" stroke-dasharray="2 3"/>')
    return out


def headwear(rid, r):
    kind = r["extra"]
    hw, hh = r["face"][1], r["face"][2]
    t = HEAD_Y - hh
    out = []
    if kind == "headband":
        out.append(f'<path d="M{120 - hw - 2} {t + 30} C{120 - 20} {t + 18} {120 + 20} {t + 18} {120 + hw + 2} {t + 30} '
                   f'L{120 + hw + 2} {t + 42} C{120 + 20} {t + 30} {120 - 20} {t + 30} {120 - hw - 2} {t + 42} Z" '
                   f'fill="#f5f5f5" {O2}/>')
        out.append(f'<path d="M{120 + hw} {t + 34} L{120 + hw + 26} {t + 24} L{120 + hw + 22} {t + 40} Z" fill="#f5f5f5" {O2}/>')
    elif kind == "nightcap":
        out.append(f'<path d="M{120 - hw - 6} {t + 26} C{120 - hw} {t - 24} {120 + 20} {t - 40} {120 + hw + 40} {t + 10} '
                   f'C{120 + hw + 20} {t} {120 + hw} {t + 10} {120 + hw + 6} {t + 26} Z" fill="#4fd2e8" {O2}/>')
        out.append(f'<rect x="{120 - hw - 10}" y="{t + 18}" width="{2 * hw + 20}" height="16" rx="8" fill="#ffffff" {O2}/>')
        out.append(f'<circle cx="{120 + hw + 42}" cy="{t + 12}" r="9" fill="#ffffff" {O2}/>')
    return out


def scarf(r):
    if r["extra"] != "scarf":
        return ""
    y = HEAD_Y + r["face"][2] + 10
    return (f'  <path d="M{120 - 26} {y} Q120 {y + 16} {120 + 26} {y} L{120 + 28} {y + 12} Q120 {y + 28} {120 - 28} {y + 12} Z" '
            f'fill="#e74c3c" {O2}/>\n'
            f'  <path d="M{120 + 20} {y + 14} C{120 + 50} {y + 20} {120 + 70} {y + 60} {120 + 96} {y + 50} '
            f'L{120 + 90} {y + 66} C{120 + 64} {y + 72} {120 + 44} {y + 40} {120 + 14} {y + 24} Z" fill="#e74c3c" {O2}/>\n')


def backpack(r):
    if r["extra"] != "backpack":
        return ""
    b = r["build"]
    top = HEAD_Y + r["face"][2] + 16
    return "".join(f'  <path d="M{f(120 + dx * b * 0.5)} {top} L{f(120 + dx * b * 0.62)} 330" stroke="{LINE}" '
                   f'stroke-width="12"/>\n  <path d="M{f(120 + dx * b * 0.5)} {top} L{f(120 + dx * b * 0.62)} 330" '
                   f'stroke="#f5a623" stroke-width="8"/>\n' for dx in (-1, 1))


def backpack_back(r):
    if r["extra"] != "backpack":
        return ""
    b = r["build"]
    top = HEAD_Y + r["face"][2] + 24
    return (f'  <rect x="{f(120 - b - 20)}" y="{top}" width="{f(2 * b + 40)}" height="140" rx="22" fill="#f5a623" {O2}/>\n')


def character(rid, crying=False):
    r = ROLES[rid]
    head = (f'  <ellipse cx="{120 - r["face"][1] + 2}" cy="{HEAD_Y + 8}" rx="8" ry="12" fill="{r["skin"][1]}" {O2}/>\n'
            f'  <ellipse cx="{120 + r["face"][1] - 2}" cy="{HEAD_Y + 8}" rx="8" ry="12" fill="{r["skin"][1]}" {O2}/>\n'
            f'  {face_path(r)} fill="url(#skin{rid})" {O2}/>\n')
    feat = "  " + "\n  ".join(extras(r) + brows(r, crying) + eyes(r, crying) + nose(r) + mouth(r, crying)) + "\n"
    top = "  " + "\n  ".join(headwear(rid, r)) + "\n"
    return (backpack_back(r) + pose(rid, r, False) + hair_back(rid, r) + torso(rid, r) + backpack(r) + scarf(r) + head +
            feat + hair_front(rid, r) + top + pose(rid, r, True))


def svg(w, h, view, content):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- Written by scripts/gen_role_art.py. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">\n{content}</svg>\n')


def card(rid, x, y, w, h, rr):
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rr}" fill="url(#card{rid})"/>\n'
            f'  <circle cx="{x + w * 0.3}" cy="{y + h * 0.2}" r="{w * 0.45}" fill="#ffffff" fill-opacity="0.08"/>\n')


def frame(x, y, w, h, rr):
    return (f'  <rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - 6}" rx="{max(rr - 3, 0)}" fill="none" '
            'stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n')


def clipped(rid, name, x, y, w, h, rr, body):
    return (f'  <clipPath id="{name}{rid}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rr}"/></clipPath>\n'
            f'  <g clip-path="url(#{name}{rid})">\n{card(rid, x, y, w, h, rr)}{motif(ROLES[rid])}{body}  </g>\n'
            f'{frame(x, y, w, h, rr)}')


def write(name, text):
    with open(os.path.join(OUT, name), "w") as fh:
        fh.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    for rid, r in ROLES.items():
        d = defs(rid, r)
        figure = character(rid)
        # Large picture: the whole card (also the play field's badge).
        write(f"role_{rid}_hd.svg", svg(240, 320, "0 0 240 320", d + clipped(rid, "c", 0, 0, 240, 320, 24, figure)))
        # List head: the face, cropped square.
        hy = HEAD_Y - 74
        write(f"role_{rid}_head.svg", svg(64, 64, f"40 {hy} 160 160", d + clipped(rid, "h", 40, hy, 160, 160, 0, figure)))
        # Crying face and score card, 200 x 200: head and shoulders.
        cy = HEAD_Y - 90
        write(f"role_{rid}_cry.svg", svg(200, 200, f"20 {cy} 200 200",
                                         d + clipped(rid, "y", 20, cy, 200, 200, 30, character(rid, True))))
        write(f"role_{rid}_score.svg", svg(200, 200, f"20 {cy + 20} 200 200",
                                           d + clipped(rid, "s", 20, cy + 20, 200, 200, 30, figure)))
        # Not yet open: the character in grey, in shadow, under a gold lock.
        grey = (d.replace("  </defs>\n", '    <filter id="grey"><feColorMatrix type="saturate" values="0"/></filter>\n'
                          "  </defs>\n") +
                f'  <g filter="url(#grey)">\n{clipped(rid, "u", 0, 0, 240, 320, 24, figure)}  </g>\n'
                f'  <rect width="240" height="320" rx="24" fill="#11161d" fill-opacity="0.5"/>\n'
                f'  <path d="M100 236 V218 C100 196 140 196 140 218 V236" fill="none" stroke="#b8860b" stroke-width="9"/>\n'
                f'  <path d="M100 236 V218 C100 196 140 196 140 218 V236" fill="none" stroke="#f0c419" stroke-width="5"/>\n'
                f'  <rect x="88" y="234" width="64" height="50" rx="8" fill="#f0c419" {O2}/>\n'
                f'  <rect x="92" y="238" width="56" height="6" rx="3" fill="#fff2b0"/>\n'
                f'  <circle cx="120" cy="256" r="6" fill="{LINE}"/>\n'
                f'  <rect x="117" y="258" width="6" height="14" rx="2" fill="{LINE}"/>\n')
        write(f"role_{rid}_hd_unopen.svg", svg(240, 320, "0 0 240 320", grey))


if __name__ == "__main__":
    main()
