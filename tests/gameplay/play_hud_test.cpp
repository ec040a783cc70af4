// The play screen's own edge cases through its real layout: the pause
// button by play mode, the learning tips, the passing friend's drift, the
// super-time button's edges and the life effects; the skill and item slots,
// the super-time gauge and the slot icons from the caches or a download.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/play_views.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/gaming_ui.h"
#include "platform/clock.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/font.h"
#include "ui/progress_bar.h"
#include "ui/text_fit.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;

class PlayHudScreen : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    AddStage(StageId::kGame);
    game->ChangeStage(StageId::kGame);
    hud_ = GamingUI::Create();
    hud_->LoadSpriteSets();
    hud_->SetVisible(true);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->currentStage = nullptr;
      GamePlay::SetPlayRoleView(nullptr);
      GamePlay::SetPlayItemView(nullptr);
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      lb::SetTimeSourceForTesting(nullptr);
      GamePlay::PlayResult::GetInstance()->survivalClock[0] = 0;
      *GamePlay::SkillEffectState::GetInstance() = savedSkills_;
    }
    lbtest::ScreenTest::TearDown();
  }
  // A play of that mode with a role (its group-2 skills in order, with
  // their charges), the item counters and the super-time gauge as given.
  void Play(int mode) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    skills->gameKind = GamePlay::kGameKeyMode;
    skills->playMode = mode;
    GamePlay::SetPlayRoleView(&role_);
    GamePlay::SetPlayItemView(&items_);
  }
  // The picture the slot shows now.
  static const void* Shown(const MYUI::Picture* p) { return p->BackImageA.frame; }
  // A 64 x 64 icon stored where a finished download leaves it.
  std::string StoreIcon(int32_t id) {
    lb::FrameImage image;
    image.width = image.height = 64;
    image.rgba.assign(size_t{64} * 64 * 4, 0xC0);
    const std::string dir = GamePlay::DownloadFile::CachesResRoot() + "/icon/item";
    lb::MakeDirs(dir);
    const std::string path = dir + "/" + std::to_string(id) + ".png";
    EXPECT_TRUE(lb::WritePng(path, image));
    return path;
  }
  int Pauses() const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("PausePlay", 0) == 0; }));
  }
  GamePlay::GamingUIImpl* hud_ = nullptr;
  lbtest::FakeRoleSkills role_;
  lbtest::FakeItems items_;
  GamePlay::SkillEffectState savedSkills_ = *GamePlay::SkillEffectState::GetInstance();
};

TEST_F(PlayHudScreen, PauseButtonByMode) {
  game->playMode = GamePlay::kPlayTrial;
  hud_->ResetForPlay();
  Frames(2);
  ASSERT_TRUE(Press("ButtonPause"));
  EXPECT_EQ(Pauses(), 0) << "a trial song cannot be paused";
  game->playMode = GamePlay::kPlayNormal;
  ASSERT_TRUE(Press("ButtonPause"));
  EXPECT_EQ(Pauses(), 1);
  // Survival hides it and shows the seconds' text.
  game->playMode = GamePlay::kPlaySurvival;
  hud_->ResetForPlay();
  EXPECT_FALSE(hud_->ButtonPause->Visible);
  hud_->ShowPlayControls();
  EXPECT_FALSE(hud_->ButtonPause->Visible);
  EXPECT_EQ(hud_->LabelTimeTxt->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(812));
}

