// The PaPa scene: the camera between its keys, the projection, the beat
// pulse; then, with the bundle's play field art on the shared GL context,
// the board pool and the layer order of a play, the judgement effects and
// the note renderers, and the two pictures of a fixture chart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "data/row_text.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "engine/flash_display.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/chart/papa_song_data.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/scene_view.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/chartpack/papa_text.h"
#include "ui/bundle_screen.h"

using namespace GamePlay;
using GamePlay::PaPaGaming::SceneView;
using GamePlay::PaPaGaming::SongData;

namespace {

// Tick is in milliseconds and the position is the canvas point shown at the centre of the picture.
// Size is half the canvas height in view: the scale is 320 / size, so 320 draws one to one and 640
// at half size.
NoteCamData Key(float tick, float x, float y, float size) {
  NoteCamData k;
  k.mTick = tick;
  k.mPos = {x, y};
  k.mSize = size;
  return k;
}

// The tick is where the first beat of this tempo falls, in milliseconds. At 120 BPM a beat then
// lasts 500 ms.
BPMData Tempo(float bpm, int32_t tick) {
  BPMData e;
  e.mBPM = bpm;
  e.mTick = tick;
  return e;
}

// ---------------------------------------------------------------------------
// Camera, projection and pulse need no boards.

TEST(PaPaSceneMath, TheCameraGlidesToItsFirstKeyThenBetweenKeys) {
  SongData song;
  // The glide to the first key starts from the home camera (1920, 1280, size 320) at clock 0. At
  // 500, half way to tick 1000, x is (1920 + 100) / 2 = 1010, y is (1280 + 200) / 2 = 740 and size
  // is (320 + 640) / 2 = 480. Past the last key the camera rests on it.
  song.mCamList = {Key(1000, 100, 200, 640), Key(3000, 300, 200, 320)};
  SceneView scene;
  scene.song = &song;
  const struct {
    int t;
    float x, y, size;
  } cases[] = {{500, 1010, 740, 480}, {1000, 100, 200, 640}, {2000, 200, 200, 480}, {5000, 300, 200, 320}};
  for (const auto& c : cases) {
    scene.UpdateCamera(c.t);
    EXPECT_FLOAT_EQ(scene.cameraX, c.x) << c.t;
    EXPECT_FLOAT_EQ(scene.cameraY, c.y) << c.t;
    EXPECT_FLOAT_EQ(scene.cameraSize, c.size) << c.t;
  }
  // Without keys the camera stays at home.
  song.mCamList.clear();
  // The scene remembers which key it has reached, which is also why the cases above run in rising
  // time. Whoever swaps the key list or goes back in time sets the index to 0 first.
  scene.cameraKeyIndex = 0;
  scene.UpdateCamera(2500);
  EXPECT_EQ(scene.cameraX, 1920.0f);
  EXPECT_EQ(scene.cameraY, 1280.0f);
  EXPECT_EQ(scene.cameraSize, 320.0f);
}

TEST(PaPaSceneMath, ProjectionAndAnUnusableCamera) {
  SceneView scene;
  scene.cameraX = 100;
  scene.cameraY = 200;
  scene.cameraSize = 640;
  float x = -1, y = -1;
  // The camera's own point lands on the centre of the 960 x 640 picture, (480, 320).
  scene.ProjectToScreen(100, 200, x, y);
  EXPECT_FLOAT_EQ(x, 480);
  EXPECT_FLOAT_EQ(y, 320);
  // 640 canvas units right of the camera at scale 320 / 640 make 320 pixels, so x is 480 + 320 =
  // 800.
  scene.ProjectToScreen(740, 200, x, y);
  EXPECT_FLOAT_EQ(x, 800);
  EXPECT_FLOAT_EQ(y, 320);
  // Size 0 would divide by zero. The projection then leaves both outputs as the caller set them,
  // so a caller has to give them a value beforehand.
  scene.cameraSize = 0;
  x = y = -7;
  scene.ProjectToScreen(740, 200, x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);

  // A key of size 0 or less, or of values that are not numbers: the frame
  // keeps the camera it had.
  SongData song;
  for (float bad : {0.0f, -50.0f, std::nanf("")}) {
    song.mCamList = {Key(1000, 100, 200, 640), Key(3000, 300, 200, bad)};
    scene.song = &song;
    scene.cameraKeyIndex = 0;
    // The first update puts the camera on the good key and the second arrives at the bad one. X
    // staying at 100 instead of going to 300 shows that the key is refused as a whole, not just
    // its size.
    scene.UpdateCamera(1000);
    scene.UpdateCamera(3000);
    EXPECT_EQ(scene.cameraX, 100.0f) << bad;
    EXPECT_EQ(scene.cameraSize, 640.0f) << bad;
  }
  // The song is set but holds no notes, so index 0 is already out of range. The next check covers
  // a scene with no song at all.
  EXPECT_EQ(scene.GetNote(0), nullptr);
  scene.song = nullptr;
  EXPECT_EQ(scene.GetNote(0), nullptr);
}

TEST(PaPaSceneMath, TheBeatPulse) {
  SongData song;
  SceneView scene;
  scene.song = &song;
  auto pulseAt = [&](int t) {
    // The samples are taken in any order of time, so the search for the current tempo entry starts
    // over for each one.
    scene.tempoIndex = 0;
    scene.UpdateBeatPulse(t);
    return scene.beatPulse;
  };
  song.mBPMList = {Tempo(120, 0)};
  // With a beat of 500 ms the expected values follow 1.2 - 1.6 x distance to the nearest beat, in
  // beats, and never go below 1. At 25 ms the distance is 0.05, giving 1.12; 475 ms is equally far
  // from the next beat and gives the same. At 100 ms the distance is 0.2 and the pulse is already
  // at rest.
  const std::pair<int, float> oneEntry[] = {{0, 1.2f}, {25, 1.12f}, {100, 1.0f}, {400, 1.0f}, {475, 1.12f},
                                            {500, 1.2f}};
  for (auto [t, pulse] : oneEntry) EXPECT_NEAR(pulseAt(t), pulse, 1e-5f) << t;
  // 25 ms before the start the phase is -25 / 500 = -0.05. It is not wrapped into the beat, so the
  // same line rises above its usual peak: 1.2 + 1.6 x 0.05 = 1.28.
  song.mBPMList = {Tempo(120, 1000)};
  EXPECT_NEAR(pulseAt(975), 1.28f, 1e-5f) << "before its start the phase is negative";
  // Without entries the chart's own tempo runs from its start delay.
  song.mBPMList.clear();
  song.mBPM = 120;
  // The start delay is in seconds while clocks and ticks are in milliseconds: 1.0 puts the first
  // beat at 1000. So 1500 is exactly one beat later and 1250 is half way between two beats.
  song.mStartDelay = 1.0f;
  EXPECT_NEAR(pulseAt(975), 1.28f, 1e-5f);
  EXPECT_NEAR(pulseAt(1500), 1.2f, 1e-5f);
  EXPECT_NEAR(pulseAt(1250), 1.0f, 1e-5f);
  // A tempo that gives no beat keeps the pulse still.
  for (float bad : {0.0f, -60.0f, std::nanf(""), INFINITY}) {
    song.mBPM = bad;
    EXPECT_EQ(pulseAt(1000), 1.0f) << bad;
  }
}

TEST(PaPaSceneMath, TheCurrentSceneAndPoolGoWithTheirObjects) {
  // A scene registers itself as the current one when it is made and leaves null behind when it
  // goes, not the scene that was there before. The test therefore saves the earlier one and puts
  // it back itself.
  NoteScene* before = NoteScene::Current();
  {
    SceneView scene;
    EXPECT_EQ(NoteScene::Current(), &scene);
    EXPECT_EQ(PaPaGaming::SceneBoardPool::Current(), &scene.boardPool);
  }
  EXPECT_EQ(NoteScene::Current(), nullptr);
  EXPECT_EQ(PaPaGaming::SceneBoardPool::Current(), nullptr);
  NoteScene::SetCurrent(before);
}

// ---------------------------------------------------------------------------
// Boards: the bundle's art, drawn headless.

// The PaPa song row the scene looks its picture up by, found for any song:
// the started play's.
class Selection : public SongSelectionView {
 public:
  int GetGameKind() const override { return kGamePaPa; }
  const PapaSongRow* FindPaPaRow(int32_t, int32_t) const override { return row; }
  // Null stands for a song without a row; the lookup then finds nothing, whatever ids it is asked
  // for.
  const PapaSongRow* row = nullptr;
};

// Records the saved-judgement calls of the judgement words.
class JudgeLayer : public PaPaJudgeLayer {
 public:
  void ShowGreatEffect(int side, float, float) override { shown.push_back({'G', side}); }
  void ShowPerfectEffect(int side, float, float) override { shown.push_back({'P', side}); }
  void ShowMissEffect(int side, float, float) override { shown.push_back({'M', side}); }
  void HideGreatEffect(int side) override { hidden.push_back({'G', side}); }
  void HidePerfectEffect(int side) override { hidden.push_back({'P', side}); }
  void HideMissEffect(int side) override { hidden.push_back({'M', side}); }
  // Each call is kept as the letter of its method and the side, in call order, so that a test can
  // compare the whole sequence at once.
  std::vector<std::pair<char, int>> shown, hidden;
};

// A chart of every kind: a linked tap pair, a tap with an arrow, a slide,
// a hold with a straight tail, a hold slide round an arc.
constexpr const char* kFixtureChart =
    "length 20\nbpm 120\ncanvas 3840,2560\ntempo 0 120\n"
    "camera 0 1920,1280 320\ncamera 4000 1960,1300 360\n"
    "tap 2000 1700,1380 show=1000 from=1600,1000 link=+1\n"
    "tap 2100 1820,1420 show=1100 from=1900,1000\n"
    "tap 2200 2200,1420 show=1200 from=2300,1000 arrow=270\n"
    "slide 2300 2000,1220 UpRight show=1300 from=2000,900\n"
    "hold 2400 1700,1120 3400 3 show=1400 path 1700,1120 1920,1120\n"
    "holdslide 2500 2160,1200 3700 4 show=1500 path 2160,1200 2260,1080 2400,1160\n";

// Gives each test a scene with real art, a started play and an empty song. The scene is made but
// not initialised: a test first puts its picture and chart in place, then calls Init, which makes
// the boards from what it finds.
class PaPaBoards : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    // When the base class skips the test, nothing below is set up and scene_ stays null. TearDown
    // makes the same check before it touches any of it.
    if (IsSkipped()) return;
    char cwd[PATH_MAX];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // The resource paths below are relative, so the working directory has to be the bundle's
    // before anything is loaded. It belongs to the whole process and TearDown puts it back.
    ASSERT_EQ(chdir(LANEBEAT_BUNDLE_DIR), 0);
    folders_ = std::make_unique<lbtest::ScopedFolders>("", data_.path());
    lb::EnsureDataFolders();
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    for (int uid : PaPaArt::kPlayUids) {
      list->LoadItem(uid, "", 0);
      list->LoadTextures(uid);
    }
    arena_.Assign(row_.resName, "first_light", 11);
    row_.id = 1;
    selection_.row = &row_;
    SetSongSelectionView(&selection_);
    SetStartedPlayForTesting(PaPaPlayOf(1, 1, -1));
    SetPaPaJudgeLayer(&layer_);
    PaPaPlayState::GetInstance()->BeginSong(0);
    scene_ = std::make_unique<SceneView>();
    // Counted before any Init, so boards made by a test come after this index on the stage.
    // Child() counts from here, and TearDown expects the stage to be back at this number.
    childrenBefore_ = Flash::Stage::GetInstance()->GetChildCount();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Effects and notes give up their boards while the scene and its pool still exist, because
      // the renderers hold pair indices into that pool. The lane slots keep plain pointers to
      // notes, so they are emptied too before the next test can read them.
      scene_->ClearEffects();
      song_.Reset();
      scene_.reset();
      PaPaPlayState::GetInstance()->ResetLanes();
      EXPECT_EQ(Flash::Stage::GetInstance()->GetChildCount(), childrenBefore_) << "every board was released";
      SetPaPaJudgeLayer(nullptr);
      SetSongSelectionView(nullptr);
      ForgetStartedPlay();
      folders_.reset();
      EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
    }
    BundleScreen::TearDown();
  }

  // Sends the chart text down the same road as a packed chart: parsed, written as XML, encoded as
  // Base64 and read by the song's own loader. The notes end up in song_.mNotes in the order of the
  // fixture's lines, which the tests rely on for their indices.
  void LoadChart(const std::string& text) {
    chartpack::PaPaChart chart;
    std::string error;
    ASSERT_TRUE(chartpack::ParsePaPaText(text, chart, error)) << error;
    const std::string mde = chartpack::EncodeBase64(chartpack::PaPaXml(chart));
    ASSERT_TRUE(song_.LoadFromMemory(mde.data(), mde.size(), "fixture"));
  }
  // Copies the cover into the temporary data folder, where the scene looks for it. The bytes of
  // the .jpg are stored unchanged under a .png name, so the name does not tell the format. Call it
  // before Init, which makes the background.
  void PutCover() {
    std::ifstream in(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/first_light/first_light_ipad.jpg",
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    data_.Write("Library/Caches/res/song/first_light/first_light_ipad.png", bytes.str());
  }
  // Every note due at `clock` attached and updated as the play stage does.
  void PlayTo(int32_t clock) {
    // A renderer's note pointer tells whether it is attached, so a later call does not attach it
    // again. Notes attached here are also updated by the last loop of the same call, once the
    // scene has moved to the new clock.
    for (auto& note : song_.mNotes)
      if (clock >= note->mShowNoteTick && !note->renderer->note) note->AttachRenderer();
    scene_->Update(clock);
    for (auto& note : song_.mNotes)
      if (note->renderer->note) note->Update(clock + 50);
  }
  // The frame as the player sees it: the window shows no alpha, and the
  // dimming overlay leaves the frame's own alpha below one.
  void SaveOpaque(const std::string& name) {
    lb::FrameImage image;
    lbtest::DrawPendingFrame();
    ASSERT_TRUE(lb::ReadFrame(0, 0, lbtest::kGlWidth, lbtest::kGlHeight, &image));
    // Pixels are four bytes, red, green, blue and alpha, so starting at 3 in steps of 4 touches
    // the alpha alone. The changed image is both the one saved and the one checked.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0xFF;
    const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/screens";
    lb::MakeDirs(dir);
    EXPECT_TRUE(lb::WritePng(dir + "/" + name + ".png", image)) << name;
    CheckDrawnScreen(name, &image);
  }
  Flash::DisplayObject* Child(int i) { return Flash::Stage::GetInstance()->GetChildAt(childrenBefore_ + i); }
  // Fills a lane slot as a judgement would. Grades run from 0, perfect, to 3, miss; a final grade
  // that differs from the raw one marks a saved judgement. Combo and pending keep their defaults
  // unless the test sets them.
  LaneSlot Lane(NoteBase* note, int finalGrade, int rawGrade) {
    LaneSlot s;
    s.note = note;
    s.finalGrade = finalGrade;
    s.rawGrade = rawGrade;
    s.used = 1;
    return s;
  }

  // Declared first and so destroyed last: the folders object below is given this directory's path.
  lbtest::TempDir data_;
  std::unique_ptr<lbtest::ScopedFolders> folders_;
  std::string savedCwd_;
  RowTextArena arena_;
  PapaSongRow row_{};
  Selection selection_;
  JudgeLayer layer_;
  SongData song_;
  std::unique_ptr<SceneView> scene_;
  int childrenBefore_ = 0;
};

