// The rules every chart the song tables list keeps, across the charts of a
// song and across songs, checked at build time (`chartpack check`) and by
// the tests over what ships:
//
//   - the chart is of its song: its length is the table's;
//   - the level is one the song list can show (1 to 10);
//   - within a song and lane count (PaPa: within a song), notes a second
//     and judge points rise strictly with the level;
//   - a level's notes a second lie in its band (DensityBand), across songs;
//   - every lane of a key chart holds notes;
//   - a hold never blanks the notes it accompanies: over the span of each
//     hold, a chart holds at least as many notes as every chart of a lower
//     level of the same song and lane count;
//   - a harder chart is harder in rhythm, not only in chords: within a
//     song and lane count, distinct moments a second rise with the level;
//   - every note starts (and every hold ends) on its tempo's beat grid, a
//     24th of a beat (sixteenths, thirty-seconds and triplets), to the
//     millisecond the text rounds to, and every tempo change lies on the
//     grid of the tempo before it: a step written rounded (187 ms for
//     187.5) drifts off the music a little more with every note;
//   - a key chart's first note comes after the play's intro (kIntroEndsMs
//     of judge clock, which runs ahead of the music by the notes' travel),
//     so "READY" is gone before anything is judged.
//
// What a single chart must keep to be played at all (no note past the end,
// none overlapping another, holds ending after they start) the parsers
// refuse already (chart_text.h, papa_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/chartpack/chart_text.h"
#include "tools/chartpack/papa_text.h"

namespace chartpack {

// A chart the tables list: "<res>_<lanes>k_<ez|nm|hd>" or
// "<res>_Papa_<Easy|Normal|Hard>".
struct ListedChart {
  std::string stem;
  std::string res;
  int lanes = 0;  // 4 to 6; 0 for PaPa
  int difficulty = 0;  // 0 easy, 1 normal, 2 hard
  int level = 0;
  int32_t songMs = 0;
};

// Every chart of a key-song table (`vireo_song_client.csv`'s level
// columns) and a PaPa-song table (`vireo_papasong_client.csv`'s rows);
// false with `error` naming the file and line.
bool ReadListedCharts(const std::string& songsCsv, const std::string& papaCsv, std::vector<ListedChart>& out,
                      std::string& error);

// The judge clock at which a key-mode play's intro ("READY") ends.
inline constexpr int32_t kIntroEndsMs = 3340;
// The beat grid notes keep: this many steps a beat.
inline constexpr int kGridStepsPerBeat = 24;
// How far (ms) a note may lie from its grid: the text's rounding of the
// note and of its tempo's start, half a millisecond each.
inline constexpr double kGridSlackMs = 1.0;

// What the rules across charts look at.
struct ChartFacts {
  ListedChart listed;
  int32_t chartMs = 0;
  int notes = 0;
  int64_t judgePoints = 0;
  std::vector<int> perLane;  // notes in each lane (key charts)
  std::vector<int32_t> starts;  // each note's time, in order
  std::vector<int> lines;       // each note's line of the text
  struct Hold {
    int index;
    int32_t from, to;
  };
  std::vector<Hold> holds;
  std::vector<Tempo> tempos;  // in time order; the first from 0

  double NotesPerSecond() const { return listed.songMs > 0 ? notes * 1000.0 / listed.songMs : 0.0; }
  // Distinct note times: a chord is one moment.
  int Moments() const;
  double MomentsPerSecond() const { return listed.songMs > 0 ? Moments() * 1000.0 / listed.songMs : 0.0; }
};

// How far (ms) `t` lies from the nearest grid step of the tempo it falls
// in; `bpm` and `from` get that tempo.
double OffGridMs(const std::vector<Tempo>& tempos, int32_t t, double* bpm = nullptr, int32_t* from = nullptr);

ChartFacts FactsOf(const ListedChart& listed, const Chart& chart);
ChartFacts FactsOf(const ListedChart& listed, const PaPaChart& chart);

// The notes a second a chart of `level` holds, whatever the song: a key
// chart's, or (papa) a PaPa chart's, whose every note is a place to reach.
struct Band {
  double low, high;
};
Band DensityBand(bool papa, int level);

// Every rule a chart or a set of them breaks, one line each, naming the
// chart and, where one is at fault, the note; empty when all hold.
std::vector<std::string> CheckCharts(const std::vector<ChartFacts>& charts);

// The judge points of a key chart as the game counts them: a tap or a
// slide one, a hold one a sixteenth of its length and one more; in a
// chain, holds as any hold and the slide that ends it one, its other
// slides none.
int64_t KeyJudgePoints(const Chart& chart);

}  // namespace chartpack
