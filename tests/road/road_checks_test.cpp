// The road test's own readers, on small made-up inputs: a fault here
// would pass or fail the road for the wrong reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/glview.h"
#include "road/road_checks.h"
#include "support/temp_dir.h"

namespace {

// At tempo 120 the tick is 125 ms, so the hold of 875 gives 875 / 125 + 1 = 8 points and the hold
// of 100 gives 0 + 1 = 1. The chain around a slide is two holds of 250 at 3 points each, with 0
// for the slide between them. The last case has a tick of 250 ms from 10000 on: 1000 / 250 + 1 =
// 5.
TEST(RoadChecks, ChartMaximumByTheJudgePointRules) {
  struct Case {
    const char* what;
    const char* notes;
    int points;
  } cases[] = {
      {"taps", "1000 0 tap\n1500 1 tap\n2000 2 tap\n", 3},
      {"a hold of seven quarter beats", "1000 0 hold 875\n", 8},
      {"a hold shorter than a quarter beat", "1000 0 hold 100\n", 1},
      {"a lone slide", "1000 0 slide +2\n", 1},
      {"a chain of holds around a slide", "chain\n1000 0 hold 250\n1250 0 slide +1\n1500 1 hold 250\nend\n", 6},
      {"a chain that a slide ends", "chain\n1000 3 hold 500\n1500 3 slide -1\nend\n", 6},
      {"a chain of slides", "chain\n1000 0 slide +1\n1250 1 slide +1\n1500 2 slide +1\nend\n", 1},
      {"a hold after the tempo halves", "tempo 10000 60\n11000 0 hold 1000\n", 5},
  };
  for (const Case& c : cases) {
    road::ChartMaximum most;
    std::string error;
    ASSERT_TRUE(road::ComputeChartMaximum(std::string("lanes 4\nlength 48000\ntempo 0 120\n") + c.notes, most, error))
        << c.what << ": " << error;
    EXPECT_EQ(most.judgePoints, c.points) << c.what;
    // The largest case has 8 points, so no hit leaves the first combo band; a case of more than 20
    // points would need the banded sum of the next test.
    EXPECT_EQ(most.score, 200 * c.points) << c.what;
  }
}

TEST(RoadChecks, ChartMaximumClimbsTheComboBands) {
  // 120 taps: 20 at 200, 30 at 332, 50 at 466, 20 at 600.
  std::string text = "lanes 4\nlength 48000\ntempo 0 120\nrepeat 120 100\n100 0 tap\nend\n";
  road::ChartMaximum most;
  std::string error;
  ASSERT_TRUE(road::ComputeChartMaximum(text, most, error)) << error;
  EXPECT_EQ(most.judgePoints, 120);
  // 4000 + 9960 + 23300 + 12000 = 49260. The 120 hits reach all four bands, so a boundary moved by
  // one hit changes the total.
  EXPECT_EQ(most.score, 20 * 200 + 30 * 332 + 50 * 466 + 20 * 600);
  EXPECT_FALSE(road::ComputeChartMaximum("lanes 9\n", most, error));
  EXPECT_FALSE(error.empty());
}

TEST(RoadChecks, ReportsOfTheDump) {
  const std::string dump =
      "localserver: listening game 127.0.0.1:1 notify 127.0.0.1:2 http 127.0.0.1:3\n"
      "MsgID_Report_Request\n"
      "  msgId 109\n"
      "  body (ReportRequest)\n"
      "    songId 1\n"
      "    noteCount 2\n"
      "      notes[0]\n"
      "        noteIndex 0\n"
      "        grade 5\n"
      "      notes[1]\n"
      "        noteIndex 1\n"
      "        grade 6\n"
      "    detailCount 1\n"
      "      details[0]\n"
      "        value1 3\n"
      "        grade 9\n"
      "    reportSeq 1\n"
      "    gradeSum 11\n"
      "localserver: report 1 with 2 notes\n"
      "MsgID_GameScore_Request\n"
      "  body (GameScoreRequest)\n"
      "    longestFrameGap 21\n"
      "MsgID_Report_Request\n"
      "  body (ReportRequest)\n"
      "    noteCount 0\n"
      "    reportSeq 2\n"
      "    gradeSum 0\n"
      "MsgID_GameScore_Request\n"
      "  body (GameScoreRequest)\n"
      "    longestFrameGap 34\n";
  // The second report has no msgId line and no notes, yet it must come back as a report of its
  // own. The GameScore requests and the server's own lines must add none.
  const std::vector<road::Report> reports = road::ParseReports(dump);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].seq, 1);
  EXPECT_EQ(reports[0].noteCount, 2);
  EXPECT_EQ(reports[0].gradeSum, 11);
  EXPECT_EQ(reports[0].grades, (std::vector<int>{5, 6})) << "the detail's grade is not a note's";
  EXPECT_EQ(reports[1].seq, 2);
  EXPECT_TRUE(reports[1].grades.empty());
}

