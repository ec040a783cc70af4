#!/usr/bin/env python3
"""Draws every song's cover and PaPa backdrop from its score, at build time.

    gen_cover_art.py list --songs CSV [--songs CSV...] --papa CSV [--papa CSV...]
    gen_cover_art.py song RES --music DIR --out DIR --songs CSV... --papa CSV...

`list` prints the resource name of every song the tables list, once each.
`song` reads assets/music/RES/RES.score and writes into DIR:

  RES.svg           the cover, 480 x 300, its title on the band
  RES_backdrop.svg  the PaPa scene's backdrop, no title
  RES.sprite        the pictures made from them (tools/spritepack's
                    language): cover 256 x 160, title 200 x 120, big
                    140 x 90, hd 200 x 200 (cropped from the cover, never
                    squeezed) and ipad (the backdrop, 480 x 320)

A listed song without a score stops the build naming the file.

Each song has a scene of its own (SCENES below: the subject its title and
the score's first line give it). What the scene is made of comes from the
score: the mode sets the light (major bright, mixolydian golden, dorian a
dusk, minor a night), the key turns the accent round the colour wheel by
the circle of fifths, the tempo sets how much moves and how steep the
lines run, the lead's instrument family sets the material of the motif
(brass gold, bells glass, synths neon, strings silk, piano ivory), the
lead's first bars draw the scene's main silhouette and the first drum
pattern spaces its repeated things (windows, posts, lights, drops). A song
listed before its scene is written gets a landscape made the same way.
"""
import csv
import hashlib
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "songscore"))
import songscore  # noqa: E402

W, H = 480, 300
# The title band: the bottom 28 % at full width; the title's ink stays in
# the middle square (x 90..390) so a square crop keeps it whole and a strip
# crop of the top 72 % shows the scene alone.
BAND_TOP = 216
TITLE_LEFT, TITLE_RIGHT = 100, 380
TITLE_MAX = 44
LINE = "#1b2230"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SIZES = (("cover", 256, 160), ("title", 200, 120), ("big", 140, 90), ("hd", 200, 200))
BACKDROP = (960, 640)


class ArtError(Exception):
    pass


# ---- colour ------------------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def hsl(h, s, l):
    h = (h % 360) / 360.0
    s, l = clamp(s), clamp(l)

    def ch(t):
        t %= 1.0
        q = l * (1 + s) if l < 0.5 else l + s - l * s
        p = 2 * l - q
        if t < 1 / 6:
            return p + (q - p) * 6 * t
        if t < 1 / 2:
            return q
        if t < 2 / 3:
            return p + (q - p) * (2 / 3 - t) * 6
        return p
    return "#%02x%02x%02x" % tuple(int(round(ch(h + o) * 255)) for o in (1 / 3, 0, -1 / 3))


def rgb(c):
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    x, y = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(int(round(x[i] + (y[i] - x[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, "#ffffff", t)


def darker(c, t):
    return mix(c, "#000000", t)


# ---- the score ---------------------------------------------------------

FIFTHS = {0: 0, 7: 1, 2: 2, 9: 3, 4: 4, 11: 5, 6: 6, 1: 7, 8: 8, 3: 9, 10: 10, 5: 11}


def family(program):
    """The General MIDI family of a program, as a material."""
    if program < 8:
        return "piano"
    if program < 16:
        return "bells"
    if program < 24:
        return "organ"
    if program < 32:
        return "guitar"
    if program < 40:
        return "bass"
    if program < 48:
        return "strings"
    if program < 56:
        return "choir"
    if program < 64:
        return "brass"
    if program < 72:
        return "reed"
    if program < 80:
        return "pipe"
    if program < 88:
        return "synth"
    if program < 104:
        return "pad"
    return "folk"


class Song:
    """What a cover takes from a score."""

    def __init__(self, res, title, path):
        score, events, form_bars, tm, end_ms = songscore.load(path)
        self.res, self.title, self.path = res, title, path
        self.bpm = score.tempos[0][1]
        self.tempos = [t[1] for t in score.tempos]
        self.tonic, self.mode, self.meter = score.tonic, score.mode, score.meter
        self.length = score.length
        self.programs = dict(score.programs)
        self.lead = family(score.programs["lead"])
        self.comp = family(score.programs["comp"])
        self.fifths = FIFTHS[self.tonic]
        self.energy = clamp((self.bpm - 90.0) / 70.0)
        bar = score.meter * songscore.PPQ
        lead = sorted((e for e in events if e.part == "lead"), key=lambda e: e.tick)
        self.notes_per_second = len(lead) / max(1.0, end_ms / 1000.0)
        self.contour = self._contour(lead, bar)
        self.rhythm = self._rhythm(score)
        seed = int(hashlib.sha1(res.encode()).hexdigest()[:8], 16)
        self.rng = random.Random(seed)

    @staticmethod
    def _contour(lead, bar):
        """The lead's first eight bars as 33 heights from 0 (its lowest) to 1."""
        if not lead:
            return [0.5] * 33
        start = lead[0].tick
        span = 8 * bar
        out = []
        j = 0
        for i in range(33):
            t = start + span * i / 32.0
            while j + 1 < len(lead) and lead[j + 1].tick <= t:
                j += 1
            out.append(lead[j].pitch)
        lo, hi = min(out), max(out)
        if hi == lo:
            return [0.5] * 33
        raw = [(p - lo) / float(hi - lo) for p in out]
        # A little smoothing: the silhouette follows the phrase, not each step.
        return [(raw[max(i - 1, 0)] + 2 * raw[i] + raw[min(i + 1, 32)]) / 4.0 for i in range(33)]

    @staticmethod
    def _rhythm(score):
        """The first drum pattern the form plays, as a weight a step."""
        name = None
        for sec in score.form:
            part = score.sections[sec].parts.get("drums")
            if part:
                name = part[0]
                break
        pat = score.patterns.get(("drums", name)) if name else None
        if pat is None:
            return [1.0, 0.2, 0.5, 0.2] * score.meter
        steps = max(len(t) for _, _, t in pat.rows)
        weights = [0.0] * steps
        value = {"X": 1.0, "x": 0.75, "o": 0.4}
        scale = {"kick": 1.0, "snare": 0.8, "clap": 0.8, "rim": 0.6, "crash": 0.9}
        for _, label, text in pat.rows:
            for i, ch in enumerate(text[:steps]):
                weights[i] = max(weights[i], value.get(ch, 0.0) * scale.get(label, 0.45))
        return weights or [1.0]

    # The light of the mode: how bright the sky is and where its horizon
    # leans (golden for mixolydian, rose for dorian).
    def sky(self, hue, sat=0.55):
        s = clamp(sat * (0.85 + 0.3 * self.energy))
        if self.mode == "major":
            return hsl(hue, s, 0.42), hsl(hue - 8, s, 0.74)
        if self.mode == "mixolydian":
            return hsl(hue, s * 0.8, 0.30), hsl(32, 0.85, 0.62)
        if self.mode == "dorian":
            return hsl(hue + 20, s * 0.8, 0.14), hsl(335, 0.5, 0.42)
        return hsl(hue, s, 0.06), hsl(hue, s, 0.24)

    def dark(self):
        return self.mode in ("minor", "dorian")

    def accent(self, base):
        """The key's colour: the base hue turned by the tonic's place on the
        circle of fifths."""
        return (base + 150 + 25 * self.fifths) % 360

    def material(self):
        """(light, mid, deep) of the lead's instrument family."""
        return {
            "brass": ("#fff2b0", "#f0c419", "#b8860b"),
            "bells": ("#ffffff", "#bfefff", "#6fa8dc"),
            "synth": ("#ffd6ff", "#ff4fd8", "#7a1fa2"),
            "strings": ("#ffe6f0", "#e8a0c0", "#8a4a6a"),
            "piano": ("#fffaf0", "#f2ead8", "#1b2230"),
            "guitar": ("#ffe0b0", "#c8803a", "#6a3a14"),
            "reed": ("#f0ffe0", "#a8d070", "#4a6a2a"),
            "organ": ("#fff0d0", "#d0a060", "#6a4a2a"),
            "folk": ("#fff0c0", "#e0b060", "#7a5020"),
        }.get(self.lead, ("#ffffff", "#9cc9f5", "#2f7dd1"))

    def steps(self, n):
        """n weights from the drum pattern, wrapping round."""
        r = self.rhythm
        return [r[i % len(r)] for i in range(n)]

    def heights(self, n):
        """n heights of the contour, resampled."""
        c = self.contour
        out = []
        for i in range(n):
            x = i * (len(c) - 1) / float(max(n - 1, 1))
            a = int(x)
            b = min(a + 1, len(c) - 1)
            out.append(c[a] + (c[b] - c[a]) * (x - a))
        return out


# ---- drawing -----------------------------------------------------------

def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


class Art:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self.n = 0

    def id(self, kind):
        self.n += 1
        return "%s%d" % (kind, self.n)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.id("g")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, ' stop-opacity="%s"' % f(a) if a < 1 else "")
                    for o, c, a in (st if len(st) == 3 else (st[0], st[1], 1) for st in stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' %
                         (gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self.id("r")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, ' stop-opacity="%s"' % f(a) if a < 1 else "")
                    for o, c, a in (st if len(st) == 3 else (st[0], st[1], 1) for st in stops))
        focus = ' fx="%s" fy="%s"' % (f(fx), f(fy)) if fx is not None else ""
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s gradientUnits="userSpaceOnUse">%s'
                         '</radialGradient>' % (gid, f(cx), f(cy), f(r), focus, s))
        return "url(#%s)" % gid

    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, fill, extra=""):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (f(x), f(y), f(w), f(h), fill, extra))

    def circle(self, cx, cy, r, fill, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, extra))

    def path(self, d, fill, extra=""):
        self.add('<path d="%s" fill="%s"%s/>' % (d, fill, extra))

    def line(self, x1, y1, x2, y2, stroke, width, extra=""):
        self.add('<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" fill="none"%s/>' %
                 (f(x1), f(y1), f(x2), f(y2), stroke, f(width), extra))

    def glow(self, cx, cy, r, colour, strength=0.8):
        self.circle(cx, cy, r, self.rad(cx, cy, r, [(0, colour, strength), (1, colour, 0)]))

    def svg(self, comment):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' %
                (comment, self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))


