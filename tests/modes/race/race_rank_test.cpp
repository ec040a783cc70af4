// The race divisions and the race ranking through the shipped layouts: the
// division popup's two lists from table 6 and the race's keys, its choices
// and its sign-up and ranking buttons; the ranking stage's pages, answers
// and pictures; the ranking screen's own rank, kind buttons, division
// button, jump and way back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "modes/race/music_race_stage.h"
#include "modes/race/rank_for_race_stage.h"
#include "modes/race/rank_for_race_ui.h"
#include "modes/race/select_division.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_308_348.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::RankForRaceStage;
using GamePlay::SelectDivisionStage;
namespace StageId = GamePlay::StageId;
using TableRows = std::vector<std::vector<std::string>>;

// What a rank request carried.
struct Asked {
  // The order is the one the expected lists are written in, not that of the message. {4, 0, 25, 3,
  // 2, 7} reads as tab 4, from index 0, 25 rows, value 3, kind 2, division 7. The observer in
  // SetUp fills the fields by position, so a reordering must be made in both places.
  int32_t tab, start, count, value, kind, division;
  bool operator==(const Asked&) const = default;
};

// Wide text is compared with what controls hold, the narrow form below with what alerts show.
std::wstring TextW(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// The fixture runs the real race and ranking stages and listens to what they send. Tests open the
// ranking with OpenRanking, answer it with Deliver and a made Page, then compare asked, sentIds,
// the rows and the digits.
class RaceRankTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the stages are added. TearDown makes the same check, so it does not undo what was not
    // set up.
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kRaceApply, StageId::kRaceMusicList}) AddStage(id);
    race = AddRealStage<GamePlay::MusicRaceStage>();
    stage = AddRealStage<RankForRaceStage>();
    // This is the id FindOwnIndex looks for in the rows; the jump test writes the same "me" into a
    // page.
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // A sub-message is noted by its sub id, since its envelope's message id is the same for each
      // of them; other messages are noted by their own id.
      sentIds.push_back(r.head.msgId == kSubMessageId ? r.subId : static_cast<int32_t>(r.head.msgId));
      if (const auto* b = r.Body<FetchRankRequest>(); b && r.head.msgId == MsgId::kFetchRankRequest)
        asked.push_back({b->rankKind, b->firstIndex, b->count, b->value3, b->value2, b->value1});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The popup is reached through a singleton stage and could stay open into the next test. It
      // is null until it is first made, hence the check.
      if (SelectDivisionUIImpl* popup = SelectDivisionStage::GetInstance()->Popup()) popup->SetVisible(false);
      // The current stage leaves while the base fixture is still up; the pointer is then cleared
      // so the base teardown finds no stage entered.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::ShareChosenSong(-1);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // The player in race `key` with that sign-up state, on the ranking.
  void OpenRanking(int32_t key, int32_t state, int from = StageId::kMainPage) {
    // The key is race id times ten plus division: 31 gives race 3 and division 1. The three fields
    // have to agree, as the tests read both the key and the race id.
    game->raceDivisionKey = key;
    game->raceId = key / 10;
    game->raceDivision = key % 10;
    game->raceAccountFlag = state;
    // Going through another stage first gives the ranking a known stage to go back to. It also
    // makes a repeated call a fresh entry when the ranking is already the current stage.
    game->ChangeStage(from);
    game->ChangeStage(StageId::kRankForRace);
    Frames(1);
  }
  RankForRaceUIImpl* Screen() { return stage->Screen(); }
  size_t RowCount() { return Screen()->ListBoxAdv1->Items.size(); }

  // A page of `n` players from `start`, ids "<id>-<rank index>", each with
  // its own head address.
  static MessageRecord Page(uint16_t start, int n, int32_t own, const char* id = "p", uint8_t tab = 4) {
    FetchRankResponse a;
    a.rankKind = tab;
    // value9 carries the index of the first row and value12 the player's own rank. The first is
    // zero based and the second counts from one: a page from 25 begins with rank 26.
    a.value9 = start;
    a.wM_ushNumber = static_cast<uint16_t>(n);
    // The entries are written without a bound check, so n must fit the message's array. The
    // largest page made here is 25, the count the stage asks for.
    for (int i = 0; i < n; ++i) {
      RankPlayerInfo& e = a.entries[i];
      // Numbering by start + i keeps ids apart between pages: the second page begins with "p-25".
      // Scores fall by one per row, from 900000 at index 0, so rows come in rank order.
      std::snprintf(e.openId, sizeof e.openId, "%s-%d", id, start + i);
      std::snprintf(e.nickName, sizeof e.nickName, "Name %d", start + i);
      std::snprintf(e.text4, sizeof e.text4, "http://heads.test/%s-%d.png", id, start + i);
      e.score = 900000u - static_cast<uint32_t>(start + i);
    }
    a.value12 = static_cast<uint32_t>(own);
    return Message(MsgId::kFetchRankResponse, a);
  }
  // Only the result and the tab are filled in, so a refusal brings no own rank and the screen has
  // to fall back on the stored one.
  static MessageRecord Refused(uint16_t result) {
    FetchRankResponse a;
    a.result = result;
    a.rankKind = 4;
    return Message(MsgId::kFetchRankResponse, a);
  }

  // A digit that is null or hidden reads as -1, which keeps it apart from a drawn 0. Rank 7 reads
  // {0, 0, 0, 7}, and a rank shown as text reads four times -1.
  static std::vector<int> Digits(const std::vector<MYUI::MultiPicture*>& d) {
    std::vector<int> out;
    for (MYUI::MultiPicture* p : d) out.push_back(p && p->Visible ? static_cast<int>(p->State) : -1);
    return out;
  }
  std::vector<int> OwnDigits() {
    RankForRaceUIImpl* w = Screen();
    return Digits({w->MultiPicture1, w->MultiPicture2, w->MultiPicture3, w->MultiPicture4});
  }
  // The row index is zero based while the digits show the rank: row 6 reads {0, 0, 0, 7}. A row
  // without one of the four pictures gives -1 there and does not crash.
  std::vector<int> RowDigits(size_t i) {
    MYUI::Control* row = Screen()->ListBoxAdv1->Items.at(i);
    std::vector<MYUI::MultiPicture*> d;
    for (int k = 1; k <= 4; ++k)
      d.push_back(MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("MultiPicture" + std::to_string(k))));
    return Digits(d);
  }

  // The division popup's items.
  static SelectDivisionUIImpl* Popup() { return SelectDivisionStage::GetInstance()->Popup(); }
  static MYUI::Button* Item(MYUI::ListBoxAdv* list, size_t i) {
    return MYUI::ControlAs<MYUI::Button>(list->Items.at(i)->FindControlByName("btnItem"));
  }
  static std::vector<std::wstring> Names(MYUI::ListBoxAdv* list) {
    std::vector<std::wstring> out;
    for (size_t i = 0; i < list->Items.size(); ++i) out.push_back(Item(list, i)->Text);
    return out;
  }
  // A finger on the control's centre, as a player touches it.
  void Touch(MYUI::Control* c) {
    // ASSERT_NE in a helper leaves only the helper, so the test goes on after the recorded
    // failure.
    ASSERT_NE(c, nullptr);
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    Tap(at.x, at.y);
  }
  // A row holds the id, the left title, the right title, the group and the division's name. It is
  // listed when its id times ten is among raceKeys, so row "3" needs key 30.
  void Divisions(const TableRows& rows, std::vector<int32_t> raceKeys) {
    SetTableRows("vireo_match_division_client", rows);
    game->raceDivisionIds = std::move(raceKeys);
  }
  // back() is undefined on an empty list, so the case without alerts gets a text of its own that
  // also reads well in a failure message.
  std::string LastAlertText() const { return alerts.shown.empty() ? "(none)" : alerts.shown.back(); }

  GamePlay::MusicRaceStage* race = nullptr;
  RankForRaceStage* stage = nullptr;
  std::vector<Asked> asked;
  std::vector<int32_t> sentIds;
};

