// The PaPa chart: the ".mde" file read into the song data, the random
// marks of a play, what a damaged file leaves, the chart text of
// tools/chartpack, and the authored charts the local server and the bundle
// carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/note_hold.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/unzip.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/chartpack/papa_text.h"

namespace {

using GamePlay::NoteBase;
using GamePlay::PaPaGaming::SongData;

// A path that cannot be opened gives an empty string, not an error, so callers must tell a missing
// file by what they compare it with. The binary mode keeps each byte as stored, which the package
// comparison further down relies on.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An ".mde" of the document `body` inside CTimeStream.
std::string Mde(const std::string& body) {
  return chartpack::EncodeBase64("<?xml version=\"1.0\"?><CTimeStream>" + body + "</CTimeStream>");
}

// Goes straight to the decoder without a file on disk, and returns the loader's verdict so a test
// can assert either outcome.
bool LoadMde(SongData& song, const std::string& mde) { return song.LoadFromMemory(mde.data(), mde.size(), "test"); }

// The note shows 500 ms before its tick: tick 1000 gives a show tick of 500. No place is written
// unless `more` holds an <mPos>, so two such notes at one tick collide at the default place, which
// one of the damaged charts below uses on purpose.
std::string Note(const char* type, int tick, const std::string& more = "") {
  return std::string("<CNoteBase xsi:type=\"") + type + "\"><mTick>" + std::to_string(tick) +
         "</mTick><mShowNoteTick>" + std::to_string(tick - 500) + "</mShowNoteTick>" + more + "</CNoteBase>";
}

// The target is a position in the note list, counted from 0, not the <mIdx> of the note it points
// to.
std::string Link(int target) {
  return "<mDrawLink>true</mDrawLink><mLinkNoteIdx>" + std::to_string(target) + "</mLinkNoteIdx>";
}

TEST(PaPaChart, ATempoAloneAndTheDefaults) {
  SongData song;
  // The document holds only a tempo, so the values checked after it are what the loader falls back
  // to for elements a file leaves out.
  ASSERT_TRUE(LoadMde(song, Mde("<mBPM>120</mBPM>")));
  EXPECT_EQ(song.mBPM, 120.0f);
  EXPECT_EQ(song.mCanvasSize.x, 3840.0f);
  EXPECT_EQ(song.mCanvasSize.y, 2560.0f);
  EXPECT_TRUE(song.mNotes.empty());
  // With no notes there is no end to take, so the last tick stays 0.
  EXPECT_EQ(song.lastTick, 0);
  EXPECT_TRUE(song.mBPMList.empty() && song.mCamList.empty());
}

TEST(PaPaChart, NotesByTypeAndTheLastEndTick) {
  SongData song;
  // Each at a place of its own: notes at one place at once would be a
  // damaged chart.
  const auto at = [](int x) { return "<mPos><x>" + std::to_string(x) + "</x><y>0</y></mPos>"; };
  // The two entries that must be dropped carry the latest ticks, 9000 and 9500, and the longest
  // hold is not the last note. A last tick taken from the wrong note therefore shows up as a wrong
  // number below.
  const std::string notes = Note("CNoteSingle", 1000) +
                            Note("CNoteLong", 3000, "<mEndTick>5200</mEndTick><mJudgeCnt>3</mJudgeCnt>" + at(1)) +
                            Note("CNoteWobble", 9000) + "<CNoteBase><mTick>9500</mTick></CNoteBase>" +
                            Note("CNoteSlide", 3000, "<mSlideDirection>UpLeft</mSlideDirection>" + at(2)) +
                            Note("CNoteLongSlide", 4000, "<mEndTick>4500</mEndTick><mJudgeCnt>2</mJudgeCnt>" + at(3));
  ASSERT_TRUE(LoadMde(song, Mde("<mNotes>" + notes + "</mNotes>")));
  ASSERT_EQ(song.mNotes.size(), 4u) << "the unknown type and the note without one are skipped";
  EXPECT_EQ(song.mNotes[0]->GetKind(), GamePlay::kNoteSingle);
  EXPECT_EQ(song.mNotes[1]->GetKind(), GamePlay::kNoteLong);
  EXPECT_EQ(song.mNotes[2]->GetKind(), GamePlay::kNoteSlide);
  // The kind checked on the line before is what makes this downcast valid.
  EXPECT_EQ(static_cast<GamePlay::NoteSlide*>(song.mNotes[2].get())->mSlideDirection, GamePlay::kDirUpLeft);
  EXPECT_EQ(song.mNotes[3]->GetKind(), GamePlay::kNoteLongSlide);
  // The latest end wins: the long note ends at 5200, after the last note's 4500. The skipped
  // entries at 9000 and 9500 do not count.
  EXPECT_EQ(song.lastTick, 5200);
  EXPECT_EQ(song.CountNotes(GamePlay::kNoteSingle), 1);
  EXPECT_EQ(song.mNotes[0]->hitPos.x, song.mNotes[0]->mPos.x);
  EXPECT_TRUE(song.mNotes[0]->mNoteInCurve);
  // -1 means that no earlier note is named as lying at the same place.
  EXPECT_EQ(song.mNotes[0]->mSamePosPreNoteIdx, -1);
}

TEST(PaPaChart, EveryElementAChartTextCanWriteIsReadBack) {
  // The values differ from the loader's defaults wherever one is known, so an element that is
  // written but not read cannot pass by luck. The ampersand in the name has to survive XML
  // escaping on the way out and back.
  const std::string text =
      "length 30.5\nname Round & Trip\ndelay 0.25\nbackground bg/x.png\nbpm 96\ncanvas 4000,3000\n"
      "judges 77\ntempo 0 96 grid=0\ntempo 5000 120 grid=32\ncamera 0 1900,1200 320\n"
      "camera 4000 2000,1300 360 grid=16\n"
      "tap 1000 1800,1200 show=100 from=1700,1000 arrow=45 link=+1 straight idx=9\n"
      "slide 1500 2000,1200 DownLeft linkpos=1,2 link=0\n"
      "hold 2000 1800,1200 3000 3 follow tail=55.5 path 1800,1200 1900,1250 2000,1200\n"
      "holdslide 4000 2000,1300 5000 4 circle=cw samepos=1 path 2000,1300 2100,1300\n";
  chartpack::PaPaChart chart;
  std::string error;
  ASSERT_TRUE(chartpack::ParsePaPaText(text, chart, error)) << error;
  SongData song;
  // The text passes through each stage the build uses: parsed into a PaPaChart, written as XML,
  // encoded as Base64, then decoded by the game's own loader.
  ASSERT_TRUE(LoadMde(song, chartpack::EncodeBase64(chartpack::PaPaXml(chart))));
  EXPECT_FLOAT_EQ(song.mLength, 30.5f);
  EXPECT_EQ(song.mSongName, "Round & Trip");
  EXPECT_FLOAT_EQ(song.mStartDelay, 0.25f);
  EXPECT_EQ(song.mBGImagePath, "bg/x.png");
  EXPECT_EQ(song.mBPM, 96.0f);
  EXPECT_EQ(song.mCanvasSize.x, 4000.0f);
  // A written "judges" line is taken as it stands. The notes here hold far fewer judge points than
  // 77, so the number cannot come from counting them.
  EXPECT_EQ(song.mJudgeCnt, 77);
  ASSERT_EQ(song.mBPMList.size(), 2u);
  EXPECT_EQ(song.mBPMList[1].mGrid, 32);
  EXPECT_EQ(song.mBPMList[1].mBPM, 120.0f);
  EXPECT_EQ(song.mBPMList[1].mTick, 5000);
  ASSERT_EQ(song.mCamList.size(), 2u);
  // No line of the text numbers the cameras: the index is the key's position among them.
  EXPECT_EQ(song.mCamList[1].mIdx, 1);
  EXPECT_EQ(song.mCamList[1].mGrid, 16);
  EXPECT_EQ(song.mCamList[1].mTick, 4000.0f);
  EXPECT_EQ(song.mCamList[1].mPos.y, 1300.0f);
  EXPECT_EQ(song.mCamList[1].mSize, 360.0f);
  ASSERT_EQ(song.mNotes.size(), 4u);

  const NoteBase& tap = *song.mNotes[0];
  // An explicit idx replaces the number a note would get from its position, which is 0 here.
  EXPECT_EQ(tap.mIdx, 9);
  EXPECT_EQ(tap.mTick, 1000);
  EXPECT_EQ(tap.mShowNoteTick, 100);
  EXPECT_EQ(tap.mStartPos.x, 1700.0f);
  EXPECT_TRUE(tap.mDrawArrow);
  EXPECT_EQ(tap.mArrowRota, 45.0f);
  EXPECT_TRUE(tap.mDrawLink);
  // "link=+1" counts from the note itself, so note 0 links to note 1.
  EXPECT_EQ(tap.mLinkNoteIdx, 1);
  EXPECT_EQ(tap.mLinkPos.x, 2000.0f) << "a link ends at the linked note by default";
  EXPECT_FALSE(tap.mNoteInCurve);

  const auto& slide = static_cast<const GamePlay::NoteSlide&>(*song.mNotes[1]);
  EXPECT_EQ(slide.mSlideDirection, GamePlay::kDirDownLeft);
  // The slide has no "show", so it gets 1500 - 1000 = 500.
  EXPECT_EQ(slide.mShowNoteTick, 500) << "shown 1000 ms before its tick by default";
  // The written "linkpos=1,2" wins over the linked note's own place, whose y is 1200.
  EXPECT_EQ(slide.mLinkPos.y, 2.0f);
  // Without an idx the note is numbered by its position in the list.
  EXPECT_EQ(slide.mIdx, 1);
  EXPECT_EQ(slide.mSamePosPreNoteIdx, -1);

  const auto& hold = static_cast<const GamePlay::NoteLong&>(*song.mNotes[2]);
  EXPECT_TRUE(hold.mIsHeadFollowType);
  EXPECT_EQ(hold.mEndTick, 3000);
  EXPECT_EQ(hold.mJudgeCnt, 3);
  EXPECT_EQ(hold.mPoints.size(), 3u);
  // The index is the tap's position, 0, although the tap calls itself 9: references between notes
  // go by list position.
  EXPECT_EQ(hold.mSamePosPreNoteIdx, 0) << "the tap at the same place";
  // The file carries only the three control points; the loader works out the points of the drawn
  // path from them.
  EXPECT_FALSE(hold.pathPoints.empty());

  const auto& holdSlide = static_cast<const GamePlay::NoteLongSlide&>(*song.mNotes[3]);
  // The one option "circle=cw" sets two flags, the shape of the tail and its turning sense.
  EXPECT_TRUE(holdSlide.mIsCircleTail);
  EXPECT_TRUE(holdSlide.mIsCircleClockwise);
  // This 1 comes from the "samepos=1" option and not from the places: note 1 lies at 2000,1200 and
  // this one at 2000,1300.
  EXPECT_EQ(holdSlide.mSamePosPreNoteIdx, 1);
  EXPECT_EQ(song.lastTick, 5000);
}

TEST(PaPaChart, LinksAndRandomMarks) {
  SongData song;
  // Three taps and a slide; the first links to the slide, the last to a
  // place past the list.
  ASSERT_TRUE(LoadMde(song, Mde("<mNotes>" + Note("CNoteSingle", 1000, "<mIdx>10</mIdx>" + Link(3)) +
                                Note("CNoteSingle", 1100) + Note("CNoteSingle", 1200, Link(4)) +
                                Note("CNoteSlide", 1300) + "</mNotes>")));
  std::vector<std::pair<int32_t, int32_t>> draws;
  // The draws are scripted to repeat. The first 1 marks tap 1, the next two 1s hit a tap already
  // marked and must be drawn again, and the 0 marks tap 0. Two marks thus take four draws, and tap
  // 2 stays unmarked.
  std::vector<int32_t> sequence = {1, 1, 1, 0};
  size_t next = 0;
  auto random = [&](int32_t low, int32_t high) {
    draws.push_back({low, high});
    // The index wraps round, so further draws start the sequence again instead of reading past its
    // end.
    return sequence[next++ % sequence.size()];
  };
  song.MarkRandomNotes(2, random);
  EXPECT_TRUE(song.mNotes[3]->isLinkTarget);
  // The target remembers its source by the source's mIdx, 10, while the link itself named the
  // target by list position, 3.
  EXPECT_EQ(song.mNotes[3]->linkSourceIdx, 10);
  // The third tap links to 4, one past the last of the four notes, so that link makes no note a
  // target.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(song.mNotes[static_cast<size_t>(i)]->isLinkTarget) << i;
  EXPECT_TRUE(song.mNotes[0]->randomMark);
  EXPECT_TRUE(song.mNotes[1]->randomMark);
  EXPECT_FALSE(song.mNotes[2]->randomMark);
  EXPECT_FALSE(song.mNotes[3]->randomMark) << "only taps are drawn";
  EXPECT_EQ(draws.front(), (std::pair<int32_t, int32_t>{0, 3}));

  // Asking for none clears the marks of the call before: each call starts from an unmarked list.
  song.MarkRandomNotes(0, random);
  for (const auto& n : song.mNotes) EXPECT_FALSE(n->randomMark);

  // More marks than taps: every tap, and the draw ends; so does a source
  // that never gives an unmarked tap.
  song.MarkRandomNotes(5, [](int32_t, int32_t) { return 1; });
  // This source gives nothing but 1, so drawing alone could mark a single tap. All three are
  // marked nevertheless, and the call returns instead of drawing for ever. The count is capped at
  // the three taps, as the slide is never marked.
  EXPECT_EQ(std::count_if(song.mNotes.begin(), song.mNotes.end(), [](const auto& n) { return n->randomMark; }), 3);
  // A negative count acts like 0: it marks nothing and still clears the old marks.
  song.MarkRandomNotes(-2, random);
  EXPECT_FALSE(song.mNotes[0]->randomMark);

  SongData empty;
  // With no taps to draw from, the call must end at once whatever count it is given.
  empty.MarkRandomNotes(3, random);
  EXPECT_TRUE(empty.mNotes.empty());
}

TEST(PaPaChart, ADamagedFileLeavesTheSongDataReset) {
  lbtest::TempDir dir;
  const std::string good = Mde("<mBPM>130</mBPM><mNotes>" + Note("CNoteSingle", 800) + "</mNotes>");
  std::string spoiled = good;
  // An asterisk is not in the Base64 alphabet. It replaces a character, so the length stays the
  // same and only the bad byte can cause the refusal.
  spoiled[5] = '*';
  std::string wrapped = good;
  // Many Base64 tools wrap their output in lines; this decoder takes none of that, so a chart must
  // be written as one unbroken run.
  wrapped.insert(40, "\n");
  struct Case {
    const char* what;
    std::string bytes;
    // False leaves the path without a file, which is a different failure from a file of no bytes.
    bool write = true;
  } cases[] = {
      {"an empty file", ""},
      {"no file", "", false},
      {"a byte outside Base64", spoiled},
      {"a line break", wrapped},
      {"XML without CTimeStream", chartpack::EncodeBase64("<Stream><mBPM>1</mBPM></Stream>")},
      {"not XML", chartpack::EncodeBase64("CTimeStream mBPM 120")},
      {"a cut document", good.substr(0, good.size() / 2)},
  };
  // The failures below are meant to be logged. Muting keeps them off the output, while the line
  // counter still goes up and can be checked.
  lbtest::ScopedLogMute mute;
  for (const Case& c : cases) {
    SongData song;
    // A good chart is loaded first, so the failing load has real values to clear. On a fresh
    // object the checks below would pass even if the loader reset nothing.
    ASSERT_TRUE(LoadMde(song, good));
    ASSERT_EQ(song.mNotes.size(), 1u);
    const std::string path = dir.path() + "/chart.mde";
    // The file of the case before would otherwise still be there for the "no file" case. Removing
    // a path that does not exist is no error.
    std::filesystem::remove(path);
    if (c.write) dir.Write("chart.mde", c.bytes);
    const unsigned before = lb::LogLineCount();
    EXPECT_FALSE(song.Load(path)) << c.what;
    // A refusal has to leave at least one line in the log, so that it can be traced.
    EXPECT_GT(lb::LogLineCount(), before) << c.what;
    EXPECT_TRUE(song.mNotes.empty()) << c.what;
    // 100 is the default tempo. A leftover from the good chart would read 130.
    EXPECT_EQ(song.mBPM, 100.0f) << c.what;
    EXPECT_EQ(song.lastTick, 0) << c.what;
  }
  // The same file whole still loads from disk.
  dir.Write("chart.mde", good);
  SongData song;
  EXPECT_TRUE(song.Load(dir.path() + "/chart.mde"));
  EXPECT_EQ(song.mBPM, 130.0f);
  // Padding ends the data: what follows it is not read.
  dir.Write("chart.mde", good + "==\n#!");
  // The characters after the padding are outside the Base64 alphabet and would spoil the load if
  // they were read, as the asterisk does above.
  EXPECT_TRUE(song.Load(dir.path() + "/chart.mde"));
}

// A chart the game cannot play as the song runs is refused, naming the
// note: one past the song's end, a hold that ends before it starts, two
// notes at one place at once. A hold that ends where it starts is mended,
// and a place taken again once the note there has passed is a new note.
TEST(PaPaChart, ADamagedChartIsRefusedNamingItsNote) {
  // The end is fixed at 900, so the tick given to Note picks the case: a start at 1000 lies after
  // the end and is refused, while a start at 900 gives a hold of no length, which is mended.
  const std::string hold = "<mEndTick>900</mEndTick><mJudgeCnt>2</mJudgeCnt><mPoints><Vector2><x>0</x><y>0</y>"
                           "</Vector2><Vector2><x>9</x><y>9</y></Vector2></mPoints>";
  // The song's length is in seconds and ticks are in ms: a length of 1 puts the limit at 1000,
  // which a note at 1500 passes. The last case shows how narrow "at once" is for taps, since 800
  // and 801 at one place are accepted.
  const struct {
    const char* what;
    std::string body;
    const char* named;  // null: the chart plays
  } cases[] = {
      {"a note past the song's end", "<mLength>1</mLength><mNotes>" + Note("CNoteSingle", 1500) + "</mNotes>",
       "note 0 at 1500 ms lies past the song's end"},
      {"a hold that ends before it starts", "<mNotes>" + Note("CNoteLong", 1000, hold) + "</mNotes>",
       "note 0 at 1000 ms is a hold that ends before it starts"},
      {"two notes at one place at once",
       "<mNotes>" + Note("CNoteSingle", 800, "<mIdx>0</mIdx>") + Note("CNoteSingle", 800, "<mIdx>1</mIdx>") +
           "</mNotes>",
       "note 1 at 800 ms overlaps note 0 at the same place"},
      {"a hold that ends where it starts", "<mNotes>" + Note("CNoteLong", 900, hold) + "</mNotes>", nullptr},
      {"one place taken again later",
       "<mLength>2</mLength><mNotes>" + Note("CNoteSingle", 800) + Note("CNoteSingle", 801) + "</mNotes>", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SongData song;
    // The message itself is checked here, so the log must be heard whatever state an earlier test
    // left. The old state is kept and put back after the capture.
    const bool muted = lb::SetLogMuted(false);
    testing::internal::CaptureStdout();
    const bool loaded = LoadMde(song, Mde(c.body));
    // The capture ends before the expectations run, so their own failure messages reach the real
    // output.
    const std::string said = testing::internal::GetCapturedStdout();
    lb::SetLogMuted(muted);
    EXPECT_EQ(loaded, c.named == nullptr);
    // The flag goes with the refusal: it stays false for the charts that are mended or simply
    // play.
    EXPECT_EQ(song.damaged, c.named != nullptr);
    if (c.named) {
      EXPECT_TRUE(song.mNotes.empty());
      EXPECT_NE(said.find(c.named), std::string::npos) << said;
    }
  }
}

TEST(PaPaChart, NumbersThatAreNotNumbers) {
  lbtest::ScopedLogMute mute;
  SongData song;
  // Unlike the damaged charts above, this one loads: a number that is not finite costs only its
  // own field, which reads as 0.
  ASSERT_TRUE(LoadMde(song, Mde("<mNotes>" +
                                Note("CNoteSingle", 1000,
                                     "<mPos><x>nan</x><y>inf</y></mPos><mArrowRota>-inf</mArrowRota>"
                                     "<mLinkNoteIdx>99999</mLinkNoteIdx><mDrawLink>1</mDrawLink>") +
                                "</mNotes>")));
  const NoteBase& n = *song.mNotes[0];
  EXPECT_EQ(n.mPos.x, 0.0f);
  EXPECT_EQ(n.mPos.y, 0.0f);
  EXPECT_EQ(n.mArrowRota, 0.0f);
  // Called without a random source, so the default one is used. The link to 99999 lies far past
  // the single note and must be ignored, not followed.
  song.MarkRandomNotes(1);
  EXPECT_FALSE(n.isLinkTarget);
}

TEST(PaPaChartText, BadTextsAreRefusedWithTheirLine) {
  // Several cases sit right on a limit. Judge points need at least 1 ms between them, so a hold of
  // 3 ms takes at most 4 and one of 1000 ms at most 1001. A hold still owns its place at its end
  // tick, hence the clash at 2000. In the repeat with a step of 100, the ticks come out as 0, 150,
  // 100, 250, so the second round breaks the order and the error names the line of its first tap.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"bpm 120\nwobble 3\n", "line 2: unknown line"},
      {"tap 1000\n", "line 1: expected: tap TICK X,Y"},
      {"tap 1000 5;5\n", "line 1: bad position 5;5"},
      {"tap 1000 1,1 glow\n", "line 1: unknown or bad option glow"},
      {"tap 1000 1,1 show=2000\n", "line 1: a note must show before its tick"},
      {"slide 1000 1,1 Sideways\n", "line 1: unknown direction Sideways"},
      {"\ntap 2000 1,1\ntap 1000 1,1\n", "line 3: notes must be in tick order"},
      {"tap 1000 1,1 link=+1\n", "line 1: a link to no other note"},
      {"tap 1000 1,1\ntap 1200 2,2 link=-2\n", "line 2: a link to no other note"},
      {"hold 1000 1,1 1000 2 path 0,0 9,9\n", "line 1: a hold must end after its tick"},
      {"hold 1000 1,1 1003 5 path 0,0 9,9\n", "line 1: a hold needs 2 to 4 judge points"},
      {"hold 1000 1,1 2000 1 path 0,0 9,9\n", "line 1: a hold needs 2 to 1001 judge points"},
      {"hold 1000 1,1 2000 3 path 0,0\n", "line 1: a hold's tail needs two points"},
      {"hold 1000 1,1 2000 3\n", "line 1: a hold needs its tail"},
      {"hold 1000 1,1 2000 3 path 0,0 nan,1\n", "line 1: bad tail point nan,1"},
      {"holdslide 1000 1,1 2000 3 follow path 0,0 9,9\n", "line 1: a holdslide's head always follows"},
      {"tap 1000 1,1 path 0,0 9,9\n", "line 1: only holds take a path"},
      {"length 1\ntap 1500 1,1\n", "line 2: note 0 at 1500 ms: ends after the song"},
      {"length 1\nhold 500 1,1 1001 2 path 0,0 9,9\n", "line 2: note 0 at 500 ms: ends after the song"},
      {"tap 1000 1,1\ntap 1000 1,1\n", "line 2: note 1 at 1000 ms: overlaps note 0 at the same place"},
      {"hold 1000 1,1 2000 3 path 1,1 9,9\ntap 1500 5,5\ntap 2000 1,1\n",
       "line 3: note 2 at 2000 ms: overlaps note 0 at the same place, which lasts to 2000 ms"},
      {"tempo 0 120\ntempo 0 130\n", "line 2: tempo entries must be in tick order"},
      {"camera 0 1,1 0\n", "line 1: a camera's size must be above 0"},
      {"camera 10 1,1 320\ncamera 5 1,1 320\n", "line 2: camera keys must be in tick order"},
      {"repeat 2 100\n  tap 0 1,1\n", "line 1: repeat not closed with end"},
      {"end\n", "line 1: end without a repeat"},
      {"repeat 2 100\n  bpm 90\nend\n", "line 2: bpm only at the top"},
      {"repeat 0 100\nend\n", "line 1: expected: repeat COUNT STEP"},
      {"repeat 2 100\n  tap 0 1,1\n  tap 150 1,1\nend\n", "line 2: notes must be in tick order"},
      {"tap 1000 1,1 samepos=0\n", "line 1: samepos must name an earlier note"},
      {"bpm inf\n", "line 1: bad bpm inf"},
  };
  for (const Case& c : cases) {
    chartpack::PaPaChart chart;
    std::string error;
    EXPECT_FALSE(chartpack::ParsePaPaText(c.text, chart, error)) << c.text;
    // Only the start of the message is compared, so a case may leave out the tail of a longer one.
    // The line number is always part of what is matched.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    // Notes read before the bad line must go too: a refused text never leaves half a chart behind.
    EXPECT_TRUE(chart.notes.empty());
  }
}

TEST(PaPaChartText, RepeatsShiftTicksAndPlacesAndJudgesAreCounted) {
  chartpack::PaPaChart chart;
  std::string error;
  // Round r, counted from 0, adds r * 1000 to the ticks and r times (10, -5) to the places. With
  // two notes a round, the third round's are notes 4 and 5, whose values are checked below.
  ASSERT_TRUE(chartpack::ParsePaPaText("repeat 3 1000 10,-5\n"
                                       "  tap 1000 100,100 link=+1 from=100,50\n"
                                       "  hold 1200 200,100 1800 4 path 200,100 300,100\n"
                                       "end\n",
                                       chart, error))
      << error;
  ASSERT_EQ(chart.notes.size(), 6u);
  // 1000 + 2 * 1000.
  EXPECT_EQ(chart.notes[4].tick, 3000);
  EXPECT_EQ(chart.notes[4].pos.x, 120.0f);
  // The point a tap comes from moves with it: 50 - 2 * 5 = 40.
  EXPECT_EQ(chart.notes[4].startPos.y, 40.0f);
  // A relative link is resolved in each round, so the third tap points to the hold of its own
  // round. The link's end follows that hold: 200 + 2 * 10 = 220.
  EXPECT_EQ(chart.notes[4].linkNoteIdx, 5);
  EXPECT_EQ(chart.notes[4].linkPos.x, 220.0f);
  EXPECT_EQ(chart.notes[5].endTick, 3800);
  EXPECT_EQ(chart.notes[5].points[1].x, 320.0f);
  // Each point of a tail shifts by the same amount, so its length stays the 100 between x 200 and
  // x 300.
  EXPECT_FLOAT_EQ(chart.notes[5].tailLength, 100.0f);
  // A tap counts as one judge point and this hold as four, giving 15 over three rounds.
  EXPECT_EQ(chart.judgeCount, 3 * (1 + 4));
}

// [SECTION] the authored charts

struct Authored {
  std::string source;  // the chart text
  std::string built;   // the ".mde" the build made from it
  std::string package; // the zip the local server serves, or empty
  int32_t musicMs;     // the length of its music
};

// The length a song's score declares ("length <seconds>"), in ms.
int32_t ScoreMs(const std::string& path) {
  // A score that is missing or declares no length gives 0. The charts then seem to outlast their
  // music, so the mistake fails the test instead of slipping through.
  std::istringstream in(Slurp(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string key;
    int seconds = 0;
    // The number is read before the key is compared, so a line whose second word is not a number
    // is passed over. The first matching line decides.
    if (w >> key >> seconds && key == "length") return seconds * 1000;
  }
  return 0;
}

// Pairs each chart text with the files the build makes from it, so the build must have run first.
// The list holds six charts of two songs, the short song and the tutorial.
std::vector<Authored> AuthoredCharts() {
  const std::string src = std::string(LANEBEAT_SOURCE_DIR) + "/assets/";
  const std::string songs = std::string(LANEBEAT_BINARY_DIR) + "/songs/";
  std::vector<Authored> out;
  for (const char* res : {"first_light", "night_lanes"}) {
    for (const char* d : {"Easy", "Normal", "Hard"}) {
      const std::string stem = std::string(res) + "_Papa_" + d;
      out.push_back({src + "charts/" + res + "/" + stem + ".papa", songs + res + "/" + stem + ".mde",
                     std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/" + res + "/" + stem + ".zip",
                     ScoreMs(src + "music/" + res + "/" + res + ".score")});
    }
  }
  // The short song of the road tests (--short-song) shows every kind too.
  out.push_back({src + "charts/short_run/short_run_Papa_Easy.papa", songs + "short_run/short_run_Papa_Easy.mde",
                 std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/short_run/short_run_Papa_Easy.zip",
                 ScoreMs(src + "music/short_run/short_run.score")});
  // The tutorial ships in the bundle and is not served, so its package is empty. Both tests below
  // branch on that empty string.
  out.push_back({src + "charts/xinshoujiaoxue_Papa_Easy.papa",
                 std::string(LANEBEAT_BUNDLE_DIR) + "/song/xinshoujiaoxue_Papa_Easy.mde", "",
                 ScoreMs(src + "music/xinshoujiaoxue.score")});
  return out;
}

TEST(PaPaAuthoredCharts, LoadWithTheCountsOfTheirTexts) {
  for (const Authored& a : AuthoredCharts()) {
    SCOPED_TRACE(a.source);
    chartpack::PaPaChart text;
    std::string error;
    ASSERT_TRUE(chartpack::ParsePaPaText(Slurp(a.source), text, error)) << error;
    SongData song;
    ASSERT_TRUE(song.Load(a.built));
    std::map<std::string, int32_t> byType;
    // Types the chart does not use are absent from the map, and looking them up below yields 0,
    // which is then the count expected of the loader.
    for (const chartpack::PaPaNote& n : text.notes) ++byType[n.type];
    EXPECT_EQ(song.CountNotes(GamePlay::kNoteSingle), byType["CNoteSingle"]);
    EXPECT_EQ(song.CountNotes(GamePlay::kNoteSlide), byType["CNoteSlide"]);
    EXPECT_EQ(song.CountNotes(GamePlay::kNoteLong), byType["CNoteLong"]);
    EXPECT_EQ(song.CountNotes(GamePlay::kNoteLongSlide), byType["CNoteLongSlide"]);
    EXPECT_EQ(song.mBPMList.size(), text.tempos.size());
    EXPECT_EQ(song.mCamList.size(), text.cameras.size());
    EXPECT_EQ(song.mJudgeCnt, text.judgeCount);
    EXPECT_LE(song.lastTick, a.musicMs) << "notes end with the music";
    // The chart's length is in seconds, the music's in ms.
    EXPECT_LE(song.mLength * 1000.0f, static_cast<float>(a.musicMs));
    if (!a.package.empty()) {
      // The package unpacks, as the game unpacks it, into the chart as built.
      lbtest::TempDir data;
      // Points the game's data folder at the temporary one. This has to come before the folders
      // are made, or they would land in the real place.
      lbtest::ScopedFolders folders("", data.path());
      ASSERT_TRUE(lb::EnsureDataFolders());
      // For example first_light_Papa_Easy.mde: the last four characters, ".mde", are cut off and
      // ".zip" takes their place.
      const std::string name = a.built.substr(a.built.rfind('/') + 1);
      const std::string zip = name.substr(0, name.size() - 4) + ".zip";
      // The package is put where the game keeps its cache, so the relative "res/song/x" in the
      // next call finds it.
      data.Write("Library/Caches/res/song/x/" + zip, Slurp(a.package));
      ASSERT_TRUE(UnzipCachedFile("res/song/x", zip.c_str(), "res/song/x"));
      // The built chart has loaded above and so is not empty. A file that failed to unpack reads
      // as an empty string and cannot match it.
      EXPECT_EQ(Slurp(data.path() + "/Library/Caches/res/song/x/" + name), Slurp(a.built));
    }
  }
}

TEST(PaPaAuthoredCharts, EachSongChartShowsEveryKindAndPlaysAtSeventeenMillisecondFrames) {
  for (const Authored& a : AuthoredCharts()) {
    SCOPED_TRACE(a.source);
    SongData song;
    ASSERT_TRUE(song.Load(a.built));
    ASSERT_FALSE(song.mNotes.empty());
    int32_t firstShow = song.mNotes.front()->mShowNoteTick;
    std::set<std::string> tails;
    bool links = false, arrows = false;
    for (const auto& n : song.mNotes) {
      // Notes are ordered by their tick, not by when they show, so the earliest show tick has to
      // be searched for through all of them.
      firstShow = std::min(firstShow, n->mShowNoteTick);
      links = links || n->mDrawLink;
      arrows = arrows || n->mDrawArrow;
      EXPECT_LE(n->mShowNoteTick, n->mTick) << "note " << n->mIdx;
      auto* hold = dynamic_cast<GamePlay::NoteHoldBase*>(n.get());
      // The cast gives null for taps and slides, which have no tail to check.
      if (!hold) continue;
      EXPECT_GE(hold->pathPoints.size(), 2u) << "note " << n->mIdx << " has a tail";
      // The time between judge points: a hold from 1200 to 1800 with 4 of them has 600 / 3 = 200
      // ms. At least 100 ms spans several 17 ms frames, so no single frame has to cover two
      // points. The chart text demands two judge points or more, which keeps the divisor above 0.
      EXPECT_GE((hold->mEndTick - hold->mTick) / (hold->mJudgeCnt - 1), 100) << "note " << n->mIdx;
      const size_t k = hold->mPoints.size();
      // The number of control points tells the shapes apart: two make a full circle or a straight
      // line, more make an arc or a spline.
      tails.insert(hold->mIsCircleTail ? (k == 2 ? "circle" : "arc") : (k == 2 ? "line" : "spline"));
    }
    EXPECT_LE(firstShow, 2000);
    // The tutorial need not show every kind of note. It only has to last as long as its tips, so
    // the remaining checks are skipped for it.
    if (a.package.empty()) {
      EXPECT_GE(song.lastTick, 46000) << "the tutorial's tips run to 45 s";
      continue;
    }
    // Walks the kinds as numbers, which relies on the four of them having consecutive values from
    // kNoteSingle to kNoteLongSlide.
    for (int32_t kind = GamePlay::kNoteSingle; kind <= GamePlay::kNoteLongSlide; ++kind)
      EXPECT_GT(song.CountNotes(kind), 0) << "kind " << kind;
    EXPECT_EQ(tails, (std::set<std::string>{"arc", "circle", "line", "spline"}));
    EXPECT_TRUE(links);
    EXPECT_TRUE(arrows);
    EXPECT_EQ(song.mBPMList.size(), 2u);
    ASSERT_GE(song.mCamList.size(), 3u);
    for (size_t i = 1; i < song.mCamList.size(); ++i) {
      const auto &a0 = song.mCamList[i - 1], &a1 = song.mCamList[i];
      EXPECT_LT(a0.mTick, a1.mTick);
      // A key that changes only the camera's size does not count as a move.
      EXPECT_TRUE(a0.mPos.x != a1.mPos.x || a0.mPos.y != a1.mPos.y) << "key " << i << " moves the camera";
    }
  }
}

}  // namespace
