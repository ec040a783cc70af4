// The weekly summary through the shipped layout: which weekly answers open
// it and which leave it, what is remembered of the week, the places and the
// own part it shows, and what closing it leads to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/subs_308_348.h"
#include "platform/utf8.h"
#include "ranks/week_rank_sum_manager.h"
#include "ranks/week_rank_sum_ui.h"
#include "support/song_screens.h"
#include "ui/label.h"

namespace {

using GamePlay::WeekRankSumManager;
// One entry on the device holds the last week shown. Tests read it through Stored() and overwrite
// it to stand for another player or for a week not yet seen.
constexpr const char* kKey = WeekRankSumManager::kShownWeekKey;

class WeekRankSumTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the fixture's objects are used.
    if (IsSkipped()) return;
    // The open id is the tail of the remembered value: week 2901 is stored as "2901me".
    std::strcpy(game->openId, "me");
    manager = WeekRankSumManager::GetInstance();
  }

  // A weekly answer: `values` of the places in order, the own rank and
  // value, the week.
  static FetchFloorRankResponse Week(std::vector<uint32_t> values, uint32_t ownRank, uint32_t ownValue,
                                     uint32_t week = 2900, uint8_t kind = 13, uint16_t result = 0) {
    FetchFloorRankResponse a;
    a.result = result;
    a.kind = kind;
    for (size_t i = 0; i < values.size(); ++i) {
      WeekRankPlayerInfo e;
      // Names count from 1, so values[2] belongs to "Player 3", the name the contents test expects
      // beside 700.
      std::snprintf(e.openId, sizeof e.openId, "p-%zu", i + 1);
      std::snprintf(e.nickName, sizeof e.nickName, "Player %zu", i + 1);
      e.score = values[i];
      a.entries.push_back(e);
    }
    a.entryCount = static_cast<uint16_t>(values.size());
    a.value1 = ownRank;
    a.value2 = ownValue;
    a.value3 = week;
    return a;
  }
  WeekRankSumImpl* Popup() { return manager->GetPopup(); }
  // A popup that does not exist counts as not shown, so this can be asked before any answer has
  // opened one.
  bool Shown() { return Popup() && Popup()->Visible; }
  std::string Stored() { return GamePlay::GameConfig::GetInstance()->GetPublicConfig(kKey); }
  std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // A missing label gives a text that no check expects, so the check fails with a message instead
  // of crashing on null.
  static std::string TextOf(const MYUI::Label* l) { return l ? WStringToUtf8(l->Text) : "<none>"; }
  // The rank's digits from hundreds to units, which is the picture order 14, 16, 15 and not the
  // numeric one. A hidden digit reads as -1, so it cannot be mistaken for a shown 0.
  static std::vector<int> Digits(WeekRankSumImpl* p) {
    std::vector<int> out;
    for (MYUI::MultiPicture* d : {p->MultiPicture14, p->MultiPicture16, p->MultiPicture15})
      out.push_back(d->Visible ? static_cast<int>(d->State) : -1);
    return out;
  }

  WeekRankSumManager* manager = nullptr;
};

// [SECTION] which answers open it

TEST_F(WeekRankSumTest, OnlyAnUnseenWeekOfKind13WithResult0OpensItAndIsRemembered) {
  // The rows depend on their order: the third stores week 2900, which is why the same answer in
  // the fourth opens nothing, and 2901 in the fifth counts as new again.
  const struct {
    const char* what;
    FetchFloorRankResponse answer;
    bool shown;
  } cases[] = {
      {"refused", Week({900, 800}, 2, 700, 2900, 13, 1184), false},
      {"another kind", Week({900, 800}, 2, 700, 2900, 12), false},
      {"unseen week", Week({900, 800}, 2, 700, 2900), true},
      {"the same week again", Week({900, 800}, 2, 700, 2900), false},
      {"the next week", Week({950, 810}, 4, 600, 2901), true},
  };
  for (const auto& c : cases) {
    // Without this the popup from the row before would still be up, and Shown() would say nothing
    // about this answer.
    manager->HideSummary();
    alerts.shown.clear();
    Deliver(SubMessage(325, c.answer));
    EXPECT_EQ(Shown(), c.shown) << c.what;
    // An answer that opens nothing is dropped silently, the refused one with result 1184 included.
    EXPECT_TRUE(alerts.shown.empty()) << c.what;
  }
  EXPECT_EQ(Stored(), "2901me");
  // Kept in the data folder: a restart reads the same week.
  EXPECT_NE(lbtest::ReadFile(GamePlay::GameConfig::GetInstance()->GetPublicConfigPath("publicconfig.xml")).find("2901me"),
            std::string::npos);
}

