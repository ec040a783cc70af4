/*
 * Turns line-based chart text into a checked list of notes, and that list into bytes. Parser::Run
 * reads the text into a tree of blocks, Expand unrolls the tree into groups of notes with final
 * times, and the groups are sorted and flattened into the chart before CheckLanes compares the
 * notes of each lane. Expand tests notes against the lane count and length, so Run makes sure both
 * are set first. line_ follows these steps as the place the next error message will name.
 */
#include "tools/chartpack/chart_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/byte_reader.h"

namespace chartpack {
namespace {

// The keyword sets kSlide or kHold and Expand adds the chain bits, but a raw note can carry any of
// them, so later tests read the bits and not the keyword.
constexpr uint16_t kSlide = 0x01, kHold = 0x02, kChain = 0x20, kHead = 0x40, kTail = 0x80;
// Expanded repeats stop here: a typo in a count must not fill the disk.
constexpr size_t kMaxNotes = 200000;

struct Item;
// One type serves the whole text, a repeat and a chain. The first and last keep count 1 and step
// 0, so Expand's loop runs once for them.
struct Block {
  enum Kind { kTop, kRepeat, kChain } kind = kTop;
  int line = 0;
  long count = 1;
  int32_t step = 0;
  std::vector<Item> items;
};
struct Item {
  int line = 0;
  Note note;                     // when block is null
  std::unique_ptr<Block> block;  // a nested repeat or chain
};

// A chain or a single note, placed in the output by its first time.
struct Group {
  std::vector<Note> notes;
  size_t order = 0;
};

// strtol stops at the first character it can't use, so "12ms" leaves end on the "m" and is
// refused. errno is cleared first because strtol sets it on overflow but never resets it. On
// failure out keeps its value.
bool ParseLong(const std::string& s, long& out, int base = 10) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, base);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseInt32(const std::string& s, int32_t& out) {
  long v = 0;
  if (!ParseLong(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

class Parser {
 public:
  explicit Parser(Chart& out) : out_(out) {}

  bool Run(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    // The innermost open block is at the back. These plain pointers survive later pushes because a
    // nested Block sits behind a unique_ptr: when an items vector grows, its Items move but the
    // Blocks stay put.
    std::vector<Block*> stack{&top_};
    int line = 0;
    while (std::getline(in, raw)) {
      ++line;
      std::string::size_type hash = raw.find('#');
      if (hash != std::string::npos) raw.erase(hash);
      // Splitting at whitespace also drops the carriage return of a Windows line ending, which
      // ReadSource leaves in.
      std::istringstream words(raw);
      std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
      if (w.empty()) continue;
      line_ = line;
      Block* cur = stack.back();
      // Each branch also tests the word count or the enclosing block. A header line inside a
      // repeat, or a repeat with a word too few, falls to the last branch and is refused there as
      // a badly written note.
      if (w[0] == "lanes" && w.size() == 2 && cur->kind == Block::kTop) {
        long v = 0;
        if (!ParseLong(w[1], v) || v < 4 || v > 6) return Fail(error, "lanes must be 4, 5 or 6");
        out_.lanes = static_cast<int>(v);
      } else if (w[0] == "length" && w.size() == 2 && cur->kind == Block::kTop) {
        if (!ParseInt32(w[1], out_.length) || out_.length <= 0) return Fail(error, "bad length");
      } else if (w[0] == "tempo" && w.size() == 3 && cur->kind == Block::kTop) {
        Tempo t;
        char* end = nullptr;
        t.bpm = std::strtod(w[2].c_str(), &end);
        if (!ParseInt32(w[1], t.time) || t.time < 0) return Fail(error, "bad tempo time");
        // A quarter beat must last at least 1 ms.
        if (*end != '\0' || !std::isfinite(t.bpm) || t.bpm <= 0.0 || t.bpm > 15000.0)
          return Fail(error, "tempo must be above 0 and at most 15000 bpm");
        if (!out_.tempos.empty() && t.time <= out_.tempos.back().time)
          return Fail(error, "tempo changes must be in time order");
        out_.tempos.push_back(t);
      } else if (w[0] == "repeat" && w.size() == 3 && cur->kind != Block::kChain) {
        auto b = std::make_unique<Block>();
        b->kind = Block::kRepeat;
        b->line = line;
        if (!ParseLong(w[1], b->count) || b->count < 1 || b->count > 100000) return Fail(error, "bad repeat count");
        if (!ParseInt32(w[2], b->step) || b->step < 0) return Fail(error, "bad repeat step");
        stack.push_back(Push(cur, std::move(b)));
      } else if (w[0] == "chain" && w.size() == 1 && cur->kind != Block::kChain) {
        auto b = std::make_unique<Block>();
        b->kind = Block::kChain;
        b->line = line;
        stack.push_back(Push(cur, std::move(b)));
      } else if (w[0] == "end" && w.size() == 1) {
        if (cur->kind == Block::kTop) return Fail(error, "end without a block");
        if (cur->kind == Block::kChain && cur->items.size() < 2) return Fail(error, "a chain needs two notes or more");
        stack.pop_back();
      } else {
        Item item;
        item.line = line;
        if (!ParseNote(w, item.note, error)) return false;
        if (cur->kind == Block::kChain && !(item.note.flags & (kSlide | kHold)))
          return Fail(error, "a chain holds only holds and slides");
        cur->items.push_back(std::move(item));
      }
    }
    if (stack.size() > 1) {
      line_ = stack.back()->line;
      return Fail(error, "block not closed with end");
    }
    // With 0 Fail leaves out the line prefix, as no single line is to blame. Zero lanes or length
    // can only mean the line was absent, since a written 0 is refused.
    line_ = 0;
    if (out_.lanes == 0) return Fail(error, "missing lanes");
    if (out_.length == 0) return Fail(error, "missing length");
    if (out_.tempos.empty()) return Fail(error, "missing tempo");
    std::vector<Group> groups;
    if (!Expand(top_, 0, groups, error)) return false;
    // Groups go by their first note, and the stable sort keeps expansion order for equal times. A
    // chain at 3000 and 3250 with a tap at 3100 comes out as 3000, 3250, 3100.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
      return a.notes.front().time < b.notes.front().time;
    });
    for (const Group& g : groups) out_.notes.insert(out_.notes.end(), g.notes.begin(), g.notes.end());
    return CheckLanes(error);
  }

 private:
  Block* Push(Block* parent, std::unique_ptr<Block> b) {
    Item item;
    item.line = b->line;
    Block* raw = b.get();
    item.block = std::move(b);
    parent->items.push_back(std::move(item));
    return raw;
  }

  bool Fail(std::string& error, const std::string& why) {
    error = line_ > 0 ? "line " + std::to_string(line_) + ": " + why : why;
    return false;
  }

  // Lanes are checked after parsing, when the lane count is known.
  bool ParseNote(const std::vector<std::string>& w, Note& n, std::string& error) {
    long lane = 0;
    if (w.size() < 3 || !ParseInt32(w[0], n.time) || !ParseLong(w[1], lane))
      return Fail(error, "expected: time lane kind [value]");
    if (lane < 0 || lane > 255) return Fail(error, "bad lane");
    n.lane = static_cast<uint8_t>(lane);
    const std::string& kind = w[2];
    if (kind == "tap" && w.size() == 3) {
      n.flags = 0;
    } else if (kind == "hold" && w.size() == 4) {
      n.flags = kHold;
      if (!ParseInt32(w[3], n.value) || n.value <= 0) return Fail(error, "a hold needs a length above 0");
    } else if (kind == "slide" && w.size() == 4) {
      n.flags = kSlide;
      std::string v = w[3][0] == '+' ? w[3].substr(1) : w[3];
      if (!ParseInt32(v, n.value) || n.value == 0) return Fail(error, "a slide needs a lane offset other than 0");
    } else if (kind == "raw" && w.size() == 5) {
      long flags = 0;
      // Base 0 lets flags be written in hex, so 0x04 is read as 4; plain decimal works too.
      if (!ParseLong(w[3], flags, 0) || flags < 0 || flags > 0xFFFF) return Fail(error, "bad raw flags");
      n.flags = static_cast<uint16_t>(flags);
      std::string v = w[4][0] == '+' ? w[4].substr(1) : w[4];
      if (!ParseInt32(v, n.value)) return Fail(error, "bad raw value");
    } else {
      return Fail(error, "unknown note kind or wrong number of values: " + kind);
    }
    return true;
  }

  // Runs on each expanded note, so a repeat that leaves the song is caught at the pass that does.
  // A note may not start exactly at the length, though CheckLanes lets a hold end there.
  bool CheckNote(const Note& n, int line, std::string& error) {
    line_ = line;
    if (n.time < 0 || n.time >= out_.length) return Fail(error, "note time outside the song");
    if (n.lane >= out_.lanes) return Fail(error, "lane outside the lanes");
    // With 4 lanes, a slide of +1 from lane 2 ends in lane 3 and passes, while +2 gives 4 and is
    // refused. Notes that also have the hold bit skip this test.
    if ((n.flags & kSlide) && !(n.flags & kHold)) {
      int target = n.lane + n.value;
      if (target < 0 || target >= out_.lanes) return Fail(error, "slide ends outside the lanes");
    }
    return true;
  }

  bool FailNote(std::string& error, size_t index, const std::string& why) {
    const Note& n = out_.notes[index];
    line_ = n.line;
    return Fail(error, "note " + std::to_string(index) + " at " + std::to_string(n.time) + " ms in lane " +
                           std::to_string(n.lane) + ": " + why);
  }

  // In each lane by time (a chain is written whole, so the file's order
  // is not each lane's), every note against the longest-lasting one before
  // it there.
  bool CheckLanes(std::string& error) {
    // Indexes are sorted instead of notes, because out_.notes must keep the order it will be
    // written in.
    std::vector<size_t> order(out_.notes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const Note &x = out_.notes[a], &y = out_.notes[b];
      return x.lane != y.lane ? x.lane < y.lane : x.time < y.time;
    });
    // Added in 64 bits, since a start and a hold length that each fit 32 bits can sum to more.
    const auto endOf = [&](size_t i) {
      const Note& n = out_.notes[i];
      return (n.flags & kHold) ? int64_t{n.time} + n.value : int64_t{n.time};
    };
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t i = order[k];
      const Note& n = out_.notes[i];
      if (endOf(i) > out_.length) return FailNote(error, i, "ends after the song's end at " + std::to_string(out_.length));
      if (k == 0 || out_.notes[order[k - 1]].lane != n.lane) {
        longest_ = i;
        continue;
      }
      // A chain is contiguous in the output, so being next in index and not a head ties n to the
      // hold before it. A hold at 3000 lasting 250 ends at 3250, where its chain's next note may
      // start; an unrelated note has to wait until 3251. Two taps at one time clash too, as a
      // tap's end is its start.
      const Note& before = out_.notes[longest_];
      const int64_t end = endOf(longest_);
      // Only a chain goes on from where its hold ends.
      const bool chained = (before.flags & kHold) && (n.flags & kChain) && !(n.flags & kHead) && longest_ + 1 == i;
      if (n.time < end || (n.time == end && !chained))
        return FailNote(error, i, "overlaps note " + std::to_string(longest_) + " at " + std::to_string(before.time) +
                                      " ms, which lasts to " + std::to_string(end) + " ms");
      if (endOf(i) >= end) longest_ = i;
    }
    return true;
  }

