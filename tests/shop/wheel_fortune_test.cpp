// The wheel of fortune through its shipped layout, art and tables: the
// state answer (481) with the popup queue and the countdown, the cost and
// the spin's checks, the spin answer (313) with its errors and time-out,
// the result of each reward type with its picture, the spin's timing and
// sounds, and the ready notice.
#include "shop/wheel_fortune_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_451_487.h"
#include "net/recon_process.h"
#include "platform/services.h"
#include "screens/popup_queue.h"
#include "shop/key_buy_manager.h"
#include "shop/key_buy_ui.h"
#include "shop/rewards/wheel_fortune.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using GamePlay::WheelFortuneManager;

// A second entry for the popup queue, with priority 5 where the wheel has 2, so that something is
// still waiting when the wheel closes.
struct OtherPopup : IMutex {
  void ShowPopup() override { ++shown; }
  int GetPopupPriority() override { return 5; }
  int shown = 0;
};

class WheelFortuneTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The base SetUp may skip the test, and a skip does not leave this function by itself.
    // TearDown asks the same question before it touches what is set up below.
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    // The song prizes take their name and picture from the catalogue. It is reset and loaded again
    // for each test, so a test may change a song without affecting the next one.
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    manager->Init();
    manager->ResetForTesting();
    PopupQueue::GetInstance()->ResetForTesting();
    auto* messages = GamePlay::MessageManager::GetInstance();
    messages->m_bConnected = true;
    messages->m_bLoggedIn = true;
    // Keeps the sub id of each sub-message in order. For a spin (312) it also keeps the box index
    // and the serial in head.word0, by which a repeated spin is told from a new one, and for a
    // take (482) the reward key.
    messages->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId != kSubMessageId) return;
      sent.push_back(r.subId);
      if (r.subId == 312) {
        boxes.push_back(r.Body<OpenFloorBoxRequest>()->boxIndex);
        spinSerials.push_back(r.head.word0);
      }
      if (r.subId == 482) taken.push_back(r.Body<ReceiveRewardRequest>()->rewardKey);
    });
    // Events are delivered at the next Update, so any still waiting from the set-up are dropped
    // before they can reach the test.
    EventManager::GetInstance()->ClearQueueForTesting();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // A test can end with its spin unanswered. The time-out sits in a shared object and would go
      // on running into the next test.
      GamePlay::ReconProcess::GetInstance()->RemoveResponseTimeout(WheelFortuneManager::kSpinTimeoutId, 0);
      PopupQueue::GetInstance()->ResetForTesting();
      GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
    }
    ScreenTest::TearDown();
  }

  // Times go in as seconds while the manager keeps milliseconds, so 90 here reads back as 90000.
  // Left time 0 on an open wheel means that the free spin is ready.
  void Info(uint8_t open, uint32_t leftSeconds, uint32_t spent = 0, uint32_t keys = 20, uint16_t result = 0) {
    GetWFInfoResponse a;
    a.result = result;
    a.open = open;
    a.leftTime = leftSeconds;
    a.spendTime = spent;
    a.itemId = 801;
    a.itemNum = keys;
    Deliver(SubMessage(481, a));
    Frames(1);  // panels shown by the answer are laid out before a touch
  }
  void Spun(uint16_t result, uint32_t rewardId = 0) {
    OpenFloorBoxResponse a;
    a.result = result;
    a.rewardId = rewardId;
    // The pair identifies the prize. The manager gives it back as RewardKind 4 and RewardId 5, and
    // the take request must return it unchanged.
    a.extra = LongId{4, 5};
    Deliver(SubMessage(313, a));
    Frames(1);
  }
  WheelFortuneImpl* Open() {
    manager->Enter();
    WheelFortuneImpl* popup = manager->GetPopup();
    EXPECT_NE(popup, nullptr);
    Frames(1);
    // Opening sends requests of its own; they are dropped so that a test sees only what it causes
    // itself. The spin serials are kept, because one test checks that opening repeats an
    // unanswered spin.
    sent.clear();
    return popup;
  }
  // Plays the player's choice on an alert. The id has to be set before the event is delivered,
  // since it tells the listeners which alert was answered, and Update delivers the event at once.
  void Answer(int32_t alertId, int eventId) {
    game->currentAlertId = alertId;
    EventManager::GetInstance()->PostEvent(eventId);
    EventManager::GetInstance()->Update();
  }
  void Params(std::vector<std::vector<std::string>> rows) { SetTableRows("vireo_SysParam_client", rows); }
  static std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  static std::string Error(int32_t code) { return GamePlay::GameConfig::GetInstance()->GetErrorText(code); }

  WheelFortuneManager* manager = WheelFortuneManager::GetInstance();
  std::vector<int32_t> sent;
  std::vector<uint8_t> boxes;
  std::vector<uint32_t> spinSerials;
  std::vector<LongId> taken;
};

