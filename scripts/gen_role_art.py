#!/usr/bin/env python3
"""Writes the roles' pictures as SVG sources into assets/art/roles/: for
every picture id of the role table a drawn character in the sizes the
screens use (the large picture <id>_hd 240 x 320, the list head <id>_head
64 x 64, the crying face <id>_cry and the score card <id>_score 200 x 200,
the not-yet-open picture <id>_hd_unopen: the character greyed under a
lock). The SVG files are committed and
drawn by the sprite descriptions of the local server's pictures; run this
again only to change the art.

    scripts/gen_role_art.py

Every character follows assets/ART.md: light from the top left, 2 px dark
outlines, each role its own hair, outfit, colours and accessory.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "art", "roles")
LINE = "#1b2230"

# id: (card top, card bottom, skin, skin shade, hair, hair light, style,
#      outfit, outfit light, eyes, accessory)
ROLES = {
    1: ("#3d6fb0", "#152238", "#f6cfae", "#e0a883", "#3b2a20", "#6b4a36", "spiky", "#2f7dd1", "#9cc9f5", "#3b6fb0", "headphones"),
    2: ("#9b59b6", "#2a1838", "#f1c7a4", "#d39f7b", "#e4405f", "#ff8aa3", "long", "#6a2c8a", "#c58be0", "#7a3b8f", "star"),
    3: ("#39b54a", "#10301a", "#e7b48e", "#c98f69", "#f0c419", "#fff2b0", "bob", "#1f7a34", "#8fe09c", "#2d7a3a", "none"),
    4: ("#f5a623", "#4a2a08", "#c98c62", "#a56b44", "#1b1b24", "#4a4a5c", "ponytail", "#c0392b", "#f08a7e", "#4a2a18", "band"),
    5: ("#e4405f", "#3a0f1c", "#f6d3b8", "#ddb093", "#f5f5f5", "#ffffff", "buns", "#2a3340", "#6a7890", "#c0392b", "sleep"),
    6: ("#4fd2e8", "#0c3040", "#eac2a0", "#cb9c79", "#1f5a9a", "#5fa0e0", "curly", "#f5a623", "#ffd27a", "#1f5a9a", "glasses"),
    7: ("#f0c419", "#4a3a06", "#d9a27a", "#b57d57", "#8a3b1b", "#c8693b", "cap", "#2f7dd1", "#9cc9f5", "#5a3a1b", "cap"),
}


def defs(rid, top, bottom, skin, shade, hair, hairlight, outfit, outfitlight):
    return f"""  <defs>
    <linearGradient id="card{rid}" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="skin{rid}" cx="0.35" cy="0.3" r="0.8">
      <stop offset="0" stop-color="{skin}"/>
      <stop offset="0.75" stop-color="{skin}"/>
      <stop offset="1" stop-color="{shade}"/>
    </radialGradient>
    <linearGradient id="hair{rid}" x1="0" y1="0" x2="0.4" y2="1">
      <stop offset="0" stop-color="{hairlight}"/>
      <stop offset="0.5" stop-color="{hair}"/>
      <stop offset="1" stop-color="{hair}"/>
    </linearGradient>
    <linearGradient id="outfit{rid}" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="{outfitlight}"/>
      <stop offset="0.45" stop-color="{outfit}"/>
      <stop offset="1" stop-color="{outfit}"/>
    </linearGradient>
  </defs>
