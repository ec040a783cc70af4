// The PaPa play screen, its play layer and its pause popup through their
// shipped layouts: binding (and layouts that lack controls), the item and
// skill slots, life, tips, the judgement-change and finger effects, the
// role panel's slide and the stage's events around it, the layer's level
// and score logic and its boards, the icons' downloads, and the popup's
// buttons by play mode. Three pictures: the HUD, the role panel, the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "engine/flash_display.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/play_views.h"
#include "fakes/recording_presenter.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/papa/papa_game_pause_ui.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "modes/papa/papa_gaming_ui.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::PaPaPlayState;

// A shop view whose two answers a test sets directly. The defaults, five energy with the cost
// switched on, let a retry go through until a test empties the energy.
class ShopWithEnergy : public GamePlay::PlayShopView {
 public:
  int32_t energy = 5;
  bool costOn = true;
  int32_t GetEnergy() const override { return energy; }
  bool IsEnergyCostOn() const override { return costOn; }
};

// Reports no matched room by default, which leaves quit and retry open. The match test switches it
// on to have both refused.
class MatchRoom : public lbtest::FakeMatchState {
 public:
  bool matched = false;
  bool HoldsMatchedRoom() const override { return matched; }
};

// The shared fixture. It loads the play sprites, adds the PaPa stage and the stages that the
// popup's buttons lead to, and puts fakes behind the global role, item, shop and match views. All
// of that state is global, so TearDown has to undo what SetUp installs, or the next test would see
// it.
class PaPaHud : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base SetUp can skip the test, for example when it has nothing to run on. A return there
    // ends only the base function, so the check is repeated here, and TearDown makes the same
    // check before it undoes anything.
    if (IsSkipped()) return;
    SpriteResourceList* list = SpriteResourceList::GetInstance();
    list->rootFolder = "data/res/";
    list->Load("data/config/SpriteConfig.xml");
    // An item's entry is loaded before its textures, for each sprite set the play needs.
    for (int uid : GamePlay::PaPaArt::kPlayUids) {
      list->LoadItem(uid, "", 0);
      list->LoadTextures(uid);
    }
    // Counted before a layer exists. PaPaLayer compares with this number after its teardown to
    // show that no board stayed on the stage.
    boardsBefore_ = Flash::Stage::GetInstance()->GetChildCount();
    stage_ = new GamePlay::PaPaGameStage(game.get());
    game->AddStage(stage_);
    // Targets for the stage changes in the popup and stage tests, which check the current stage id
    // after a press.
    for (int id : {StageId::kFloorStart, StageId::kRaceMusicList, StageId::kPaPaSelectSong,
                   StageId::kFriendsFloorStart, StageId::kSelectSong, StageId::kPaPaLoading, StageId::kPaPaMusicInfo,
                   StageId::kLoading, StageId::kMusicInfo, StageId::kSurviveBegin})
      AddStage(id);
    game->playMode = GamePlay::kPlayPaPa;
    // The skill state holds its own play mode beside the game's. Both are set here, and a test
    // that wants the skills off changes only this one.
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    skills->gameKind = GamePlay::kGamePaPa;
    skills->playMode = GamePlay::kPlayPaPa;
    GamePlay::SetPlayRoleView(&role_);
    GamePlay::SetPlayItemView(&items_);
    GamePlay::SetPlayShopView(&shop_);
    GamePlay::SetVersusMatchView(&match_);
    // Tweens report through this poster. The panel's slide events reach the event manager, and so
    // the stage, only while it is set.
    TweenManager::GetInstance()->SetEventPoster([](int32_t id) { EventManager::GetInstance()->PostEvent(id); });
    PaPaPlayState* play = PaPaPlayState::GetInstance();
    play->BeginSong(0);
    // With a maximum of 100, one HP is one percent, which makes the life numbers in the tests easy
    // to follow.
    play->maxHp = 100;
    play->hp = 100;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The stage is left while the fake views are still installed, so whatever it asks of them on
      // the way out still has an answer.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::SetPlayRoleView(nullptr);
      GamePlay::SetPlayItemView(nullptr);
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetVersusMatchView(nullptr);
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      *GamePlay::SkillEffectState::GetInstance() = savedSkills_;
      // A step of 100 seconds runs far past the 500 ms slides, so a tween left by a test ends here
      // and can still post its event. Only then is the poster removed, and the last Update handles
      // what was queued.
      TweenManager::GetInstance()->Update(100000);
      TweenManager::GetInstance()->SetEventPoster(nullptr);
      EventManager::GetInstance()->Update();
    }
    lbtest::ScreenTest::TearDown();
  }
  // The play screen as the layer shows it for a song.
  PaPaGameUIImpl* Screen() {
    // Item counts, role and skill charges have to be set before this call, because the slots are
    // filled from them while the screen opens. A test that changes them later calls RefreshItems
    // or RefreshSkillSlots itself.
    PaPaGameUIImpl* s = PaPaGamingUI::Create();
    s->LoadSpriteSets();
    s->SetVisible(true);
    s->ResetScreen();
    return s;
  }
  // A frame as the game draws it: the UI, the stage, the boards.
  void StageFrame(int ms) {
    // The tweens move before the stage and the layers, so an event posted by a finished slide is
    // already queued when later work runs, and the boards are drawn last with the frame's final
    // positions.
    GameFrame();
    TweenManager::GetInstance()->Update(ms);
    if (game->currentStage) game->currentStage->Update(ms);
    FlashLayerManager* layers = FlashLayerManager::GetInstance();
    layers->Update(ms);
    RenderWithBoards();
  }
  // Counts the log lines that begin with PausePlay. Calling rfind with position 0 can match only
  // at the start, and the comparison adds 0 or 1.
  int Pauses() const {
    int n = 0;
    for (const std::string& l : log) n += l.rfind("PausePlay", 0) == 0;
    return n;
  }
  // A segment that the layout lacks is null and counts as unlit, so the count also works on a
  // screen with few controls.
  static int Lit(const PaPaGameUIImpl* s) {
    int n = 0;
    for (int i = 0; i < PaPaGameUIImpl::kLifeSegments; ++i) n += s->LifeSegment(i) && s->LifeSegment(i)->Visible;
    return n;
  }
  // Counts like Lit: a star without a control is simply not shown.
  static int StarsShown(const PaPaGameUIImpl* s) {
    int n = 0;
    for (int i = 0; i < PaPaGameUIImpl::kStars; ++i) n += s->Star(i) && s->Star(i)->Visible;
    return n;
  }
  // A layout in the upgrade folder takes the place of the shipped one, so this has to be written
  // before Screen() creates the screen.
  void WriteUpgradeLayout(const std::string& layout) {
    data_.Write("Documents/Upgrade/ui/Tap/PaPaGaming.uilayout", layout);
  }
  // Draws what is pending first, so the pixels read back belong to the newest frame. The check is
  // an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  lb::FrameImage Grab() {
    lb::FrameImage image;
    lbtest::DrawPendingFrame();
    EXPECT_TRUE(lb::ReadFrame(0, 0, lbtest::kGlWidth, lbtest::kGlHeight, &image));
    return image;
  }
  static std::string ShippedLayout() {
    return lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/PaPaGaming.uilayout");
  }

  GamePlay::PaPaGameStage* stage_ = nullptr;
  lbtest::FakeRoleSkills role_;
  lbtest::FakeItems items_;
  ShopWithEnergy shop_;
  MatchRoom match_;
  int boardsBefore_ = 0;
  // Copied when the fixture is constructed, which is before SetUp changes the shared state.
  // TearDown writes the copy back.
  GamePlay::SkillEffectState savedSkills_ = *GamePlay::SkillEffectState::GetInstance();
};

