// The top bar through its real layout, art, touches and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using GamePlay::TopBarStage;
using lbtest::Near;
namespace StageId = GamePlay::StageId;

// Runs the top bar against real message, player and stage objects, with links and services
// supplying the values the rest of the game would give. A test sets those values or delivers a
// message, then shows the bar or runs a frame, and reads the controls, sounds and recorded
// openings. The window is made on demand, so Bar() is null until Show, EnsureWindow or the
// exchange has created it. Nickname and PVP rank live in a shared manager and are reset after each
// test.
class TopBarTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The message test relies on both values: "Mira" has to survive a message that arrives too
    // early, and rank 3 has to show up as picture state 2.
    SetNickname("Mira");
    GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(3);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::MessageManager::GetInstance()->SetUserInfo(UserInfoNotify{});
      GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(0);
      NativeAlert::ResetForTesting();
    }
    lbtest::ScreenTest::TearDown();
  }
  static void SetNickname(const std::string& name) {
    UserInfoNotify info;
    // Writes at most the size of the field, with its terminator, so a longer name is cut instead
    // of overrunning the message body.
    std::snprintf(info.text2, sizeof info.text2, "%s", name.c_str());
    GamePlay::MessageManager::GetInstance()->SetUserInfo(info);
  }
  TopBarUIImpl* Bar() { return TopBarStage::GetInstance()->GetWindow(); }
  // The frame loop's own step, then a frame.
  void BarFrame() {
    // The units are updated before the frame, so the frame already draws the new state.
    TopBarStage::GetInstance()->UpdateEnergyUnits(16);
    GameFrame();
  }
  // One digit for each unit from left to right, 1 for visible: energy 3 gives "11100".
  std::string Units() {
    std::string s;
    for (MYUI::Picture* p : {Bar()->picEnergy1, Bar()->picEnergy2, Bar()->picEnergy3, Bar()->picEnergy4, Bar()->picEnergy5})
      s += p->Visible ? '1' : '0';
    return s;
  }
  // Refreshes the two texts but not the five unit pictures. Those follow in UpdateEnergyUnits, so
  // a BarFrame has to come before Units is read.
  void SetEnergy(int32_t energy) {
    links.energy = energy;
    // What the energy monitor does after a change.
    GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kEnergyCountdown);
    GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  }
  // Goes through the stages in order, so the last one is current and the one before it is where
  // the player came from.
  void EnterStages(const std::vector<int>& ids) {
    for (int id : ids) game->ChangeStage(id);
  }
};

TEST_F(TopBarTest, EnergyUnitsAndTheirTextsFollowTheEnergy) {
  TopBarStage::GetInstance()->Show(true);
  // Five units are drawn and the rest goes into the extra text: 7 gives "11111" and "2". The
  // countdown shows only below 5. Going from 7 down to 5 also checks that the old extra text is
  // cleared.
  const struct {
    int32_t energy;
    const char* units;
    const wchar_t* extra;
    const wchar_t* countdown;
  } cases[] = {{0, "00000", L"", L"04:59"}, {3, "11100", L"", L"04:59"}, {7, "11111", L"2", L""}, {5, "11111", L"", L""}};
  for (const auto& c : cases) {
    SetEnergy(c.energy);
    BarFrame();
    EXPECT_EQ(Units(), c.units) << c.energy;
    EXPECT_EQ(Bar()->lblExtraEnergy->Text, c.extra) << c.energy;
    EXPECT_EQ(Bar()->lblEnergyRecoverColdDown->Text, c.countdown) << c.energy;
  }
  // A hidden bar is not ticked.
  TopBarStage::GetInstance()->Hide();
  // If the bar were still ticked this would give "10000"; the units stay as the last case, energy
  // 5, left them.
  SetEnergy(1);
  BarFrame();
  EXPECT_EQ(Units(), "11111");
}

