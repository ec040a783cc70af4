// The key-mode play field drawn headless with the bundle's play art and
// play screen: pixels where the lane geometry puts notes, separators and
// rails, the play screen's binding, the note pictures of roles, and the
// screens of 4, 5 and 6 lanes saved for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "engine/baked_texts.h"
#include "engine/flash_display.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_resource_list.h"
#include "app/sound/sound_manager.h"
#include "fakes/play_views.h"
#include "fakes/recording_game.h"
#include "game_stage_fixture.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play_records.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/skill_effect_state.h"
#include "data/song_catalogue.h"
#include "gameplay/play_art.h"
#include "gameplay/screens/gaming_ui.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/bundle_screen.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/ui_manager.h"

namespace {

using GamePlay::GameStage;

// The lane lines' colour.
constexpr uint32_t kSeparator = 0x7fa6d6;

int Luma(uint32_t rgba) { return static_cast<int>((rgba >> 24) * 3 + ((rgba >> 16) & 0xFF) * 6 + ((rgba >> 8) & 0xFF)) / 10; }

// A band across the middle of a board's free quad (a quarter of its height
// each way, at most 10 rows), 2 pixels in from its slanted sides, so that
// the lane around it does not count.
struct InnerBox {
  int left, top, right, bottom;
  bool Usable() const { return right - left >= 8 && bottom - top >= 4; }
};
template <class Picture>  // a board or a note's picture: both have free-quad corners
InnerBox InsideOf(const Picture& b) {
  const auto& c = b.corners;  // top left, top right, bottom left, bottom right
  const float top = (c[0][1] + c[1][1]) / 2, bottom = (c[2][1] + c[3][1]) / 2;
  const float mid = (top + bottom) / 2, half = std::min(10.0f, (bottom - top) / 4);
  const float l = (c[0][0] + c[2][0]) / 2, r = (c[1][0] + c[3][0]) / 2;
  return {std::max(0, static_cast<int>(l) + 2), std::max(0, static_cast<int>(mid - half)),
          std::min(lbtest::kGlWidth, static_cast<int>(r) - 2), std::min(lbtest::kGlHeight, static_cast<int>(mid + half))};
}
// Distinct colours inside a box of a frame read bottom-up as GL gives it.
int ColoursIn(const std::vector<uint8_t>& frame, const InnerBox& box) {
  std::vector<uint32_t> seen;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = (static_cast<size_t>(lbtest::kGlHeight - 1 - y) * lbtest::kGlWidth + static_cast<size_t>(x)) * 4;
      const uint32_t rgb = (uint32_t{frame[i]} << 16) | (uint32_t{frame[i + 1]} << 8) | frame[i + 2];
      if (std::find(seen.begin(), seen.end(), rgb) == seen.end()) seen.push_back(rgb);
    }
  }
  return static_cast<int>(seen.size());
}

class PlayScreen : public lbtest::BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    char cwd[PATH_MAX];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    // Sprite containers and layouts are opened relative to the bundle.
    ASSERT_EQ(chdir(LANEBEAT_BUNDLE_DIR), 0);
    savedData_ = lb::DataDir();
    lb::SetDataDir(data_.path());
    lb::EnsureDataFolders();
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    reader_ = std::make_unique<GamePlay::TableReader>(nullptr);
    reader_->LoadTable(GamePlay::kTableSysParam);
    reader_->LoadTable(GamePlay::kTableText);
    GamePlay::SetPlayRoleView(&role_);
    game_.playMode = GamePlay::kPlayNovice;
    game_.playSpeed = 2;
    game_.SetServices(&services_);
    GamePlay::SkillEffectState::GetInstance()->initialised = true;
    GamePlay::SkillEffectState::GetInstance()->judgeOffset = 0;
    stage_ = std::make_unique<GameStage>(&game_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      stage_->Leave();
      stage_.reset();
      game_.SetServices(nullptr);
      GamePlay::SetPlayRoleView(nullptr);
      reader_.reset();
      lb::SetDataDir(savedData_);
      EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
    }
    BundleScreen::TearDown();
  }

  // Frames until the frame's clock (what the frame draws) is `clock`.
  void StartAt(int32_t clock) {
    stage_->Enter();
    stage_->Update(16);
    while (stage_->FrameClock() < clock) stage_->Update(std::min(16, clock - stage_->FrameClock()));
  }
  // The display list and the play screen, drawn as the game draws a frame.
  void Draw() { DrawWithBoards(); }
  // Whether the stage's drawing of the last frame showed `words`.
  static bool StageDrew(const std::string& words) {
    for (const lb::DrawnBakedText& d : lb::LastDrawnBakedTexts())
      if (d.words == words) return true;
    return false;
  }

  lbtest::TempDir data_;
  std::string savedCwd_, savedData_;
  std::unique_ptr<GamePlay::TableReader> reader_;
  lbtest::FakeRole role_;
  lbtest::SpeedServices services_;
  GamePlay::Game game_;
  std::unique_ptr<GameStage> stage_;
};

