// Last week's rank through the shipped layout: its turn in the main page's
// popup queue, closing, the summary sentence, the reward slots and their
// icons (cached, fetched, shared, refused), and the ranked rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "ranks/last_week_rank_manager.h"
#include "screens/popup_queue.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::LastWeekRankManager;
namespace StageId = GamePlay::StageId;

class LastWeekRankTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    std::strcpy(game->openId, "me");
    // The queue and the manager are singletons that outlive a test, so entries left from before
    // are dropped here and again in TearDown.
    PopupQueue::GetInstance()->ResetForTesting();
    manager = LastWeekRankManager::GetInstance();
    manager->Init();
    AddStage(StageId::kMainPage);
    AddStage(StageId::kMap);
    game->ChangeStage(StageId::kMainPage);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Closes first, because closing pops the popup's own queue entry; the reset then clears
      // whatever else is waiting.
      manager->ClosePopup();
      PopupQueue::GetInstance()->ResetForTesting();
    }
    lbtest::SongScreensTest::TearDown();
  }

  struct Reward {
    // The type chooses the icon. The id is looked up only for type 5 in these tests, and the other
    // rewards pass 0.
    uint8_t type;
    uint32_t id, count;
  };
  // Builds the 494 notice. value1 (340) is the first number of the summary and rank the second.
  // The player's own score, 4321, is apart from the friends' `scores`.
  static LastWeekRankNotify Record(uint32_t rank, uint8_t flag1, uint8_t flag2, std::vector<Reward> rewards,
                                   std::vector<uint32_t> scores = {}) {
    LastWeekRankNotify n;
    n.rank = rank;
    n.score = 4321;
    n.value1 = 340;
    n.flag1 = flag1;
    n.flag2 = flag2;
    std::strcpy(n.nickName, "Me");
    n.level = 12;
    for (const Reward& r : rewards) n.rewards.push_back({r.type, r.id, r.count});
    // Both counts travel beside their lists and are set only once the lists are full.
    n.rewardCount = static_cast<int32_t>(n.rewards.size());
    for (size_t i = 0; i < scores.size(); ++i) {
      FloorRankPlayerInfo e;
      std::snprintf(e.openId, sizeof e.openId, "f-%zu", i + 1);
      std::snprintf(e.nickName, sizeof e.nickName, "Friend %zu", i + 1);
      e.score = scores[i];
      e.level = 10;
      n.entries.push_back(e);
    }
    n.entryCount = static_cast<uint16_t>(n.entries.size());
    return n;
  }
  // The record arrives and its turn comes on the main page.
  void Show(const LastWeekRankNotify& n) {
    // Delivering only queues the popup or replaces its record; ShowNext is what fills and shows
    // it. A test that wants a fresh opening closes the popup before the next call.
    Deliver(SubMessage(494, n));
    PopupQueue::GetInstance()->ShowNext();
    Frames(1);
  }
  LastWeekRankUIImpl* Popup() { return manager->PeekPopup(); }
  // There is no popup object until the first showing, so the pointer is tested before Visible.
  bool Shown() { return Popup() && Popup()->Visible; }
  std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  static std::string TextOf(const MYUI::Control* c) {
    if (const auto* l = MYUI::ControlAs<MYUI::Label>(c)) return WStringToUtf8(l->Text);
    return "<none>";
  }
  static MYUI::Control* Child(MYUI::Control* row, const char* name) { return row->FindControlByName(name); }
  // The icon files the downloads started, by their cache folder.
  std::vector<std::string> Started() {
    auto* downloader = GamePlay::DownloadManager::GetInstance();
    // Downloads start from Update, so a few rounds are run before the log is read. The log is not
    // cleared here; tests do that before they show the popup.
    for (int i = 0; i < 6; ++i) downloader->Update();
    std::vector<std::string> out;
    // A line such as "start res/icon/item/7.png ..." gives the part from index 6, the length of
    // "start ", up to the next space. With no such space the count is huge and substr takes the
    // rest.
    for (const std::string& line : downloads.log)
      if (line.rfind("start ", 0) == 0) out.push_back(line.substr(6, line.find(' ', 6) - 6));
    return out;
  }
  // A served icon copied into the caches, as a finished download leaves it.
  static std::string CacheIcon(const std::string& folder, const std::string& name) {
    // The bytes are those of 4005.png whatever the name asked for, so a test tells icons apart by
    // path and frame and not by how they look.
    const std::string path = GamePlay::DownloadFile::CachesResRoot() + "/" + folder + "/" + name + ".png";
    lb::MakeDirs(GamePlay::DownloadFile::CachesResRoot() + "/" + folder);
    const std::string bytes =
        lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/icon/ranking/4005.png");
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
    EXPECT_FALSE(bytes.empty());
    lb::WriteWholeFile(path, bytes.data(), bytes.size());
    return path;
  }

  LastWeekRankManager* manager = nullptr;
};

