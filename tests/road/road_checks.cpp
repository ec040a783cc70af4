/*
 * Turns what a walk leaves behind (chart text, server dump, game log, sound capture, pictures)
 * into plain values that the test compares. No state is kept between calls: each parser scans its
 * whole input from the start, so the order of calls is free. The log readers rely on line order,
 * since a judgement is weighed against the frame clocks logged before it. Input that cannot be
 * read comes back as false with an error text, as an unset read flag, or as a changed share of 1.
 */
#include "road/road_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "platform/glview.h"
#include "tools/chartpack/chart_text.h"

namespace road {

// [SECTION] chart

namespace {

// Bits of a note's flags. A chain's slides carry kChain, and its last one also kTail.
constexpr uint16_t kSlide = 0x01, kHold = 0x02, kChain = 0x20, kTail = 0x80;

// A quarter beat of the tempo in force at `time`: the last change at or
// before it, or the first one for notes before every change.
int32_t TickAt(const chartpack::Chart& chart, int32_t time) {
  // Reads front() unchecked, so the chart needs at least one tempo; the loop keeps the last match,
  // so tempos must be in ascending time.
  double bpm = chart.tempos.front().bpm;
  for (const chartpack::Tempo& t : chart.tempos)
    if (t.time <= time) bpm = t.bpm;
  // At 120 bpm this is 60000 / 120 / 4 = 125 ms; fractions are cut, so 130 bpm gives 115.
  return static_cast<int32_t>(60000.0 / bpm / 4.0);
}

// How many judgements a note yields. A hold is judged once at its start and once per full tick: a
// value of 500 at 120 bpm gives 500 / 125 + 1 = 5. A chain of three slides yields 0 + 0 + 1.
int PointsOf(const chartpack::Note& n, const chartpack::Chart& chart) {
  if (n.flags & kHold) {
    const int32_t tick = TickAt(chart, n.time);
    // A tempo above 15000 bpm cuts the tick to 0, which must not become a divisor.
    return tick > 0 ? n.value / tick + 1 : 1;
  }
  if (!(n.flags & kSlide)) return 1;                       // a tap
  if (!(n.flags & kChain) || (n.flags & kTail)) return 1;  // a lone slide, or the chain's last
  return 0;
}

// The value of a perfect hit, by the combo standing before it: the 21st hit in a row is the first
// worth 332.
int HitValue(int comboBefore) {
  if (comboBefore < 20) return 200;
  if (comboBefore < 50) return 332;
  if (comboBefore < 100) return 466;
  return 600;
}

}  // namespace

bool ComputeChartMaximum(const std::string& chartText, ChartMaximum& out, std::string& error) {
  chartpack::Chart chart;
  if (!chartpack::ParseChartText(chartText, chart, error)) return false;
  // Reset only after a good parse: on failure the caller's value stays as it was.
  out = ChartMaximum();
  for (const chartpack::Note& n : chart.notes) out.judgePoints += PointsOf(n, chart);
  // An unbroken run is assumed, so the combo equals the judgements already made. For 60 of them:
  // 20 * 200 + 30 * 332 + 10 * 466 = 18620.
  for (int combo = 0; combo < out.judgePoints; ++combo) out.score += HitValue(combo);
  return true;
}

// [SECTION] server dump

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// "name value" with an integer value.
bool Field(const std::string& trimmed, const char* name, int64_t& value) {
  const size_t n = std::strlen(name);
  // The space right after the name keeps "grade" from matching a "gradeSum" line.
  if (trimmed.size() <= n + 1 || trimmed.compare(0, n, name) != 0 || trimmed[n] != ' ') return false;
  return std::sscanf(trimmed.c_str() + n + 1, "%lld", reinterpret_cast<long long*>(&value)) == 1;
}

}  // namespace

// An unindented line names a message and the indented lines below it are its fields, so
// indentation alone decides where a report ends.
std::vector<Report> ParseReports(const std::string& dump) {
  std::vector<Report> reports;
  std::istringstream in(dump);
  std::string line;
  bool inside = false;
  bool inNotes = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != ' ') {
      inside = line == "MsgID_Report_Request";
      inNotes = false;
      if (inside) reports.emplace_back();
      continue;
    }
    // Past this point a report has been opened, so reports.back() is valid.
    if (!inside) continue;
    const std::string t = Trim(line);
    int64_t v = 0;
    // A list item's name opens it; "grade" belongs to the notes' items only
    // (the detail items have a grade of their own).
    if (t.rfind("notes[", 0) == 0) inNotes = true;
    else if (t.rfind("details[", 0) == 0 || t.rfind("spans[", 0) == 0) inNotes = false;
    else if (Field(t, "noteCount", v)) reports.back().noteCount = static_cast<int>(v);
    else if (Field(t, "reportSeq", v)) { reports.back().seq = static_cast<int>(v); inNotes = false; }
    else if (Field(t, "gradeSum", v)) reports.back().gradeSum = static_cast<int>(v);
    else if (Field(t, "detailCount", v)) inNotes = false;
    else if (inNotes && Field(t, "grade", v)) reports.back().grades.push_back(static_cast<int>(v));
  }
  return reports;
}