"""


def hair_back(rid, style):
    h = f'fill="url(#hair{rid})" stroke="{LINE}" stroke-width="2"'
    if style == "long":
        return f'  <path d="M52 120 C48 60 192 60 188 120 L196 250 C170 262 70 262 44 250 Z" {h}/>\n'
    if style == "ponytail":
        return f'  <path d="M170 90 C214 96 222 170 196 226 C190 190 186 150 164 120 Z" {h}/>\n'
    if style == "buns":
        return (f'  <circle cx="62" cy="70" r="26" {h}/>\n'
                f'  <circle cx="178" cy="70" r="26" {h}/>\n')
    if style == "curly":
        return "".join(f'  <circle cx="{x}" cy="{y}" r="22" {h}/>\n'
                       for x, y in ((58, 110), (64, 150), (182, 110), (176, 150), (74, 74), (166, 74), (120, 56)))
    if style == "bob":
        return f'  <path d="M54 130 C44 60 196 60 186 130 L190 176 C170 184 70 184 50 176 Z" {h}/>\n'
    return ""


def hair_front(rid, style):
    h = f'fill="url(#hair{rid})" stroke="{LINE}" stroke-width="2" stroke-linejoin="round"'
    if style == "spiky":
        return f'  <path d="M56 124 L50 84 L70 96 L72 58 L94 80 L108 44 L124 76 L142 46 L150 80 L172 60 L170 96 L192 86 L184 126 C170 100 150 92 120 94 C90 92 70 100 56 124 Z" {h}/>\n'
    if style == "long":
        return f'  <path d="M58 126 C56 70 184 70 182 126 C160 96 140 90 120 104 C100 90 80 96 58 126 Z" {h}/>\n'
    if style == "bob":
        return f'  <path d="M56 122 C52 66 188 66 184 122 L176 112 C150 104 90 104 64 112 Z" {h}/>\n'
    if style == "ponytail":
        return f'  <path d="M58 120 C60 66 180 66 182 120 C162 92 150 100 124 88 C104 100 80 98 58 120 Z" {h}/>\n'
    if style == "buns":
        return f'  <path d="M58 118 C56 70 184 70 182 118 C170 100 146 100 120 98 C94 100 70 100 58 118 Z" {h}/>\n'
    if style == "curly":
        return "".join(f'  <circle cx="{x}" cy="{y}" r="16" {h}/>\n'
                       for x, y in ((76, 96), (100, 84), (124, 80), (148, 86), (168, 100)))
    if style == "cap":
        return ""
    return ""


def accessory(rid, kind, outfit, outfitlight):
    line = f'stroke="{LINE}" stroke-width="2"'
    if kind == "headphones":
        return (f'  <path d="M50 130 C44 40 196 40 190 130" fill="none" stroke="{LINE}" stroke-width="10"/>\n'
                f'  <path d="M50 130 C44 40 196 40 190 130" fill="none" stroke="#4a5563" stroke-width="6"/>\n'
                f'  <rect x="36" y="118" width="22" height="40" rx="8" fill="#3fc1ff" {line}/>\n'
                f'  <rect x="182" y="118" width="22" height="40" rx="8" fill="#3fc1ff" {line}/>\n'
                f'  <rect x="40" y="122" width="5" height="24" rx="2" fill="#e8f6ff"/>\n')
    if kind == "star":
        return (f'  <path d="M168 74 L174 88 L190 88 L177 97 L182 112 L168 103 L154 112 L159 97 L146 88 L162 88 Z" '
                f'fill="#f0c419" {line} stroke-linejoin="round"/>\n')
    if kind == "band":
        return (f'  <path d="M58 100 C80 84 160 84 182 100 L180 112 C158 98 82 98 60 112 Z" fill="#e74c3c" {line}/>\n')
    if kind == "sleep":
        return (f'  <path d="M56 96 C70 40 170 40 184 96 C150 80 90 80 56 96 Z" fill="#4fd2e8" {line}/>\n'
                f'  <circle cx="186" cy="52" r="10" fill="#ffffff" {line}/>\n'
                f'  <text x="196" y="34" font-family="DejaVu Sans" font-size="20" font-weight="bold" fill="#ffffff">z</text>\n')
    if kind == "glasses":
        return (f'  <circle cx="96" cy="140" r="16" fill="#ffffff" fill-opacity="0.25" stroke="{LINE}" stroke-width="3"/>\n'
                f'  <circle cx="144" cy="140" r="16" fill="#ffffff" fill-opacity="0.25" stroke="{LINE}" stroke-width="3"/>\n'
                f'  <path d="M112 140 L128 140" stroke="{LINE}" stroke-width="3"/>\n')
    if kind == "cap":
        return (f'  <path d="M56 112 C52 56 188 56 184 112 Z" fill="{outfit}" {line}/>\n'
                f'  <path d="M60 108 C90 100 150 100 206 114 C200 124 150 120 60 116 Z" fill="{outfitlight}" {line}/>\n'
                f'  <circle cx="120" cy="62" r="6" fill="#f0c419" {line}/>\n')
    return ""


def face(rid, eyes, crying=False):
    out = []
    for x in (96, 144):
        if crying:
            out.append(f'  <path d="M{x-12} 142 C{x-6} 134 {x+6} 134 {x+12} 142" fill="none" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>\n')
            out.append(f'  <path d="M{x-6} 150 C{x-12} 166 {x-10} 182 {x-4} 186 C{x+2} 182 {x+2} 166 {x-6} 150 Z" fill="#4fd2e8" stroke="#1f5a9a" stroke-width="1"/>\n')
        else:
            out.append(f'  <ellipse cx="{x}" cy="140" rx="9" ry="12" fill="{eyes}" stroke="{LINE}" stroke-width="2"/>\n')
            out.append(f'  <circle cx="{x-3}" cy="135" r="3.5" fill="#ffffff"/>\n')
        out.append(f'  <path d="M{x-12} 120 C{x-6} 114 {x+6} 114 {x+12} 120" fill="none" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>\n')
    out.append('  <ellipse cx="80" cy="160" rx="9" ry="5" fill="#e4405f" fill-opacity="0.3"/>\n')
    out.append('  <ellipse cx="160" cy="160" rx="9" ry="5" fill="#e4405f" fill-opacity="0.3"/>\n')
    if crying:
        out.append(f'  <path d="M106 178 C112 170 128 170 134 178" fill="none" stroke="{LINE}" stroke-width="3" stroke-linecap="round"/>\n')
    else:
        out.append(f'  <path d="M104 168 C112 180 128 180 136 168 Z" fill="#8a3b3b" stroke="{LINE}" stroke-width="2" stroke-linejoin="round"/>\n')
    return "".join(out)


def character(rid, crying=False):
    (top, bottom, skin, shade, hair, hairlight, style, outfit, outfitlight, eyes, acc) = ROLES[rid]
    body = (f'  <path d="M40 320 C40 262 70 236 120 236 C170 236 200 262 200 320 Z" fill="url(#outfit{rid})" stroke="{LINE}" stroke-width="2"/>\n'
            f'  <path d="M100 236 L120 262 L140 236" fill="none" stroke="{outfitlight}" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <rect x="106" y="200" width="28" height="40" rx="8" fill="{shade}" stroke="{LINE}" stroke-width="2"/>\n')
    head = (f'  <ellipse cx="52" cy="146" rx="10" ry="14" fill="{shade}" stroke="{LINE}" stroke-width="2"/>\n'
            f'  <ellipse cx="188" cy="146" rx="10" ry="14" fill="{shade}" stroke="{LINE}" stroke-width="2"/>\n'
            f'  <ellipse cx="120" cy="140" rx="66" ry="72" fill="url(#skin{rid})" stroke="{LINE}" stroke-width="2"/>\n')
    return (hair_back(rid, style) + body + head + face(rid, eyes, crying) + hair_front(rid, style) +
            accessory(rid, acc, outfit, outfitlight))


def svg(w, h, view, content):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- Written by scripts/gen_role_art.py. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">\n{content}</svg>\n')


def card(rid, x, y, w, h, r):
    top, bottom = ROLES[rid][0], ROLES[rid][1]
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#card{rid})"/>\n'
            f'  <rect x="{x+3}" y="{y+3}" width="{w-6}" height="{h-6}" rx="{max(r-3, 0)}" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>\n'
            f'  <circle cx="{x+w*0.3}" cy="{y+h*0.2}" r="{w*0.45}" fill="#ffffff" fill-opacity="0.08"/>\n')


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    for rid, r in ROLES.items():
        d = defs(rid, r[0], r[1], r[2], r[3], r[4], r[5], r[7], r[8])
        # Large picture: the whole card.
        write(f"role_{rid}_hd.svg", svg(240, 320, "0 0 240 320", d + card(rid, 0, 0, 240, 320, 24) + character(rid)))
        # List head: the face, cropped square.
        write(f"role_{rid}_head.svg", svg(64, 64, "30 50 180 180", d + card(rid, 30, 50, 180, 180, 0) + character(rid)))
        # Crying face and score card, 200 x 200.
        write(f"role_{rid}_cry.svg", svg(200, 200, "20 40 200 200", d + card(rid, 20, 40, 200, 200, 30) + character(rid, True)))
        write(f"role_{rid}_score.svg", svg(200, 200, "20 20 200 200", d + card(rid, 20, 20, 200, 200, 30) + character(rid)))
        # Not yet open: the character in grey, in shadow, under a gold lock.
        grey = (d.replace("  </defs>\n", '    <filter id="grey"><feColorMatrix type="saturate" values="0"/></filter>\n  </defs>\n') +
                f'  <g filter="url(#grey)">\n{card(rid, 0, 0, 240, 320, 24)}{character(rid)}  </g>\n'
                f'  <rect width="240" height="320" rx="24" fill="#11161d" fill-opacity="0.45"/>\n'
                f'  <path d="M100 236 V218 C100 196 140 196 140 218 V236" fill="none" stroke="#b8860b" stroke-width="9"/>\n'
                f'  <path d="M100 236 V218 C100 196 140 196 140 218 V236" fill="none" stroke="#f0c419" stroke-width="5"/>\n'
                f'  <rect x="88" y="234" width="64" height="50" rx="8" fill="#f0c419" stroke="{LINE}" stroke-width="2"/>\n'
                f'  <rect x="92" y="238" width="56" height="6" rx="3" fill="#fff2b0"/>\n'
                f'  <circle cx="120" cy="256" r="6" fill="{LINE}"/>\n'
                f'  <rect x="117" y="258" width="6" height="14" rx="2" fill="{LINE}"/>\n')
        write(f"role_{rid}_hd_unopen.svg", svg(240, 320, "0 0 240 320", grey))


if __name__ == "__main__":
    main()