  // Unrolls a block depth first. Each pass adds step to the base, and a nested block takes that
  // sum as its own base: a tap at 500 in a repeat of 8 by 2000 lands at 500, 2500 and so on up to
  // 14500.
  bool Expand(const Block& b, int64_t base, std::vector<Group>& groups, std::string& error) {
    for (long i = 0; i < b.count; ++i) {
      int64_t at = base + int64_t{b.step} * i;
      Group chain;
      for (const Item& item : b.items) {
        if (item.block) {
          if (!Expand(*item.block, at, groups, error)) return false;
          continue;
        }
        Note n = item.note;
        int64_t t = at + n.time;
        if (t > INT32_MAX) {
          line_ = item.line;
          return Fail(error, "note time outside the song");
        }
        n.time = static_cast<int32_t>(t);
        n.line = item.line;
        if (!CheckNote(n, item.line, error)) return false;
        if (++emitted_ > kMaxNotes) return Fail(error, "too many notes");
        if (b.kind == Block::kChain) {
          chain.notes.push_back(n);
        } else {
          groups.push_back(Group{{n}, groups.size()});
        }
      }
      if (b.kind == Block::kChain) {
        // A hold followed by a slide gets flags 0x62 and 0xA1; a note between them would gain only
        // kChain. Equal times are allowed, going back is not. Run has already required two notes,
        // so the group is never empty and the sort can read its front.
        for (size_t k = 0; k < chain.notes.size(); ++k) {
          Note& n = chain.notes[k];
          if (k > 0 && n.time < chain.notes[k - 1].time) {
            line_ = b.line;
            return Fail(error, "chain notes must be in time order");
          }
          n.flags |= kChain;
          if (k == 0) n.flags |= kHead;
          if (k + 1 == chain.notes.size()) n.flags |= kTail;
        }
        chain.order = groups.size();
        groups.push_back(std::move(chain));
      }
    }
    return true;
  }