// [SECTION] game log

std::vector<int> StagePath(const std::string& log) {
  // Only the first change contributes its starting stage; later ones add their target. "13 -> 0"
  // then "0 -> 25" gives 13, 0, 25. A negative start stands for no stage and is left out.
  std::vector<int> path;
  const char* kLine = "Game::ChangeStage ";
  for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1)) {
    int from = 0, to = 0;
    if (std::sscanf(log.c_str() + at, "Game::ChangeStage %d -> %d", &from, &to) != 2) continue;
    if (path.empty() && from >= 0) path.push_back(from);
    path.push_back(to);
  }
  return path;
}

std::string PathText(const std::vector<int>& path) {
  std::string text;
  for (int s : path) text += (text.empty() ? "" : " -> ") + std::to_string(s);
  return text;
}

int LongestFrameGap(const std::string& log) {
  int longest = 0;
  bool have = false;
  int last = 0;
  for (size_t at = log.find("clock judge="); at != std::string::npos; at = log.find("clock judge=", at + 1)) {
    int judge = 0;
    if (std::sscanf(log.c_str() + at, "clock judge=%d", &judge) != 1) continue;
    // A clock that steps back is a new song, not a gap: 100, 116, 180, 0, 16 gives 64.
    if (have && judge > last) longest = std::max(longest, judge - last);
    have = true;
    last = judge;
  }
  return longest;
}

std::vector<LateJudgement> ImperfectJudgements(const std::string& log) {
  std::vector<LateJudgement> late;
  // The judge clock of every frame since the song began: a touch is fed at
  // the first frame at or past its note's time and judged a frame after,
  // so what a late machine can add is the span from the last frame before
  // the note's time to the frame that judged it.
  std::vector<int> frames;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    int judge = 0;
    if (std::sscanf(line.c_str(), "clock judge=%d", &judge) == 1) {
      // Clearing here also keeps frames in ascending order, which the upper_bound below needs.
      if (!frames.empty() && judge < frames.back()) frames.clear();  // a new song
      frames.push_back(judge);
    } else if (line.rfind("judge ordinal=", 0) == 0 && line.find(" final=0 ") == std::string::npos) {
      LateJudgement j{line, 0, 0};
      const size_t at = line.find(" offset=");
      if (at != std::string::npos) j.offset = std::atoi(line.c_str() + at + 8);
      // An offset of -1 alone could be a touch one millisecond early; the ordinal of -1 tells the
      // two apart.
      const bool untimed = line.rfind("judge ordinal=-1 ", 0) == 0 && j.offset == -1;
      if (!frames.empty() && untimed) {
        // A judgement no touch timed (a hold or chain given up): what a
        // late machine can do to it is a stall while it was held, so take
        // the longest frame gap of the half second before.
        const int judged = frames.back();
        // With frames 1000, 1200 and 1216 and the judgement at 1216, the gaps are 16 and 200, so
        // frameGap becomes 200.
        for (size_t k = frames.size() - 1; k > 0 && judged - frames[k - 1] <= 500; --k)
          j.frameGap = std::max(j.frameGap, frames[k] - frames[k - 1]);
      } else if (!frames.empty()) {
        // With frames 1000, 1016, 1050 and an offset of 40, the note's time is 1010, the frame
        // before it 1000 and the gap 50; the test then blames the machine, as 40 is within 50. An
        // early judgement puts the note's time past the last frame, so its gap is 0.
        const int judged = frames.back(), noteTime = judged - j.offset;
        auto before = std::upper_bound(frames.begin(), frames.end(), noteTime);
        const int from = before == frames.begin() ? frames.front() : *(before - 1);
        j.frameGap = std::max(0, judged - from);
      }
      late.push_back(j);
    }
  }
  return late;
}

std::string LastLines(const std::string& text, size_t count) {
  size_t at = text.size();
  // A closing newline ends the last line and must not count as one more. Text with fewer lines
  // than asked comes back whole.
  if (at > 0 && text[at - 1] == '\n') --at;
  for (size_t seen = 0; at > 0; --at)
    if (text[at - 1] == '\n' && ++seen == count) break;
  return text.substr(at);
}

// [SECTION] sound