def smooth(points):
    """A path through the points with the curve passing each midpoint."""
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    for i in range(1, len(points) - 1):
        x, y = points[i]
        nx, ny = points[i + 1]
        d += " Q%s %s %s %s" % (f(x), f(y), f((x + nx) / 2), f((y + ny) / 2))
    d += " L%s %s" % (f(points[-1][0]), f(points[-1][1]))
    return d


def ridge(a, heights, top, depth, fill, bottom=None, x0=-10, x1=None, extra=""):
    """A filled silhouette whose edge rises `depth` above `top` where the
    heights are 1."""
    x1 = a.w + 10 if x1 is None else x1
    bottom = a.h if bottom is None else bottom
    n = len(heights)
    pts = [(x0 + (x1 - x0) * i / float(n - 1), top - depth * h) for i, h in enumerate(heights)]
    a.path(smooth(pts) + " L%s %s L%s %s Z" % (f(x1), f(bottom), f(x0), f(bottom)), fill, extra)
    return pts


def stars(a, song, n, ymax, colour="#ffffff", xmin=0, xmax=None):
    xmax = a.w if xmax is None else xmax
    for _ in range(n):
        x = song.rng.uniform(xmin, xmax)
        y = song.rng.uniform(4, ymax)
        r = song.rng.choice((0.8, 1.0, 1.2, 1.6))
        a.circle(x, y, r, colour, ' opacity="%s"' % f(song.rng.uniform(0.5, 1.0)))


def star4(a, cx, cy, r, fill, extra=""):
    k = r * 0.22
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k),
        f(cx), f(cy + r), f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k))
    a.path(d, fill, extra)


def star5(cx, cy, r, inner=0.45, turn=0.0):
    pts = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5 + turn
        rr = r if i % 2 == 0 else r * inner
        pts.append("%s %s" % (f(cx + rr * math.cos(ang)), f(cy + rr * math.sin(ang))))
    return "M" + " L".join(pts) + " Z"


def gear(cx, cy, r, teeth, depth=None, turn=0.0):
    depth = r * 0.16 if depth is None else depth
    pts = []
    for i in range(teeth * 4):
        ang = turn + i * 2 * math.pi / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r - depth
        pts.append("%s %s" % (f(cx + rr * math.cos(ang)), f(cy + rr * math.sin(ang))))
    return "M" + " L".join(pts) + " Z"


def outline(width=2):
    return ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, f(width))


# ---- the title ---------------------------------------------------------

_ADVANCES = None


def advances():
    """Advance widths (in em) of DejaVu Sans Bold, read from the font file."""
    global _ADVANCES
    if _ADVANCES is not None:
        return _ADVANCES
    try:
        data = open(FONT, "rb").read()
    except OSError:
        _ADVANCES = {}
        return _ADVANCES
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, off, ln = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = off
    upem = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
    metrics = struct.unpack(">H", data[tables["hhea"] + 34:tables["hhea"] + 36])[0]
    ho = tables["hmtx"]
    adv = [struct.unpack(">H", data[ho + 4 * i:ho + 4 * i + 2])[0] for i in range(metrics)]
    co = tables["cmap"]
    out = {}
    for i in range(struct.unpack(">H", data[co + 2:co + 4])[0]):
        pid, eid, off = struct.unpack(">HHI", data[co + 4 + 8 * i:co + 12 + 8 * i])
        so = co + off
        if (pid, eid) not in ((3, 1), (0, 3)) or struct.unpack(">H", data[so:so + 2])[0] != 4:
            continue
        seg2 = struct.unpack(">H", data[so + 6:so + 8])[0]
        seg = seg2 // 2
        ends = struct.unpack(">%dH" % seg, data[so + 14:so + 14 + seg2])
        starts = struct.unpack(">%dH" % seg, data[so + 16 + seg2:so + 16 + 2 * seg2])
        deltas = struct.unpack(">%dh" % seg, data[so + 16 + 2 * seg2:so + 16 + 3 * seg2])
        ro = so + 16 + 3 * seg2
        ranges = struct.unpack(">%dH" % seg, data[ro:ro + seg2])
        for s in range(seg):
            for ch in range(starts[s], min(ends[s], 0x24F) + 1):
                if ranges[s] == 0:
                    g = (ch + deltas[s]) & 0xFFFF
                else:
                    gi = ro + 2 * s + ranges[s] + 2 * (ch - starts[s])
                    g = struct.unpack(">H", data[gi:gi + 2])[0]
                    g = (g + deltas[s]) & 0xFFFF if g else 0
                out[chr(ch)] = adv[min(g, metrics - 1)] / float(upem)
        break
    _ADVANCES = out
    return out


def title_size(title):
    em = sum(advances().get(ch, 0.75) for ch in title)
    return min(TITLE_MAX, (TITLE_RIGHT - TITLE_LEFT) / max(em, 1.0))


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def band(a, song, base):
    acc = song.accent(base)
    fill = a.lin([(0, hsl(base, 0.45, 0.24), 0.9), (1, "#11161d", 0.96)])
    a.rect(0, BAND_TOP, W, H - BAND_TOP, fill)
    a.rect(0, BAND_TOP, W, 3, hsl(acc, 0.75, 0.72), ' opacity="0.9"')
    size = title_size(song.title)
    base_y = BAND_TOP + (H - BAND_TOP) / 2.0 + size * 0.36
    text = escape(song.title)
    common = 'x="240" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="%s"' % f(size)
    a.add('<text %s y="%s" fill="#000000" fill-opacity="0.45">%s</text>' % (common.replace('x="240"', 'x="241.5"'),
                                                                            f(base_y + 2), text))
    a.add('<text %s y="%s" fill="#ffffff">%s</text>' % (common, f(base_y), text))


# ---- scenes ------------------------------------------------------------
# Each draws on 480 x 300 and keeps its subject above the band and, where
# it can, inside the middle square. They return nothing; the band follows.

def sky(a, s, hue, sat=0.55, top=0, bottom=H):
    a.hue = hue
    t, b = s.sky(hue, sat)
    a.sky = (t, b)
    a.rect(0, top, W, bottom - top, a.lin([(0, t), (1, b)]))
    return t, b


def haze(a, y, colour, height=60, strength=0.5):
    a.rect(0, y - height, a.w, height, a.lin([(0, colour, 0), (1, colour, strength)]))


def s_first_light(a, s):
    hue = 222
    t, b = sky(a, s, hue)
    warm = hsl(28, 0.9, 0.62)
    a.rect(0, 110, W, 90, a.lin([(0, warm, 0), (1, warm, 0.55)]))
    # The first sliver of the sun on the far hills, its light in key-like
    # rays (the piano's).
    light, mid, deep = s.material()
    for i, w in enumerate(s.steps(14)):
        ang = math.pi * (1.05 + 0.9 * i / 13.0)
        ln = 120 + 110 * w
        a.line(300, 150, 300 + ln * math.cos(ang), 150 + ln * math.sin(ang),
               "#fff2b0", 5 if i % 2 else 2.5, ' stroke-opacity="%s" stroke-linecap="round"' % f(0.18 + 0.2 * w))
    a.glow(300, 150, 90, "#ffd28a", 0.9)
    a.circle(300, 156, 22, "#fff6d8")
    h = s.heights(17)
    for k, (top, depth, col) in enumerate(((160, 24, hsl(hue, 0.35, 0.30)), (182, 30, hsl(hue, 0.4, 0.2)),
                                          (208, 34, hsl(hue, 0.45, 0.12)))):
        hs = h[k * 3:] + h[:k * 3]
        ridge(a, hs, top, depth, col)
    # The walk: a path up and down the near hill to the light.
    pts = [(40, 300), (120, 240), (200, 232), (250, 200), (285, 178), (300, 160)]
    a.path(smooth(pts) + " L304 160 " + smooth([(306, 162), (292, 180), (262, 204), (214, 236), (140, 248),
                                                 (80, 300)])[1:] + " Z", "#ffe6a8", ' opacity="0.55"')
    stars(a, s, 14, 90)


def s_night_lanes(a, s):
    hue = 232
    sky(a, s, hue)
    stars(a, s, 24, 70)
    h = s.heights(25)
    # The skyline: towers whose heights follow the lead.
    x = 0
    i = 0
    while x < W:
        w = 18 + 10 * s.rhythm[i % len(s.rhythm)]
        top = 150 - 70 * h[i % len(h)]
        a.rect(x, top, w - 2, 160 - top, hsl(hue, 0.35, 0.14))
        for wy in range(int(top) + 6, 150, 9):
            for wx in range(int(x) + 3, int(x + w - 6), 6):
                if s.rng.random() < 0.35:
                    a.rect(wx, wy, 2.5, 3, "#f0c419", ' opacity="0.8"')
        x += w
        i += 1
    a.rect(0, 158, W, 142, a.lin([(0, hsl(hue, 0.3, 0.12)), (1, "#07090f")]))
    # Two tempos, two bundles of light trails running to the vanishing point.
    vx, vy = 240, 158
    for n, (colour, spread, shift) in enumerate((("#ff6a4a", 1.0, -1), ("#fff6d8", 0.7, 1))):
        tempo = s.tempos[min(n, len(s.tempos) - 1)]
        count = 3 + int(tempo / 50)
        for k in range(count):
            end = 240 + shift * (40 + k * 46 * spread)
            a.path("M%s %s Q%s %s %s 300" % (f(vx), f(vy), f(vx + shift * 10), f(230), f(end)), "none",
                   ' stroke="%s" stroke-width="%s" stroke-opacity="0.85" stroke-linecap="round"' % (colour, f(1.5 + k)))
    a.glow(vx, vy, 60, "#ff6a4a", 0.5)
    for k in range(6):
        y = 170 + k * k * 6
        a.line(240 - (k + 1) * 1.5, y, 240 - (k + 1) * 1.5, y + 4 + k * 2, "#f0c419", 1.5 + k * 0.6)