// [SECTION] the state answer

TEST_F(WheelFortuneTest, AReadyWheelIsQueuedOnlyWhileItsPopupIsHiddenAndAClosedWheelClosesIt) {
  Info(1, 0);
  EXPECT_TRUE(manager->IsOpen());
  EXPECT_TRUE(manager->IsReady());
  ASSERT_EQ(PopupQueue::GetInstance()->Entries().size(), 1u);
  EXPECT_EQ(PopupQueue::GetInstance()->Entries()[0]->GetPopupPriority(), 2);

  PopupQueue::GetInstance()->ResetForTesting();
  WheelFortuneImpl* popup = Open();
  EXPECT_TRUE(popup->plFree->Visible) << "a ready wheel spins for free";
  EXPECT_FALSE(popup->plCharge->Visible);
  Info(1, 0);
  EXPECT_TRUE(PopupQueue::GetInstance()->Entries().empty()) << "shown already";

  // With 60 seconds left the wheel is no longer free, so the charge panel replaces the free one.
  // No spin is spent yet, so the price shown is the base cost of 5, next to the 7 keys owned.
  Info(1, 60, 0, 7);
  EXPECT_FALSE(manager->IsReady());
  EXPECT_EQ(popup->Label12->Text, L"x7");
  EXPECT_TRUE(popup->plCharge->Visible);
  EXPECT_EQ(popup->lblMoney->Text, Text(1431) + L" Wheel key x5");

  Info(0, 60);
  EXPECT_FALSE(manager->IsOpen());
  EXPECT_FALSE(popup->Visible);
}

TEST_F(WheelFortuneTest, ARefusedOrNegativeStateAnswerChangesNothingOrCountsAsNone) {
  Info(1, 90, 2, 9);
  Info(0, 0, 0, 0, 1);
  EXPECT_TRUE(manager->IsOpen()) << "a refused answer keeps the state";
  EXPECT_EQ(manager->LeftTimeMs(), 90000);
  // Read as signed numbers these are -1, -16 and -1. Each has to count as 0 and not as a huge
  // time, spin count or key stock.
  Info(1, 0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu);
  EXPECT_EQ(manager->LeftTimeMs(), 0);
  EXPECT_EQ(manager->SpentCount(), 0);
  EXPECT_EQ(manager->KeyCount(), 0);
}

TEST_F(WheelFortuneTest, TheCountdownIsWrittenEvery500msAndRunningOutAsksOnce) {
  WheelFortuneImpl* popup = Open();
  // 3724 seconds are 01:02:04. After 300 and 200 ms there are 3723.5 seconds left, and the
  // fraction is dropped, which gives 01:02:03. The dash shows whether the label was written at
  // all.
  Info(1, 3724);
  popup->lblTime->SetTextA("-");
  manager->Tick(300);
  EXPECT_EQ(popup->lblTime->Text, L"-") << "only 300 ms gathered";
  manager->Tick(200);
  EXPECT_EQ(popup->lblTime->Text, L"01:02:03");

  Info(1, 1);
  // Leaves 400 ms, which is already shown as zero. The 1500 ms tick then passes the end, which
  // sends the one state request (480); the 16 ms tick after it must not send another.
  manager->Tick(600);
  EXPECT_EQ(popup->lblTime->Text, L"00:00:00");
  sent.clear();
  manager->Tick(1500);
  EXPECT_EQ(sent, std::vector<int32_t>{480});
  EXPECT_EQ(popup->lblTime->Text, L"00:00:00") << "nothing written on the frame the time runs out";
  manager->Tick(16);
  EXPECT_EQ(sent, std::vector<int32_t>{480}) << "asked once";
  EXPECT_TRUE(manager->IsReady());
}

