// The friends' floor rank (stage 55) through the shipped layout: what each
// tab asks for and when, the answers taken or dropped, the own rank, the
// rows, the jump, the row touches and the way back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_488_525.h"
#include "platform/utf8.h"
#include "ranks/friend_floor_rank.h"
#include "ranks/friend_floor_rank_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::FriendFloorRank;
namespace StageId = GamePlay::StageId;

// A request as sent: id, kind, first entry, count and (499) floor.
struct Asked {
  // Both request types are logged in this one shape. Only a 499 body has a floor, so the observer
  // stores 0 there for a 111.
  int32_t id, kind, first, count, floor;
  // Lets a test compare the whole log with one EXPECT_EQ, so an extra, lacking or reordered
  // request fails just as a wrong field does.
  bool operator==(const Asked&) const = default;
};

// Only FriendFloorRank is the real stage. The map and the main page are added because the tests
// and TearDown change to them.
class FriendFloorRankTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp ends only that function. Without this return the code below would
    // go on in a test that is already skipped.
    if (IsSkipped()) return;
    // The row test writes the same id into an entry to make that row the player's own.
    std::strcpy(game->openId, "me");
    AddStage(StageId::kMap);
    AddStage(StageId::kMainPage);
    stage = AddRealStage<FriendFloorRank>();
    game->loginPlatform = GamePlay::kPlatformLumo;
    links.shareIds = {FriendFloorRankUIImpl::kShareId};
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // Body<T>() gives null for a body of another type, so it is tested before the ids. 499 is a
      // sub id, while 111 is read from the message head.
      if (const auto* b = r.Body<FetchFriendFloorRankRequest>(); b && r.subId == 499)
        asked.push_back({499, b->kind, b->first, b->count, b->floor});
      if (const auto* b = r.Body<FetchRankRequest>(); b && r.head.msgId == 111)
        asked.push_back({111, b->rankKind, b->firstIndex, b->count, 0});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Goes back to the first tab and off the stage while the base fixture is still up. The base
      // TearDown has to come last.
      stage->SelectTab(0);
      game->ChangeStage(StageId::kMainPage);
    }
    lbtest::SongScreensTest::TearDown();
  }
  void Open() {
    // Entering already sends the first friends' request, so `asked` is not empty after Open unless
    // the player is a guest.
    game->ChangeStage(FriendFloorRank::kStageId);
    Frames(1);
  }
  FriendFloorRankUIImpl* Screen() { return stage->GetWindow(); }
  // Builds one page of the 500 answer. Friends(25, 10, 7) holds f-25 to f-34 with scores 8975 down
  // to 8966 and the own rank 7. With n = 0 it is an empty page that still carries the own rank.
  static FetchFriendFloorRankResponse Friends(uint16_t first, int n, uint32_t own, uint8_t kind = 18,
                                              const char* id = "f") {
    FetchFriendFloorRankResponse a;
    a.kind = kind;
    a.first = first;
    for (int i = 0; i < n; ++i) {
      FloorRankPlayerInfo e;
      std::snprintf(e.openId, sizeof e.openId, "%s-%d", id, first + i);
      std::snprintf(e.nickName, sizeof e.nickName, "Friend %d", first + i);
      e.score = 9000u - static_cast<uint32_t>(first + i);
      e.level = 20;
      e.roleId = 5;
      e.badgeLevel = 3;
      a.entries.push_back(e);
    }
    // The count travels beside the list, so it has to be set to match the entries pushed above.
    a.entryCount = static_cast<uint16_t>(n);
    a.value2 = own;
    return a;
  }
  // The 112 counterpart of Friends: value9 is the first index and value12 the own rank. The
  // entries are written by index without growing the container, so n must fit what the body holds;
  // the tests use at most 25.
  static FetchRankResponse Everyone(uint16_t first, int n, uint32_t own, uint8_t kind = 20) {
    FetchRankResponse a;
    a.rankKind = kind;
    a.value9 = first;
    for (int i = 0; i < n; ++i) {
      std::snprintf(a.entries[i].openId, sizeof a.entries[i].openId, "g-%d", first + i);
      a.entries[i].score = 5000u - static_cast<uint32_t>(first + i);
    }
    a.wM_ushNumber = static_cast<uint16_t>(n);
    a.value12 = own;
    return a;
  }
  size_t Rows() { return Screen()->ListBoxAdv1->Items.size(); }
  // Reads the own rank back from its four pictures, thousands first: 7 gives {0, 0, 0, 7}. A
  // hidden picture reads as -1, which keeps it apart from a shown 0.
  std::vector<int> OwnDigits() {
    std::vector<int> out;
    FriendFloorRankUIImpl* w = Screen();
    for (MYUI::MultiPicture* p : {w->MultiPicture1, w->MultiPicture2, w->MultiPicture3, w->MultiPicture4})
      out.push_back(p->Visible ? static_cast<int>(p->State) : -1);
    return out;
  }
  std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

  FriendFloorRank* stage = nullptr;
  std::vector<Asked> asked;
};

