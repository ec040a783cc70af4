// The map (stage 56) with its screen, as the player meets it: the entry and
// its request, the progress answer drawn and animated dot by dot, the
// scroll after a login, taps told from drags, the step taps against the
// bundle's map table, the message overlay, the buttons and the share
// board's callbacks, the faults of the answer and a layout that lacks
// controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "engine/sprite_animation_obj.h"
#include "net/protocol/subs_488_525.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/player_data_helper.h"
#include "screens/map/map_ui.h"
#include "screens/map_stage.h"
#include "support/screen_test.h"
#include "ui/animation_ref.h"
#include "ui/button.h"
#include "ui/scroll.h"

namespace {

using GamePlay::MapProgress;
using GamePlay::MapStage;
namespace StageId = GamePlay::StageId;

constexpr int kPointSound = 37, kPassSound = 36;

std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
std::wstring TextW(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

class MapTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kFriendFloorRank, StageId::kFriendsFloorStart}) AddStage(id);
    stage = new MapStage(game.get());
    game->AddStage(stage);
    SetConnected(true);
    ResetProgress();
    MapProgress::GetInstance()->SetLevel(1);
    links.shareIds = {MapUIImpl::kShareId};
    GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ResetProgress();
      GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
      while (IsLoadingShown()) HideLoading();
    }
    lbtest::ScreenTest::TearDown();
  }
  static void ResetProgress() {
    MapProgress* m = MapProgress::GetInstance();
    m->SetLevel(0);
    m->SetStarCount(0);
    m->SetCurrentStep(0);
    m->SetRefreshPending(false);
    m->UpdateCanUnlockNext(0);
    m->levelClearedNoticePending = false;
  }

  // From the main page, as the map button does.
  MapUIImpl* Enter() {
    if (game->GetCurrentStageId() != StageId::kMainPage) game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(StageId::kMap);
    Frames(1);
    return stage->GetWindow();
  }
  // Answer 491: `count` passed steps whose heads are `prefix`0, 1, ...
  void Answer(int32_t count, uint32_t stars, uint16_t result = 0, const std::string& prefix = "friend-") {
    MapEnterResponse r;
    r.result = result;
    r.entryCount = count;
    for (int32_t i = 0; i < count && i < MapStage::kMaxSteps; ++i) {
      MapEntryInfo e;
      const std::string id = prefix + std::to_string(i);
      id.copy(e.openId, sizeof e.openId - 1);
      r.entries.push_back(e);
    }
    r.starCount = stars;
    Deliver(SubMessage(491, r));
  }
  // The stage's frame, as the game loop runs it.
  void Tick(int ms) { stage->Update(ms); }
  // Ticks until the path animation rests, then lets the UI lay out what
  // changed, as the game's frame does before the next touch.
  void FinishPath() {
    for (int i = 0; i < 100 && Window()->LastLitDot() < Window()->TargetDot(); ++i) Tick(301);
    Frames(1);
  }
  MapUIImpl* Window() const { return stage->GetWindow(); }

  std::vector<uint32_t> Dots() const {
    std::vector<uint32_t> out;
    for (MYUI::MultiPicture* d : Window()->PathDot) out.push_back(d->State);
    return out;
  }
  static std::vector<uint32_t> Lit(int litDots) {
    std::vector<uint32_t> out(MapUI::kDots, 0);
    for (int i = 0; i < litDots; ++i) out[i] = 1;
    return out;
  }
  std::vector<uint32_t> Steps() const {
    std::vector<uint32_t> out;
    for (MYUI::MultiPicture* t : Window()->Tollgate) out.push_back(t->State);
    return out;
  }
  // Passed below `passed`, current at `current` (-1: none), locked above.
  static std::vector<uint32_t> StepsOf(int passed, int current) {
    std::vector<uint32_t> out(MapUI::kSteps, MapUIImpl::kLocked);
    for (int i = 0; i < passed; ++i) out[i] = MapUIImpl::kPassed;
    if (current >= 0) out[current] = MapUIImpl::kCurrent;
    return out;
  }
  int CountSound(int id) const {
    int n = 0;
    for (int s : Sounds()) n += s == id ? 1 : 0;
    return n;
  }
  // A finger that presses a control and drags the map sideways before it
  // lets go.
  void Drag(const std::string& name, int dx) {
    MYUI::Control* c = MYUI::FindVisibleControl(name);
    ASSERT_NE(c, nullptr) << name;
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    screen_.HandleTouch(at.x, at.y, 0, 1);
    GameFrame();
    for (int step = 1; step <= 4; ++step) {
      screen_.HandleTouch(at.x + dx * step / 4, at.y, 4, 1);
      GameFrame();
    }
    screen_.HandleTouch(at.x + dx, at.y, 2, 1);
    GameFrame();
  }

  MapStage* stage = nullptr;
};