TEST_F(WheelFortuneTest, LoggingOutClearsTheWheel) {
  Info(1, 30, 4);
  EventManager::GetInstance()->PostEvent(GameEvent::kLoggedOut);
  EventManager::GetInstance()->Update();
  EXPECT_FALSE(manager->IsOpen());
  EXPECT_EQ(manager->LeftTimeMs(), 0);
  EXPECT_EQ(manager->SpentCount(), 0);
}

// [SECTION] cost and the spin's checks

TEST_F(WheelFortuneTest, TheSpinCostAndTheChecksBeforeASpin) {
  // Parameter 116 is the base price, 115 the rise for each spin already spent and 117 the cap.
  // Three spent spins give 5 + 3 x 2 = 11, capped to 10; one gives 7. Without the base row the
  // cost is 0, so even a player with no keys passes.
  const std::vector<std::string> step = {"115", "2"}, base = {"116", "5"}, top = {"117", "10"};
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> params;
    uint8_t open;
    uint32_t left, spent, keys;
    int32_t cost, check;
  } cases[] = {
      {"highest cost caps it", {step, base, top}, 1, 60, 3, 10, 10, 0},
      {"too few keys with time left", {step, base, top}, 1, 60, 3, 9, 10, 1},
      {"free spin whatever the keys", {step, base, top}, 1, 0, 3, 0, 10, 0},
      {"below the cap", {step, base, top}, 1, 60, 1, 7, 7, 0},
      {"closed", {step, base, top}, 0, 0, 0, 99, 5, 2},
      {"a missing parameter costs nothing", {step, top}, 1, 60, 3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Params(c.params);
    Info(c.open, c.left, c.spent, c.keys);
    EXPECT_EQ(manager->GetSpinCost(), c.cost);
    // 0 lets the spin go ahead, 1 means too few keys and 2 a closed wheel. A closed wheel is
    // reported as such even with 99 keys and no time left.
    EXPECT_EQ(manager->CheckSpin(), c.check);
  }
}

TEST_F(WheelFortuneTest, TooFewKeysAsksToBuyAndItsOkOpensTheKeyShop) {
  WheelFortuneImpl* popup = Open();
  // Three spent spins raise the shipped price above the 9 keys, and the 60 seconds left rule out a
  // free spin, so the press may only open the question.
  Info(1, 60, 3, 9);
  alerts.shown.clear();
  sent.clear();
  ASSERT_TRUE(Press("btnGetWF"));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(popup->IsSpinning());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0], "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1444) + " <Cancel> <OK>");
  Answer(WheelFortuneImpl::kNoKeysAlert, GameEvent::kAlertConfirmed);
  EXPECT_FALSE(popup->Visible);
  ASSERT_NE(GamePlay::KeyBuyManager::GetInstance()->GetPopup(), nullptr);
  EXPECT_TRUE(GamePlay::KeyBuyManager::GetInstance()->GetPopup()->Visible);
  // The key shop was opened by the manager's own path and is a singleton's popup, so it is closed
  // here and not left up after the test.
  GamePlay::KeyBuyManager::GetInstance()->GetPopup()->Hide();
}

TEST_F(WheelFortuneTest, AClosedWheelOnlyResetsAndAFreeSpinGoesOutWithItsTimeout) {
  WheelFortuneImpl* popup = Open();
  Info(0, 0);
  // On a closed wheel the request returns 0 and sends nothing, neither a spin nor a state request.
  EXPECT_EQ(manager->RequestSpin(), 0);
  EXPECT_TRUE(sent.empty());

  popup = Open();
  // No keys at all, but no time left either: the spin is free, so the press must go through to the
  // server.
  Info(1, 0, 0, 0);
  sent.clear();
  ASSERT_TRUE(Press("btnGetWF"));
  EXPECT_EQ(sent, std::vector<int32_t>{312});
  EXPECT_EQ(boxes, std::vector<uint8_t>{6});
  EXPECT_TRUE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(11, 0));
  EXPECT_TRUE(popup->IsSpinning());
  EXPECT_FALSE(popup->btnGetWF->Enable);
  EXPECT_FALSE(popup->BtnClose->Enable);
  EXPECT_TRUE(popup->Panel9->Visible) << "the slots turn in sight";

  // The mask (outside the panel) waits for the spin's end.
  Tap(10, 10);
  EXPECT_TRUE(popup->Visible);

  // No answer: the time-out resets the view and asks for the state and
  // the spin again.
  sent.clear();
  // Seven steps of a second carry the process past the spin's time-out, which is never answered
  // here.
  for (int i = 0; i < 7; ++i) GamePlay::ReconProcess::GetInstance()->Update(1000);
  EXPECT_FALSE(popup->IsSpinning());
  EXPECT_TRUE(popup->btnGetWF->Enable);
  EXPECT_TRUE(popup->Panel9->Visible);
  EXPECT_EQ(sent, (std::vector<int32_t>{480, 312}));
}

