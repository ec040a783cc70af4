#!/usr/bin/python3
"""Songs from readable scores: a score (see assets/music/README.md) becomes a
standard MIDI file for the synthesiser, and the chart texts that tools/chartpack
packs, placed on the same score's events.

  songscore.py midi SCORE OUT.mid [--res RES --songs CSV --papa CSV]
  songscore.py charts SCORE OUTDIR --res RES --songs CSV --papa CSV --hand DIR
  songscore.py plan SCORESDIR --songs CSV --papa CSV --hand DIR
  songscore.py events SCORE

Errors name the file and line and end the build (status 1).
"""
import csv
import math
import os
import re
import struct
import sys


class ScoreError(Exception):
    pass


def fail(path, line, why):
    raise ScoreError("%s:%s: %s" % (path, line, why) if line else "%s: %s" % (path, why))


NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
}
DRUMS = {"kick": 36, "rim": 37, "snare": 38, "clap": 39, "hat": 42, "pedal": 44, "openhat": 46,
         "lowtom": 45, "midtom": 47, "hitom": 50, "crash": 49, "ride": 51, "tamb": 54, "shaker": 70,
         "cowbell": 56}
# What each part may play (MIDI notes): a note outside is a mistake in the score.
RANGES = {"lead": (55, 96), "comp": (45, 86), "pad": (45, 86), "bass": (28, 60)}
DEFAULT_PROGRAMS = {"lead": 80, "comp": 4, "pad": 89, "bass": 33}
CHANNELS = {"lead": 0, "comp": 1, "pad": 2, "bass": 3, "drums": 9}
VOLUMES = {"lead": 100, "comp": 80, "pad": 62, "bass": 105, "drums": 110}
ROMAN = {"i": 1, "ii": 2, "iii": 3, "iv": 4, "v": 5, "vi": 6, "vii": 7}
COMMENT_RE = re.compile(r"(?:^|\s)#(?:\s|$)")
TAIL_MAX = 4.0  # seconds the final chord may ring past the form


class Pattern:
    def __init__(self, kind, name, line):
        self.kind, self.name, self.line = kind, name, line
        self.rows = []  # (line, label, text)
        self.step = 4  # steps a beat


class Section:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.bars = 0
        self.chords = []  # (line, [symbol per half or whole bar])
        self.parts = {}   # part -> (pattern name, line, options)


class Score:
    def __init__(self, path):
        self.path = path
        self.tempos = []  # (bar index from 0, bpm, line)
        self.tonic = None
        self.mode = None
        self.meter = 4
        self.length = None
        self.length_line = 0
        self.programs = dict(DEFAULT_PROGRAMS)
        self.patterns = {}
        self.sections = {}
        self.form = []
        self.form_line = 0
        self.loop = False