// [SECTION] Entry and the map answer

TEST_F(MapTest, EntryShowsAnEmptyMapAndAsksForTheProgress) {
  MapProgress::GetInstance()->SetCurrentStep(7);
  MapProgress::GetInstance()->levelClearedNoticePending = true;
  MapUIImpl* w = Enter();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible);
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{300, 490}}));
  EXPECT_NE(std::find(log.begin(), log.end(), "ShowLoading"), log.end()) << "the builder shows the indicator";
  EXPECT_EQ(CountSound(SoundManager::kMenuMusic), 1);
  EXPECT_EQ(MapProgress::GetInstance()->GetCurrentStep(), 0);
  EXPECT_EQ(Steps(), StepsOf(0, -1));
  EXPECT_EQ(Dots(), Lit(0));
  EXPECT_EQ(w->BtnShowRanking->Text, TextW(162));
  EXPECT_EQ(w->LblReSetTime->Text, TextW(1463));
  EXPECT_EQ(w->LblReSetTime2->Text, TextW(1464));
  EXPECT_FALSE(w->picMask->Visible);
  // The finished map is told once.
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[] " + Text(1517) + " <" + Text(1062) + ">"}));
  EXPECT_FALSE(MapProgress::GetInstance()->levelClearedNoticePending);
  Enter();
  EXPECT_EQ(alerts.shown.size(), 1u);

  // The gift markers start hidden, 75 left of and 20 below their layout
  // places (a fresh load of the layout keeps those).
  auto* fresh = static_cast<MapUI*>(MapUI::Create());
  ASSERT_NE(fresh, nullptr);
  for (int i = 0; i < MapUI::kSteps; ++i) {
    EXPECT_FALSE(w->PicGifts[i]->Visible) << i;
    EXPECT_EQ(w->PicGifts[i]->Position.x, fresh->PicGifts[i]->Position.x - 75) << i;
    EXPECT_EQ(w->PicGifts[i]->Position.y, fresh->PicGifts[i]->Position.y + 20) << i;
    ASSERT_TRUE(w->PicGifts[i]->LoopAnim && w->PicGifts[i]->LoopAnim->player) << i;
    EXPECT_FLOAT_EQ(w->PicGifts[i]->LoopAnim->player->local.scale[0], 0.28f) << i;
  }
}

