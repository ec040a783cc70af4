// The login reward stage over the main page: when the login answer queues
// the popup, how the claim's answer closes it or refuses, and the claim
// sent again after a time-out and a reconnect; the popup's day icons, found
// or fetched once for every day that shows them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/connection_flow.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/text_ids.h"
#include "fakes/fake_popup_owner.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/popup_queue.h"
#include "shop/active_login.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/rewards/active_login_icons.h"
#include "shop/rewards/active_login_ui.h"
#include "shop/rewards/noble_tips.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/image_ref.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::ActiveLogin;

// [SECTION] the stage

class LoginRewardStageTest : public lbtest::ScreenTest {
 protected:
  // The base set-up can skip the test, and its return does not end this one, hence the second
  // check. The popup queue and the noble data are singletons that outlive a test, so both are
  // emptied before the stage exists. The held login answer comes last, with no bits set: a claim's
  // answer needs one to mark as taken.
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    PopupQueue::GetInstance()->ResetForTesting();
    GamePlay::NobleDataManager::GetInstance()->Clear();
    AddStage(StageId::kMainPage);
    stage = new ActiveLogin(game.get());
    game->AddStage(stage);
    game->ChangeStage(StageId::kMainPage);
    StoreLogin(0);
  }
  // Undoes what a test that stops halfway can leave in the singletons: an armed claim time-out,
  // the wait box, the loading mark, a shown expiry tip. The queue holds plain pointers, among them
  // one to this fixture's own wheel, so it must be emptied before the fixture is destroyed.
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
      recon->RemoveResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0);
      GamePlay::ConnectionFlow::GetInstance()->CloseWaitBox();
      HideLoading();
      PopupQueue::GetInstance()->ResetForTesting();
      GamePlay::NobleDataManager::GetInstance()->Clear();
      if (NobleExpireTipImpl* tip = GamePlay::NobleUIManager::GetInstance()->GetExpireTip()) tip->Hide();
    }
    lbtest::ScreenTest::TearDown();
  }
  // The login answer as the connection keeps it: day 2, the reward-taken
  // bits as given.
  static MessageRecord Login(uint8_t flags) {
    LoginResponse body;
    body.activity.activeLoginFlag = 2;
    body.activity.flags4 = flags;
    return Message(MsgId::kLoginResponse, body);
  }
  // Replaces the held answer without passing it through Deliver. Tests that want the popup queued
  // deliver a login themselves.
  static void StoreLogin(uint8_t flags) { GamePlay::MessageManager::GetInstance()->SetLoginResponse(Login(flags)); }
  // Reads bit 0x04 from the held login answer, not from the popup, so it shows whether a claim's
  // answer was written back. With no answer held it is false.
  static bool RewardTaken() {
    const LoginResponse* login = GamePlay::MessageManager::GetInstance()->GetLoginResponse();
    return login && (login->activity.flags4 & 0x04) != 0;
  }
  // Result 0 is a success. The refusal test passes 1008, which has a text of its own.
  static MessageRecord Claimed(uint16_t result) {
    ActiveLoginResponse body;
    body.result = result;
    return Message(MsgId::kActiveLoginResponse, body);
  }
  // The wait box is recorded in the same services.box, so boxShown alone would not tell the two
  // apart; the retry text on the first button does.
  bool PromptShown() const { return services.boxShown && services.box.firstButtonText == TextId::kReconnectRetry; }
  const std::vector<IMutex*>& Queue() const { return PopupQueue::GetInstance()->Entries(); }
  bool PopupShown() const { return stage->IsPopupShown(); }
  // Stands in for the queue giving the popup its turn. The records are cleared at the end, so that
  // later request checks count just what the test itself sets off.
  void ShowFromQueue() {
    stage->ShowQueuedPopup();
    Frames(2);
    ClearRecords();
  }

  ActiveLogin* stage = nullptr;
  // Must stay declared before the wheel, which is handed it on construction; members are built in
  // the order they are declared.
  std::vector<std::string> shown;
  lbtest::FakePopupOwner wheel{"wheel", 2, shown};
};