def parse(path):
    score = Score(path)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        fail(path, 0, "cannot read: %s" % e.strerror)
    block = None
    for n, raw in enumerate(lines, 1):
        # A comment is "# " (a sharp before a letter or digit is a note's).
        text = COMMENT_RE.split(raw, 1)[0].rstrip()
        if not text.strip():
            continue
        words = text.split()
        head = words[0]
        if block is not None:
            if head == "end":
                if isinstance(block, Pattern) and not block.rows:
                    fail(path, block.line, "%s %s has no rows" % (block.kind, block.name))
                block = None
                continue
            if isinstance(block, Pattern):
                if block.kind == "drums":
                    if head not in DRUMS:
                        fail(path, n, "unknown drum %r (one of %s)" % (head, " ".join(sorted(DRUMS))))
                    block.rows.append((n, head, "".join(words[1:])))
                else:
                    block.rows.append((n, None, " ".join(words)))
                continue
            sec = block
            if head == "bars":
                if len(words) != 2 or not words[1].isdigit() or int(words[1]) < 1:
                    fail(path, n, "bars wants a count above 0")
                sec.bars = int(words[1])
            elif head == "chords":
                if len(words) < 2:
                    fail(path, n, "chords wants one chord a bar")
                sec.chords.append((n, words[1:]))
            elif head in ("drums", "bass", "comp", "pad", "lead"):
                if len(words) < 2:
                    fail(path, n, "%s wants a pattern name" % head)
                opts = {}
                for w in words[2:]:
                    k, _, v = w.partition("=")
                    opts[k] = v
                sec.parts[head] = (words[1], n, opts)
            else:
                fail(path, n, "unknown line in a section: %s" % head)
            continue
        if head == "tempo":
            bar = 0
            if len(words) == 4 and words[2] == "bar" and words[3].isdigit() and int(words[3]) >= 1:
                bar = int(words[3]) - 1
            elif len(words) != 2:
                fail(path, n, "tempo wants a bpm, and 'bar N' for a change")
            try:
                bpm = float(words[1])
            except ValueError:
                fail(path, n, "tempo %r is not a number" % words[1])
            if not (20.0 <= bpm <= 300.0):
                fail(path, n, "tempo %s is outside 20..300 bpm" % words[1])
            if score.tempos and bar <= score.tempos[-1][0]:
                fail(path, n, "tempo changes go forward bar by bar")
            if not score.tempos and bar != 0:
                fail(path, n, "the first tempo starts at bar 1")
            score.tempos.append((bar, bpm, n))
        elif head == "key":
            if len(words) != 3 or words[2] not in MODES or not re.fullmatch(r"[A-G][#b]?", words[1]):
                fail(path, n, "key wants a tonic (A, F#, Bb) and one of %s" % " ".join(MODES))
            pc = NOTE_PC[words[1][0]] + (1 if words[1][1:] == "#" else -1 if words[1][1:] == "b" else 0)
            score.tonic, score.mode = pc % 12, words[2]
        elif head == "loop":
            score.loop = True
        elif head == "meter":
            if len(words) != 2 or words[1] not in ("3", "4"):
                fail(path, n, "meter is 3 or 4 beats a bar")
            score.meter = int(words[1])
        elif head == "length":
            if len(words) != 2 or not words[1].isdigit() or int(words[1]) < 1:
                fail(path, n, "length wants whole seconds above 0")
            score.length, score.length_line = int(words[1]), n
        elif head == "program":
            if len(words) != 3 or words[1] not in DEFAULT_PROGRAMS or not words[2].isdigit() or int(words[2]) > 127:
                fail(path, n, "program wants a part (%s) and a General MIDI program 0..127" % " ".join(DEFAULT_PROGRAMS))
            score.programs[words[1]] = int(words[2])
        elif head in ("drums", "bass", "comp", "lead"):
            if len(words) < 2:
                fail(path, n, "%s wants a name" % head)
            p = Pattern(head, words[1], n)
            if head == "lead":
                p.step = 2
                if len(words) == 3:
                    if words[2] not in ("2", "4"):
                        fail(path, n, "a lead moves in 2 or 4 steps a beat")
                    p.step = int(words[2])
            key = (head, words[1])
            if key in score.patterns:
                fail(path, n, "%s %s is written twice" % key)
            score.patterns[key] = p
            block = p
        elif head == "section":
            if len(words) != 2:
                fail(path, n, "section wants a name")
            if words[1] in score.sections:
                fail(path, n, "section %s is written twice" % words[1])
            block = Section(words[1], n)
            score.sections[words[1]] = block
        elif head == "form":
            for w in words[1:]:
                name, _, times = w.partition("*")
                if times and not times.isdigit():
                    fail(path, n, "bad repeat in %s" % w)
                score.form.extend([name] * (int(times) if times else 1))
            score.form_line = n
        else:
            fail(path, n, "unknown line: %s" % head)
    if block is not None:
        fail(path, block.line, "%s has no end" % (block.name))
    for what, value in (("tempo", score.tempos), ("key", score.tonic), ("length", score.length), ("form", score.form)):
        if value is None or value == []:
            fail(path, 0, "the score has no %s" % what)
    for name in score.form:
        if name not in score.sections:
            fail(path, score.form_line, "the form names no section %s" % name)
    return score


# ---- chords -----------------------------------------------------------

CHORD_RE = re.compile(r"^([b#]?)(vii|iii|vi|iv|ii|v|i|VII|III|VI|IV|II|V|I)(o|\+)?(maj7|7|sus4|sus2|add9)?$")


def chord_tones(score, symbol, path, line):
    """(root pitch class, intervals above the root) of a roman numeral."""
    m = CHORD_RE.match(symbol)
    if not m:
        fail(path, line, "chord %r is not a roman numeral (I, vi, bVII, V7, iio)" % symbol)
    acc, numeral, alter, ext = m.groups()
    degree = ROMAN[numeral.lower()]
    root = (score.tonic + MODES[score.mode][degree - 1] + (1 if acc == "#" else -1 if acc == "b" else 0)) % 12
    if alter == "o":
        iv = [0, 3, 6]
    elif alter == "+":
        iv = [0, 4, 8]
    elif numeral.isupper():
        iv = [0, 4, 7]
    else:
        iv = [0, 3, 7]
    if ext == "7":
        iv.append(10 if alter != "o" else 9)
    elif ext == "maj7":
        iv.append(11)
    elif ext == "sus4":
        iv[1] = 5
    elif ext == "sus2":
        iv[1] = 2
    elif ext == "add9":
        iv.append(14)
    return root, iv


def place(pc, low):
    """The pitch of class pc at or above low, within an octave."""
    return low + (pc - low) % 12


# ---- the timeline -------------------------------------------------------