TEST_F(MapTest, AProgressOfFiveLightsTheLastSegmentDotByDot) {
  MapUIImpl* w = Enter();
  ASSERT_NE(w, nullptr);
  ShowLoading();
  ClearRecords();
  Answer(5, 16);
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_EQ(Steps(), StepsOf(5, -1));
  EXPECT_EQ(Dots(), Lit(20));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(w->Icon[i]->Visible && w->PicLight[i]->Visible && w->PicEff[i]->Visible) << i;
    EXPECT_TRUE(w->PicEff[i]->IsLoopAnimPlaying()) << i;
  }
  EXPECT_FALSE(w->Icon[5]->Visible);
  // Each dot takes more than 300 ms of frames, one a frame at most.
  Tick(300);
  EXPECT_EQ(Dots(), Lit(20));
  Tick(1);
  EXPECT_EQ(Dots(), Lit(21));
  Tick(5000);
  EXPECT_EQ(Dots(), Lit(22));
  Tick(301);
  EXPECT_EQ(Dots(), Lit(23));
  EXPECT_EQ(Steps(), StepsOf(5, -1)) << "not current before the path reaches it";
  EXPECT_EQ(CountSound(kPassSound), 0);
  Tick(301);
  EXPECT_EQ(Dots(), Lit(24));
  EXPECT_EQ(Steps(), StepsOf(5, 5));
  EXPECT_TRUE(w->CircleEff[5]->Visible);
  EXPECT_EQ(CountSound(kPointSound), 4);
  EXPECT_EQ(Sounds().back(), kPassSound);
  Tick(1000);
  Tick(1000);
  EXPECT_EQ(Dots(), Lit(24));
  EXPECT_EQ(CountSound(kPointSound), 4);
  EXPECT_EQ(CountSound(kPassSound), 1);
}