TEST_F(PlayScreen, ATapMidTravelSeparatorsAndRailsLieWhereThePartsPutThem) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n1000 1 tap\n");
  StartAt(1000 + 725 + 5);  // s = travel / 2: d = 139.5, f = 0.25
  Draw();
  // Centred at (440.625, 139.5), 71.75 x 22.5: the note's picture covers
  // exactly that box; outside it the lane shows as on an empty row.
  // The lane 50 rows further down, where no note is, is what the empty
  // lane looks like at that column.
  auto note = [&](int x, int y) { return !lbtest::Near(PixelAt(x, y), PixelAt(x, y + 50) >> 8, 12); };
  EXPECT_TRUE(note(440, 139));
  EXPECT_TRUE(note(405, 139));
  EXPECT_FALSE(note(404, 139));
  EXPECT_TRUE(note(475, 139));
  EXPECT_FALSE(note(477, 139));
  EXPECT_TRUE(note(440, 128));
  EXPECT_FALSE(note(440, 126));
  EXPECT_TRUE(note(440, 150));
  EXPECT_FALSE(note(440, 152));
  // The middle separator (478-483 all the way down) and the rails at y 280
  // (left 180-225, right 735-777): dark metal lit on the lanes' side.
  EXPECT_TRUE(lbtest::Near(PixelAt(480, 400), kSeparator));
  EXPECT_FALSE(lbtest::Near(PixelAt(476, 400), kSeparator));
  EXPECT_GT(Luma(PixelAt(223, 280)), 150);
  EXPECT_LT(Luma(PixelAt(186, 280)), 60);
  EXPECT_GT(Luma(PixelAt(735, 280)), 150);
  EXPECT_LT(Luma(PixelAt(771, 280)), 60);
}

// A floor play's goal box over the sky: the goal's words read at a glance
// (bright on the box's band, not dimmed under it) beside the floor's mark.
TEST_F(PlayScreen, AFloorPlaysGoalReadsBesideTheFloorsMark) {
  reader_->LoadTable(GamePlay::kTableFloorNode);
  lbtest::FakeFloor floor;
  floor.hasNode = true;
  floor.nodeId = 1001;  // "Finish the song"
  GamePlay::SetFloorPlayView(&floor);
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n9000 0 tap\n", 0);
  game_.playMode = GamePlay::kPlayFloor;
  stage_->Enter();
  stage_->waitingStart = false;  // the start answer, which this test never sends
  for (int i = 0; i < 400 && stage_->judgeClock < 1000; ++i) stage_->Update(16);
  Draw();
  SaveScreen("floor_play_goal");
  GamePlay::GamingUIImpl* hud = stage_->GetHud();
  ASSERT_NE(hud, nullptr);
  MYUI::Label* goal = hud->LabelFloorCondition;
  ASSERT_TRUE(goal && goal->Visible && hud->PictureFloorCondition->Visible && hud->PictureFloorConditionBG->Visible);
  EXPECT_EQ(goal->Text, L"Finish the song");
  // The words' pixels are bright: gold on the band, never greyed by a
  // box drawn over them.
  const MYUI::Point at = goal->GetScreenPosition();
  int bright = 0;
  for (int y = at.y; y < at.y + goal->CurrentSize.height; ++y)
    for (int x = at.x; x < at.x + goal->CurrentSize.width; ++x) bright += Luma(PixelAt(x, y)) > 170 ? 1 : 0;
  EXPECT_GT(bright, 80) << "the goal's words";
  // The floor's mark: a lit icon, not an empty square.
  const MYUI::Point mark = hud->PictureFloorCondition->GetScreenPosition();
  int lit = 0;
  for (int y = mark.y; y < mark.y + hud->PictureFloorCondition->CurrentSize.height; ++y)
    for (int x = mark.x; x < mark.x + hud->PictureFloorCondition->CurrentSize.width; ++x)
      lit += Luma(PixelAt(x, y)) > 150 ? 1 : 0;
  EXPECT_GT(lit, 60) << "the floor's mark";
  game_.playMode = GamePlay::kPlayNovice;
  GamePlay::SetFloorPlayView(nullptr);
}

TEST_F(PlayScreen, TheScreensOfFourFiveAndSixLanes) {
  const struct {
    int lanes;
    const char* name;
  } cases[] = {{4, "play_4k"}, {5, "play_5k"}, {6, "play_6k"}};
  for (const auto& c : cases) {
    const int last = c.lanes - 1;
    const std::string chart = "lanes " + std::to_string(c.lanes) +
                              "\nlength 20000\ntempo 0 120\n"
                              "2000 0 tap\n2000 " + std::to_string(last) + " tap\n"
                              "1400 1 hold 900\n"
                              "1800 " + std::to_string(last - 1) + " slide -1\n"
                              "1500 0 hold 250\n"
                              "chain\n  2100 0 hold 250\n  2350 0 slide +1\n  2600 1 hold 300\nend\n";
    lbtest::LoadChartText(chart, c.lanes - 4);
    StartAt(2000 + 725 + 5);
    ASSERT_EQ(stage_->GetLaneCount(), c.lanes);
    Draw();
    SaveScreen(c.name);
    // Every kind of note picture on screen is drawn art (a lit gradient,
    // a rim, a shine), not a flat fill: many colours inside its box.
    const std::vector<uint8_t> frame = lbtest::ReadRgba(0, 0, lbtest::kGlWidth, lbtest::kGlHeight);
    enum { kHead, kLink, kBody, kTail, kArrow, kMark, kKinds };
    const char* kindNames[kKinds] = {"head", "chain link", "body", "tail", "slide arrow", "slide mark"};
    int most[kKinds] = {};
    auto count = [&](int kind, const GamePlay::NotePicture* b) {
      if (!b || !b->visible || !InsideOf(*b).Usable()) return;
      most[kind] = std::max(most[kind], ColoursIn(frame, InsideOf(*b)));
    };
    for (const GamePlay::LiveNote* live : stage_->LiveNotes()) {
      const bool link = live->note->IsChainMember() && live->note->prev;
      count(link ? kLink : kHead, live->head);
      count(kBody, live->body);
      count(kTail, live->tail);
      count(kArrow, live->arrow);
      count(kMark, live->mark);
    }
    for (int k = 0; k < kKinds; ++k) EXPECT_GT(most[k], 8) << c.name << ": " << kindNames[k];
    stage_->Leave();
  }
}