// The wheel is added before the login arrives, so finding the stage in front proves that it is put
// ahead and not merely appended. The second delivery must not add a second entry.
TEST_F(LoginRewardStageTest, AnUntakenRewardQueuesFirstAndOnce) {
  PopupQueue::GetInstance()->Add(&wheel);
  Deliver(Login(0));
  Deliver(Login(0));
  ASSERT_EQ(Queue(), (std::vector<IMutex*>{stage, &wheel})) << "ahead of the wheel, and once";
  EXPECT_EQ(ActiveLogin::GetInstance(), stage);

  ShowFromQueue();
  EXPECT_TRUE(PopupShown());
  EXPECT_TRUE(shown.empty()) << "the wheel waits its turn";
  // Columns count from 0 and days from 1, so day 2 is Column(1).
  EXPECT_TRUE(stage->Popup()->Column(1).accept->Visible) << "day 2 is today";

  // Empties the queue first, or the entry from the untaken login would still be there. The held
  // and the delivered answer get the same flags, 0x05, in which 0x04 is the taken bit.
  PopupQueue::GetInstance()->ResetForTesting();
  StoreLogin(0x04 | 0x01);
  Deliver(Login(0x04 | 0x01));
  EXPECT_TRUE(Queue().empty()) << "a taken reward queues nothing";
}

TEST_F(LoginRewardStageTest, ASuccessClosesAfterTheDelayAndTheQueueMovesOn) {
  GamePlay::NobleDataManager* noble = GamePlay::NobleDataManager::GetInstance();
  NobleListNotify levels;
  levels.nobleCount = 2;
  // Each entry is a level and its seconds left. Both levels are close enough to their end for a
  // tip, so the check further down can tell that the higher one is chosen, not the first in the
  // list.
  levels.nobles[0] = {1, 3 * 86400};
  levels.nobles[1] = {2, 86400};
  const MessageRecord held = SubMessage(NobleListNotify::kId, levels);
  noble->HanderMessage(&held);

  Deliver(Login(0));
  PopupQueue::GetInstance()->Add(&wheel);
  ShowFromQueue();
  ASSERT_TRUE(Press("BtnAccept2"));
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{MsgId::kActiveLoginRequest});

  // One answer has to settle everything the press began: the loading mark and the time-out go, the
  // held login gets its taken bit, and the close delay starts while the popup stays up.
  Deliver(Claimed(0));
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_FALSE(GamePlay::ReconProcess::GetInstance()->HasResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0));
  EXPECT_TRUE(RewardTaken());
  EXPECT_EQ(stage->CloseDelay(), ActiveLogin::kCloseDelayMs);
  NobleExpireTipImpl* tip = GamePlay::NobleUIManager::GetInstance()->GetExpireTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->Visible);
  EXPECT_EQ(tip->MPNobleIcon->State, 2u) << "level 2's tip, not level 1's";

  // 60 ms leave 40 of the 100, so the popup still stands. The next update uses up exactly those
  // 40, which pins that reaching the delay closes it, without having to pass it.
  stage->Update(60);
  EXPECT_TRUE(PopupShown());
  stage->Update(40);
  EXPECT_FALSE(PopupShown()) << "closed on the update that reaches 100 ms";
  EXPECT_TRUE(shown.empty()) << "the next popup shows on the next frame";
  // Closing only takes the stage's entry out; the queue's own update shows the next one. The wheel
  // stays in the queue while it is shown.
  PopupQueue::GetInstance()->Update(16);
  EXPECT_EQ(shown, std::vector<std::string>{"wheel"});
  EXPECT_EQ(Queue(), std::vector<IMutex*>{&wheel});
}

// No login is delivered here, so the popup was never queued or shown. The answer still marks the
// login held since SetUp, but starts no close: -1 means that no delay is running.
TEST_F(LoginRewardStageTest, AnAnswerWithThePopupHiddenOnlySetsTheBit) {
  Deliver(Claimed(0));
  EXPECT_EQ(stage->CloseDelay(), -1);
  EXPECT_TRUE(RewardTaken());
  EXPECT_FALSE(PopupShown());
}

TEST_F(LoginRewardStageTest, ARefusalShowsItsTextAndHidesThePopup) {
  Deliver(Login(0));
  ShowFromQueue();
  // No update runs between this answer and the checks, so a refusal hides the popup at once,
  // unlike a success with its delay. The taken bit stays clear, and the stage's entry leaves the
  // queue.
  Deliver(Claimed(1008));
  ASSERT_FALSE(alerts.shown.empty());
  EXPECT_EQ(alerts.shown.back(), "[] You do not have enough gold. <OK>");
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(RewardTaken());
  EXPECT_TRUE(Queue().empty());
}