// ---------------------------------------------------------------------------
// Binding and layouts that lack controls

TEST_F(PaPaHud, TheHundredControlsBindAndThePauseButtonPauses) {
  PaPaGameUIImpl* s = Screen();
  ASSERT_EQ(PaPaGamingUI::Bindings().size(), 100u);
  // An empty list means each name in the binding table found a control of its class. Together with
  // the count of 100 and the first and last names, this fixes the table's extent.
  EXPECT_EQ(MYUI::UnboundNames<PaPaGamingUI>(*s, PaPaGamingUI::Bindings()), std::vector<std::string>{});
  EXPECT_EQ(std::string(PaPaGamingUI::Bindings().front().name), "PictureStartEffect");
  EXPECT_EQ(std::string(PaPaGamingUI::Bindings().back().name), "m_pBtnSkillNum3");
  // The press is meant to pause the stage in play, so the PaPa stage is made current before the
  // button is used.
  game->currentStage = stage_;
  Frames(2);
  ASSERT_TRUE(Press("BtnPause"));
  EXPECT_EQ(Pauses(), 1);
}

// Turns the button into a picture of the same name. The control can still be found and touched,
// but its class no longer fits the binding, so the member stays null and no press handler is
// attached to it.
TEST_F(PaPaHud, APauseButtonOfAnotherClassStaysNullAndPausesNothing) {
  std::string layout = ShippedLayout();
  const std::string open = "<Button Name=\"BtnPause\">";
  const size_t at = layout.find(open);
  ASSERT_NE(at, std::string::npos);
  layout.replace(at, open.size(), "<Picture Name=\"BtnPause\">");
  // The position is still valid after the replacement, since the new text starts at the same
  // place. The first closing tag after it belongs to this button and must change too, or the XML
  // would no longer match.
  const size_t close = layout.find("</Button>", at);
  layout.replace(close, std::string("</Button>").size(), "</Picture>");
  WriteUpgradeLayout(layout);
  PaPaGameUIImpl* s = Screen();
  EXPECT_EQ(s->BtnPause, nullptr);
  EXPECT_EQ(MYUI::UnboundNames<PaPaGamingUI>(*s, PaPaGamingUI::Bindings()), std::vector<std::string>{"BtnPause"});
  game->currentStage = stage_;
  Frames(2);
  ASSERT_TRUE(Press("BtnPause")) << "the picture is there to touch";
  EXPECT_EQ(Pauses(), 0);
}

TEST_F(PaPaHud, WithoutTheStarGroupTheStarsBehaveTheSame) {
  std::string layout = ShippedLayout();
  const size_t at = layout.find("<Panel Name=\"PanelStar\">");
  ASSERT_NE(at, std::string::npos);
  // Erases from the opening tag through the end of the first closing tag: the length is the
  // closing tag's position plus its own eight characters, less the start.
  layout.erase(at, layout.find("</Panel>", at) + std::string("</Panel>").size() - at);
  WriteUpgradeLayout(layout);
  PaPaGameUIImpl* s = Screen();
  EXPECT_EQ(s->PanelStar, nullptr);
  s->ShowStars(3);
  // Three stars are shown, so the pulse at 1.5 may enlarge indexes 0 to 2 and has to leave index 4
  // alone. The expected width is worked in whole numbers as base times 3 divided by 2.
  s->PulseStars(1.5f);
  EXPECT_EQ(StarsShown(s), 3);
  EXPECT_EQ(s->PicStar0->CurrentSize.width, s->starBaseWidth * 3 / 2) << "a shown star grows";
  EXPECT_EQ(s->PicStar4->CurrentSize.width, s->starBaseWidth) << "a hidden one keeps its base size";
  s->PlayLevelUp(2);
  // Levels count from 1 and stars from 0, so level 2 takes its place from star 1, moved 21 pixels
  // to the right.
  EXPECT_EQ(s->PicLevelUp->Position.x, s->starBaseX[1] + 21);
}

// A layout from the upgrade folder with none of the controls: every
// operation of the screen, the layer and the stage's events run on it.
TEST_F(PaPaHud, ALayoutWithoutControlsBreaksNothing) {
  // Only the window itself is left, so all hundred members stay null and each call below has to
  // cope with that.
  WriteUpgradeLayout(
      "<?xml version=\"1.0\"?><Layout><FixedWindow Name=\"PaPaGaming\"><Position>0,0</Position>"
      "<Size>960,640</Size></FixedWindow></Layout>");
  // Items, a role and charges are filled in on purpose. With empty data the refreshes could return
  // early and never come to the missing controls.
  items_.playCounts = {3, 5, 1};
  role_.has = true;
  role_.skillTypes = {8, 16};
  GamePlay::SkillEffectState::GetInstance()->missToGreat = 2;
  game->currentStage = stage_;
  // A finger on the screen gives the per-frame update an effect to place, although no effect
  // picture exists.
  stage_->tapRecords.emplace_back(1, 0, int16_t{100}, int16_t{100});
  PaPaGameUIImpl* s = Screen();
  EXPECT_EQ(MYUI::UnboundNames<PaPaGamingUI>(*s, PaPaGamingUI::Bindings()).size(), 100u);
  s->RefreshItems();
  s->RefreshSkillSlots();
  s->SetSlotIcon(11, false);
  s->Update(16);
  s->ShowLife();
  s->ShowStars(5);
  s->PulseStars(1.2f);
  s->PlayLevelUp(3);
  s->ShowWillLevelUp(4);
  // With no level-up picture the animation never counts as finished, and likewise the all-combo
  // effect below never counts as shown.
  EXPECT_FALSE(s->IsLevelUpFinished());
  for (int side : {0, 1}) {
    s->ShowMissEffect(side, 1, 2);
    s->ShowGreatEffect(side, 1, 2);
    s->ShowPerfectEffect(side, 1, 2);
    s->HideMissEffect(side);
  }
  s->PlaySkillEffect(8);
  s->UpdateLearnTips(9000);
  s->ShowRolePanel(true, true);
  s->ShowRolePanel(false, true);
  s->PlayReviveEffect();
  s->ShowNoDeathEffect();
  s->ShowAllCombo();
  EXPECT_FALSE(s->IsAllComboShown());
  s->PlayStartEffect();
  s->PlayBloodEffect();
  s->ClearItemSlots();
  Frames(2);
  stage_->tapRecords.clear();
}

// ---------------------------------------------------------------------------
// Slots