// The lit stage of 4, 5 and 6 lanes, as a player of a floor play with a
// role sees it (screens play_stage_<n>k): the lane lines run down to the
// judging line, the judgement word with its combo, the framed cover and the
// role's badge sit beside the rails, where no note passes, and the lane a
// finger holds is lit brighter than the lanes beside it.
TEST_F(PlayScreen, TheLitStageKeepsItsPicturesOffTheLanes) {
  struct PortraitRole : lbtest::FakeRole {
    int32_t GetCurrentRolePictureId() const override { return 3; }
  } role;
  role.has = true;
  GamePlay::SetPlayRoleView(&role);
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  lbtest::ScopedValue<int32_t> kind(skills->gameKind, GamePlay::kGameKeyMode);
  lbtest::ScopedValue<int32_t> mode(skills->playMode, GamePlay::kPlayFloor);
  const std::string server = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/";
  data_.Write("Library/Caches/res/icon/role/3_hd.png", lbtest::ReadFile(server + "icon/role/3_hd.png"));
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  catalog->ResetForTesting();
  ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
  const std::string res = catalog->FindSong(1)->resName;
  data_.Write("Library/Caches/res/song/" + res + "/" + res + ".png",
              lbtest::ReadFile(server + "song/" + res + "/" + res + ".jpg"));

  struct Box {
    float left, top, right, bottom;
  };
  auto boxOf = [](const GamePlay::GameBoard* b) {
    const auto& c = b->corners;
    return Box{std::min(c[0][0], c[2][0]), std::min(c[0][1], c[1][1]), std::max(c[1][0], c[3][0]),
               std::max(c[2][1], c[3][1])};
  };
  for (int lanes : {4, 5, 6}) {
    const std::string name = "play_stage_" + std::to_string(lanes) + "k";
    lbtest::LoadChartText("lanes " + std::to_string(lanes) + "\nlength 20000\ntempo 0 120\n9000 0 tap\n", lanes - 4);
    // A floor play shows the role; its start answer is not waited for here.
    game_.playMode = GamePlay::kPlayFloor;
    stage_->Begin(GamePlay::PlayIntent{.songId = 1, .keyMode = lanes - 4, .mode = GamePlay::kPlayFloor});
    stage_->Enter();
    game_.playMode = GamePlay::kPlayNovice;
    stage_->waitingStart = false;  // the start answer, which this test never sends
    for (int i = 0; i < 400 && stage_->judgeClock < 1000; ++i) stage_->Update(16);
    ASSERT_GE(stage_->judgeClock, 1000) << name;
    Draw();
    // Each lane line, pixel by pixel down its middle, to the judging line.
    ASSERT_EQ(stage_->Separators().size(), static_cast<size_t>(lanes - 1)) << name;
    for (const GamePlay::GameBoard* sep : stage_->Separators()) {
      const auto& c = sep->corners;
      EXPECT_FLOAT_EQ(c[2][1], GameStage::kJudgeLineY) << name;
      for (int y = 100; y <= static_cast<int>(GameStage::kJudgeLineY) - 6; y += 8) {  // under the top bar
        const float f = static_cast<float>(y) / GameStage::kJudgeLineY;
        const float mid = (c[0][0] + c[1][0]) / 2 + f * ((c[2][0] + c[3][0]) / 2 - (c[0][0] + c[1][0]) / 2);
        ASSERT_TRUE(lbtest::Near(PixelAt(static_cast<int>(mid + 0.5f), y), kSeparator, 24)) << name << " y " << y << " x " << mid;
      }
    }
    const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(lanes);
    const short press[2] = {static_cast<short>(l.centres[1]), static_cast<short>(GameStage::kJudgeLineY - 10)};
    stage_->OnTouchBegan(0, press);
    ASSERT_EQ(stage_->laneTouches[1], 0) << name;
    GamePlay::PlayResult::GetInstance()->combo = 128;
    stage_->ShowJudgementText(3, true);
    for (int i = 0; i < 12; ++i) stage_->Update(16);  // the word at its full size
    Draw();
    SaveScreen(name);
    // Pictures beside the lanes keep outside the rails' outer edges, the
    // bounds of every note's path, over their whole height.
    const auto& left = stage_->Rails()[0]->corners;
    const auto& right = stage_->Rails()[1]->corners;
    auto edge = [](const auto& c, float y) { return c[0][0] + (y - c[0][1]) / (c[2][1] - c[0][1]) * (c[2][0] - c[0][0]); };
    auto clearBox = [&](const Box& box, const char* what) {
      const bool leftOf = box.right < edge(left, box.top) && box.right < edge(left, box.bottom);
      const bool rightOf = box.left > edge(right, box.top) && box.left > edge(right, box.bottom);
      EXPECT_TRUE(leftOf || rightOf) << name << ": " << what << " at " << box.left << "," << box.top << " - "
                                     << box.right << "," << box.bottom;
    };
    auto clear = [&](const GamePlay::GameBoard* b, const char* what) {
      ASSERT_NE(b, nullptr) << name << ": " << what;
      ASSERT_TRUE(b->visible) << name << ": " << what;
      clearBox(boxOf(b), what);
    };
    clear(stage_->JudgementTexts()[3], "the judgement word");
    for (const GamePlay::GameBoard* d : stage_->ComboDigits())
      if (d && d->visible) clear(d, "a combo digit");
    clear(stage_->Cover(), "the cover");
    clear(stage_->Portrait(), "the role's badge");
    // The floor's goal box, a control of the play screen.
    if (GamePlay::GamingUIImpl* hud = stage_->GetHud(); hud && hud->PictureFloorConditionBG &&
                                                        hud->PictureFloorConditionBG->Visible) {
      MYUI::Control* goal = hud->PictureFloorConditionBG;
      const MYUI::Point at = goal->GetScreenPosition();
      const float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
      clearBox({x, y, x + static_cast<float>(goal->CurrentSize.width), y + static_cast<float>(goal->CurrentSize.height)},
               "the goal box");
    } else {
      ADD_FAILURE() << name << ": a floor play shows its goal box";
    }
    // The held lane (1) against its neighbours, over the middle of the
    // field: the mean brightness of a patch at each lane's centre.
    auto brightness = [&](int lane) {
      float left = 0, width = 0;
      int sum = 0, n = 0;
      for (int y = 360; y < 400; y += 2) {
        stage_->LanePlace(lane, static_cast<float>(y), left, width);
        for (int x = static_cast<int>(left + width * 0.3f); x < static_cast<int>(left + width * 0.7f); x += 2, ++n)
          sum += Luma(PixelAt(x, y));
      }
      return n ? sum / n : 0;
    };
    EXPECT_GT(brightness(1), brightness(0) + 25) << name;
    EXPECT_GT(brightness(1), brightness(2) + 25) << name;
    const short lift[2] = {press[0], press[1]};
    stage_->OnTouchEnded(0, lift);
    stage_->Leave();
  }
  GamePlay::SongCatalog::GetInstance()->ResetForTesting();
}