// [SECTION] requests

TEST_F(FriendFloorRankTest, AGuestAsksForNothingAndIsToldWhy) {
  // Has to come before Open, because entering the stage is what would send the first request.
  game->loginPlatform = GamePlay::kPlatformGuest;
  Open();
  // Paging is a second way to a request besides entering, and a guest must be stopped there too.
  stage->RequestNextPage();
  Frames(2);
  SaveScreen("friend_floor_rank_guest");
  EXPECT_TRUE(Screen()->LabelNoRankTips->Visible);
  EXPECT_EQ(WStringToUtf8(Screen()->LabelNoRankTips->Text), Text(TextId::kGuestCannotRank));
  // The Everyone tab says why in its own words, and the Friends tab again.
  ASSERT_TRUE(Press("btnGlobalRank"));
  Frames(1);
  SaveScreen("friend_floor_rank_guest_everyone");
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(Screen()->LabelNoRankTips->Visible);
  EXPECT_EQ(WStringToUtf8(Screen()->LabelNoRankTips->Text), Text(TextId::kGuestCannotRankEveryone));
  EXPECT_TRUE(DrawnApart(Screen(), {"LabelNoRankTips"}));
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(WStringToUtf8(Screen()->LabelNoRankTips->Text), Text(TextId::kGuestCannotRank));
  EXPECT_TRUE(asked.empty());
}

TEST_F(FriendFloorRankTest, EachTabAsksForItsKindFromTheHeldCountOncePerLength) {
  Open();
  EXPECT_FALSE(Screen()->LabelNoRankTips->Visible);
  stage->RequestNextPage();  // before the answer: that length is out already
  // One entry although both Open and the call above asked: the mark for a held length of 0 holds
  // back the second.
  EXPECT_EQ(asked, (std::vector<Asked>{{499, 18, 0, 25, 0}}));
  // Each answer moves the next first index to the count held: 25, then 25 + 10 = 35. The empty
  // page leaves it at 35, a length already asked for, so the last call sends nothing.
  Deliver(SubMessage(500, Friends(0, 25, 7)));
  stage->RequestNextPage();
  Deliver(SubMessage(500, Friends(25, 10, 7)));
  stage->RequestNextPage();
  Deliver(SubMessage(500, Friends(35, 0, 7)));
  stage->RequestNextPage();  // the list ended: nothing is held past the mark
  EXPECT_EQ(asked, (std::vector<Asked>{{499, 18, 0, 25, 0}, {499, 18, 25, 25, 0}, {499, 18, 35, 25, 0}}));
  EXPECT_EQ(stage->FriendEntries().size(), 35u);
  asked.clear();
  Frames(1);
  // Drops the sounds so far, so that the list checked below holds the tab press alone.
  ClearRecords();
  ASSERT_TRUE(Press("btnGlobalRank"));
  EXPECT_EQ(Sounds(), (std::vector<int>{7}));
  // Starts at 0 and not at 35: each tab counts its own entries and keeps its own mark.
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 20, 0, 25, 0}}));
  EXPECT_FALSE(Screen()->btnGlobalRank->Enable);
  EXPECT_TRUE(Screen()->Button7->Enable);
}

