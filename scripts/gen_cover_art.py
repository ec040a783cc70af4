#!/usr/bin/env python3
"""Writes the songs' cover pictures as SVG sources into assets/art/covers/:
for each song of the local server, the cover (256 x 160), the list title
(200 x 120), the large title (140 x 90) and the PaPa background (480 x
320), one drawing scaled to each size. The SVG files are committed and
drawn by assets/sprites/server/resources.sprite; run this again only to
change the art.

    scripts/gen_cover_art.py

Each cover follows assets/ART.md: a night sky lit from a light low in the
picture, lanes running toward it, the title on a band in the song's accent
colour, whole at every size.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "covers")

# res name: (title, sky top, sky bottom, light, light glow, band)
SONGS = {
    "first_light": ("First Light", "#0b1020", "#2f4d7a", "#fff2b0", "#3fc1ff", "#2f7dd1"),
    "night_lanes": ("Night Lanes", "#07090f", "#1d2b45", "#f5f5f5", "#f0c419", "#f5a623"),
    # The short song of the road tests (assets/server/short_song/).
    "short_run": ("Short Run", "#06120e", "#1e4a3c", "#f5f5f5", "#39b54a", "#39b54a"),
}
SIZES = {"cover": (256, 160), "title": (200, 120), "big": (140, 90), "ipad": (480, 320)}

# The other songs the local server serves (assets/sprites/server/
# song_pictures.sprite): the cover and the list title, each with its own
# sky and the thing its light is drawn as; (title, sky top, sky bottom,
# light, glow, band, motif).
MORE_SONGS = {
    "long_road": ("Long Road", "#0a1424", "#35557e", "#fff2b0", "#6fa8dc", "#6fa8dc", "sun"),
    "ember_trail": ("Ember Trail", "#1a0806", "#6a2414", "#ffd28a", "#e74c3c", "#e74c3c", "flame"),
    "tide_gift": ("Tide Gift", "#04161a", "#14505a", "#e8fbff", "#39b54a", "#39b54a", "waves"),
    "shop_window": ("Shop Window", "#120e04", "#4a3a10", "#fff2b0", "#f0c419", "#b8860b", "gem"),
    "silver_member": ("Silver Member", "#061018", "#1e4656", "#f5f5f5", "#4fd2e8", "#2a8fa0", "moon"),
    "gold_noble": ("Gold Noble", "#0e0a14", "#3a2a50", "#fff2b0", "#f0c419", "#9b59b6", "crown"),
    "open_weekend": ("Open Weekend", "#160c02", "#5a3408", "#fff2b0", "#f5a623", "#f5a623", "star"),
    "festival_beat": ("Festival Beat", "#0c0616", "#3a1a5a", "#ffffff", "#3fc1ff", "#9b59b6", "burst"),
}
MORE_SIZES = {"cover": (256, 160), "title": (200, 120)}
# Square covers of the versus score exchange: the same drawing, the title
# centred and smaller so it stays whole in the square's middle.
HD_SONGS = ("ember_trail", "tide_gift", "first_light")


def motif(kind, light, glow, top):
    """The light at (330, 120), drawn as the song's thing."""
    if kind == "moon":
        return ('  <mask id="crescent"><rect width="480" height="320" fill="#ffffff"/>'
                '<circle cx="354" cy="102" r="40" fill="#000000"/></mask>\n'
                f'  <circle cx="330" cy="120" r="46" fill="{light}" mask="url(#crescent)"/>\n')
    if kind == "flame":
        return (f'  <path d="M330 62 C350 92 376 110 372 140 C368 166 350 176 330 176 C310 176 290 166 288 140 '
                f'C286 116 306 104 312 80 C318 96 324 100 330 62 Z" fill="{glow}"/>\n'
                f'  <path d="M330 100 C342 118 354 128 352 146 C350 162 340 168 330 168 C320 168 308 162 308 146 '
                f'C308 130 322 122 330 100 Z" fill="{light}"/>\n')
    if kind == "gem":
        return (f'  <path d="M290 104 L308 80 L352 80 L370 104 L330 164 Z" fill="{light}" stroke="#ffffff" stroke-width="3"/>\n'
                f'  <path d="M290 104 H370 M308 80 L320 104 L330 164 L340 104 L352 80" fill="none" stroke="{glow}" stroke-width="3"/>\n')
    if kind == "crown":
        return (f'  <circle cx="330" cy="120" r="46" fill="{light}" opacity="0.35"/>\n'
                f'  <path d="M294 150 L288 92 L312 114 L330 80 L348 114 L372 92 L366 150 Z" fill="{glow}" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>\n'
                f'  <circle cx="330" cy="132" r="7" fill="#e74c3c"/>\n')
    if kind == "star":
        return (f'  <circle cx="330" cy="120" r="40" fill="{light}" opacity="0.4"/>\n'
                f'  <path d="M330 70 L343 106 L382 107 L351 130 L362 168 L330 146 L298 168 L309 130 L278 107 L317 106 Z" '
                f'fill="{light}" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>\n')
    if kind == "burst":
        rays = "".join(f'<path d="M330 120 L{330 + 90 * c:.0f} {120 + 90 * s:.0f}" />'
                       for c, s in ((1, 0), (0.71, 0.71), (0, 1), (-0.71, 0.71), (-1, 0), (-0.71, -0.71), (0, -1), (0.71, -0.71)))
        return (f'  <g stroke="{glow}" stroke-width="8" stroke-linecap="round" stroke-opacity="0.7">{rays}</g>\n'
                f'  <circle cx="330" cy="120" r="34" fill="{light}"/>\n')
    out = (f'  <circle cx="330" cy="120" r="46" fill="{light}"/>\n'
           '  <circle cx="330" cy="120" r="46" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>\n')
    if kind == "waves":
        out += "".join(f'  <path d="M0 {y} C60 {y - 14} 120 {y + 14} 180 {y} C240 {y - 14} 300 {y + 14} 360 {y} '
                       f'C420 {y - 14} 480 {y + 14} 540 {y}" fill="none" stroke="{light}" stroke-opacity="0.5" stroke-width="4"/>\n'
                       for y in (176, 196))
    return out