// Hold bands end at the judging line (screen play_hold_past_line): a hold
// missed (lane 1) and one let go early (lane 2) have their heads falling
// past the line, and their bands, still shown above it, leave no pixel
// below it: the picture under the line is the same with the bands hidden.
TEST_F(PlayScreen, HoldBandsStopAtTheJudgingLine) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n2000 1 hold 1500\n2000 2 hold 1500\n");
  const int32_t atLine = 2000 + 1450;  // the heads reach the line a travel time on
  StartAt(atLine);
  const GamePlay::LaneLayout& l = GamePlay::LaneLayoutFor(4);
  const short press[2] = {static_cast<short>(l.centres[2]), static_cast<short>(GameStage::kJudgeLineY - 10)};
  stage_->OnTouchBegan(0, press);
  while (stage_->judgeClock < atLine + 200) stage_->Update(16);
  stage_->OnTouchEnded(0, press);
  while (stage_->judgeClock < atLine + 300) stage_->Update(16);
  std::vector<GamePlay::NotePicture*> bodies;
  for (const GamePlay::LiveNote* live : stage_->LiveNotes()) {
    ASSERT_NE(live->body, nullptr);
    ASSERT_TRUE(live->body->visible) << "lane " << int{live->note->lane};
    ASSERT_EQ(live->state, GamePlay::LiveNote::kFinished) << "lane " << int{live->note->lane} << " clock " << stage_->judgeClock;
    // Without the stop the band would reach the head, off the screen.
    for (int corner : {2, 3}) EXPECT_LE(live->body->corners[corner][1], GameStage::kJudgeLineY);
    bodies.push_back(live->body);
  }
  ASSERT_EQ(bodies.size(), 2u);
  Draw();
  SaveScreen("play_hold_past_line");
  const std::vector<uint8_t> shown = lbtest::ReadRgba(0, 0, lbtest::kGlWidth, lbtest::kGlHeight);
  for (GamePlay::NotePicture* b : bodies) b->SetVisible(0);
  Draw();
  const std::vector<uint8_t> hidden = lbtest::ReadRgba(0, 0, lbtest::kGlWidth, lbtest::kGlHeight);
  // Pixels the bands changed between the two frames, in GL rows [first,
  // last) (bottom-up: the rows under the line are the first ones). Software
  // renderers may round the same picture a step apart from one draw to the
  // next (softpipe does on the key caps' edges), while a band drawn over a
  // lane moves it by tens of steps: only a change beyond rounding counts.
  constexpr int kRounding = 3;
  auto changed = [&](int first, int last) {
    int n = 0;
    for (size_t p = static_cast<size_t>(first) * lbtest::kGlWidth; p < static_cast<size_t>(last) * lbtest::kGlWidth; ++p)
      for (size_t c = 0; c < 4; ++c)
        if (std::abs(int{shown[p * 4 + c]} - int{hidden[p * 4 + c]}) > kRounding) {
          ++n;
          break;
        }
    return n;
  };
  const int below = lbtest::kGlHeight - 1 - static_cast<int>(GameStage::kJudgeLineY);
  EXPECT_EQ(changed(0, below), 0);
  // Above the line the bands are drawn.
  EXPECT_GT(changed(below + 20, lbtest::kGlHeight), 1000);
}