TEST_F(LoginRewardStageTest, ATimeOutReconnectsAndClaimsAgain) {
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  Deliver(Login(0));
  ShowFromQueue();
  ASSERT_TRUE(Press("BtnAccept2"));
  ClearRecords();

  // Called directly instead of waiting the time out. The first claim was cleared from the records
  // above, so the request counted after the reconnect is the one sent again.
  stage->OnResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0);
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_TRUE(PromptShown());

  // A reconnect that ends logged in sends the claim without another press, and arms the time-out
  // anew, so that a second silence is noticed too.
  stage->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{MsgId::kActiveLoginRequest});
  EXPECT_TRUE(recon->HasResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0));
  EXPECT_TRUE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  EXPECT_EQ(services.box.message, "Connected again. Sending your result...");

  stage->OnReconnectResult(GamePlay::kReconnectLoginRefused);
  EXPECT_FALSE(GamePlay::ConnectionFlow::GetInstance()->IsWaitBoxShown());
  // Cleared by hand, so that the prompt checked next must have been raised by the timed-out
  // reconnect and is not left over from an earlier step.
  services.boxShown = false;
  stage->OnReconnectResult(GamePlay::kReconnectTimedOut);
  EXPECT_TRUE(PromptShown()) << "asked again";
  // Still the one request from the successful reconnect: neither the refused nor the timed-out one
  // sends the claim.
  EXPECT_EQ(RequestIds().size(), 1u);

  Deliver(Claimed(0));
  EXPECT_FALSE(recon->HasResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0));
  EXPECT_TRUE(RewardTaken());
}

// [SECTION] the day icons

class LoginRewardIconsTest : public lbtest::ScreenTest {
 protected:
  // The download manager is a singleton, so it is reset before the popup is made; a download left
  // by an earlier test could otherwise count as already running. The icon manager comes from the
  // popup and is not made here.
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    popup = ActiveLoginUI::Create();
    ASSERT_NE(popup, nullptr);
    icons = popup->IconManager();
  }
  void TearDown() override {
    if (!IsSkipped()) GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    lbtest::ScreenTest::TearDown();
  }
  // Table 4 rows: kind, day, reward type and id.
  void Days(const std::vector<std::array<int, 4>>& days) {
    std::vector<std::vector<std::string>> rows;
    int id = 1;
    for (const auto& d : days) {
      char reward[19];
      // The type takes one byte and the id four, lowest byte first, followed by a fixed tail. Type
      // 5 with id 99999 (0x0001869F) gives 059f8601000a000000: 18 digits, which with the closing
      // zero fill the 19 chars exactly.
      std::snprintf(reward, sizeof reward, "%02x%02x%02x%02x%02x0a000000", d[2], d[3] & 0xFF, (d[3] >> 8) & 0xFF,
                    (d[3] >> 16) & 0xFF, (d[3] >> 24) & 0xFF);
      rows.push_back({std::to_string(id++), std::to_string(d[0]), std::to_string(d[1]), "0", std::string(18, '0'),
                      reward, std::string(18, '0')});
    }
    SetTableRows("vireo.active_client", rows);
  }
  std::vector<int> PendingDays() const {
    std::vector<int> days;
    for (const auto& p : icons->Pending()) days.push_back(p.day);
    return days;
  }
  // A picture of its own, not the layout's note of one still to come.
  bool DayHasIcon(int day) const {
    // The layout's waiting note is itself a picture, so a test for emptiness alone would count it
    // as an icon. The frames are compared as well.
    const MYUI::ImageRef& shown = popup->Column(day - 1).icon->BackImageA;
    return !shown.IsEmpty() && shown.frame != MYUI::ImageRef("ActiveLogin", ActiveLoginUIImpl::kIconWaitingFrame).frame;
  }
  // Plays the end of a download: the file is put into the caches first, then its finish is
  // reported by name. The content is that of 3001.png whatever the name, since these tests look at
  // which days are served, not at the drawing.
  void Arrive(const std::string& folder, const std::string& file) {
    const std::string dir = GamePlay::DownloadFile::CachesResRoot() + "/" + folder;
    lb::MakeDirs(dir);
    std::filesystem::copy_file(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/icon/luckyturn/3001.png",
                               dir + "/" + file, std::filesystem::copy_options::overwrite_existing);
    icons->OnFinish(file);
  }

  ActiveLoginUIImpl* popup = nullptr;
  ActiveLoginIcomMgr* icons = nullptr;
};