TEST_F(PaPaBoards, ThePlaysLayersFromTheBackgroundUp) {
  PutCover();
  LoadChart("tap 1000 1900,1280\nhold 1500 2000,1280 2000 2 path 2000,1280 2100,1280\n");
  scene_->Init(&song_);
  auto& pool = scene_->boardPool;
  ASSERT_NE(pool.background, nullptr);
  EXPECT_EQ(Child(0), pool.background);
  EXPECT_EQ(Child(1), pool.overlay);
  EXPECT_EQ(pool.overlay->frameIndex, PaPaArt::kOverlay);
  EXPECT_EQ(pool.overlay->scaleX, 200.0f);
  ASSERT_EQ(pool.PairCount(), 20);
  // Two boards per pair fill children 2 to 41, which is why the note boards further down start at
  // 42.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Child(2 + 2 * i), pool.GetPair(i)->boards[0]) << i;
    EXPECT_EQ(Child(3 + 2 * i), pool.GetPair(i)->boards[1]) << i;
    EXPECT_EQ(pool.GetPair(i)->boards[0]->drawFlags2, 1) << "additive";
  }
  // Pass by pass, each from the last note to the first.
  auto* tap = static_cast<NoteBaseRenderer*>(song_.mNotes[0]->renderer.get());
  auto* hold = static_cast<NoteHoldRenderer*>(song_.mNotes[1]->renderer.get());
  // The hold is the second note but comes first within each group, so the earlier note lies on top
  // where two overlap. The tap brings four boards and the hold seven, eleven in all.
  const Flash::DisplayObject* expected[] = {hold->linkBoard,   hold->arrowBoard, tap->linkBoard, tap->arrowBoard,
                                            hold->tailBoard,   hold->stripBoard, hold->endBoard, hold->targetBoard,
                                            tap->targetBoard,  hold->bodyBoard,  tap->bodyBoard};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Child(42 + i), expected[i]) << i;

  // The camera at home: the canvas (3840 x 2560) covers the 480 x 320
  // picture eight times over, its top-left corner at (-1440, -960).
  EXPECT_FLOAT_EQ(pool.background->scaleX, 8.0f);
  EXPECT_EQ(pool.background->localX, -1440);
  EXPECT_EQ(pool.background->localY, -960);

  // Pairs beyond the first 20 are made as needed, above everything.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.AcquirePair(), i);
  EXPECT_EQ(pool.AcquirePair(), 20);
  EXPECT_EQ(pool.PairCount(), 21);
  EXPECT_EQ(Child(Flash::Stage::GetInstance()->GetChildCount() - childrenBefore_ - 1), pool.GetPair(20)->boards[1]);
  // Only 5 is a pair that exists; 99 and -1 must be ignored. The next request then gets 5, the one
  // free index, instead of growing the pool.
  pool.ReleasePair(5);
  pool.ReleasePair(99);
  pool.ReleasePair(-1);
  EXPECT_EQ(pool.AcquirePair(), 5);
}