TEST_F(PlayScreen, ANotePictureTheContainerLacksIsDrawnAsAPlainShape) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n1000 1 tap\n");
  stage_->Enter();
  lbtest::ScopedLogMute mute;
  // No container at all, and an image past the container's last.
  GamePlay::GameBoard* none = GamePlay::GameBoard::Create(999, 0);
  GamePlay::GameBoard* past = GamePlay::GameBoard::Create(GamePlay::PlayArt::kNoteUid, 500);
  none->plainColour = 0xFFFF0000u;
  past->plainColour = 0xFF00FF00u;
  none->SetCentredRect(100, 300, 40, 20);
  past->SetCentredRect(860, 300, 40, 20);
  // A picture the container has is drawn as itself.
  GamePlay::GameBoard* tap = GamePlay::GameBoard::Create(GamePlay::PlayArt::kNoteUid, 16);
  tap->plainColour = 0xFF0000FFu;
  tap->SetCentredRect(860, 400, 80, 24);
  Draw();
  EXPECT_TRUE(lbtest::Near(PixelAt(100, 300), 0xff0000));
  EXPECT_TRUE(lbtest::Near(PixelAt(860, 300), 0x00ff00));
  EXPECT_FALSE(lbtest::Near(PixelAt(860, 400), 0x0000ff, 12));
  EXPECT_TRUE(tap->HasPicture());
  EXPECT_FALSE(past->HasPicture());
  for (GamePlay::GameBoard* b : {none, past, tap}) GamePlay::GameBoard::Release(b);
}

TEST_F(PlayScreen, ThePlayScreenBindsEveryControlOfItsLayout) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n1000 1 tap\n");
  stage_->Enter();
  GamePlay::GamingUIImpl* hud = stage_->GetHud();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->Visible);
  EXPECT_NE(hud->ButtonPause, nullptr);
  EXPECT_NE(hud->Picture33, nullptr);
  EXPECT_NE(hud->PictrueEffectLifeXP02, nullptr);
  EXPECT_NE(hud->Label10, nullptr);
  EXPECT_NE(hud->PanelSurvivePassFriend, nullptr);
  EXPECT_NE(hud->ProgressBarSuperTime, nullptr);
  EXPECT_FALSE(hud->IsAllComboVisible());
  stage_->Leave();
  EXPECT_FALSE(hud->Visible);
}

// The lanes' keys on a desktop (screens play_keys_<n>k): a key cap under
// each lane, its name whole in its box, shown whole for the first seconds
// of running play, then fading out and gone.
TEST_F(PlayScreen, TheLanesKeysShowUnderTheirLanesThenFade) {
  const struct {
    int lanes;
    std::vector<std::wstring> names;
  } cases[] = {{4, {L"D", L"F", L"J", L"K"}}, {5, {L"D", L"F", L"Space", L"J", L"K"}},
               {6, {L"S", L"D", L"F", L"J", L"K", L"L"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lanes);
    lbtest::LoadChartText("lanes " + std::to_string(c.lanes) + "\nlength 20000\ntempo 0 120\n1000 0 tap\n",
                          c.lanes - 4);
    StartAt(2000);
    GamePlay::GamingUIImpl* hud = stage_->GetHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->pnlKeys, nullptr);
    EXPECT_TRUE(hud->pnlKeys->Visible);
    EXPECT_EQ(hud->pnlKeys->Alpha, 1.0f);
    MYUI::Label* const keys[] = {hud->lblKey1, hud->lblKey2, hud->lblKey3, hud->lblKey4, hud->lblKey5, hud->lblKey6};
    const GamePlay::LaneLayout& lanes = GamePlay::LaneLayoutFor(c.lanes);
    for (int i = 0; i < 6; ++i) {
      MYUI::Label* key = keys[i];
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->Visible, i < c.lanes) << i;
      if (i >= c.lanes) continue;
      EXPECT_EQ(key->Text, c.names[static_cast<size_t>(i)]);
      EXPECT_NEAR(MYUI::ScreenCentreOf(key).x, lanes.centres[i], 1.0f) << i;
      EXPECT_GT(MYUI::ScreenCentreOf(key).y, GameStage::kJudgeLineY + 20) << "under the judging line";
      EXPECT_LE(MYUI::FontImpl::GetInstance()->GetTextWidth(key->Text, key->TextFont, key->BackTextDetail),
                key->CurrentSize.width - 16)
          << "the name fits its cap";
    }
    Draw();
    SaveScreen("play_keys_" + std::to_string(c.lanes) + "k");
    // The cap is drawn: its middle is the secondary button's dark slate,
    // not the lane art, with the white name on it.
    const MYUI::Point cap = MYUI::ScreenCentreOf(keys[0]);
    EXPECT_TRUE(lbtest::Near(PixelAt(cap.x - 30, cap.y), 0x2a3340, 24));

    // 3 s of running play from the start (600 ms so far), then a second of
    // fading.
    auto runFor = [&](int32_t ms) {
      for (const int32_t to = stage_->judgeClock + ms; stage_->judgeClock < to;) stage_->Update(16);
    };
    runFor(2700);
    EXPECT_LT(hud->pnlKeys->Alpha, 1.0f);
    EXPECT_GT(hud->pnlKeys->Alpha, 0.0f);
    runFor(800);
    EXPECT_FALSE(hud->pnlKeys->Visible);
    stage_->Leave();
  }
}