TEST_F(MapTest, NoProgressAndAFinishedMapDrawAtOnce) {
  const struct {
    int32_t count;
    int litDots, current;
  } cases[] = {{0, 0, 0}, {20, 80, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Enter();
    ClearRecords();
    Answer(c.count, 0);
    EXPECT_EQ(Steps(), StepsOf(c.count, c.current));
    EXPECT_EQ(Dots(), Lit(c.litDots));
    Tick(1000);
    Tick(1000);
    EXPECT_EQ(Dots(), Lit(c.litDots));
    EXPECT_EQ(Steps(), StepsOf(c.count, c.current));
    EXPECT_EQ(Sounds(), std::vector<int>{});
  }
}

// The path to step 4 starts at dot 16, which the layout names
// "MultiPicture38"; dot 17 is "MultiPicture37".
TEST_F(MapTest, TheSwappedDotsLightInPathOrder) {
  EXPECT_EQ(MapUI::DotName(15), "MultiPicture36");
  EXPECT_EQ(MapUI::DotName(16), "MultiPicture38");
  EXPECT_EQ(MapUI::DotName(17), "MultiPicture37");
  EXPECT_EQ(MapUI::DotName(18), "MultiPicture39");
  MapUIImpl* w = Enter();
  Answer(4, 0);
  Tick(301);
  auto* d38 = MYUI::ControlAs<MYUI::MultiPicture>(w->FindControlByName("MultiPicture38"));
  auto* d37 = MYUI::ControlAs<MYUI::MultiPicture>(w->FindControlByName("MultiPicture37"));
  ASSERT_TRUE(d38 && d37);
  EXPECT_EQ(d38->State, 1u);
  EXPECT_EQ(d37->State, 0u);
}

TEST_F(MapTest, TheSameCountRedrawsHeadsAndCountsBeyondTheMapAreOnlyStored) {
  MapUIImpl* w = Enter();
  Answer(5, 16);
  FinishPath();
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->ClearPending();
  ClearRecords();
  Answer(5, 16, 0, "other-");
  EXPECT_EQ(Dots(), Lit(24)) << "no new animation";
  EXPECT_EQ(w->LastLitDot(), 23);
  EXPECT_EQ(Steps(), StepsOf(5, 5));
  ASSERT_EQ(heads->Pending().size(), 5u);
  EXPECT_EQ(heads->Pending()[0].GetFile()->GetName(), "other-0");
  EXPECT_EQ(heads->Pending()[0].GetControl(), w->Icon[0]);

  for (int32_t count : {21, 50}) {
    Answer(count, 40);
    EXPECT_EQ(MapProgress::GetInstance()->GetCurrentStep(), count);
    EXPECT_EQ(MapProgress::GetInstance()->GetStarCount(), 40);
    EXPECT_EQ(Steps(), StepsOf(5, 5));
    EXPECT_EQ(Dots(), Lit(24));
  }
}

TEST_F(MapTest, AfterALoginTheMapScrollsToTheCurrentStep) {
  const struct {
    int32_t count, offset;
  } cases[] = {{5, 0}, {6, 348}, {11, 874}, {16, 1342}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    MapUIImpl* w = Enter();
    w->ScrollPanel1->SetScrollX(100);
    MapProgress::GetInstance()->SetRefreshPending(true);
    Answer(c.count, 0);
    EXPECT_EQ(w->ScrollPanel1->ScrollX, c.offset);
    EXPECT_FALSE(MapProgress::GetInstance()->IsRefreshPending());
  }
  // Without a login in between the player's own scrolling stays.
  MapUIImpl* w = Enter();
  w->ScrollPanel1->SetScrollX(200);
  Answer(11, 0);
  EXPECT_EQ(w->ScrollPanel1->ScrollX, 200);
}

// The map after a progress of 5 has lit its path, then a locked step's
// message over it: build/screens/map.png and map_message.png.
TEST_F(MapTest, PicturesOfTheMapAndItsMessage) {
  MapUIImpl* w = Enter();
  Answer(5, 16);
  FinishPath();
  Frames(3);
  const MYUI::Point lit = MYUI::ScreenCentreOf(w->PathDot[10]);
  const MYUI::Point unlit = MYUI::ScreenCentreOf(w->PathDot[30]);
  EXPECT_TRUE(lbtest::Near(PixelAt(lit.x, lit.y), 0xffffff, 40)) << "a lit dot's white core";
  EXPECT_TRUE(lbtest::Near(PixelAt(lit.x + 5, lit.y), 0x3fc1ff, 40)) << "its light blue";
  EXPECT_TRUE(lbtest::Near(PixelAt(unlit.x, unlit.y), 0x3a4556, 20)) << "an unlit dot";
  const MYUI::Point locked = MYUI::ScreenCentreOf(w->Tollgate[7]);
  EXPECT_TRUE(lbtest::Near(PixelAt(locked.x - 26, locked.y), 0x161b22, 20)) << "a locked station";
  EXPECT_TRUE(w->PicGifts[9]->Visible) << "a later step with a gift";
  EXPECT_FALSE(w->PicGifts[4]->Visible) << "a passed step's gift is gone";
  SaveScreen("map");

  ASSERT_TRUE(Press("Tollgate6"));
  Frames(2);
  EXPECT_TRUE(lbtest::Near(PixelAt(480, 240), 0x1d2b45, 25)) << "the message panel";
  SaveScreen("map_message");
}

// A later step's gift box, after the player scrolled the map to it and
// after a return to the map and a drag: build/screens/map_scrolled.png and
// map_scrolled_again.png.
TEST_F(MapTest, AScrolledMapDrawsTheBoxOfALaterStep) {
  // The box's yellow, counted round where it stands: above its station,
  // to the right.
  auto boxPixels = [&](MYUI::Control* station) {
    const MYUI::Point centre = MYUI::ScreenCentreOf(station);
    const MYUI::Point at{centre.x + 40, centre.y - 50};
    int n = 0;
    for (int y = at.y - 30; y <= at.y + 30; y += 2)
      for (int x = at.x - 30; x <= at.x + 30; x += 2) {
        if (x < 0 || y < 0 || x >= 960 || y >= 640) continue;
        const uint32_t p = PixelAt(x, y);
        // Red, green, blue, alpha from the high byte down.
        if ((p >> 24) > 200 && ((p >> 16) & 255) > 180 && ((p >> 8) & 255) < 140) ++n;
      }
    return n;
  };
  MapUIImpl* w = Enter();
  Answer(5, 16);
  FinishPath();
  w->ScrollPanel1->SetScrollX(874);
  Frames(3);
  ASSERT_TRUE(w->PicGifts[9]->Visible);
  EXPECT_GT(boxPixels(w->Tollgate[9]), 40) << "the box beside step 10";
  SaveScreen("map_scrolled");

  game->ChangeStage(StageId::kMainPage);
  Frames(2);
  w = Enter();
  Answer(5, 16);
  FinishPath();
  Drag("Tollgate3", -300);
  Frames(3);
  ASSERT_GT(w->ScrollPanel1->ScrollX, 0);
  EXPECT_GT(boxPixels(w->Tollgate[9]), 40) << "the box beside step 10, the sprites loaded anew";
  SaveScreen("map_scrolled_again");
}

// [SECTION] Touches and steps

TEST_F(MapTest, ADragIsNoTapAndTheMessageTakesEveryTouch) {
  MapUIImpl* w = Enter();
  Answer(5, 16);
  FinishPath();
  Drag("Tollgate3", -120);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap) << "the map moved under the finger";
  EXPECT_NE(w->ScrollPanel1->ScrollX, 0);
  w->ScrollPanel1->SetScrollX(0);
  Frames(1);

  ASSERT_TRUE(Press("Tollgate6"));
  ASSERT_TRUE(w->picMask->Visible);
  ASSERT_TRUE(Press("btnHome"));
  EXPECT_FALSE(w->picMask->Visible) << "the touch only closed the message";
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);

  ASSERT_TRUE(Press("Tollgate6"));
  Tick(3000);
  EXPECT_TRUE(w->picMask->Visible);
  Tick(1);
  EXPECT_FALSE(w->picMask->Visible);
}