// [SECTION] its turn and closing

TEST_F(LastWeekRankTest, ARecordQueuesItOnceAndOneWhileShownOnlyReplacesTheRecord) {
  Deliver(SubMessage(494, Record(5, 1, 1, {})));
  // Comes before the popup has had its turn: the queue keeps one entry and the later record wins,
  // hence the 6 looked for below.
  Deliver(SubMessage(494, Record(6, 1, 1, {})));
  EXPECT_EQ(PopupQueue::GetInstance()->Entries(), (std::vector<IMutex*>{manager}));
  EXPECT_EQ(manager->GetPopupPriority(), 3);
  EXPECT_FALSE(Shown()) << "only its turn shows it";
  ClearRecords();
  PopupQueue::GetInstance()->ShowNext();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  const std::string shown = TextOf(Popup()->Label2);
  EXPECT_NE(shown.find("6"), std::string::npos) << shown;
  // Empties the queue so that an entry added by the next record would be seen.
  PopupQueue::GetInstance()->ResetForTesting();
  // With both flags 0 a refill would switch to another sentence, so an unchanged label proves that
  // the open popup was left alone.
  Deliver(SubMessage(494, Record(9, 0, 0, {})));
  EXPECT_EQ(manager->Record().rank, 9u);
  EXPECT_EQ(TextOf(Popup()->Label2), shown);
  EXPECT_TRUE(PopupQueue::GetInstance()->Entries().empty());
}

TEST_F(LastWeekRankTest, OkTheMaskAndLeavingTheMainPageCloseItAndPopTheQueue) {
  // The three ways to close have to end alike: hidden, out of the queue, and one sound. The third
  // calls ClosePopup directly.
  for (const char* how : {"ButtonOK", "picMask", "leave"}) {
    Show(Record(5, 1, 1, {}));
    ASSERT_TRUE(Shown()) << how;
    Frames(1);
    // Opening plays sound 2 as well. Without clearing it here, the closing check would find {2,
    // 2}.
    ClearRecords();
    if (std::string(how) == "ButtonOK") ASSERT_TRUE(Press("ButtonOK"));
    else if (std::string(how) == "picMask") Tap(30, 30);
    else manager->ClosePopup();
    EXPECT_FALSE(Shown()) << how;
    EXPECT_TRUE(PopupQueue::GetInstance()->Entries().empty()) << how;
    EXPECT_EQ(Sounds(), (std::vector<int>{2})) << how;
  }
  ClearRecords();
  // The popup is already hidden at this point, so a second close must stay silent.
  manager->ClosePopup();
  EXPECT_TRUE(Sounds().empty()) << "closing a hidden popup does nothing";
}

// [SECTION] the summary and the rewards