TEST_F(PlayScreen, RoleNotePicturesNeedAllThreeFilesElseThePadsStay) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n1000 1 tap\n");
  game_.playMode = GamePlay::kPlayNormal;
  role_.has = true;
  role_.properties.clear();
  const std::string noteDir = data_.path() + "/Library/Caches/res/NoteImage";
  lb::MakeDirs(noteDir);
  for (const char* n : {"skinA", "skinB"}) data_.Write(std::string("Library/Caches/res/NoteImage/") + n + ".png", "x");
  auto names = [](int uid) {
    return SpriteResourceList::GetInstance()->FindContainer(uid)->textureNames;
  };
  auto endsWith = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  lbtest::ScopedLogMute mute;
  role_.roleId = 2;  // not the default role (system parameter 105 is 1)
  // Role skills apply to normal songs.
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  const bool skillSwitch = config->GetServerSkillSwitch();
  config->SetServerSkillSwitch(true);
  lbtest::OnExit restore([&] { config->SetServerSkillSwitch(skillSwitch); });
  const struct {
    std::vector<std::string> pictures;
    const char* lane0;
    const char* note1;
  } cases[] = {
      {{"skinA", "skinB"}, "/play/PadUI-8.png", "/play/PadUI-7.png"},
      {{"skinA", "skinB", "skinC"}, "/play/PadUI-8.png", "/play/PadUI-7.png"},  // skinC has no file
      {{"skinA", "skinB", "../skinB"}, "/play/PadUI-8.png", "/play/PadUI-7.png"},
  };
  for (const auto& c : cases) {
    role_.notePictures = c.pictures;
    stage_->Enter();
    ASSERT_EQ(names(GamePlay::PlayArt::kLaneUid).size(), 2u);
    EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kLaneUid)[0], c.lane0)) << names(GamePlay::PlayArt::kLaneUid)[0];
    EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kNoteUid)[1], c.note1)) << names(GamePlay::PlayArt::kNoteUid)[1];
    stage_->Leave();
  }
  // All three present: the role's pictures, from the caches.
  data_.Write("Library/Caches/res/NoteImage/skinC.png", "x");
  role_.notePictures = {"skinA", "skinB", "skinC"};
  stage_->Enter();
  EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kLaneUid)[0], "/NoteImage/skinA.png")) << names(GamePlay::PlayArt::kLaneUid)[0];
  EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kLaneUid)[1], "/NoteImage/skinB.png"));
  EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kNoteUid)[0], "/NoteImage/skinB.png"));
  EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kNoteUid)[1], "/NoteImage/skinC.png"));
  stage_->Leave();
  // The default role plays on the pads.
  role_.roleId = 1;
  stage_->Enter();
  EXPECT_TRUE(endsWith(names(GamePlay::PlayArt::kNoteUid)[1], "/play/PadUI-7.png"));
  stage_->Leave();
}

TEST_F(PlayScreen, BoardsKeepTheirImageForMissingFramesAndIgnoreClipsTheyLack) {
  auto* board = GamePlay::GameBoard::Create(GamePlay::PlayArt::kBoardUid, 500);
  EXPECT_EQ(board->frameIndex, 0);
  board->SetFrame(57);
  board->SetFrame(-1);
  board->SetFrame(1000);
  EXPECT_EQ(board->frameIndex, 57);
  board->SetClipScale(2, 2);
  board->SetClipRotation(45);
  board->PlayClip(0, 0);
  board->StopClip();
  board->SetClipVisible(true);
  EXPECT_EQ(board->clip, nullptr);
  GamePlay::GameBoard::Release(board);

  auto* clip = GamePlay::GameBoard::CreateEx(GamePlay::PlayArt::kPressUid, 1, 0, "", 0);
  ASSERT_NE(clip->clip, nullptr);
  ASSERT_NE(clip->clip->player, nullptr);
  const struct {
    float in, out;
  } angles[] = {{-45, 315}, {-180, 180}, {405, 45}, {360, 0}};
  for (const auto& a : angles) {
    clip->SetClipRotation(a.in);
    EXPECT_EQ(clip->clip->player->angle, a.out) << a.in;
  }
  GamePlay::GameBoard::Release(clip);
}

// --- binding by name and class, on layouts of our own ---

class LayoutBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    MYUI::RegisterToolkitControlTypes();
    MYUI::Config::GetInstance()->SLNRelativePath = "ui/";
  }
  void Write(const std::string& name, const std::string& children) {
    bundle_.Write("ui/Tap/" + name,
                  "<?xml version='1.0'?><Layout><FixedWindow Name='Gaming'><Children>" + children +
                      "</Children></FixedWindow></Layout>");
  }
  lbtest::TempDir bundle_;
  lbtest::ScopedFolders folders_{bundle_.path(), ""};
};

TEST_F(LayoutBinding, AMemberTakesTheFirstControlOfItsNameOnlyInItsClass) {
  Write("Odd.uilayout",
        "<Label Name='ButtonPause'/>"
        "<CheckBox Name='ButtonUseSuperTime'/>"
        "<Label Name='Picture33'/><Picture Name='Picture33'/>"
        "<Panel Name='Panel1'><Children><Picture Name='Picture36'/></Children></Panel>"
        "<Button Name='Label7'/>");
  GamingUI ui;
  ui.LoadLayout("Tap/Odd.uilayout", 0);
  EXPECT_EQ(ui.ButtonPause, nullptr) << "a label is not a button";
  EXPECT_EQ(ui.ButtonUseSuperTime, ui.FindControlByName("ButtonUseSuperTime")) << "a check box is a button";
  EXPECT_NE(ui.ButtonUseSuperTime, nullptr);
  EXPECT_EQ(ui.Picture33, nullptr) << "the first of the name has the wrong class";
  EXPECT_NE(ui.Picture36, nullptr) << "found below the window's children";
  EXPECT_NE(ui.Label7, nullptr) << "a button is a label";
  EXPECT_EQ(ui.Picture8, nullptr) << "missing from the layout";
}

}  // namespace