def s_long_road(a, s):
    hue = 205
    sky(a, s, hue, 0.6)
    for cx, cy, r in ((90, 50, 22), (130, 44, 28), (170, 54, 18), (330, 70, 16), (360, 62, 22), (392, 72, 14)):
        a.circle(cx, cy, r, "#ffffff", ' opacity="0.85"')
    a.glow(400, 40, 70, "#fff6d8", 0.7)
    a.circle(400, 40, 16, "#fff6d8")
    h = s.heights(21)
    ridge(a, h, 150, 46, hsl(hue + 15, 0.25, 0.55))
    ridge(a, h[::-1], 158, 18, hsl(hue + 10, 0.2, 0.45))
    a.rect(0, 160, W, 140, a.lin([(0, "#c8a850"), (1, "#8a6a20")]))
    # Three minutes of road: a long straight run to the horizon.
    vx = 150
    a.path("M%s 160 L%s 160 L420 300 L20 300 Z" % (f(vx - 2), f(vx + 2)), "#4a4a52")
    for k in range(9):
        t0 = (k / 9.0) ** 2
        t1 = ((k + 0.5) / 9.0) ** 2
        y0, y1 = 160 + 140 * t0, 160 + 140 * t1
        x0, x1 = vx + (220 - vx) * t0, vx + (220 - vx) * t1
        a.path("M%s %s L%s %s" % (f(x0), f(y0), f(x1), f(y1)), "none",
               ' stroke="#fff2b0" stroke-width="%s"' % f(1 + 5 * t1))
    # Telegraph poles along it, spaced by the beat, their wire sagging.
    w = s.steps(10)
    tops = []
    for k in range(10):
        t = ((k + 1) / 10.0) ** 1.6
        x = vx + 12 + (470 - vx) * t
        y = 160 + 130 * t
        ph = 8 + 90 * t * (0.8 + 0.2 * w[k])
        a.line(x, y, x, y - ph, "#3a2a1a", 1 + 3 * t)
        a.line(x - 6 * t - 2, y - ph + 3 + 3 * t, x + 6 * t + 2, y - ph + 3 + 3 * t, "#3a2a1a", 0.8 + 1.5 * t)
        tops.append((x, y - ph + 3 + 3 * t))
    for (x0, y0), (x1, y1) in zip(tops, tops[1:]):
        a.path("M%s %s Q%s %s %s %s" % (f(x0), f(y0), f((x0 + x1) / 2), f((y0 + y1) / 2 + 6), f(x1), f(y1)), "none",
               ' stroke="#3a2a1a" stroke-width="1"')


def s_ember_trail(a, s):
    hue = 10
    t, b = sky(a, s, hue, 0.7)
    a.glow(360, 60, 160, "#e74c3c", 0.35)
    h = s.heights(21)
    ridge(a, h, 130, 60, hsl(hue, 0.4, 0.10))
    ridge(a, h[5:] + h[:5], 190, 50, hsl(hue, 0.45, 0.06))
    # The trail of embers: a zigzag climbing the ridge, a spark a beat.
    light, mid, deep = s.material()
    pts = []
    for i in range(9):
        x = 40 + i * 48
        y = 250 - i * 22 + (14 if i % 2 else -14)
        pts.append((x, y))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    a.path(d, "none", ' stroke="#ff6a2a" stroke-width="14" stroke-opacity="0.35" stroke-linejoin="round"')
    a.path(d, "none", ' stroke="#ffb347" stroke-width="5" stroke-linejoin="round"')
    a.path(d, "none", ' stroke="#fff2b0" stroke-width="1.5" stroke-linejoin="round"')
    for i, wgt in enumerate(s.steps(28)):
        x = 30 + i * 15 + s.rng.uniform(-6, 6)
        y = 240 - i * 7 - s.rng.uniform(10, 60) * (0.4 + wgt)
        a.glow(x, y, 5 + 7 * wgt, "#ffb347", 0.9)
        a.circle(x, y, 1 + 1.5 * wgt, "#fff2b0")
    a.glow(424, 74, 40, "#fff2b0", 0.8)


def s_tide_gift(a, s):
    hue = 188
    sky(a, s, hue, 0.6)
    a.glow(380, 50, 80, "#fff6d8", 0.8)
    a.circle(380, 50, 20, "#fffbe8")
    a.rect(0, 120, W, 100, a.lin([(0, hsl(hue, 0.6, 0.45)), (1, hsl(hue + 10, 0.7, 0.3))]))
    # The wave's crest follows the lead.
    h = s.heights(17)
    pts = [(-10 + i * 31, 150 - 50 * v) for i, v in enumerate(h)]
    a.path(smooth(pts) + " L490 300 L-10 300 Z", a.lin([(0, hsl(hue, 0.7, 0.55)), (1, hsl(hue + 15, 0.7, 0.25))]))
    a.path(smooth(pts), "none", ' stroke="#ffffff" stroke-width="5" stroke-opacity="0.8" stroke-linecap="round"')
    for x, y in pts[1:-1:2]:
        a.circle(x, y - 4, 4, "#ffffff", ' opacity="0.7"')
    # The curl on the left.
    a.path("M30 200 C20 130 90 96 140 120 C110 118 80 140 92 170 C98 186 120 186 126 174 C120 210 60 230 30 200 Z",
           hsl(hue, 0.75, 0.5), outline(2))
    a.path("M44 190 C40 140 90 112 126 124", "none", ' stroke="#ffffff" stroke-width="3" stroke-opacity="0.8"')
    # Sand and the gift: a shell in the foam.
    a.path("M-10 236 C120 206 300 214 490 200 L490 300 L-10 300 Z", "#f2d9a0")
    a.path("M-10 236 C120 206 300 214 490 200", "none", ' stroke="#ffffff" stroke-width="4" stroke-opacity="0.9"')
    shell = "M240 214 C226 180 254 162 268 160 C282 162 310 180 296 214 Z"
    a.path(shell, "#ffb7a8", outline(2))
    for k in range(5):
        a.line(268, 164, 244 + k * 12, 212, "#d9776a", 1.5)


def s_shop_window(a, s):
    hue = 215
    t, b = sky(a, s, hue, 0.4)
    a.rect(0, 0, W, 300, "#2a3340", ' opacity="0.4"')
    # The window: warm light, shelves, the things on them glittering.
    a.rect(70, 40, 340, 176, a.lin([(0, "#fff2d0"), (1, "#f0c060")]), outline(3))
    a.glow(240, 130, 200, "#fff2b0", 0.4)
    light, mid, deep = s.material()
    for row, y in enumerate((96, 150, 204)):
        a.rect(78, y, 324, 5, "#6a4a2a")
        weights = s.steps(9)
        for k in range(9):
            x = 94 + k * 35
            hgt = 16 + 22 * weights[(k + row * 3) % 9]
            col = hsl((s.accent(45) + k * 40) % 360, 0.65, 0.55)
            if k % 3 == 0:
                a.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x), f(y), f(x - 8), f(y - hgt * 0.6), f(x), f(y - hgt),
                                                          f(x + 8), f(y - hgt * 0.6)), col, outline(1.5))
            elif k % 3 == 1:
                a.rect(x - 7, y - hgt, 14, hgt, col, outline(1.5) + ' rx="3"')
                a.rect(x - 3, y - hgt - 6, 6, 6, "#1b2230")
            else:
                a.circle(x, y - 9, 8, col, outline(1.5))
    for k in range(int(8 + 12 * s.energy)):
        star4(a, s.rng.uniform(80, 400), s.rng.uniform(46, 200), s.rng.uniform(4, 9), "#ffffff", ' opacity="0.9"')
    # The awning's stripes.
    for k in range(10):
        x = 60 + k * 36
        a.path("M%s 14 L%s 14 L%s 44 Q%s 52 %s 44 Z" % (f(x), f(x + 36), f(x + 36), f(x + 18), f(x)),
               "#e74c3c" if k % 2 == 0 else "#fff6e8", outline(1.5))
    a.rect(56, 8, 368, 8, "#8a2a1a", outline(1.5))
    a.rect(0, 216, W, 84, "#3a3f4a")


def s_silver_member(a, s):
    hue = 215
    sky(a, s, hue, 0.3)
    stars(a, s, 30, 130)
    # A silver record risen like a moon over still water; its grooves slow.
    cx, cy, r = 240, 104, 74
    a.glow(cx, cy, 140, "#dfe8f0", 0.35)
    a.circle(cx, cy, r, a.rad(cx - 25, cy - 25, r * 1.4, [(0, "#ffffff"), (0.5, "#c8d0da"), (1, "#6a7890")]), outline(2))
    for k in range(1, 7):
        a.circle(cx, cy, r - k * 8, "none", ' stroke="#5a6678" stroke-width="1" stroke-opacity="0.6"')
    a.circle(cx, cy, 16, hsl(s.accent(215), 0.5, 0.55), outline(1.5))
    a.circle(cx, cy, 3, LINE)
    a.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - 50), f(cy - 40), f(r - 10), f(r - 10), f(cx + 10), f(cy - 62)), "none",
           ' stroke="#ffffff" stroke-width="4" stroke-opacity="0.7" stroke-linecap="round"')
    a.rect(0, 180, W, 120, a.lin([(0, hsl(hue, 0.3, 0.16)), (1, hsl(hue, 0.3, 0.06))]))
    for k, wgt in enumerate(s.steps(8)):
        y = 188 + k * 4
        half = (70 - k * 6) * (0.6 + 0.4 * wgt)
        a.line(cx - half, y, cx + half, y, "#dfe8f0", 2, ' stroke-opacity="%s"' % f(0.7 - k * 0.07))
    h = s.heights(13)
    ridge(a, h, 182, 10, hsl(hue, 0.25, 0.12), bottom=184)