TEST_F(PaPaHud, ItemSlotsFillInCounterOrder) {
  // The first item has no count and takes no slot, so the second item moves up into slot 1 with
  // icon 102 and the third into slot 2 with icon 122. Slot 3 stays hidden with value 0.
  items_.playCounts = {0, 5, 1};
  PaPaGameUIImpl* s = Screen();
  EXPECT_TRUE(s->m_picItem1->Visible);
  EXPECT_EQ(s->m_picItem1->UserValue, 102);
  EXPECT_TRUE(s->m_pBtnItenNum1->Visible);
  EXPECT_EQ(s->m_pBtnItenNum1->Text, L"5");
  EXPECT_TRUE(s->m_picItem2->Visible);
  EXPECT_EQ(s->m_picItem2->UserValue, 122);
  EXPECT_FALSE(s->m_pBtnItenNum2->Visible) << "the third item is a flag, not a count";
  EXPECT_FALSE(s->m_picItem3->Visible);
  EXPECT_EQ(s->m_picItem3->UserValue, 0);
  s->ClearItemSlots();
  EXPECT_EQ(s->m_picItem1->UserValue, 0);
}

// Follows one screen through three states: slots chosen by charge, only the timed skill left, and
// that skill's last second of cool-down.
TEST_F(PaPaHud, SkillSlotsTheirCoolDownAndTheCrossedEffects) {
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  role_.has = true;
  // Type 1 is no slot skill; four showable ones with charges: the first three.
  role_.skillTypes = {1, 9, 8, 10, 13};
  // Four different charges, so a number drawn in the wrong slot would show. Slot 2 holds type 8,
  // whose charge is missToGreat, and therefore reads 2.
  skills->greatToPerfect = 1;
  skills->missToGreat = 2;
  skills->autoHit = 3;
  skills->missToGreatLate = 4;
  PaPaGameUIImpl* s = Screen();
  EXPECT_EQ(s->m_picSkill1->UserValue, 9);
  EXPECT_EQ(s->m_picSkill2->UserValue, 8);
  EXPECT_EQ(s->m_picSkill3->UserValue, 10);
  EXPECT_EQ(s->m_pBtnSkillNum2->Text, L"2");
  // The second slot's skill plays the third slot's picture.
  s->PlaySkillEffect(8);
  EXPECT_TRUE(s->m_picEffectSkill3->Visible);
  EXPECT_FALSE(s->m_picEffectSkill2->Visible);
  // The crossing works the other way too: type 10 sits in slot 3 and plays the picture of slot 2.
  s->PlaySkillEffect(10);
  EXPECT_TRUE(s->m_picEffectSkill2->Visible);
  s->PlaySkillEffect(17);
  EXPECT_FALSE(s->m_picEffectSkill1->Visible) << "no slot holds it";

  // Charges all spent, but the timed skill: only it, without shade or number.
  skills->greatToPerfect = skills->missToGreat = skills->autoHit = skills->missToGreatLate = 0;
  // Types 9 and 8 have no charges left and drop out. Type 16 needs none, so it moves from second
  // place in the list to the first slot.
  role_.skillTypes = {9, 16, 8};
  // A period of 0 means there is no cool-down to wait for, hence neither shade nor number.
  skills->timedSkillPeriod = 0;
  s->RefreshSkillSlots();
  EXPECT_EQ(s->m_picSkill1->UserValue, 16);
  EXPECT_FALSE(s->m_picSkill2->Visible);
  EXPECT_FALSE(s->m_shade1->Visible);
  EXPECT_FALSE(s->m_lblCD1->Visible);

  // One second left: "1" and the shade on the next frame; at 0 both go.
  skills->timedSkillPeriod = 5;
  // The period is in seconds and the clock in milliseconds: 5 s after a last use at 0 is 5000, and
  // at 4000 there are 1000 ms left, shown as 1. At 5000 nothing is left.
  skills->timedSkillLast = 0;
  skills->clock = 4000;
  s->RefreshSkillSlots();
  EXPECT_TRUE(s->m_shade1->Visible);
  EXPECT_FALSE(s->m_lblCD1->Visible) << "the number waits for the frame";
  // The per-frame update works only while the PaPa stage is current, so the number could not
  // appear without this line.
  game->currentStage = stage_;
  s->Update(16);
  EXPECT_TRUE(s->m_lblCD1->Visible);
  EXPECT_EQ(s->m_lblCD1->Text, L"1");
  EXPECT_TRUE(s->m_shade1->Visible);
  skills->clock = 5000;
  s->Update(16);
  EXPECT_FALSE(s->m_lblCD1->Visible);
  EXPECT_FALSE(s->m_shade1->Visible);
}

TEST_F(PaPaHud, NoSkillsOutsideTheSkillModeOrWithoutARole) {
  role_.skillTypes = {8};
  // The charge is there from the start, so in the first check the missing role is the only thing
  // that keeps the slot empty, and in the second the play mode is.
  GamePlay::SkillEffectState::GetInstance()->missToGreat = 1;
  PaPaGameUIImpl* s = Screen();
  EXPECT_FALSE(s->m_picSkill1->Visible) << "no role";
  role_.has = true;
  GamePlay::SkillEffectState::GetInstance()->playMode = GamePlay::kPlayPaPaTutorial;
  s->RefreshSkillSlots();
  EXPECT_FALSE(s->m_picSkill1->Visible) << "not the skill mode";
}

// ---------------------------------------------------------------------------
// Life, tips, judgement-change and finger effects

TEST_F(PaPaHud, LifeSegmentsByTheHpRatio) {
  PaPaGameUIImpl* s = Screen();
  // The lit count is the HP ratio times 23, rounded down: 99 of 100 gives 22.77 and so 22, 50
  // gives 11.5 and so 11. More than the maximum stays at 23, a negative HP gives 0, and a maximum
  // of 0 also gives 0.
  const struct {
    int32_t hp, maxHp;
    int lit;
  } cases[] = {{100, 100, 23}, {150, 100, 23}, {99, 100, 22}, {50, 100, 11}, {0, 100, 0}, {-5, 100, 0}, {10, 0, 0}};
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  for (const auto& c : cases) {
    play->hp = c.hp;
    play->maxHp = c.maxHp;
    s->ShowLife();
    EXPECT_EQ(Lit(s), c.lit) << c.hp << "/" << c.maxHp;
  }
  EXPECT_TRUE(s->PicLife0->Visible == false);
  // 5 of 100 gives 1.15, so exactly one segment is lit, and this shows at which end the row
  // begins.
  play->hp = 5;
  play->maxHp = 100;
  s->ShowLife();
  EXPECT_TRUE(s->PicLife0->Visible) << "the first segment lights first";
  EXPECT_FALSE(s->PicLife1->Visible);
}

