// The daily star tasks popup through its shipped layout: task rows by
// state, the star bar and the chests, the star mall's hint, the buttons
// through the real touch path, and task icons arriving after a download.
#include "shop/star_daily_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "fakes/fake_platform_downloader.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_526_562.h"
#include "shop/star_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::StarManager;

// Writes each number as eight hex digits, lowest byte first: 5 becomes "05000000" and 300 becomes
// "2c010000". The numbers follow each other without a separator.
std::string Le(std::initializer_list<int32_t> values) {
  std::string hex;
  for (int32_t v : values) {
    // Shifting the unsigned value keeps negative numbers well defined; -1 gives "ffffffff".
    const uint32_t u = static_cast<uint32_t>(v);
    // Eight digits and the terminating zero.
    char b[9];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24);
    hex += b;
  }
  return hex;
}

// A table-41 row: id, name, target, stars, honour, goto action.
std::vector<std::string> TaskRow(int id, const char* name, int target, int stars, int honour, int action) {
  // Two cells pack four numbers each. In the first the target comes first and the stars fourth; in
  // the second the honour is second and the goto action third. Task 1, with target 3 and 5 stars,
  // has "03000000", sixteen zeros and "05000000" in its first cell.
  return {std::to_string(id), name, "1", Le({target, 0, 0, stars}), Le({0, honour, action, 0}), "0"};
}

// A table-40 row of the given period, item and price.
std::vector<std::string> MallRow(int id, int period, int item, int price) {
  return {std::to_string(id), std::to_string(period), std::to_string(item), "1", "0", "Gold", "0",
          std::to_string(price), "0"};
}

// The progress may lie beyond the task's target, and a received value of 1 means the reward was
// taken.
StarTaskInfo Entry(uint32_t id, uint8_t progress, uint8_t received) {
  StarTaskInfo e;
  e.taskId = id;
  e.progress = progress;
  e.received = received;
  return e;
}

class StarDailyTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The ids 1, 2, 5 and 6 leave a gap, so a row's index and its task id differ: row 2 shows task
    // 5. A mix-up of the two would show in the tests.
    SetTableRows("vireo_dailyactive_client",
                 {TaskRow(1, "Play 3 songs", 3, 5, 10, 2), TaskRow(2, "Finish a floor", 1, 5, 10, 6),
                  TaskRow(5, "Look at your quests", 2, 7, 4, 13), TaskRow(6, "Play a PaPa song", 2, 10, 10, 7)});
    // These four values are the star thresholds of the chests, in order.
    SetTableRows("vireo_SysParam_client", {{"197", "20"}, {"198", "40"}, {"199", "70"}, {"200", "100"}});
    // Both items belong to period 1 and cost 10 and 30 stars; the mall hint's cases are built
    // around these prices.
    SetTableRows("vireo_starmall_exchange_client", {MallRow(1, 1, 11, 10), MallRow(2, 1, 12, 30)});
    DownloadManager()->SetPlatformForTesting(&downloader_);
    DownloadManager()->ResetForTesting();
    SetConnected(true);
    AddStage(GamePlay::StageId::kMainPage);
    AddStage(GamePlay::StageId::kStarMall);
    game->ChangeStage(GamePlay::StageId::kMainPage);
    // Init and a login answer come after the tables are set. The icon test repeats the pair when
    // it replaces the task table, to get rows for its own tasks.
    stars_->Init();
    MessageRecord login;
    login.head.msgId = MsgId::kLoginResponse;
    login.SetBody<LoginResponse>().starValue = 1;
    stars_->HanderMessage(&login);
    // Written after the login answer, so that these are the values the tests start from: 20 stars
    // to spend and 45 earned today.
    stars_->Stars = 20;
    stars_->DailyStars = 45;
  }
  // The star manager is shared by all tests in the process, so its state is put back. Wait boxes a
  // test left open are closed one by one until none shows, and the fake downloader is detached
  // before it goes with the fixture.
  void TearDown() override {
    if (!IsSkipped()) {
      stars_->Init();
      stars_->Stars = 0;
      while (IsLoadingShown()) HideLoading();
      DownloadManager()->ResetForTesting();
      DownloadManager()->SetPlatformForTesting(nullptr);
    }
    ScreenTest::TearDown();
  }
  // Inside the fixture this function hides the class of the same name, which is why the return
  // type is written in full.
  static GamePlay::DownloadManager* DownloadManager() { return GamePlay::DownloadManager::GetInstance(); }
  // Shows the popup through the manager, as the game does, and runs two frames before handing it
  // out. The result may be null, so each test checks it first.
  StarDailyUIImpl* Open() {
    stars_->ShowStarDailyUI();
    Frames(2);
    return stars_->GetDailyPopup();
  }
  // Wraps the body in a message under its own kId and gives it straight to the manager, without
  // the dispatcher.
  template <class Body>
  void Answer(const Body& body) {
    const MessageRecord r = SubMessage(Body::kId, body);
    stars_->HanderMessage(&r);
  }
  // Progress and flags of the four tasks, and the chests' flags.
  void Daily(std::vector<StarTaskInfo> tasks, std::array<uint32_t, 4> chests = {}) {
    FetchStarDailyResponse a;
    a.taskList.tasks = std::move(tasks);
    // The count is taken from the list's new place, since the parameter has been moved from by
    // now.
    a.taskList.taskCount = static_cast<uint8_t>(a.taskList.tasks.size());
    std::copy(chests.begin(), chests.end(), a.taskList.values);
    Answer(a);
  }
  // Takes the row's index, not the task id. popup_ must have been set from Open() before.
  MYUI::Control* Row(size_t i) const { return popup_->ListBoxAdvActivity->Items.at(i); }
  // A missing control, or one of another type, gives "(none)", so the comparison fails with a
  // readable text instead of a crash.
  static std::wstring TextOf(MYUI::Control* row, const char* name) {
    auto* label = ScreenKit::Child<MYUI::Label>(row, name);
    return label ? label->Text : L"(none)";
  }
  // A touch on the centre of that very control.
  void Touch(MYUI::Control* control) {
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(control, nullptr);
    // Every row has a "ButtonGoto", so the name alone would not tell which one is meant; the
    // position on the screen does.
    const MYUI::Point at = MYUI::ScreenCentreOf(control);
    Tap(at.x, at.y);
  }

  lbtest::FakePlatformDownloader downloader_;
  StarManager* stars_ = StarManager::GetInstance();
  // Set by each test from Open(); Row() reads it.
  StarDailyUIImpl* popup_ = nullptr;
};