TEST_F(WeekRankSumTest, AnotherPlayerOnTheSameDeviceSeesTheWeekToo) {
  // The week matches and only the id differs, so the whole stored value has to be compared, not
  // just its number. The entry is then replaced, so the device keeps one player's week at a time.
  GamePlay::GameConfig::GetInstance()->SetPublicConfig(kKey, "2900someone");
  Deliver(SubMessage(325, Week({900}, 1, 900)));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Stored(), "2900me");
}

TEST_F(WeekRankSumTest, AnEmptyWeekShowsItsBoxAndIsNotRemembered) {
  // The first place decides: {0, 500, 400} counts as empty although two places have values. The
  // last answer repeats the first, and its box must come up again because nothing was stored.
  for (const auto& answer : {Week({}, 0, 0), Week({0, 500, 400}, 3, 400), Week({}, 0, 0)}) {
    alerts.shown.clear();
    Deliver(SubMessage(325, answer));
    EXPECT_FALSE(Shown());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].find(Text(TextId::kWeekRankSumEmpty)), std::string::npos) << alerts.shown[0];
    EXPECT_EQ(Stored(), "");
  }
}

TEST_F(WeekRankSumTest, TheMainPagesEntryHidesItWithoutRemembering) {
  Deliver(SubMessage(325, Week({900}, 1, 900, 3000)));
  ASSERT_TRUE(Shown());
  // Delivering the answer has already stored the week. Wiping the entry here means a write made by
  // HideSummary() would show up in the last check.
  GamePlay::GameConfig::GetInstance()->SetPublicConfig(kKey, "");
  manager->HideSummary();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Stored(), "");
}

// [SECTION] contents

TEST_F(WeekRankSumTest, ThePlacesPastTheThirdAreIgnoredAndAValueOf0HidesItsRow) {
  // The 0 hides the second row only. The third keeps its own row with 700 and "Player 3" instead
  // of moving up, and 600 and 500 have no row to go to.
  Deliver(SubMessage(325, Week({900, 0, 700, 600, 500}, 2, 800)));
  WeekRankSumImpl* p = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(p->Panel1->Visible);
  EXPECT_FALSE(p->Panel2->Visible);
  EXPECT_TRUE(p->Panel3->Visible);
  EXPECT_EQ(TextOf(p->Label2), "900");
  EXPECT_EQ(TextOf(p->Label8), "700");
  EXPECT_EQ(TextOf(p->Label7), "Player 3");
  EXPECT_EQ(TextOf(p->Label15), Text(TextId::kWeekRankSumTitle));
  // These two panels belong to the winner rewards kind, whose test below expects them visible.
  EXPECT_FALSE(p->Panel5->Visible);
  EXPECT_FALSE(p->Panel8->Visible);
}

TEST_F(WeekRankSumTest, TheOwnRankShowsInThreeDigitsCappedAt999) {
  // Short ranks keep their leading zeros, so 7 reads 0 0 7. Ranks above 999 are capped, not cut to
  // their last digits: 54321 reads 9 9 9, not 3 2 1.
  const struct {
    uint32_t rank;
    std::vector<int> digits;
  } cases[] = {{123, {1, 2, 3}}, {7, {0, 0, 7}}, {1000, {9, 9, 9}}, {54321, {9, 9, 9}}};
  // Every case needs a week of its own, since one already remembered would not open the popup.
  uint32_t week = 4000;
  for (const auto& c : cases) {
    Deliver(SubMessage(325, Week({900}, c.rank, 300, week++)));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Digits(Popup()), c.digits) << c.rank;
    EXPECT_EQ(TextOf(Popup()->Label11), "300");
    manager->HideSummary();
  }
}