// Each row is a song time in milliseconds with the tip and alpha expected then. The rows sit on
// the edges of the timetable: 8079 shows nothing, and 8080 shows tip 1 at one thousandth of full
// alpha.
TEST_F(PaPaHud, TutorialTipsFollowTheTimetable) {
  PaPaGameUIImpl* s = Screen();
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  const struct {
    int32_t t;
    int tip;  // 0: none
    float alpha;
  } cases[] = {{6078, 6, 0.0f}, {8079, 0, 0}, {8080, 1, 0.001f}, {10000, 1, 1.0f}, {12579, 1, 0.5f}, {45080, 0, 0}};
  for (const auto& c : cases) {
    // Hides the tip of the case before, so a case without a tip cannot pass or fail because of an
    // old one.
    s->ResetScreen();
    s->UpdateLearnTips(c.t);
    EXPECT_EQ(s->LearnTip1->Visible, c.tip != 0) << c.t;
    EXPECT_EQ(s->LearnTip2->Visible, c.tip != 0) << c.t;
    if (c.tip == 0) continue;
    // Each tip uses two neighbouring texts, heading and line. Tip 1 has 940 and 941, tip 6 has 950
    // and 951.
    EXPECT_EQ(s->LearnTip1->Text, config->GetTableTextW(940 + 2 * (c.tip - 1))) << c.t;
    EXPECT_EQ(s->LearnTip2->Text, config->GetTableTextW(941 + 2 * (c.tip - 1))) << c.t;
    EXPECT_NEAR(s->LearnTip1->Alpha, c.alpha, 1e-6) << c.t;
    EXPECT_NEAR(s->LearnTip2->Alpha, c.alpha, 1e-6) << c.t << ": the line fades with its heading";
  }
  // If the table were not loaded, the comparisons above would match empty text with empty text and
  // still pass. This line rules that out.
  EXPECT_NE(config->GetTableTextW(951), L"") << "the tips are in the text table";
}

TEST_F(PaPaHud, JudgementChangesBySideAndFingersByTouchSlot) {
  PaPaGameUIImpl* s = Screen();
  // Sides are 0 and 1, drawn by the controls numbered 1 and 2. A side of 2 or -1 has no control
  // and has to be ignored, not used as an index.
  s->ShowMissEffect(2, 300, 200);
  s->ShowGreatEffect(-1, 300, 200);
  for (MYUI::Picture* p : {s->PictureMissEff1, s->PictureMissText1, s->PictureMissEff2, s->PictureMissText2,
                           s->PictureGreatEff1, s->PictureGreatEff2})
    EXPECT_FALSE(p->Visible) << p->name;
  // The fractions are chosen to tell cutting from rounding: 300.7 has to end at 300, where
  // rounding would give 301.
  s->ShowPerfectEffect(1, 300.7f, 200.2f);
  EXPECT_TRUE(s->PictureMissPerfectEff2->Visible);
  EXPECT_TRUE(s->PictureGreatText2->Visible) << "the perfect effect borrows the great text";
  EXPECT_EQ(s->PictureMissPerfectEff2->Position.x, 300);
  EXPECT_EQ(s->PictureMissPerfectEff2->Position.y, 200);
  s->HidePerfectEffect(1);
  EXPECT_FALSE(s->PictureMissPerfectEff2->Visible);
  EXPECT_FALSE(s->PictureGreatText2->Visible);

  game->currentStage = stage_;
  // The record with touch id 4 comes first, so the walk has to pass over it and still reach the
  // next one. Touch id 1 belongs to PicEmptyEffect2, as ids count from 0.
  stage_->tapRecords.emplace_back(4, 0, int16_t{400}, int16_t{300});
  stage_->tapRecords.emplace_back(1, 0, int16_t{120}, int16_t{330});
  s->Update(16);
  EXPECT_FALSE(s->PicEmptyEffect1->Visible);
  EXPECT_TRUE(s->PicEmptyEffect2->Visible);
  EXPECT_EQ(s->PicEmptyEffect2->Position.x, 120);
  EXPECT_EQ(s->PicEmptyEffect2->Position.y, 330);
  EXPECT_FALSE(s->PicEmptyEffect3->Visible);
  EXPECT_FALSE(s->PicEmptyEffect4->Visible) << "touch id 4 has no finger effect";
  stage_->tapRecords.clear();
  s->Update(16);
  EXPECT_FALSE(s->PicEmptyEffect2->Visible) << "a lifted finger's effect goes";
  // Outside the PaPa play nothing is walked.
  game->currentStage = nullptr;
  stage_->tapRecords.emplace_back(0, 0, int16_t{1}, int16_t{1});
  s->Update(16);
  EXPECT_FALSE(s->PicEmptyEffect1->Visible);
  stage_->tapRecords.clear();
}

// ---------------------------------------------------------------------------
// Role panel

TEST_F(PaPaHud, TheRolePanelSlidesInAndOutWithItsEvents) {
  role_.has = true;
  role_.name = L"Mira";
  role_.properties = {{8, 3}};
  role_.texts = {{8, {L"Miss catch", L"+3"}}};
  // The panel needs the skill state's own role flag as well as the role view, so both are set.
  GamePlay::SkillEffectState::GetInstance()->hasRole = true;
  lbtest::EventRecorder events;
  PaPaGameUIImpl* s = Screen();
  // Throws away the events posted while the screen opened, so the later checks see only those of
  // the slide.
  events.Take();
  s->ShowRolePanel(true, true);
  EXPECT_TRUE(s->picMask->Visible);
  EXPECT_EQ(s->Panel1->Position.x, -800);
  EXPECT_EQ(s->Panel1->Position.y, 236);
  EXPECT_EQ(s->Label7->Text, L"Mira");
  EXPECT_EQ(s->Label8->Text, L"Miss catch ");
  EXPECT_EQ(s->Label9->Text, L"+3");
  EXPECT_FALSE(s->Label11->Visible) << "one skill to show";
  // The slide takes 500 ms, so after 499 no event may have come. The next millisecond completes
  // it, and the step of 0 ms gives the tween manager one more pass in which to report the end.
  TweenManager::GetInstance()->Update(499);
  EXPECT_TRUE(events.Take().empty());
  TweenManager::GetInstance()->Update(1);
  TweenManager::GetInstance()->Update(0);
  EXPECT_EQ(events.Take(), std::vector<int>{GameEvent::kStartPanelIn});
  EXPECT_EQ(s->Panel1->Position.x, 244);
  // The first argument keeps the panel and its mask shown, the second picks the direction. With
  // false the panel starts from its resting place at 244 and slides back to -800.
  s->ShowRolePanel(true, false);
  EXPECT_EQ(s->Panel1->Position.x, 244);
  TweenManager::GetInstance()->Update(500);
  TweenManager::GetInstance()->Update(0);
  EXPECT_EQ(events.Take(), std::vector<int>{GameEvent::kStartPanelOut});
  EXPECT_EQ(s->Panel1->Position.x, -800);
  // With false as the first argument the panel is put away at once, mask included, and no slide is
  // awaited.
  s->ShowRolePanel(false, true);
  EXPECT_FALSE(s->picMask->Visible);
}