TEST_F(PaPaBoards, NoBackgroundWithoutTheSongsPictureOrASafeName) {
  PutCover();
  // The cover is in place, so the first two names must fail because of their path separators and
  // the empty one because it names nothing. The last is a well-formed name that has no picture.
  for (const char* name : {"../first_light", "first_light/x", "", "song_missing"}) {
    arena_.Assign(row_.resName, name, std::strlen(name));
    lbtest::ScopedLogMute quiet;
    // Init runs again on the same scene for each name. A background left from an earlier round
    // would show up here.
    scene_->Init(&song_);
    EXPECT_EQ(scene_->boardPool.background, nullptr) << name;
    EXPECT_NE(scene_->boardPool.overlay, nullptr) << name;
    scene_->UpdateCamera(100);  // places nothing
  }
  selection_.row = nullptr;
  scene_->Init(&song_);
  EXPECT_EQ(scene_->boardPool.background, nullptr);
}

// ---------------------------------------------------------------------------
// Judgement effects

TEST_F(PaPaBoards, TheJudgementWordPopsAndFades) {
  scene_->Init(&song_);
  NoteSingle tap;
  tap.mIdx = 7;
  scene_->wordEffect->Show(Lane(&tap, 0, 0), 400, 300, 0, 0);
  EvaluateItem* word = EvaluateEffect::Pool().At(0);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->board->frameIndex, PaPaArt::kWordPerfect);
  // The word grows along a sine that reaches its full 0.9 at 350 ms, so at 175 ms, half way, the
  // factor is sin(pi / 4).
  scene_->wordEffect->Update(175);
  EXPECT_NEAR(word->board->scaleX, 0.9f * std::sin(std::numbers::pi_v<float> / 4), 1e-5f);
  // The clock is now at 175 + 300 = 475 ms, the middle of a fade from 350 to 600. Half of 255 is
  // 127.5, stored as 127 in the tint's top byte.
  scene_->wordEffect->Update(300);
  EXPECT_EQ(word->board->tint >> 24, 127u);
  scene_->wordEffect->Update(125);
  EXPECT_TRUE(word->active) << "alive at 600";
  EXPECT_TRUE(EvaluateEffect::Pool().IsUsed(0));
  scene_->wordEffect->Update(1);
  EXPECT_FALSE(word->active);
  EXPECT_FALSE(word->board->visible);
  EXPECT_FALSE(EvaluateEffect::Pool().IsUsed(0));

  // Images by grade; a marked note shows its own word at full size.
  const std::pair<int, int> images[] = {{1, 54}, {2, 51}, {3, 53}};
  for (auto [grade, image] : images) {
    // The same note shows again and gets its own item back, restarted, which is why the pointer
    // taken above stays good.
    scene_->wordEffect->Show(Lane(&tap, grade, grade), 400, 300, grade, 0);
    EXPECT_EQ(word->board->frameIndex, image) << grade;
  }
  tap.randomMark = true;
  scene_->wordEffect->Show(Lane(&tap, 0, 0), 400, 300, 0, 0);
  EXPECT_EQ(word->board->frameIndex, PaPaArt::kWordMarked);
  scene_->wordEffect->Update(350 / 2);
  EXPECT_NEAR(word->board->scaleX, std::sin(std::numbers::pi_v<float> / 4), 1e-5f);
}