TEST_F(MapTest, StepTapsFollowTheMapTable) {
  // Bundle table: step i asks for 3 i stars (none for step 0), its friend
  // bonus is 1 + i / 5.
  const struct {
    const char* name;
    int32_t passed;
    uint32_t stars;
    const char* tap;
    int dx;           // from the control's centre: 45 reaches a light beside its station
    int stage;        // where the tap leads
    int selected;     // MapProgress's selected step (step + 1); 0: not asked
    bool noStarsAlert;
  } cases[] = {
      {"a passed step replays", 5, 0, "Tollgate2", 0, StageId::kFriendsFloorStart, 3, false},
      {"so does its light", 5, 0, "PicLight1", 45, StageId::kFriendsFloorStart, 2, false},
      {"too few stars", 5, 14, "Tollgate5", 0, StageId::kMap, 0, true},
      {"enough stars", 5, 15, "Tollgate5", 0, StageId::kFriendsFloorStart, 6, false},
      {"no requirement", 0, 0, "Tollgate0", 0, StageId::kFriendsFloorStart, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Enter();
    Answer(c.passed, c.stars);
    FinishPath();
    alerts.shown.clear();
    ClearRecords();
    MapProgress::GetInstance()->SelectStep(-1);
    MYUI::Control* target = MYUI::FindVisibleControl(c.tap);
    ASSERT_NE(target, nullptr);
    const MYUI::Point at = MYUI::ScreenCentreOf(target);
    Tap(at.x + c.dx, at.y);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage);
    if (c.selected) {
      EXPECT_EQ(MapProgress::GetInstance()->GetSelectedStep(), c.selected);
    }
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().front(), ScreenKit::kButtonSound);
    const std::vector<std::string> alert = {"[] This step needs 15 stars (friend bonus 2). Invite friends to help "
                                            "you? <" + Text(77) + "> <" + Text(76) + ">"};  // cancel, then confirm
    EXPECT_EQ(alerts.shown, c.noStarsAlert ? alert : std::vector<std::string>{});
  }

  // Cancelling alert 52 does nothing; confirming opens the invitations.
  NativeAlert::ResetForTesting();
  Enter();
  Answer(5, 0);
  FinishPath();
  links.calls.clear();
  ASSERT_TRUE(Press("Tollgate5"));
  NativeAlert::OnMsgBoxClick(0);
  Frames(1);
  EXPECT_EQ(links.calls, std::vector<std::string>{});
  ASSERT_TRUE(Press("Tollgate5"));
  ClearRecords();
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_EQ(links.calls, std::vector<std::string>{"ShowFriendsFloorInvite"});
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_EQ(Sounds(), std::vector<int>{ScreenKit::kButtonSound});
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);
}