// The tutorial's tips read whole in their boxes: every shipped tip, and a
// tip twice as long as its box, which wraps at its words; the title and the
// tip under it never overlap.
TEST_F(PlayHudScreen, EveryTutorialTipWrapsWholeInItsBox) {
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  auto whole = [](MYUI::Label* label) {
    std::wstring cut;
    return !MYUI::CutTextToBox(label->Text, label->TextFont, label->BackTextDetail, label->GetInnerRect(),
                               label->TextSL, &cut);
  };
  auto lines = [](MYUI::Label* label) {
    const MYUI::Rect placed = MYUI::FontImpl::GetInstance()->MeasureText(
        label->Text, label->TextFont, label->BackTextDetail, label->GetInnerRect(), label->TextSL, label->TextAlign);
    return placed;
  };
  for (int32_t tip = 1; tip <= 4; ++tip) {
    hud_->ShowLearnTip(true, tip, 1.0f);
    EXPECT_EQ(hud_->LabelLearnTip2->Text, config->GetTableTextW(929 + 2 * tip));
    EXPECT_TRUE(whole(hud_->LabelLearnTip1)) << tip;
    EXPECT_TRUE(whole(hud_->LabelLearnTip2)) << tip;
  }
  hud_->ShowLearnTip(true, 3, 1.0f);
  Frames(2);
  SaveScreen("tutorial_tip_slide");
  // Bad input: twice as long as the box is wide.
  const std::wstring twice = config->GetTableTextW(933) + L" " + config->GetTableTextW(935);
  hud_->LabelLearnTip1->SetText(config->GetTableTextW(932) + L" " + config->GetTableTextW(934));
  hud_->LabelLearnTip2->SetText(twice);
  ASSERT_GT(MYUI::FontImpl::GetInstance()->GetTextWidth(twice, hud_->LabelLearnTip2->TextFont,
                                                        hud_->LabelLearnTip2->BackTextDetail),
            hud_->LabelLearnTip2->CurrentSize.width * 3 / 2);
  EXPECT_TRUE(whole(hud_->LabelLearnTip1));
  EXPECT_TRUE(whole(hud_->LabelLearnTip2));
  const MYUI::Point title = hud_->LabelLearnTip1->GetScreenPosition(), tip = hud_->LabelLearnTip2->GetScreenPosition();
  EXPECT_LE(title.y + lines(hud_->LabelLearnTip1).bottom, tip.y + lines(hud_->LabelLearnTip2).top)
      << "the title ends above the tip";
  Frames(2);
  SaveScreen("tutorial_tip_twice_as_long");
}

TEST_F(PlayHudScreen, LearnTipsFriendDriftSuperTimeEdgesAndLifeEffects) {
  hud_->ShowLearnTip(true, 3, 0.5f);
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(hud_->LabelLearnTip1->Text, config->GetTableTextW(934));
  EXPECT_EQ(hud_->LabelLearnTip2->Text, config->GetTableTextW(935));
  EXPECT_FLOAT_EQ(hud_->LabelLearnTip1->Alpha, 0.5f);
  // A new friend at (630, 20), then two 10 ms steps.
  const GamePlay::PassingFriend f{"friend-1", "Friend", 30};
  hud_->UpdatePassingFriend(f, 0);
  hud_->UpdatePassingFriend(f, 10);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.x, 630);
  EXPECT_NEAR(hud_->friendDriftX, 0.62f, 1e-5);
  EXPECT_NEAR(hud_->friendDriftY, 0.92f, 1e-5);
  hud_->UpdatePassingFriend(f, 10);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.x, 631);
  EXPECT_EQ(hud_->PanelSurvivePassFriend->Position.y, 21);
  EXPECT_NEAR(hud_->friendDriftX, 0.24f, 1e-5);
  EXPECT_NEAR(hud_->friendDriftY, 0.84f, 1e-5);
  // The super-time button's edges are outside it.
  MYUI::Button* super = hud_->ButtonUseSuperTime;
  super->SetVisible(true);
  Frames(1);
  const MYUI::Point at = super->GetScreenPosition();
  const float w = static_cast<float>(super->CurrentSize.width), h = static_cast<float>(super->CurrentSize.height);
  EXPECT_FALSE(hud_->IsInSuperTimeButton(static_cast<float>(at.x), at.y + h / 2));
  EXPECT_TRUE(hud_->IsInSuperTimeButton(at.x + 0.5f, at.y + h / 2));
  EXPECT_FALSE(hud_->IsInSuperTimeButton(at.x + w, at.y + h / 2));
  // An unknown recovery kind shows only the two base pictures.
  hud_->PlayLifeRecoverEffect(4);
  EXPECT_TRUE(hud_->PicEffectAddLife->Visible);
  EXPECT_TRUE(hud_->PicEffectBaseLife->Visible);
  for (MYUI::Picture* p : {hud_->PictureEffectLife50, hud_->PictureEffectLife100, hud_->PictureEffectLife150})
    EXPECT_FALSE(p->Visible);
}

