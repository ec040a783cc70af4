// The readable chart text and its translation into ".imd" bytes.
//
//   # a comment runs to the end of the line
//   lanes 4                  # 4, 5 or 6
//   length 64000             # song length, ms
//   tempo 0 120              # from this ms on, this many beats per minute
//   1000 0 tap               # time ms, lane, kind
//   1500 1 hold 500          # hold: length in ms
//   2000 2 slide +1          # slide: lanes the finger moves (- is left)
//   2500 3 raw 0x04 -1       # raw flags and value, written as they stand
//   chain                    # two or more holds and slides played as one
//     3000 0 hold 250
//     3250 0 slide +2
//   end
//   repeat 8 2000            # count, step ms: the body as written is the
//                            # first pass, each further pass is later by step
//     0 0 tap
//     500 1 tap
//   end
//
// Blocks nest (a chain inside a repeat, a repeat inside a repeat; nothing
// inside a chain but notes). Notes are written in time order whatever the
// order of the text, each chain kept whole and placed by its first note.
//
// A chart the game would refuse as damaged is refused here, naming the
// note: one that starts or (a hold) ends past the length, and one that
// starts in its lane before the note ahead of it there has ended (a tap
// ends where it starts; only the next note of the same chain may start
// exactly where a hold of it ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace chartpack {

struct Note {
  uint16_t flags = 0;
  int32_t time = 0;
  uint8_t lane = 0;
  int32_t value = 0;
  int line = 0;  // of the text, for messages
};

struct Tempo {
  int32_t time = 0;
  double bpm = 0.0;
};

struct Chart {
  int lanes = 0;
  int32_t length = 0;
  std::vector<Tempo> tempos;
  std::vector<Note> notes;  // in file order
};

// Parses and checks a chart text; on failure `error` says where and why.
bool ParseChartText(const std::string& text, Chart& out, std::string& error);
// The ".imd" bytes of a chart: one note table (row 0, column 0).
std::vector<uint8_t> EncodeImd(const Chart& chart);
// The whole of a source file; false with `error` naming it.
bool ReadSource(const std::string& in, std::string& text, std::string& error);
// Writes `bytes` through a temporary file renamed over `out`, so a failed
// build never leaves half a chart; false with `error`.
bool WriteOutput(const std::string& out, const void* bytes, size_t size, std::string& error);
// Reads a chart text file and writes the ".imd" file; false with `error`.
bool PackFile(const std::string& in, const std::string& out, std::string& error);

}  // namespace chartpack