  Chart& out_;
  Block top_;
  int line_ = 0;
  size_t emitted_ = 0;
  size_t longest_ = 0;
};

}  // namespace

// out is cleared before parsing and again after a failure, so a caller never sees a half-filled
// chart.
bool ParseChartText(const std::string& text, Chart& out, std::string& error) {
  out = Chart();
  Parser p(out);
  if (p.Run(text, error)) return true;
  out = Chart();
  return false;
}

std::vector<uint8_t> EncodeImd(const Chart& chart) {
  std::vector<uint8_t> b;
  // The fixed fields take 14 bytes, a tempo 12 and a note 11, so one tempo and two notes make 14 +
  // 12 + 22 = 48. The lane count is not written.
  b.reserve(14 + 12 * chart.tempos.size() + 11 * chart.notes.size());
  lb::ByteWriter w(&b);
  w.I32(chart.length);
  w.I32(static_cast<int32_t>(chart.tempos.size()));
  for (const Tempo& t : chart.tempos) {
    w.I32(t.time);
    w.F64(t.bpm);
  }
  w.U8(1);
  w.U8(1);
  w.I32(static_cast<int32_t>(chart.notes.size()));
  for (const Note& n : chart.notes) {
    w.U16(n.flags);
    w.I32(n.time);
    w.U8(n.lane);
    w.I32(n.value);
  }
  return b;
}