TEST_F(MapTest, ALockedStepShowsItsRequirementAndHostileTextsShowAsWritten) {
  MapUIImpl* w = Enter();
  Answer(5, 0);
  FinishPath();
  ASSERT_TRUE(Press("Tollgate6"));
  ASSERT_TRUE(w->picMask->Visible);
  EXPECT_EQ(w->LabTitle->Text, TextW(1500));
  EXPECT_EQ(w->LalMsg->Text, TextW(1497) + L"\nNeeds 18 stars, friend bonus 2");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);

  // A downloaded text table whose requirement texts take other values.
  SetTableRows("vireo_txt_client", {{"1497", "Locked"},
                                    {"1498", "%s needs %n stars"},
                                    {"1499", "%d of %s"},
                                    {"1500", "Step"},
                                    {"76", "Yes"},
                                    {"77", "No"}});
  Press("btnHome");  // closes the message
  ASSERT_TRUE(Press("Tollgate6"));
  EXPECT_EQ(w->LalMsg->Text, L"Locked\n%d of %s");
  Press("btnHome");
  ASSERT_TRUE(Press("Tollgate5"));
  EXPECT_EQ(alerts.shown.back(), "[] %s needs %n stars <No> <Yes>");
}

// [SECTION] Buttons and shares

TEST_F(MapTest, ButtonsLeadOnAndTheShareBoardHidesTheControls) {
  MapUIImpl* w = Enter();
  ASSERT_TRUE(Press("PicMapHelp"));
  FloorDetailUIImpl* help = w->HelpPopup();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->Visible);
  EXPECT_EQ(help->kind, FloorDetailUIImpl::kMap);
  EXPECT_EQ(help->lblTitle->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(1465));
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(help->Visible);
  ASSERT_TRUE(Press("PicMapHelp"));
  EXPECT_EQ(w->HelpPopup(), help) << "kept for the next press";
  help->SetVisible(false);
  Frames(1);

  ASSERT_TRUE(Press("BtnStrut"));
  EXPECT_EQ(links.calls.back(), "OpenShareBoard 129 -1");
  ASSERT_EQ(links.shareHandler, static_cast<GamePlay::IShareHandler*>(w));
  MYUI::Control* shared[] = {w->BtnStrut, w->btnHome, w->BtnShowRanking, w->LblReSetTime, w->LblReSetTime2,
                             w->PicMapHelp};
  links.shareHandler->OnShareBoardOpen();
  for (MYUI::Control* c : shared) EXPECT_FALSE(c->Visible) << c->name;
  links.shareHandler->OnShareBoardClose();
  for (MYUI::Control* c : shared) EXPECT_TRUE(c->Visible) << c->name;
  links.shareIds.clear();  // shared to both targets
  links.shareHandler->OnShareBoardClose();
  EXPECT_FALSE(w->BtnStrut->Visible);

  const struct {
    const char* button;
    int stage;
  } roads[] = {{"btnHome", StageId::kMainPage}, {"BtnShowRanking", StageId::kFriendFloorRank}};
  for (const auto& r : roads) {
    Enter();
    ClearRecords();
    ASSERT_TRUE(Press(r.button)) << r.button;
    EXPECT_EQ(game->GetCurrentStageId(), r.stage) << r.button;
    EXPECT_FALSE(w->Visible);
    // The button's sound, then the map's leave.
    EXPECT_EQ(Sounds(), (std::vector<int>{ScreenKit::kButtonSound, ScreenKit::kBackSound})) << r.button;
  }
  EXPECT_EQ(links.calls.front(), "ResetShareState 129");
}