def s_gold_noble(a, s):
    hue = 270
    t, b = sky(a, s, hue, 0.45)
    # The hall: columns, a crown lifted by brass.
    for k in range(6):
        x = 20 + k * 88
        a.rect(x, 30, 26, 190, a.lin([(0, "#fff2b0"), (0.4, "#f0c419"), (1, "#b8860b")], 0, 0, 1, 0), outline(2))
        a.rect(x - 6, 24, 38, 10, "#f0c419", outline(2))
    a.glow(240, 110, 150, "#fff2b0", 0.6)
    for k, wgt in enumerate(s.steps(16)):
        ang = -math.pi + k * math.pi / 15
        a.line(240, 120, 240 + 240 * math.cos(ang), 120 + 240 * math.sin(ang), "#fff2b0", 3 + 6 * wgt,
               ' stroke-opacity="0.18"')
    # Two trumpets raised from below the crown, banners in the key's colour.
    light, mid, deep = s.material()
    for side in (-1, 1):
        x0, y0 = 240 + side * 14, 212
        x1, y1 = 240 + side * 120, 120
        a.line(x0, y0, x1, y1, deep, 9, ' stroke-linecap="round"')
        a.line(x0, y0, x1, y1, mid, 5, ' stroke-linecap="round"')
        a.line(x0, y0, x1, y1, light, 1.5, ' stroke-linecap="round"')
        # The bell opens away from the crown.
        dx, dy = (x1 - x0) / 150.0, (y1 - y0) / 150.0
        nx, ny = -dy, dx
        bx, by = x1 + dx * 26, y1 + dy * 26
        a.path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (
            f(x1 + nx * 4), f(y1 + ny * 4), f(bx + nx * 20), f(by + ny * 20), f(bx + dx * 6), f(by + dy * 6),
            f(bx - nx * 20), f(by - ny * 20), f(x1 - nx * 4), f(y1 - ny * 4)), mid, outline(2))
        mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        a.path("M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(mx), f(my), f(mx + side * 36), f(my + 10), f(mx + side * 30), f(my + 40), f(mx + side * 14), f(my + 30),
            f(mx - side * 4), f(my + 36)), hsl(s.accent(45), 0.6, 0.45), outline(1.5))
    a.path("M186 120 L176 56 L206 84 L240 40 L274 84 L304 56 L294 120 Z", "#f0c419", outline(2.5))
    a.rect(184, 112, 112, 16, "#b8860b", outline(2))
    for x in (206, 240, 274):
        a.circle(x, 98, 6, hsl(s.accent(45), 0.7, 0.5), outline(1.5))
    a.circle(240, 40, 6, "#fff2b0", outline(1.5))


def s_open_weekend(a, s):
    hue = 205
    sky(a, s, hue, 0.5)
    a.glow(110, 120, 120, "#ffd28a", 0.8)
    a.circle(110, 120, 30, "#fff2c0")
    h = s.heights(17)
    ridge(a, h, 170, 40, hsl(95, 0.35, 0.38))
    ridge(a, h[::-1], 196, 26, hsl(100, 0.45, 0.30))
    # A tree, a blanket and the balloons of a free weekend.
    a.rect(352, 120, 10, 80, "#6a4a2a", outline(1.5))
    for dx, dy, r in ((-22, 0, 26), (18, -6, 28), (0, -30, 30)):
        a.circle(357 + dx, 112 + dy, r, hsl(105, 0.45, 0.34), outline(1.5))
    a.path("M190 184 L290 184 L312 204 L168 204 Z", "#e74c3c", outline(1.5))
    for k in range(6):
        a.line(196 + k * 18, 184, 184 + k * 23, 204, "#fff6e8", 3)
    light, mid, deep = s.material()
    for k, wgt in enumerate(s.steps(5)):
        x = 230 + k * 20
        y = 70 + 30 * (k % 2) - 30 * wgt
        col = hsl(s.accent(35) + k * 50, 0.7, 0.58)
        a.path("M%s %s Q%s %s %s 192" % (f(x), f(y + 16), f(x - 10), f(y + 70), f(245 + k * 4)), "none",
               ' stroke="#ffffff" stroke-width="1" stroke-opacity="0.8"')
        a.path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(x), f(y + 18), f(x - 16), f(y + 8), f(x - 14), f(y - 16), f(x), f(y - 16),
            f(x + 14), f(y - 16), f(x + 16), f(y + 8), f(x), f(y + 18)), col, outline(1.5))
        a.path("M%s %s Q%s %s %s %s" % (f(x - 6), f(y - 8), f(x - 4), f(y - 12), f(x), f(y - 12)), "none",
               ' stroke="#ffffff" stroke-width="2" stroke-opacity="0.7"')


def s_festival_beat(a, s):
    hue = 285
    sky(a, s, hue, 0.6)
    # Spotlights, more the faster the song, crossing over the stage.
    beams = 4 + int(4 * s.energy)
    for k in range(beams):
        x0 = 40 + k * (400 / max(beams - 1, 1))
        x1 = 240 + (k - beams / 2.0) * 70 + (60 if k % 2 else -60)
        col = hsl(s.accent(hue) + k * 35, 0.8, 0.65)
        a.path("M%s 216 L%s 0 L%s 0 Z" % (f(x0), f(x1 - 18), f(x1 + 18)), a.lin([(0, col, 0.05), (1, col, 0.5)], 0, 1, 0, 0))
    # Fireworks, one a crash.
    for cx, cy, r, hshift in ((120, 60, 38, 0), (370, 48, 44, 120), (250, 30, 26, 240)):
        col = hsl(hue + hshift, 0.85, 0.65)
        for k in range(14):
            ang = k * 2 * math.pi / 14
            a.line(cx + r * 0.3 * math.cos(ang), cy + r * 0.3 * math.sin(ang), cx + r * math.cos(ang),
                   cy + r * math.sin(ang), col, 2.5, ' stroke-linecap="round"')
            a.circle(cx + r * 1.12 * math.cos(ang), cy + r * 1.12 * math.sin(ang), 2, "#ffffff")
    a.rect(40, 150, 400, 12, "#2a3340", outline(2))
    a.glow(240, 150, 120, hsl(s.accent(hue), 0.8, 0.6), 0.5)
    # The crowd: raised hands on the beat.
    for k, wgt in enumerate(s.steps(24)):
        x = k * 21
        head = 196 - 8 * ((k * 7) % 3)
        a.circle(x + 10, head, 9, "#11081a")
        a.rect(x + 1, head + 6, 18, 40, "#11081a", ' rx="6"')
        if wgt > 0.3:
            a.path("M%s %s L%s %s" % (f(x + 16), f(head + 8), f(x + 22), f(head - 20 - 16 * wgt)), "none",
                   ' stroke="#11081a" stroke-width="5" stroke-linecap="round"')


def s_harbor_dawn(a, s):
    hue = 18
    sky(a, s, 215, 0.45)
    a.rect(0, 60, W, 110, a.lin([(0, "#ffb08a", 0), (1, "#ffc8a0", 0.85)]))
    a.hue = hue
    a.glow(260, 160, 120, "#fff2b0", 0.9)
    a.circle(260, 162, 30, "#fff6d8")
    a.rect(0, 162, W, 138, a.lin([(0, "#e8a890"), (1, "#4a5a7a")]))
    for k in range(7):
        y = 168 + k * 7
        a.line(260 - 40 + k * 3, y, 260 + 40 - k * 3, y, "#fff6d8", 2, ' stroke-opacity="%s"' % f(0.8 - k * 0.1))
    # Boats, their masts to the lead's rise.
    h = s.heights(3)
    for k, (x, sc) in enumerate(((150, 0.9), (330, 1.1), (400, 0.7))):
        y = 196
        mast = (50 + 40 * h[k]) * sc
        a.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x - 30 * sc), f(y), f(x + 30 * sc), f(y), f(x + 22 * sc),
                                                  f(y + 12 * sc), f(x - 22 * sc), f(y + 12 * sc)), "#3a2a3a", outline(1.5))
        a.line(x, y, x, y - mast, "#3a2a3a", 2)
        a.path("M%s %s L%s %s L%s %s Z" % (f(x + 2), f(y - mast), f(x + 2), f(y - 6), f(x + 30 * sc), f(y - 6)),
               "#fff6e8", outline(1.5))
        a.path("M%s %s L%s %s L%s %s Z" % (f(x - 2), f(y - mast * 0.8), f(x - 2), f(y - 6), f(x - 22 * sc), f(y - 6)),
               hsl(s.accent(hue), 0.5, 0.6), outline(1.5))
        a.line(x - 24 * sc, y + 16 * sc, x + 24 * sc, y + 16 * sc, "#3a2a3a", 2, ' stroke-opacity="0.4"')
    # The pier on the left, a post a beat.
    a.rect(-10, 176, 110, 8, "#5a3a2a", outline(1.5))
    for k, wgt in enumerate(s.steps(5)):
        a.rect(4 + k * 20, 176, 6, 30 + 10 * wgt, "#4a2a1a", outline(1))