// A spin is paid when it reaches the server, so one whose answer never
// came is asked again with its own serial while the wheel is up (after its
// first time-out, after a login, when the wheel opens, at a press), the
// keys unchecked; the
// copy's answer (the first spin's) ends it, and the next press is a new
// spin. A logout forgets it: the serial is the player's.
TEST_F(WheelFortuneTest, ASpinWhoseAnswerNeverCameIsAskedAgainWithItsSerialWhileTheWheelIsUp) {
  WheelFortuneImpl* popup = Open();
  Info(1, 3600, 0, 20);
  ASSERT_TRUE(Press("btnGetWF"));
  ASSERT_EQ(spinSerials.size(), 1u);
  // The first serial is the reference for the whole test. It must not be 0, because UnansweredSpin
  // uses 0 for no spin waiting.
  const uint32_t first = spinSerials[0];
  EXPECT_NE(first, 0u);
  for (int i = 0; i < 7; ++i) GamePlay::ReconProcess::GetInstance()->Update(1000);
  EXPECT_EQ(spinSerials, (std::vector<uint32_t>{first, first})) << "asked again after its time-out";
  // The same wait a second time: the repeated spin is not repeated again on a time-out, so the
  // list stays at two. From here on only a login, opening the wheel or a press asks again.
  for (int i = 0; i < 7; ++i) GamePlay::ReconProcess::GetInstance()->Update(1000);
  EXPECT_EQ(spinSerials.size(), 2u) << "by itself only once";
  Info(1, 3600, 1, 0);  // the first spin took the keys
  ASSERT_TRUE(Press("BtnClose"));
  ASSERT_FALSE(popup->Visible);
  spinSerials.clear();

  // A login while the wheel is down asks nothing of it; opening it does.
  LoginResponse login;
  Deliver(Message(102, login));
  Frames(1);
  EXPECT_TRUE(spinSerials.empty());
  popup = Open();
  EXPECT_EQ(spinSerials, std::vector<uint32_t>{first}) << "the wheel opened";
  spinSerials.clear();
  Deliver(Message(102, login));
  Frames(1);
  EXPECT_EQ(spinSerials, std::vector<uint32_t>{first}) << "a login with the wheel up asks again";
  ASSERT_TRUE(Press("btnGetWF")) << "no keys, yet the spin was paid";
  // One serial from the login and one from the press, both the first spin's. The press passes
  // although the last state answer left no keys.
  EXPECT_EQ(spinSerials, (std::vector<uint32_t>{first, first}));

  Spun(0, 3);
  EXPECT_EQ(manager->UnansweredSpin(), 0u);
  // The result panel is put away first, as the button belongs to the ready view. The state answer
  // then brings 20 keys, so the next press can pay for a new spin.
  popup->ResetView();
  Info(1, 3600, 1, 20);
  spinSerials.clear();
  ASSERT_TRUE(Press("btnGetWF"));
  ASSERT_EQ(spinSerials.size(), 1u);
  EXPECT_NE(spinSerials[0], first) << "a new press, a new spin";

  EventManager::GetInstance()->PostEvent(GameEvent::kLoggedOut);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(manager->UnansweredSpin(), 0u);
}

// [SECTION] the spin's answer