TEST_F(FriendFloorRankTest, TabsStopAskingPast100FriendsAnd1000Players) {
  const struct {
    // The first index of the last request expected, not the number of entries held.
    int32_t tab, lastFirst;
  } cases[] = {{0, 100}, {1, 1000}};
  for (const auto& c : cases) {
    Open();
    stage->SelectTab(c.tab);
    // Drops the requests for index 0 that opening and choosing the tab have sent. What is left
    // starts at 25, so tab 0 logs 25, 50, 75 and 100, which is 100 / 25 = 4 requests, and tab 1
    // logs 40.
    asked.clear();
    stage->RequestNextPage();
    // Sixty pages offer 1500 entries, well past both limits, so the asking has to stop by itself
    // and not for want of answers.
    for (int page = 0; page < 60; ++page) {
      const uint16_t first = static_cast<uint16_t>(25 * page);
      if (c.tab == 0) Deliver(SubMessage(500, Friends(first, 25, 7)));
      else Deliver(Message(112, Everyone(first, 25, 57)));
      stage->RequestNextPage();
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().first, c.lastFirst) << "tab " << c.tab;
    EXPECT_EQ(asked.size(), static_cast<size_t>(c.lastFirst / 25)) << "tab " << c.tab;
    // Leaves the stage so that the next case's Open enters it anew.
    game->ChangeStage(StageId::kMap);
  }
}

// [SECTION] answers

TEST_F(FriendFloorRankTest, AnAnswerOfTheOtherTabsKindIsDroppedAndItsPageStaysMarked) {
  Open();
  stage->SelectTab(1);  // the friends' page is still on its way
  Deliver(SubMessage(500, Friends(0, 25, 7)));
  EXPECT_TRUE(stage->FriendEntries().empty());
  // Here the kind fits the open tab but the message is the friends' one. Message and kind must
  // both belong to the tab.
  Deliver(SubMessage(500, Friends(0, 25, 7, 20)));
  EXPECT_TRUE(stage->FriendEntries().empty()) << "a kind of the other tab";
  Deliver(Message(112, Everyone(0, 25, 57, 18)));
  EXPECT_TRUE(stage->GlobalEntries().empty());
  // A mark of 0 says that the page from index 0 was asked for. The dropped answers leave both
  // marks in place, so they cause no second request.
  EXPECT_EQ(stage->RequestMark(0), 0);
  EXPECT_EQ(stage->RequestMark(1), 0);
  Deliver(Message(112, Everyone(0, 25, 57)));
  EXPECT_EQ(stage->GlobalEntries().size(), 25u);
  EXPECT_EQ(Rows(), 25u);
}

TEST_F(FriendFloorRankTest, APageThatDoesNotContinueTheListIsNotAddedTwice) {
  Open();
  Deliver(SubMessage(500, Friends(0, 25, 7)));
  // A page is taken only when its first index equals the count held. Here 25 are held and the page
  // starts at 0.
  Deliver(SubMessage(500, Friends(0, 25, 7)));  // the first page again
  EXPECT_EQ(stage->FriendEntries().size(), 25u);
  Deliver(SubMessage(500, Friends(25, 25, 7)));
  // The ids are new, so comparing players would let this page in. Its position, 25 against 50
  // held, is what rules it out.
  Deliver(SubMessage(500, Friends(25, 25, 7, 18, "other")));  // a later page again, other players
  Deliver(SubMessage(500, Friends(75, 25, 7)));                // past a page that never came
  EXPECT_EQ(stage->FriendEntries().size(), 50u);
  EXPECT_EQ(Rows(), 50u);
}

TEST_F(FriendFloorRankTest, AFailedAnswerAddsNothingAndAnswersElsewhereAreIgnored) {
  Open();
  FetchFriendFloorRankResponse refused = Friends(0, 25, 7);
  // The page keeps its 25 good entries, so only the result code can be what stops them from being
  // added.
  refused.result = 1;
  Deliver(SubMessage(500, refused));
  EXPECT_TRUE(stage->FriendEntries().empty());
  game->ChangeStage(StageId::kMap);
  Deliver(SubMessage(500, Friends(0, 25, 7)));
  EXPECT_TRUE(stage->FriendEntries().empty());
}

// [SECTION] the own rank and the rows

