// The floor ranks (stage 18) through the shipped layout: which request each
// tab sends and from where, the paging limits, the answers taken or
// ignored, the own rank's digits and the tab and jump buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "modes/floor/floor_rank.h"
#include "modes/floor/floor_rank_ui.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_488_525.h"
#include "platform/utf8.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

using GamePlay::FloorRank;
namespace StageId = GamePlay::StageId;

// A request as sent: sub id, kind, first entry, count and (499) floor.
struct Asked {
  // Equality compares all five fields, so a request of the right kind with a wrong start or floor
  // still fails. For sub 324 the floor is recorded as 0, because its body is not asked for one.
  int32_t subId, kind, start, count, floor;
  bool operator==(const Asked&) const = default;
};

// Runs the real rank stage beside two plain ones and records in asked each list request it sends.
// A test opens a tab, delivers answers as the server would and runs a frame before it reads the
// screen.
class FloorRankTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base set-up only returns from that function, so without this check the rest
    // would go on without what the base did not build.
    if (IsSkipped()) return;
    AddStage(StageId::kFloorSum);
    AddStage(StageId::kMainPage);
    stage = AddRealStage<FloorRank>();
    // Sharing is allowed from the start, so the share button shows; the share board test empties
    // this set to see the button go.
    links.shareIds = {FloorRankImpl::kShareId};
    game->loginPlatform = GamePlay::kPlatformLumo;
    // Map step 2 plays friends' floor 7.
    SetTableRows("vireo_Map_client", {{"101", "1", "0", "1", "1", "3", "15", "0", "1", "1", "0", "1", "0", "0", "0"},
                                      {"102", "1", "3", "1", "2", "7", "15", "0", "2", "2", "0", "2", "1", "0", "4"}});
    // Selected after the table rows are in place. Index 1 is the second row, 102, and its 7 is the
    // floor that tab 3's request must carry.
    GamePlay::MapProgress::GetInstance()->SetLevel(1);
    GamePlay::MapProgress::GetInstance()->SelectStep(1);
    // A record counts only if both its body type and its sub id match, so other messages the game
    // sends leave asked alone.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* b = r.Body<FetchFloorRankRequest>(); b && r.subId == 324)
        asked.push_back({324, b->kind, b->start, b->count, 0});
      if (const auto* b = r.Body<FetchFriendFloorRankRequest>(); b && r.subId == 499)
        asked.push_back({499, b->kind, b->first, b->count, b->floor});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Leaves the rank screen while the fixture's state is still there; the base teardown comes
      // last.
      game->ChangeStage(StageId::kMainPage);
      // The chosen map step outlives the test otherwise: a later loading
      // screen of a friends' floor would show its goal.
      GamePlay::MapProgress::GetInstance()->SelectStep(-1);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // Goes by way of the main page, so a second Open in the same test enters the screen from another
  // stage. The tab and kind are set before the change because the first request already depends on
  // them.
  void Open(int32_t tab, int32_t kind) {
    game->ChangeStage(StageId::kMainPage);
    stage->tab = tab;
    stage->kind = kind;
    game->ChangeStage(FloorRank::kStageId);
    Frames(1);
  }
  FloorRankImpl* Screen() { return stage->GetWindow(); }
  // Builds a 325 answer of n entries from start on, with falling scores: start 25 and n 10 give
  // the ids p-25 to p-34 and the scores 975 to 966. The player's own rank travels in value1. The
  // score is unsigned, so start + i must not pass 1000.
  static FetchFloorRankResponse Page(uint8_t kind, uint16_t start, int n, uint32_t own, const char* id = "p") {
    FetchFloorRankResponse a;
    a.kind = kind;
    a.start = start;
    for (int i = 0; i < n; ++i) {
      WeekRankPlayerInfo e;
      const std::string openId = std::string(id) + "-" + std::to_string(start + i);
      std::snprintf(e.openId, sizeof e.openId, "%s", openId.c_str());
      std::snprintf(e.nickName, sizeof e.nickName, "Name %d", start + i);
      e.score = 1000u - static_cast<uint32_t>(start + i);
      a.entries.push_back(e);
    }
    // The count is a field of its own beside the vector, so it has to be set to match.
    a.entryCount = static_cast<uint16_t>(n);
    a.value1 = own;
    return a;
  }
  // The counterpart for sub 500: the kind is fixed at 19 and the own rank travels in value2, not
  // value1.
  static FetchFriendFloorRankResponse FriendPage(uint16_t first, int n, uint32_t own) {
    FetchFriendFloorRankResponse a;
    a.kind = 19;
    a.first = first;
    for (int i = 0; i < n; ++i) {
      FloorRankPlayerInfo e;
      std::snprintf(e.openId, sizeof e.openId, "f-%d", first + i);
      a.entries.push_back(e);
    }
    a.entryCount = static_cast<uint16_t>(n);
    a.value2 = own;
    return a;
  }
  size_t Rows() { return Screen()->ListBoxAdv1->Items.size(); }
  // The states of four digit pictures, or -1 for each hidden one.
  static std::vector<int> Digits(MYUI::MultiPicture* const (&d)[4]) {
    // The -1 keeps a hidden picture apart from a shown 0: rank 7 reads 0, 0, 0, 7, while no rank
    // reads -1 four times.
    std::vector<int> out;
    for (MYUI::MultiPicture* p : d) out.push_back(p->Visible ? static_cast<int>(p->State) : -1);
    return out;
  }
  std::vector<int> OwnDigits() {
    // MultiPicture1 is the thousands and MultiPicture4 the units, so the vector reads like the
    // number itself.
    FloorRankImpl* w = Screen();
    MYUI::MultiPicture* const d[4] = {w->MultiPicture1, w->MultiPicture2, w->MultiPicture3, w->MultiPicture4};
    return Digits(d);
  }
  std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

  FloorRank* stage = nullptr;
  // Tests clear this just before the step they look at; comparing the whole vector then also
  // proves that nothing else was asked.
  std::vector<Asked> asked;
};