class Event:
    __slots__ = ("part", "tick", "length", "pitch", "velocity", "line", "label")

    def __init__(self, part, tick, length, pitch, velocity, line, label=""):
        self.part, self.tick, self.length, self.pitch = part, tick, length, pitch
        self.velocity, self.line, self.label = velocity, line, label


PPQ = 480
# The beat grid every chart keeps (tools/chartpack/chart_check.h).
GRID_STEPS_PER_BEAT = 24
# A key-mode play's intro ("READY") runs this long on the judge clock,
# which runs ahead of the music: a key chart's first note comes after it.
INTRO_ENDS_MS = 3340
STEP16 = PPQ // 4


def pattern_steps(score, pat, bar_steps):
    """A pattern's rows as lists of symbols, each a whole number of bars."""
    rows = []
    for line, label, text in pat.rows:
        if pat.kind == "lead":
            tokens = [t for t in text.split() if t != "|"]
        else:
            tokens = [c for c in text if c not in " |"]
        if len(tokens) % bar_steps != 0:
            fail(score.path, line, "%d steps is not a whole number of %d-step bars" % (len(tokens), bar_steps))
        rows.append((line, label, tokens))
    return rows


LEAD_RE = re.compile(r"^([b#]?)([1-7])([',]*)$")


def build(score):
    """Every note of the score in ticks, the tempo map and the form's bars."""
    path = score.path
    meter = score.meter
    bar_ticks = meter * PPQ
    events = []
    bar = 0
    for sname in score.form:
        sec = score.sections[sname]
        if sec.bars < 1:
            fail(path, sec.line, "section %s has no bars" % sname)
        # The chord of each half bar.
        chords = []
        if sec.chords:
            symbols = []
            for line, words in sec.chords:
                for w in words:
                    halves = w.split("/")
                    if len(halves) > 2:
                        fail(path, line, "a bar holds one or two chords: %s" % w)
                    if len(halves) == 1:
                        halves = halves * 2
                    symbols.append([(h, line) for h in halves])
            for b in range(sec.bars):
                chords.append([chord_tones(score, s, path, ln) for s, ln in symbols[b % len(symbols)]])
        start = bar * bar_ticks
        for part, (pname, pline, opts) in sec.parts.items():
            kind = "drums" if part == "drums" else ("comp" if part == "pad" else part)
            pat = None if part == "pad" else score.patterns.get((kind, pname))
            if part != "pad" and pat is None:
                fail(path, pline, "no %s pattern named %s" % (kind, pname))
            if part in ("bass", "comp", "pad") and not chords:
                fail(path, pline, "section %s plays %s without chords" % (sname, part))
            if part == "pad":
                for b in range(sec.bars):
                    for h in range(2):
                        root, iv = chords[b][h]
                        if h == 1 and chords[b][1] == chords[b][0]:
                            continue
                        length = bar_ticks if h == 0 and chords[b][1] == chords[b][0] else bar_ticks // 2
                        low = place(root, 52)
                        for i in iv[:4]:
                            events.append(Event("pad", start + b * bar_ticks + h * bar_ticks // 2, length - 10,
                                                low + i, 70, pline))
                continue
            if part == "lead":
                steps_bar = meter * pat.step
                step_ticks = PPQ // pat.step
                rows = pattern_steps(score, pat, steps_bar)
                seq = []
                for line, _, tokens in rows:
                    seq.extend((line, t) for t in tokens)
                total = sec.bars * steps_bar
                octave_shift = int(opts.get("octave", "0") or 0) * 12
                tonic = place(score.tonic, 60) + octave_shift
                cur = None
                for i in range(total):
                    line, tok = seq[i % len(seq)]
                    tick = start + i * step_ticks
                    if tok == "-":
                        if cur is not None and i % len(seq) != 0:
                            cur.length += step_ticks
                        continue
                    if tok == ".":
                        cur = None
                        continue
                    m = LEAD_RE.match(tok)
                    if not m:
                        fail(path, line, "lead note %r is not a degree (1-7, b3, 5', 2,)" % tok)
                    acc, deg, marks = m.groups()
                    pitch = tonic + MODES[score.mode][int(deg) - 1] + (1 if acc == "#" else -1 if acc == "b" else 0)
                    pitch += 12 * marks.count("'") - 12 * marks.count(",")
                    cur = Event("lead", tick, step_ticks, pitch, 104, line, tok)
                    events.append(cur)
                continue
            steps_bar = meter * 4
            rows = pattern_steps(score, pat, steps_bar)
            fill = None
            if "fill" in opts:
                fill = score.patterns.get(("drums", opts["fill"]))
                if fill is None:
                    fail(path, pline, "no drums pattern named %s" % opts["fill"])
                fill_rows = pattern_steps(score, fill, steps_bar)
            for b in range(sec.bars):
                use = fill_rows if fill is not None and b == sec.bars - 1 else rows
                if part == "drums" and b == 0 and "crash" in opts:
                    events.append(Event("drums", start, STEP16, DRUMS["crash"], 100, pline, "crash"))
                for line, label, tokens in use:
                    nbars = len(tokens) // steps_bar
                    off = (b % nbars) * steps_bar
                    for s in range(steps_bar):
                        c = tokens[off + s]
                        tick = start + b * bar_ticks + s * STEP16
                        if part == "drums":
                            if c in "xXo":
                                vel = {"X": 120, "x": 96, "o": 60}[c]
                                events.append(Event("drums", tick, STEP16, DRUMS[label], vel, line, label))
                            elif c != ".":
                                fail(path, line, "a drum step is x, X, o or .: %r" % c)
                            continue
                        # Bass and comp follow the chord of their half bar.
                        if c in ".-":
                            continue
                        hold = 1
                        while s + hold < steps_bar and tokens[off + s + hold] == "-":
                            hold += 1
                        root, iv = chords[b][0 if s < steps_bar // 2 else 1]
                        length = hold * STEP16 - 10
                        if part == "bass":
                            low = place(root, 36) + int(opts.get("octave", "0") or 0) * 12
                            tone = {"1": 0, "3": iv[1], "5": iv[2], "7": iv[3] if len(iv) > 3 and iv[3] < 12 else 10,
                                    "8": 12}.get(c)
                            if tone is None:
                                fail(path, line, "a bass step is 1, 3, 5, 7, 8, - or .: %r" % c)
                            events.append(Event("bass", tick, length, low + tone, 100 if s % 4 == 0 else 88, line, c))
                        else:
                            if c not in "xX":
                                fail(path, line, "a comp step is x, X, - or .: %r" % c)
                            low = place(root, 53) + int(opts.get("octave", "0") or 0) * 12
                            for i in iv:
                                events.append(Event("comp", tick, length, low + i, 92 if c == "X" else 78, line, c))
        bar += sec.bars
    form_bars = bar
    # Every part keeps to what its instrument can play.
    for e in events:
        if e.part in RANGES:
            lo, hi = RANGES[e.part]
            if not (lo <= e.pitch <= hi):
                fail(path, e.line, "%s note %s (MIDI %d) is outside the %s's range %d..%d" %
                     (e.part, e.label or e.pitch, e.pitch, e.part, lo, hi))
    events.sort(key=lambda e: (e.tick, e.part, e.pitch))
    return events, form_bars


class TempoMap:
    def __init__(self, score, form_bars):
        self.bar_ticks = score.meter * PPQ
        self.segments = []  # (tick, ms at tick, bpm)
        ms = 0.0
        last_tick, last_bpm = 0, None
        for bar, bpm, line in score.tempos:
            tick = bar * self.bar_ticks
            if bar >= form_bars:
                fail(score.path, line, "tempo change at bar %d is past the form's %d bars" % (bar + 1, form_bars))
            if last_bpm is not None:
                ms += (tick - last_tick) * 60000.0 / (last_bpm * PPQ)
            self.segments.append((tick, ms, bpm))
            last_tick, last_bpm = tick, bpm

    def ms(self, tick):
        seg = self.segments[0]
        for s in self.segments:
            if s[0] <= tick:
                seg = s
        return seg[1] + (tick - seg[0]) * 60000.0 / (seg[2] * PPQ)

    def grid_floor(self, ms):
        """The last step of the beat grid the charts keep (a 24th of a beat,
        tools/chartpack's rule) at or before `ms`, rounded to the ms: a
        hold that ends where the music holds a chord ends on the grid, not
        a rounded fraction past it."""
        seg = self.segments[0]
        for s in self.segments:
            if s[1] <= ms:
                seg = s
        step = 60000.0 / (seg[2] * GRID_STEPS_PER_BEAT)
        return int(round(seg[1] + math.floor((ms - seg[1]) / step + 1e-6) * step))

    def bpm_at(self, tick):
        bpm = self.segments[0][2]
        for s in self.segments:
            if s[0] <= tick:
                bpm = s[2]
        return bpm


# ---- the tables ---------------------------------------------------------

def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = [(n, l) for n, l in enumerate(f.read().split("\n"), 1)]
    header = None
    for n, l in lines:
        if not l.strip() or l.startswith("#"):
            continue
        cells = next(csv.reader([l]))
        if header is None:
            header = cells
            continue
        rows.append((n, dict(zip(header, cells))))
    return rows


class Tables:
    def __init__(self, songs, papa):
        self.songs_path, self.papa_path = songs, papa
        self.songs = read_table(songs) if songs else []
        self.papa = read_table(papa) if papa else []

    def length_of(self, res):
        """(seconds, table file, line) of every row naming res."""
        out = []
        for n, r in self.songs:
            if r.get("resName") == res:
                out.append((int(r["number"]), self.songs_path, n))
        for n, r in self.papa:
            if r.get("resName") == res:
                out.append((int(r["seconds"]), self.papa_path, n))
        return out

    def charts_of(self, res):
        """Every chart the tables list for res: (file stem, kind, lanes or PaPa difficulty, level)."""
        want = {}
        for n, r in self.songs:
            if r.get("resName") != res:
                continue
            for lanes in (4, 5, 6):
                for d, name in (("e", "ez"), ("n", "nm"), ("h", "hd")):
                    level = int(r.get("level%d%s" % (lanes, d)) or 0)
                    if level > 0:
                        want["%s_%dk_%s" % (res, lanes, name)] = ("key", lanes, name, level)
        for n, r in self.papa:
            if r.get("resName") != res:
                continue
            d = int(r["difficulty"])
            name = {1: "Easy", 2: "Normal", 3: "Hard"}.get(d)
            if name:
                want["%s_Papa_%s" % (res, name)] = ("papa", d, name, int(r["level"]))
        return want

    def every_res(self):
        seen = []
        for _, r in self.songs + self.papa:
            if r.get("resName") and r["resName"] not in seen:
                seen.append(r["resName"])
        return seen


def check_length(score, tables, res):
    rows = tables.length_of(res)
    if not rows:
        fail(score.path, score.length_line, "no song row of the tables names %s" % res)
    for seconds, table, line in rows:
        if seconds != score.length:
            fail(score.path, score.length_line, "length %d disagrees with %s:%d, which says %d s" %
                 (score.length, table, line, seconds))


def form_seconds(score, events, form_bars):
    tm = TempoMap(score, form_bars)
    end_ms = tm.ms(form_bars * tm.bar_ticks)
    tail = score.length - end_ms / 1000.0
    if score.loop and abs(tail) > 0.01:
        fail(score.path, score.form_line, "a loop's form lasts its length: %.2f s, not %d s" %
             (end_ms / 1000.0, score.length))
    if tail < -0.01 or tail > TAIL_MAX:
        fail(score.path, score.form_line, "the form lasts %.2f s; length %d wants %.2f..%d s (add or drop bars)" %
             (end_ms / 1000.0, score.length, score.length - TAIL_MAX, score.length))
    return tm, end_ms


# ---- MIDI ---------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write_midi(score, events, form_bars, tm, out):
    bar_ticks = score.meter * PPQ
    end_tick = form_bars * bar_ticks
    # The final chord rings to the song's length: tonic in bass, pad and comp,
    # and a crash where the form ends.
    tail_ms = score.length * 1000.0 - tm.ms(end_tick)
    bpm_end = tm.bpm_at(end_tick)
    tail_ticks = int(tail_ms * bpm_end * PPQ / 60000.0)
    finale = []
    if tail_ticks > PPQ // 2 and not score.loop:
        root, iv = chord_tones(score, "i" if score.mode in ("minor", "dorian") else "I", score.path, 0)
        for i in iv[:3]:
            finale.append(Event("pad", end_tick, tail_ticks, place(root, 52) + i, 70, 0))
            finale.append(Event("comp", end_tick, tail_ticks, place(root, 53) + i, 80, 0))
        finale.append(Event("bass", end_tick, tail_ticks, place(root, 36), 100, 0))
        finale.append(Event("drums", end_tick, STEP16, DRUMS["crash"], 100, 0))
        finale.append(Event("drums", end_tick, STEP16, DRUMS["kick"], 100, 0))
    msgs = []  # (tick, order, bytes)
    for part, ch in CHANNELS.items():
        msgs.append((0, 0, bytes([0xB0 | ch, 7, VOLUMES[part]])))
        msgs.append((0, 0, bytes([0xB0 | ch, 91, 40 if part != "drums" else 20])))
        if part != "drums":
            msgs.append((0, 0, bytes([0xC0 | ch, score.programs[part]])))
    pan = {"lead": 70, "comp": 48, "pad": 80, "bass": 64, "drums": 64}
    for part, ch in CHANNELS.items():
        msgs.append((0, 0, bytes([0xB0 | ch, 10, pan[part]])))
    for bar, bpm, _ in score.tempos:
        us = int(round(60000000.0 / bpm))
        msgs.append((bar * bar_ticks, 0, b"\xff\x51\x03" + us.to_bytes(3, "big")))
    for e in events + finale:
        ch = CHANNELS[e.part]
        msgs.append((e.tick, 2, bytes([0x90 | ch, e.pitch, e.velocity])))
        msgs.append((e.tick + max(e.length, 1), 1, bytes([0x80 | ch, e.pitch, 0])))
    last = max(m[0] for m in msgs)
    msgs.append((max(last, end_tick + tail_ticks), 3, b"\xff\x2f\x00"))
    msgs.sort(key=lambda m: (m[0], m[1]))
    track = bytearray()
    now = 0
    for tick, _, data in msgs:
        track += vlq(tick - now) + data
        now = tick
    body = b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(body)
    os.replace(tmp, out)


# ---- charts -------------------------------------------------------------

def density(level, papa=False):
    """Notes a second the chart of a level aims at: the middle of the level's
    band (assets/music/README.md), which tools/chartpack checks every listed
    chart against. A PaPa note is a place to reach, not a lane to press."""
    return 0.3 * level + 0.25 if papa else 0.65 * level


def onsets(score, events, tm):
    """The score's events as chart candidates: (ms, tier, kind, pitch, length ms)."""
    out = []
    beat = PPQ
    for e in events:
        on_beat = e.tick % beat == 0
        on_eighth = e.tick % (beat // 2) == 0
        ms = tm.ms(e.tick)
        length = tm.ms(e.tick + e.length) - ms
        if e.part == "lead":
            tier = 0 if on_beat else 1 if on_eighth else 2
        elif e.part == "drums" and e.label in ("kick", "snare", "clap"):
            tier = 0 if on_beat else 2
        elif e.part == "drums" and e.label in ("hat", "openhat", "ride", "tamb", "shaker"):
            tier = 3
        elif e.part == "comp":
            tier = 1 if on_eighth else 2
        elif e.part == "bass":
            tier = 2 if on_eighth else 3
        else:
            continue
        out.append((ms, tier, e.part, e.pitch, length, e.label))
    return out


def spread_order(n):
    """0..n-1 in an order whose every prefix is spread evenly over the range
    (bit-reversed positions)."""
    bits = max(1, (n - 1).bit_length())
    order = []
    for k in range(1 << bits):
        r = int(format(k, "0%db" % bits)[::-1], 2)
        if r < n:
            order.append(r)
    return order


def select_times(score, events, tm, end_ms, count, first_ms=400):
    """The `count` moments (or as many as the score sounds) a chart puts
    notes on, with what sounds there. The moments come in one order of
    preference for the whole song, melody and beats first, each tier spread
    over the song, so a chart of a higher level holds every moment of a
    lower one: its holds never stand where the easier chart has notes."""
    by_time = {}
    for ms, tier, part, pitch, length, label in onsets(score, events, tm):
        key = int(round(ms))
        if key < first_ms or key > end_ms - 200:
            continue
        slot = by_time.setdefault(key, {"tier": 9, "lead": None, "drum": None, "comp": 0.0})
        slot["tier"] = min(slot["tier"], tier)
        if part == "lead":
            slot["lead"] = pitch
        elif part == "drums" and label in ("kick", "snare", "clap"):
            slot["drum"] = label
        elif part == "comp":
            slot["comp"] = max(slot["comp"], length)
    preferred = []
    for tier in range(4):
        tier_times = sorted(t for t, s in by_time.items() if s["tier"] == tier)
        preferred += [tier_times[k] for k in spread_order(len(tier_times))] if tier_times else []
    # Never closer than a 32nd apart at the tempo there: a moment too near
    # one preferred before it is left out.
    taken = []
    for t in preferred:
        if len(taken) == count:
            break
        if all(abs(t - u) >= 60 for u in taken):
            taken.append(t)
    taken.sort()
    return [(t, by_time[t]) for t in taken]


def key_chart(score, events, tm, end_ms, lanes, diff, level, title):
    budget = int(round(density(level) * score.length))
    # Hard charts double some moments (below): those notes come out of the
    # same budget.
    times = select_times(score, events, tm, end_ms, int(budget * 0.9) if diff == "hd" else budget,
                         first_ms=INTRO_ENDS_MS)
    beat_ms = 60000.0 / tm.segments[0][2]
    lines = ["# %s, %d lanes, %s: placed by tools/songscore on the score's events" % (title, lanes, diff),
             "lanes %d" % lanes, "length %d" % (score.length * 1000)]
    for tick, ms, bpm in tm.segments:
        lines.append("tempo %d %s" % (int(round(ms)), ("%g" % bpm)))
    busy = [0] * lanes  # ms until which each lane is taken
    doubles_wanted = max(0, budget - len(times))
    doubled = 0
    used = [0] * lanes  # notes each lane holds so far
    lane = 0
    last_pitch = None
    notes = []
    holds_every = {"ez": 8, "nm": 4, "hd": 2}[diff]
    last_hold = -1e9
    last_slide = -1e9
    chains = 0
    drums = [0, 0]
    i = 0
    while i < len(times):
        t, s = times[i]
        nxt = times[i + 1][0] if i + 1 < len(times) else end_ms
        # The lane follows the melody's contour, the drums' sides otherwise.
        if s["lead"] is not None and last_pitch is not None:
            step = 1 if s["lead"] > last_pitch else -1 if s["lead"] < last_pitch else 0
            if step == 0:
                # A repeated note goes where the chart has been least, so
                # every lane has its notes.
                lane = min(range(lanes), key=lambda l: (used[l], abs(l - lane)))
            lane = lane + step
            if lane < 0 or lane >= lanes:
                lane = lanes - 1 - (lane % lanes) if lane >= lanes else 1 % lanes
        elif s["lead"] is None:
            # Kicks walk the left lanes, snares the right, anything else on.
            half = lanes // 2
            if s["drum"] == "kick":
                drums[0] += 1
                lane = drums[0] % half
            elif s["drum"] in ("snare", "clap"):
                drums[1] += 1
                lane = half + drums[1] % (lanes - half)
            else:
                lane = (lane + 1) % lanes
        if s["lead"] is not None:
            last_pitch = s["lead"]
        free = [l for l in range(lanes) if busy[l] <= t - 40]
        if not free:
            i += 1
            continue
        if lane not in free:
            lane = min(free, key=lambda l: abs(l - lane))
        bar_ms = beat_ms * score.meter
        # A chain: a hold to the next moment, where the finger slides on.
        if chains * 16 * bar_ms <= t and i + 1 < len(times) and 150 <= nxt - t <= 2 * beat_ms:
            direction = 1 if lane < lanes - 1 else -1
            notes.append("chain")
            notes.append("  %d %d hold %d" % (t, lane, nxt - t))
            notes.append("  %d %d slide %+d" % (nxt, lane, direction))
            notes.append("end")
            used[lane] += 2
            busy[lane] = nxt + 1
            busy[lane + direction] = max(busy[lane + direction], nxt + 1)
            lane = lane + direction
            chains += 1
            i += 2
            continue
        # A hold on a held chord.
        if s["comp"] >= beat_ms * 0.9 and t - last_hold >= holds_every * bar_ms:
            length = tm.grid_floor(t + min(s["comp"], 2 * beat_ms)) - t
            notes.append("%d %d hold %d" % (t, lane, length))
            used[lane] += 1
            busy[lane] = t + length + 1
            last_hold = t
            i += 1
            continue
        # A slide where the melody runs on.
        # Its finger lands from above the lane: the lane's note before it is
        # half a beat gone, or the two fingers meet (a tap a sixteenth
        # before a slide in its lane cannot both be played clean).
        if (s["lead"] is not None and i + 2 < len(times) and t - last_slide >= holds_every * bar_ms / 2
                and busy[lane] <= t - beat_ms / 2
                and times[i + 1][1]["lead"] is not None and times[i + 2][1]["lead"] is not None):
            a, b, c = s["lead"], times[i + 1][1]["lead"], times[i + 2][1]["lead"]
            if (a < b < c) or (a > b > c):
                direction = 1 if a < b else -1
                if not 0 <= lane + direction < lanes:
                    direction = -direction
                notes.append("%d %d slide %+d" % (t, lane, direction))
                used[lane] += 1
                busy[lane] = t + 1
                last_slide = t
                i += 1
                continue
        notes.append("%d %d tap" % (t, lane))
        used[lane] += 1
        busy[lane] = t + 1
        # Hard charts double the downbeats where the drums and the melody
        # meet; a chart whose score sounds fewer moments than its level asks
        # doubles its beats (any drum or melody note) for the rest. Either
        # is paced over the song within the chart's budget.
        short = budget - len(times) > 0 and (s["drum"] is not None or s["lead"] is not None)
        wanted = doubles_wanted * (i + 1) / max(len(times), 1)
        if ((diff == "hd" and s["lead"] is not None and s["drum"] == "kick") or short) and doubled < wanted:
            other = [l for l in range(lanes) if busy[l] <= t - 40 and abs(l - lane) >= 2]
            if other:
                other.sort(key=lambda l: used[l])
                notes.append("%d %d tap" % (t, other[0]))
                used[other[0]] += 1
                busy[other[0]] = t + 1
                doubled += 1
        i += 1
    return "\n".join(lines + [""] + notes) + "\n"


def papa_chart(score, events, tm, end_ms, difficulty, name, level, title):
    times = select_times(score, events, tm, end_ms, int(round(density(level, papa=True) * score.length)))
    beat_ms = 60000.0 / tm.segments[0][2]
    lines = ["# %s, PaPa, %s: placed by tools/songscore on the score's events" % (title, name.lower()),
             "length %d" % score.length, "name %s" % title, "delay 0",
             "bpm %g" % tm.segments[0][2], "canvas 3840,2560"]
    for tick, ms, bpm in tm.segments:
        lines.append("tempo %d %g" % (int(round(ms)), bpm))
    lines.append("camera 0 1920,1280 320")
    lines.append("")
    # Notes walk a loop of places round the middle of the screen, so the next
    # one is always near and never on top of one still showing.
    ring = []
    for k in range(12):
        a = 2 * math.pi * k / 12
        ring.append((1920 + int(300 * math.cos(a)), 1280 + int(200 * math.sin(a))))
    dirs = ["Up", "Right", "Down", "Left"]
    hold_every = {1: 8, 2: 4, 3: 2}[difficulty] * beat_ms * score.meter
    last_hold = -1e9
    slides = 0
    for i, (t, s) in enumerate(times):
        x, y = ring[i % len(ring)]
        nxt = times[i + 1][0] if i + 1 < len(times) else end_ms
        # A hold on a held chord ends a quarter beat before the next note:
        # it never takes the place of the notes that follow it.
        end = tm.grid_floor(t + min(s["comp"], 2 * beat_ms, nxt - t - beat_ms / 4))
        if s["comp"] >= beat_ms * 0.9 and t - last_hold >= hold_every and end - t >= beat_ms * 0.75:
            judges = max(2, min(end - t + 1, int((end - t) / (beat_ms / 2)) + 1))
            lines.append("hold %d %d,%d %d %d path %d,%d %d,%d" % (t, x, y, end, judges, x, y, x + 160, y))
            last_hold = t
        elif s["drum"] == "snare" and s["lead"] is None or (i % 9 == 4):
            lines.append("slide %d %d,%d %s" % (t, x, y, dirs[slides % 4]))
            slides += 1
        else:
            lines.append("tap %d %d,%d" % (t, x, y))
    return "\n".join(lines) + "\n"


# ---- commands -----------------------------------------------------------

def load(path, tables=None, res=None):
    score = parse(path)
    events, form_bars = build(score)
    if tables is not None and res:
        check_length(score, tables, res)
    tm, end_ms = form_seconds(score, events, form_bars)
    return score, events, form_bars, tm, end_ms


def title_of(path):
    with open(path, encoding="utf-8") as f:
        first = f.readline()
    if first.startswith("#"):
        return first[1:].split(":")[0].strip()
    return os.path.splitext(os.path.basename(path))[0]


def opts(argv, names):
    out = {}
    rest = []
    i = 0
    while i < len(argv):
        if argv[i].startswith("--") and argv[i][2:] in names and i + 1 < len(argv):
            out[argv[i][2:]] = argv[i + 1]
            i += 2
        else:
            rest.append(argv[i])
            i += 1
    return out, rest


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    cmd = argv[1]
    o, rest = opts(argv[2:], {"res", "songs", "papa", "hand"})
    tables = Tables(o.get("songs"), o.get("papa")) if (o.get("songs") or o.get("papa")) else None
    if cmd == "midi" and len(rest) == 2:
        score, events, form_bars, tm, end_ms = load(rest[0], tables, o.get("res"))
        write_midi(score, events, form_bars, tm, rest[1])
        return 0
    if cmd == "events" and len(rest) == 1:
        score, events, form_bars, tm, end_ms = load(rest[0])
        for e in events:
            print("%.1f %s %d %d" % (tm.ms(e.tick), e.part, e.pitch, e.velocity))
        return 0
    if cmd == "charts" and len(rest) == 2 and tables is not None and "res" in o:
        res = o["res"]
        score, events, form_bars, tm, end_ms = load(rest[0], tables, res)
        title = title_of(rest[0])
        os.makedirs(rest[1], exist_ok=True)
        for stem, wanted in sorted(tables.charts_of(res).items()):
            if o.get("hand") and hand_written(o["hand"], res, stem, wanted):
                continue
            if wanted[0] == "key":
                text = key_chart(score, events, tm, end_ms, wanted[1], wanted[2], wanted[3], title)
                out = os.path.join(rest[1], stem + ".chart")
            else:
                text = papa_chart(score, events, tm, end_ms, wanted[1], wanted[2], wanted[3], title)
                out = os.path.join(rest[1], stem + ".papa")
            with open(out + ".tmp", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(out + ".tmp", out)
        return 0
    if cmd == "plan" and len(rest) == 1 and tables is not None:
        # "<res> <stem> <ext>" for every chart the tables list that no hand wrote.
        for res in tables.every_res():
            for stem, wanted in sorted(tables.charts_of(res).items()):
                if not hand_written(o.get("hand", ""), res, stem, wanted):
                    print("%s %s %s" % (res, stem, "chart" if wanted[0] == "key" else "papa"))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


def hand_written(hand, res, stem, wanted):
    ext = ".chart" if wanted[0] == "key" else ".papa"
    return bool(hand) and os.path.isfile(os.path.join(hand, res, stem + ext))


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ScoreError as e:
        print("songscore: %s" % e, file=sys.stderr)
        sys.exit(1)