TEST_F(WheelFortuneTest, SpinRefusalsByResultCode) {
  const std::string ok = GamePlay::GameConfig::GetInstance()->GetTableText(1062);
  // Codes 1210 and 1211 show their own error text. 5003 means too few keys and asks the same
  // question as a press without them, with two buttons. Any alert for 7 would be a failure, hence
  // the empty text.
  const struct {
    uint16_t result;
    std::string alert;
  } cases[] = {
      {1210, "[] " + Error(1210) + " <" + ok + ">"},
      {5003, "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1444) + " <Cancel> <OK>"},
      {1211, "[] " + Error(1211) + " <" + ok + ">"},
      {7, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    WheelFortuneImpl* popup = Open();
    Info(1, 0);
    ASSERT_TRUE(Press("btnGetWF"));
    alerts.shown.clear();
    NativeAlert::ResetForTesting();
    Spun(c.result);
    EXPECT_FALSE(popup->IsSpinning()) << "the spin stops at once";
    EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(11, 0));
    // With no alert shown there is no last element to read, so an empty list is turned into an
    // empty text and can be compared with the row for code 7.
    EXPECT_EQ(alerts.shown.empty() ? std::string() : alerts.shown.back(), c.alert);
  }
}

TEST_F(WheelFortuneTest, ASpinAnswerWhileThePopupIsClosedOnlyRemovesTheTimeout) {
  Info(1, 0);
  // The time-out is registered by hand because there is no popup to press a button on. The answer
  // must still remove it, but must not store the prize, so RewardKind stays 0.
  GamePlay::ReconProcess::GetInstance()->AddResponseTimeout(11, manager, 0, 6000);
  sent.clear();
  Spun(0, 3);
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(11, 0));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(manager->RewardKind(), 0);
}

// The shipped table 29 has one prize of each type; the player owns role 1.
TEST_F(WheelFortuneTest, EachRewardTypeShowsItsTextsAndPicture) {
  links.ownedRoles[1] = "Aria";
  // Role 101 is held for a limited time, with 3 days left. That makes prize 6 a trial whose limit
  // line reads "For 3 days".
  links.timeLimitRoles[101] = {"Wren", 3};
  const struct {
    uint32_t rewardId;
    int32_t slot;
    std::wstring name;   // Label10 (one line), else empty
    std::wstring title;  // lblName
    std::wstring limit;  // lblLimit
    std::string picture;
  } cases[] = {
      {1, 1, L"Gold x500", L"", L"", "3001"},
      {2, 2, L"Miss save x3", L"", L"", "11"},
      {3, 3, L"Tide Gift", L"", L"", "tide_gift"},
      {4, 4, L"", L"Festival Beat", L"For 7 days", "festival_beat"},
      {5, 5, L"Lv1 Aria（30 days）", L"", L"", "101_head"},
      {6, 6, L"", L"Lv3 Wren (trial)", L"For 3 days", "0_head"},  // no role 101 in table 24
      // Slots 7 and 8 are named and pictured as what they grant.
      {7, 7, L"Energy x10", L"", L"", "3006"},
      {8, 8, L"Keys x5", L"", L"", "3004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewardId);
    WheelFortuneImpl* popup = Open();
    Info(1, 0);
    // The answer comes without a press, so there is no turning wheel to wait for and the result
    // panel opens directly.
    Spun(0, c.rewardId);
    EXPECT_EQ(popup->GetStopSlot(), c.slot);
    EXPECT_TRUE(popup->plReward->Visible) << "no spin runs: the result shows at once";
    EXPECT_FALSE(popup->plReady->Visible);
    EXPECT_EQ(popup->Label10->Visible, !c.name.empty());
    if (!c.name.empty()) {
      EXPECT_EQ(popup->Label10->Text, c.name);
    }
    EXPECT_EQ(popup->lblName->Visible, !c.title.empty());
    if (!c.title.empty()) {
      EXPECT_EQ(popup->lblName->Text, c.title);
      EXPECT_EQ(popup->lblLimit->Text, c.limit);
    }
    EXPECT_EQ(manager->PendingResultName(), c.picture) << "no cached file: downloaded";
    EXPECT_EQ(manager->RewardKind(), 4);
    EXPECT_EQ(manager->RewardId(), 5);
  }

  // The take button resets the view and hands the pair back.
  ASSERT_TRUE(Press("btnContinue"));
  EXPECT_TRUE(manager->GetPopup()->plReady->Visible);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], (LongId{4, 5}));
}