// [SECTION] the division popup

TEST_F(RaceRankTest, ThePopupListsTheRaceDivisionsByGroup) {
  struct Case {
    const char* what;
    TableRows rows;
    std::vector<int32_t> keys;
    std::vector<std::wstring> groups;
    size_t firstGroupDivisions;
    std::wstring leftTitle;
  };
  // In the first case ids 1 and 2 give 10 and 20, which are race keys. Id 3 gives 30, which is
  // not, and key 21 matches no row. In the second, row 9 gives 90 and is dropped, so the title is
  // L2 and not L9, and Aska comes before North although its row is later.
  const Case cases[] = {
      {"a key x 10 must be a race key exactly",
       {{"1", "L1", "R1", "Alpha", "One"}, {"2", "L2", "R2", "Beta", "Two"}, {"3", "L3", "R3", "Gamma", "Three"}},
       {10, 20, 21},
       {L"Alpha", L"Beta"},
       1,
       L"L1"},
      {"one group of two rows; a repeated pair once; titles of the first listed row",
       {{"9", "L9", "R9", "Zeta", "Nine"},
        {"2", "L2", "R2", "North", "Two"},
        {"3", "L3", "R3", "North", "Three"},
        {"3", "L3", "R3", "North", "Three"},
        {"4", "L4", "R4", "Aska", "Four"}},
       {20, 30, 40},
       {L"Aska", L"North"},
       1,
       L"L2"},
      {"key 0 is never a division", {{"0", "L0", "R0", "None", "Zero"}}, {0}, {}, 0, L"kept"},
      {"an empty table", {}, {10}, {}, 0, L"kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Divisions(c.rows, c.keys);
    SelectDivisionStage::GetInstance()->ShowSignUp();
    SelectDivisionUIImpl* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // ShowSignUp has already written the title, so a marker goes in and Refresh runs again. Where
    // no row is listed the marker must survive, which shows that Refresh then leaves the title
    // alone.
    popup->lblTitleL->SetText(L"kept");
    popup->Refresh();
    EXPECT_EQ(Names(popup->lstSort1), c.groups);
    EXPECT_EQ(popup->lblTitleL->Text, c.leftTitle);
    // Refresh chooses no group, and divisions are listed only for a chosen one.
    EXPECT_TRUE(popup->lstSort2->Items.empty());
    if (!c.groups.empty()) {
      // The guard is needed because begin() of an empty map must not be dereferenced. The map is
      // ordered by name, so this is the first group of the list: Alpha or Aska.
      EXPECT_EQ(popup->Groups().begin()->second.size(), c.firstGroupDivisions);
    }
  }
  // The last case had an empty table, so the groups of the cases before it must be gone.
  EXPECT_EQ(Popup()->Groups().size(), 0u);
  // The repeated pair above sits in North, while the size check there looks at Aska. Here North is
  // the only group, so its three rows must come out as two divisions.
  Divisions({{"2", "L", "R", "North", "Two"}, {"3", "L", "R", "North", "Three"}, {"3", "L", "R", "North", "Three"}},
            {20, 30});
  SelectDivisionStage::GetInstance()->ShowSignUp();
  ASSERT_EQ(Popup()->Groups().at(L"North").size(), 2u) << "the repeated (id, name) is listed once";
}

TEST_F(RaceRankTest, ChoosingAGroupThenADivisionAndSigningUpByTheStoredKind) {
  Divisions({{"3", "Regions", "Divisions", "North", "First"},
             {"6", "Regions", "Divisions", "North", "Second"},
             {"7", "Regions", "Divisions", "South", "Third"}},
            {30, 60, 70});
  // The player is in race 3 but not signed up. Race id and race key start out in agreement, so the
  // checks below can show that the button changes only the first.
  game->raceDivisionKey = 31;
  game->raceId = 3;
  game->raceAccountFlag = 0;
  game->ChangeStage(StageId::kMusicRace);
  Frames(1);
  SelectDivisionStage::GetInstance()->ShowSignUp();
  Frames(2);
  SelectDivisionUIImpl* popup = Popup();
  // One popup serves two uses, and the two buttons tell them apart: ShowSignUp shows this one and
  // hides btnRank, ShowRank does the reverse.
  ASSERT_TRUE(popup->btnSignUp->Visible);
  EXPECT_FALSE(popup->btnRank->Visible);
  EXPECT_EQ(popup->btnSignUp->Text, TextW(TextId::kRaceDivisionSignUp));
  EXPECT_EQ(popup->lblTitleR->Text, L"Divisions");

  // Without a choice the button only sounds.
  ClearRecords();
  alerts.shown.clear();
  ASSERT_TRUE(Press("btnSignUp"));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_TRUE(alerts.shown.empty());

  auto* hint = MYUI::ControlAs<MYUI::Label>(popup->FindControlByName("lblDivisionHint"));
  EXPECT_TRUE(hint->Visible) << "no region picked: the divisions list says how to fill it";
  EXPECT_EQ(hint->Text, TextW(TextId::kRaceDivisionPickRegion));
  // Both pointers are used again after the touches below, so choosing a group must leave the group
  // list's items in place and refill only the second list.
  MYUI::Button* north = Item(popup->lstSort1, 0);
  MYUI::Button* south = Item(popup->lstSort1, 1);
  Touch(north);
  Frames(1);
  EXPECT_EQ(Names(popup->lstSort2), (std::vector<std::wstring>{L"First", L"Second"}));
  EXPECT_FALSE(hint->Visible);
  // The chosen item is marked by being disabled, so it takes no second touch while it is chosen.
  EXPECT_FALSE(north->Enable);
  Touch(Item(popup->lstSort2, 1));
  Frames(1);
  ASSERT_NE(popup->SelectedDivision(), nullptr);
  // UserValue holds the id from the row's first column: item 1 under North is "Second", id 6.
  EXPECT_EQ(popup->SelectedDivision()->UserValue, 6);
  Touch(south);
  Frames(1);
  EXPECT_TRUE(north->Enable) << "the earlier group is enabled again";
  EXPECT_FALSE(south->Enable);
  // Keeping the choice would leave South paired with division 6, which is a North row.
  EXPECT_EQ(popup->SelectedDivision(), nullptr) << "another group clears the division";
  EXPECT_EQ(Names(popup->lstSort2), (std::vector<std::wstring>{L"Third"}));
  Touch(Item(popup->lstSort2, 0));
  Frames(1);

  struct Case {
    int kind;
    std::string question;  // empty: no prompt
  };
  const Case cases[] = {{1, Text(TextId::kRaceConfirmFirst)}, {2, Text(TextId::kRaceConfirmSecond)}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The kind is set directly, as the race screen's button would have stored it. Kinds 1 and 2
    // have a question each, and kind 3 asks nothing.
    race->SetSignUpKind(c.kind);
    // The button writes the chosen division into raceId. Without this reset, the check for 7 would
    // pass in the second round on the value left by the first.
    game->raceId = 3;
    ClearRecords();
    alerts.shown.clear();
    ASSERT_TRUE(Press("btnSignUp"));
    EXPECT_EQ(game->raceId, 7);
    EXPECT_EQ(game->raceDivisionKey, 31) << "the race key waits for the answer";
    EXPECT_EQ(Sounds(), (std::vector<int>{2}));
    if (c.question.empty()) {
      EXPECT_TRUE(alerts.shown.empty());
    } else {
      EXPECT_NE(LastAlertText().find(c.question), std::string::npos) << LastAlertText();
      // Answer 0 leaves the question unconfirmed, unlike answer 1 further down, so the popup has
      // to stay open.
      NativeAlert::OnMsgBoxClick(0);
      Frames(1);
    }
    EXPECT_TRUE(popup->Visible) << "open until the sign-up succeeds";
  }
  // A confirmed prompt signs up in the chosen division; its success closes
  // the popup.
  race->SetSignUpKind(1);
  ASSERT_TRUE(Press("btnSignUp"));
  // Cleared after the press and before the answer, so the single id left comes from confirming the
  // question and not from pressing the button.
  sentIds.clear();
  AnswerAlert(1);
  EXPECT_EQ(sentIds, (std::vector<int32_t>{314}));
  // The answer names race 7, the division chosen above, and reports the player as signed up. Only
  // on this does the popup close.
  RaceApplyResponse ok;
  ok.raceId = 7;
  ok.signUpState = 1;
  Deliver(SubMessage(SubId::kRaceApplyResponse, ok));
  EXPECT_FALSE(popup->Visible);
  SaveScreen("race_division_signed_up");
}

TEST_F(RaceRankTest, TheRaceScreenOpensThePopupForADivisionRace) {
  // Divisions are offered where the race key itself is in this list: 31 is, 11 is not, so the
  // second round asks its question straight away.
  game->raceDivisionIds = {31, 61, 71, 30, 60, 70};
  for (int32_t key : {31, 11}) {
    SCOPED_TRACE(key);
    // A popup left open by the round for 31 would count as shown in the round for 11.
    if (SelectDivisionUIImpl* popup = Popup()) popup->SetVisible(false);
    game->raceDivisionKey = key;
    game->raceId = key / 10;
    game->raceAccountFlag = 0;
    // In the second round the race screen is already current, so the way through the main page
    // makes it a new entry that reads the new key.
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(StageId::kMusicRace);
    Frames(2);
    alerts.shown.clear();
    ASSERT_TRUE(Press("Button1"));
    EXPECT_EQ(race->signUpKind, 2);
    // The popup may not have been made yet, so the pointer is checked before its visibility.
    const bool popupShown = Popup() && Popup()->Visible;
    EXPECT_EQ(popupShown, key == 31);
    EXPECT_EQ(alerts.shown.empty(), key == 31) << "a prompt race asks at once";
  }
}

TEST_F(RaceRankTest, TheRankingUseShowsTheChosenDivisionsRanking) {
  OpenRanking(31, 2);  // signed up in division 3, kind 2
  Divisions({{"3", "Regions", "Divisions", "North", "First"},
             {"6", "Regions", "Divisions", "North", "Second"},
             {"7", "Regions", "Divisions", "South", "Third"}},
            {30, 60, 70});
  ASSERT_TRUE(Screen()->btnChangePlace->Visible);
  EXPECT_EQ(Screen()->btnChangePlace->Text, TextW(TextId::kRaceChangeDivision));
  // The ranking gets three rows here so that the empty list after the division change proves
  // something.
  Deliver(Page(0, 3, 5));
  Frames(1);
  ASSERT_TRUE(Press("btnChangePlace"));
  Frames(1);
  SelectDivisionUIImpl* popup = Popup();
  ASSERT_TRUE(popup->Visible);
  EXPECT_TRUE(popup->btnRank->Visible);
  EXPECT_FALSE(popup->btnSignUp->Visible);
  ASSERT_NE(popup->SelectedGroup(), nullptr) << "the player's own division is chosen";
  EXPECT_EQ(popup->SelectedGroup()->Text, L"North");
  ASSERT_NE(popup->SelectedDivision(), nullptr);
  // Race id 3 matches the row with id 3, which is First in North.
  EXPECT_EQ(popup->SelectedDivision()->Text, L"First");
  SaveScreen("select_division_rank");

  Touch(Item(popup->lstSort1, 1));
  Frames(1);
  Touch(Item(popup->lstSort2, 0));
  Frames(1);
  // Cleared just before the press, so the list holds only the request btnRank causes. The touches
  // chose item 1 of the groups, South, and its only division, id 7.
  asked.clear();
  ClearRecords();
  ASSERT_TRUE(Press("btnRank"));
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_EQ(asked, (std::vector<Asked>{{4, 0, 25, 3, 2, 7}})) << "tab 4, the shown kind, division 7";
  // No answer to the new request has been delivered, so a count of zero can only come from
  // emptying the old rows.
  EXPECT_EQ(RowCount(), 0u) << "the caches were emptied";
  EXPECT_EQ(Screen()->Label4->Text, L"Open Tour ranking - South, third division");
  EXPECT_EQ(game->raceId, 3) << "looking is not signing up";

  // Not signed up: the division whose ranking is on show is chosen again;
  // the button texts are set once.
  game->raceAccountFlag = 0;
  popup->btnBack->SetText(L"changed");
  SelectDivisionStage::GetInstance()->ShowRank();
  // raceId is still 3, but with sign-up state 0 it no longer counts as the player's own. The popup
  // falls back on division 7, which btnRank put on show.
  ASSERT_NE(popup->SelectedDivision(), nullptr);
  EXPECT_EQ(popup->SelectedGroup()->Text, L"South");
  EXPECT_EQ(popup->SelectedDivision()->Text, L"Third");
  EXPECT_FALSE(popup->FindControlByName("lblDivisionHint")->Visible);
  EXPECT_EQ(popup->btnBack->Text, L"changed");
  // No ranking on show and no own division: nothing chosen, and the empty
  // divisions list says how to fill it.
  stage->divisionId = 0;
  // With the state at 0 and divisionId at 0, both sources of a preselection are gone.
  SelectDivisionStage::GetInstance()->ShowRank();
  EXPECT_EQ(popup->SelectedGroup(), nullptr);
  EXPECT_EQ(popup->SelectedDivision(), nullptr);
  EXPECT_TRUE(popup->FindControlByName("lblDivisionHint")->Visible);
  Frames(1);
  ClearRecords();
  ASSERT_TRUE(Press("btnRank"));
  EXPECT_TRUE(popup->Visible) << "without a division the button only sounds";
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  ASSERT_TRUE(Press("btnBack"));
  EXPECT_FALSE(popup->Visible);
}

// [SECTION] the ranking stage

TEST_F(RaceRankTest, PagesAreAskedOnceEachUntilAHundredAreHeld) {
  OpenRanking(11, 0);
  EXPECT_EQ(asked, (std::vector<Asked>{{4, 0, 25, 3, 1, 1}})) << "sign-up state 0 asks for kind 1";
  // Entering the ranking has already asked for the first page and no answer has come. Asking again
  // for the same start would only fetch the same rows twice.
  stage->RequestPage();
  EXPECT_EQ(asked.size(), 1u) << "start 0 is out already";
  // Each answer adds 25 rows, so the next start is the number of rows held: after page 0 it is 25,
  // then 50, then 75. After the page from 75 there are 100 rows, and the request list, cleared in
  // that last round too, must stay empty.
  for (uint16_t start = 0; start < 100; start += 25) {
    Deliver(Page(start, 25, 42));
    asked.clear();
    stage->RequestPage();
    if (start + 25 < 100) {
      EXPECT_EQ(asked, (std::vector<Asked>{{4, start + 25, 25, 3, 1, 1}})) << start;
    }
  }
  EXPECT_EQ(stage->Cache(4).size(), 100u);
  EXPECT_TRUE(asked.empty()) << "100 held: nothing more";
  // This wipes the digits, so the 42 seen next must have been redrawn by RequestPage from the
  // stored rank, though it had nothing left to ask for.
  Screen()->ShowOwnRank(0);
  stage->RequestPage();
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 4, 2})) << "the own rank shown again";

  // A second visit starts from nothing.
  asked.clear();
  // A new entry drops the 100 rows and the note of pages already asked for; otherwise no request
  // would go out here. Sign-up state 2 asks for kind 2.
  OpenRanking(11, 2);
  EXPECT_EQ(asked, (std::vector<Asked>{{4, 0, 25, 3, 2, 1}}));
  EXPECT_EQ(RowCount(), 0u);
}

