#!/usr/bin/env python3
"""Writes the PaPa play field's sprite descriptions into
assets/sprites/bundle/data/res/papa/: the play field (sprite UID 74), the
hold slides' strips (75), the five hit clips (18, 65, 66, 67, 19) and the
resume count-down (34). The descriptions are committed; run this again only
to change the art.

    scripts/gen_papa_art.py

Every note kind has its own flat colour (tap cyan, slide orange, hold green,
hold slide pink), every grade too (perfect gold, great cyan, good green,
miss red); the marks, links and overlay take the PaPa accent.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "bundle", "data", "res", "papa")

ACCENT = "#9b59b6"
TAP, SLIDE, HOLD, HOLD_SLIDE = "#3fc1ff", "#f5a623", "#39b54a", "#e4405f"
PERFECT, GREAT, GOOD, MISS = "#f0c419", "#3fc1ff", "#39b54a", "#e74c3c"
DONE = "#6a7280"
WHITE = "#ffffff"


def c(rgb, alpha="ff"):
    return rgb + alpha


class Sheet:
    """Pages with a shelf packer, modules and key frames by index."""

    def __init__(self, header):
        self.lines = ["# " + l if l else "#" for l in header.strip().split("\n")]
        self.frames = {}  # index -> list of (module, x, y)
        self.page = None
        self.x = self.y = self.row = 0
        self.width = 0

    def new_page(self, name, w, h):
        self.lines.append("page %s %d %d" % (name, w, h))
        self.page, self.width = name, w
        self.x = self.y = self.row = 0

    def area(self, w, h):
        if self.x + w > self.width:
            self.x, self.y, self.row = 0, self.y + self.row + 2, 0
        at = (self.x, self.y)
        self.x += w + 2
        self.row = max(self.row, h)
        return at

    def module(self, name, w, h, draw):
        """draw(x, y) returns the drawing statements for the area at (x, y)."""
        x, y = self.area(w, h)
        self.lines.extend(draw(x, y))
        self.lines.append("module %s %d %d %d %d" % (name, x, y, w, h))
        return name

    def frame(self, index, *places):
        self.frames[index] = list(places)

    def anim(self, name, keys):
        self.anims = getattr(self, "anims", [])
        self.anims.append((name, keys))

    def write(self, path, count):
        out = list(self.lines) + [""]
        for i in range(count):
            places = self.frames.get(i)
            out.append("keyframe k%d" % i)
            for module, x, y in places or []:
                out.append("place %s %d %d" % (module, x, y))
        for name, keys in getattr(self, "anims", []):
            out.append("anim " + name)
            for k, d in keys:
                out.append("key k%d %d" % (k, d))
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")


def centred(sheet, index, module, w, h):
    sheet.frame(index, (module, -w // 2, -h // 2))


def ring(colour, size, thickness, dot=None):
    def draw(x, y):
        out = ["rborder %d %d %d %d %d %d %s" % (x, y, size, size, size // 2, thickness, c(colour))]
        if dot:
            r = size // 10
            out.append("disc %d %d %d %s" % (x + size // 2, y + size // 2, r, c(dot)))
        return out
    return draw


def ball(colour, size, rim=WHITE):
    def draw(x, y):
        r = size // 2
        return ["disc %d %d %d %s" % (x + r, y + r, r, c(rim)),
                "disc %d %d %d %s" % (x + r, y + r, r - 3, c(colour)),
                "disc %d %d %d %s" % (x + r - r // 3, y + r - r // 3, r // 4, c(WHITE, "90"))]
    return draw


def chevron_ball(colour, size):
    """A ball with a white chevron pointing up: a slide's body."""
    def draw(x, y):
        r = size // 2
        out = ["disc %d %d %d %s" % (x + r, y + r, r, c(WHITE)),
               "disc %d %d %d %s" % (x + r, y + r, r - 3, c(colour))]
        cx, top, legs = x + r, y + size // 4, size // 4
        for i in range(legs):
            out.append("fill %d %d 6 2 %s" % (cx - i - 3, top + i, c(WHITE)))
            out.append("fill %d %d 6 2 %s" % (cx + i - 3, top + i, c(WHITE)))
        return out
    return draw