def s_paper_kites(a, s):
    hue = 205
    sky(a, s, hue, 0.5)
    h = s.heights(17)
    pts = ridge(a, h, 200, 50, hsl(120, 0.3, 0.28))
    ridge(a, h[::-1], 214, 20, hsl(125, 0.35, 0.22))
    hill = pts[len(pts) // 2]
    # Kites of paper on the wind, each string back to the hill.
    for k, wgt in enumerate(s.steps(4)):
        kx = 110 + k * 90
        ky = 40 + 50 * ((k * 5) % 3) / 2.0 - 20 * wgt
        col = hsl(s.accent(hue) + k * 70, 0.75, 0.58)
        a.path("M%s %s Q%s %s %s %s" % (f(kx), f(ky + 26), f(kx - 30), f(ky + 110), f(hill[0]), f(hill[1])), "none",
               ' stroke="#ffffff" stroke-width="1" stroke-opacity="0.8"')
        tilt = (k - 1.5) * 0.2
        c, sn = math.cos(tilt), math.sin(tilt)

        def p(dx, dy):
            return "%s %s" % (f(kx + dx * c - dy * sn), f(ky + dx * sn + dy * c))
        a.path("M%s L%s L%s L%s Z" % (p(0, -26), p(18, 0), p(0, 26), p(-18, 0)), col, outline(1.5))
        a.path("M%s L%s M%s L%s" % (p(0, -26), p(0, 26), p(-18, 0), p(18, 0)), "none",
               ' stroke="#1b2230" stroke-width="1" stroke-opacity="0.6"')
        a.path("M%s L%s L%s Z" % (p(0, -26), p(18, 0), p(0, 0)), "#ffffff", ' opacity="0.3"')
        tail = "M" + p(0, 26)
        for j in range(4):
            tail += " Q%s %s" % (p(8 if j % 2 else -8, 34 + j * 10), p(0, 40 + j * 10))
        a.path(tail, "none", ' stroke="%s" stroke-width="2"' % col)
        for j in range(3):
            a.path("M%s L%s L%s Z" % (p(-4, 36 + j * 12), p(4, 36 + j * 12), p(0, 42 + j * 12)), col)
    a.circle(hill[0], hill[1] - 6, 5, "#1b2230")
    a.line(hill[0], hill[1] - 2, hill[0], hill[1] + 10, "#1b2230", 3)


def s_cobalt_rain(a, s):
    hue = 222
    sky(a, s, hue, 0.75)
    h = s.heights(20)
    x = 0
    for i, v in enumerate(h):
        w = 24
        top = 110 - 60 * v
        a.path("M%s %s L%s %s L%s 216 L%s 216 Z" % (f(x), f(top), f(x + w), f(top + (6 if i % 3 == 0 else 0)),
                                                     f(x + w), f(x)), hsl(hue, 0.5, 0.16 + 0.04 * (i % 2)))
        for wy in range(int(top) + 8, 200, 12):
            if s.rng.random() < 0.22:
                a.rect(x + 6, wy, 5, 6, "#9cc9f5", ' opacity="0.7"')
        x += w
    a.rect(0, 180, W, 120, a.lin([(0, hsl(hue, 0.6, 0.2)), (1, hsl(hue, 0.6, 0.08))]))
    # Rain, slanted by the tempo, its streaks as long as the beat is loud.
    slant = 0.15 + 0.35 * s.energy
    w = s.steps(64)
    for k in range(90):
        x0 = s.rng.uniform(-40, 500)
        y0 = s.rng.uniform(-10, 210)
        ln = 10 + 18 * w[k % 64]
        a.line(x0, y0, x0 - ln * slant, y0 + ln, "#bfe3ff", 1.2, ' stroke-opacity="0.55"')
    # The umbrella, the one warm thing.
    cx, cy = 240, 150
    a.path("M%s %s A60 44 0 0 1 %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx - 60), f(cy), f(cx + 60), f(cy), f(cx + 45), f(cy - 10), f(cx + 30), f(cy), f(cx + 15), f(cy - 10),
        f(cx), f(cy), f(cx - 15), f(cy - 10), f(cx - 30), f(cy), f(cx - 45), f(cy - 10), f(cx - 60), f(cy)),
        hsl(355, 0.75, 0.5), outline(2))
    a.path("M%s %s Q%s %s %s %s" % (f(cx - 30), f(cy - 38), f(cx - 40), f(cy - 20), f(cx - 30), f(cy)), "none",
           ' stroke="#ffffff" stroke-width="3" stroke-opacity="0.5"')
    a.line(cx, cy - 44, cx, cy + 50, LINE, 3)
    a.path("M%s %s Q%s %s %s %s" % (f(cx), f(cy + 50), f(cx + 10), f(cy + 60), f(cx + 14), f(cy + 48)), "none",
           ' stroke="%s" stroke-width="3"' % LINE)
    for k in range(5):
        a.line(cx - 60 + k * 4, 230 + k * 6, cx + 60 - k * 4, 230 + k * 6, "#e74c3c", 2, ' stroke-opacity="0.25"')


def s_lantern_walk(a, s):
    hue = 250
    sky(a, s, hue, 0.45)
    stars(a, s, 10, 60)
    h = s.heights(17)
    ridge(a, h, 150, 30, hsl(hue, 0.3, 0.3))
    # A footbridge over a stream and the lanterns strung along the walk.
    a.rect(0, 160, W, 140, a.lin([(0, hsl(hue, 0.35, 0.24)), (1, hsl(hue, 0.4, 0.12))]))
    a.path("M60 200 Q240 120 420 200", "none", ' stroke="#8a4a2a" stroke-width="10"')
    a.path("M60 200 Q240 120 420 200", "none", ' stroke="#c8703a" stroke-width="5"')
    for k in range(9):
        t = k / 8.0
        x = 60 + 360 * t
        y = 200 - 80 * 4 * t * (1 - t) * 0.5
        a.line(x, y, x, y - 26, "#8a4a2a", 3)
    a.path("M52 174 Q240 94 428 174", "none", ' stroke="#8a4a2a" stroke-width="4"')
    string = [(20 + k * 55, 40 + 18 * math.sin(k * 1.3)) for k in range(9)]
    a.path(smooth(string), "none", ' stroke="#1b2230" stroke-width="1.5"')
    for k, wgt in enumerate(s.steps(9)):
        x, y = string[k]
        r = 9 + 7 * wgt
        col = hsl(s.accent(30) + k * 12, 0.85, 0.6)
        a.glow(x, y + r, r * 3, col, 0.6)
        a.path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(x), f(y), f(x + r * 1.3), f(y), f(x + r * 1.3), f(y + 2 * r), f(x), f(y + 2 * r),
            f(x - r * 1.3), f(y + 2 * r), f(x - r * 1.3), f(y), f(x), f(y)), col, outline(1.5))
        a.line(x, y, x, y + 2 * r, "#1b2230", 1, ' stroke-opacity="0.5"')
    for k in range(6):
        a.line(150 + k * 40, 200 + k % 2 * 4, 170 + k * 40, 200 + k % 2 * 4, "#fff2b0", 2, ' stroke-opacity="0.4"')


def s_velvet_engine(a, s):
    hue = 338
    t, b = sky(a, s, hue, 0.5)
    # Velvet folds behind, drawn by the lead's line.
    h = s.heights(13)
    for k, v in enumerate(h):
        x = k * 40
        a.path("M%s 0 Q%s 110 %s 216 L%s 216 Q%s 110 %s 0 Z" % (f(x), f(x + 10 + 20 * v), f(x), f(x + 40),
                                                                  f(x + 30 + 20 * v), f(x + 40)),
               hsl(hue, 0.5, 0.10 + 0.08 * v), ' opacity="0.9"')
    # The engine: a streamlined nose, its lamp lit, chrome bands.
    for k in range(6):
        a.line(0, 120 + k * 14, 180, 120 + k * 14, "#ffffff", 2, ' stroke-opacity="%s"' % f(0.1 + 0.05 * k))
    body = "M40 206 L40 120 C40 70 120 50 220 56 C320 60 380 110 396 176 L404 206 Z"
    a.path(body, a.lin([(0, hsl(hue, 0.55, 0.5)), (0.5, hsl(hue, 0.6, 0.32)), (1, hsl(hue, 0.6, 0.18))]), outline(2.5))
    for y in (150, 164, 178):
        a.path("M60 %d L%s %d" % (y, f(340 + (y - 150) * 0.8), y), "none", ' stroke="#e8eef5" stroke-width="3"')
    a.circle(330, 112, 24, "#fff6d8", outline(2))
    a.glow(330, 112, 90, "#fff2b0", 0.6)
    a.path("M80 70 C140 58 220 56 280 70", "none", ' stroke="#ffffff" stroke-width="3" stroke-opacity="0.45"')
    for k, wgt in enumerate(s.steps(6)):
        cx = 90 + k * 50
        a.circle(cx, 212, 20, "#2a2a30", outline(2))
        a.circle(cx, 212, 8, "#c8d0da", outline(1.5))
        ang = wgt * math.pi
        a.line(cx, 212, cx + 18 * math.cos(ang), 212 + 18 * math.sin(ang), "#c8d0da", 3)


def s_north_star_drive(a, s):
    hue = 226
    sky(a, s, hue, 0.6)
    stars(a, s, 40, 150)
    # The north star, large and steady over the road.
    a.glow(240, 46, 70, "#bfe3ff", 0.8)
    star4(a, 240, 46, 30, "#ffffff")
    star4(a, 240, 46, 14, "#ffffff", ' transform="rotate(45 240 46)" opacity="0.7"')
    h = s.heights(17)
    ridge(a, h, 160, 44, hsl(hue, 0.35, 0.14))
    ridge(a, h[6:] + h[:6], 200, 30, hsl(hue, 0.4, 0.08))
    # The road winds through the hills, a car's lights on it.
    road = [(480, 230), (330, 200), (250, 186), (200, 172), (240, 160), (262, 154)]
    a.path(smooth(road), "none", ' stroke="#3a3f4a" stroke-width="16" stroke-linecap="round"')
    a.path(smooth(road), "none", ' stroke="#f0c419" stroke-width="1.5" stroke-dasharray="6 6"')
    cx, cy = 310, 196
    a.path("M%s %s L%s %s" % (f(cx), f(cy), f(180), f(150)), "none",
           ' stroke="#fff6d8" stroke-width="30" stroke-opacity="0.18" stroke-linecap="round"')
    a.rect(cx - 14, cy - 10, 34, 14, "#c0392b", outline(1.5) + ' rx="4"')
    a.circle(cx - 12, cy - 2, 3, "#fff6d8")
    a.circle(cx + 18, cy - 2, 2.5, "#ff4a3a")


