// What the road test reads back from a run, judged without asking the
// game: the chart's maximum from the chart text, the server's dump of the
// play reports, the result line and the stage path of the log, the wave
// capture of what was heard and the screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/play_result_line.h"

namespace road {

// [SECTION] chart

struct ChartMaximum {
  int judgePoints = 0;
  int64_t score = 0;  // every judgement perfect
};

// Judge points of a chart text: a tap 1; a hold length / tick + 1, the
// tick being a quarter beat of the tempo at the hold's time; a slide
// outside a chain or ending one 1; other chain members 0. An all-perfect
// play earns 200 a hit before a combo of 20, 332 before 50, 466 before
// 100 and 600 from there. False with `error` when the text does not read.
bool ComputeChartMaximum(const std::string& chartText, ChartMaximum& out, std::string& error);

// [SECTION] server dump

struct Report {
  int seq = 0;
  int noteCount = 0;
  int gradeSum = 0;
  std::vector<int> grades;  // report grades: 5..9 for final 0..4, 10 a miss
};

// Every play report (109) in the server's dump, in the order received.
std::vector<Report> ParseReports(const std::string& dump);

// [SECTION] game log

using PlayResultLine = lbtest::PlayResultLine;

// The result stage's "PlayResult score=S maxScore=M grades=g0,...,g5"
// lines, in order.
inline std::vector<PlayResultLine> ParsePlayResults(const std::string& log) { return lbtest::ReadPlayResultLines(log); }
// Stages entered, from the "Game::ChangeStage A -> B" lines: the first
// line's A, then every B.
std::vector<int> StagePath(const std::string& log);
std::string PathText(const std::vector<int>& path);
// The longest step of the judge clock between two consecutive frames, from
// the "clock judge=N" lines --dev-clock-log writes every frame; 0 without
// two of them. A step back (a new song) is no gap.
int LongestFrameGap(const std::string& log);
struct LateJudgement {
  std::string line;  // the "judge ..." line
  int offset = 0;    // ms from its window's centre
  int frameGap = 0;  // judge clock from the last frame before the note's time to the judging one
};
// The "judge ..." lines whose final grade is not 0, each with the frames'
// span that could make it late: a late judgement within that span was
// judged late because the frames came late.
std::vector<LateJudgement> ImperfectJudgements(const std::string& log);
// The last `count` lines of `text`.
std::string LastLines(const std::string& text, size_t count);

// [SECTION] sound

struct Wave {
  int rate = 0;
  std::vector<float> samples;  // channels mixed down, full scale 1.0
};

// Reads 16-bit or 32-bit float PCM WAVE files as OpenAL Soft's wave writer
// leaves them. A writer that did not close leaves zero sizes: the data
// then runs to the end of the file. False with `error` otherwise.
bool ReadWave(const std::string& bytes, Wave& out, std::string& error);
// RMS in dBFS of consecutive windows of `windowMs` from `fromSec` to
// `toSec` (clipped to the capture); silence is -200.
std::vector<double> WindowLevels(const Wave& wave, double fromSec, double toSec, int windowMs = 100);

// [SECTION] pictures

struct PictureFacts {
  bool read = false;
  int width = 0, height = 0;
  size_t colours = 0;       // distinct RGB values (counting stops at 4096)
  double meanLuma = 0.0;    // 0..255
};

PictureFacts LookAt(const std::string& pngPath);
// Share (0..1) of pixels whose RGB differs by more than a little between
// two pictures of the same size; 1 when the sizes differ or one is unread.
double ChangedShare(const std::string& pngA, const std::string& pngB);

}  // namespace road