// [SECTION] requests

TEST_F(FloorRankTest, EachTabAsksForItsKindFromTheFirstEntry) {
  // The kinds do not follow the tab order: tabs 0, 1 and 2 ask for 11, 10 and 12 through sub 324.
  // Tab 3 uses sub 499 and adds the floor of the selected map step.
  const struct {
    int32_t tab;
    Asked request;
  } cases[] = {{0, {324, 11, 0, 25, 0}}, {1, {324, 10, 0, 25, 0}}, {2, {324, 12, 0, 25, 0}}, {3, {499, 19, 0, 25, 7}}};
  for (const auto& c : cases) {
    asked.clear();
    Open(c.tab, c.tab == 3 ? 3 : 0);
    EXPECT_EQ(asked, (std::vector<Asked>{c.request})) << "tab " << c.tab;
  }
}

// Each answer of 25 moves the next start to the count held, 25, 50 and 75, until the limit stops
// the asking.
TEST_F(FloorRankTest, PagesFollowTheHeldCountOnceEachAndStopAtTheLimit) {
  Open(0, 0);
  stage->RequestNextPage();  // before the answer: the same length again
  EXPECT_EQ(asked.size(), 1u);
  for (uint16_t start = 0; start < 100; start += 25) {
    Deliver(SubMessage(325, Page(11, start, 25, 7)));
    Frames(1);
    asked.clear();
    stage->RequestNextPage();
    // The last pass starts at 75 and reaches 100, so no request is expected. The list cleared just
    // above then serves the emptiness check after the loop.
    if (start + 25 < 100) {
      EXPECT_EQ(asked, (std::vector<Asked>{{324, 11, start + 25, 25, 0}})) << start;
    }
  }
  EXPECT_EQ(stage->Entries(0).size(), 100u);
  EXPECT_TRUE(asked.empty()) << "100 held: tabs 0 to 2 ask no more";

  // The friends' floor tab holds one more: 100 still asks, 101 does not.
  asked.clear();
  Open(3, 3);
  for (uint16_t first = 0; first < 100; first += 25) {
    Deliver(SubMessage(500, FriendPage(first, 25, 3)));
    Frames(1);
    stage->RequestNextPage();
  }
  // The list is not cleared inside the loop, so the last element is the request made with 100
  // entries held.
  EXPECT_EQ(asked.back(), (Asked{499, 19, 100, 25, 7}));
  // One entry is enough to bring the count to 101, which ends the paging of this tab.
  Deliver(SubMessage(500, FriendPage(100, 1, 3)));
  Frames(1);
  asked.clear();
  stage->RequestNextPage();
  EXPECT_TRUE(asked.empty());
}