TEST_F(TopBarTest, TheBackButtonMovesThePlayerArea) {
  TopBarStage* stage = TopBarStage::GetInstance();
  stage->Show(false);
  EXPECT_FALSE(Bar()->btnBack->Visible);
  EXPECT_EQ(Bar()->pnlPlayer->Position.x, 15);
  // Shown again without a Hide in between: the new argument has to take effect on a bar that is
  // already up, moving the player area from 15 to 97.
  stage->Show(true);
  EXPECT_TRUE(Bar()->btnBack->Visible);
  EXPECT_EQ(Bar()->pnlPlayer->Position.x, 97);
  EXPECT_TRUE(Bar()->Visible);
  stage->Hide();
  EXPECT_FALSE(Bar()->Visible);
}

TEST_F(TopBarTest, BackLeadsByTheCurrentStage) {
  for (int id : {StageId::kQuest, StageId::kMsgBox, StageId::kMusicInfo, StageId::kSelectSong, StageId::kRaceMusicList,
                 StageId::kFloorStart, StageId::kShortFloorMode, StageId::kMainPage, StageId::kPvpScore, StageId::kPvpMain,
                 StageId::kPaPaMusicInfo, StageId::kPaPaSelectSong, StageId::kRoleInfo, StageId::kRoleMain,
                 StageId::kFriendsFloorStart, StageId::kMap, StageId::kGuildSongStart, StageId::kMyGuild,
                 StageId::kGuildPvp, StageId::kNewMessageBox, StageId::kSurviveBegin, StageId::kLogin})
    AddStage(id);
  // Where expected equals the last stage of the road, the press must not move the player. The
  // locked cases carry a second condition that would lead elsewhere, such as shortFloor being true
  // for the locked floor, which shows that the lock is asked first.
  struct Case {
    const char* what;
    std::vector<int> road;  // stages entered, the last is current
    int playMode;
    std::set<int32_t> locked;
    bool shortFloor;
    int expected;
  } cases[] = {
      {"song info from the message stage", {StageId::kMsgBox, StageId::kMusicInfo}, 0, {}, false, StageId::kMsgBox},
      {"song info in a race", {StageId::kSelectSong, StageId::kMusicInfo}, GamePlay::kPlayRace, {}, false, StageId::kRaceMusicList},
      {"song info", {StageId::kSelectSong, StageId::kMusicInfo}, 0, {}, false, StageId::kSelectSong},
      {"song info locked", {StageId::kMsgBox, StageId::kMusicInfo}, 0, {StageId::kMusicInfo}, false, StageId::kMusicInfo},
      {"short floor", {StageId::kFloorStart}, 0, {}, true, StageId::kShortFloorMode},
      {"floor", {StageId::kFloorStart}, 0, {}, false, StageId::kMainPage},
      {"floor locked", {StageId::kFloorStart}, 0, {StageId::kFloorStart}, true, StageId::kFloorStart},
      {"PVP score", {StageId::kPvpScore}, 0, {}, false, StageId::kPvpMain},
      {"quests", {StageId::kQuest}, 0, {}, false, StageId::kMainPage},
      {"PaPa song info", {StageId::kPaPaMusicInfo}, 0, {}, false, StageId::kPaPaSelectSong},
      {"role information", {StageId::kRoleInfo}, 0, {}, false, StageId::kRoleMain},
      {"mail", {StageId::kNewMessageBox}, 0, {}, false, StageId::kMainPage},
      {"survival start", {StageId::kSurviveBegin}, 0, {}, false, StageId::kMainPage},
      {"friends' floor", {StageId::kFriendsFloorStart}, 0, {}, false, StageId::kMap},
      {"guild song locked", {StageId::kGuildSongStart}, 0, {StageId::kGuildSongStart}, false, StageId::kGuildSongStart},
      {"guild match", {StageId::kGuildPvp}, 0, {}, false, StageId::kMyGuild},
      {"no rule", {StageId::kSelectSong}, 0, {}, false, StageId::kSelectSong},
  };
  for (const Case& c : cases) {
    // Starts each road from the login, so a case with a single stage does not inherit the last
    // stage of the case before it.
    EnterStages({StageId::kLogin});
    EnterStages(c.road);
    game->playMode = static_cast<GamePlay::PlayMode>(c.playMode);
    links.lockedStages = c.locked;
    links.shortFloor = c.shortFloor;
    // The back button is visible only when the bar is shown with true, and it has to be there for
    // the press.
    TopBarStage::GetInstance()->Show(true);
    Frames(1);
    // Drops what was recorded while entering the stages, so the sounds checked below come from the
    // press alone.
    ClearRecords();
    ASSERT_TRUE(Press("btnBack")) << c.what;
    EXPECT_EQ(game->GetCurrentStageId(), c.expected) << c.what;
    EXPECT_EQ(Sounds(), (std::vector<int>{3})) << c.what << ": the back sound every time";
  }
}