// What the slots and the super-time group show, all at once.
struct SlotView {
  std::vector<int> skills;          // user value of each shown skill slot
  std::vector<std::wstring> skillBadges;  // count text of each shown badge, "" hidden
  bool timedShade = false;
  std::vector<int> items;
  std::vector<std::wstring> itemBadges;
  bool superButton = false;
  bool readyEffects = false;
  float bar = 0;
  bool superTimeStarted = false;
  bool operator==(const SlotView&) const = default;
};

void PrintTo(const SlotView& v, std::ostream* os) {
  *os << "skills";
  for (int s : v.skills) *os << ' ' << s;
  *os << " items";
  for (int i : v.items) *os << ' ' << i;
  *os << " button " << v.superButton << " ready " << v.readyEffects << " bar " << v.bar << " started "
      << v.superTimeStarted << " shade " << v.timedShade;
}

TEST_F(PlayHudScreen, SlotsFromTheRoleTheItemCountersAndTheGauge) {
  struct Case {
    const char* what;
    int mode;
    std::vector<int32_t> roleSkills;  // group-2 types in the role's order
    std::map<int, int32_t> charges;
    int32_t timedSecondsLeft;
    std::array<int32_t, 3> counters;
    int32_t gauge;
    bool startsBySelf;
    int32_t superLeft, superLength;
    SlotView expected;
  };
  const Case cases[] = {
      {"charged and timed skills; type 7 and an empty charge are not slots", GamePlay::kPlayFloor,
       {9, 7, 8, 16}, {{9, 2}, {8, 0}}, 0, {0, 0, 0}, 0, false, 0, 0,
       {{9, 16}, {L"2", L""}, false, {}, {}, false, false, 0, false}},
      {"a fourth eligible skill is not shown; a cooling timed skill is shaded", GamePlay::kPlayFloor,
       {16, 8, 10, 13}, {{8, 1}, {10, 12}, {13, 3}}, 4, {0, 0, 0}, 0, false, 0, 0,
       {{16, 8, 10}, {L"", L"1", L"12"}, true, {}, {}, false, false, 0, false}},
      {"the count follows the id's place, not the slot's", GamePlay::kPlayFloor,
       {}, {}, 0, {0, 3, 2}, 0, false, 0, 0,
       {{}, {}, false, {6, 9}, {L"3", L""}, false, false, 0, false}},
      {"survival items", GamePlay::kPlaySurvival,
       {}, {}, 0, {0, 3, 2}, 0, false, 0, 0,
       {{}, {}, false, {303, 306}, {L"3", L""}, false, false, 0, false}},
      {"gauge 99", GamePlay::kPlayFloor, {}, {}, 0, {0, 0, 0}, 99, false, 0, 5000,
       {{}, {}, false, {}, {}, false, false, 0.99f, false}},
      {"gauge 100 by hand", GamePlay::kPlayFloor, {}, {}, 0, {0, 0, 0}, 100, false, 0, 5000,
       {{}, {}, false, {}, {}, true, true, 1.0f, false}},
      {"gauge 100 starting by itself", GamePlay::kPlayFloor, {}, {}, 0, {0, 0, 0}, 100, true, 0, 5000,
       {{}, {}, false, {}, {}, false, false, 1.0f, true}},
      {"3000 of 5000 ms left", GamePlay::kPlayFloor, {}, {}, 0, {0, 0, 0}, 0, false, 3000, 5000,
       {{}, {}, false, {}, {}, false, false, 0.6f, true}},
  };
  GamePlay::SkillEffectState* state = GamePlay::SkillEffectState::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.mode);
    role_.has = true;
    role_.skillTypes = c.roleSkills;
    state->missToGreat = state->greatToPerfect = state->autoHit = state->missToGreatLate = state->missToPerfect = 0;
    for (const auto& [type, n] : c.charges) {
      if (type == 8) state->missToGreat = n;
      if (type == 9) state->greatToPerfect = n;
      if (type == 10) state->autoHit = n;
      if (type == 13) state->missToGreatLate = n;
    }
    state->timedSkillPeriod = 10;
    state->clock = 60000;
    state->timedSkillLast = c.timedSecondsLeft > 0 ? state->clock - (10 - c.timedSecondsLeft) * 1000 : -1;
    items_.playCounts = c.counters;
    // With 100 points to judge and a full gauge at 100 %, hits are percent.
    state->judgePoints = 100;
    state->gaugePercent = 100;
    state->gaugeHits = c.gauge;
    state->superTimeOption = c.startsBySelf;
    state->superTimeLeft = c.superLeft;
    state->superTimeLength = c.superLength;
    ClearRecords();
    hud_->ResetForPlay();
    hud_->RefreshItemSlots();
    Frames(1);
    hud_->Update();

    SlotView v;
    const std::pair<MYUI::Picture*, MYUI::Button*> skillSlots[] = {
        {hud_->m_picSkill1, hud_->m_pBtnSkillNum1}, {hud_->m_picSkill2, hud_->m_pBtnSkillNum2},
        {hud_->m_picSkill3, hud_->m_pBtnSkillNum3}};
    for (const auto& [p, badge] : skillSlots) {
      if (!p->Visible) {
        EXPECT_EQ(p->UserValue, 0) << "an empty slot holds nothing";
        continue;
      }
      v.skills.push_back(p->UserValue);
      v.skillBadges.push_back(badge->Visible ? badge->Text : L"");
      if (p->UserValue == 16) v.timedShade = hud_->m_shade1->Visible || hud_->m_shade2->Visible || hud_->m_shade3->Visible;
    }
    const std::pair<MYUI::Picture*, MYUI::Button*> itemSlots[] = {
        {hud_->m_picItem1, hud_->Button4}, {hud_->m_picItem2, hud_->Button5}, {hud_->m_picItem3, hud_->Button6}};
    for (const auto& [p, badge] : itemSlots) {
      if (!p->Visible) continue;
      v.items.push_back(p->UserValue);
      v.itemBadges.push_back(badge->Visible ? badge->Text : L"");
    }
    v.superButton = hud_->ButtonUseSuperTime->Visible;
    v.readyEffects = hud_->PictureSuperTimeBarEffect->Visible && hud_->PictureSuperTimeButtonBaseEffect->Visible &&
                     hud_->PictureSuperTimeButtonAddEffect->Visible;
    v.bar = std::round(hud_->ProgressBarSuperTime->Progress * 100) / 100;
    v.superTimeStarted = state->superTimeLeft > 0;
    EXPECT_EQ(v, c.expected);
    const bool heard39 = std::count(Sounds().begin(), Sounds().end(), 39) > 0;
    EXPECT_EQ(heard39, c.startsBySelf && c.gauge == 100) << "sound 39 only when super time starts by itself";
    // Without an animation the start effect ends at once and the running one follows.
    if (c.superLeft > 0) {
      EXPECT_TRUE(hud_->PictureSuperTimeEffect->Visible);
    }
  }
}