def band(colour, w=16, h=16, edge=WHITE):
    """A mesh texture: u runs across (edges light), v along."""
    def draw(x, y):
        return ["fill %d %d %d %d %s" % (x, y, w, h, c(colour, "c0")),
                "fill %d %d %d %d %s" % (x, y, 3, h, c(edge, "e0")),
                "fill %d %d %d %d %s" % (x + w - 3, y, 3, h, c(edge, "e0"))]
    return draw


def square_mark(colour, size=16):
    def draw(x, y):
        return ["fill %d %d %d %d %s" % (x, y, size, size, c(WHITE)),
                "fill %d %d %d %d %s" % (x + 3, y + 3, size - 6, size - 6, c(colour))]
    return draw


def text_box(colour, words, w, h, size):
    def draw(x, y):
        return ["text %d %d %d %s %s" % (x + 4, y + h - (h - size) // 2 - 6, size, c(colour), words)]
    return draw


def arrow(colour, w, h):
    """Pointing up, its foot at the bottom middle."""
    def draw(x, y):
        cx = x + w // 2
        out = ["fill %d %d %d %d %s" % (cx - 4, y + h // 3, 8, h - h // 3, c(colour))]
        for i in range(h // 3):
            half = (i * (w // 2)) // (h // 3)
            out.append("fill %d %d %d %d %s" % (cx - half, y + i, 2 * half + 1, 1, c(colour)))
        return out
    return draw


def hand(x, y):
    # A pointing hand, fingertip at the top middle (as the key mode's).
    return ["round %d %d 26 66 13 #20242cff" % (x + 23, y - 1),
            "round %d %d 62 64 16 #20242cff" % (x + 11, y + 41),
            "round %d %d 28 22 10 #20242cff" % (x - 1, y + 57),
            "round %d %d 22 16 8 #fff4e8ff" % (x + 2, y + 60),
            "round %d %d 56 58 14 #fff4e8ff" % (x + 14, y + 44),
            "round %d %d 20 60 10 #fff4e8ff" % (x + 26, y + 2)]


def play_field():
    s = Sheet("""PaPaBoard (sprite UID 74): the PaPa play field, drawn by gameplay/papa/.
Made by scripts/gen_papa_art.py. Note pictures are centred on their origin;
digits, the overlay and the HUD's boards have theirs at the top left; the
words are centred across and stand a line above it. key frames:
  0 hold target, 1 hold end, 2 hold-slide target, 3 hold-slide body,
  4 hold-slide end, 5 hold judge mark (mesh), 6 tap target, 7 tap body,
  8 hold body, 13 hold tail (mesh), 14 slide target, 15 slide body,
  16 arrow, 17 tap link (mesh), 18 marker, 19-28 digits of good,
  29-38 digits of perfect and great, 39 overlay, 50 "PERFECT",
  51 "GOOD", 52 "BONUS", 53 "MISS", 54 "GREAT", 81 finished tail (mesh),
  82 finished mark (mesh), 83 finished ball, 84 finished target,
  85 finished body, 86 finished end, 93 tap hand, 106 progress fill,
  107 progress head, 108-117 score digits, 118 hold hand, 119 hold link
  (mesh), 120 hold-slide link (mesh), 122 slide link (mesh); the others
  are empty.""")
    s.new_page("PaPaBoard", 1024, 512)
    T, B, E = 96, 64, 36  # target, body, end sizes
    centred(s, 0, s.module("holdtarget", T, T, ring(HOLD, T, 7, HOLD)), T, T)
    centred(s, 1, s.module("holdend", E, E, ball(HOLD, E)), E, E)
    centred(s, 2, s.module("holdslidetarget", T, T, ring(HOLD_SLIDE, T, 7, HOLD_SLIDE)), T, T)
    centred(s, 3, s.module("holdslidebody", B, B, ball(HOLD_SLIDE, B)), B, B)
    centred(s, 4, s.module("holdslideend", E, E, ball(HOLD_SLIDE, E)), E, E)
    s.frame(5, (s.module("holdmark", 16, 16, square_mark(HOLD)), 0, 0))
    centred(s, 6, s.module("taptarget", T, T, ring(TAP, T, 7, TAP)), T, T)
    centred(s, 7, s.module("tapbody", B, B, ball(TAP, B)), B, B)
    centred(s, 8, s.module("holdbody", B, B, ball(HOLD, B)), B, B)
    s.frame(13, (s.module("holdtail", 16, 16, band(HOLD)), 0, 0))
    centred(s, 14, s.module("slidetarget", T, T, ring(SLIDE, T, 7, SLIDE)), T, T)
    centred(s, 15, s.module("slidebody", B, B, chevron_ball(SLIDE, B)), B, B)
    aw, ah = 40, 60
    s.frame(16, (s.module("arrow", aw, ah, arrow(WHITE, aw, ah)), -aw // 2, -ah - T // 2))
    s.frame(17, (s.module("taplink", 16, 16, band(TAP)), 0, 0))
    M = 112
    centred(s, 18, s.module("marker", M, M, ring(ACCENT, M, 5)), M, M)
    for i in range(10):
        s.frame(19 + i, (s.module("good%d" % i, 40, 56, text_box(GOOD, str(i), 40, 56, 48)), 0, 0))
    for i in range(10):
        s.frame(29 + i, (s.module("best%d" % i, 40, 56, text_box(PERFECT, str(i), 40, 56, 48)), 0, 0))
    s.frame(39, (s.module("overlay", 8, 8, lambda x, y: ["fill %d %d 8 8 #0b1018b0" % (x, y)]), 0, 0))
    words = [(50, "PERFECT", PERFECT), (51, "GOOD", GOOD), (52, "BONUS", ACCENT), (53, "MISS", MISS),
             (54, "GREAT", GREAT)]
    for index, word, colour in words:
        w = 38 * len(word) + 8
        # A line above the combo number, which takes the place under it.
        s.frame(index, (s.module("word%d" % index, w, 64, text_box(colour, word, w, 64, 48)), -w // 2, -60))
    s.frame(81, (s.module("donetail", 16, 16, band(DONE)), 0, 0))
    s.frame(82, (s.module("donemark", 16, 16, square_mark(DONE)), 0, 0))
    centred(s, 83, s.module("doneball", B, B, ball(DONE, B)), B, B)
    centred(s, 84, s.module("donetarget", T, T, ring(DONE, T, 7, DONE)), T, T)
    centred(s, 85, s.module("donebody", B, B, ball(DONE, B)), B, B)
    centred(s, 86, s.module("doneend", E, E, ball(DONE, E)), E, E)
    s.frame(93, (s.module("taphand", 76, 108, lambda x, y: hand(x, y + 2)), -38, 0))
    s.frame(106, (s.module("progressfill", 16, 16, lambda x, y: ["fill %d %d 16 16 #3fc1ffff" % (x, y)]), 0, 0))
    s.frame(107, (s.module("progresshead", 12, 24,
                           lambda x, y: ["round %d %d 12 24 5 %s" % (x, y, c(WHITE))]), -6, 0))
    for i in range(10):
        s.frame(108 + i, (s.module("score%d" % i, 40, 56, text_box(WHITE, str(i), 40, 56, 48)), 0, 0))
    s.frame(118, (s.module("holdhand", 76, 108, lambda x, y: hand(x, y + 2) + [
        "rborder %d %d 40 40 20 4 %s" % (x + 18, y + 64, c(ACCENT))]), -38, 0))
    s.frame(119, (s.module("holdlink", 16, 16, band(HOLD)), 0, 0))
    s.frame(120, (s.module("holdslidelink", 16, 16, band(HOLD_SLIDE)), 0, 0))
    s.frame(122, (s.module("slidelink", 16, 16, band(SLIDE)), 0, 0))
    s.write(os.path.join(OUT, "PaPaBoard.sprite"), 123)


def strips():
    # Each strip on a page of its own: a hold slide's v runs on along the
    # path (a repeat every 64 units) and wraps round its page.
    s = Sheet("""PaPaStrip (sprite UID 75): a hold slide's strips, drawn as meshes.
Made by scripts/gen_papa_art.py. Each texture fills a page of its own, so
the v that runs along the path repeats it. key frames: 0 tail, 1 flow,
2 finished tail, 3 finished flow.""")
    pages = [("PaPaStripTail", band(HOLD_SLIDE, 64, 64)), ("PaPaStripFlow", None),
             ("PaPaStripDoneTail", band(DONE, 64, 64)), ("PaPaStripDoneFlow", None)]
    for i, (name, draw) in enumerate(pages):
        s.new_page(name, 64, 64)
        colour = HOLD_SLIDE if i == 1 else DONE
        if draw is None:
            def draw(x, y, colour=colour):
                # Chevrons along v, pointing the way the finger goes.
                out = []
                for row in range(0, 64, 32):
                    for j in range(12):
                        out.append("fill %d %d %d %d %s" % (x + 8 + j * 2, y + row + 20 - j, 4, 6, c(WHITE, "d0")))
                        out.append("fill %d %d %d %d %s" % (x + 52 - j * 2, y + row + 20 - j, 4, 6, c(WHITE, "d0")))
                return ["fill %d %d 64 64 %s" % (x, y, c(colour, "60"))] + out
        s.frame(i, (s.module("strip%d" % i, 64, 64, draw), 0, 0))
    s.write(os.path.join(OUT, "PaPaStrip.sprite"), 4)


def clip(name, uid, colour, what, streak=False):
    s = Sheet("""%s (sprite UID %d): %s, centred on its origin.
Made by scripts/gen_papa_art.py. key frames: 0-4 the burst growing and
fading; animations: 0 play (about 450 ms).""" % (name, uid, what))
    s.new_page(name, 660, 128)
    alphas = ["ff", "e0", "b0", "80", "40"]
    for i in range(5):
        r = 24 + i * 9

        def draw(x, y, r=r, a=alphas[i]):
            cx, cy = x + 64, y + 64
            out = ["rborder %d %d %d %d %d %d %s" % (cx - r, cy - r, 2 * r, 2 * r, r, 6, c(colour, a))]
            if streak:
                # Up and to the right: the clip turns it the way the slide went.
                for j in range(r):
                    out.append("fill %d %d 5 5 %s" % (cx + j - 2, cy - j - 2, c(WHITE, a)))
            else:
                out.append("disc %d %d %d %s" % (cx, cy, max(4, 16 - 3 * i), c(WHITE, a)))
            return out
        s.frame(i, (s.module("m%d" % i, 128, 128, draw), -64, -64))
    s.anim("play", [(i, 3) for i in range(5)])
    s.write(os.path.join(OUT, name + ".sprite"), 5)


def count_down():
    s = Sheet("""PaPaCountDown (sprite UID 34): the resume count-down, its origin at the
top left. Made by scripts/gen_papa_art.py. key frames: 0 "1", 1 "2", 2 "3".""")
    s.new_page("PaPaCountDown", 256, 128)
    for i in range(3):
        s.frame(i, (s.module("count%d" % (i + 1), 74, 96, text_box(WHITE, str(i + 1), 74, 96, 80)), 0, 0))
    s.write(os.path.join(OUT, "PaPaCountDown.sprite"), 3)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    play_field()
    strips()
    clip("new_note_01", 18, GOOD, "a tap of grade good")
    clip("eff_note_00", 65, PERFECT, "a tap of grade perfect or great")
    clip("new_note_02", 66, HOLD_SLIDE, "a hold slide")
    clip("new_note_05", 67, HOLD, "a hold")
    clip("eff_note_03", 19, SLIDE, "a slide", streak=True)
    count_down()