// The noble mark sits after the name (its width, at most 110), shows the
// best privilege's level, and never for a guest.
TEST_F(TopBarTest, NobleMarkFollowsTheNameAndTheNobleLevel) {
  // With both parameters at 0, the mark depends only on the noble level and the login platform.
  SetTableRows("vireo_SysParam_client", {{"177", "0"}, {"191", "0"}});
  // The mark's state is the noble level itself, while the profile frame has its own step: level 1
  // keeps frame 0 and level 3 gets frame 1. On platform 5, the guest, level 3 gives neither mark
  // nor frame.
  const struct {
    const char* name;
    int32_t platform, noble;
    bool shown;
    uint32_t state, frame;
  } cases[] = {
      {"Mira", 2, 3, true, 3, 1},
      {"Wilhelmina Sunderland", 2, 1, true, 1, 0},
      {"Mira", 2, 0, false, 0, 0},
      {"Mira", 5, 3, false, 0, 0},
  };
  for (const auto& c : cases) {
    SetNickname(c.name);
    services.loginPlatform = c.platform;
    links.nobleLevel = c.noble;
    TopBarStage::GetInstance()->Show(true);
    EXPECT_EQ(Bar()->MPicNoble->Visible, c.shown) << c.name << " " << c.platform;
    if (c.shown) {
      EXPECT_EQ(Bar()->MPicNoble->State, c.state) << c.name;
    }
    EXPECT_EQ(Bar()->MPicPlayerProfileBG->State, c.frame) << c.name << " " << c.platform;
    if (c.platform == 5) continue;
    const int32_t width = TextUtil::GetInstance()->MeasureText(Bar()->lblPlayerName, c.name);
    // Guards the test data: should a font change put both names on the same side of 100, the
    // position check below would cover only one of its two branches.
    EXPECT_EQ(width > 100, std::string(c.name).size() > 10) << c.name << ": one name on each side of 100";
    const int32_t x = Bar()->lblPlayerName->Position.x;
    // The mark stands 10 pixels after the text, and the offset stops growing at 110: a width of 60
    // gives 70, 100 gives 110, and 150 still gives 110.
    EXPECT_EQ(Bar()->MPicNoble->Position.x, x + (width <= 100 ? width + 10 : 110)) << c.name << " " << width;
  }
  // Parameter 177 shows the mark without a noble level; 191 hides it always.
  services.loginPlatform = 2;
  links.nobleLevel = 0;
  SetTableRows("vireo_SysParam_client", {{"177", "1"}, {"191", "0"}});
  Bar()->RefreshNoble();
  EXPECT_TRUE(Bar()->MPicNoble->Visible);
  EXPECT_EQ(Bar()->MPicNoble->State, 0u);
  SetTableRows("vireo_SysParam_client", {{"177", "1"}, {"191", "1"}});
  links.nobleLevel = 5;
  Bar()->RefreshNoble();
  EXPECT_FALSE(Bar()->MPicNoble->Visible);
  // Parameter 191 takes away the mark only; level 5 keeps its profile frame.
  EXPECT_EQ(Bar()->MPicPlayerProfileBG->State, 1u);
}