TEST_F(StarDailyTest, RowsShowEachTaskByItsStateAndTheShowFetchesTheDay) {
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  EXPECT_TRUE(popup_->Visible);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kFetchStarDailyRequest, SubId::kFetchStarInfoRequest}));
  ASSERT_EQ(popup_->ListBoxAdvActivity->Items.size(), 4u);

  // Running, past its target, taken, and a progress equal to the target.
  Daily({Entry(1, 1, 0), Entry(2, 5, 0), Entry(5, 2, 1), Entry(6, 2, 0)});
  // Task 1 stands at 1 of 3 and can only be gone to. Task 2 has 5 of 1, shown as 1/1, and task 6
  // has 2 of 2; both can be claimed. Task 5 also has 2 of 2, but its reward is taken, so its
  // button is disabled.
  const struct {
    size_t row;
    const wchar_t* step;
    const wchar_t* button;
    bool enabled;
    bool hint;
  } cases[] = {
      {0, L"(1/3)", L"Go", true, false},
      {1, L"(1/1)", L"Claim", true, true},  // never more than the target
      {2, L"(2/2)", L"Done", false, false},
      {3, L"(2/2)", L"Claim", true, true},
  };
  for (const auto& c : cases) {
    MYUI::Control* row = Row(c.row);
    EXPECT_EQ(TextOf(row, "LabelStep"), c.step) << c.row;
    EXPECT_EQ(TextOf(row, "ButtonGoto"), c.button) << c.row;
    EXPECT_EQ(ScreenKit::Child(row, "ButtonGoto")->Enable, c.enabled) << c.row;
    EXPECT_EQ(ScreenKit::Child(row, "PictureRed")->Visible, c.hint) << c.row;
  }
  EXPECT_EQ(TextOf(Row(0), "LabelDesc"), L"Play 3 songs");
  EXPECT_EQ(TextOf(Row(2), "LabelStarValue"), L"X7");
  EXPECT_EQ(TextOf(Row(2), "LabelHonorValue"), L"X4");
  EXPECT_EQ(TextOf(Row(2), "LabelHonorDesc"), L"Honor") << "a caption of its own, not another screen's unit";
  // The button carries the task's id, 5, and not its row, 2.
  EXPECT_EQ(ScreenKit::Child(Row(2), "ButtonGoto")->UserValue, 5);
  // The third threshold, set as parameter 199.
  EXPECT_EQ(popup_->LabelStarValue2->Text, L"X70");
  // The 45 comes from SetUp; the answer above carried no star total.
  EXPECT_EQ(popup_->LabelDailyStar->Text, L"Today's stars: 45");

  Frames(2);
  EXPECT_TRUE(DrawnApart(popup_, {"LabelTitle", "ButtonClose", "ListBoxAdvActivity", "LabelDailyStar",
                                  "MultiPictureStar9", "LabelStarValue0", "LabelStarValue3", "ButtonStarMall"}));
  EXPECT_TRUE(DrawnApart(Row(0), {"LabelDesc", "LabelStep", "LabelRewardDesc", "LabelStarValue", "LabelHonorDesc",
                                  "LabelHonorValue", "ButtonGoto"}));
  SaveScreen("star_daily");
}