TEST_F(PaPaBoards, NumbersSitCentredOnTheNote) {
  scene_->Init(&song_);
  NoteSingle tap;
  const struct {
    int number;
    // Offsets are the left edges of the digits, so a number of n digits starts n / 2 widths left
    // of the note: 105 starts at -1.5. There are four digit boards, so 123456 is shown as 9999
    // with the offsets of a four-digit number.
    std::vector<float> offsets;  // in board widths from x
  } cases[] = {{7, {-0.5f}}, {12, {-1.0f, 0.0f}}, {105, {-1.5f, -0.5f, 0.5f}}, {123456, {-2, -1, 0, 1}}};
  for (const auto& c : cases) {
    // Emptied for each case so that At(0) is the item just shown and not one of an earlier number.
    NumEffect::Pool().Clear();
    scene_->numEffect->Show(Lane(&tap, 1, 1), c.number, 1, 400, 300);
    scene_->numEffect->Update(100);
    NumItem* item = NumEffect::Pool().At(0);
    for (int i = 0; i < NumItem::kDigits; ++i) {
      GameBoard* board = item->boards[i];
      if (i >= static_cast<int>(c.offsets.size())) {
        EXPECT_FALSE(board->visible) << c.number << " digit " << i;
        continue;
      }
      float w = 0, h = 0;
      board->GetScaledSize(w, h);
      EXPECT_TRUE(board->visible) << c.number;
      EXPECT_EQ(board->localX, static_cast<int>(400 + c.offsets[i] * w)) << c.number << " digit " << i;
      EXPECT_EQ(board->localY, static_cast<int>(300 - h / 2 - 80)) << c.number;
    }
  }
  EXPECT_EQ(NumEffect::Pool().At(0)->boards[0]->frameIndex, PaPaArt::kDigitBest + 9) << "9999 at most";
}

