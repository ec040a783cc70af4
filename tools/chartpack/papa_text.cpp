/*
 * Turns the PaPa chart text into an XML document wrapped in Base64. Parser::Run collects header
 * values straight into the chart and notes into a tree of repeats; Expand then copies the notes
 * out pass by pass with shifted ticks and positions, and Resolve fills in defaults and checks
 * notes against each other. Resolve must come last, because links and same-place references are
 * positions in the fully expanded list. PaPaXml prints the finished chart through XmlOut, whose
 * depth counter relies on paired Open and Close calls. PackPaPaFile writes nothing until all of
 * this has succeeded.
 */
#include "tools/chartpack/papa_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "tools/chartpack/chart_text.h"

namespace chartpack {
namespace {

// Expanded repeats stop here: a typo in a count must not fill the disk.
constexpr size_t kMaxNotes = 100000;
// The error message in Run spells this number out, so the two have to change together.
constexpr long kMaxRepeat = 10000;
// More B-spline points than this sample past what the game draws.
constexpr size_t kMaxSplinePoints = 40;
constexpr int32_t kDefaultLead = 1000;  // ms a note shows before its tick

// A direction's place in this table is the value kept in slideDirection, and WriteNote turns it
// back into the word. ParseNote's loop counts on eight entries.
constexpr const char* kDirections[] = {"Up", "Down", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight"};

// from_chars takes no leading plus, so it is stepped over here; a lone "+" is then refused as
// empty. Overflow comes back in ec. On failure out may already have changed: "12x" stores 12 and
// still returns false, so callers must give up instead of going on with the value.
bool ParseInt(const std::string& s, int32_t& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  auto [ptr, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && ptr == e;
}

// from_chars also reads "inf" and "nan", which would spoil later comparisons and sums, so isfinite
// turns them away. The decimal point is a dot in every locale.
bool ParseFloat(const std::string& s, float& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  if (b == e) return false;
  auto [ptr, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && ptr == e && std::isfinite(out);
}

bool ParsePoint(const std::string& s, PaPaPoint& out) {
  const size_t comma = s.find(',');
  return comma != std::string::npos && ParseFloat(s.substr(0, comma), out.x) && ParseFloat(s.substr(comma + 1), out.y);
}

// A note as written, with what was left to its defaults.
struct NoteItem {
  PaPaNote note;
  // These tell an option that was written from one left out, even when the written value equals
  // the default. Resolve fills in only what is not marked here.
  bool showGiven = false, fromGiven = false, linkPosGiven = false, samePosGiven = false, idxGiven = false,
       tailGiven = false;
  // Set when the link value had a sign. The value is kept as written because its target is known
  // only once repeats are expanded.
  bool linkRelative = false;
  int32_t linkValue = 0;
};

struct Block;
struct Item {
  NoteItem note;                 // when block is null
  std::unique_ptr<Block> block;  // a nested repeat
};
// The top block keeps count 1, so it is expanded as pass 0 alone and neither step nor shift moves
// its notes.
struct Block {
  int line = 0;
  long count = 1;
  int32_t step = 0;
  PaPaPoint shift;
  std::vector<Item> items;
};

class Parser {
 public:
  explicit Parser(PaPaChart& out) : out_(out) {}

  bool Run(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    std::vector<Block*> stack{&top_};
    int line = 0;
    bool judgesGiven = false;
    while (std::getline(in, raw)) {
      ++line;
      line_ = line;
      const std::string::size_type hash = raw.find('#');
      if (hash != std::string::npos) raw.erase(hash);
      std::istringstream words(raw);
      const std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
      if (w.empty()) continue;
      Block* cur = stack.back();
      const bool top = cur == &top_;
      const std::string& key = w[0];
      if (key == "repeat") {
        auto b = std::make_unique<Block>();
        b->line = line;
        int32_t count = 0;
        if (w.size() < 3 || w.size() > 4 || !ParseInt(w[1], count) || count < 1 || count > kMaxRepeat)
          return Fail(error, "expected: repeat COUNT STEP [DX,DY] with COUNT 1 to 10000");
        b->count = count;
        if (!ParseInt(w[2], b->step) || b->step < 0) return Fail(error, "a repeat's step must be 0 ms or more");
        if (w.size() == 4 && !ParsePoint(w[3], b->shift)) return Fail(error, "bad repeat shift " + w[3]);
        // Taken before b is moved into the item. The block stays at this address when the items
        // vector grows, so the stack can hold it.
        Block* raw = b.get();
        cur->items.push_back(Item{{}, std::move(b)});
        stack.push_back(raw);
      } else if (key == "end" && w.size() == 1) {
        if (top) return Fail(error, "end without a repeat");
        stack.pop_back();
      } else if (key == "tap" || key == "slide" || key == "hold" || key == "holdslide") {
        Item item;
        if (!ParseNote(w, item.note, error)) return false;
        cur->items.push_back(std::move(item));
      } else if (!top) {
        return Fail(error, key + " only at the top, outside repeats");
      } else if (!ParseHeader(w, judgesGiven, error)) {
        return false;
      }
    }
    if (stack.size() > 1) {
      line_ = stack.back()->line;
      return Fail(error, "repeat not closed with end");
    }
    // Expansion comes first because a note's index, its link target and its same-place reference
    // all count positions in the expanded list.
    std::vector<NoteItem> notes;
    if (!Expand(top_, 0, PaPaPoint{}, notes, error)) return false;
    if (!Resolve(notes, error)) return false;
    // Left until the end because a judges line may stand anywhere in the text and the hold counts
    // have been checked by now. Two taps and a hold with 5 judge points give 1 + 1 + 5 = 7.
    if (!judgesGiven) {
      out_.judgeCount = 0;
      for (const PaPaNote& n : out_.notes) out_.judgeCount += n.IsHold() ? n.judgeCount : 1;
    }
    return true;
  }

 private:
  bool Fail(std::string& error, const std::string& why) {
    error = line_ > 0 ? "line " + std::to_string(line_) + ": " + why : why;
    return false;
  }

  // The rest of the line after the keyword, trimmed.
  static std::string Rest(const std::vector<std::string>& w) {
    std::string s;
    for (size_t i = 1; i < w.size(); ++i) s += (i > 1 ? " " : "") + w[i];
    return s;
  }

  // A grid=G option, the only one tempo entries and camera keys take.
  bool Grid(const std::vector<std::string>& w, size_t from, int32_t& grid, std::string& error) {
    // rfind with position 0 tests only the start of the word, so it works as a prefix check. With
    // no option, grid keeps the value it came with.
    for (size_t i = from; i < w.size(); ++i) {
      if (w[i].rfind("grid=", 0) != 0 || !ParseInt(w[i].substr(5), grid)) return Fail(error, "unknown option " + w[i]);
    }
    return true;
  }

  // Single values may be written again and the last one wins, while tempo and camera lines add
  // entries that must strictly rise in tick. None of these lines is required.
  bool ParseHeader(const std::vector<std::string>& w, bool& judgesGiven, std::string& error) {
    const std::string& key = w[0];
    if (key == "length" && w.size() == 2) {
      if (!ParseFloat(w[1], out_.length) || out_.length <= 0.0f) return Fail(error, "bad length " + w[1]);
    } else if (key == "name" && w.size() >= 2) {
      out_.name = Rest(w);
    } else if (key == "background" && w.size() >= 2) {
      out_.background = Rest(w);
    } else if (key == "delay" && w.size() == 2) {
      if (!ParseFloat(w[1], out_.startDelay) || out_.startDelay < 0.0f) return Fail(error, "bad delay " + w[1]);
    } else if (key == "bpm" && w.size() == 2) {
      if (!ParseFloat(w[1], out_.bpm) || out_.bpm <= 0.0f) return Fail(error, "bad bpm " + w[1]);
    } else if (key == "canvas" && w.size() == 2) {
      if (!ParsePoint(w[1], out_.canvas) || out_.canvas.x <= 0.0f || out_.canvas.y <= 0.0f)
        return Fail(error, "bad canvas " + w[1]);
    } else if (key == "judges" && w.size() == 2) {
      if (!ParseInt(w[1], out_.judgeCount) || out_.judgeCount < 0) return Fail(error, "bad judges " + w[1]);
      judgesGiven = true;
    } else if (key == "tempo" && w.size() >= 3) {
      PaPaTempo t;
      if (!ParseInt(w[1], t.tick) || t.tick < 0) return Fail(error, "bad tempo tick " + w[1]);
      if (!ParseFloat(w[2], t.bpm) || t.bpm <= 0.0f) return Fail(error, "bad tempo bpm " + w[2]);
      if (!Grid(w, 3, t.grid, error)) return false;
      if (!out_.tempos.empty() && t.tick <= out_.tempos.back().tick)
        return Fail(error, "tempo entries must be in tick order");
      out_.tempos.push_back(t);
    } else if (key == "camera" && w.size() >= 4) {
      PaPaCamera c;
      // Read as a whole number but stored and compared as float. Above 16777216 a float can't hold
      // every integer, so 16777217 rounds down to 16777216 and would be refused as not later than
      // a key there.
      int32_t tick = 0;
      if (!ParseInt(w[1], tick) || tick < 0) return Fail(error, "bad camera tick " + w[1]);
      c.tick = static_cast<float>(tick);
      if (!ParsePoint(w[2], c.pos)) return Fail(error, "bad camera centre " + w[2]);
      if (!ParseFloat(w[3], c.size) || c.size <= 0.0f) return Fail(error, "a camera's size must be above 0");
      if (!Grid(w, 4, c.grid, error)) return false;
      if (!out_.cameras.empty() && c.tick <= out_.cameras.back().tick)
        return Fail(error, "camera keys must be in tick order");
      c.idx = static_cast<int32_t>(out_.cameras.size());
      out_.cameras.push_back(c);
    } else {
      return Fail(error, "unknown line or wrong number of values: " + key);
    }
    return true;
  }

  bool ParseNote(const std::vector<std::string>& w, NoteItem& item, std::string& error) {
    PaPaNote& n = item.note;
    n.line = line_;
    const std::string& key = w[0];
    const bool hold = key == "hold" || key == "holdslide";
    n.type = key == "tap" ? "CNoteSingle" : key == "slide" ? "CNoteSlide" : hold && key == "hold" ? "CNoteLong"
                                                                                                  : "CNoteLongSlide";
    const size_t fixed = key == "tap" ? 3 : key == "slide" ? 4 : 5;
    if (w.size() < fixed) {
      if (key == "tap") return Fail(error, "expected: tap TICK X,Y [options]");
      if (key == "slide") return Fail(error, "expected: slide TICK X,Y DIRECTION [options]");
      return Fail(error, "expected: " + key + " TICK X,Y END JUDGES [options] path X,Y X,Y ...");
    }
    if (!ParseInt(w[1], n.tick) || n.tick < 0) return Fail(error, "bad tick " + w[1]);
    if (!ParsePoint(w[2], n.pos)) return Fail(error, "bad position " + w[2]);
    if (key == "slide") {
      int32_t d = -1;
      for (int32_t i = 0; i < 8; ++i)
        if (w[3] == kDirections[i]) d = i;
      if (d < 0) return Fail(error, "unknown direction " + w[3]);
      n.slideDirection = d;
    }
    if (hold) {
      if (!ParseInt(w[3], n.endTick)) return Fail(error, "bad end tick " + w[3]);
      if (!ParseInt(w[4], n.judgeCount)) return Fail(error, "bad judge points " + w[4]);
    }
    // Options run up to the word "path", and everything after it must be a point. An empty path
    // gets through here and is refused by CheckHold, which wants two points.
    size_t i = fixed;
    for (; i < w.size() && w[i] != "path"; ++i)
      if (!ParseOption(w[i], hold, item, error)) return false;
    if (hold) {
      if (i == w.size()) return Fail(error, "a hold needs its tail: path X,Y X,Y ...");
      for (++i; i < w.size(); ++i) {
        PaPaPoint p;
        if (!ParsePoint(w[i], p)) return Fail(error, "bad tail point " + w[i]);
        n.points.push_back(p);
      }
    } else if (i < w.size()) {
      return Fail(error, "only holds take a path");
    }
    return true;
  }

  // Parsing is part of each branch's condition, so a known name with a bad value falls through to
  // the last branch and gets the same error as an unknown name. has tells "name=" from a bare
  // "name".
  bool ParseOption(const std::string& o, bool hold, NoteItem& item, std::string& error) {
    PaPaNote& n = item.note;
    const size_t eq = o.find('=');
    const std::string name = o.substr(0, eq), value = eq == std::string::npos ? "" : o.substr(eq + 1);
    const bool has = eq != std::string::npos;
    if (name == "show" && has && ParseInt(value, n.showTick)) {
      item.showGiven = true;
    } else if (name == "from" && has && ParsePoint(value, n.startPos)) {
      item.fromGiven = true;
    } else if (name == "arrow" && has && ParseFloat(value, n.arrowRota)) {
      n.drawArrow = true;
    } else if (name == "link" && has && ParseInt(value, item.linkValue)) {
      n.drawLink = true;
      // The sign decides the meaning: in note 5, link=+1 means note 6, while link=1 means note 1.
      // Inside a repeat, a signed link moves along with each copy and an unsigned one keeps
      // pointing at the same note.
      item.linkRelative = value[0] == '+' || value[0] == '-';
    } else if (name == "linkpos" && has && ParsePoint(value, n.linkPos)) {
      item.linkPosGiven = true;
    } else if (name == "straight" && !has) {
      n.inCurve = false;
    } else if (name == "samepos" && has && ParseInt(value, n.samePosPreNoteIdx)) {
      item.samePosGiven = true;
    } else if (name == "idx" && has && ParseInt(value, n.idx)) {
      item.idxGiven = true;
    } else if (hold && name == "follow" && !has) {
      n.headFollow = true;
    } else if (hold && name == "circle" && (!has || value == "cw" || value == "ccw")) {
      n.circleTail = true;
      n.circleClockwise = value == "cw";
    } else if (hold && name == "tail" && has && ParseFloat(value, n.tailLength)) {
      item.tailGiven = true;
    } else {
      return Fail(error, "unknown or bad option " + o);
    }
    // WriteNote prints the follow flag for CNoteLong only, so setting it on a holdslide would have
    // no effect on the output.
    if (n.type == "CNoteLongSlide" && n.headFollow) return Fail(error, "a holdslide's head always follows");
    return true;
  }

  static void Shift(PaPaPoint& p, const PaPaPoint& by) {
    p.x += by.x;
    p.y += by.y;
  }

  // Unrolls repeats depth first, handing the pass's tick base and offset down to nested blocks. A
  // tap at tick 100 and position 5,5 in a repeat of 3 by 500 with shift 10,0 gives ticks 100, 600,
  // 1100 and x of 5, 15, 25.
  bool Expand(const Block& b, int64_t base, const PaPaPoint& offset, std::vector<NoteItem>& out, std::string& error) {
    for (long pass = 0; pass < b.count; ++pass) {
      const int64_t at = base + int64_t{b.step} * pass;
      // Multiplied from the pass number instead of added up, so rounding errors don't grow from
      // pass to pass. Resolve compares positions exactly, where such drift would matter.
      const PaPaPoint by{offset.x + b.shift.x * static_cast<float>(pass), offset.y + b.shift.y * static_cast<float>(pass)};
      for (const Item& item : b.items) {
        if (item.block) {
          if (!Expand(*item.block, at, by, out, error)) return false;
          continue;
        }
        NoteItem n = item.note;
        line_ = n.note.line;
        // Summed in 64 bits and limited to half the 32-bit range before the casts. Show and end
        // ticks are moved even for notes that don't use them; Resolve replaces a show tick that
        // was not written.
        const int64_t tick = at + n.note.tick, show = at + n.note.showTick, end = at + n.note.endTick;
        if (tick > INT32_MAX / 2 || show > INT32_MAX / 2 || end > INT32_MAX / 2)
          return Fail(error, "tick beyond what a chart holds");
        n.note.tick = static_cast<int32_t>(tick);
        n.note.showTick = static_cast<int32_t>(show);
        n.note.endTick = static_cast<int32_t>(end);
        Shift(n.note.pos, by);
        Shift(n.note.startPos, by);
        Shift(n.note.linkPos, by);
        for (PaPaPoint& p : n.note.points) Shift(p, by);
        if (out.size() >= kMaxNotes) return Fail(error, "too many notes");
        out.push_back(std::move(n));
      }
    }
    return true;
  }

  // Walks the expanded notes once in order, completing each before it is copied to the chart. It
  // may read ahead in items for link targets, whose positions Expand has already shifted.
  bool Resolve(std::vector<NoteItem>& items, std::string& error) {
    const int32_t count = static_cast<int32_t>(items.size());
    // Where each place was last taken, and until when: one touch there
    // would take two notes.
    std::map<std::pair<float, float>, std::pair<int32_t, int32_t>> taken;
    for (int32_t i = 0; i < count; ++i) {
      NoteItem& item = items[static_cast<size_t>(i)];
      PaPaNote& n = item.note;
      line_ = n.line;
      if (!item.idxGiven) n.idx = i;
      if (!item.showGiven) n.showTick = n.tick - kDefaultLead;
      if (n.showTick > n.tick) return Fail(error, "a note must show before its tick");
      if (!item.fromGiven) n.startPos = n.pos;
      // Notes are not sorted here, since that would change what links point at. A repeat of 2 by
      // 1000 over taps at 0 and 1500 expands to 0, 1500, 1000 and is refused at the third. Equal
      // ticks are fine.
      if (i > 0 && n.tick < items[static_cast<size_t>(i - 1)].note.tick)
        return Fail(error, "notes must be in tick order");
      if (n.drawLink) {
        const int32_t target = item.linkRelative ? i + item.linkValue : item.linkValue;
        if (target < 0 || target >= count || target == i) return Fail(error, "a link to no other note of the chart");
        n.linkNoteIdx = target;
        if (!item.linkPosGiven) n.linkPos = items[static_cast<size_t>(target)].note.pos;
      }
      // Without the option, the nearest earlier note at exactly the same position is taken, or -1
      // if there is none: with places A, B, A the third note gets 0. The search can run back to
      // the first note.
      if (!item.samePosGiven) {
        n.samePosPreNoteIdx = -1;
        for (int32_t j = i - 1; j >= 0; --j) {
          const PaPaPoint& p = items[static_cast<size_t>(j)].note.pos;
          if (p.x == n.pos.x && p.y == n.pos.y) {
            n.samePosPreNoteIdx = j;
            break;
          }
        }
      } else if (n.samePosPreNoteIdx < -1 || n.samePosPreNoteIdx >= i) {
        return Fail(error, "samepos must name an earlier note or be -1");
      }
      const int32_t last = n.IsHold() ? n.endTick : n.tick;
      const std::string note = "note " + std::to_string(i) + " at " + std::to_string(n.tick) + " ms: ";
      // The length is in seconds and ticks are in milliseconds, so 60.5 allows a note to last to
      // 60500. A length that is not above 0 turns the test off.
      if (out_.length > 0.0f && static_cast<float>(last) > out_.length * 1000.0f)
        return Fail(error, note + "ends after the song");
      // Has to run before the note is copied into the chart, because it may still fill in
      // tailLength.
      if (n.IsHold() && !CheckHold(item, error)) return false;
      // try_emplace stores the first note at a place and otherwise returns the entry already
      // there. The last tick counts as taken: after a hold to 1500 the next note at that place may
      // start at 1501. As notes come in tick order, the latest entry is enough to compare with.
      // Only head positions are keyed, not tails.
      auto [place, fresh] = taken.try_emplace({n.pos.x, n.pos.y}, i, last);
      if (!fresh) {
        if (n.tick <= place->second.second)
          return Fail(error, note + "overlaps note " + std::to_string(place->second.first) + " at the same place, which lasts to " +
                                 std::to_string(place->second.second) + " ms");
        place->second = {i, last};
      }
      out_.notes.push_back(n);
    }
    return true;
  }

  bool CheckHold(NoteItem& item, std::string& error) {
    PaPaNote& n = item.note;
    if (n.endTick <= n.tick) return Fail(error, "a hold must end after its tick");
    const int64_t span = int64_t{n.endTick} - n.tick;
    // Both ends count, so a hold from 1000 to 1004 has a span of 4 and room for 2 to 5 judge
    // points.
    if (n.judgeCount < 2 || n.judgeCount > span + 1)
      return Fail(error, "a hold needs 2 to " + std::to_string(span + 1) + " judge points");
    if (n.points.size() < 2) return Fail(error, "a hold's tail needs two points or more");
    if (!n.circleTail && n.points.size() > kMaxSplinePoints)
      return Fail(error, "a curved tail takes at most " + std::to_string(kMaxSplinePoints) + " points");
    // The length is the sum of straight segments between the points, for curved and circle tails
    // too: 0,0 to 3,4 to 3,10 gives 5 + 6 = 11.
    if (!item.tailGiven) {
      n.tailLength = 0.0f;
      for (size_t k = 1; k < n.points.size(); ++k)
        n.tailLength += std::hypot(n.points[k].x - n.points[k - 1].x, n.points[k].y - n.points[k - 1].y);
    }
    return true;
  }

  PaPaChart& out_;
  Block top_;
  int line_ = 0;
};

// [SECTION] the XML document

std::string Num(float v) {
  // to_chars writes the shortest text that reads back as the same float, whatever the locale. It
  // picks the exponent form when that is shorter, so 0.5 gives "0.5" but 100000 gives "1e+05".
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : "0";
}

// Applied to element text by Value. Tags and attributes given to Open are written as they are, so
// they must already be valid markup.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Builds the text in s, indented by depth. Each Open needs a Close with the same tag: nothing
// checks the names, and a Close too many would make depth negative, which Indent would turn into a
// huge length.
class XmlOut {
 public:
  void Open(const std::string& tag, const std::string& attributes = "") {
    Indent();
    s += "<" + tag + attributes + ">\n";
    ++depth;
  }
  void Close(const std::string& tag) {
    // Lowered before indenting so that the closing tag lines up with its opening one.
    --depth;
    Indent();
    s += "</" + tag + ">\n";
  }
  void Value(const std::string& tag, const std::string& text) {
    Indent();
    s += "<" + tag + ">" + Escape(text) + "</" + tag + ">\n";
  }
  void Int(const std::string& tag, int32_t v) { Value(tag, std::to_string(v)); }
  void Float(const std::string& tag, float v) { Value(tag, Num(v)); }
  void Bool(const std::string& tag, bool v) { Value(tag, v ? "true" : "false"); }
  void Point(const std::string& tag, const PaPaPoint& p) {
    Open(tag);
    Float("x", p.x);
    Float("y", p.y);
    Close(tag);
  }
  std::string s;

 private:
  void Indent() { s.append(static_cast<size_t>(depth) * 2, ' '); }
  int depth = 0;
};

// The type string decides which extra elements follow: slides add a direction, and holds add their
// tail and judge points. The text line kept for messages is not written.
void WriteNote(XmlOut& x, const PaPaNote& n) {
  x.Open("CNoteBase", " xsi:type=\"" + n.type + "\"");
  x.Int("mIdx", n.idx);
  x.Int("mTick", n.tick);
  x.Int("mShowNoteTick", n.showTick);
  x.Point("mPos", n.pos);
  x.Point("mStartPos", n.startPos);
  x.Bool("mDrawArrow", n.drawArrow);
  x.Float("mArrowRota", n.arrowRota);
  x.Bool("mDrawLink", n.drawLink);
  x.Int("mLinkNoteIdx", n.linkNoteIdx);
  x.Point("mLinkPos", n.linkPos);
  x.Bool("mNoteInCurve", n.inCurve);
  x.Int("mSamePosPreNoteIdx", n.samePosPreNoteIdx);
  if (n.type == "CNoteSlide") x.Value("mSlideDirection", kDirections[n.slideDirection]);
  if (n.IsHold()) {
    x.Float("mTailLength", n.tailLength);
    x.Int("mEndTick", n.endTick);
    if (n.type == "CNoteLong") x.Bool("mIsHeadFollowType", n.headFollow);
    x.Int("mJudgeCnt", n.judgeCount);
    x.Open("mPoints");
    for (const PaPaPoint& p : n.points) x.Point("Vector2", p);
    x.Close("mPoints");
    x.Bool("mIsCircleTail", n.circleTail);
    x.Bool("mIsCircleClockwise", n.circleClockwise);
  }
  x.Close("CNoteBase");
}

}  // namespace

bool ParsePaPaText(const std::string& text, PaPaChart& out, std::string& error) {
  out = PaPaChart();
  Parser p(out);
  if (p.Run(text, error)) return true;
  out = PaPaChart();
  return false;
}

std::string PaPaXml(const PaPaChart& chart) {
  XmlOut x;
  x.s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  // The root declares the xsi prefix that WriteNote uses for each note's type attribute.
  x.Open("CTimeStream",
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  x.Float("mLength", chart.length);
  x.Value("mSongName", chart.name);
  x.Float("mStartDelay", chart.startDelay);
  x.Value("mBGImagePath", chart.background);
  x.Float("mBPM", chart.bpm);
  x.Point("mCanvasSize", chart.canvas);
  x.Int("mJudgeCnt", chart.judgeCount);
  x.Open("mBPMList");
  for (const PaPaTempo& t : chart.tempos) {
    x.Open("CBPMData");
    x.Int("mGrid", t.grid);
    x.Float("mBPM", t.bpm);
    x.Int("mTick", t.tick);
    x.Close("CBPMData");
  }
  x.Close("mBPMList");
  x.Open("mNotes");
  for (const PaPaNote& n : chart.notes) WriteNote(x, n);
  x.Close("mNotes");
  x.Open("mCamList");
  for (const PaPaCamera& c : chart.cameras) {
    x.Open("CNoteCamData");
    x.Int("mIdx", c.idx);
    x.Int("mGrid", c.grid);
    x.Float("mTick", c.tick);
    x.Point("mPos", c.pos);
    x.Float("mSize", c.size);
    x.Close("CNoteCamData");
  }
  x.Close("mCamList");
  x.Close("CTimeStream");
  return x.s;
}

// Each 3 bytes become 4 characters of 6 bits. A short last group is filled with zero bits, and its
// n bytes give n + 1 characters before the padding: the single byte "M" becomes "TQ==". The
// reserve is the exact output length, so 5 bytes reserve 8.
std::string EncodeBase64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    // Without the cast to uint8_t, a byte above 0x7F could be negative as a char and set bits
    // belonging to its neighbours.
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

bool PackPaPaFile(const std::string& in, const std::string& out, std::string& error) {
  std::string text;
  if (!ReadSource(in, text, error)) return false;
  PaPaChart chart;
  if (!ParsePaPaText(text, chart, error)) {
    error = in + ": " + error;
    return false;
  }
  const std::string mde = EncodeBase64(PaPaXml(chart));
  return WriteOutput(out, mde.data(), mde.size(), error);
}

}  // namespace chartpack