def s_midnight_ferry(a, s):
    hue = 198
    sky(a, s, hue, 0.5)
    stars(a, s, 24, 100)
    a.circle(110, 54, 20, "#f5f5f5")
    a.circle(118, 48, 18, s.sky(hue, 0.5)[0])
    # The far shore's lights, their heights from the lead.
    h = s.heights(30)
    for k, v in enumerate(h):
        x = 180 + k * 10
        a.rect(x, 160 - 30 * v, 8, 30 * v + 4, hsl(hue, 0.3, 0.14))
        if k % 2 == 0:
            a.circle(x + 4, 156 - 30 * v, 1.5, "#f0c419")
    a.rect(0, 164, W, 136, a.lin([(0, hsl(hue, 0.5, 0.16)), (1, hsl(hue, 0.6, 0.05))]))
    for k in range(8):
        a.line(100 - k * 6, 170 + k * 6, 120 + k * 6, 170 + k * 6, "#f5f5f5", 2, ' stroke-opacity="%s"' % f(0.6 - k * 0.06))
    # The ferry, its portholes lit a beat each.
    hull = "M120 190 L380 190 L360 214 L140 214 Z"
    a.path(hull, "#e8eef5", outline(2))
    a.rect(160, 170, 170, 22, "#c8d0da", outline(2))
    a.rect(200, 154, 90, 18, "#c8d0da", outline(2))
    a.rect(250, 138, 14, 18, hsl(s.accent(hue), 0.6, 0.5), outline(1.5))
    for k, wgt in enumerate(s.steps(10)):
        col = "#f0c419" if wgt > 0.3 else "#4a5563"
        a.circle(150 + k * 23, 200, 4, col, outline(1))
        if wgt > 0.3:
            a.line(150 + k * 23, 218, 150 + k * 23, 232 + 10 * wgt, "#f0c419", 3, ' stroke-opacity="0.4"')
    for k in range(6):
        a.rect(168 + k * 26, 176, 14, 10, "#f0c419" if (k + s.fifths) % 3 else "#6a7890", outline(1))


def s_copper_sky(a, s):
    hue = 24
    sky(a, s, 210, 0.4)
    # Bands of copper cloud over the mesas.
    for k in range(5):
        y = 20 + k * 26
        col = hsl(hue + k * 6, 0.75, 0.45 + k * 0.06)
        a.path("M-10 %s Q120 %s 240 %s T490 %s L490 %s Q360 %s 240 %s T-10 %s Z" % (
            f(y), f(y - 12), f(y + 4), f(y), f(y + 14), f(y + 22), f(y + 12), f(y + 14)), col, ' opacity="0.85"')
    a.hue = hue
    a.glow(360, 130, 90, "#ffd28a", 0.9)
    a.circle(360, 134, 26, "#fff2c0")
    h = s.heights(6)
    # Mesas: flat tops at the lead's heights, the far row paler.
    for row, (base, lift, light) in enumerate(((176, 40, 0.42), (206, 80, 0.22))):
        x = -30 + row * 40
        for i, v in enumerate(h if row else h[::-1]):
            w = 70 + 60 * s.rhythm[(i * 5 + row) % len(s.rhythm)]
            top = base - 14 - lift * v
            a.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x), f(base + 10), f(x + 14), f(top), f(x + w - 18), f(top),
                                                      f(x + w), f(base + 10)), hsl(hue - 10, 0.5, light))
            a.rect(x + 14, top, w - 32, 3, hsl(hue, 0.8, 0.62), ' opacity="0.7"')
            x += w + 10 + 20 * row
    a.rect(0, 200, W, 100, hsl(hue - 5, 0.5, 0.16))
    for k in range(3):
        bx = 140 + k * 26
        a.path("M%s %s q6 -5 12 0 q6 -5 12 0" % (f(bx), f(70 + k * 8)), "none", ' stroke="#1b2230" stroke-width="2"')


def s_snow_market(a, s):
    hue = 208
    sky(a, s, hue, 0.4)
    a.rect(0, 170, W, 130, "#eef4fa")
    # Stalls under snow, their lights warm, their bells strung between.
    for k in range(4):
        x = 20 + k * 114
        col = "#c0392b" if k % 2 == 0 else "#1f7a34"
        a.rect(x + 6, 120, 88, 80, "#6a4a2a", outline(2))
        a.rect(x + 14, 134, 72, 40, "#fff2b0", outline(1.5))
        a.glow(x + 50, 154, 60, "#ffd28a", 0.6)
        for j in range(4):
            a.path("M%s 100 L%s 100 L%s 124 L%s 124 Z" % (f(x + j * 25), f(x + j * 25 + 25), f(x + j * 25 + 25),
                                                          f(x + j * 25)), col if j % 2 == 0 else "#fff6e8", outline(1.5))
        a.path("M%s 102 Q%s 84 %s 102 Z" % (f(x - 4), f(x + 50), f(x + 104)), "#ffffff", outline(1.5))
        for j in range(3):
            a.rect(x + 22 + j * 20, 160, 12, 14, hsl(s.accent(hue) + j * 60 + k * 20, 0.6, 0.55), outline(1))
    light, mid, deep = s.material()
    for k, wgt in enumerate(s.steps(8)):
        x = 40 + k * 57
        y = 60 + 10 * math.sin(k)
        a.line(x, 40, x, y, "#1b2230", 1)
        a.path("M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" % (
            f(x - 8), f(y + 14), f(x - 8), f(y), f(x + 8), f(y), f(x + 8), f(y + 14), f(x + 10), f(y + 16),
            f(x + 4), f(y + 18), f(x - 4), f(y + 18), f(x - 10), f(y + 16)), "#f0c419", outline(1.5))
        a.circle(x, y + 18, 2.5, "#b8860b")
    a.path("M0 40 Q120 52 240 40 T480 40", "none", ' stroke="#1b2230" stroke-width="1.5"')
    for k in range(int(40 + 30 * s.energy)):
        x, y = s.rng.uniform(0, W), s.rng.uniform(0, 216)
        a.circle(x, y, s.rng.choice((1.2, 1.8, 2.5)), "#ffffff", ' opacity="0.9"')


def s_glass_river(a, s):
    hue = 172
    sky(a, s, 205, 0.5)
    h = s.heights(17)
    a.hue = hue
    ridge(a, h, 130, 40, hsl(150, 0.3, 0.45))
    ridge(a, h[::-1], 160, 30, hsl(140, 0.35, 0.35))
    a.rect(0, 160, W, 140, hsl(130, 0.4, 0.3))
    # The river winds from the far hills, its water cut in facets.
    river = "M236 140 C250 150 200 160 190 176 C170 200 300 200 320 230 L420 300 L60 300 C160 240 100 210 140 184 " \
            "C160 166 230 152 226 140 Z"
    a.path(river, a.lin([(0, hsl(hue, 0.6, 0.75)), (1, hsl(hue + 20, 0.7, 0.45))]), outline(2))
    for k, wgt in enumerate(s.steps(12)):
        x = 150 + (k % 4) * 40 + s.rng.uniform(-10, 10)
        y = 170 + (k // 4) * 18
        sz = 6 + 8 * wgt
        a.path("M%s %s L%s %s L%s %s Z" % (f(x), f(y - sz), f(x + sz), f(y + sz * 0.6), f(x - sz), f(y + sz * 0.4)),
               "#ffffff", ' opacity="%s"' % f(0.25 + 0.4 * wgt))
    for x in (60, 100, 380, 420):
        a.path("M%s 176 L%s 130 L%s 176 Z" % (f(x - 12), f(x), f(x + 12)), hsl(150, 0.4, 0.22), outline(1.5))


def s_neon_orchard(a, s):
    hue = 290
    sky(a, s, hue, 0.6)
    # A striped sun sinking behind the orchard.
    a.glow(240, 120, 130, "#ff4fd8", 0.4)
    sun = a.lin([(0, "#fff2b0"), (1, "#ff4f9a")])
    a.circle(240, 110, 56, sun)
    for k in range(5):
        a.rect(180, 120 + k * 9, 120, 3 + k * 0.6, s.sky(hue, 0.6)[1])
    a.rect(0, 160, W, 140, "#12061e")
    grid = hsl(s.accent(hue), 0.9, 0.6)
    for k in range(-8, 9):
        a.line(240, 160, 240 + k * 70, 300, grid, 1.5, ' stroke-opacity="0.7"')
    for k in range(7):
        y = 160 + 140 * ((k + 1) / 7.0) ** 2
        a.line(0, y, W, y, grid, 1.5, ' stroke-opacity="0.7"')
    # Trees drawn in light, their fruit lit on the beat.
    for k, x in enumerate((70, 150, 330, 410)):
        base = 170 + (k % 2) * 12
        a.line(x, base, x, base - 50, "#4fd2e8", 3)
        a.circle(x, base - 70, 32, "none", ' stroke="#4fd2e8" stroke-width="3"')
        a.glow(x, base - 70, 40, "#4fd2e8", 0.25)
        for j, wgt in enumerate(s.steps(5)):
            ang = j * 1.25 + k
            fx, fy = x + 18 * math.cos(ang), base - 70 + 18 * math.sin(ang)
            if wgt > 0.2:
                a.glow(fx, fy, 10, "#ff4fd8", 0.8)
                a.circle(fx, fy, 4, "#ffd6ff")


def s_last_summer_fair(a, s):
    hue = 28
    sky(a, s, 230, 0.5)
    a.hue = hue
    # The wheel, its cars on the beat, the tents below.
    cx, cy, r = 320, 110, 78
    a.line(cx - 40, 216, cx, cy, "#3a2a3a", 5)
    a.line(cx + 40, 216, cx, cy, "#3a2a3a", 5)
    a.circle(cx, cy, r, "none", ' stroke="#3a2a3a" stroke-width="4"')
    a.circle(cx, cy, r - 10, "none", ' stroke="#3a2a3a" stroke-width="2"')
    n = 8 + 4 * (s.meter == 3)
    for k, wgt in enumerate(s.steps(n)):
        ang = k * 2 * math.pi / n
        x, y = cx + r * math.cos(ang), cy + r * math.sin(ang)
        a.line(cx, cy, x, y, "#3a2a3a", 1.5)
        a.glow(x, y, 10 + 6 * wgt, "#ffd28a", 0.8)
        a.rect(x - 7, y, 14, 10, hsl(s.accent(hue) + k * 30, 0.7, 0.55), outline(1.2) + ' rx="2"')
    a.circle(cx, cy, 7, "#f0c419", outline(1.5))
    for k, (x, w, col) in enumerate(((30, 120, "#c0392b"), (150, 100, "#2f7dd1"), (400, 90, "#c0392b"))):
        a.path("M%s 216 L%s 160 L%s 130 L%s 160 L%s 216 Z" % (f(x), f(x), f(x + w / 2), f(x + w), f(x + w)),
               "#fff6e8", outline(2))
        for j in range(3):
            a.path("M%s 160 L%s 130 L%s 160 Z" % (f(x + j * w / 3), f(x + w / 2), f(x + (j + 0.5) * w / 3)), col)
        a.rect(x + w / 2 - 12, 180, 24, 36, "#3a2a1a")
    # Bunting across the top.
    for k in range(14):
        x = k * 36
        a.path("M%s 14 L%s 14 L%s 34 Z" % (f(x), f(x + 30), f(x + 15)), hsl(k * 47, 0.7, 0.58), outline(1))
    a.path("M0 14 L480 14", "none", ' stroke="#1b2230" stroke-width="1.5"')
    a.glow(120, 70, 30, "#ff6a9a", 0.9)
    for k in range(10):
        ang = k * math.pi / 5
        a.line(120, 70, 120 + 26 * math.cos(ang), 70 + 26 * math.sin(ang), "#ffd6e0", 2)


def s_clockwork_bloom(a, s):
    hue = 40
    sky(a, s, 250, 0.3)
    a.hue = hue
    # Brass gears turning into each other, their sizes on the drums.
    brass = a.lin([(0, "#fff2b0"), (0.5, "#d0a040"), (1, "#8a6014")], 0, 0, 1, 1)
    w = s.steps(4)
    for k, (cx, cy, r) in enumerate(((130, 120, 60), (232, 96, 40), (318, 140, 56), (210, 190, 34))):
        r *= 0.85 + 0.3 * w[k]
        teeth = 10 + k * 2
        a.path(gear(cx, cy, r, teeth, turn=k * 0.3), brass, outline(2))
        a.circle(cx, cy, r * 0.55, "#6a4a14", outline(1.5))
        a.circle(cx, cy, r * 0.2, "#fff2b0", outline(1.5))
        # Flowers open from the gears.
        petals = 5 + k
        col = hsl(s.accent(hue) + k * 30, 0.7, 0.62)
        for j in range(petals):
            ang = j * 2 * math.pi / petals
            px, py = cx + r * 0.36 * math.cos(ang), cy + r * 0.36 * math.sin(ang)
            a.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"%s/>' % (
                f(px), f(py), f(r * 0.22), f(r * 0.1), col, f(math.degrees(ang)), f(px), f(py), outline(1)))
        a.circle(cx, cy, r * 0.12, "#f0c419", outline(1))
    # A clock hand ticking over it all.
    a.line(380, 60, 420, 30, "#1b2230", 4, ' stroke-linecap="round"')
    a.circle(380, 60, 30, "none", ' stroke="#d0a040" stroke-width="3"')
    for k in range(12):
        ang = k * math.pi / 6
        a.line(380 + 24 * math.cos(ang), 60 + 24 * math.sin(ang), 380 + 28 * math.cos(ang), 60 + 28 * math.sin(ang),
               "#d0a040", 2)