TEST_F(RaceRankTest, AnswersFillTheListOrAreDroppedOrOnlyShowTheOwnRank) {
  OpenRanking(11, 1);
  Deliver(Page(0, 5, 3));
  EXPECT_EQ(RowCount(), 5u);
  // Kept to compare after the repeated page: a dropped answer must not queue its heads again.
  const size_t headsQueued = GamePlay::DownloadManager::GetInstance()->QueuedCount(0);
  EXPECT_GE(headsQueued, 4u) << "heads are fetched (one may already run)";
  // The same first page again: dropped, nothing fetched.
  Deliver(Page(0, 5, 3));
  EXPECT_EQ(RowCount(), 5u);
  EXPECT_EQ(stage->Cache(4).size(), 5u);
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(0), headsQueued);
  auto* emptyLine = MYUI::ControlAs<MYUI::Label>(Screen()->FindControlByName("lblEmptyList"));
  ASSERT_NE(emptyLine, nullptr);
  EXPECT_FALSE(emptyLine->Visible) << "rows listed";
  // No entries: the list and the own rank still show.
  Screen()->ListBoxAdv1->SetVisible(false);
  // The list was hidden by hand just before, so its being visible again is the work of this
  // answer. The page starts at 5, after the rows held, and brings own rank 8 in place of 3.
  Deliver(Page(5, 0, 8));
  EXPECT_TRUE(Screen()->ListBoxAdv1->Visible);
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 8}));
  EXPECT_FALSE(emptyLine->Visible) << "a later page with nothing keeps the rows";
  // A refusal shows the stored own rank, with no alert.
  alerts.shown.clear();
  // The digits are wiped and the refusal carries no rank, so the 8 that follows has to come from
  // the stage's stored value.
  Screen()->ShowOwnRank(0);
  Deliver(Refused(1));
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 8}));
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(RowCount(), 5u);
  // Another stage's answer is not the ranking's.
  game->ChangeStage(StageId::kMainPage);
  // This answer brings own rank 1 and arrives while the main page is current. The stored 8 staying
  // as it was shows that the ranking did not take it.
  Deliver(Page(25, 5, 1, "q"));
  EXPECT_EQ(stage->ownRank, 8);
}