TEST_F(LastWeekRankTest, TheFlagsChooseTheSentenceAndTheFourthHidesTheRewards) {
  // The expected texts come from the same table and formatter as the popup's: 340 is the record's
  // value1 and "5th" its rank.
  const std::string rewarded = lb::FormatText(Text(TextId::kLastWeekRewarded), {340, "5th"});
  const std::string placed = lb::FormatText(Text(TextId::kLastWeekPlaced), {340, "5th"});
  // Pins the wording itself, which a comparison of two results of the same formatter could not do.
  EXPECT_NE(placed.find("you came 5th."), std::string::npos) << placed;
  // flag1 alone chooses the rewarded sentence, whatever flag2 is. flag2 without flag1 gives the
  // placed one, and neither gives the absent one.
  const struct {
    uint8_t flag1, flag2;
    std::string text;
    bool rewards;
  } cases[] = {{1, 1, rewarded, true}, {0, 1, placed, true}, {1, 0, rewarded, true},
               {0, 0, Text(TextId::kLastWeekAbsent), false}};
  for (const auto& c : cases) {
    // Every case carries a reward, so the panel hidden in the last one is due to the flags and not
    // to an empty list.
    Show(Record(5, c.flag1, c.flag2, {{7, 0, 500}}));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TextOf(Popup()->Label2), c.text) << int(c.flag1) << int(c.flag2);
    EXPECT_EQ(Popup()->Panel1->Visible, c.rewards) << int(c.flag1) << int(c.flag2);
    manager->ClosePopup();
  }
}

TEST_F(LastWeekRankTest, ASummaryTextIsNeverAFormatBeyondItsTwoNumbers) {
  // Row 1476 is the sentence used for flags 1 and 1. Filled with 340 and 5, the "%s" uses up 340
  // but stays as text, the first "%d" becomes 5, and nothing is left for the second.
  SetTableRows("vireo_txt_client", {{"1476", "%s%n%d of %d"}, {"525", "x"}});
  Show(Record(5, 1, 1, {}));
  ASSERT_TRUE(Shown());
  // "%s" takes the number as written, "%n" nothing, a "%d" past the two
  // numbers stays as it is.
  EXPECT_EQ(TextOf(Popup()->Label2), "%s%n5 of %d");
  // A downloaded sentence of two numbers still gets the plain rank.
  SetTableRows("vireo_txt_client", {{"1476", "%d ranked, you came %d"}, {"525", "x"}});
  // Shown again without closing in between: the popup must be refilled from the new table row.
  Show(Record(5, 1, 1, {}));
  EXPECT_EQ(TextOf(Popup()->Label2), "340 ranked, you came 5");
}

TEST_F(LastWeekRankTest, RewardsTakeTheirSlotsByPositionSpreadOverTheArea) {
  // The slots spread evenly around x = 220: one reward at 220, two at 220 - 150 and 220 + 150,
  // three at 220 - 200, 220 and 220 + 200.
  const struct {
    std::vector<Reward> rewards;
    std::vector<int> xs;  // of the shown slots
    std::vector<std::string> counts;
  } cases[] = {{{}, {}, {}},
               {{{2, 0, 80}}, {220}, {"80"}},
               {{{3, 0, 1}, {1, 0, 20}}, {70, 370}, {"1", "20"}},
               {{{7, 0, 500}, {5, 1001, 2}, {11, 0, 30}}, {20, 220, 420}, {"500", "2", "30"}}};
  for (const auto& c : cases) {
    Show(Record(5, 1, 1, c.rewards));
    LastWeekRankUIImpl* p = Popup();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(p->Panel1->Visible, !c.rewards.empty());
    // Listed in slot order. The names say nothing about the content: the first reward goes into
    // PanelGold whatever its type, as the types 2 and 3 in the cases show.
    MYUI::Panel* const panels[3] = {p->PanelGold, p->PanelEngery, p->PanelDiamond};
    MYUI::Label* const counts[3] = {p->LabelGold, p->LabelEngery, p->LabelDiamond};
    std::vector<int> xs;
    std::vector<std::string> shownCounts;
    for (int i = 0; i < 3; ++i) {
      // Skipping hidden slots makes the length of xs the number of slots shown, so one too many
      // fails the comparison.
      if (!panels[i]->Visible) continue;
      xs.push_back(panels[i]->Position.x);
      EXPECT_EQ(panels[i]->Position.y, 5);
      shownCounts.push_back(TextOf(counts[i]));
    }
    // Without rewards the whole Panel1 is hidden, and the state of the slots inside it does not
    // matter.
    if (!c.rewards.empty()) {
      EXPECT_EQ(xs, c.xs) << c.rewards.size();
      EXPECT_EQ(shownCounts, c.counts);
    }
    manager->ClosePopup();
  }
}