TEST_F(TopBarTest, TheCostEffectPlaysOverTheSpentEnergy) {
  // Makes the window without showing the bar. The table below reads control positions, so the
  // controls have to exist first.
  TopBarStage::GetInstance()->EnsureWindow();
  TopBarUIImpl* bar = Bar();
  const int32_t panelX = bar->pnlEnergyUnits->Position.x;
  // The result is relative to the control's parent. For the controls inside the energy panel the
  // panel's own x is added; the extra energy label needs no such offset.
  auto centre = [](MYUI::Control* c) { return c->Position.x + c->CurrentSize.width / 2; };
  const struct {
    int32_t energy;
    bool plays;
    int32_t x;
  } cases[] = {
      {0, false, 0},
      {3, true, panelX + centre(bar->picEnergy4)},
      {5, true, panelX + centre(bar->lblEnergyRecoverColdDown)},
      {7, true, centre(bar->lblExtraEnergy)},
  };
  for (const auto& c : cases) {
    // Hides the effect and clears its x, so the result of the case before cannot pass for this
    // one. With no energy both must stay that way.
    bar->picCostEnergySfx->SetVisible(false);
    bar->picCostEnergySfx->Position.x = 0;
    // Taken before the call, because the effect is placed along x only.
    const int32_t y = bar->picCostEnergySfx->Position.y;
    links.energy = c.energy;
    bar->PlayEnergyCostEffect();
    EXPECT_EQ(bar->picCostEnergySfx->Visible, c.plays) << c.energy;
    EXPECT_EQ(bar->picCostEnergySfx->IsLoopAnimPlaying(), c.plays) << c.energy;
    EXPECT_EQ(bar->picCostEnergySfx->Position.x, c.x) << c.energy;
    EXPECT_EQ(bar->picCostEnergySfx->Position.y, y) << c.energy;
  }
}

TEST_F(TopBarTest, MessagesPlayTheArrivalAndRefreshThePlayer) {
  // Nothing is stored or shown while the bar's window does not exist.
  TopBarStage::GetInstance();
  ASSERT_EQ(Bar(), nullptr);
  UserInfoNotify info;
  std::snprintf(info.text2, sizeof info.text2, "%s", "Early");
  Deliver(Message(113, info));
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->GetNickname(), "Mira");

  TopBarStage::GetInstance()->Show(false);
  MYUI::Picture* arrive = Bar()->picEffEnergyIncreaseArrive;
  BuyGoodsResponse refused;
  refused.result = 1008;
  Deliver(SubMessage(323, refused));
  EXPECT_FALSE(arrive->Visible) << "a refused purchase";
  BuyGoodsResponse gold;
  gold.flag1 = 1;
  Deliver(SubMessage(323, gold));
  EXPECT_FALSE(arrive->Visible) << "not an energy purchase";
  // A default body has neither the refusing result nor flag1 set, and that is what counts as an
  // energy purchase that went through.
  Deliver(SubMessage(323, BuyGoodsResponse{}));
  EXPECT_TRUE(arrive->Visible);
  EXPECT_TRUE(arrive->IsLoopAnimPlaying());
  // Hidden again so that the next check can be met only by sub-message 333, not by the purchase
  // before it.
  arrive->SetVisible(false);
  Deliver(SubMessage(333, MailActionResponse{}));
  EXPECT_TRUE(arrive->Visible);

  std::snprintf(info.text2, sizeof info.text2, "%s", "Later");
  Deliver(Message(113, info));
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->GetNickname(), "Later");
  EXPECT_EQ(Bar()->lblPlayerName->Text, L"Later");
  EXPECT_EQ(links.activeLoginRefreshed, 1);
  // The states count from zero, so rank 3 is drawn with state 2.
  EXPECT_EQ(Bar()->MultiPicture24->State, 2u) << "PVP rank level 3";
}