TEST_F(WeekRankSumTest, AnOwnValueOf0HidesTheDigitsAndClosingSaysSo) {
  // The rank of 2 is there on purpose: with an own value of 0, closing must give the general text
  // and not the one for second place.
  Deliver(SubMessage(325, Week({900, 800}, 2, 0)));
  WeekRankSumImpl* p = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Digits(p), (std::vector<int>{-1, -1, -1}));
  EXPECT_FALSE(p->Label11->Visible);
  EXPECT_EQ(TextOf(p->Label12), Text(TextId::kWeekRankSumNoValue));
  Frames(2);
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_FALSE(Shown());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find(Text(TextId::kWeekRankSumOther)), std::string::npos) << alerts.shown[0];
}

TEST_F(WeekRankSumTest, ClosingTellsTheOwnPlaceFirstThenHides) {
  // Ranks 1 to 3 have a text each and 4 gets the general one. Rank 2 closes through the mask, so
  // both ways of closing are seen to give the text of the place.
  const struct {
    uint32_t rank;
    int32_t text;
    const char* control;
  } cases[] = {{1, TextId::kWeekRankSumFirst, "btnOnceMore"},
               {2, TextId::kWeekRankSumSecond, "picMask"},
               {3, TextId::kWeekRankSumThird, "btnOnceMore"},
               {4, TextId::kWeekRankSumOther, "btnOnceMore"}};
  uint32_t week = 5000;
  for (const auto& c : cases) {
    alerts.shown.clear();
    Deliver(SubMessage(325, Week({900, 800, 700}, c.rank, 500, week++)));
    ASSERT_TRUE(Shown());
    Frames(2);
    // Comparing two const char* would compare addresses; the std::string makes it compare the
    // characters.
    if (std::string(c.control) == "picMask") {
      Tap(40, 40);  // the mask beside the panel
    } else {
      ASSERT_TRUE(Press(c.control));
    }
    EXPECT_FALSE(Shown()) << c.rank;
    ASSERT_EQ(alerts.shown.size(), 1u) << c.rank;
    EXPECT_NE(alerts.shown[0].find(Text(c.text)), std::string::npos) << alerts.shown[0];
  }
  // back() is undefined on an empty list, so emptiness is tested first. Closing a weekly summary
  // must not end in the winner reward description.
  EXPECT_TRUE(links.calls.empty() || links.calls.back() != "ShowWinnerRewardDesc");
}

TEST_F(WeekRankSumTest, TheWinnerRewardsKindFillsTheBoxesAndLeadsToItsDescription) {
  // Kind 2 is filled in directly, with no answer 325 delivered. The first value then appears in
  // Label17, while Label2, which carries it in the weekly summary, stays hidden.
  manager->ShowFilled(2, {{"w-1", "Winner", 1200}, {"w-2", "Second", 0}}, 0, 0);
  WeekRankSumImpl* p = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TextOf(p->Label15), Text(TextId::kWinnerRewardTitle));
  EXPECT_TRUE(p->Panel5->Visible);
  EXPECT_EQ(TextOf(p->Label17), "1200");
  EXPECT_FALSE(p->Label2->Visible);
  EXPECT_TRUE(p->Panel8->Visible);
  EXPECT_EQ(TextOf(p->Label23), Text(TextId::kWeekRankSumNoValue));
  Frames(2);
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_FALSE(Shown());
  // The reverse of closing a weekly summary: no alert, and a link call instead.
  EXPECT_TRUE(alerts.shown.empty());
  ASSERT_FALSE(links.calls.empty());
  EXPECT_EQ(links.calls.back(), "ShowWinnerRewardDesc");
}

// [SECTION] the picture

TEST_F(WeekRankSumTest, Picture) {
  // Three places with values and a three-digit own rank, so that none of the parts checked below
  // is hidden by a 0.
  Deliver(SubMessage(325, Week({98765, 87654, 76543}, 123, 4321)));
  ASSERT_TRUE(Shown());
  Frames(3);
  EXPECT_TRUE(DrawnApart(Popup(), {"Label15", "Label14", "Panel1", "Panel2", "Panel3", "Label13", "Label10",
                                   "Label11", "btnOnceMore"}));
  SaveScreen("week_rank_sum");
}

}  // namespace