// A guest's lists stay empty: the line says why, in the words of the tab
// shown: build/screens/floor_rank_guest.png and floor_rank_guest_everyone.png.
TEST_F(FloorRankTest, AGuestAsksNothingAndIsToldInTheWordsOfEachTab) {
  // Set before the screen opens, since opening is what would send the first request.
  game->loginPlatform = GamePlay::kPlatformGuest;
  Open(0, 0);
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(Screen()->LabelNoRankTips->Visible);
  EXPECT_EQ(Screen()->LabelNoRankTips->Text, Text(TextId::kGuestCannotRank));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"LabelNoRankTips"}));
  SaveScreen("floor_rank_guest");

  // Changing tabs must send nothing and must also change the words; going back with Button7 brings
  // the first text again.
  ASSERT_TRUE(Press("btnGlobalRank"));
  Frames(2);
  EXPECT_TRUE(asked.empty());
  ASSERT_TRUE(Screen()->LabelNoRankTips->Visible);
  EXPECT_EQ(Screen()->LabelNoRankTips->Text, Text(TextId::kGuestCannotRankEveryone));
  EXPECT_TRUE(DrawnApart(Screen(), {"LabelNoRankTips"}));
  SaveScreen("floor_rank_guest_everyone");
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(Screen()->LabelNoRankTips->Text, Text(TextId::kGuestCannotRank));

  // The short floors open on their all-players tab.
  Open(0, 1);
  // The same tab 0 gave the other text under kind 0, so it is the kind that makes the difference
  // here.
  EXPECT_EQ(Screen()->LabelNoRankTips->Text, Text(TextId::kGuestCannotRankEveryone));
  EXPECT_TRUE(asked.empty());
}

// [SECTION] answers

TEST_F(FloorRankTest, AnswersOfAnotherKindOrARepeatedFirstPageAddNothing) {
  Open(0, 0);
  // Tab 0 waits for kind 11, so this page of kind 10 must reach neither the held entries nor the
  // list.
  Deliver(SubMessage(325, Page(10, 0, 5, 9)));  // tab 1's kind
  Frames(1);
  EXPECT_EQ(stage->Entries(0).size(), 0u);
  EXPECT_EQ(Rows(), 0u);
  Deliver(SubMessage(325, Page(11, 0, 5, 9)));
  Frames(1);
  EXPECT_EQ(Rows(), 5u);
  Deliver(SubMessage(325, Page(11, 0, 5, 4)));  // the same first page again
  Frames(1);
  EXPECT_EQ(Rows(), 5u);
  // The repeated page is not dropped whole: its entries add nothing, but its own rank, 4 in place
  // of 9, is taken and shown.
  EXPECT_EQ(stage->ownRank[0], 4);
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 4}));
}

TEST_F(FloorRankTest, SwitchingBackToATabShowsEveryHeldEntryFromRankOne) {
  Open(0, 0);
  // Two pages of 25 and 10 entries make the 35 rows expected after the return.
  Deliver(SubMessage(325, Page(11, 0, 25, 2)));
  Deliver(SubMessage(325, Page(11, 25, 10, 2)));
  Frames(2);
  ASSERT_TRUE(Press("btnGlobalRank"));
  Frames(1);
  EXPECT_EQ(stage->tab, 1);
  // Tab 1 holds nothing yet, so its request starts at 0 whatever tab 0 has loaded.
  EXPECT_EQ(asked.back(), (Asked{324, 10, 0, 25, 0}));
  EXPECT_EQ(Rows(), 0u);
  ASSERT_TRUE(Press("Button7"));
  Frames(1);
  ASSERT_EQ(Rows(), 35u);
  // The first row must read 0001: the rebuilt list numbers its rows from one and does not go on
  // from where the pages ended.
  auto* first = Screen()->ListBoxAdv1->Items.front();
  MYUI::MultiPicture* const d[4] = {
      MYUI::ControlAs<MYUI::MultiPicture>(first->FindControlByName("MultiPicture1")),
      MYUI::ControlAs<MYUI::MultiPicture>(first->FindControlByName("MultiPicture2")),
      MYUI::ControlAs<MYUI::MultiPicture>(first->FindControlByName("MultiPicture3")),
      MYUI::ControlAs<MYUI::MultiPicture>(first->FindControlByName("MultiPicture4"))};
  EXPECT_EQ(Digits(d), (std::vector<int>{0, 0, 0, 1}));
}