TEST_F(WheelFortuneTest, ABadRewardShowsNothingAndAnUnsafeSongNameFetchesNothing) {
  SetTableRows("vireo.luckyturntablereward_client",
               {{"1", "1", "5", "0", "0", "0"}, {"2", "1", "5", "0", "12", "0"}, {"3", "3", "1", "1", "3", "0"}});
  // Reward 99 has no row, while rows 1 and 2 exist but are refused. In all three cases the stop
  // slot stays 0 and the result panel stays hidden. Row 3 is usable and serves the song check
  // below.
  const struct {
    uint32_t rewardId;
    int32_t stopSlot;
    bool result;
  } cases[] = {{99, 0, false}, {1, 0, false}, {2, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewardId);
    WheelFortuneImpl* popup = Open();
    Info(1, 0);
    Spun(0, c.rewardId);
    EXPECT_EQ(popup->GetStopSlot(), c.stopSlot);
    EXPECT_EQ(popup->plReward->Visible, c.result);
  }

  // The popup itself takes a slot past the wheel as its first.
  manager->GetPopup()->SetStopSlot(12);
  EXPECT_EQ(manager->GetPopup()->GetStopSlot(), 1);

  // A resource name that climbs out of its folder must not become a file name, so no picture is
  // pending. The prize itself still counts and shows the song's title.
  GamePlay::SongCatalog::GetInstance()->FindSong(1)->resName = "../../escape";
  Open();
  Spun(0, 3);
  EXPECT_EQ(manager->PendingResultName(), "") << "not one path component: no picture";
  EXPECT_EQ(manager->GetPopup()->Label10->Text, L"First Light");
}

TEST_F(WheelFortuneTest, ALaterResultReplacesThePendingPictureAndABadFileLeavesTheSlot) {
  WheelFortuneImpl* popup = Open();
  Info(1, 0);
  Spun(0, 1);
  EXPECT_EQ(manager->PendingResultName(), "3001");
  // The frames are remembered before any file arrives, since a changed or unchanged frame is the
  // only sign here of which picture was replaced.
  const MYUI::ImageRef before = popup->picReward->BackImageA;
  const MYUI::ImageRef slot1 = popup->Picture1->BackImageA;
  Spun(0, 7);
  EXPECT_EQ(manager->PendingResultName(), "3006");
  // Any picture that decodes will do, as the test compares frames and not their content.
  const std::string png = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/data/res/ui/WheelFortune.png");
  ASSERT_FALSE(png.empty());
  data_.Write("Library/Caches/res/icon/luckyturn/3001.png", png);
  // OnFinish reads the file from the cache folder, so it has to be written first. By now the
  // result waits for 3006, so this file may fill slot 1 but not the result picture.
  manager->OnFinish("3001.png");
  EXPECT_EQ(popup->picReward->BackImageA.frame, before.frame) << "replaced by the later result";
  EXPECT_NE(popup->Picture1->BackImageA.frame, slot1.frame) << "slot 1 waited for the same file";
  data_.Write("Library/Caches/res/icon/luckyturn/3006.png", png);
  manager->OnFinish("3006.png");
  EXPECT_NE(popup->picReward->BackImageA.frame, before.frame);
  EXPECT_EQ(manager->PendingResultName(), "");

  // Slot 2's file does not decode: the slot keeps its picture.
  ASSERT_EQ(manager->PendingSlotIcons().count("3010"), 1u);
  const MYUI::ImageRef slot2 = popup->Picture2->BackImageA;
  data_.Write("Library/Caches/res/icon/luckyturn/3010.png", "not a picture");
  manager->OnFinish("3010.png");
  EXPECT_EQ(popup->Picture2->BackImageA.frame, slot2.frame);
  // A file that fails to decode still ends the wait for it, so the slot does not stay in the
  // pending list.
  EXPECT_EQ(manager->PendingSlotIcons().count("3010"), 0u);
}

// [SECTION] the popup's spin