// Stage 33: its entry lays the layer over the scene with the item page;
// events 11, 12 and 13 bring the panel in, hold it 3000 ms, and out.
TEST_F(PaPaHud, TheStageDrivesThePanelByItsEvents) {
  role_.has = true;
  role_.name = L"Mira";
  game->ChangeStage(StageId::kPaPaGame);
  GamePlay::PaPaGameUILayer* layer = stage_->GetLayer();
  ASSERT_NE(layer, nullptr);
  PaPaGameUIImpl* s = layer->GetGamingScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Visible);
  EXPECT_TRUE(layer->active);
  // Stands for the buy button of the item page and starts the chain of panel events. From here on
  // the test only lets frames pass.
  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
  StageFrame(16);
  EXPECT_TRUE(s->picMask->Visible);
  // 40 frames of 16 ms are 640 ms, past the 500 ms slide but well inside the 3000 ms hold.
  for (int i = 0; i < 40; ++i) StageFrame(16);
  EXPECT_EQ(s->Panel1->Position.x, 244) << "in after 500 ms";
  EXPECT_TRUE(stage_->roleCountdownRunning);
  // Another 2400 ms bring the total to about 3050. The hold began at about 500 and so ends at
  // about 3500, which leaves the panel still in place.
  for (int i = 0; i < 150; ++i) StageFrame(16);
  EXPECT_EQ(s->Panel1->Position.x, 244) << "held for 3000 ms";
  // A further 1280 ms go past 4000, the sum of slide in, hold and slide out.
  for (int i = 0; i < 80; ++i) StageFrame(16);
  EXPECT_EQ(s->Panel1->Position.x, -800);
  EXPECT_FALSE(s->picMask->Visible);
  EXPECT_EQ(items_.playMessages, 1) << "the play-start request goes after the slide out";
  // Leaving tears the layer down.
  game->ChangeStage(StageId::kPaPaLoading);
  EXPECT_FALSE(layer->active);
  EXPECT_FALSE(s->Visible);
}

// ---------------------------------------------------------------------------
// The layer

class PaPaLayer : public PaPaHud {
 protected:
  // The layer here belongs to the fixture and not to the stage. Tests can therefore call its
  // methods directly, and have to call its Update themselves.
  void SetUp() override {
    PaPaHud::SetUp();
    if (IsSkipped()) return;
    layer_ = std::make_unique<GamePlay::PaPaGameUILayer>();
    layer_->Init();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Teardown comes before the release of the layer, and the board count is checked before the
      // base fixture starts changing the stage, so a board left over can only be the layer's.
      layer_->Teardown();
      layer_.reset();
      EXPECT_EQ(Flash::Stage::GetInstance()->GetChildCount(), boardsBefore_) << "every board was released";
    }
    PaPaHud::TearDown();
  }
  PaPaGameUIImpl* S() const { return layer_->GetGamingScreen(); }
  std::unique_ptr<GamePlay::PaPaGameUILayer> layer_;
};

TEST_F(PaPaLayer, WillLevelUpOnceNearTheNextLevelAndClearedByADropOrALevel) {
  // Level 2 runs from 36 to 71 points; 72 is level 3.
  layer_->SetPoints(40, false);
  EXPECT_EQ(layer_->level, 2);
  EXPECT_EQ(StarsShown(S()), 2);
  // The notice starts three points before the next level. With level 3 at 72, 68 is four short and
  // shows nothing, while 69 is three short and shows it.
  layer_->SetPoints(68, true);
  EXPECT_FALSE(S()->PicWillLevelUp->Visible) << "four points short";
  layer_->SetPoints(69, true);
  EXPECT_TRUE(S()->PicWillLevelUp->Visible);
  EXPECT_EQ(layer_->nearLevel, 3);
  EXPECT_EQ(S()->PicWillLevelUp->Position.x, S()->starBaseX[2] + 21);
  // Hidden by hand, so that the next gain would have to show it again. It does not, because
  // nearLevel already holds 3.
  S()->HideWillLevelUp();
  layer_->SetPoints(70, true);
  EXPECT_FALSE(S()->PicWillLevelUp->Visible) << "shown once";
  // 65 is outside the last three points, so nearLevel returns to 0. That is why 70 can show the
  // notice a second time.
  layer_->SetPoints(65, true);
  EXPECT_EQ(layer_->nearLevel, 0) << "a drop clears it";
  layer_->SetPoints(70, true);
  EXPECT_TRUE(S()->PicWillLevelUp->Visible);
  layer_->SetPoints(72, true);
  EXPECT_EQ(layer_->nearLevel, 0) << "a new level clears it";
  EXPECT_FALSE(S()->PicWillLevelUp->Visible);
}

TEST_F(PaPaLayer, StarsOfAGainedLevelWaitForItsAnimationALostOneGoesAtOnce) {
  layer_->SetPoints(40, false);
  // The level changes at once, but with animation asked for, the third star is held back until the
  // level-up picture has finished.
  layer_->SetPoints(80, true);
  EXPECT_EQ(layer_->level, 3);
  EXPECT_TRUE(S()->PicLevelUp->Visible);
  EXPECT_EQ(StarsShown(S()), 2) << "the new star waits";
  layer_->Update(16);
  EXPECT_EQ(StarsShown(S()), 2);
  // StageFrame advances the picture and the layer's own Update then notices its end. The limit of
  // 120 frames, just under two seconds, makes an animation that never ends fail the test instead
  // of hanging it.
  for (int i = 0; i < 120 && S()->PicLevelUp->Visible; ++i) {
    StageFrame(16);
    layer_->Update(16);
  }
  EXPECT_FALSE(S()->PicLevelUp->Visible);
  EXPECT_EQ(StarsShown(S()), 3);
  // A fall from level 3 to level 1 has no animation to wait for, so the stars go inside this call.
  layer_->SetPoints(10, true);
  EXPECT_EQ(StarsShown(S()), 1) << "fewer stars at once";
  // Levels outside 1 to 5 are ignored.
  layer_->PlayLevelUp(6);
  layer_->ShowWillLevelUp(0);
  EXPECT_FALSE(S()->PicLevelUp->Visible);
  EXPECT_FALSE(S()->PicWillLevelUp->Visible);
}

TEST_F(PaPaLayer, ScoresStayCentredOnTheirRow) {
  const auto& boards = layer_->ScoreBoards();
  // One score for each length from one to seven digits, and 0, which still has to show one digit.
  for (const int32_t score : {0, 7, 42, 123, 9876, 12345, 123456, 1234567}) {
    layer_->ShowScore(score);
    const std::string digits = std::to_string(score);
    const int n = static_cast<int>(digits.size());
    int left = INT_MAX, right = INT_MIN;
    // Digits beyond the score's length are hidden and left out of the edges. For 42 only boards 0
    // and 1 count, with frames 112 and 110.
    for (int i = 0; i < GamePlay::PaPaGameUILayer::kScoreDigits; ++i) {
      GamePlay::GameBoard* b = boards[static_cast<size_t>(i)];
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->visible != 0, i < n) << score << " digit " << i;
      if (i >= n) continue;
      EXPECT_EQ(b->frameIndex, 108 + (digits[static_cast<size_t>(i)] - '0')) << score;
      EXPECT_FLOAT_EQ(b->scaleX, 0.5f);
      float w = 0, h = 0;
      b->GetScaledSize(w, h);
      EXPECT_EQ(b->localY, static_cast<int32_t>(35 - h / 2));
      left = std::min(left, b->localX);
      right = std::max(right, b->localX + static_cast<int32_t>(w) - 2);
    }
    // The row is centred on x 805 whatever its length. One pixel is allowed because board
    // positions are whole numbers.
    EXPECT_NEAR((left + right) / 2.0, 805, 1.0) << score;
  }
  // A score beyond seven digits shows the largest seven-digit one; a
  // negative one changes nothing.
  layer_->ShowScore(123456789);
  // Frame 117 is 108 plus 9, so all seven boards show a nine.
  for (const GamePlay::GameBoard* b : boards) EXPECT_EQ(b->frameIndex, 117);
  layer_->ShowScore(-1);
  EXPECT_EQ(layer_->score, 9999999);
  layer_->SetScoreVisible(false);
  for (const GamePlay::GameBoard* b : boards) EXPECT_EQ(b->visible, 0);
  layer_->SetScoreVisible(true);
  // The seventh board comes back because the score is still 9999999. Hiding the boards did not
  // change the score.
  EXPECT_EQ(boards[6]->visible, 1);
}