TEST_F(RaceRankTest, AnEmptyRankingSaysSoInOneLine) {
  OpenRanking(11, 1);
  auto* emptyLine = MYUI::ControlAs<MYUI::Label>(Screen()->FindControlByName("lblEmptyList"));
  ASSERT_NE(emptyLine, nullptr);
  EXPECT_FALSE(emptyLine->Visible) << "while the answer is awaited";
  // The first page itself is empty, so there are no rows to keep and the line shows. An empty
  // later page, as in the test before, leaves it hidden.
  Deliver(Page(0, 0, 0));
  EXPECT_EQ(RowCount(), 0u);
  EXPECT_TRUE(emptyLine->Visible);
  EXPECT_EQ(WStringToUtf8(emptyLine->Text), GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kRaceRankEmpty));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"lblEmptyList"}));
  SaveScreen("race_rank_empty");
}

TEST_F(RaceRankTest, HeadsAreStoredUnderTheOpenIdsDigestFromWebAddressesOnly) {
  OpenRanking(11, 1);
  lbtest::FakePlatformDownloader& platform = downloads;
  FetchHeadUrlResponse heads;
  HeadUrlInfo hostile, file;
  // The first player has path steps in the id but a web address. The second has a plain id but a
  // file address. One entry tests the stored name and the other the address check.
  std::snprintf(hostile.openId, sizeof hostile.openId, "%s", "../../Documents/owned");
  std::snprintf(hostile.headUrl, sizeof hostile.headUrl, "%s", "http://heads.test/a.png");
  std::snprintf(file.openId, sizeof file.openId, "%s", "fine");
  std::snprintf(file.headUrl, sizeof file.headUrl, "%s", "file:///etc/passwd");
  heads.players = {hostile, file};
  heads.playerCount = 2;
  Deliver(Message(MsgId::kFetchHeadUrlResponse, heads));
  // Delivering the answer only queues the heads; Update starts the download that the log then
  // shows.
  GamePlay::DownloadManager::GetInstance()->Update();
  GamePlay::DownloadFile::Profile expected;
  expected.SetName("../../Documents/owned");
  ASSERT_EQ(platform.log.size(), 1u) << "only the http address is fetched";
  EXPECT_EQ(platform.log[0], "start res/UserIcon/" + expected.GetLocalFileName() + " http://heads.test/a.png");
  // The log check compares with a name made by the same Profile code, so it cannot tell whether
  // that name is a good one. This does: without a slash, the steps in the id cannot lead out of
  // res/UserIcon.
  EXPECT_EQ(expected.GetLocalFileName().find('/'), std::string::npos);
}