TEST(RoadChecks, ResultLinesStagePathAndTail) {
  const std::string log =
      "Game::ChangeStage -1 -> 13\nGame::ChangeStage 13 -> 0\nx\nGame::ChangeStage 0 -> 25\n"
      "SummarizeStage: PlayResult score=4600 maxScore=4600 grades=23,0,0,0,0,0\nGame::ChangeStage 6 -> 7\n";
  // Each line gives its B: the -1 of the first line is not in the path, and neither is the 6 of
  // the last, which does not follow on from 25.
  EXPECT_EQ(road::StagePath(log), (std::vector<int>{13, 0, 25, 7}));
  EXPECT_EQ(road::PathText({13, 0}), "13 -> 0");
  const std::vector<road::PlayResultLine> results = road::ParsePlayResults(log);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].score, 4600);
  EXPECT_EQ(results[0].maxScore, 4600);
  EXPECT_EQ(results[0].grades[0], 23);
  // The closing newline ends the line "c" and does not begin an empty one that would count.
  EXPECT_EQ(road::LastLines("a\nb\nc\n", 2), "b\nc\n");
  const std::string play =
      "clock judge=100 music=0\nclock judge=117 music=17\njudge ordinal=0 kind=0 grade=0 strict=0 final=0 offset=3\n"
      "clock judge=164 music=64\njudge ordinal=1 kind=0 grade=1 strict=1 final=1 offset=47\nclock judge=180 music=80\n"
      "clock judge=5 music=0\n";
  // The steps are 17, 47 and 16; the fall from 180 to 5 is left out.
  EXPECT_EQ(road::LongestFrameGap(play), 47);
  const std::vector<road::LateJudgement> late = road::ImperfectJudgements(play);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].line, "judge ordinal=1 kind=0 grade=1 strict=1 final=1 offset=47");
  EXPECT_EQ(late[0].offset, 47);
  // The note's time is 164 - 47 = 117. A frame at exactly that time counts as the one before it,
  // so the span is 164 - 117.
  EXPECT_EQ(late[0].frameGap, 47) << "the frame that took it came 47 ms after the one before";
  // A long frame before the note's time, then the judging frame a step later.
  const std::string stalled =
      "clock judge=100 music=0\nclock judge=248 music=0\nclock judge=269 music=0\n"
      "judge ordinal=2 kind=0 grade=2 strict=2 final=2 offset=61\n"
      "clock judge=290 music=0\njudge ordinal=3 kind=0 grade=2 strict=2 final=2 offset=-40\n";
  const std::vector<road::LateJudgement> stalls = road::ImperfectJudgements(stalled);
  ASSERT_EQ(stalls.size(), 2u);
  // The note's time is 269 - 61 = 208 and the frame at 248 is already past it. The last step
  // alone, 21 ms, would not account for an offset of 61.
  EXPECT_EQ(stalls[0].frameGap, 169) << "from the last frame before the note (100) to the judging one";
  EXPECT_EQ(stalls[1].frameGap, 0) << "an early judgement has no late frame to blame";
  // A hold given up has no offset: the stall while it was held is what counts.
  const std::string dropped =
      "clock judge=100 music=0\nclock judge=300 music=0\nclock judge=316 music=0\n"
      "judge ordinal=-1 kind=2 grade=5 strict=5 final=5 offset=-1\n";
  const std::vector<road::LateJudgement> drops = road::ImperfectJudgements(dropped);
  ASSERT_EQ(drops.size(), 1u);
  // Read as an early offset, -1 would give 0 as in the case above. The 200 is the step from 100 to
  // 300, not the 16 ms before the judging frame.
  EXPECT_EQ(drops[0].frameGap, 200);
  EXPECT_EQ(road::LastLines("a\nb", 5), "a\nb");
}