def drawing(title, top, bottom, light, glow, band, kind="sun", square=False):
    # Drawn on a 480 x 320 canvas; the band holds the title at a size that
    # fits every output.
    return f"""  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="glow" cx="330" cy="120" r="150" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{glow}" stop-opacity="0.8"/>
      <stop offset="1" stop-color="{glow}" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="band" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{band}"/>
      <stop offset="1" stop-color="#11161d"/>
    </linearGradient>
  </defs>
  <rect width="480" height="320" fill="url(#sky)"/>
  <rect width="480" height="320" fill="url(#glow)"/>
{motif(kind, light, glow, top)}  <g fill="#ffffff">
    <circle cx="40" cy="30" r="2"/><circle cx="120" cy="70" r="1.5"/><circle cx="200" cy="24" r="2"/>
    <circle cx="440" cy="40" r="1.5"/><circle cx="80" cy="130" r="1.5"/><circle cx="420" cy="160" r="1.5"/>
  </g>
  <path d="M0 210 C80 180 160 186 240 200 C320 214 400 190 480 200 L480 320 L0 320 Z" fill="#11161d" opacity="0.85"/>
  <g stroke="{glow}" stroke-width="3" stroke-opacity="0.8">
    <path d="M330 200 L120 320"/><path d="M330 200 L260 320"/><path d="M330 200 L400 320"/><path d="M330 200 L540 320"/>
  </g>
  <rect x="0" y="228" width="480" height="92" fill="url(#band)" opacity="0.92"/>
  <rect x="0" y="228" width="480" height="4" fill="#ffffff" opacity="0.7"/>
  {title_text(title, square)}
"""


def title_text(title, square):
    if square:
        return (f'<text x="240" y="290" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
                f'font-size="34" fill="#ffffff">{title}</text>')
    return f'<text x="28" y="294" font-family="DejaVu Sans" font-weight="bold" font-size="52" fill="#ffffff">{title}</text>'


def write(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by scripts/gen_cover_art.py. -->\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 480 320" '
                'preserveAspectRatio="xMidYMid slice">\n' + body + '</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for res, song in SONGS.items():
        for kind, (w, h) in SIZES.items():
            write(f"{res}_{kind}", w, h, drawing(*song))
    for res, song in MORE_SONGS.items():
        for kind, (w, h) in MORE_SIZES.items():
            write(f"{res}_{kind}", w, h, drawing(*song))
    every = {**{k: v + ("sun",) for k, v in SONGS.items()}, **MORE_SONGS}
    for res in HD_SONGS:
        write(f"{res}_hd", 200, 200, drawing(*every[res], square=True))


if __name__ == "__main__":
    main()