TEST_F(RaceRankTest, TheSongTitleIsFetchedOnQueueOneAndShownWhenItArrives) {
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  // The catalogue is a singleton, so what an earlier test loaded is dropped before this table is
  // read.
  catalog->ResetForTesting();
  ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
  stage->ShowSong(1);  // as the race's song list hands it over
  OpenRanking(11, 1);
  Deliver(Page(0, 0, 2));
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 1u);
  // The image reference is copied, not bound by reference, so it still holds the old frame after
  // the picture has changed.
  const MYUI::ImageRef before = Screen()->Picture3->BackImageA;
  stage->OnFinish("p-0.png");  // a head: the screen is not touched
  EXPECT_EQ(Screen()->Picture3->BackImageA.frame, before.frame);
  // The title arrives.
  lb::FrameImage image;
  image.width = image.height = 8;
  // 8 by 8 pixels of 4 bytes make 256 bytes, so the buffer agrees with the width and height set
  // above.
  image.rgba.assign(8 * 8 * 4, 0xff);
  const std::string folder = GetCachesResPath() + "/song/first_light";
  lb::MakeDirs(folder);
  // OnFinish is given only a file name, so the picture must already lie in the song's folder when
  // it is called.
  ASSERT_TRUE(lb::WritePng(folder + "/first_light_title_ipad.png", image));
  stage->OnFinish("first_light_title_ipad.png");
  EXPECT_NE(Screen()->Picture3->BackImageA.frame, before.frame);
  // A lost picture would also differ from the old frame, so the new one must be shown not to be
  // empty.
  EXPECT_FALSE(Screen()->Picture3->BackImageA.IsEmpty());
}