TEST_F(TopBarTest, ExchangeOpensOnAlert35AndForAGuestWarns) {
  TopBarStage::GetInstance();  // the frame loop makes the manager at its first frame
  game->currentAlertId = 35;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_EQ(links.openedTabs, (std::vector<int32_t>{2}));
  ASSERT_NE(Bar(), nullptr) << "made for the exchange";
  EXPECT_TRUE(Bar()->IsBuyGoldOpen());
  EXPECT_EQ(links.buyGoldCreated, 1);

  game->currentAlertId = 34;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(game->currentAlertId, 34) << "another alert's answer is left alone";

  // Closes the exchange opened by the alert, so that the coin button has to open it anew.
  Bar()->GetBuyGold()->SetVisible(false);
  services.loginPlatform = 5;
  TopBarStage::GetInstance()->Show(true);
  Frames(1);
  ClearRecords();
  ASSERT_TRUE(Press("btnAddCoin"));
  // ClearRecords leaves this list alone: the first 2 is from the alert, the second from the
  // button. The guest gets the exchange and the warning, not one instead of the other.
  EXPECT_EQ(links.openedTabs, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(NativeAlert::PendingCount(), 1u) << "text 1705 for the guest";
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  TopBarStage::GetInstance()->Hide();
  EXPECT_FALSE(Bar()->IsBuyGoldOpen()) << "hiding the bar closes the exchange";
}

TEST_F(TopBarTest, ButtonsOpenTheProfileAndTheEnergyPurchase) {
  TopBarStage::GetInstance()->Show(true);
  Frames(1);
  ASSERT_TRUE(Press("btnAddEnergy"));
  ASSERT_TRUE(Press("lblPlayerName")) << "the name lets the touch through to the player area";
  ASSERT_TRUE(Press("MPicPlayerProfileBG"));
  ASSERT_TRUE(Press("btnLevel"));
  // Four presses give one energy window, two profiles and three sounds, so one of the four adds to
  // none of these counters.
  EXPECT_EQ(links.buyEnergyShown, 1);
  EXPECT_EQ(links.profileShown, 2);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2, 2}));
}

// Values from the server the bar has no picture for draw the back image;
// a nickname that is not UTF-8 or too wide is cut, never read past.
TEST_F(TopBarTest, OutOfRangeServerValuesDrawSafely) {
  SetTableRows("vireo_SysParam_client", {{"177", "0"}, {"191", "0"}});
  // None of the three ranks has a picture: 0 lies below the range, 11 just above it and 400 far
  // above. Each must end in a state over 9.
  for (int32_t pvp : {0, 11, 400}) {
    GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(pvp);
    links.nobleLevel = 12;
    // The bytes ff and fe never occur in UTF-8, and c3 announces a second byte that is not there,
    // so a decoder trusting it would step over the terminator.
    SetNickname(pvp == 0 ? "\xff\xfe\xc3" : "Aurelia-Maximiliane von Sternberg-Lichtenfeld");
    TopBarStage::GetInstance()->Show(true);
    GameFrame();
    EXPECT_GT(Bar()->MultiPicture24->State, 9u) << pvp;
    EXPECT_GT(Bar()->MPicNoble->State, 9u);
    EXPECT_LE(Bar()->lblPlayerName->Text.size(), 40u);
  }
  // The label still holds the long name, set in the rounds for ranks 11 and 400.
  const std::wstring cut = Bar()->lblPlayerName->Text;
  EXPECT_EQ(cut.substr(cut.size() - 3), L"...") << "cut to the name's width";
}