TEST_F(PlayHudScreen, SlotIconsFromTheCachesOrFetchedOnce) {
  ASSERT_TRUE(GamePlay::GameConfig::GetInstance()->LoadAll()) << "the song resource address";
  lbtest::FakePlatformDownloader platform;
  GamePlay::DownloadManager* downloads = GamePlay::DownloadManager::GetInstance();
  downloads->SetPlatformForTesting(&platform);
  downloads->ResetForTesting();
  GamePlay::SkillEffectState::GetInstance()->missToGreat = 1;
  Play(GamePlay::kPlayFloor);
  role_.has = true;
  role_.skillTypes = {16, 8};
  items_.playCounts = {2, 0, 0};
  // Item 1's icon (11) is stored; the timed skill's (216) and skill 8's
  // (208) are not: the slots ask for both.
  StoreIcon(11);
  hud_->ResetForPlay();
  hud_->RefreshItemSlots();
  EXPECT_EQ(hud_->m_picItem1->BackImageA.FrameSize().width, 64) << "a stored icon shows at once";
  const void* before = Shown(hud_->m_picSkill1);
  EXPECT_EQ(downloads->QueuedCount(1), 2u);
  downloads->Update(16);
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "icon/item/";
  // Each request cancelled what was queued before it ("stop"); one starts.
  ASSERT_FALSE(platform.log.empty());
  EXPECT_EQ(platform.log.back(), "start res/icon/item/216.png " + url + "216.png");
  EXPECT_EQ(downloads->QueuedCount(1), 2u) << "208 waits behind it";

  // Names that are not "<digits>.png" are not the HUD's, whatever is stored.
  StoreIcon(216);
  for (const char* name : {"216.jpg", "x216.png", ".png", "2 16.png", "99999999999.png"}) {
    const unsigned lines = lb::LogLineCount();
    hud_->OnFinish(name);
    EXPECT_EQ(Shown(hud_->m_picSkill1), before) << name;
    EXPECT_GT(lb::LogLineCount(), lines) << name << " is logged";
  }
  // The icon arrives: the slot of the timed skill shows it, nothing more is fetched.
  const size_t asked = platform.log.size();
  hud_->OnFinish("216.png");
  EXPECT_NE(Shown(hud_->m_picSkill1), before);
  EXPECT_EQ(hud_->m_picSkill1->BackImageA.FrameSize().width, 64);
  downloads->Update(16);
  EXPECT_EQ(platform.log.size(), asked) << "an arrival never asks again";

  // A corrupt file, a failed download or a slot without a catalogue row
  // leaves the picture as it was.
  const void* skill2 = Shown(hud_->m_picSkill2);
  data_.Write("Library/Caches/res/icon/item/208.png", "not a picture");
  hud_->OnFinish("208.png");
  hud_->OnError("208.png");
  hud_->OnFileError("208.png");
  EXPECT_EQ(Shown(hud_->m_picSkill2), skill2);
  SetTableRows("vireo.characterproperty_client", {{"8", "8", "0", "208", "2", "Miss catch", "", ""}});
  hud_->RefreshSkillSlots();
  EXPECT_EQ(hud_->m_picSkill1->UserValue, 16);
  hud_->m_picSkill1->BackImageA = {};
  hud_->OnFinish("216.png");
  EXPECT_TRUE(hud_->m_picSkill1->BackImageA.IsEmpty()) << "no row: no icon of its own";
}