namespace {

// Little-endian, as WAVE stores its numbers. The uint8_t casts stop a negative char from spreading
// its sign into the higher bytes; callers check the bounds.
uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

}  // namespace

bool ReadWave(const std::string& bytes, Wave& out, std::string& error) {
  out = Wave();
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    error = "not a WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  // Chunks follow the 12-byte header, each with a 4-byte name and a 4-byte size. Unknown ones are
  // skipped.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    uint64_t size = U32(bytes, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) break;
      format = U16(bytes, body);
      channels = U16(bytes, body + 2);
      out.rate = static_cast<int>(U32(bytes, body + 4));
      bits = U16(bytes, body + 14);
      // The extensible form names the sample format in its sub-format.
      if (format == 0xFFFE && size >= 26 && body + 26 <= bytes.size()) format = U16(bytes, body + 24);
    } else if (id == "data") {
      // An unfinished writer leaves the size at 0 (or past the end).
      if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
      const bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
      // Also catches a data chunk that comes before any format chunk, as channels is still 0. Past
      // this check the frame size cannot be 0.
      if (channels <= 0 || out.rate <= 0 || !(pcm16 || float32)) {
        error = "a WAVE file of format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits: only 16-bit PCM and 32-bit float are read";
        return false;
      }
      const size_t frame = size_t(channels) * (bits / 8);
      // The division drops an incomplete last frame.
      const size_t frames = size / frame;
      out.samples.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          const size_t p = body + f * frame + size_t(c) * (bits / 8);
          if (pcm16) {
            sum += static_cast<int16_t>(U16(bytes, p)) / 32768.0f;
          } else {
            const uint32_t u = U32(bytes, p);
            float v = 0;
            std::memcpy(&v, &u, sizeof v);
            sum += v;
          }
        }
        // Channels are averaged to mono: 0.5 and 0.1 give 0.3.
        out.samples[f] = sum / channels;
      }
      return true;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  error = format == 0 ? "a WAVE file without its format" : "a WAVE file without data";
  return false;
}

std::vector<double> WindowLevels(const Wave& wave, double fromSec, double toSec, int windowMs) {
  std::vector<double> levels;
  if (wave.rate <= 0 || windowMs <= 0) return levels;
  const size_t step = size_t(wave.rate) * size_t(windowMs) / 1000;
  size_t at = fromSec > 0 ? size_t(fromSec * wave.rate) : 0;
  // A negative end becomes 0, as converting a negative double to size_t is undefined.
  const size_t end = std::min(wave.samples.size(), toSec > 0 ? size_t(toSec * wave.rate) : 0);
  // Only full windows count, so a short remainder is dropped. A step of 0 would never advance,
  // hence the check.
  for (; step > 0 && at + step <= end; at += step) {
    double sum = 0;
    for (size_t i = at; i < at + step; ++i) sum += double(wave.samples[i]) * wave.samples[i];
    const double rms = std::sqrt(sum / double(step));
    // Decibels relative to full scale: an rms of 0.01 gives -40. Digital silence gets -200, as the
    // logarithm of 0 is not finite.
    levels.push_back(rms > 1e-10 ? 20.0 * std::log10(rms) : -200.0);
  }
  return levels;
}

// [SECTION] pictures

PictureFacts LookAt(const std::string& pngPath) {
  PictureFacts facts;
  lb::FrameImage image;
  if (!lb::ReadPng(pngPath, &image) || image.width <= 0 || image.height <= 0) return facts;
  facts.read = true;
  facts.width = image.width;
  facts.height = image.height;
  std::unordered_set<uint32_t> colours;
  double luma = 0;
  const size_t pixels = size_t(image.width) * size_t(image.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &image.rgba[i * 4];
    // The set stops growing at 4096, so colours is exact only below that; alpha is ignored.
    if (colours.size() < 4096) colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    luma += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  facts.colours = colours.size();
  facts.meanLuma = luma / double(pixels);
  return facts;
}

// Pictures that cannot be read or differ in size count as wholly changed. That passes a lower
// bound, so ExpectPictures first asserts through LookAt that each picture was read.
double ChangedShare(const std::string& pngA, const std::string& pngB) {
  lb::FrameImage a, b;
  if (!lb::ReadPng(pngA, &a) || !lb::ReadPng(pngB, &b) || a.width != b.width || a.height != b.height ||
      a.width <= 0 || a.height <= 0)
    return 1.0;
  const size_t pixels = size_t(a.width) * size_t(a.height);
  size_t changed = 0;
  for (size_t i = 0; i < pixels; ++i) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])));
    // The largest difference of the three colour channels decides: 24 still counts as equal, 25 as
    // changed.
    if (most > 24) ++changed;
  }
  return double(changed) / double(pixels);
}

}  // namespace road