TEST_F(PaPaLayer, HpProgressAndCountdown) {
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  EXPECT_EQ(Lit(S()), 23) << "Init shows the full HP";
  play->hp = 50;
  layer_->SetHp(50);
  EXPECT_EQ(Lit(S()), 11);
  // The play state is moved to 10 so that a refused call can be told from an accepted one: a
  // redraw would now light 2 segments, while an ignored value leaves the 11 from before.
  play->hp = 10;
  for (const int32_t bad : {-1, 101}) layer_->SetHp(bad);
  EXPECT_EQ(Lit(S()), 11) << "a negative HP or one above the maximum is ignored";
  EXPECT_EQ(layer_->shownHp, 50);

  // The bar is 960 wide when full. Half gives a width and a position of 480, and 1.7 is held at 1,
  // so both stop at 960 with the marker 13 pixels to the left, at 947.
  layer_->SetProgress(0.5f);
  EXPECT_EQ(layer_->ProgressBar()->localX, 480);
  EXPECT_EQ(layer_->ProgressBar()->width, 480);
  layer_->SetProgress(1.7f);
  EXPECT_EQ(layer_->ProgressBar()->localX, 960);
  EXPECT_EQ(layer_->ProgressBar()->width, 960);
  EXPECT_EQ(layer_->ProgressBar()->localY, 2);
  EXPECT_EQ(layer_->ProgressMarker()->localX, 947);
  EXPECT_EQ(layer_->ProgressMarker()->localY, -2);

  EXPECT_FALSE(layer_->IsCountdownShown());
  // The board's frame index is the number passed in, so 2 shows frame 2 and 0 shows frame 0.
  layer_->ShowCountdown(2);
  ASSERT_NE(layer_->CountdownBoard(), nullptr);
  EXPECT_TRUE(layer_->IsCountdownShown());
  EXPECT_EQ(layer_->CountdownBoard()->localX, 443);
  EXPECT_EQ(layer_->CountdownBoard()->localY, 320);
  EXPECT_EQ(layer_->CountdownBoard()->frameIndex, 2);
  layer_->ShowCountdown(0);
  EXPECT_EQ(layer_->CountdownBoard()->frameIndex, 0);
  layer_->RemoveCountdownBoard();
  EXPECT_FALSE(layer_->IsCountdownShown());
}

TEST_F(PaPaLayer, TeardownThenInitReusesTheWindowsAndLeavesNoBoard) {
  PaPaGameUIImpl* screen = S();
  layer_->ShowPausePopup();
  PaPaGamePauseUIImpl* pause = layer_->GetPausePopup();
  ASSERT_NE(pause, nullptr);
  layer_->ShowCountdown(1);
  layer_->ShowScore(55);
  // Taken while the countdown is up. The second Init does not bring the countdown back, which is
  // why one less is expected further down.
  const int attached = Flash::Stage::GetInstance()->GetChildCount();
  layer_->Teardown();
  EXPECT_FALSE(layer_->active);
  EXPECT_FALSE(screen->Visible);
  EXPECT_FALSE(pause->Visible);
  EXPECT_EQ(Flash::Stage::GetInstance()->GetChildCount(), boardsBefore_) << "every board of the play went";
  // Nothing drawn while inactive.
  layer_->ShowScore(7);
  layer_->ShowCountdown(1);
  EXPECT_EQ(layer_->CountdownBoard(), nullptr);
  layer_->Init();
  // The same pointers come back: Teardown only hides the two windows, while the boards are
  // released and made again.
  EXPECT_EQ(layer_->GetGamingScreen(), screen);
  EXPECT_EQ(Flash::Stage::GetInstance()->GetChildCount(), attached - 1) << "the same boards anew, no countdown";
  layer_->ShowPausePopup();
  EXPECT_EQ(layer_->GetPausePopup(), pause);
}

// In the tutorial the layer makes the pointing hands instead of showing the
// item page, runs the tips every frame and drops the hands at teardown.
TEST_F(PaPaLayer, TheTutorialHasHandsAndTipsAndNoItemPage) {
  // Counts how often the item page is asked for, which the shared fake does not need to do.
  class CountingItems : public lbtest::FakeItems {
   public:
    void ShowItemPage() override { ++shown; }
    int shown = 0;
  } items;
  GamePlay::SetPlayItemView(&items);
  // SetUp has already run Init outside the tutorial. The layer has to be taken down and the flag
  // set before the next Init, since that is where it chooses between the hands and the item page.
  layer_->Teardown();
  EXPECT_EQ(layer_->GuidePointer(), nullptr);
  game->tutorialRunning = true;
  layer_->Init();
  EXPECT_EQ(items.shown, 0);
  EXPECT_NE(layer_->GuidePointer(), nullptr);
  // One step takes the song clock to 8080 ms, the first moment at which tip 1 is visible.
  layer_->Update(8080);
  EXPECT_TRUE(S()->LearnTip1->Visible);
  EXPECT_EQ(S()->LearnTip1->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(940));
  layer_->Teardown();
  EXPECT_EQ(layer_->GuidePointer(), nullptr);
  game->tutorialRunning = false;
  layer_->Init();
  EXPECT_EQ(items.shown, 1) << "outside the tutorial the item page opens";
  // The counting view is local to this test, so the fixture's view goes back before it ends and
  // the global pointer is not left on a dead object.
  GamePlay::SetPlayItemView(&items_);
}

TEST_F(PaPaLayer, SavedJudgementsOfTheSceneReachTheScreen) {
  // Init makes the layer the current target for judgements, so code that knows only this global
  // reaches the same screen as the test.
  ASSERT_EQ(GamePlay::CurrentPaPaJudgeLayer(), layer_.get());
  GamePlay::CurrentPaPaJudgeLayer()->ShowGreatEffect(0, 210, 330);
  EXPECT_TRUE(S()->PictureGreatEff1->Visible);
  EXPECT_EQ(S()->PictureGreatText1->Position.x, 210);
  GamePlay::CurrentPaPaJudgeLayer()->HideGreatEffect(0);
  EXPECT_FALSE(S()->PictureGreatEff1->Visible);
}

// ---------------------------------------------------------------------------
// Icons

class Requester : public GamePlay::DownResultHandler {
 public:
  // Only the object's identity matters here, as the owner of the other downloads. What arrives for
  // it is of no interest.
  void OnFinish(const std::string&) override {}
};