TEST_F(FriendFloorRankTest, TheOwnRankShowsInFourDigitsOrAsNotRanked) {
  Open();
  // Rank 0 means not ranked: all four digits are hidden and Label12 takes the place of Label10.
  const struct {
    uint32_t rank;
    std::vector<int> digits;
    bool notRanked;
  } cases[] = {{0, {-1, -1, -1, -1}, true}, {7, {0, 0, 0, 7}, false}, {1234, {1, 2, 3, 4}, false}};
  for (const auto& c : cases) {
    // An empty page at index 0 continues the empty list, so each one is accepted and only the own
    // rank changes from case to case.
    Deliver(SubMessage(500, Friends(0, 0, c.rank)));
    EXPECT_EQ(OwnDigits(), c.digits) << c.rank;
    EXPECT_EQ(Screen()->Label12->Visible, c.notRanked) << c.rank;
    EXPECT_EQ(Screen()->Label10->Visible, !c.notRanked) << c.rank;
  }
}

TEST_F(FriendFloorRankTest, TheJumpScrollsToTheOwnRowAndNothingWithoutARank) {
  Open();
  Deliver(SubMessage(500, Friends(0, 25, 0)));
  Frames(2);
  ClearRecords();
  ASSERT_TRUE(Press("Button5"));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, 0);
  // Starting at 25 lets this empty page continue the list. It adds no row and only raises the own
  // rank from 0 to 3.
  Deliver(SubMessage(500, Friends(25, 0, 3)));
  Frames(1);
  ASSERT_TRUE(Press("Button5"));
  // The list glides to its target over several frames, so the position is read after it has had
  // time to arrive.
  Frames(30);
  // Rank 3 is row index 2, and with 105 to a row that is 210, or the end of the list if it cannot
  // scroll so far.
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, std::min(105 * 2, Screen()->ListBoxAdv1->MaxScrollY));
}

TEST_F(FriendFloorRankTest, AFriendsRowOpensTheirInformationAndTheOwnRowTheOwnButEveryonesNothing) {
  links.hasRole = true;
  Open();
  FetchFriendFloorRankResponse page = Friends(0, 3, 2);
  // Only the id makes this row the player's own. Its roleId stays 5 like the others', so the
  // picture 101 expected below cannot come from the entry.
  std::strcpy(page.entries[1].openId, "me");
  Deliver(SubMessage(500, page));
  FriendFloorRankUIImpl* w = Screen();
  ASSERT_EQ(Rows(), 3u);
  // The own row shows the role chosen now.
  for (const auto& [back, info] : w->rows)
    EXPECT_EQ(info.rolePictureId, info.openId == "me" ? 101 : 105) << info.openId;
  Frames(2);
  // Looks the row up at each call, since the tab change further down replaces the rows.
  auto rowBack = [&](size_t i) { return w->ListBoxAdv1->Items[i]->FindControlByName("bgImg4"); };
  const MYUI::Point first = MYUI::ScreenCentreOf(rowBack(0));
  const MYUI::Point own = MYUI::ScreenCentreOf(rowBack(1));
  links.calls.clear();
  Tap(first.x, first.y);
  Tap(own.x, own.y);
  // Two taps but one card: the friend's row opens the card and the own row the profile. The card's
  // noble value is the entry's badgeLevel.
  ASSERT_EQ(links.playerCards.size(), 1u);
  EXPECT_EQ(links.playerCards[0].openId, "f-0");
  EXPECT_EQ(links.playerCards[0].noble, 3);
  EXPECT_EQ(links.playerCards[0].level, 20);
  EXPECT_EQ(links.profileShown, 1);
  stage->SelectTab(1);
  Deliver(Message(112, Everyone(0, 3, 0)));
  Frames(2);
  const MYUI::Point other = MYUI::ScreenCentreOf(rowBack(0));
  Tap(other.x, other.y);
  // Both counts stand where the first tab left them, so the tap on this tab opened neither screen.
  EXPECT_EQ(links.playerCards.size(), 1u);
  EXPECT_EQ(links.profileShown, 1);
}

TEST_F(FriendFloorRankTest, BackReturnsToTheMap) {
  Open();
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMap);
}

// [SECTION] the picture

TEST_F(FriendFloorRankTest, Picture) {
  Open();
  Deliver(SubMessage(500, Friends(0, 25, 7)));
  Frames(3);
  EXPECT_TRUE(DrawnApart(Screen(), {"Button4", "Button7", "btnGlobalRank", "Label2", "Label10", "Label15",
                                    "Button5", "ListBoxAdv1"}));
  SaveScreen("friend_floor_rank");
}

}  // namespace