TEST_F(LastWeekRankTest, IconsComeFromTheTypeMapOrTheItemTableAndAreFetchedWhenMissing) {
  // 4001 is the icon file of reward type 7. Being in the cache before the popup opens, it has to
  // be used at once and never downloaded.
  const std::string cached = CacheIcon("icon/ranking", "4001");
  downloads.log.clear();
  // 7: cached; 5 with item 1001: the table's icon 7; 5 without a row: "0";
  // 4 has no icon.
  Show(Record(5, 1, 1, {{7, 0, 1}, {5, 1001, 1}, {4, 0, 1}}));
  LastWeekRankUIImpl* p = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(p->PictureGold->BackImageA.frame, MYUI::ImageRef::FromPicture(cached).frame);
  const MYUI::ImageRef before = p->PictureDiamond->BackImageA;
  // One start only: 4001 was cached and type 4 asks for nothing, which leaves the item's icon.
  EXPECT_EQ(Started(), (std::vector<std::string>{"res/icon/item/7.png"}));
  EXPECT_EQ(p->PictureDiamond->BackImageA.frame, before.frame) << "a type without an icon keeps its picture";
  manager->ClosePopup();
  // An item the table lacks asks for icon 0 (queued behind the first).
  Show(Record(5, 1, 1, {{5, 987654, 1}}));
  // Pending is keyed by the icon name without its extension and lists the slots waiting for it. It
  // is checked in place of the download log because the first download is still running and this
  // one has not started.
  ASSERT_EQ(manager->Pending().count("0"), 1u);
  EXPECT_EQ(manager->Pending().at("0").front().path,
            GamePlay::DownloadFile::CachesResRoot() + "/icon/item/0.png");
}

TEST_F(LastWeekRankTest, TwoSlotsWaitingForOneIconBothGetIt) {
  downloads.log.clear();
  Show(Record(5, 1, 1, {{9, 0, 1}, {10, 0, 2}, {8, 0, 3}}));
  ASSERT_TRUE(Shown());
  // One download for the two slots of 4005 (the next waits for it).
  EXPECT_EQ(Started(), (std::vector<std::string>{"res/icon/ranking/4005.png"}));
  // Both slots wait under one key, so the single finished file can serve them together.
  EXPECT_EQ(manager->Pending().at("4005").size(), 2u);
  EXPECT_EQ(manager->Pending().at("4006").size(), 1u);
  const std::string path = CacheIcon("icon/ranking", "4005");
  // The callback gets the file name with its extension, while the key is "4005". The file must
  // already be in the cache, as the slots load it from there.
  manager->OnFinish("4005.png");
  const auto* frame = MYUI::ImageRef::FromPicture(path).frame;
  // Without this, slots that had lost their picture would match a file that failed to load, null
  // against null.
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Popup()->PictureGold->BackImageA.frame, frame);
  EXPECT_EQ(Popup()->PictureEngery->BackImageA.frame, frame);
  EXPECT_EQ(manager->Pending().count("4005"), 0u);
  // A failed download leaves the slot as it was and may be asked again.
  const MYUI::ImageRef before = Popup()->PictureDiamond->BackImageA;
  // A failure also has to remove the waiting entry; one left behind would stand in the way of a
  // later request for the same icon.
  manager->OnError("4006.png");
  EXPECT_EQ(Popup()->PictureDiamond->BackImageA.frame, before.frame);
  EXPECT_EQ(manager->Pending().count("4006"), 0u);
}

TEST_F(LastWeekRankTest, AnIconNameThatIsNotOnePathComponentFetchesNothing) {
  downloads.log.clear();
  // Shown without rewards, so the popup asks for no icon itself and anything found below comes
  // from the loop.
  Show(Record(5, 1, 1, {}));
  // These names would lead out of the folder, into a subfolder or to no file at all. They must be
  // turned away before queueing, so both the log and Pending stay empty.
  for (const char* name : {"../4001", "a/b", "", ".."}) manager->RequestRewardIcon("FriendFloorReward", name, 0, "icon/ranking");
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(manager->Pending().empty());
}

// [SECTION] the rows