// [SECTION] the screen

TEST_F(FloorRankTest, TheOwnRankShowsFourDigitsCappedOrItsAbsence) {
  Open(0, 0);
  // The edges: 12345 does not fit four digits and shows as 9999, 0 hides the digits and shows
  // Label12, and a negative rank hides both.
  const struct {
    int32_t rank;
    std::vector<int> digits;
    bool notRanked;
  } cases[] = {{7, {0, 0, 0, 7}, false},
               {1234, {1, 2, 3, 4}, false},
               {12345, {9, 9, 9, 9}, false},
               {0, {-1, -1, -1, -1}, true},
               {-3, {-1, -1, -1, -1}, false}};
  for (const auto& c : cases) {
    Screen()->SetSelfRank(c.rank);
    EXPECT_EQ(OwnDigits(), c.digits) << c.rank;
    EXPECT_EQ(Screen()->Label12->Visible, c.notRanked) << c.rank;
    EXPECT_EQ(Screen()->Label10->Visible, !c.digits.empty() && c.digits[0] >= 0) << c.rank;
  }
  EXPECT_EQ(Screen()->Label12->Text, Text(TextId::kNotRanked));
}

TEST_F(FloorRankTest, TheJumpScrollsToTheOwnRowOnlyWhenRanked) {
  Open(0, 0);
  // The own rank in these pages is 0, so the first press of Button5 has no row to go to and the
  // list stays at the top.
  for (uint16_t start = 0; start < 50; start += 25) Deliver(SubMessage(325, Page(11, start, 25, 0)));
  Frames(2);
  ASSERT_TRUE(Press("Button5"));
  Frames(1);
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, 0);
  stage->ownRank[0] = 12;
  ASSERT_TRUE(Press("Button5"));
  Frames(1);
  // Rank 12 has eleven rows above it, hence eleven row heights.
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, 11 * FloorRankImpl::kRowHeight);
}

TEST_F(FloorRankTest, TabButtonsFollowTheKind) {
  const struct {
    int32_t tab, kind, left, right;
    bool rightShown;
  } cases[] = {{0, 0, TextId::kFloorRankFriendsTab, TextId::kFloorRankAllTab, true},
               {2, 1, TextId::kShortFloorRankFriendsTab, TextId::kShortFloorRankAllTab, true},
               {3, 3, TextId::kFriendsFloorRankTab, 0, false}};
  for (const auto& c : cases) {
    Open(c.tab, c.kind);
    EXPECT_EQ(Screen()->Button7->Text, Text(c.left)) << c.kind;
    EXPECT_EQ(Screen()->btnGlobalRank->Visible, c.rightShown) << c.kind;
    // A zero text id marks the case without a right button, where there is no caption to compare.
    if (c.right) {
      EXPECT_EQ(Screen()->btnGlobalRank->Text, Text(c.right)) << c.kind;
    }
  }
  // Kind 3: the tab button changes nothing.
  asked.clear();
  // Made pressable by hand, so the unchanged tab is the handler's doing and not that of a button
  // which takes no press.
  Screen()->Button7->SetCanPress(true);
  Screen()->Button7->SetEnabled(true);
  Frames(1);
  Press("Button7");
  Frames(1);
  EXPECT_EQ(stage->tab, 3);
  EXPECT_TRUE(asked.empty());
  SaveScreen("floor_rank_friends_floor");
}