// [SECTION] the ranking screen

TEST_F(RaceRankTest, RanksAreDrawnInFourDigitsOrAsText) {
  OpenRanking(11, 1);
  // Four pages of 25 are needed to reach row 99, which shows rank 100, the first with three digits
  // in this list.
  Deliver(Page(0, 25, 7));
  Deliver(Page(25, 25, 7));
  Deliver(Page(50, 25, 7));
  Deliver(Page(75, 25, 100));
  EXPECT_EQ(RowDigits(6), (std::vector<int>{0, 0, 0, 7}));
  EXPECT_EQ(RowDigits(99), (std::vector<int>{0, 1, 0, 0}));
  struct Case {
    int32_t own;
    std::vector<int> digits;
    std::wstring text;  // of Label12 when it shows
  };
  // Ranks from 1 to 9999 fit the four pictures. Zero and negative values count as not ranked, and
  // 12345 has five digits, so it is written between two pieces of text.
  const Case cases[] = {{7, {0, 0, 0, 7}, L""},
                        {100, {0, 1, 0, 0}, L""},
                        {9999, {9, 9, 9, 9}, L""},
                        {0, {-1, -1, -1, -1}, TextW(TextId::kNotRanked)},
                        {-3, {-1, -1, -1, -1}, TextW(TextId::kNotRanked)},
                        {12345, {-1, -1, -1, -1},
                         TextW(TextId::kOwnRankBefore) + L" 12345 " + TextW(TextId::kOwnRankAfter)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    // The cases run on one screen without a reset, so 0 after 9999 also shows that the old digits
    // are taken away.
    Screen()->ShowOwnRank(c.own);
    EXPECT_EQ(OwnDigits(), c.digits);
    EXPECT_EQ(Screen()->Label12->Visible, !c.text.empty());
    if (!c.text.empty()) {
      EXPECT_EQ(Screen()->Label12->Text, c.text);
    }
    // Label10 goes with the digits and Label12 with the text, so exactly one of the two is
    // visible.
    EXPECT_EQ(Screen()->Label10->Visible, c.text.empty());
  }
  Frames(2);
  SaveScreen("race_rank_rows");
}

TEST_F(RaceRankTest, TheKindButtonsFollowTheRaceRowAndReselect) {
  struct Case {
    int32_t key, state;
    bool kinds, divisions;
  };
  // 11: two options, prompt; 21: one option; 31: two options, division popup.
  for (const Case& c : {Case{11, 2, true, false}, Case{21, 1, false, false}, Case{31, 0, true, true}}) {
    SCOPED_TRACE(c.key);
    OpenRanking(c.key, c.state);
    RankForRaceUIImpl* w = Screen();
    for (MYUI::Control* k : {static_cast<MYUI::Control*>(w->Button7), static_cast<MYUI::Control*>(w->Button8),
                             static_cast<MYUI::Control*>(w->Label6), static_cast<MYUI::Control*>(w->Label1)})
      EXPECT_EQ(k->Visible, c.kinds);
    EXPECT_EQ(w->Picture7->Visible, !c.kinds);
    EXPECT_EQ(w->btnChangePlace->Visible, c.divisions);
    // The button of the kind on show is the disabled one: state 2 disables Button8, the other
    // states Button7.
    EXPECT_EQ(w->Button8->Enable, c.state != 2);
    EXPECT_EQ(w->Button7->Enable, c.state == 2);
  }
  // Opened again because the loop ended on race 31. With state 1 the first kind is on show, which
  // leaves Button8 free to be pressed.
  OpenRanking(11, 1);
  EXPECT_EQ(Screen()->Label6->Text, TextW(TextId::kRaceRankFirstKind));
  EXPECT_EQ(Screen()->Label1->Text, TextW(TextId::kRaceRankSecondKind));
  // Rows are needed first, so that the count of zero after the press shows the list being emptied
  // for the other kind.
  Deliver(Page(0, 5, 2));
  Frames(1);
  asked.clear();
  ClearRecords();
  ASSERT_TRUE(Press("Button8"));
  EXPECT_EQ(asked, (std::vector<Asked>{{4, 0, 25, 3, 2, 1}}));
  EXPECT_EQ(Sounds(), (std::vector<int>{7}));
  EXPECT_EQ(RowCount(), 0u);
  EXPECT_FALSE(Screen()->Button8->Enable);
  EXPECT_TRUE(Screen()->Button7->Enable);
  asked.clear();
  Frames(1);
  // The way back to kind 1 must ask for its first page again, since the change of kind threw its
  // rows away.
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(asked, (std::vector<Asked>{{4, 0, 25, 3, 1, 1}}));
  EXPECT_FALSE(Screen()->Button7->Enable);
}

TEST_F(RaceRankTest, TheJumpFindsTheOwnRowEvenAtTheTop) {
  OpenRanking(11, 1);
  Deliver(Page(0, 25, 1, "p"));
  // The answer says own rank 1, yet no row carries the id "me". The search goes by id and not by
  // rank, so the jump must leave the list where it is.
  EXPECT_EQ(stage->FindOwnIndex(), -1) << "absent";
  Frames(1);
  ClearRecords();
  ASSERT_TRUE(Press("Button5"));
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, 0);
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  struct Case {
    int at;
    int32_t scroll;
  };
  // A row is 105 high, so index 7 lies at 735. Index 0 is a case of its own because it must be
  // told apart from -1, the result when the player is not listed.
  for (const Case& c : {Case{7, 7 * 105}, Case{0, 0}}) {
    SCOPED_TRACE(c.at);
    OpenRanking(11, 1);
    // The own rank counts from one and the index from zero, hence the added one.
    MessageRecord page = Page(0, 25, c.at + 1);
    std::snprintf(page.Body<FetchRankResponse>()->entries[c.at].openId, 64, "%s", "me");
    Deliver(page);
    Frames(1);
    // The list is scrolled away first; otherwise the case at index 0 would pass without the button
    // moving anything.
    Screen()->ListBoxAdv1->ScrollToY(1000);
    ASSERT_TRUE(Press("Button5"));
    EXPECT_EQ(stage->FindOwnIndex(), c.at);
    EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, c.scroll);
  }
}