TEST_F(PaPaHud, EveryMissingIconIsFetchedAndOnlyTheSlotThatHoldsItShowsIt) {
  // The icon addresses are built from the configured song resource address, so the configuration
  // has to be loaded before the screen asks for icons.
  ASSERT_TRUE(GamePlay::GameConfig::GetInstance()->LoadAll()) << "the song resource address";
  lbtest::FakePlatformDownloader platform;
  GamePlay::DownloadManager* downloads = GamePlay::DownloadManager::GetInstance();
  downloads->SetPlatformForTesting(&platform);
  downloads->ResetForTesting();
  // Another screen's downloads: one running, one waiting.
  Requester other;
  downloads->AddRequest("http://127.0.0.1/a.png", "a.png", "res", &other, 0, 1, 0, 0);
  downloads->AddRequest("http://127.0.0.1/b.png", "b.png", "res", &other, 0, 1, 0, 0);
  // One update starts the first request and leaves the second waiting. The waiting one is what the
  // screen's own requests must not push out.
  downloads->Update(16);
  const size_t waiting = downloads->QueuedCount(0);
  ASSERT_GT(waiting, 0u);
  // Two items are held and neither icon is in the cache, which makes two requests. They go to
  // queue 1, so queue 0 can be checked apart from them.
  items_.playCounts = {1, 2, 0};
  PaPaGameUIImpl* s = Screen();
  EXPECT_EQ(downloads->QueuedCount(1), 2u) << "both missing icons are queued";
  EXPECT_EQ(downloads->QueuedCount(0), waiting) << "the other screen's waiting download stays";
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), "stop"), 0) << "nothing was cancelled";
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "icon/item/";

  // Names that are not "<digits>.png" are logged and ignored.
  const auto stored = [&](int32_t id) {
    // Builds a plain 64 by 64 picture and stores it where a finished download would leave it. The
    // slot still changes only when OnFinish is called with the name.
    lb::FrameImage image;
    image.width = image.height = 64;
    image.rgba.assign(size_t{64} * 64 * 4, 0xC0);
    const std::string dir = GamePlay::DownloadFile::CachesResRoot() + "/icon/item";
    lb::MakeDirs(dir);
    EXPECT_TRUE(lb::WritePng(dir + "/" + std::to_string(id) + ".png", image));
  };
  stored(101);
  const MYUI::ImageRef before = s->m_picItem1->BackImageA;
  // Each name breaks the pattern in its own way: no dot, no digits, a letter in front, another
  // extension, a space inside, and a number too large for 32 bits. Picture 101 is already stored,
  // so a parser that is too lenient would show it and fail.
  for (const char* name : {"png", ".png", "x101.png", "101.jpg", "1 01.png", "99999999999.png"}) {
    const unsigned lines = lb::LogLineCount();
    s->OnFinish(name);
    EXPECT_EQ(s->m_picItem1->BackImageA.frame, before.frame) << name;
    EXPECT_GE(lb::LogLineCount(), lines + 2) << name << ": the arrival and the refusal are logged";
  }
  s->OnFinish("101.png");
  EXPECT_EQ(s->m_picItem1->BackImageA.FrameSize().width, 64) << "the arrived icon shows in its slot";

  // The slot changed before 102 arrived: it shows nowhere.
  items_.playCounts = {1, 0, 0};
  // Item 102 leaves slot 2 while its icon is still on the way. On arrival the slots are compared
  // by the icon they hold now, not by the one that was requested.
  s->RefreshItems();
  stored(102);
  const MYUI::ImageRef second = s->m_picItem2->BackImageA;
  s->OnFinish("102.png");
  EXPECT_EQ(s->m_picItem2->BackImageA.frame, second.frame);
  EXPECT_EQ(s->m_picItem1->UserValue, 101);

  // A file that does not decode, or a failed download, keeps the picture.
  const MYUI::ImageRef shown = s->m_picItem1->BackImageA;
  // Writes over the stored icon 101, the one in slot 1, so a new load finds a file that cannot be
  // decoded.
  data_.Write("Library/Caches/res/icon/item/101.png", "not a picture");
  // Runs the same check through three member pointers: an arrival with a broken file and the two
  // kinds of failure. Each has to log something and leave the old picture standing.
  for (void (PaPaGameUIImpl::*outcome)(const std::string&) :
       {&PaPaGameUIImpl::OnFinish, &PaPaGameUIImpl::OnError, &PaPaGameUIImpl::OnFileError}) {
    const unsigned lines = lb::LogLineCount();
    (s->*outcome)("101.png");
    EXPECT_EQ(s->m_picItem1->BackImageA.frame, shown.frame);
    EXPECT_GT(lb::LogLineCount(), lines);
  }
  // The requester is local, and the manager still holds it for its two downloads, so it has to be
  // taken out before it goes out of scope.
  downloads->RemoveListener(&other);
}

// ---------------------------------------------------------------------------
// The pause popup

class PaPaPause : public PaPaHud {
 protected:
  void SetUp() override {
    PaPaHud::SetUp();
    if (IsSkipped()) return;
    SetAlertPresenter(&alerts_);
    NativeAlert::ResetForTesting();
    popup_ = PaPaGamePauseUI::Create();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The presenter is a member of this fixture, so the global pointer to it is cleared before
      // the fixture goes.
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    PaPaHud::TearDown();
  }
  // Brings the one popup up again for a mode and a stage. The stage is made current directly and
  // not entered, so no entry code runs, and the records are cleared last, so Sounds() afterwards
  // holds only what the press caused.
  void Open(int mode, int stage = StageId::kPaPaGame) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    game->currentStage = game->FindStage(stage);
    popup_->LoadSpriteSets();
    popup_->SetVisible(true);
    popup_->Rise();
    popup_->FillTexts();
    Frames(2);
    ClearRecords();
  }
  std::wstring Text(int id) const { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  lbtest::RecordingPresenter alerts_;
  PaPaGamePauseUIImpl* popup_ = nullptr;
};

TEST_F(PaPaPause, SevenControlsAndTheTextsByPlayMode) {
  EXPECT_EQ(MYUI::UnboundNames<PaPaGamePauseUI>(*popup_, PaPaGamePauseUI::Bindings()), std::vector<std::string>{});
  EXPECT_FALSE(popup_->Visible) << "made hidden";
  // Label 3 reads text 81 in modes 1 and 8 and text 959 in the others. The energy mark follows the
  // cost switch in modes 0, 1, 7 and 8, shows regardless of it in mode 5, and stays hidden in 2, 3
  // and 6.
  const struct {
    int mode;
    int label3;
    bool markWhenCharged, markWhenFree;
  } cases[] = {{0, 959, true, false}, {1, 81, true, false},  {8, 81, true, false}, {5, 959, true, true},
               {7, 959, true, false}, {3, 959, false, false}, {6, 959, false, false}, {2, 959, false, false}};
  for (const auto& c : cases) {
    for (const bool charged : {true, false}) {
      shop_.costOn = charged;
      Open(c.mode);
      EXPECT_EQ(popup_->Label3->Text, Text(c.label3)) << c.mode;
      EXPECT_EQ(popup_->Picture12->Visible, charged ? c.markWhenCharged : c.markWhenFree) << c.mode << charged;
      EXPECT_EQ(popup_->Label2->Text, Text(960));
      EXPECT_EQ(popup_->Label1->Text, Text(961));
      EXPECT_FALSE(popup_->Label3->CanPress) << "touches reach the buttons";
    }
  }
}

