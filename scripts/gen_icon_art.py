#!/usr/bin/env python3
"""Writes the pictured icons as SVG sources into assets/art/icons/: every
item, reward, currency and role skill the local server serves an icon for
(64 x 64), each a pictogram on a lit badge. The SVG files are committed
and drawn by the sprite descriptions of the local server's pictures
(assets/sprites/server/); run this again only to change the art.

    scripts/gen_icon_art.py

The look follows assets/ART.md: light from the top left, a 2 px dark
outline, the badge in the thing's colour (gold, diamond, energy ...), the
pictogram white or gold with a soft shadow. No letters: every mark is a
drawn shape.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "icons")
LINE = "#1b2230"

GOLD, GOLD_DARK, GOLD_LIGHT = "#f0c419", "#b8860b", "#fff2b0"
DIAMOND, ENERGY, WARN, ACCENT, ORANGE, PINK, PAPA = "#4fd2e8", "#39b54a", "#e74c3c", "#2f7dd1", "#f5a623", "#e4405f", "#9b59b6"


def lighter(hex_colour, f=0.45):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c + (255 - c) * f) for c in (r, g, b))


def darker(hex_colour, f=0.45):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(int(c * (1 - f)) for c in (r, g, b))


def badge(colour, shape="disc", ring=None):
    """The lit badge: a gradient from a light top left to a dark bottom
    right, a dark outline, a highlight arc; `ring` adds an outer ring."""
    d = (f'  <defs>\n    <radialGradient id="b" cx="0.35" cy="0.3" r="0.85">\n'
         f'      <stop offset="0" stop-color="{lighter(colour)}"/>\n'
         f'      <stop offset="0.55" stop-color="{colour}"/>\n'
         f'      <stop offset="1" stop-color="{darker(colour, 0.35)}"/>\n'
         f'    </radialGradient>\n'
         f'    <filter id="s" x="0" y="0" width="64" height="64" filterUnits="userSpaceOnUse">'
         f'<feGaussianBlur in="SourceAlpha" stdDeviation="1"/><feOffset dx="1" dy="2" result="o"/>'
         f'<feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>'
         f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n'
         f'  </defs>\n')
    out = d
    r = 29
    if ring:
        out += f'  <circle cx="32" cy="32" r="30.5" fill="{ring}" stroke="{LINE}" stroke-width="1.5"/>\n'
        r = 25
    if shape == "disc":
        out += f'  <circle cx="32" cy="32" r="{r}" fill="url(#b)" stroke="{LINE}" stroke-width="2"/>\n'
        out += (f'  <path d="M{32 - r + 6} 26 A{r - 6} {r - 6} 0 0 1 40 {32 - r + 5}" fill="none" '
                f'stroke="#ffffff" stroke-opacity="0.55" stroke-width="2.5" stroke-linecap="round"/>\n')
    else:
        out += '  <rect x="4" y="4" width="56" height="56" rx="12" fill="url(#b)" stroke="#1b2230" stroke-width="2"/>\n'
        out += ('  <path d="M12 20 C12 13 15 10 22 10 L40 10" fill="none" stroke="#ffffff" stroke-opacity="0.55" '
                'stroke-width="2.5" stroke-linecap="round"/>\n')
    return out


def mark(paths):
    return f'  <g filter="url(#s)">\n{paths}  </g>\n'


W = f'fill="#ffffff" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"'
G = f'fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1.5" stroke-linejoin="round"'

PICTOGRAMS = {
    "coin": (f'    <circle cx="32" cy="32" r="15" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2"/>\n'
             f'    <circle cx="32" cy="32" r="10.5" fill="none" stroke="{GOLD_LIGHT}" stroke-width="1.5"/>\n'
             f'    <path d="M32 25 L34 30 L39 30 L35 33 L36.5 38 L32 35 L27.5 38 L29 33 L25 30 L30 30 Z" fill="{GOLD_LIGHT}"/>\n'),
    "bolt": f'    <path d="M36 12 L20 36 L30 36 L26 52 L44 26 L34 26 Z" {W}/>\n',
    "gem": (f'    <path d="M20 26 L26 17 L38 17 L44 26 L32 48 Z" {W}/>\n'
            f'    <path d="M20 26 L44 26 M26 17 L29 26 L32 48 L35 26 L38 17" fill="none" stroke="{LINE}" stroke-width="1.2"/>\n'),
    "heart": f'    <path d="M32 48 C18 38 14 30 18 23 C22 16 30 18 32 24 C34 18 42 16 46 23 C50 30 46 38 32 48 Z" {W}/>\n',
    "shield": (f'    <path d="M32 13 L47 19 C47 34 42 44 32 51 C22 44 17 34 17 19 Z" {W}/>\n'
               f'    <path d="M25 31 L30 37 L40 25" fill="none" stroke="{ACCENT}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>\n'),
    "star": f'    <path d="M32 12 L37.5 25 L51 25.5 L40.5 34 L44 47.5 L32 40 L20 47.5 L23.5 34 L13 25.5 L26.5 25 Z" {W}/>\n',
    "double": (f'    <path d="M25 16 L29 25 L38.5 25.5 L31 31.5 L33.5 41 L25 35.5 L16.5 41 L19 31.5 L11.5 25.5 L21 25 Z" {G}/>\n'
               f'    <path d="M40 22 L44 31 L53.5 31.5 L46 37.5 L48.5 47 L40 41.5 L31.5 47 L34 37.5 L26.5 31.5 L36 31 Z" {W}/>\n'),
    "cross": f'    <path d="M27 16 H37 V27 H48 V37 H37 V48 H27 V37 H16 V27 H27 Z" {W}/>\n',
    "chevrons": (f'    <path d="M18 34 L32 21 L46 34 L40 39 L32 31 L24 39 Z" {W}/>\n'
                 f'    <path d="M18 47 L32 34 L46 47 L40 52 L32 44 L24 52 Z" {W} opacity="0.85"/>\n'),
    "hourglass": (f'    <path d="M21 14 H43 V18 C43 26 36 29 35 32 C36 35 43 38 43 46 V50 H21 V46 C21 38 28 35 29 32 C28 29 21 26 21 18 Z" {W}/>\n'
                  f'    <path d="M26 46 C26 41 31 38 32 36 C33 38 38 41 38 46 Z" fill="{GOLD}"/>\n'),
    "capsule": (f'    <rect x="14" y="24" width="36" height="16" rx="8" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2"/>\n'
                f'    <rect x="19" y="27" width="26" height="3" rx="1.5" fill="#ffffff" opacity="0.8"/>\n'),
    "note": (f'    <path d="M26 44 V18 L46 14 V40" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>\n'
             f'    <ellipse cx="21" cy="44" rx="7" ry="5.5" {W}/>\n'
             f'    <ellipse cx="41" cy="40" rx="7" ry="5.5" {W}/>\n'),
    "person": (f'    <circle cx="32" cy="23" r="9" {W}/>\n'
               f'    <path d="M15 50 C15 38 22 33 32 33 C42 33 49 38 49 50 Z" {W}/>\n'),
    "gift": (f'    <rect x="15" y="27" width="34" height="22" rx="3" {W}/>\n'
             f'    <rect x="13" y="21" width="38" height="8" rx="2" {W}/>\n'
             f'    <rect x="29" y="21" width="6" height="28" fill="{WARN}"/>\n'
             f'    <path d="M32 21 C26 12 18 14 22 20 Z M32 21 C38 12 46 14 42 20 Z" fill="{WARN}" stroke="{LINE}" stroke-width="1.2"/>\n'),
    "chest": (f'    <path d="M14 30 C14 20 20 16 32 16 C44 16 50 20 50 30 Z" fill="#c0782a" stroke="{LINE}" stroke-width="1.5"/>\n'
              f'    <rect x="14" y="30" width="36" height="20" rx="2" fill="#a0601e" stroke="{LINE}" stroke-width="1.5"/>\n'
              f'    <path d="M14 30 H50 M20 17 V50 M44 17 V50" stroke="{GOLD}" stroke-width="2.5"/>\n'
              f'    <rect x="28" y="27" width="8" height="9" rx="1.5" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>\n'),
    "trophy": (f'    <path d="M22 15 H42 V25 C42 33 37 37 32 37 C27 37 22 33 22 25 Z" {G}/>\n'
               f'    <path d="M22 19 C14 19 14 29 23 30 M42 19 C50 19 50 29 41 30" fill="none" stroke="{GOLD_DARK}" stroke-width="2.5"/>\n'
               f'    <rect x="29" y="37" width="6" height="6" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>\n'
               f'    <rect x="22" y="43" width="20" height="6" rx="2" {G}/>\n'),
    "puzzle": f'    <path d="M18 20 H27 C25 14 39 14 37 20 H46 V29 C52 27 52 41 46 39 V48 H18 V39 C24 41 24 27 18 29 Z" {W}/>\n',
    "burst": f'    <path d="M32 10 L36 26 L52 22 L39 32 L52 42 L36 38 L32 54 L28 38 L12 42 L25 32 L12 22 L28 26 Z" {W}/>\n',
    "hand": (f'    <path d="M28 50 C22 46 18 40 17 34 C16 30 20 29 22 32 L26 37 V16 C26 12 31 12 31 16 V29 '
             f'V26 C31 22 36 22 36 26 V30 C36 26 41 26 41 30 V32 C41 29 46 29 46 33 V40 C46 46 42 50 38 50 Z" {W}/>\n'),
    "clock": (f'    <circle cx="32" cy="33" r="16" {W}/>\n'
              f'    <path d="M32 23 V33 L39 38" fill="none" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>\n'
              f'    <rect x="28" y="12" width="8" height="5" rx="1.5" {W}/>\n'),
    "chain": (f'    <rect x="12" y="25" width="24" height="14" rx="7" fill="none" stroke="#ffffff" stroke-width="4.5"/>\n'
              f'    <rect x="28" y="25" width="24" height="14" rx="7" fill="none" stroke="{LINE}" stroke-width="7"/>\n'
              f'    <rect x="28" y="25" width="24" height="14" rx="7" fill="none" stroke="#ffffff" stroke-width="4.5"/>\n'),
    "mystery": (f'    <path d="M14 30 C14 20 20 16 32 16 C44 16 50 20 50 30 Z" fill="#6a7280" stroke="{LINE}" stroke-width="1.5"/>\n'
                f'    <rect x="14" y="30" width="36" height="20" rx="2" fill="#4a5563" stroke="{LINE}" stroke-width="1.5"/>\n'
                f'    <path d="M14 30 H50" stroke="#9aa4b1" stroke-width="2.5"/>\n'
                f'    <circle cx="32" cy="38" r="5" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="1"/>\n'
                f'    <path d="M20 12 L22 16 M44 12 L42 16 M32 8 V13" stroke="{GOLD_LIGHT}" stroke-width="2" stroke-linecap="round"/>\n'),
    "notes": (f'    <path transform="translate(2 0)" d="M13 44 V24 L23 21 V41 M29 40 V20 L39 17 V37 M45 42 V22 L53 20" fill="none" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>\n'
              f'    <ellipse transform="translate(2 0)" cx="10" cy="44" rx="4.5" ry="3.5" {W}/>\n'
              f'    <ellipse transform="translate(2 0)" cx="26" cy="40" rx="4.5" ry="3.5" {W}/>\n'
              f'    <ellipse transform="translate(2 0)" cx="42" cy="42" rx="4.5" ry="3.5" {W}/>\n'),
    "flag": (f'    <path d="M12 52 H52 V46 H42 V40 H32 V34 H22 V52" {W}/>\n'
             f'    <path d="M24 34 V10" stroke="{LINE}" stroke-width="4" stroke-linecap="round"/>\n'
             f'    <path d="M24 34 V10" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>\n'
             f'    <path d="M25 11 L44 16 L25 22 Z" fill="{WARN}" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"/>\n'),
    "swords": (f'    <path d="M14 12 L17 12 L44 41 L41 44 L12 15 Z" {W}/>\n'
               f'    <path d="M50 12 L47 12 L20 41 L23 44 L52 15 Z" {W}/>\n'
               f'    <path d="M36 42 L44 34 M28 42 L20 34" stroke="{GOLD}" stroke-width="4" stroke-linecap="round"/>\n'
               f'    <path d="M43 45 L49 51 M21 45 L15 51" stroke="{LINE}" stroke-width="4.5" stroke-linecap="round"/>\n'),
    "send": (f'    <path d="M30 12 L16 34 L25 34 L22 50 L38 27 L29 27 Z" {W}/>\n'
             f'    <path d="M36 42 H50 M44 35 L51 42 L44 49" fill="none" stroke="{LINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n'
             f'    <path d="M36 42 H50 M44 35 L51 42 L44 49" fill="none" stroke="{GOLD}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>\n'),
    "list": (f'    <rect x="16" y="12" width="32" height="40" rx="3" {W}/>\n'
             f'    <rect x="25" y="9" width="14" height="7" rx="2" fill="{GOLD}" stroke="{LINE}" stroke-width="1.2"/>\n'
             f'    <path d="M21 25 L24 28 L29 22 M21 35 L24 38 L29 32" fill="none" stroke="{ENERGY}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>\n'
             f'    <path d="M32 25 H43 M32 35 H43 M21 45 H43" stroke="#9aa4b1" stroke-width="2.5" stroke-linecap="round"/>\n'),
    "arrowup": (f'    <path d="M32 11 L49 30 H39 V50 H25 V30 H15 Z" {W}/>\n'
                f'    <path d="M29 34 V46" stroke="#9cc9f5" stroke-width="2" stroke-linecap="round"/>\n'),
    "globe": (f'    <circle cx="32" cy="32" r="17" {W}/>\n'
              f'    <ellipse cx="32" cy="32" rx="7.5" ry="17" fill="none" stroke="{ACCENT}" stroke-width="2"/>\n'
              f'    <path d="M15 32 H49 M18 23 H46 M18 41 H46" fill="none" stroke="{ACCENT}" stroke-width="2"/>\n'),
    "people": (f'    <circle cx="40" cy="22" r="7" fill="#d8e6f2" stroke="{LINE}" stroke-width="1.5"/>\n'
               f'    <path d="M28 46 C28 36 33 32 40 32 C47 32 52 36 52 46 Z" fill="#d8e6f2" stroke="{LINE}" stroke-width="1.5"/>\n'
               f'    <circle cx="25" cy="25" r="8" {W}/>\n'
               f'    <path d="M11 51 C11 40 17 35 25 35 C33 35 39 40 39 51 Z" {W}/>\n'),
    "coin_silver": (f'    <circle cx="32" cy="32" r="15" fill="#d6dbe2" stroke="#6b7380" stroke-width="2"/>\n'
                    f'    <circle cx="32" cy="32" r="10.5" fill="none" stroke="#ffffff" stroke-width="1.5"/>\n'
                    f'    <path d="M32 25 L34 30 L39 30 L35 33 L36.5 38 L32 35 L27.5 38 L29 33 L25 30 L30 30 Z" fill="#ffffff" stroke="#9aa4b1" stroke-width="0.8"/>\n'),
    "key": (f'    <circle cx="22" cy="32" r="9" fill="none" stroke="{GOLD}" stroke-width="5"/>\n'
            f'    <path d="M30 30 H50 V35 H46 V41 H41 V35 H30 Z" {G}/>\n'),
}

# file name (without .svg): (badge colour, pictogram, badge shape, ring)
ICONS = {
    # currencies
    "gold": (GOLD, "coin", "disc", None),
    "energy": (ENERGY, "bolt", "disc", None),
    "diamond": (DIAMOND, "gem", "disc", None),
    "points": (ACCENT, "trophy", "disc", None),
    # items of the play (icon/item/<n>)
    "item_2": (ENERGY, "heart", "disc", None),
    "item_4": (WARN, "shield", "disc", None),
    "item_70": (DIAMOND, "star", "disc", None),
    "item_7": (ACCENT, "capsule", "disc", None),
    "item_8": (GOLD, "double", "disc", None),
    "item_11": (ENERGY, "cross", "disc", None),
    "item_16": (ACCENT, "chevrons", "disc", None),
    "item_19": (ORANGE, "hourglass", "disc", None),
    "item_31": (ENERGY, "cross", "disc", WARN),
    "item_33": (ACCENT, "chevrons", "disc", WARN),
    "item_36": (ORANGE, "hourglass", "disc", WARN),
    "item_101": (ENERGY, "cross", "disc", PAPA),
    "item_102": (ACCENT, "chevrons", "disc", PAPA),
    "item_122": (GOLD, "burst", "disc", PAPA),
    "item_801": ("#1d2b45", "key", "square", None),
    # role skills
    "skill_208": (PAPA, "shield", "square", None),
    "skill_209": ("#3fc1ff", "burst", "square", None),
    "skill_210": (ENERGY, "hand", "square", None),
    "skill_213": (PINK, "capsule", "square", None),
    "skill_216": (GOLD, "clock", "square", None),
    "skill_217": (ACCENT, "chain", "square", None),
    # rewards
    "item_box": (PAPA, "gift", "disc", None),
    "keys": (ACCENT, "key", "disc", None),  # the wheel's keys as a reward
    "song": (ENERGY, "note", "disc", None),
    "song_alt": (ORANGE, "note", "disc", None),
    "role": (PINK, "person", "disc", None),
    "role_alt": ("#16a085", "person", "disc", None),
    "role_shard": (PINK, "puzzle", "disc", None),
    "chest": (GOLD, "chest", "disc", None),
    "mystery": ("#9aa4b1", "mystery", "disc", None),
    # marks of the windows: experience, the world, friends and floor
    # rankings, silver coins, lives
    "exp": ("#16a085", "arrowup", "disc", None),
    "world": ("#3fc1ff", "globe", "disc", None),
    "friends": (ENERGY, "people", "disc", None),
    "floor": (ORANGE, "flag", "disc", None),
    "silver": ("#6b7380", "coin_silver", "disc", None),
    "heart": (PINK, "heart", "disc", None),
}


# Daily star tasks (56 x 56 where shown, drawn at 64): a lit tile in the
# task's colour with what the task asks for.
TASKS = {
    "task_1": ("#3fc1ff", "notes"),   # play songs
    "task_2": (ORANGE, "flag"),       # finish a floor
    "task_3": (PINK, "swords"),       # a versus match
    "task_4": (ENERGY, "send"),       # send energy to a friend
    "task_5": (ACCENT, "list"),       # look at the quests
    "task_6": (PAPA, "hand"),         # a PaPa song
}

# Honours: a medal on a ribbon, its metal rising with the honour; the
# locked form is the same medal in greys.
HONOURS = [("#cd7f32", "#2f7dd1"), ("#c0c6cf", "#39b54a"), (GOLD, "#e74c3c"), ("#4fd2e8", "#9b59b6"),
           ("#b07cd8", "#f0c419")]


def medal(level):
    metal, ribbon = HONOURS[level - 1]
    out = ('  <defs>\n    <radialGradient id="b" cx="0.35" cy="0.3" r="0.85">\n'
           f'      <stop offset="0" stop-color="{lighter(metal, 0.6)}"/>\n'
           f'      <stop offset="0.55" stop-color="{metal}"/>\n'
           f'      <stop offset="1" stop-color="{darker(metal, 0.4)}"/>\n'
           '    </radialGradient>\n'
           '    <filter id="s" x="0" y="0" width="64" height="64" filterUnits="userSpaceOnUse">'
           '<feGaussianBlur in="SourceAlpha" stdDeviation="1"/><feOffset dx="1" dy="2" result="o"/>'
           '<feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>'
           '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n  </defs>\n')
    out += (f'  <path d="M14 2 H28 L36 24 H24 Z" fill="{ribbon}" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"/>\n'
            f'  <path d="M50 2 H36 L28 24 H40 Z" fill="{darker(ribbon, 0.25)}" stroke="{LINE}" stroke-width="1.5" stroke-linejoin="round"/>\n'
            f'  <path d="M19 2 L27 22" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2"/>\n'
            f'  <circle cx="32" cy="40" r="21" fill="url(#b)" stroke="{LINE}" stroke-width="2"/>\n'
            f'  <circle cx="32" cy="40" r="16" fill="none" stroke="{lighter(metal, 0.5)}" stroke-width="1.5"/>\n'
            '  <path d="M17 36 A15 15 0 0 1 28 25" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>\n')
    # one star, then a star over a laurel, a crown for the two highest
    star = ('    <path d="M32 29 L35 36 L42.5 36.5 L36.8 41.3 L38.7 48.5 L32 44.5 L25.3 48.5 L27.2 41.3 L21.5 36.5 L29 36 Z" '
            f'fill="#ffffff" stroke="{LINE}" stroke-width="1.3" stroke-linejoin="round"/>\n')
    laurel = ''.join(f'    <ellipse cx="{x}" cy="{y}" rx="2" ry="4" transform="rotate({r} {x} {y})" fill="{ENERGY}" stroke="{LINE}" stroke-width="0.8"/>\n'
                     for x, y, r in ((20, 44, -30), (22, 50, -55), (44, 44, 30), (42, 50, 55)))
    crown = (f'    <path d="M21 47 L19 31 L26 37 L32 28 L38 37 L45 31 L43 47 Z" fill="#ffffff" stroke="{LINE}" stroke-width="1.3" stroke-linejoin="round"/>\n'
             f'    <circle cx="32" cy="41" r="2.5" fill="{WARN}"/>\n')
    mark = {1: star, 2: star, 3: star + laurel, 4: crown, 5: crown + laurel}[level]
    if level == 2:
        mark = mark.replace('fill="#ffffff"', f'fill="{GOLD_LIGHT}"')
    return out + f'  <g filter="url(#s)">\n{mark}  </g>\n'


def greyed(text):
    """The same picture in greys: each colour by its brightness, pulled
    towards the screens' muted tones."""
    import re

    def grey(m):
        c = m.group(0)
        r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
        v = int(0.3 * r + 0.59 * g + 0.11 * b)
        v = int(36 + v * 0.5)
        return "#%02x%02x%02x" % (v, v + 4, v + 10 if v < 245 else 255)
    return re.sub(r"#[0-9a-fA-F]{6}", grey, text)


def write(name, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by scripts/gen_icon_art.py. -->\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
                + body + '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (colour, picto, shape, ring) in ICONS.items():
        write(name, badge(colour, shape, ring) + mark(PICTOGRAMS[picto]))
    for name, (colour, picto) in TASKS.items():
        write(name, badge(colour, "square") + mark(PICTOGRAMS[picto]))
    for level in range(1, len(HONOURS) + 1):
        write(f"honor_{level}", medal(level))
        write(f"honor_{level}_gray", greyed(medal(level)))


if __name__ == "__main__":
    main()