namespace {

std::vector<int>& HeardInPlay() {
  static std::vector<int> heard;
  return heard;
}

// Without a miss the play shows its full-combo panel once, with its sound,
// and ends when the panel is done; a layout without the panel counts it as
// shown and done, so the play still ends.
TEST_F(PlayScreen, AFullComboPanelShowsOnceAndTheSongEnds) {
  lbtest::CallLog log;
  game_.AddStage(new lbtest::RecordingStage(&game_, GamePlay::StageId::kLogin, log));
  SoundManager::SetPlayObserver([](int id) { HeardInPlay().push_back(id); });
  lbtest::OnExit quiet([] { SoundManager::SetPlayObserver(nullptr); });
  std::string layout = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/Gaming.uilayout");
  const size_t at = layout.find("Name=\"PanelAllCombo\"");
  ASSERT_NE(at, std::string::npos);
  for (bool withPanel : {true, false}) {
    if (!withPanel) {
      layout.replace(at, 20, "Name=\"PanelNoCombo\"");
      data_.Write("Documents/Upgrade/ui/Tap/Gaming.uilayout", layout);
      stage_ = std::make_unique<GameStage>(&game_);  // a stage of its own makes its own play screen
    }
    HeardInPlay().clear();
    lbtest::LoadChartText("lanes 4\nlength 2000\ntempo 0 120\n");
    game_.currentStage = stage_.get();
    const int32_t travel = 1450;
    StartAt(travel + 32);  // judged to its end a frame before
    GamePlay::GamingUIImpl* hud = stage_->GetHud();
    ASSERT_NE(hud, nullptr);
    if (withPanel) {
      EXPECT_TRUE(hud->IsAllComboVisible());
    }
    EXPECT_EQ(std::count(HeardInPlay().begin(), HeardInPlay().end(), 21), 1);
    if (withPanel) {
      Draw();
      EXPECT_FALSE(StageDrew("READY")) << "READY gives way to FULL COMBO";
      SaveScreen("play_full_combo");
      // Blinking through the panel, READY is seen under its words.
      hud->PlayIntro();
      Draw();
      ASSERT_TRUE(StageDrew("READY"));
      lbtest::DrawPendingFrame();
      std::string faults;
      for (const std::string& f : DrawnTextFaults()) faults += f + "\n";
      EXPECT_NE(faults.find("Stage/READY: \"READY\" lies under the picture Gaming/PanelAllCombo/Picture43"),
                std::string::npos)
          << faults;
      hud->HideIntro();
    }
    while (game_.GetCurrentStageId() == GameStage::kStageId && stage_->judgeClock < 4000) stage_->Update(16);
    EXPECT_EQ(game_.GetCurrentStageId(), GamePlay::StageId::kLogin) << withPanel;
    EXPECT_EQ(std::count(HeardInPlay().begin(), HeardInPlay().end(), 21), 1);
    EXPECT_FALSE(hud->IsAllComboVisible());
  }
}

// A chart whose first note comes early: "READY" gives way before the
// note's widest window opens, so it never stands over a note being judged.
TEST_F(PlayScreen, TheIntroEndsBeforeTheFirstNoteIsJudged) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n600 1 tap\n");
  StartAt(1450);
  GamePlay::GamingUIImpl* hud = stage_->GetHud();
  ASSERT_NE(hud, nullptr);
  float opens = stage_->widened[0][0];
  for (const auto& w : stage_->widened) opens = std::min(opens, w[0]);
  opens += 600;
  ASSERT_LT(opens, 3340.0f) << "the note is judged inside the intro's own time";
  bool shown = false;
  while (stage_->judgeClock < 4000) {
    Draw();
    if (StageDrew("READY")) {
      shown = true;
      EXPECT_LT(static_cast<float>(stage_->judgeClock), opens);
      EXPECT_TRUE(GamePlay::PlayResult::GetInstance()->judgements.empty()) << "at " << stage_->judgeClock;
    }
    stage_->Update(16);
  }
  EXPECT_TRUE(shown) << "the intro ran before the note";
  EXPECT_FALSE(GamePlay::PlayResult::GetInstance()->judgements.empty()) << "the note was judged (missed)";
}

// An alert over a paused play (the game's alert popup, loaded from its
// layout): the field, the HUD and the pause popup lie under it, and nothing
// the stage draws comes over its text.
TEST_F(PlayScreen, AnAlertOverAPausedPlayReadsWhole) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n2000 1 tap\n2400 2 tap\n");
  StartAt(3400);
  stage_->Pause(true, true);
  auto* alert = new MYUI::PopupWindow();
  alert->LoadLayout("Tap/SystemAlert.uilayout", 1);
  manager_->AddChild(alert, 0);
  auto* message = MYUI::ControlAs<MYUI::Label>(alert->FindControlByName("lblMessage"));
  auto* ok = MYUI::ControlAs<MYUI::Button>(alert->FindControlByName("btnConfirm"));
  ASSERT_TRUE(message && ok);
  message->SetText(L"The connection to the server was lost. The play waits until it is back.");
  ok->SetText(L"OK");
  if (MYUI::Control* cancel = alert->FindControlByName("btnCancel")) cancel->SetVisible(false);
  if (MYUI::Control* title = alert->FindControlByName("lblTitle")) title->SetVisible(false);
  alert->SetVisible(true);
  Draw();
  SaveScreen("play_paused_alert");
  EXPECT_TRUE(stage_->paused);
}