// A later login keeps the rows and, with the popup open, fetches the day
// again; the next answer fills the same rows.
TEST_F(StarDailyTest, ALaterLoginKeepsTheRowsAndFetchesTheDayAgain) {
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  Daily({Entry(1, 2, 0)});
  // Kept to compare the control itself later: a rebuilt list could show the same texts in new
  // rows.
  MYUI::Control* first = Row(0);
  ClearRecords();
  MessageRecord login;
  login.head.msgId = MsgId::kLoginResponse;
  login.SetBody<LoginResponse>().starValue = 1;
  stars_->HanderMessage(&login);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kFetchStarDailyRequest, SubId::kFetchStarInfoRequest}));
  // The progress goes back from 2 to 1, so the text below can only come from this second answer.
  Daily({Entry(1, 1, 0)});
  ASSERT_EQ(popup_->ListBoxAdvActivity->Items.size(), 4u);
  EXPECT_EQ(Row(0), first);
  EXPECT_EQ(TextOf(first, "LabelStep"), L"(1/3)");

  popup_->Hide();
  ClearRecords();
  stars_->HanderMessage(&login);
  EXPECT_TRUE(Requests().empty()) << "a hidden popup waits for its next show";
}

TEST_F(StarDailyTest, AGotoClaimsAFinishedTaskOrGoesToAnUnfinishedOne) {
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  // Row by row: unfinished at 1 of 3, finished at 1 of 1, not begun, and already taken.
  Daily({Entry(1, 1, 0), Entry(2, 1, 0), Entry(5, 0, 0), Entry(6, 2, 1)});
  Frames(1);
  // Opening the popup sent two requests of its own; they must not count as the answer to a press.
  ClearRecords();

  Touch(ScreenKit::Child(Row(1), "ButtonGoto"));
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kReceiveTaskRewardRequest}));
  EXPECT_TRUE(router.actions.empty());
  EXPECT_TRUE(popup_->Visible) << "a claim leaves the popup open";
  EXPECT_EQ(lbtest::HeardSounds(), (std::vector<int>{2}));
  ClearRecords();
  Touch(ScreenKit::Child(Row(1), "ButtonGoto"));
  EXPECT_TRUE(Requests().empty()) << "one claim on its way: the popup takes no press";

  // The claim's answer came (its wait box went); the claimed button stays
  // spent until the popup shows the task taken.
  HideLoading();
  Frames(2);
  Touch(ScreenKit::Child(Row(1), "ButtonGoto"));
  EXPECT_TRUE(Requests().empty()) << "the claimed button is spent";
  Touch(ScreenKit::Child(Row(3), "ButtonGoto"));
  EXPECT_TRUE(Requests().empty()) << "a taken reward's button is disabled";
  EXPECT_TRUE(router.actions.empty());

  // Task 5 stands at 0 of 2, so its button sends the player on with the row's goto action, 13, and
  // the popup closes.
  Touch(ScreenKit::Child(Row(2), "ButtonGoto"));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(router.actions, (std::vector<std::string>{"13"})) << "the quests";
  EXPECT_FALSE(popup_->Visible);
}

TEST_F(StarDailyTest, TheStarBarAndTheChestsFollowTheDaysStars) {
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  // Thresholds 20, 40, 70 and 100; chest 2 taken.
  Daily({}, {0, 1, 0, 0});
  // One segment lights for every full ten stars, up to ten: 19 lights one, 95 nine and 250 still
  // ten. A chest's state is 0 below its threshold, 1 when open and 2 when taken. At 45 the first
  // two thresholds are met, giving 1 and 2; at 19 even the taken chest shows 0, so the threshold
  // comes before the flag.
  const struct {
    int32_t daily;
    int32_t lit;
    std::vector<uint32_t> chests;
  } cases[] = {
      {0, 0, {0, 0, 0, 0}},   {19, 1, {0, 0, 0, 0}}, {45, 4, {1, 2, 0, 0}},
      {95, 9, {1, 2, 1, 0}},  {100, 10, {1, 2, 1, 1}}, {250, 10, {1, 2, 1, 1}},
  };
  for (const auto& c : cases) {
    StarValuesNotify values;
    values.dailyStars = static_cast<uint32_t>(c.daily);
    values.mallStars = 20;
    Answer(values);
    int32_t lit = 0;
    for (int i = 0; i < StarDailyUIImpl::kSegments; ++i) {
      // State 0 is the lit picture and 1 the dark one. The check for each segment also proves that
      // the bar fills from the first one without gaps.
      if (popup_->StarSegment(i)->State == 0) ++lit;
      EXPECT_EQ(popup_->StarSegment(i)->State, i < c.lit ? 0u : 1u) << c.daily << " segment " << i;
    }
    EXPECT_EQ(lit, c.lit) << c.daily;
    std::vector<uint32_t> chests;
    for (int i = 0; i < StarDailyUIImpl::kChests; ++i) chests.push_back(popup_->Chest(i)->State);
    EXPECT_EQ(chests, c.chests) << c.daily;
  }

  // 100 stars: an open chest asks for its reward; a taken one only sounds.
  ClearRecords();
  lbtest::HeardSounds().clear();
  // The second chest, the one marked as taken.
  Touch(popup_->MultiPictureBox1);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(lbtest::HeardSounds(), (std::vector<int>{2}));
  Touch(popup_->MultiPictureBox3);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{SubId::kReceiveListedRewardRequest}));
  EXPECT_TRUE(popup_->Visible);
}