// [SECTION] Faults of the answer and bad input

TEST_F(MapTest, AFailedAnswerBacksOutOnlyWhileTheMapIsShown) {
  MapProgress* m = MapProgress::GetInstance();
  m->SetStarCount(16);
  m->UpdateCanUnlockNext(5);
  ASSERT_TRUE(m->CanUnlockNext());
  const std::string box = "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(3) + " <" + Text(1062) + ">";

  Enter();
  Answer(0, 99, 3);
  EXPECT_EQ(alerts.shown.back(), box);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_EQ(m->GetStarCount(), 16);
  EXPECT_EQ(m->GetCurrentStep(), 0);
  EXPECT_TRUE(m->CanUnlockNext()) << "a failed answer leaves the unlock state";

  // Long after the map was left: the box alone.
  game->ChangeStage(StageId::kFriendFloorRank);
  alerts.shown.clear();
  Answer(0, 99, 3);
  EXPECT_EQ(alerts.shown, std::vector<std::string>{box});
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFriendFloorRank);
}

// The unlock state is computed against the stars of this answer.
TEST_F(MapTest, TheUnlockStateFollowsTheStarsJustReceived) {
  Enter();
  Answer(5, 15);  // step 5 asks for 15
  EXPECT_TRUE(MapProgress::GetInstance()->CanUnlockNext());
  Answer(5, 14);
  EXPECT_FALSE(MapProgress::GetInstance()->CanUnlockNext());
}

TEST_F(MapTest, AnAnswerAfterTheMapWasLeftTouchesNoControl) {
  MapUIImpl* w = Enter();
  ASSERT_TRUE(Press("btnHome"));
  ShowLoading();
  Answer(5, 16, 0, "../../");
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_EQ(MapProgress::GetInstance()->GetCurrentStep(), 5);
  EXPECT_EQ(MapProgress::GetInstance()->GetStarCount(), 16);
  EXPECT_EQ(Steps(), StepsOf(0, -1));
  EXPECT_EQ(Dots(), Lit(0));
  EXPECT_TRUE(GamePlay::PlayerDataHelper::GetInstance()->Pending().empty());

  // Shown, a hostile open id reaches only the head pictures, stored under
  // its digest.
  Enter();
  Answer(1, 0, 0, "../../etc/");
  const auto& pending = GamePlay::PlayerDataHelper::GetInstance()->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].GetControl(), w->Icon[0]);
  EXPECT_EQ(pending[0].GetFile()->GetLocalPath().find(".."), std::string::npos)
      << pending[0].GetFile()->GetLocalPath();
}

TEST_F(MapTest, ALayoutWithoutSomeControlsDrawsWhatItHas) {
  std::string layout = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/Map.uilayout");
  for (const char* name : {"Name=\"MultiPicture3\"", "Name=\"picMask\"", "Name=\"BtnStrut\""}) {
    const size_t at = layout.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    layout.replace(at, std::string(name).size(), "Name=\"Gone\"");
  }
  data_.Write("Documents/Upgrade/ui/Tap/Map.uilayout", layout);
  MapUIImpl* w = Enter();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->StepPicture[2], nullptr);
  Answer(5, 16);
  FinishPath();
  // The walk over the passed steps stopped at step 2's second picture.
  EXPECT_EQ(Steps(), (std::vector<uint32_t>{1, 1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(w->Icon[1]->Visible);
  EXPECT_FALSE(w->Icon[2]->Visible);
  // Without the message overlay no touch does anything; without the share
  // button the board's callbacks leave the others alone.
  ASSERT_TRUE(Press("btnHome"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);
  w->OnShareBoardOpen();
  EXPECT_TRUE(w->btnHome->Visible);
}

}  // namespace