// The player's own name reads whole where it can: a name too wide for its
// 100 pixels steps down to the caption size; one too wide even so ends in
// "..." inside them; the next name starts from the layout's size again.
TEST_F(TopBarTest, TheOwnNameFitsWholeOrEndsInDots) {
  const std::string forty(40, 'w');
  // The order matters: "Mira" comes back after two names that were shrunk, which shows that the
  // font size starts from the layout's 20 again and not from the last size used.
  const struct {
    std::string name;
    bool whole;
  } cases[] = {{"Mira", true}, {"Guest 84b", true}, {"Wilhelmina Sunderland", false}, {forty, false}, {"Mira", true}};
  for (const auto& c : cases) {
    SetNickname(c.name);
    TopBarStage::GetInstance()->Show(true);
    MYUI::Label* name = Bar()->lblPlayerName;
    const std::string shown = WStringToUtf8(name->Text);
    EXPECT_LE(TextUtil::GetInstance()->MeasureText(name, shown.c_str()), 100) << c.name;
    // Holds for whole names too: one that does not fit at 20 may step down, but not below this
    // size.
    EXPECT_GE(name->TextFont.size, TextUtil::kSmallestNameSize) << c.name;
    if (c.whole) {
      EXPECT_EQ(shown, c.name);
    } else {
      EXPECT_TRUE(shown.ends_with("...")) << shown;
      EXPECT_EQ(name->TextFont.size, TextUtil::kSmallestNameSize);
      // Compares the text before the dots with as much of the name: "Wilhel..." has 9 characters,
      // so the first 6 must match. Counting bytes works because these names are plain ASCII.
      EXPECT_EQ(shown.substr(0, shown.size() - 3), c.name.substr(0, shown.size() - 3)) << "its beginning";
    }
    if (c.name == "Mira") {
      EXPECT_EQ(name->TextFont.size, 20) << "the layout's size";
    }
  }
  SetNickname("Guest 84b");
  TopBarStage::GetInstance()->Show(true);
  BarFrame();
  BarFrame();
  SaveScreen("top_bar_guest_name");
}

constexpr uint32_t kEnergyUnit = 0x39b54a, kSlot = 0x161b22;

TEST_F(TopBarTest, DrawnWithThreeEnergyAndTheBackButton) {
  GamePlay::PlayerBalance::GetInstance()->coin = 12840;
  GamePlay::PlayerBalance::GetInstance()->diamond = 320;
  links.level = 12;
  SetTableRows("vireo_SysParam_client", {{"177", "0"}, {"191", "0"}});
  links.nobleLevel = 2;
  SetEnergy(3);
  TopBarStage::GetInstance()->Show(true);
  BarFrame();
  BarFrame();
  SaveScreen("top_bar");
  EXPECT_EQ(Bar()->lblCoin->Text, L"12840");
  EXPECT_EQ(Bar()->lblDiamond->Text, L"320");
  EXPECT_EQ(Bar()->btnLevel->Text, L"Lv 12");
  // Samples one point inside the unit's picture. The position can be read for a hidden unit as
  // well, and there the point shows what lies behind it.
  auto unitAt = [this](MYUI::Picture* p) {
    const MYUI::Point at = p->GetScreenPosition();
    return PixelAt(at.x + 11, at.y + 28);
  };
  EXPECT_TRUE(Near(unitAt(Bar()->picEnergy3), kEnergyUnit));
  EXPECT_TRUE(Near(unitAt(Bar()->picEnergy4), kSlot)) << "the empty slot shows through";
  const MYUI::Point back = Bar()->btnBack->GetScreenPosition();
  // Looks at a 36 by 36 pixel square set in 10 pixels from the button's corner, so its outer edge
  // cannot supply the bright pixels.
  EXPECT_GT(BrightPixels(back.x + 10, back.y + 10, back.x + 46, back.y + 46), 20) << "the back arrow";
  // The balance is a shared object that TearDown does not reset. The EXPECT checks above do not
  // end the test on failure, so these lines are still reached.
  GamePlay::PlayerBalance::GetInstance()->coin = 0;
  GamePlay::PlayerBalance::GetInstance()->diamond = 0;
}

}  // namespace