TEST_F(FloorRankTest, TheShareBoardHidesTheButtonsWhileItIsOpen) {
  Open(0, 0);
  Deliver(SubMessage(325, Page(11, 0, 12, 3)));
  Frames(2);
  ASSERT_TRUE(Screen()->ShareBtn->Visible);
  ASSERT_TRUE(Press("ShareBtn"));
  // The cast goes to the interface part of the screen, whose address may differ from that of the
  // object itself.
  EXPECT_EQ(links.shareHandler, static_cast<GamePlay::IShareHandler*>(Screen()));
  // The test plays the board's part and calls the handler's open and close itself.
  Screen()->OnShareBoardOpen();
  EXPECT_FALSE(Screen()->Button5->Visible);
  EXPECT_FALSE(Screen()->ShareBtn->Visible);
  // Emptied between open and close, to show that closing checks the permission again and does not
  // just restore what was visible before.
  links.shareIds.clear();
  Screen()->OnShareBoardClose();
  EXPECT_TRUE(Screen()->Button5->Visible);
  EXPECT_FALSE(Screen()->ShareBtn->Visible) << "sharing 109 is no longer allowed";
  SaveScreen("floor_rank_screen");
}

TEST_F(FloorRankTest, ScrollingNearTheEndAsksForTheNextPage) {
  Open(0, 0);
  Deliver(SubMessage(325, Page(11, 0, 25, 3)));
  Frames(2);
  asked.clear();
  MYUI::ListBoxAdv* list = Screen()->ListBoxAdv1;
  // The trigger lies between 150 and 60 short of the end: the first position asks nothing, the
  // second asks from entry 25, the count held.
  list->SetScrollY(list->MaxScrollY - 150);
  Frames(1);
  EXPECT_TRUE(asked.empty());
  list->SetScrollY(list->MaxScrollY - 60);
  Frames(1);
  EXPECT_EQ(asked, (std::vector<Asked>{{324, 11, 25, 25, 0}}));
}

}  // namespace

namespace {

// Other players' open ids and icon addresses come from the server: the
// file is named by the open id's digest under the head cache, and only
// http and https addresses are fetched.
TEST_F(FloorRankTest, IconsAreCachedUnderADigestAndFetchedOverHttpOnly) {
  Open(0, 0);
  // One entry for each case: path parts in the open id with an http address, a file address, and
  // an https address.
  FetchFloorRankResponse page = Page(11, 0, 3, 1);
  std::snprintf(page.entries[0].openId, sizeof page.entries[0].openId, "%s", "../../evil");
  std::snprintf(page.entries[0].text4, sizeof page.entries[0].text4, "%s", "http://127.0.0.1:1/head/a.png");
  std::snprintf(page.entries[1].text4, sizeof page.entries[1].text4, "%s", "file:///etc/passwd");
  std::snprintf(page.entries[2].text4, sizeof page.entries[2].text4, "%s", "https://127.0.0.1:1/head/c.png");
  downloads.log.clear();
  Deliver(SubMessage(325, page));
  Frames(1);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  // Drives the queue by hand: Update may start a download and OnFinished ends the running one, so
  // the next can follow. Four rounds are more than the two expected fetches need.
  for (int i = 0; i < 4; ++i) {
    manager->Update();
    if (!downloads.log.empty() && manager->IsBusy()) manager->OnFinished(manager->Running().fileName.c_str());
  }
  std::vector<std::string> icons;
  for (const std::string& line : downloads.log)
    if (line.find("res/UserIcon/") != std::string::npos) icons.push_back(line);
  // Two and not three, since the file address is never fetched. It is an ASSERT because both
  // elements are read below.
  ASSERT_EQ(icons.size(), 2u) << ::testing::PrintToString(downloads.log);
  for (const std::string& line : icons) {
    EXPECT_EQ(line.find(".."), std::string::npos) << line;
    EXPECT_EQ(line.find("file:"), std::string::npos) << line;
  }
  EXPECT_NE(icons[0].find("http://127.0.0.1:1/head/a.png"), std::string::npos) << icons[0];
  EXPECT_NE(icons[1].find("https://127.0.0.1:1/head/c.png"), std::string::npos) << icons[1];
}

}  // namespace