TEST_F(LastWeekRankTest, RowsShowScoresInTenThousandsAboveFiveDigitsAndRanksAsMedalsOrDigits) {
  // The record holds 25 entries; the 125th place is the player's own row.
  std::vector<uint32_t> scores(25, 500);
  // The two sides of the limit: 100000 has six digits and is shown as 100000 / 10000 = 10 with the
  // unit, while 99999 is written out.
  scores[0] = 100000;
  scores[1] = 99999;
  Show(Record(125, 1, 1, {}, scores));
  LastWeekRankUIImpl* p = Popup();
  ASSERT_TRUE(Shown());
  ASSERT_EQ(p->ListBoxAdv1->Items.size(), 25u);
  // The player's own row lives in a second list of one row, so it shows even when the place, 125
  // here, lies beyond the 25 entries.
  ASSERT_EQ(p->ListBoxAdv2->Items.size(), 1u);
  MYUI::Control* first = p->ListBoxAdv1->Items[0];
  EXPECT_EQ(TextOf(Child(first, "lblScore")), "10" + Text(TextId::kTenThousand));
  EXPECT_EQ(TextOf(Child(p->ListBoxAdv1->Items[1], "lblScore")), "99999");
  // The medal states count from 0, so place 1 has state 0. A medal replaces the digits, so MPRank1
  // must be hidden.
  for (int place = 1; place <= 3; ++place) {
    auto* medal = MYUI::ControlAs<MYUI::MultiPicture>(Child(p->ListBoxAdv1->Items[place - 1], "MPTop3"));
    EXPECT_TRUE(medal->Visible);
    EXPECT_EQ(static_cast<int>(medal->State), place - 1);
    EXPECT_FALSE(Child(p->ListBoxAdv1->Items[place - 1], "MPRank1")->Visible);
  }
  MYUI::Control* own = p->ListBoxAdv2->Items[0];
  std::vector<int> digits;
  for (const char* d : {"MPRank1", "MPRank2", "MPRank3"}) {
    auto* m = MYUI::ControlAs<MYUI::MultiPicture>(Child(own, d));
    digits.push_back(m->Visible ? static_cast<int>(m->State) : -1);
  }
  EXPECT_EQ(digits, (std::vector<int>{1, 2, 5}));
  EXPECT_FALSE(Child(own, "MPTop3")->Visible);
  // The own row swaps its background picture for another one; showing both would draw one over the
  // other.
  EXPECT_TRUE(Child(own, "picSelfBG")->Visible);
  EXPECT_FALSE(Child(own, "picBG")->Visible);
  EXPECT_EQ(own->UserString, "me");
  // Comes from the record's own score. The entries hold 500, 99999 and 100000, so none of them can
  // have been taken by mistake.
  EXPECT_EQ(TextOf(Child(own, "lblScore")), "4321");
}

// [SECTION] the picture

TEST_F(LastWeekRankTest, Picture) {
  std::vector<uint32_t> scores;
  // Falls from 140000 to 32000 and crosses 100000 between i = 8 (104000) and i = 9 (99500), so the
  // picture shows both ways of writing a score.
  for (uint32_t i = 0; i < 25; ++i) scores.push_back(140000 - 4500 * i);
  Show(Record(7, 1, 1, {{7, 0, 500}, {5, 1001, 2}, {9, 0, 30}}, scores));
  ASSERT_TRUE(Shown());
  Frames(3);
  EXPECT_TRUE(DrawnApart(Popup(), {"LabelTitle", "Label2", "PanelGold", "PanelEngery", "PanelDiamond", "Label1",
                                   "ListBoxAdv1", "ListBoxAdv2", "ButtonOK"}));
  // The ranked players' list shows whole rows: none is cut off just over
  // the player's own row.
  MYUI::ListBoxAdv* list = Popup()->ListBoxAdv1;
  ASSERT_FALSE(list->Items.empty());
  const int32_t rowHeight = list->Items.front()->CurrentSize.height;
  // Guards the remainder below, which would divide by zero for a row without height.
  ASSERT_GT(rowHeight, 0);
  EXPECT_EQ(list->CurrentSize.height % rowHeight, 0) << list->CurrentSize.height << " / " << rowHeight;
  SaveScreen("last_week_rank");
}

}  // namespace