// A canonical WAVE file of 16-bit samples (or float), `dataSize` as given.
std::string MakeWave(const std::vector<float>& frames, int channels, bool asFloat, bool sizeKnown = true) {
  // WAVE numbers are little-endian: 1000 goes out as the bytes E8 03 00 00.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
  };
  auto u16 = [](std::string& s, uint16_t v) { s += char(v), s += char(v >> 8); };
  std::string data;
  // The channels of a frame are equal, so averaging them gives the frame's value back.
  for (float f : frames)
    for (int c = 0; c < channels; ++c) {
      if (asFloat) {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        u32(data, u);
      } else {
        // 0.5 becomes 16383, the fraction being cut. Frames must stay within -1..1 to fit 16 bits.
        u16(data, uint16_t(int16_t(f * 32767)));
      }
    }
  const int bits = asFloat ? 32 : 16;
  std::string w = "RIFF";
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 8 + 16 of the format chunk and 8 of
  // the data header make 36, then the samples.
  u32(w, sizeKnown ? uint32_t(36 + data.size()) : 0);
  w += "WAVEfmt ";
  u32(w, 16);
  u16(w, asFloat ? 3 : 1);
  u16(w, uint16_t(channels));
  u32(w, 1000);
  u32(w, 1000u * channels * bits / 8);
  u16(w, uint16_t(channels * bits / 8));
  u16(w, uint16_t(bits));
  w += "data";
  u32(w, sizeKnown ? uint32_t(data.size()) : 0);
  return w + data;
}

TEST(RoadChecks, WaveCapturesAndTheirLevels) {
  // One second at 1000 Hz: half a second of a half-scale square, then silence.
  std::vector<float> frames(1000, 0.0f);
  // Every sample has magnitude 0.5, so the RMS is 0.5 and the level 20 * log10(0.5), about -6.02
  // dB. At 1000 Hz a 100 ms window holds 100 samples, so windows 0 to 4 are all tone and 5 to 9
  // all silence.
  for (int i = 0; i < 500; ++i) frames[i] = i % 2 ? 0.5f : -0.5f;
  for (bool asFloat : {false, true})
    for (bool sizeKnown : {true, false}) {
      road::Wave wave;
      std::string error;
      ASSERT_TRUE(road::ReadWave(MakeWave(frames, 2, asFloat, sizeKnown), wave, error)) << error;
      EXPECT_EQ(wave.rate, 1000);
      ASSERT_EQ(wave.samples.size(), 1000u);
      const std::vector<double> levels = road::WindowLevels(wave, 0.0, 1.0);
      ASSERT_EQ(levels.size(), 10u);
      EXPECT_NEAR(levels[0], -6.0, 0.1);
      EXPECT_EQ(levels[9], -200.0);
    }
  road::Wave wave;
  std::string error;
  EXPECT_FALSE(road::ReadWave("ID3\x04 an mp3, not a capture", wave, error));
  EXPECT_NE(error.find("not a WAVE"), std::string::npos) << error;
  std::string eight = MakeWave(frames, 1, false);
  // The field starts at 12 bytes of RIFF header + 8 of chunk header + 14 = 34; its high byte is
  // already 0.
  eight[34] = 8;  // bits per sample
  EXPECT_FALSE(road::ReadWave(eight, wave, error));
  // 30 bytes end inside the format chunk, which runs from 20 to 36.
  EXPECT_FALSE(road::ReadWave(MakeWave(frames, 1, false).substr(0, 30), wave, error));
}

TEST(RoadChecks, PicturesDrawnAndChanged) {
  lbtest::TempDir dir;
  lb::FrameImage dark{40, 10, std::vector<uint8_t>(40 * 10 * 4, 0)};
  lb::FrameImage drawn = dark;
  // Red and blue wrap at 256, so the colours repeat after 256 pixels: 256 distinct ones, well over
  // the 100 asked for below.
  for (int i = 0; i < 400; ++i) {
    drawn.rgba[i * 4] = uint8_t(i * 7);
    drawn.rgba[i * 4 + 1] = 120;
    drawn.rgba[i * 4 + 2] = uint8_t(255 - i);
  }
  lb::FrameImage touched = drawn;
  for (int i = 0; i < 20; ++i) touched.rgba[i * 4 + 1] = 250;  // 5 %
  const std::string a = dir.path() + "/dark.png", b = dir.path() + "/drawn.png", c = dir.path() + "/touched.png";
  ASSERT_TRUE(lb::WritePng(a, dark) && lb::WritePng(b, drawn) && lb::WritePng(c, touched));
  const road::PictureFacts darkFacts = road::LookAt(a), drawnFacts = road::LookAt(b);
  EXPECT_TRUE(darkFacts.read);
  EXPECT_EQ(darkFacts.colours, 1u);
  EXPECT_LT(darkFacts.meanLuma, 1.0);
  EXPECT_GT(drawnFacts.colours, 100u);
  EXPECT_GT(drawnFacts.meanLuma, 50.0);
  EXPECT_NEAR(road::ChangedShare(b, c), 0.05, 1e-9);
  EXPECT_EQ(road::ChangedShare(b, b), 0.0);
  // An unread picture counts as wholly changed, so a check that wants change has to look at `read`
  // as well.
  EXPECT_EQ(road::ChangedShare(b, dir.path() + "/none.png"), 1.0);
  EXPECT_FALSE(road::LookAt(dir.path() + "/none.png").read);
}

}  // namespace