// In these cases the id matters for type 5 alone: item 2 is named "2", while 99999 gives an empty
// name. Types 3 and 8 share a picture, as do 9 and 10.
TEST_F(LoginRewardIconsTest, IconNamesByRewardType) {
  const struct {
    int type, id;
    const char* name;
  } cases[] = {{1, 0, "3001"}, {2, 0, "3006"}, {3, 7, "3008"},  {8, 7, "3008"}, {4, 0, "3004"}, {7, 0, "3002"},
               {9, 1, "3007"}, {10, 2, "3007"}, {11, 0, "3009"}, {6, 0, ""},     {12, 0, ""},    {5, 2, "2"},
               {5, 99999, ""}};
  for (const auto& c : cases) EXPECT_EQ(ActiveLoginIcomMgr::GetIconName(c.type, c.id), c.name) << c.type;
  EXPECT_EQ(ActiveLoginIcomMgr::GetLocalFolder(5), "res/icon/item");
  EXPECT_EQ(ActiveLoginIcomMgr::GetLocalFolder(1), "res/icon/luckyturn");
}

TEST_F(LoginRewardIconsTest, OneDownloadServesEveryDayThatWaitsForIt) {
  // Days 2 and 5 both want 3001 and day 4 wants 3002, so three days wait for two files. The
  // pending list keeps the order of the rows, hence 2, 5, 4.
  Days({{1, 2, 1, 0}, {1, 5, 1, 0}, {2, 3, 1, 0}, {1, 0, 7, 0}, {1, 8, 7, 0}, {1, 4, 7, 0}});
  icons->LoadIcons();
  EXPECT_EQ(PendingDays(), (std::vector<int>{2, 5, 4})) << "kind 2, day 0 and day 8 are skipped";
  ASSERT_EQ(icons->Pending().size(), 3u);
  EXPECT_EQ(icons->Pending()[0].fileName, "3001.png");
  EXPECT_EQ(icons->Pending()[0].localFolder, "res/icon/luckyturn");
  EXPECT_TRUE(icons->IsDownloading("3001.png") && icons->IsDownloading("3002.png"));

  Arrive("icon/luckyturn", "3001.png");
  EXPECT_TRUE(DayHasIcon(2) && DayHasIcon(5));
  EXPECT_FALSE(DayHasIcon(4));
  EXPECT_EQ(PendingDays(), std::vector<int>{4});

  // The next refresh finds the file at once.
  icons->LoadIcons();
  EXPECT_EQ(PendingDays(), std::vector<int>{4});
}

// A reward type without a picture (experience, unknown types, an item the
// buy list lacks) fetches nothing and says so; its day shows the dim note of a picture still to come, also
// when it showed another reward's picture before.
TEST_F(LoginRewardIconsTest, ADayWithoutAPictureKeepsTheWaitingNote) {
  const MYUI::ImageRef waiting("ActiveLogin", ActiveLoginUIImpl::kIconWaitingFrame);
  ASSERT_FALSE(waiting.IsEmpty());
  for (int day = 1; day <= ActiveLoginUI::kDays; ++day)
    EXPECT_EQ(popup->Column(day - 1).icon->BackImageA.frame, waiting.frame) << "the layout's, day " << day;
  // Day 1 gets a real picture first, so the last loop can tell an icon that was put back to the
  // note from one that was never touched.
  Days({{1, 1, 1, 0}});
  icons->LoadIcons();
  Arrive("icon/luckyturn", "3001.png");
  ASSERT_TRUE(DayHasIcon(1));

  // These rows replace the earlier one. Days 5 to 7 have no row and must add no log line, which is
  // why exactly four are expected.
  Days({{1, 1, 6, 0}, {1, 2, 12, 0}, {1, 3, 5, 99999}, {1, 4, 0, 0}});
  const unsigned lines = lb::LogLineCount();
  icons->LoadIcons();
  EXPECT_EQ(lb::LogLineCount() - lines, 4u) << "one line a day";
  EXPECT_TRUE(icons->Pending().empty()) << "nothing fetched";
  for (int day = 1; day <= 4; ++day)
    EXPECT_EQ(popup->Column(day - 1).icon->BackImageA.frame, waiting.frame) << "day " << day;
}

// A refresh while a download runs used to drop the day's entry, so the
// picture never came.
TEST_F(LoginRewardIconsTest, ARefreshKeepsTheDaysOfADownloadOnItsWay) {
  // Type 2 is picture 3006. The second refresh comes before the file does and must neither lose
  // day 3 nor list it twice; the arrival then finds the day by file name and clears it.
  Days({{1, 3, 2, 0}});
  icons->LoadIcons();
  icons->LoadIcons();
  EXPECT_EQ(PendingDays(), std::vector<int>{3});
  Arrive("icon/luckyturn", "3006.png");
  EXPECT_TRUE(DayHasIcon(3));
  EXPECT_TRUE(icons->Pending().empty());
}

}  // namespace