TEST_F(PaPaBoards, OneFrameOfJudgementsThroughTheLaneSlots) {
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  auto& lanes = PaPaPlayState::GetInstance()->Lanes();
  // A missed tap, then three saved judgements.
  lanes[0] = Lane(song_.mNotes[0].get(), 3, 3);
  lanes[1] = Lane(song_.mNotes[1].get(), 1, 2);
  lanes[2] = Lane(song_.mNotes[2].get(), 1, 3);
  lanes[3] = Lane(song_.mNotes[3].get(), 2, 3);
  scene_->ShowJudgeEffects();
  // Showing the effects uses the slots up; otherwise the next frame would show the same judgements
  // again.
  for (const LaneSlot& slot : lanes) EXPECT_EQ(slot.pending, 0);
  scene_->Update(16);
  EXPECT_EQ(EvaluateNoteEffect::Pool().Size(), 3) << "no hit clip for the miss";
  EXPECT_EQ(EvaluateEffect::Pool().Find(0)->board->frameIndex, PaPaArt::kWordMiss);
  for (GameBoard* board : NumEffect::Pool().Find(0)->boards) EXPECT_FALSE(board->visible) << "no number for a miss";
  for (int key = 0; key < 4; ++key) EXPECT_EQ(EvaluateEffect::Pool().Find(key)->order, key);
  // Orders 1, 2, 3 reach the play layer as sides.
  EXPECT_EQ(layer_.shown, (std::vector<std::pair<char, int>>{{'G', 1}, {'P', 2}, {'M', 3}}));
  // Update takes the clock, not a step. The words have now lived 616 ms, past their 600, and each
  // saved judgement that was shown is hidden once.
  scene_->Update(16 + 600);
  EXPECT_EQ(layer_.hidden, (std::vector<std::pair<char, int>>{{'G', 1}, {'P', 2}, {'M', 3}}));
}