def s_practice_loop(a, s):
    hue = 190
    sky(a, s, hue, 0.45)
    # A keyboard across the bottom, the loop's ribbon over it.
    a.rect(0, 150, W, 66, "#fffaf0", outline(2))
    for k in range(25):
        a.line(k * 20, 150, k * 20, 216, "#1b2230", 1.5)
    for k in range(25):
        if k % 7 in (0, 1, 3, 4, 5):
            a.rect(k * 20 + 13, 150, 12, 38, "#1b2230")
    h = s.heights(9)
    pts = []
    for k in range(41):
        t = k / 40.0 * 2 * math.pi
        x = 240 + 150 * math.sin(t)
        y = 80 + 44 * math.sin(2 * t) / 1.0 - 10 * h[int(k / 5)]
        pts.append((x, y))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    light, mid, deep = s.material()
    a.path(d, "none", ' stroke="%s" stroke-width="16" stroke-linejoin="round"' % hsl(s.accent(hue), 0.65, 0.5))
    a.path(d, "none", ' stroke="#ffffff" stroke-width="4" stroke-opacity="0.6" stroke-linejoin="round"')
    # A metronome beside it.
    a.path("M400 140 L420 60 L440 140 Z", "#8a5a2a", outline(2))
    a.line(420, 130, 430, 70, "#f0c419", 3)
    a.circle(427, 86, 5, "#f0c419", outline(1))


def s_short_run(a, s):
    hue = 145
    sky(a, s, 230, 0.5)
    a.hue = hue
    for x in (60, 420):
        a.rect(x - 3, 20, 6, 100, "#4a5563")
        a.rect(x - 20, 14, 40, 16, "#e8eef5", outline(1.5))
        a.glow(x, 22, 60, "#fff6d8", 0.5)
    a.rect(0, 110, W, 190, hsl(140, 0.35, 0.25))
    # Lanes curving round, four hurdles for four bars.
    for k in range(6):
        r = 120 + k * 40
        a.path("M%s 300 Q%s 120 %s 110" % (f(-40 + k * 20), f(60 + k * 30), f(480)), "none",
               ' stroke="%s" stroke-width="%s"' % ("#c0503a" if k < 5 else "#ffffff", f(34 if k < 5 else 2)))
    for k in range(6):
        a.path("M%s 300 Q%s 120 %s 104" % (f(-58 + k * 38), f(48 + k * 34), f(480)), "none",
               ' stroke="#ffffff" stroke-width="2"')
    for k in range(4):
        x = 150 + k * 70
        y = 170 - k * 14
        a.rect(x - 20, y, 40, 5, "#ffffff", outline(1.2))
        a.line(x - 18, y, x - 18, y + 20 - k * 3, "#ffffff", 2.5)
        a.line(x + 18, y, x + 18, y + 20 - k * 3, "#ffffff", 2.5)
    a.rect(430, 108, 50, 14, "#ffffff")
    for k in range(5):
        a.rect(430 + k * 10, 108 + (k % 2) * 7, 10, 7, "#1b2230")