TEST_F(StarDailyTest, TheMallHintShowsOnlyAnAffordableItemNotYetExchanged) {
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  // The prices are 10 and 30. With 20 stars and item 11 exchanged, only the item for 30 is left,
  // out of reach; with exactly 30 stars it counts as affordable. In period 2 neither item is on
  // offer.
  const struct {
    int32_t stars;
    int32_t period;
    std::vector<int32_t> exchanged;
    bool hint;
  } cases[] = {
      {20, 1, {}, true},
      {20, 1, {11}, false},      // the one affordable item is taken
      {30, 1, {11}, true},       // the dearer one is affordable now
      {5, 1, {}, false},         // nothing affordable
      {20, 2, {}, false},        // a period without items
  };
  for (const auto& c : cases) {
    stars_->Stars = c.stars;
    stars_->Period = c.period;
    stars_->Exchanged = c.exchanged;
    // The manager's fields were set directly, with no message to announce them, so the popup has
    // to be told to read them again.
    popup_->RefreshStars();
    EXPECT_EQ(popup_->PictureRed->Visible, c.hint) << c.stars << " stars, period " << c.period;
  }
  EXPECT_FALSE(popup_->PictureRed->CanPress);

  Frames(1);
  ASSERT_TRUE(Press("ButtonStarMall"));
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kStarMall);
  EXPECT_FALSE(popup_->Visible);
}

// Every fill of a row asks for its icon until it is cached; the finished
// download shows it in the rows of its task and no other.
TEST_F(StarDailyTest, AFinishedDownloadShowsTheIconInTheRowsWaitingForIt) {
  SetTableRows("vireo_dailyactive_client", {TaskRow(7, "First", 1, 1, 1, 2), TaskRow(8, "Second", 1, 1, 1, 2),
                                            TaskRow(9, "Third", 1, 1, 1, 2)});
  stars_->Init();
  MessageRecord login;
  login.head.msgId = MsgId::kLoginResponse;
  login.SetBody<LoginResponse>().starValue = 1;
  stars_->HanderMessage(&login);
  popup_ = Open();
  ASSERT_NE(popup_, nullptr);
  ASSERT_EQ(popup_->ListBoxAdvActivity->Items.size(), 3u);
  // No icon file is in the cache yet, so all three pictures start hidden.
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(ScreenKit::Child(Row(i), "PictureIcon")->Visible) << i;

  const std::string folder = GetCachesResPath() + "/icon/stardaily";
  std::filesystem::create_directories(folder);
  // Any readable picture will do; the file name is what ties it to task 7.
  std::filesystem::copy_file("ui/nricon.png", folder + "/7.png");
  // The finished download is reported by hand, once the file is in place.
  popup_->OnFinish("7.png");
  EXPECT_TRUE(ScreenKit::Child(Row(0), "PictureIcon")->Visible);
  EXPECT_FALSE(ScreenKit::Child(Row(1), "PictureIcon")->Visible);
  EXPECT_FALSE(ScreenKit::Child(Row(2), "PictureIcon")->Visible);
  popup_->RefreshTaskList();  // cached now: shown without a download
  EXPECT_TRUE(ScreenKit::Child(Row(0), "PictureIcon")->Visible);
  // The report alone is not enough: no 8.png was written, so there is no picture to show.
  popup_->OnFinish("8.png");  // reported, yet not there: stays hidden
  EXPECT_FALSE(ScreenKit::Child(Row(1), "PictureIcon")->Visible);

  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_FALSE(popup_->Visible);
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kMainPage);
}

}  // namespace