TEST_F(PaPaBoards, AHoldJudgedAgainReplaysItsClipOnlyAfterItWasHeldAWhile) {
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  NoteBase* hold = song_.mNotes[4].get();
  ASSERT_EQ(hold->GetKind(), kNoteLong);
  auto& hit = *scene_->hitEffect;
  hit.Show(Lane(hold, 0, 0), hold->mIdx, 300, 200, 0);
  EvaluateNoteItem* item = EvaluateNoteEffect::Pool().At(0);
  GameBoard* board = item->boards[3];
  ASSERT_NE(board->clip, nullptr);
  ASSERT_NE(board->clip->player, nullptr) << "the hold clip's container is in the bundle";
  EXPECT_TRUE(board->clip->visible);
  // The clip plays with the display list; a replay starts it afresh.
  FlashLayerManager* layers = FlashLayerManager::GetInstance();
  // The clip and the item run on separate clocks, 90 and 100 here. A clip time of 90 later on
  // means it kept playing, and 0 means it was started again.
  layers->Update(90);
  hit.Update(100);
  hit.Show(Lane(hold, 1, 1), hold->mIdx, 300, 200, 1);
  EXPECT_EQ(board->clip->player->time, 90u) << "100 ms held: no replay";
  EXPECT_EQ(item->holdMs, 100);
  hit.Update(60);
  // A repeated judgement restarts the clip only when enough time has passed since its last start:
  // 100 ms is too short, 160 ms is enough. The count begins again at 0 with the replay.
  hit.Show(Lane(hold, 0, 0), hold->mIdx, 300, 200, 0);
  EXPECT_EQ(board->clip->player->time, 0u) << "160 ms held: replayed";
  EXPECT_EQ(item->holdMs, 0);
  EXPECT_EQ(EvaluateNoteEffect::Pool().Size(), 1) << "one item per note";
  // The item ends 501 ms after its last start.
  hit.Update(500);
  // 660 ms have passed since the first judgement but only 500 since the replay, so being active
  // shows that the replay also restarted the item's life.
  EXPECT_TRUE(item->active);
  hit.Update(16);
  hit.Update(1);
  EXPECT_FALSE(item->active);
  EXPECT_FALSE(board->visible);
}

TEST_F(PaPaBoards, ASlidesClipPointsTheWayTheSlideWent) {
  scene_->Init(&song_);
  NoteSlide slide;
  // 42 is no known direction and falls back to 0. It follows the 180 case on the same item, so a
  // leftover angle would be noticed.
  const std::pair<int, float> angles[] = {{5, 0.0f}, {0, 315.0f}, {3, 45.0f}, {6, 180.0f}, {42, 0.0f}};
  for (auto [direction, angle] : angles) {
    slide.mSlideDirection = direction;
    scene_->hitEffect->Show(Lane(&slide, 0, 0), slide.mIdx, 300, 200, 0);
    scene_->hitEffect->Update(16);
    GameBoard* board = EvaluateNoteEffect::Pool().At(0)->boards[4];
    ASSERT_NE(board->clip->player, nullptr);
    EXPECT_FLOAT_EQ(board->clip->player->angle, angle) << direction;
  }
}

TEST_F(PaPaBoards, MissingArtKeepsImageZeroAndNeverCrashes) {
  GameBoard* board = GameBoard::Create(PaPaArt::kFieldUid, 500);
  EXPECT_EQ(board->frameIndex, 0) << "no image 500: image 0 stays";
  GameBoard::Release(board);
  // A clip whose container cannot be read, and a board of no container.
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  SpriteResourceItem* item = list->FindItem(PaPaArt::kSlideHitUid);
  ASSERT_NE(item, nullptr);
  // The resource list is shared by the whole process. The name is kept so that the item can be
  // repaired and loaded again at the end, or later tests would find no slide clip.
  const std::string file = item->fileName;
  item->fileName = "no_such_container";
  {
    lbtest::ScopedLogMute quiet;
    list->LoadItem(PaPaArt::kSlideHitUid, "", 1);
    scene_->Init(&song_);
    NoteSlide slide;
    scene_->hitEffect->Show(Lane(&slide, 0, 0), 3, 300, 200, 0);
    scene_->Update(16);
    // No container has this uid, so there is no clip to turn or play. Both calls and the drawing
    // have to cope with that.
    GameBoard* nothing = GameBoard::Create(4000, 3);
    nothing->SetClipRotation(90);
    nothing->PlayClip(0, 1);
    DrawWithBoards();
    GameBoard::Release(nothing);
    // The boards made with the broken container are released before the good one is loaded again.
    scene_->ClearEffects();
  }
  item->fileName = file;
  list->LoadItem(PaPaArt::kSlideHitUid, "", 1);
}