TEST_F(PaPaPause, QuitAndRetryLeadByModeAndEnergy) {
  // Modes 1, 3, 5 and 8 each have their own stage to return to, and the others listed all end at
  // stage 7.
  const struct {
    int mode, stage;
  } quits[] = {{1, 16}, {3, 22}, {5, 34}, {8, 57}, {0, 7}, {2, 7}, {6, 7}, {9, 7}, {10, 7}};
  for (const auto& q : quits) {
    Open(q.mode);
    ASSERT_TRUE(Press("Button2"));
    EXPECT_EQ(game->GetCurrentStageId(), q.stage) << q.mode;
    EXPECT_FALSE(popup_->Visible);
    // Leaving the play puts the title music back before the click sounds.
    EXPECT_EQ(Sounds(), (std::vector<int>{15, 2}));
  }
  // On the PaPa stage a retry ignores the play mode.
  for (const int mode : {5, 0, 6}) {
    Open(mode);
    ASSERT_TRUE(Press("Button3"));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading) << mode;
  }
  EXPECT_TRUE(alerts_.shown.empty());
  // The energy stays at 0 for the rest of this test, so the retries further down show which modes
  // care about it.
  shop_.energy = 0;
  Open(GamePlay::kPlayPaPa);
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  const GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  // The single alert has to carry all three texts, so they are searched for in the one recorded
  // line.
  for (const int text : {157, 76, 77})
    EXPECT_NE(alerts_.shown[0].find(config->GetTableText(text)), std::string::npos) << text;
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, 8) << "the no-energy alert";
  // Elsewhere by mode: without energy to the mode's information stage.
  Open(GamePlay::kPlayNormal, StageId::kLoading);
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  Open(GamePlay::kPlayRace, StageId::kLoading);
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  // A guild song and a novice play start again at once, energy or not.
  for (const int mode : {GamePlay::kPlayGuildSong, GamePlay::kPlayNovice}) {
    alerts_.shown.clear();
    // Opened on the song list and not on the loading stage, so arriving at kLoading proves that
    // the retry really changed the stage.
    Open(mode, StageId::kSelectSong);
    ASSERT_TRUE(Press("Button3"));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << mode;
    EXPECT_TRUE(alerts_.shown.empty()) << mode;
  }
}

TEST_F(PaPaPause, AMatchRefusesQuitAndRetryAndContinueResumes) {
  match_.matched = true;
  for (const auto& [button, text] : {std::pair{"Button2", 851}, std::pair{"Button3", 850}}) {
    Open(GamePlay::kPlayPaPa);
    ASSERT_TRUE(Press(button));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame) << button;
    EXPECT_TRUE(popup_->Visible) << "the popup stays, the game stays paused";
    EXPECT_EQ(Sounds(), std::vector<int>{2});
    const GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    ASSERT_FALSE(alerts_.shown.empty()) << button;
    // The recorded line has the title in square brackets, here empty, then the message, then its
    // one button in angle brackets.
    EXPECT_EQ(alerts_.shown.back(), "[] " + config->GetTableText(text) + " <" + config->GetTableText(1062) + ">");
    // Clears the alert that is still open, so the second button starts without one.
    NativeAlert::ResetForTesting();
  }
  Open(GamePlay::kPlayPaPa);
  // The size before the press shows that the resume line was added by it and is not an older
  // entry.
  const size_t before = log.size();
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(Sounds(), (std::vector<int>{12, 2}));
  EXPECT_FALSE(popup_->Visible);
  ASSERT_GT(log.size(), before);
  EXPECT_EQ(log.back().rfind("ResumePlay", 0), 0u) << log.back();
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(PaPaHud, PicturesOfTheHudThePanelAndThePause) {
  role_.has = true;
  role_.name = L"Mira";
  role_.skillTypes = {8, 9};
  role_.properties = {{8, 2}, {9, 1}};
  role_.texts = {{8, {L"Miss catch", L"+2"}}, {9, {L"Sharp ear", L"+1"}}};
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  skills->hasRole = true;
  skills->missToGreat = 2;
  skills->greatToPerfect = 1;
  items_.playCounts = {3, 0, 1};
  // The icons as a finished download leaves them.
  const std::string dir = GamePlay::DownloadFile::CachesResRoot() + "/icon/item";
  lb::MakeDirs(dir);
  // Icons for the two items and the two skills. A skill's icon number is 200 plus its type, so
  // types 8 and 9 use 208 and 209.
  for (const char* icon : {"101", "122", "208", "209"})
    data_.Write(std::string("Library/Caches/res/icon/item/") + icon + ".png",
                lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/icon/item/" + icon + ".png"));
  game->ChangeStage(StageId::kPaPaGame);
  // As if the server had let the play start: the screen refreshes only then.
  stage_->waiting = false;
  GamePlay::PaPaGameUILayer* layer = stage_->GetLayer();
  ASSERT_NE(layer, nullptr);
  PaPaGameUIImpl* s = layer->GetGamingScreen();
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  play->maxHp = 100;
  play->hp = 60;
  // 70 points are level 2, which runs from 36 to 71, and within three points of 72, so two stars
  // and the notice appear together.
  play->levelPoints = 70;
  play->score = 123456;
  stage_->tapRecords.emplace_back(0, 0, int16_t{600}, int16_t{420});
  layer->SetProgressVisible(true);
  for (int i = 0; i < 20; ++i) StageFrame(16);
  // 60 of 100 times 23 is 13.8, which is cut to 13.
  EXPECT_EQ(Lit(s), 13);
  EXPECT_EQ(StarsShown(s), 2);
  EXPECT_TRUE(s->PicWillLevelUp->Visible) << "70 points: two short of the third star";
  EXPECT_TRUE(s->PicEmptyEffect1->Visible);
  // 123456 has six digits, so board 5 is the last one in use and board 6 stays hidden.
  EXPECT_EQ(layer->ScoreBoards()[5]->visible, 1);
  EXPECT_EQ(layer->ScoreBoards()[6]->visible, 0);
  SaveScreen("papa_hud");
  const lb::FrameImage hud = Grab();

  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
  // 640 ms bring the panel to rest, so the saved picture does not catch it in the middle of its
  // slide.
  for (int i = 0; i < 40; ++i) StageFrame(16);
  EXPECT_EQ(s->Panel1->Position.x, 244);
  SaveScreen("papa_role_panel");

  stage_->Pause(true, true);
  for (int i = 0; i < 3; ++i) StageFrame(16);
  ASSERT_TRUE(layer->IsPausePopupShown());
  SaveScreen("papa_pause");
  // Compares the whole frame with the one kept from the plain HUD, so a popup that is open but
  // never drawn would be noticed if the rest looked the same.
  EXPECT_NE(Grab().rgba, hud.rgba);
  stage_->Resume();
  EXPECT_FALSE(layer->IsPausePopupShown());
  stage_->tapRecords.clear();
}

}  // namespace