TEST_F(RaceRankTest, TheWayBackLeadsToTheStageBefore) {
  struct Case {
    const char* control;
    int from, to;
  };
  // Two controls lead back, the button and the label, and the stage they lead to is the one
  // OpenRanking went through and not a fixed one.
  const Case cases[] = {{"Button4", StageId::kMusicRace, StageId::kMusicRace},
                        {"Label3", StageId::kRaceApply, StageId::kRaceApply}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    OpenRanking(11, 1, c.from);
    ClearRecords();
    ASSERT_TRUE(Press(c.control));
    EXPECT_EQ(game->GetCurrentStageId(), c.to);
    EXPECT_EQ(Sounds(), (std::vector<int>{3}));
  }
  // Reached with no stage before it (from the login stage): the main page.
  game->ChangeStage(StageId::kMainPage);
  // ChangeStage would note the stage it leaves as the previous one. Leaving by hand and clearing
  // both pointers makes the ranking the first stage entered, which the previous id of 0 confirms.
  game->currentStage->Leave();
  game->currentStage = nullptr;
  game->previousStage = nullptr;
  game->raceDivisionKey = 11;
  game->ChangeStage(StageId::kRankForRace);
  ASSERT_EQ(game->GetPreviousStageId(), 0);
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

TEST_F(RaceRankTest, ANicknameCutMidCharacterIsShownWithoutItsBrokenTail) {
  OpenRanking(11, 1);
  MessageRecord page = Page(0, 1, 1);
  // The reference points into the message itself, so the edits below are what Deliver hands over.
  RankPlayerInfo& e = page.Body<FetchRankResponse>()->entries[0];
  // The name is cleared first because the copy below brings four bytes and no terminator. Without
  // the zeros, the rest of "Name 0" would follow the broken byte.
  std::memset(e.nickName, 0, sizeof e.nickName);
  std::memcpy(e.nickName, "Ren\xC3", 4);  // the second byte of the letter is gone
  Deliver(page);
  ASSERT_EQ(RowCount(), 1u);
  auto* name = MYUI::ControlAs<MYUI::Label>(Screen()->ListBoxAdv1->Items[0]->FindControlByName("userName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text.substr(0, 3), L"Ren");
  // The cut byte may vanish or turn into a single character, so a length of three or four passes;
  // a longer text would mean that reading went on past it.
  EXPECT_LE(name->Text.size(), 4u);
}

}  // namespace