// ---------------------------------------------------------------------------
// Renderers

TEST_F(PaPaBoards, RenderersDrawWhatTheNoteAsksFor) {
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  // The latest show tick in the fixture is 1500, so every note is attached by now.
  PlayTo(2100);
  auto* linked = song_.mNotes[0]->renderer.get();
  auto* plain = song_.mNotes[1]->renderer.get();
  EXPECT_TRUE(linked->linkBoard->visible);
  EXPECT_FALSE(plain->linkBoard->visible) << "mDrawLink false never shows the link";
  EXPECT_FALSE(plain->arrowBoard->visible);
  EXPECT_TRUE(song_.mNotes[2]->renderer->arrowBoard->visible);
  EXPECT_FLOAT_EQ(song_.mNotes[2]->renderer->arrowBoard->rotation, 90.0f) << "-270 turned into 0-360";
  EXPECT_TRUE(linked->targetBoard->visible);
  EXPECT_TRUE(scene_->boardPool.GetPair(linked->markerSlot)->boards[0]->visible);
  // A link once hidden stays so.
  song_.mNotes[0]->HideLink();
  PlayTo(2110);
  EXPECT_FALSE(linked->linkBoard->visible);

  // Slides turn their target and body by their direction; unknown ones
  // stay upright.
  auto* slide = static_cast<NoteSlide*>(song_.mNotes[3].get());
  PlayTo(2200);
  EXPECT_FLOAT_EQ(slide->renderer->targetBoard->rotation, 45.0f);
  slide->mSlideDirection = 11;
  PlayTo(2210);
  EXPECT_FLOAT_EQ(slide->renderer->targetBoard->rotation, 0.0f);
  EXPECT_FLOAT_EQ(slide->renderer->bodyBoard->rotation, 0.0f);

  // Hiding gives the pair back.
  const int pairs = scene_->boardPool.PairCount();
  song_.mNotes[1]->Hide();
  EXPECT_EQ(plain->markerSlot, -1);
  EXPECT_FALSE(plain->targetBoard->visible);
  EXPECT_EQ(scene_->boardPool.PairCount(), pairs);
}

// Pairs are borrowed by index: an index from before the pool was made
// afresh must neither be kept (another note may have it now) nor released.
TEST_F(PaPaBoards, APairFromAnEarlierPoolIsNeitherSharedNorReleased) {
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  PlayTo(2100);
  auto* first = song_.mNotes[0]->renderer.get();
  auto* second = song_.mNotes[1]->renderer.get();
  ASSERT_GE(first->markerSlot, 0);
  ASSERT_GT(second->markerSlot, first->markerSlot);
  auto& pool = scene_->boardPool;
  // All pairs are free again while both renderers still hold their old indices. The second note
  // attaches first and takes the lowest pair, the index the first one remembers, so the first has
  // to notice that its own is out of date and take another.
  pool.Init();
  second->Attach(song_.mNotes[1].get());
  first->Attach(song_.mNotes[0].get());
  EXPECT_NE(first->markerSlot, second->markerSlot);
  const int held = first->markerSlot;
  first->Attach(song_.mNotes[0].get());
  EXPECT_EQ(first->markerSlot, held) << "attached again, it keeps its pair";

  pool.Init();
  second->Attach(song_.mNotes[1].get());
  const int taken = second->markerSlot;
  first->Hide();
  EXPECT_TRUE(pool.IsPairUsed(taken)) << "a stale index frees nothing";
  EXPECT_TRUE(pool.GetPair(taken)->boards[0]->visible);
}

TEST_F(PaPaBoards, ALinkQuadTenUnitsWideOrDegenerate) {
  NoteSingle tap;
  tap.mPos = {100, 100};
  tap.mLinkPos = {100, 300};
  tap.mDrawLink = true;
  scene_->Init(&song_);
  // This note belongs to no song, so Init has made no boards for it. All four passes have to run
  // before a renderer can be attached.
  for (int pass = 0; pass < 4; ++pass) tap.CreateBoards(pass);
  tap.AttachRenderer();
  const NoteBaseRenderer& r = *tap.renderer;
  // Straight up: the sides lie 5 units right and left.
  EXPECT_FLOAT_EQ(r.linkCorners[0].x, -5);
  EXPECT_FLOAT_EQ(r.linkCorners[1].x, 5);
  EXPECT_FLOAT_EQ(r.linkCorners[3].y, 200);
  // The four corners are drawn as two triangles, hence six points.
  ASSERT_EQ(r.linkMesh.size(), 6u);
  EXPECT_FLOAT_EQ(r.linkMesh[4].y, -200) << "y stored negated";
  EXPECT_EQ(r.linkBoard->options.meshCount, 6);
  // A link to the note's own position has no length and so no direction to set the sides against.
  // The corners must collapse to zero, not become values that are not numbers.
  tap.mLinkPos = tap.mPos;
  tap.renderer->Hide();
  tap.AttachRenderer();
  for (const Vector2& corner : r.linkCorners) {
    EXPECT_EQ(corner.x, 0.0f);
    EXPECT_EQ(corner.y, 0.0f);
  }
}

