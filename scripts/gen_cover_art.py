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
}
SIZES = {"cover": (256, 160), "title": (200, 120), "big": (140, 90), "ipad": (480, 320)}


def drawing(title, top, bottom, light, glow, band):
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
  <circle cx="330" cy="120" r="46" fill="{light}"/>
  <circle cx="330" cy="120" r="46" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>
  <g fill="#ffffff">
    <circle cx="40" cy="30" r="2"/><circle cx="120" cy="70" r="1.5"/><circle cx="200" cy="24" r="2"/>
    <circle cx="440" cy="40" r="1.5"/><circle cx="80" cy="130" r="1.5"/><circle cx="420" cy="160" r="1.5"/>
  </g>
  <path d="M0 210 C80 180 160 186 240 200 C320 214 400 190 480 200 L480 320 L0 320 Z" fill="#11161d" opacity="0.85"/>
  <g stroke="{glow}" stroke-width="3" stroke-opacity="0.8">
    <path d="M330 200 L120 320"/><path d="M330 200 L260 320"/><path d="M330 200 L400 320"/><path d="M330 200 L540 320"/>
  </g>
  <rect x="0" y="228" width="480" height="92" fill="url(#band)" opacity="0.92"/>
  <rect x="0" y="228" width="480" height="4" fill="#ffffff" opacity="0.7"/>
  <text x="28" y="294" font-family="DejaVu Sans" font-weight="bold" font-size="52" fill="#ffffff">{title}</text>
"""


def main():
    os.makedirs(OUT, exist_ok=True)
    for res, song in SONGS.items():
        for kind, (w, h) in SIZES.items():
            with open(os.path.join(OUT, f"{res}_{kind}.svg"), "w") as f:
                f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Written by scripts/gen_cover_art.py. -->\n'
                        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 480 320" '
                        'preserveAspectRatio="xMidYMid slice">\n' + drawing(*song) + '</svg>\n')


if __name__ == "__main__":
    main()