def s_violet_steps(a, s):
    hue = 272
    sky(a, s, hue, 0.55)
    stars(a, s, 20, 110)
    a.circle(380, 60, 22, "#f5eefc")
    a.glow(380, 60, 60, "#d8b8ff", 0.5)
    # Steps rising in threes (a waltz), each lit as the bar's first beat.
    for k in range(9):
        x = 50 + k * 40
        y = 210 - k * 16 - (k // s.meter) * 6
        lit = k % s.meter == 0
        a.rect(x, y, 44, 216 - y, hsl(hue, 0.45, 0.22 + 0.03 * (k % s.meter)), outline(1.5))
        a.rect(x, y, 44, 5, hsl(hue, 0.6, 0.72 if lit else 0.5))
        if lit:
            a.glow(x + 22, y, 30, "#e0c8ff", 0.6)
    # Two dancers' steps marked as circles on the stairs.
    h = s.heights(9)
    for k in range(9):
        if k % s.meter != 1:
            continue
        x = 50 + k * 40 + 22
        y = 210 - k * 16 - (k // s.meter) * 6 - 30 - 20 * h[k]
        a.circle(x, y, 10, "none", ' stroke="#ffffff" stroke-width="2" stroke-opacity="0.7"')
        a.circle(x, y, 3, "#ffffff")


def s_glass_orchard(a, s):
    hue = 160
    sky(a, s, 195, 0.5)
    a.hue = hue
    a.rect(0, 176, W, 124, hsl(120, 0.3, 0.55))
    # Glass trees: faceted crowns, bells of crystal, spaced in fifths.
    for k, x in enumerate((80, 200, 320, 430)):
        base = 196 - (k % 2) * 10
        a.line(x, base, x, base - 60, "#6a4a2a", 5)
        crown = [(x, base - 140), (x + 50, base - 90), (x + 34, base - 52), (x - 34, base - 52), (x - 50, base - 90)]
        a.path("M" + " L".join("%s %s" % (f(px), f(py)) for px, py in crown) + " Z",
               hsl(hue + k * 12, 0.55, 0.7), ' opacity="0.75"' + outline(2))
        for i in range(len(crown)):
            a.line(x, base - 90, crown[i][0], crown[i][1], "#ffffff", 1, ' stroke-opacity="0.7"')
        a.path("M%s %s L%s %s L%s %s Z" % (f(x), f(base - 140), f(x - 50), f(base - 90), f(x), f(base - 90)),
               "#ffffff", ' opacity="0.35"')
        for j, wgt in enumerate(s.steps(3)):
            bx = x - 26 + j * 26
            by = base - 50 + 8 * (j % 2)
            a.line(bx, base - 56, bx, by, "#ffffff", 1)
            a.path("M%s %s C%s %s %s %s %s %s L%s %s Z" % (f(bx - 6), f(by + 12), f(bx - 6), f(by), f(bx + 6), f(by),
                                                           f(bx + 6), f(by + 12), f(bx - 6), f(by + 12)),
                   "#e8fbff", outline(1.2))
            if wgt > 0.3:
                star4(a, bx + 9, by, 5, "#ffffff")


def s_paper_moon(a, s):
    hue = 40
    sky(a, s, 215, 0.5)
    a.hue = hue
    # A paper moon on a string, paper hills cut in layers, lanterns.
    a.line(300, 0, 300, 34, "#1b2230", 1.5)
    a.path("M300 34 A46 46 0 1 0 346 92 A36 36 0 1 1 300 34 Z", "#f5e6b8", outline(2))
    a.path("M300 34 A46 46 0 1 0 346 92 A36 36 0 1 1 300 34 Z", "none",
           ' stroke="#d0b070" stroke-width="1" stroke-dasharray="3 4" transform="translate(4 4)"')
    h = s.heights(17)
    for k in range(3):
        col = hsl(hue - 10 + k * 10, 0.45, 0.62 - k * 0.12)
        hs = h[k * 4:] + h[:k * 4]
        ridge(a, hs, 160 + k * 22, 40 - k * 8, darker(col, 0.3), extra=' transform="translate(3 4)" opacity="0.5"')
        ridge(a, hs, 160 + k * 22, 40 - k * 8, col)
    for k, wgt in enumerate(s.steps(5)):
        x = 80 + k * 80
        y = 120 + 10 * (k % 2)
        a.line(x, y - 16, x, y - 30, "#1b2230", 1)
        a.rect(x - 10, y - 16, 20, 26 + 6 * wgt, "#e74c3c", outline(1.5) + ' rx="8"')
        a.glow(x, y, 22, "#ffd28a", 0.5)
    a.circle(200, 170, 5, "#1b2230")
    a.path("M200 175 L196 190 M200 178 L208 184 M198 190 L192 200 M198 190 L206 198", "none",
           ' stroke="#1b2230" stroke-width="3" stroke-linecap="round"')


def s_quiet_harbor(a, s):
    hue = 214
    sky(a, s, hue, 0.5)
    stars(a, s, 30, 120)
    h = s.heights(17)
    for k in range(4):
        hs = h[k * 3:] + h[:k * 3]
        pts = ridge(a, hs, 176 + k * 12, 10, hsl(hue, 0.45, 0.16 - k * 0.025))
        a.path(smooth(pts), "none", ' stroke="#9cc9f5" stroke-width="1.5" stroke-opacity="%s"' % f(0.5 - k * 0.1))
    # The waves roll low, by the lead; a lighthouse on its rock sweeps them.
    a.add('<g transform="translate(-56 0)">')
    a.path("M344 218 C348 198 372 190 392 192 C414 190 436 200 440 218 Z", "#2a3038", outline(2))
    a.path("M370 210 L380 90 L404 90 L414 210 Z", "#e8eef5", outline(2))
    for y in (120, 160):
        left, right = (lambda yy: 380 - (yy - 90) / 12.0), (lambda yy: 404 + (yy - 90) / 12.0)
        a.path("M%s %d L%s %d L%s %d L%s %d Z" % (f(left(y)), y, f(right(y)), y, f(right(y + 16)), y + 16,
                                                  f(left(y + 16)), y + 16), "#c0392b")
    a.rect(376, 74, 32, 18, "#f0c419", outline(2))
    a.path("M372 74 L392 58 L412 74 Z", "#c0392b", outline(2))
    a.path("M392 82 L0 40 L0 120 Z", a.lin([(0, "#fff2b0", 0.5), (1, "#fff2b0", 0)], 1, 0, 0, 0))
    a.glow(392, 82, 40, "#fff2b0", 0.9)
    a.add('</g>')
    # A moored boat and the pier.
    a.path("M120 176 L200 176 L190 190 L130 190 Z", "#6a4a2a", outline(1.5))
    a.line(160, 176, 160, 130, "#1b2230", 2)
    a.path("M160 134 L190 170 L160 170 Z", "#c8d0da", outline(1.5))
    a.rect(-10, 192, 90, 7, "#4a3a2a", outline(1.5))
    for k in range(4):
        a.rect(6 + k * 22, 192, 5, 24, "#3a2a1a", outline(1))


def s_landscape(a, s, hue=None):
    """A song without a scene of its own: hills drawn by its lead under the
    light of its mode, lights spaced by its drums."""
    hue = (200 + 30 * s.fifths) % 360 if hue is None else hue
    sky(a, s, hue)
    if s.dark():
        stars(a, s, 24, 120)
        a.circle(340, 70, 20, "#f5f5f5")
    else:
        a.glow(340, 70, 80, "#fff6d8", 0.8)
        a.circle(340, 70, 22, "#fff6d8")
    h = s.heights(21)
    for k in range(3):
        ridge(a, h[k * 4:] + h[:k * 4], 150 + k * 26, 50 - k * 10, hsl(hue + 10 * k, 0.35, 0.36 - k * 0.1))
    for k, wgt in enumerate(s.steps(12)):
        if wgt > 0.3:
            a.glow(40 + k * 36, 200 - 20 * wgt, 8 + 8 * wgt, hsl(s.accent(hue), 0.8, 0.65), 0.9)


def scene_of(res):
    fn = globals().get("s_" + res)
    return fn if fn is not None else s_landscape


def cover(s):
    """The cover's drawing, the hue of its sky (the scene's colour) and the
    scene itself before the band (its definitions and shapes), which the
    backdrop draws again."""
    a = Art(W, H)
    a.hue = (200 + 30 * s.fifths) % 360
    a.sky = s.sky(a.hue)
    scene_of(s.res)(a, s)
    scene = (list(a.defs), list(a.body), a.n)
    band(a, s, a.hue)
    return (a.hue, a.sky), a.svg("The cover of %s, drawn from %s by scripts/gen_cover_art.py." %
                                 (escape(s.title), os.path.basename(s.path))), scene


def backdrop(s, palette, scene):
    """The PaPa scene's backdrop: the cover's own scene, without its band,
    filling the play field and sunk into the distance behind the rings (a
    veil of the sky's deep colour, haze over its lower part, soft lights
    at several depths and a dark edge) so the notes over it lead while the
    song keeps the place its cover shows."""
    w, h = BACKDROP
    a = Art(w, h)
    defs, body, n = scene
    # The scene's gradients keep their names; the backdrop's own follow them.
    a.n = n
    a.defs = list(defs)
    hue, (top, bottom) = palette
    acc = s.accent(hue)
    # The scene above the band (480 x 216) fills the backdrop's height; its
    # middle, where the cover keeps its subject, is kept across the width.
    k = h / float(BAND_TOP)
    a.add('<g transform="translate(%s 0) scale(%s)">' % (f((w - W * k) / 2), f(k)))
    a.body.extend(body)
    a.add('</g>')
    deep = darker(bottom, 0.6)
    a.rect(0, 0, w, h, deep, ' opacity="0.1"')
    a.rect(0, h * 0.6, w, h * 0.4, a.lin([(0, deep, 0), (1, darker(top, 0.7), 0.4)]))
    # Soft lights floating at several depths, smaller the farther.
    for _ in range(int(6 + 8 * s.energy)):
        depth = s.rng.random()
        x, y = s.rng.uniform(0, w), s.rng.uniform(h * 0.08, h * 0.7)
        a.glow(x, y, 10 + 40 * depth, hsl(acc + s.rng.uniform(-30, 30), 0.7, 0.65), 0.1 + 0.25 * depth)
    a.rect(0, 0, w, h, a.rad(w / 2, h / 2, w * 0.75, [(0.6, "#000000", 0), (1, "#000000", 0.4)]))
    return a.svg("The PaPa backdrop of %s, drawn from %s by scripts/gen_cover_art.py." %
                 (escape(s.title), os.path.basename(s.path)))


def description(res):
    lines = ["# The pictures of %s, written by scripts/gen_cover_art.py." % res]
    for name, w, h in SIZES:
        lines.append("page %s %d %d #11161dff jpeg" % (name, w, h))
        lines.append("svg 0 0 %s.svg %d %d cover" % (res, w, h))
    # The scene's background sprite is one 480 x 320 picture.
    lines.append("page ipad 480 320 #11161dff jpeg")
    lines.append("svg 0 0 %s_backdrop.svg 480 320" % res)
    return "\n".join(lines) + "\n"


# ---- tables and the command line ---------------------------------------

def read_rows(path):
    rows = []
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read().split("\n")
    except OSError as e:
        raise ArtError("%s: cannot read: %s" % (path, e.strerror))
    header = None
    for n, line in enumerate(text, 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = next(csv.reader([line]))
        if header is None:
            header = cells
            continue
        rows.append((n, dict(zip(header, cells))))
    return rows


def listed(songs, papa):
    """(res, title, table, line) of every listed song, the first row naming it."""
    out = {}
    for path in songs + papa:
        for n, row in read_rows(path):
            res = row.get("resName", "")
            if res and res not in out:
                out[res] = (row.get("name", res), path, n)
    return out


def safe_name(res):
    return bool(res) and all(c.isalnum() or c == "_" for c in res)


def take(argv, name):
    out, rest = [], []
    i = 0
    while i < len(argv):
        if argv[i] == name and i + 1 < len(argv):
            out.append(argv[i + 1])
            i += 2
        else:
            rest.append(argv[i])
            i += 1
    return out, rest


def main(argv):
    songs, argv = take(argv[1:], "--songs")
    papa, argv = take(argv, "--papa")
    music, argv = take(argv, "--music")
    out, argv = take(argv, "--out")
    try:
        every = listed(songs, papa)
        if argv[:1] == ["list"]:
            for res in every:
                if not safe_name(res):
                    raise ArtError("the tables list a song named %r, which is not a plain name" % res)
                print(res)
            return 0
        if len(argv) != 2 or argv[0] != "song" or not music or not out:
            print(__doc__, file=sys.stderr)
            return 2
        res = argv[1]
        if res not in every:
            raise ArtError("no song table lists %s" % res)
        title, table, line = every[res]
        score = os.path.join(music[0], res, res + ".score")
        if not os.path.isfile(score):
            raise ArtError("%s:%d lists the song %s, which has no score %s" % (table, line, res, score))
        s = Song(res, title, score)
        os.makedirs(out[0], exist_ok=True)
        palette, drawing, scene = cover(s)
        for name, text in ((res + ".svg", drawing), (res + "_backdrop.svg", backdrop(s, palette, scene)),
                           (res + ".sprite", description(res))):
            tmp = os.path.join(out[0], name + ".tmp")
            with open(tmp, "w", encoding="utf-8") as fh:
                fh.write(text)
            os.replace(tmp, os.path.join(out[0], name))
        return 0
    except (ArtError, songscore.ScoreError) as e:
        print("gen_cover_art.py: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