TEST_F(PaPaBoards, FinishedHoldsSwitchToTheirFinishedImages) {
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  PlayTo(2300);
  auto* hold = static_cast<NoteHoldRenderer*>(song_.mNotes[4]->renderer.get());
  auto* holdSlide = static_cast<NoteHoldRenderer*>(song_.mNotes[5]->renderer.get());
  EXPECT_EQ(hold->targetBoard->frameIndex, PaPaArt::kLongTarget);
  EXPECT_EQ(holdSlide->tailBoard->frameIndex, PaPaArt::kSlideTail);
  EXPECT_TRUE(hold->tailBoard->visible);
  EXPECT_GT(hold->tailBoard->options.meshCount, 0);
  // Set directly, without playing the hold through. The images change at the next update, not at
  // this assignment.
  song_.mNotes[4]->touchState = kNoteFinished;
  song_.mNotes[5]->touchState = kNoteFinished;
  PlayTo(2310);
  // Both kinds share the finished target 84, end 86 and body 85. Tail and strip differ: 81 and 82
  // for the hold, 2 and 3 for the hold slide.
  const std::pair<GameBoard*, int> finished[] = {
      {hold->targetBoard, 84},     {hold->stripBoard, 82},     {hold->endBoard, 86},
      {hold->tailBoard, 81},       {hold->bodyBoard, 85},      {holdSlide->targetBoard, 84},
      {holdSlide->endBoard, 86},   {holdSlide->tailBoard, 2},  {holdSlide->stripBoard, 3},
      {holdSlide->bodyBoard, 85}};
  for (auto [board, image] : finished) EXPECT_EQ(board->frameIndex, image);
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(PaPaBoards, TheSceneDrawnAtFixedClocks) {
  PutCover();
  LoadChart(kFixtureChart);
  scene_->Init(&song_);
  // Stepped in frames of 100 ms so that notes appear and move as in a play. It stops at 1800,
  // before the first note is due at 2000.
  for (int32_t clock = 0; clock <= 1800; clock += 100) PlayTo(clock);
  DrawWithBoards();
  SaveOpaque("papa_scene");
  // Each target's centre dot in its kind's colour where the scene projects
  // its hit position (the bodies are still on their way, except the hold's,
  // which starts where it is hit).
  const struct {
    Vector2 at;
    uint32_t colour;
  } centres[] = {{{1700, 1380}, 0x3fc1ff}, {{2000, 1220}, 0xf5a623}, {{1700, 1120}, 0x39b54a},
                 {{2160, 1200}, 0xe4405f}};
  for (const auto& c : centres) {
    float x = 0, y = 0;
    scene_->ProjectToScreen(c.at.x, c.at.y, x, y);
    EXPECT_TRUE(lbtest::Near(PixelAt(static_cast<int>(x), static_cast<int>(y)), c.colour, 24)) << c.at.x;
  }
  // The overlay dims the song's picture: no pixel of the field is as bright
  // as the cover's white disc.
  EXPECT_LT(BrightPixels(860, 0, 960, 100), 10);

  // A frame of judgements of grades 0 to 3 through the lane slots.
  auto& lanes = PaPaPlayState::GetInstance()->Lanes();
  // One slot for each grade, with combos of two and three digits for the number effect.
  lanes[0] = Lane(song_.mNotes[0].get(), 0, 0);
  lanes[1] = Lane(song_.mNotes[3].get(), 1, 1);
  lanes[1].combo = 11;
  lanes[2] = Lane(song_.mNotes[4].get(), 2, 2);
  lanes[2].combo = 104;
  lanes[3] = Lane(song_.mNotes[1].get(), 3, 3);
  scene_->ShowJudgeEffects();
  // Five frames bring the words to an age of 300 ms: close to full size, and before their fade
  // begins at 350. The layer manager is advanced separately because the hit clips run with the
  // display list, not with the scene.
  for (int32_t clock = 1900; clock <= 2100; clock += 50) {
    PlayTo(clock);
    FlashLayerManager::GetInstance()->Update(50);
  }
  DrawWithBoards();
  SaveOpaque("papa_scene_judged");
  // The perfect word stands above the first tap, the miss word above the
  // second, in their grades' colours.
  auto countNear = [this](Vector2 note, uint32_t colour) {
    float x = 0, y = 0;
    scene_->ProjectToScreen(note.x, note.y, x, y);
    int n = 0;
    for (int py = static_cast<int>(y) - 200; py < static_cast<int>(y) - 60; ++py)
      for (int px = static_cast<int>(x) - 120; px < static_cast<int>(x) + 120; ++px)
        if (py >= 0 && px >= 0 && px < 960 && lbtest::Near(PixelAt(px, py), colour, 12)) ++n;
    return n;
  };
  EXPECT_GT(countNear({1700, 1380}, 0xf0c419), 100) << "PERFECT";
  EXPECT_GT(countNear({1820, 1420}, 0xe74c3c), 100) << "MISS";
}

}  // namespace