TEST_F(WheelFortuneTest, TheWheelTurnsFastThenGlidesOntoTheStopSlot) {
  // At 5000 ms the wheel has made twelve full turns, 4320 degrees. The glide then takes 2000 ms to
  // reach the slot's centre at 45 x (slot - 0.5): slot 3 lies at 112.5, so halfway, at 6000, it
  // has added 56.25. Slot 0 gives -22.5 and so -11.25. From 7000 on there is no more turning.
  const struct {
    int32_t elapsed, slot;
    bool turns;
    float degrees;
  } cases[] = {
      {0, 3, true, 0},         {1500, 3, true, 1260},           {4999, 3, true, 4319.64f},
      {5000, 3, true, 4320},   {6000, 3, true, 4320 + 56.25f},  {6999, 2, true, 4320 + 67.4663f},
      {7000, 3, false, 0},     {7999, 3, false, 0},             {6000, 0, true, 4320 - 11.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    float degrees = -1;
    EXPECT_EQ(WheelFortuneImpl::AngleAt(c.elapsed, c.slot, &degrees), c.turns);
    if (c.turns) {
      EXPECT_NEAR(degrees, c.degrees, 0.01);
    }
  }
  // At 7000 the glide's end: the slot's centre under the pointer.
  float end = 0;
  // 6999 is the last millisecond with an angle. Taking off the full turns leaves slot 5's centre,
  // 202.5 degrees, less the final step of about 0.1, which the tolerance of 0.15 allows for.
  ASSERT_TRUE(WheelFortuneImpl::AngleAt(6999, 5, &end));
  EXPECT_NEAR(std::fmod(end, 360.0f), 45 * 4.5f, 0.15);
}

TEST_F(WheelFortuneTest, ASpinsSoundsAndItsEndWithAndWithoutAStopSlot) {
  for (bool known : {true, false}) {
    SCOPED_TRACE(known);
    WheelFortuneImpl* popup = Open();
    Info(1, 0);
    ClearRecords();
    ASSERT_TRUE(Press("btnGetWF"));
    // In the second pass no answer comes, and the loop below ticks only the manager, so the spin
    // has to end by itself without a stop slot.
    if (known) Spun(0, 3);
    EXPECT_FALSE(popup->plReward->Visible) << "the result waits for the spin's end";
    int32_t loopAt = -1;
    while (popup->IsSpinning()) {
      // Only sounds added by this tick are looked at, so loopAt is the elapsed time at which sound
      // 33 first plays. 400 is exactly 25 ticks of 16 ms, which is why it can be compared for
      // equality.
      const size_t heard = Sounds().size();
      manager->Tick(16);
      for (size_t i = heard; i < Sounds().size(); ++i)
        if (Sounds()[i] == 33 && loopAt < 0) loopAt = popup->Elapsed();
      if (popup->IsSpinning()) {
        // The bound also ends a spin that would otherwise keep this loop running for ever.
        EXPECT_LT(popup->Elapsed(), 8000);
      }
    }
    EXPECT_EQ(loopAt, 400);
    int loops = 0, rewards = 0;
    for (int s : Sounds()) {
      loops += s == 33;
      rewards += s == 17;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(rewards, known ? 1 : 0);
    EXPECT_EQ(popup->plReward->Visible, known);
    EXPECT_TRUE(popup->btnGetWF->Enable);
    // Without a slot the view resets, so nothing stays disabled for good.
    EXPECT_EQ(popup->BtnClose->Enable, !known);
    // With a prize on show the popup can be left only through btnContinue, which is why the first
    // pass presses it before the wheel is opened again.
    EXPECT_EQ(popup->Button2->Enable, !known);
    if (known) {
      ASSERT_TRUE(Press("btnContinue"));
    }
  }
}

// The slots' discs, icons and names turn round the wheel's centre and come
// to rest with the won slot under the pointer, at the top; a new spin
// starts from the layout's places.
TEST_F(WheelFortuneTest, TheSlotsTurnInSightAndRestWithTheWonSlotUnderThePointer) {
  WheelFortuneImpl* popup = Open();
  Info(1, 0);
  // Measures the middle on the screen and not the corner, so controls of different sizes can be
  // compared with the wheel's centre line.
  const auto centre = [](MYUI::Control* c) {
    const MYUI::Point at = c->GetScreenPosition();
    return std::pair<float, float>{at.x + c->CurrentSize.width / 2.0f, at.y + c->CurrentSize.height / 2.0f};
  };
  MYUI::Control* disc1 = popup->FindControlByName("Disc1");
  ASSERT_NE(disc1, nullptr);
  // Taken before the press, as the place the disc must return to exactly once the prize is taken.
  const auto laid = centre(disc1);
  ASSERT_TRUE(Press("btnGetWF"));
  Spun(0, 3);
  const int32_t slot = popup->GetStopSlot();
  ASSERT_GE(slot, 1);
  bool moved = false, rested = false;
  while (popup->IsSpinning()) {
    manager->Tick(16);
    ASSERT_TRUE(popup->Panel9->Visible) << popup->Elapsed();
    if (popup->Elapsed() > 500 && popup->Elapsed() < 5000 && centre(disc1) != laid) moved = true;
    // Checked once, on the first tick at or past the rest time and while the spin still runs, so
    // it covers the pause before the prize panel appears.
    if (!rested && popup->Elapsed() >= WheelFortuneImpl::kRestAtMs && popup->IsSpinning()) {
      rested = true;
      const std::string n = std::to_string(slot);
      const auto disc = centre(popup->FindControlByName("Disc" + n));
      const auto icon = centre(popup->FindControlByName("Picture" + n));
      const auto name = centre(popup->FindControlByName("Label" + n));
      for (float x : {disc.first, icon.first, name.first})
        EXPECT_NEAR(x, WheelFortuneImpl::kWheelX, 2.0f) << "the won slot sits under the pointer";
      // Screen y grows downwards, so a smaller value means the disc is above the wheel's centre,
      // at the top and not at the bottom, where x would match just as well.
      EXPECT_LT(disc.second, WheelFortuneImpl::kWheelY);
      EXPECT_LT(icon.second, name.second) << "its icon still over its name";
    }
  }
  EXPECT_TRUE(moved) << "the slots turned";
  EXPECT_TRUE(rested);
  ASSERT_TRUE(popup->plReward->Visible);
  const auto landed = centre(popup->FindControlByName("Disc" + std::to_string(slot)));
  EXPECT_NEAR(landed.first, WheelFortuneImpl::kWheelX, 2.0f) << "still there under the prize";
  Frames(1);
  ASSERT_TRUE(Press("btnContinue"));
  EXPECT_FALSE(popup->plReward->Visible);
  EXPECT_EQ(popup->SlotAngle(), 0.0f);
  EXPECT_EQ(centre(disc1), laid) << "back in the layout's place";
}

TEST_F(WheelFortuneTest, ALongRewardNameContinuesOnTheSecondLine) {
  WheelFortuneImpl* popup = Open();
  popup->SetRewardName("Gold*5");
  EXPECT_EQ(popup->Label10->Text, L"Gold*5");
  EXPECT_FALSE(popup->Label11->Visible);
  const std::string longName = "A very long reward name that cannot fit on one line of the label*99";
  popup->SetRewardName(longName);
  ASSERT_TRUE(popup->Label11->Visible);
  EXPECT_FALSE(popup->Label11->Text.empty());
  // Joining both lines must give back the whole name, so the break may neither drop nor repeat a
  // character.
  EXPECT_EQ(popup->Label10->Text + popup->Label11->Text, std::wstring(longName.begin(), longName.end()));
  EXPECT_FALSE(popup->lblName->Visible);
}

TEST_F(WheelFortuneTest, ClosingAdvancesThePopupQueueAndAsksForTheMailCount) {
  OtherPopup other;
  PopupQueue::GetInstance()->Add(&other);
  WheelFortuneImpl* popup = Open();
  // Opening may leave calls of its own in the list; clearing it makes sure the mail count request
  // comes from closing.
  links.calls.clear();
  ASSERT_TRUE(Press("BtnClose"));
  EXPECT_FALSE(popup->Visible);
  EXPECT_TRUE(PopupQueue::GetInstance()->IsShowNextPending());
  EXPECT_EQ(links.calls, std::vector<std::string>{"SendFetchMessageCount"});
}

TEST_F(WheelFortuneTest, TheReadyNoticeReplacesTheOneBefore) {
  Info(1, 0);
  manager->ScheduleReadyNotice();
  EXPECT_TRUE(shell.calls.empty()) << "ready already: nothing to announce";
  // With 100 seconds left the notice is set for 110, ten seconds after the wheel becomes ready.
  Info(1, 100);
  manager->ScheduleReadyNotice();
  manager->ScheduleReadyNotice();
  const std::string notice =
      "ScheduleLocalNotification 110 " + GamePlay::GameConfig::GetInstance()->GetTableText(1488);
  // Each call clears the earlier notices before it schedules, in that order, so calling twice
  // still leaves a single one waiting.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"ClearLocalNotifications", notice, "ClearLocalNotifications", notice}));
  shell.calls.clear();
  // With parameter 128 at 0 the call returns without even clearing, so the shell must see nothing.
  Params({{"128", "0"}});
  manager->ScheduleReadyNotice();
  EXPECT_TRUE(shell.calls.empty()) << "switched off";
}

}  // namespace