// The tutorial's first tip over its lanes while the demonstration plays
// the first tap, the hand on it.
TEST_F(PlayScreen, TheTutorialsFirstTipAndTheHandOnTheFirstTap) {
  game_.tutorialRunning = true;
  game_.playMode = GamePlay::kPlayTutorial;
  lbtest::OnExit notTutorial([this] {
    game_.tutorialRunning = false;
    game_.tutorialNotes = false;
  });
  GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  chart->keyMode = 0;
  chart->mirror = false;
  ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/song/xinshoujiaoxue_4k_ez.imd"));
  screen_.AddListener(stage_.get());
  std::vector<GamePlay::JudgementRecord> judged;
  stage_->SetJudgementObserver([&](const GamePlay::JudgementRecord& j) { judged.push_back(j); });
  // The first tap (3000 ms) is due at 3000 + 2200; the finger has been
  // down for over 100 ms.
  StartAt(5200 + 130);
  stage_->SetJudgementObserver(nullptr);
  GamePlay::GamingUIImpl* hud = stage_->GetHud();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->LabelLearnTip1, nullptr);
  EXPECT_TRUE(hud->LabelLearnTip1->Visible);
  EXPECT_TRUE(hud->LabelLearnTip2->Visible);
  EXPECT_EQ(hud->LabelLearnTip1->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(930));
  EXPECT_EQ(hud->LabelLearnTip2->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(931));
  EXPECT_FLOAT_EQ(hud->LabelLearnTip1->Alpha, 1.0f);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_GE(judged[0].finalGrade, 0);
  EXPECT_LT(judged[0].finalGrade, 5);
  GamePlay::GameBoard* hand = stage_->Hand();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->visible);
  // Pressed down to 0.8 of its size, its fingertip (the top middle) on the
  // first lane's point: its left edge at the line + 106.
  EXPECT_NEAR(hand->corners[1][0] - hand->corners[0][0], 0.8f * static_cast<float>(hand->GetWidth()), 0.5f);
  EXPECT_NEAR((hand->corners[0][0] + hand->corners[1][0]) / 2, 28 + 106, 0.5f);
  EXPECT_NEAR(hand->corners[0][1], 558, 0.5f);
  Draw();
  SaveScreen("tutorial_tip1");
}

// Each hit's flash is its grade's animation of HitEffect, larger the better
// the hit (perfect, great, good on lanes 0 to 2 here; lane 3 none), and
// it is gone once played.
TEST_F(PlayScreen, AHitFlashIsItsGradesBurstAndGoesOncePlayed) {
  lbtest::LoadChartText("lanes 4\nlength 20000\ntempo 0 120\n15000 3 tap\n");
  StartAt(6000);
  const auto& flashes = stage_->HitFlashes();
  ASSERT_EQ(flashes.size(), 4u);
  auto frame = [&](int ms) {
    stage_->Update(ms);
    FlashLayerManager::GetInstance()->Update(ms);
  };
  // The lightness round each lane's point on the judging line.
  auto around = [&](const GamePlay::GameBoard* flash) {
    std::vector<int> out;
    for (int y = flash->clip->localY - 60; y <= flash->clip->localY + 60; ++y)
      for (int x = flash->clip->localX - 60; x <= flash->clip->localX + 60; ++x) {
        const uint32_t c = PixelAt(x, y);
        out.push_back(int(c >> 24) + int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF));
      }
    return out;
  };
  Draw();
  std::vector<std::vector<int>> before;
  for (const GamePlay::GameBoard* flash : flashes) before.push_back(around(flash));
  const struct {
    int grade, animation;
    float scale;
  } grades[] = {{0, 0, 1.6f}, {1, 1, 1.25f}, {4, 2, 0.95f}};
  for (int lane = 0; lane < 3; ++lane) stage_->ShowHit(lane, grades[lane].grade);
  frame(34);
  Draw();
  SaveScreen("play_hit_flash");
  // Pixels the flash lit: much lighter than before it.
  auto lit = [&](size_t lane) {
    const std::vector<int> now = around(flashes[lane]);
    int n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] > before[lane][i] + 120;
    return n;
  };
  int previous = 1 << 30;
  for (int lane = 0; lane < 3; ++lane) {
    const Flash::MovieClip* clip = flashes[size_t(lane)]->clip;
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->player, nullptr);
    EXPECT_TRUE(clip->visible);
    EXPECT_EQ(clip->player->animation, clip->container->animations[size_t(grades[lane].animation)].get()) << lane;
    EXPECT_FLOAT_EQ(clip->scaleX, grades[lane].scale) << lane;
    const int n = lit(size_t(lane));
    EXPECT_LT(n, previous) << "lane " << lane << ": a lesser hit flashes smaller";
    previous = n;
  }
  EXPECT_GT(previous, 40) << "the good hit's flash shows";
  EXPECT_FALSE(flashes[3]->clip->visible);
  EXPECT_EQ(lit(3), 0) << "no flash where nothing was hit";
  for (int i = 0; i < 40; ++i) frame(16);
  for (const GamePlay::GameBoard* flash : flashes) EXPECT_FALSE(flash->clip->visible) << "played and gone";
}

}  // namespace