TEST_F(PlayHudScreen, FriendLeavesAfterItsWholeSecondsAndMissingTextsAreEmpty) {
  uint32_t now = 100000;
  lb::SetTimeSourceForTesting([&now] { return now; });
  GamePlay::PlayResult::GetInstance()->survivalClock[0] = 100000;
  hud_->UpdatePassingFriend({"friend-1", "Friend", 30}, 0);
  for (const auto& [ms, shown] : std::initializer_list<std::pair<uint32_t, bool>>{{31999, true}, {32000, false}}) {
    now = 100000 + ms;
    hud_->Update();
    EXPECT_EQ(hud_->PanelSurvivePassFriend->Visible, shown) << ms;
  }
  // A text table without the tips: empty labels, no crash.
  SetTableRows("vireo_txt_client", {{"76", "OK"}});
  hud_->ShowLearnTip(true, 2, 1.0f);
  EXPECT_TRUE(hud_->LabelLearnTip1->Text.empty());
  EXPECT_TRUE(hud_->LabelLearnTip2->Text.empty());
}

TEST_F(PlayHudScreen, SlotsShowing) {
  Play(GamePlay::kPlayFloor);
  role_.has = true;
  role_.skillTypes = {9, 16, 8};
  GamePlay::SkillEffectState* state = GamePlay::SkillEffectState::GetInstance();
  state->greatToPerfect = 2;
  state->missToGreat = 12;
  state->timedSkillPeriod = 10;
  state->clock = 60000;
  state->timedSkillLast = 53000;
  state->judgePoints = state->gaugePercent = 100;
  state->gaugeHits = 100;
  state->superTimeOption = false;
  state->superTimeLeft = 0;
  items_.playCounts = {2, 5, 1};
  // The server's own icons, as a download leaves them.
  const std::string dir = GamePlay::DownloadFile::CachesResRoot() + "/icon/item/";
  lb::MakeDirs(dir);
  for (int32_t icon : {11, 16, 19, 208, 209, 216}) {
    const std::string name = std::to_string(icon) + ".png";
    std::ifstream in(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/icon/item/" + name, std::ios::binary);
    std::ofstream(dir + name, std::ios::binary) << in.rdbuf();
  }
  hud_->ResetForPlay();
  hud_->RefreshItemSlots();
  Frames(1);
  hud_->Update();
  Frames(2);
  SaveScreen("play_hud_slots");
  // Three skills down the left, three items down the right, each with its
  // icon drawn; the counts on their badges and the timed skill's seconds
  // over its shade; nothing over the pause button or the combo caption.
  EXPECT_TRUE(DrawnApart(hud_, {"m_picSkill1", "m_picSkill2", "m_picSkill3", "m_picItem1", "m_picItem2", "m_picItem3",
                                "ButtonPause", "LabelMaxCombo"}));
  for (MYUI::Control* icon : std::initializer_list<MYUI::Control*>{hud_->m_picSkill1, hud_->m_picSkill2, hud_->m_picSkill3,
                                                                   hud_->m_picItem1, hud_->m_picItem2, hud_->m_picItem3}) {
    const MYUI::Point at = icon->GetScreenPosition();
    EXPECT_GT(InkInside(at.x, at.y, at.x + icon->CurrentSize.width, at.y + icon->CurrentSize.height), 200)
        << icon->name << "'s icon";
  }
  EXPECT_TRUE(DrawnApart(hud_, {"m_pBtnSkillNum1", "m_pBtnSkillNum3", "Button4", "Button5", "m_lblCD2"}));
  EXPECT_EQ(hud_->m_pBtnSkillNum1->Text, L"2");
  EXPECT_EQ(hud_->m_pBtnSkillNum3->Text, L"12");
  EXPECT_EQ(hud_->m_lblCD2->Text, L"3");
  EXPECT_FALSE(hud_->Button6->Visible) << "the third item shows no count";
}

// The revive's life glow tints the whole play while it plays, and is gone
// once it has played: left up it would keep the lanes green to the end.
TEST_F(PlayHudScreen, TheReviveGlowGoesOnceItHasPlayed) {
  hud_->ResetForPlay();
  GamePlay::PlayResult::GetInstance()->invincibleTime = 3000;  // the shield outlasts the glow
  hud_->PlayLifeXP2Effect();
  Frames(3);
  hud_->Update();
  ASSERT_TRUE(hud_->PictrueEffectLifeXP02->Visible);
  const uint32_t tinted = PixelAt(480, 320);
  EXPECT_GT(int((tinted >> 16) & 0xFF), int(tinted >> 24) + 40) << "green over the lanes";
  for (int i = 0; i < 120 && hud_->PictrueEffectLifeXP02->Visible; ++i) {
    GameFrame();
    hud_->Update();
  }
  EXPECT_FALSE(hud_->PictrueEffectLifeXP02->Visible) << "within two seconds";
  Frames(1);
  const uint32_t after = PixelAt(480, 320);
  EXPECT_LT(int((after >> 16) & 0xFF), int(after >> 24) + 40) << "no green left";
  GamePlay::PlayResult::GetInstance()->invincibleTime = 0;
}

// The start panel's tweens as the play stage's sequence expects them.
TEST_F(PlayHudScreen, StartPanelSlidesInAndOutAndTheOutcomePanelStays) {
  TweenManager* tweens = TweenManager::GetInstance();
  auto lastTween = [&]() -> const CCTween& { return tweens->Tweens().back(); };
  Play(GamePlay::kPlayFloor);
  role_.has = true;
  role_.name = L"Aria";
  role_.properties = {{8, 3}, {17, 2}};
  role_.texts = {{17, {L"Clean save", L"2"}}};
  GamePlay::SkillEffectState::GetInstance()->hasRole = true;

  struct Step {
    const char* what;
    bool withRole, slideIn, pauseFirst;
    int fromX, toX, type, ease, ms, event;
  };
  const Step steps[] = {
      {"slide in", true, true, false, -800, 244, 1, 0, 500, 12},
      {"slide out", true, false, false, 244, -800, 1, 1, 500, 13},
      {"outcome", false, false, false, 244, 244, 6, 0, 1000, 14},
      {"outcome after a pause", false, false, true, 244, 244, 6, 0, 1000, 15},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    hud_->ShowStartPanel(true, st.withRole, st.slideIn, st.pauseFirst);
    EXPECT_TRUE(hud_->PictureMask->Visible);
    EXPECT_EQ(hud_->Panel1->Position.x, st.fromX);
    EXPECT_EQ(hud_->Panel1->Position.y, 236);
    const CCTween& t = lastTween();
    EXPECT_EQ(t.control, hud_->Panel1);
    EXPECT_EQ(t.type, st.type);
    EXPECT_EQ(t.m_easeType, st.ease);
    EXPECT_EQ(t.duration, st.ms);
    EXPECT_EQ(t.eventId, st.event);
    ASSERT_EQ(t.target.size(), 2u);
    EXPECT_EQ(t.target[0], st.toX);
    EXPECT_EQ(t.target[1], 236);
    EXPECT_EQ(hud_->Panel2->Visible, st.withRole);
    if (!st.withRole) {
      EXPECT_EQ(hud_->Label7->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(st.pauseFirst ? 853 : 854));
      EXPECT_FALSE(hud_->Label7->Text.empty());
    }
    if (st.slideIn) {
      // The role's name and the one shown skill it has; the other's labels hide.
      EXPECT_EQ(hud_->Label7->Text, L"Aria");
      EXPECT_EQ(hud_->Label8->Text, L"Clean save ");
      EXPECT_EQ(hud_->Label9->Text, L"2");
      EXPECT_FALSE(hud_->Label11->Visible);
      EXPECT_FALSE(hud_->Label10->Visible);
      // The frame after the last step lands it on the target.
      for (int i = 0; i < 40; ++i) tweens->Update(16);
      Frames(1);
      EXPECT_EQ(hud_->Panel1->Position.x, 244);
      SaveScreen("play_start_panel");
    }
    tweens->StopTweens(hud_->Panel1, 1);
  }
  hud_->ShowStartPanel(false, true, true, false);
  EXPECT_FALSE(hud_->PictureMask->Visible);
}

// The target's text takes the colour of its state: open, met, failed.
TEST_F(PlayHudScreen, TargetColoursFollowTheRequirementsState) {
  struct Case {
    int32_t kind, required;
    uint32_t colour;
  };
  const Case cases[] = {
      {16, 100, 0xFFFFC573},  // a score still to reach: open
      {16, 0, 0xFF00FF00},    // reached: met
      {17, -1, 0xFFFF0000},   // a score at most -1: failed
  };
  lbtest::FakeGuild guild;
  GamePlay::SetGuildSongView(&guild);
  GamePlay::PlayResult* result = GamePlay::PlayResult::GetInstance();
  const int32_t savedScore = result->score;
  result->score = 0;
  for (const Case& c : cases) {
    GamePlay::GuildSongRow row{};
    row.f16 = c.kind;
    row.f20 = c.required;
    guild.row = &row;
    hud_->ShowGuildCondition();
    EXPECT_TRUE(hud_->LabelFloorCondition->Visible);
    EXPECT_EQ(hud_->LabelFloorCondition->BackTextDetail.textColor, c.colour) << c.kind << " " << c.required;
  }
  hud_->ShowFloorCondition(false, false);
  EXPECT_FALSE(hud_->LabelFloorCondition->Visible);
  EXPECT_FALSE(hud_->PictureFloorConditionBG->Visible);
  result->score = savedScore;
  GamePlay::SetGuildSongView(nullptr);
}

}  // namespace