bool ReadSource(const std::string& in, std::string& text, std::string& error) {
  std::ifstream src(in, std::ios::binary);
  if (!src) {
    error = in + ": cannot be read";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(src), std::istreambuf_iterator<char>());
  return true;
}

bool WriteOutput(const std::string& out, const void* bytes, size_t size, std::string& error) {
  const std::string tmp = out + ".tmp";
  {
    std::ofstream dst(tmp, std::ios::binary | std::ios::trunc);
    dst.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // A file that could not be opened is caught here as well, because writing to a failed stream
    // does nothing and good() stays false.
    if (!dst.good()) {
      error = tmp + ": cannot be written";
      return false;
    }
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    error = out + ": cannot be written";
    return false;
  }
  return true;
}

bool PackFile(const std::string& in, const std::string& out, std::string& error) {
  std::string text;
  if (!ReadSource(in, text, error)) return false;
  Chart chart;
  if (!ParseChartText(text, chart, error)) {
    error = in + ": " + error;
    return false;
  }
  // The file name says the lane count the game will load it with.
  static const char* const kSuffix[] = {"_4k_", "_5k_", "_6k_"};
  std::string base = out.substr(out.find_last_of('/') + 1);
  for (int i = 0; i < 3; ++i) {
    // A name with "_5k_" and a chart of 4 lanes is refused at i = 1, as 4 is not 5. A name with
    // none of the three parts is not checked.
    if (base.find(kSuffix[i]) != std::string::npos && chart.lanes != 4 + i) {
      error = in + ": lanes " + std::to_string(chart.lanes) + " do not match the name " + base;
      return false;
    }
  }
  const std::vector<uint8_t> bytes = EncodeImd(chart);
  return WriteOutput(out, bytes.data(), bytes.size(), error);
}

}  // namespace chartpack
