/*
 * Exercises the chart loader from two sides: chart text goes through chartpack's parser and
 * encoder into bytes that SongChart loads, and hand-built bytes reach it directly where a broken
 * or unusual file is wanted. Notes, chain links, tempos and end times are then read back from the
 * one SongChart instance. Because that instance is shared, key mode and mirror have to be set
 * before a load, and the fixture puts them back afterwards. The last two tests stay with the text
 * parser alone: its error messages and the order in which it lays out repeated blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/chart/song_chart.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/chartpack/chart_text.h"

using GamePlay::ChartNote;
using GamePlay::SongChart;

namespace {

// Packs a chart text the way tools/chartpack does and loads it.
class ChartTest : public ::testing::Test {
 protected:
  // The chart is a singleton, so settings left by an earlier test would change how the next one
  // loads. Key mode 0 stands for four lanes.
  void SetUp() override {
    chart_ = SongChart::GetInstance();
    chart_->Reset();
    chart_->keyMode = 0;
    chart_->difficulty = 0;
    chart_->mirror = false;
  }
  void TearDown() override {
    chart_->mirror = false;
    chart_->keyMode = 0;
    lb::SetLogMuted(false);
  }

  // Uses EXPECT because gtest's ASSERT macros need a void function; after a parse error the
  // failure is recorded and the encoder still runs on whatever was parsed.
  std::vector<uint8_t> Pack(const std::string& text) {
    chartpack::Chart c;
    std::string error;
    EXPECT_TRUE(chartpack::ParseChartText(text, c, error)) << error;
    return chartpack::EncodeImd(c);
  }
  // The byte buffer dies when this returns, so notes read afterwards must not depend on it.
  bool LoadText(const std::string& text) {
    std::vector<uint8_t> bytes = Pack(text);
    return chart_->LoadFromMemory(bytes.data(), bytes.size());
  }
  // GetNotes is null after a refused load, so an empty list takes its place. Otherwise the
  // reference is to the chart's own vector, which is what lets tests compare link pointers with
  // addresses such as &notes[3].
  const std::vector<ChartNote>& Notes() {
    // Static because a reference to it leaves the function.
    static const std::vector<ChartNote> kNone;
    return chart_->GetNotes() ? *chart_->GetNotes() : kNone;
  }

  SongChart* chart_ = nullptr;
};

// Each chain member starts where the one before it ended: the hold at 4000 in lane 1 lasts 250 ms,
// the slide at 4250 leaves lane 1 by +2, and the hold at 4500 waits in lane 3. Two tests index the
// seven notes by position, so a note added here shifts both tables of expected values.
const char kSample[] =
    "lanes 4\n"
    "length 20000\n"
    "tempo 0 120\n"
    "tempo 10000 150  # faster from 10 s\n"
    "2000 0 hold 3000\n"
    "1000 0 tap\n"  // written out of order: packed by time
    "chain\n"
    "  4000 1 hold 250\n"
    "  4250 1 slide +2\n"
    "  4500 3 hold 500\n"
    "end\n"
    "6000 2 slide -2\n"
    "7000 0 raw 0x04 3\n";

}  // namespace

TEST_F(ChartTest, PackedChartLoadsNotesChainsAndEndTime) {
  lbtest::TempDir dir;
  std::vector<uint8_t> bytes = Pack(kSample);
  // Built from an iterator range, not from a C string, so the zero bytes in the packed chart
  // survive.
  std::string path = dir.Write("song_4k_ez.imd", std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(chart_->Load(path));

  EXPECT_EQ(chart_->length, 20000);
  ASSERT_EQ(chart_->GetTempoList().size(), 2u);
  EXPECT_EQ(chart_->GetTempoList()[1].time, 10000);
  EXPECT_DOUBLE_EQ(chart_->GetTempoList()[1].tempo, 150.0);

  struct Want { int index; uint16_t flags; int lane; int value; int time; };
  // Flags read as sums: 0x01 slide, 0x02 hold, and 0x20 for a chain member, with 0x40 added on the
  // first and 0x80 on the last. The chain's opening hold is thus 0x02 + 0x20 + 0x40 = 0x62 and its
  // closing one 0x02 + 0x20 + 0x80 = 0xA2. The index follows time, so the tap at 1000 is 0
  // although the text lists it second.
  const Want want[] = {
      {0, 0x00, 0, 0, 1000},   {1, 0x02, 0, 3000, 2000}, {2, 0x62, 1, 250, 4000},
      {3, 0x21, 1, 2, 4250},   {4, 0xA2, 3, 500, 4500},  {5, 0x01, 2, -2, 6000},
      {6, 0x04, 0, 3, 7000},
  };
  const auto& notes = Notes();
  // Stops on a wrong count, since the loop and the link checks below index up to 6.
  ASSERT_EQ(notes.size(), std::size(want));
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].index, want[i].index);
    EXPECT_EQ(notes[i].flags, want[i].flags);
    EXPECT_EQ(notes[i].lane, want[i].lane);
    EXPECT_EQ(notes[i].value, want[i].value);
    EXPECT_EQ(notes[i].time, want[i].time);
    EXPECT_EQ(notes[i].active, 0);
  }
  // The chain links forward and backward by file order only.
  EXPECT_EQ(notes[2].prev, nullptr);
  // Links are addresses inside the vector, so they hold only while its elements stay where they
  // are.
  EXPECT_EQ(notes[2].next, &notes[3]);
  EXPECT_EQ(notes[3].prev, &notes[2]);
  EXPECT_EQ(notes[3].next, &notes[4]);
  EXPECT_EQ(notes[4].prev, &notes[3]);
  EXPECT_EQ(notes[4].next, nullptr);
  for (int i : {0, 1, 5, 6}) EXPECT_TRUE(notes[i].next == nullptr && notes[i].prev == nullptr) << i;
  // Latest end: the 3000 ms hold at 2000 ends at 5200; the raw note at 7275.
  EXPECT_EQ(chart_->GetEndTime(), 7275);
}

// A lane becomes lane count - 1 - lane, so with four lanes 0 turns into 3 and 1 into 2. The chain
// stays joined: its slide from lane 1 by +2 becomes one from lane 2 by -2, ending in lane 0, where
// the last hold now lies. Hold lengths keep their sign.
TEST_F(ChartTest, MirrorFlipsLanesAndNegatesSlideAndMarkedValues) {
  chart_->mirror = true;
  ASSERT_TRUE(LoadText(kSample));
  const auto& notes = Notes();
  ASSERT_EQ(notes.size(), 7u);
  struct Want { int lane; int value; };
  const Want want[] = {{3, 0}, {3, 3000}, {2, 250}, {2, -2}, {0, 500}, {1, 2}, {3, -3}};
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].lane, want[i].lane) << i;
    EXPECT_EQ(notes[i].value, want[i].value) << i;
  }
  // Six lanes mirror around their own middle.
  chart_->keyMode = 2;
  // The packed bytes carry no lane count, so the key mode has to be set before the load. With six
  // lanes, lane 0 goes to 5 and lane 4 to 1.
  ASSERT_TRUE(LoadText("lanes 6\nlength 9000\ntempo 0 100\n100 0 tap\n200 4 slide +1\n"));
  EXPECT_EQ(Notes()[0].lane, 5);
  EXPECT_EQ(Notes()[1].lane, 1);
  EXPECT_EQ(Notes()[1].value, -1);
}

// The end is the latest over the notes, a hold counting as start + length + 200 and other notes as
// start + 275. A hold gives 2000 + 3000 + 200 = 5200, a tap 1000 + 275 = 1275. In the last case
// the slide's 500 + 275 = 775 beats the hold's 400 + 10 + 200 = 610.
TEST_F(ChartTest, EndTimeRules) {
  struct Case { const char* notes; int32_t end; };
  const Case cases[] = {
      {"1000 0 tap\n2000 1 hold 3000\n", 5200},
      {"1000 0 tap\n", 1275},
      {"", 0},
      {"500 0 slide +1\n400 1 hold 10\n", 775},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadText(std::string("lanes 4\nlength 60000\ntempo 0 120\n") + c.notes)) << c.notes;
    EXPECT_EQ(chart_->GetEndTime(), c.end) << c.notes;
  }
}

TEST_F(ChartTest, ChainFlagsAtTheListEndsLinkNothingOutside) {
  // A middle member first and a head last: raw flags as a broken file has.
  ASSERT_TRUE(LoadText("lanes 4\nlength 9000\ntempo 0 120\n"
                       "100 0 raw 0x21 1\n200 1 tap\n300 2 raw 0x61 1\n"));
  const auto& notes = Notes();
  EXPECT_EQ(notes[0].prev, nullptr);
  // Linking goes by position: note 0 has the member flag 0x20 and points at the next note,
  // although that one is a plain tap with no chain flags.
  EXPECT_EQ(notes[0].next, &notes[1]);
  // 0x61 contains the first-of-chain flag 0x40, so this note takes no backward link even with a
  // note before it, and at the end of the list there is nothing to point forward to.
  EXPECT_EQ(notes[2].prev, nullptr);
  EXPECT_EQ(notes[2].next, nullptr);
}

TEST_F(ChartTest, SixteenthLengthAndTempoChangeLookups) {
  ASSERT_TRUE(LoadText("lanes 4\nlength 90000\ntempo 0 120\ntempo 30000 150\n"));
  struct Case { int32_t time; int32_t sixteenth; };
  // 60000 / 120 * 0.25 = 125 ms and 60000 / 150 * 0.25 = 100 ms. A new tempo applies from its own
  // millisecond on, here 30000, and a negative time uses the first tempo.
  const Case lengths[] = {{-5, 125}, {0, 125}, {29999, 125}, {30000, 100}, {80000, 100}};
  for (const Case& c : lengths) EXPECT_EQ(chart_->GetSixteenthLength(c.time), c.sixteenth) << c.time;

  // trunc(60000 / bpm * 0.25) for tempos that do not divide evenly.
  ASSERT_TRUE(LoadText("lanes 4\nlength 90000\ntempo 1000 133\ntempo 5000 97.5\n"));
  // 60000 / 133 * 0.25 = 112.78 and 60000 / 97.5 * 0.25 = 153.85; both are cut down, not rounded.
  EXPECT_EQ(chart_->GetSixteenthLength(0), 112);   // before the first entry: the first tempo
  EXPECT_EQ(chart_->GetSixteenthLength(5000), 153);
  // Near means less than 50 ms away on either side: 1049 is 49 from the entry at 1000 and counts,
  // 1050 is 50 away and does not. The first tempo entry counts as a change too.
  for (int32_t t : {960, 1000, 1049, 5040, 4951}) EXPECT_TRUE(chart_->IsNearTempoChange(t)) << t;
  for (int32_t t : {950, 1050, 4950, 5050, 0}) EXPECT_FALSE(chart_->IsNearTempoChange(t)) << t;
}

// Key part and level part are appended independently, and the extension comes with the level part:
// an unknown level leaves song_4k without an extension, while an unknown mode still gives
// song_nm.imd.
TEST_F(ChartTest, FileSuffixes) {
  struct Case { int mode, level; const char* want; };
  const Case cases[] = {
      {0, 1, "song_4k_nm.imd"}, {1, 0, "song_5k_ez.imd"}, {2, 2, "song_6k_hd.imd"},
      {0, 3, "song_4k"},        {3, 1, "song_nm.imd"},    {-1, -1, "song"},
  };
  for (const Case& c : cases) {
    chart_->keyMode = c.mode;
    chart_->difficulty = c.level;
    std::string name = "song";
    chart_->AppendFileSuffix(name);
    EXPECT_EQ(name, c.want);
  }
  chart_->keyMode = 7;
  // A key mode outside the known ones falls back to four lanes.
  EXPECT_EQ(chart_->GetLaneCount(), 4);
}

namespace {

// Raw ".imd" bytes for the refusal cases.
struct Imd {
  // Bytes in file order. The tests write song length, tempo count, a time and a bpm for each
  // tempo, rows, columns, note count, and then 11 bytes for each note.
  std::vector<uint8_t> b;
  // Low byte first: 9000 is 0x2328 and becomes 28 23 00 00. The cast to unsigned comes before the
  // shift so that a negative value yields its two's complement bytes, which the negative counts
  // and lengths below rely on.
  Imd& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // memcpy takes the bit pattern without breaking the aliasing rules, so even a NaN goes out as it
  // is.
  Imd& F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  Imd& U8(uint8_t v) { b.push_back(v); return *this; }
  // 2 bytes of flags, 4 of time, 1 of lane and 4 of value. Nothing is checked here, so impossible
  // lanes and lengths can be written.
  Imd& Note(uint16_t flags, int32_t time, uint8_t lane, int32_t value) {
    b.push_back(static_cast<uint8_t>(flags));
    b.push_back(static_cast<uint8_t>(flags >> 8));
    I32(time);
    U8(lane);
    return I32(value);
  }
};

// The chained calls return a reference to the temporary; std::move lets the result take over its
// bytes before it dies. Callers go on with rows and columns.
Imd Head(double bpm = 120.0) { return std::move(Imd().I32(9000).I32(1).I32(0).F64(bpm)); }

// A chart of `count` taps one a millisecond, every byte of them present.
std::vector<uint8_t> Taps(int32_t count) {
  // Lanes rotate, so the same lane comes back 4 ms later and no two taps overlap, and the last tap
  // at count - 1 lies inside a song of count ms. The note limit is then the one rule a large count
  // can break.
  Imd imd = Imd().I32(count).I32(1).I32(0).F64(120.0).U8(1).U8(1).I32(count);
  for (int32_t i = 0; i < count; ++i) imd.Note(0, i, static_cast<uint8_t>(i % 4), 0);
  return std::move(imd.b);
}

}  // namespace

TEST_F(ChartTest, RefusesBrokenFilesAndLeavesTheChartReset) {
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  Imd full = Head().U8(1).U8(1).I32(2).Note(0, 100, 0, 0).Note(2, 200, 1, 400);
  // Three bytes short: the note count still says 2, but the second note has 8 of its 11 bytes.
  std::vector<uint8_t> cut(full.b.begin(), full.b.end() - 3);
  // Several cases sit one step past a limit: lane 4 where lanes run from 0 to 3, a note at 9001 in
  // a 9000 ms song, a hold with 8000 + 1001 = 9001. At 20000 bpm a sixteenth is 60000 / 20000 *
  // 0.25 = 0.75 ms, which truncates to 0. A note count of 0x7FFFFFFF at 11 bytes each no longer
  // fits 32 bits, so it also tries the arithmetic of the size check.
  const Case cases[] = {
      {"empty", {}},
      {"cut in the head", {0x10, 0x27, 0, 0, 1}},
      {"tempo count larger than the file", Imd().I32(9000).I32(1000).I32(0).F64(120).b},
      {"no tempo", Imd().I32(9000).I32(0).U8(1).U8(1).I32(0).b},
      {"tempo zero", Head(0.0).U8(1).U8(1).I32(0).b},
      {"tempo negative", Head(-120.0).U8(1).U8(1).I32(0).b},
      {"tempo not a number", Head(std::nan("")).U8(1).U8(1).I32(0).b},
      {"tempo too fast for a 1 ms quarter beat", Head(20000.0).U8(1).U8(1).I32(0).b},
      {"rows 0", Head().U8(0).U8(1).I32(1).Note(0, 100, 0, 0).b},
      {"columns 0", Head().U8(1).U8(0).I32(1).Note(0, 100, 0, 0).b},
      {"note count larger than the file", Head().U8(1).U8(1).I32(0x7FFFFFFF).Note(0, 100, 0, 0).b},
      {"cut inside a note", cut},
      {"cut before the note count", Head().U8(1).U8(1).b},
      {"lane outside four lanes", Head().U8(1).U8(1).I32(1).Note(0, 100, 4, 0).b},
      {"one note over the limit, all of them in the file", Taps(GamePlay::SongChart::kMaxNotes + 1)},
      {"hold of negative length", Head().U8(1).U8(1).I32(2).Note(0, 100, 0, 0).Note(GamePlay::kNoteHold, 200, 1, -5).b},
      {"a note past the song's end", Head().U8(1).U8(1).I32(2).Note(0, 100, 0, 0).Note(0, 9001, 1, 0).b},
      {"a hold ending past the song's end", Head().U8(1).U8(1).I32(1).Note(GamePlay::kNoteHold, 8000, 1, 1001).b},
      {"two notes of a lane at once", Head().U8(1).U8(1).I32(2).Note(0, 100, 2, 0).Note(0, 100, 2, 0).b},
      {"a tap inside a hold of its lane",
       Head().U8(1).U8(1).I32(2).Note(GamePlay::kNoteHold, 100, 0, 400).Note(0, 300, 0, 0).b},
      {"a tap at a hold's end outside its chain",
       Head().U8(1).U8(1).I32(2).Note(GamePlay::kNoteHold, 100, 0, 400).Note(0, 500, 0, 0).b},
      // A chain is written whole: its later hold lies after a tap that
      // follows the chain in the file, in the tap's lane.
      {"a tap inside a chain's later hold",
       Head().U8(1).U8(1).I32(3).Note(0x62, 100, 0, 100).Note(0xA2, 300, 1, 400).Note(0, 500, 1, 0).b},
  };
  // A good chart first, so a refusal visibly empties it.
  for (const Case& c : cases) {
    ASSERT_TRUE(chart_->LoadFromMemory(full.b.data(), full.b.size()));
    ASSERT_EQ(chart_->GetNoteCount(), 2);
    lbtest::ScopedLogMute mute;
    // The line counter goes on while output is muted, so a logged reason can be demanded without
    // printing it.
    unsigned lines = lb::LogLineCount();
    EXPECT_FALSE(chart_->LoadFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_GT(lb::LogLineCount(), lines) << c.what;
    EXPECT_EQ(chart_->length, 0) << c.what;
    EXPECT_TRUE(chart_->GetTempoList().empty()) << c.what;
    EXPECT_EQ(chart_->GetNotes(), nullptr) << c.what;
    // With no tempo left the lookup answers 0 and has nothing to divide by.
    EXPECT_EQ(chart_->GetSixteenthLength(0), 0) << c.what;
  }
  lbtest::ScopedLogMute mute;
  EXPECT_FALSE(chart_->Load("/nonexistent/chart_4k_ez.imd"));

  // The refusal names the chart and the note; a hold of length 0 is a
  // hold all the same, and mirroring (which negates marked values) comes
  // after the check.
  Imd negative = Head().U8(1).U8(1).I32(3).Note(0, 100, 0, 0).Note(0, 150, 2, 0).Note(GamePlay::kNoteHold, 200, 1, -1);
  // The mute above is still in scope, so logging is switched on by hand; the refusal line goes to
  // stdout, where the capture picks it up.
  testing::internal::CaptureStdout();
  lb::SetLogMuted(false);
  EXPECT_FALSE(chart_->LoadFromMemory(negative.b.data(), negative.b.size(), "song_4k_nm.imd"));
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_NE(line.find("song_4k_nm.imd"), std::string::npos) << line;
  // Notes are counted from 0, so the third one is note 2. The space after the number keeps note 20
  // from matching.
  EXPECT_NE(line.find("note 2 "), std::string::npos) << line;
  // Length 0 passes here although the text parser refuses "hold 0": the file format is the looser
  // of the two.
  Imd zero = Head().U8(1).U8(1).I32(1).Note(GamePlay::kNoteHold | GamePlay::kNoteMirrorValue, 200, 1, 0);
  chart_->mirror = true;
  EXPECT_TRUE(chart_->LoadFromMemory(zero.b.data(), zero.b.size()));
}

TEST_F(ChartTest, AcceptsWhatTheFormatAllows) {
  // Negative counts mean none; bytes after the notes are ignored; a larger
  // table still keeps the notes in row 0, column 0.
  Imd negative = Imd().I32(5000).I32(1).I32(0).F64(90).U8(3).U8(2).I32(-4);
  ASSERT_TRUE(chart_->LoadFromMemory(negative.b.data(), negative.b.size()));
  EXPECT_EQ(chart_->GetTableRows(), 3);
  EXPECT_EQ(chart_->GetNoteCount(), 0);
  EXPECT_EQ(chart_->GetEndTime(), 0);

  Imd trailing = Head().U8(2).U8(2).I32(1).Note(0, 100, 3, 0).I32(77).I32(88);
  ASSERT_TRUE(chart_->LoadFromMemory(trailing.b.data(), trailing.b.size()));
  EXPECT_EQ(chart_->GetNoteCount(), 1);
  EXPECT_EQ(chart_->length, 9000);

  // A chain goes on from where its hold ends, in the same lane; notes of
  // other lanes and a note after a hold has ended stand as they are.
  Imd chained = Head().U8(1).U8(1).I32(5).Note(0x62, 100, 0, 400).Note(0xA1, 500, 0, 1).Note(0, 500, 1, 0)
                    .Note(0, 501, 0, 0).Note(GamePlay::kNoteHold, 8000, 2, 1000);
  // The slide may start at 100 + 400 = 500, the very end of the hold, because both belong to one
  // chain; the same spot is refused for an unchained tap above. The last hold ends at 8000 + 1000
  // = 9000, exactly the song's length, which is still inside.
  ASSERT_TRUE(chart_->LoadFromMemory(chained.b.data(), chained.b.size()));
  EXPECT_EQ(chart_->GetNoteCount(), 5);

  // The limit itself is allowed; one more note is refused in the test above.
  const std::vector<uint8_t> most = Taps(GamePlay::SongChart::kMaxNotes);
  ASSERT_TRUE(chart_->LoadFromMemory(most.data(), most.size()));
  EXPECT_EQ(chart_->GetNoteCount(), GamePlay::SongChart::kMaxNotes);
}

TEST_F(ChartTest, LongestHoldAtTheFastestTempoCountsWithoutOverflow) {
  // 15000 bpm makes the shortest usable sixteenth: 1 ms.
  // The song as long as a chart can say, the hold to its very end.
  Imd longest = Imd().I32(INT32_MAX).I32(1).I32(0).F64(15000.0).U8(1).U8(1).I32(2)
                    .Note(GamePlay::kNoteHold, 0, 0, INT32_MAX).Note(0, 200, 1, 0);
  ASSERT_TRUE(chart_->LoadFromMemory(longest.b.data(), longest.b.size()));
  ASSERT_EQ(chart_->GetSixteenthLength(0), 1);
  EXPECT_EQ(GamePlay::JudgePointsOf(Notes()[0], *chart_), INT32_MAX) << "saturates";
  // The hold alone fills the total, so adding the tap has to saturate as well instead of
  // overflowing.
  EXPECT_EQ(GamePlay::CountJudgePoints(*chart_), INT32_MAX);
}

TEST(ChartText, RefusesMistakesWithTheirLine) {
  struct Case { const char* text; const char* error; };
  const std::string head = "lanes 4\nlength 10000\ntempo 0 120\n";
  // An error points at the line where it can be told: a chain that is too short at its end, an
  // unclosed block at its opening. Three repeats 5000 ms apart put the last tap at 10000, which
  // already counts as outside a 10000 ms song. Overlap messages name notes by their place in the
  // packed order but give the line of the source text.
  const Case cases[] = {
      {"100 4 tap\n", "line 4: lane outside the lanes"},
      {"100 3 slide +1\n", "line 4: slide ends outside the lanes"},
      {"100 0 slide 0\n", "line 4: a slide needs a lane offset other than 0"},
      {"100 0 hold 0\n", "line 4: a hold needs a length above 0"},
      {"100 0 flick\n", "line 4: unknown note kind or wrong number of values: flick"},
      {"chain\n100 0 hold 10\nend\n", "line 6: a chain needs two notes or more"},
      {"chain\n100 0 tap\n200 0 hold 5\nend\n", "line 5: a chain holds only holds and slides"},
      {"repeat 3 100\n100 0 tap\n", "line 4: block not closed with end"},
      {"end\n", "line 4: end without a block"},
      {"repeat 3 5000\n0 0 tap\nend\n", "line 5: note time outside the song"},
      {"tempo 0 0\n", "line 4: tempo must be above 0 and at most 15000 bpm"},
      {"9000 0 hold 1001\n", "line 4: note 0 at 9000 ms in lane 0: ends after the song's end at 10000"},
      {"100 1 tap\n100 1 tap\n", "line 5: note 1 at 100 ms in lane 1: overlaps note 0 at 100 ms, which lasts to 100 ms"},
      {"100 0 hold 400\n300 0 tap\n", "line 5: note 1 at 300 ms in lane 0: overlaps note 0 at 100 ms, which lasts to 500 ms"},
      {"chain\n100 0 hold 100\n200 0 slide +1\n300 1 hold 400\nend\n500 1 tap\n",
       "line 9: note 3 at 500 ms in lane 1: overlaps note 2 at 300 ms, which lasts to 700 ms"},
  };
  for (const Case& c : cases) {
    chartpack::Chart out;
    std::string error;
    EXPECT_FALSE(chartpack::ParseChartText(head + c.text, out, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  chartpack::Chart out;
  std::string error;
  EXPECT_FALSE(chartpack::ParseChartText("length 100\ntempo 0 60\n", out, error));
  EXPECT_EQ(error, "missing lanes");
}

// Sorting moves a chain as one block by the time of its first note, since links follow file order.
// The tap at 50 therefore comes after the chain's slide at 100, and the tap at 1020, written after
// the repeat, lands between the second chain and the repeated tap at 1050.
TEST(ChartText, RepeatsExpandInTimeOrderWithWholeChains) {
  chartpack::Chart c;
  std::string error;
  ASSERT_TRUE(chartpack::ParseChartText("lanes 5\nlength 10000\ntempo 0 120\n"
                                        "repeat 2 1000\n"
                                        "  chain\n    0 0 hold 100\n    100 0 slide +4\n  end\n"
                                        "  50 2 tap\n"
                                        "end\n"
                                        "1020 3 tap\n",
                                        c, error))
      << error;
  std::vector<std::pair<int32_t, uint16_t>> got;
  for (const auto& n : c.notes) got.emplace_back(n.time, n.flags);
  const std::vector<std::pair<int32_t, uint16_t>> want = {
      {0, 0x62}, {100, 0xA1}, {50, 0}, {1000, 0x62}, {1100, 0xA1}, {1020, 0}, {1050, 0}};
  EXPECT_EQ(got, want);
}
