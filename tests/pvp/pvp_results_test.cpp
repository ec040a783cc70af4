// After a versus match, through the shipped layouts: the result list with
// its rows by state, the reward summary's one-line sentence, the
// comparison filled alike from a comparison answer and from the match
// screen's result, and the rank level change's rise, fall and role
// pictures, with the faults and bad input each must survive.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "fakes/play_views.h"
#include "gameplay/play/play_context.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/subs_418_450.h"
#include "pvp/pvp_compare_stage.h"
#include "pvp/pvp_compare_ui.h"
#include "pvp/pvp_level_change_stage.h"
#include "pvp/pvp_level_change_ui.h"
#include "pvp/pvp_list_stage.h"
#include "pvp/pvp_list_ui.h"
#include "pvp/pvp_main_stage.h"
#include "pvp/pvp_reward_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/text_fit.h"
#include "ui/text_util.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Stands in for the shop's privilege lookup. Type 9 gets the value a test puts in privilege9 and
// other types get 0, so a screen that asks for the wrong type shows no bonus and the tip checks
// fail.
class Shop : public GamePlay::PlayShopView {
 public:
  int32_t privilege9 = 0;
  int32_t GetMaxPrivilegeValue(int32_t type) const override { return type == 9 ? privilege9 : 0; }
};

// A control that is not a label reads as "(none)" and not as an empty string, so a row expected to
// have an empty description cannot pass on a control of the wrong type.
std::wstring TextOf(MYUI::Control* c) {
  auto* label = MYUI::ControlAs<MYUI::Label>(c);
  return label ? label->Text : L"(none)";
}
// The fallback 99 lies outside the states these tests expect from a picture, so a control of the
// wrong type fails the comparison instead of passing as state 0.
uint32_t StateOf(MYUI::Control* c) {
  auto* p = MYUI::ControlAs<MYUI::MultiPicture>(c);
  return p ? p->State : 99;
}

// Builds one list entry. The rows below read outcome 0 as waiting, 1 as won, 2 as lost and 4 as
// drawn. A badge from 1 to 7 shows as picture state badge - 1, and 0 or 8 shows none. With flag 0
// the entry raises the main stage's BadgeCount, while the default of 1 marks it as already seen.
PvpRecordInfo Entry(uint32_t room, uint32_t state, uint16_t badge = 1, uint32_t score = 0, uint8_t flag = 1) {
  PvpRecordInfo e;
  e.roomType = room;
  e.outcome = state;
  e.value5 = badge;
  e.value10 = score;
  e.flag = flag;
  std::snprintf(e.openId, sizeof e.openId, "%s", "rival_01");
  std::snprintf(e.nickName, sizeof e.nickName, "%s", "Rival");
  return e;
}
// The count is taken from r.records after the move, because entries no longer holds the rows by
// then. Passing a non-zero result or kind gives an answer that the list must ignore.
FetchPvpInfoResponse ListBody(std::vector<PvpRecordInfo> entries, uint16_t result, uint8_t kind) {
  FetchPvpInfoResponse r;
  r.result = result;
  r.flag = kind;
  r.records = std::move(entries);
  r.recordCount = static_cast<uint16_t>(r.records.size());
  return r;
}

// One match as both sources carry it: own and opponent scores, grades and
// counts, the room, song and difficulty.
struct Match {
  uint32_t room = 1;
  uint16_t song = 1;
  uint8_t difficulty = 7;  // 5 keys, normal
  uint32_t own = 300000, opponent = 150000;
  uint8_t ownGrade = 5, opponentGrade = 3;
  uint16_t noble = 0;
  std::string nickname = "Rival";
};
// Spreads five consecutive counts from base so that a label bound to the wrong field shows a wrong
// number. Base 10 gives 11, 12, 13, 14 and 15 in count3 to count7, and base 20 gives 21 to 25, so
// a digit in the tens tells the own side from the opponent's.
PvpPlayResultInfo Play(uint32_t score, uint8_t grade, uint16_t base, uint32_t reward) {
  PvpPlayResultInfo p;
  p.value2 = score;
  p.count3 = base + 1;
  p.count4 = base + 2;
  p.count5 = base + 3;
  p.count6 = base + 4;
  p.count7 = base + 5;
  p.flag8 = grade;
  p.value10 = reward;
  return p;
}
// The comparison answer keeps the own play in playResult1 and the opponent's in playResult2, with
// the opponent's noble level in value3. The values must stay equal to those in MatchResult, since
// the tests expect the same screen from both.
FetchPvpResultResponse CompareAnswer(const Match& m) {
  FetchPvpResultResponse a;
  a.roomType = m.room;
  a.room.songId = m.song;
  a.room.levelKey = m.difficulty;
  a.playResult1 = Play(m.own, m.ownGrade, 10, 120);
  a.playResult2 = Play(m.opponent, m.opponentGrade, 20, 30);
  std::snprintf(a.openId, sizeof a.openId, "%s", "rival_01");
  std::snprintf(a.nickName, sizeof a.nickName, "%s", m.nickname.c_str());
  a.value2 = 42;
  a.value3 = m.noble;
  return a;
}
// Carries the same match in the notify's layout: players[0] is the own side and players[1] the
// opponent, whose noble level sits in value4 here and not in value3.
PvpMatchResultNotify MatchResult(const Match& m) {
  PvpMatchResultNotify n;
  n.roomType = m.room;
  n.room.songId = m.song;
  n.room.levelKey = m.difficulty;
  n.players[0].value2 = 42;
  n.players[0].playResult = Play(m.own, m.ownGrade, 10, 120);
  n.players[1].playResult = Play(m.opponent, m.opponentGrade, 20, 30);
  std::snprintf(n.players[1].openId, sizeof n.players[1].openId, "%s", "rival_01");
  std::snprintf(n.players[1].nickName, sizeof n.players[1].nickName, "%s", m.nickname.c_str());
  n.players[1].value4 = m.noble;
  return n;
}

class PvpResultsTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it touches the game. TearDown makes the same check.
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    // The catalogue is a singleton that outlives a single test, so it is emptied before the
    // shipped song table is loaded. Song 1, "First Light", comes from that table.
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kMainPage, StageId::kPvpState, StageId::kPvpScore}) AddStage(id);
    main = AddRealStage<GamePlay::PvpMainStage>();
    list = AddRealStage<GamePlay::PvpListStage>();
    compare = AddRealStage<GamePlay::PvpCompareStage>();
    change = AddRealStage<GamePlay::PvpLevelChangeStage>();
    // The game keeps plain pointers to these two members of the test object, so tests can change
    // shop and role at will, but TearDown has to clear the pointers before the object goes away.
    GamePlay::SetPlayShopView(&shop);
    GamePlay::SetPlayRoleView(&role);
    GamePlay::SetSongSelectionView(GamePlay::PaPaGaming::SelectSongInfo::GetInstance());
    UserInfoNotify me;
    std::snprintf(me.text2, sizeof me.text2, "%s", "Mira");
    GamePlay::MessageManager::GetInstance()->SetUserInfo(me);
    // Passes the events of finished tweens on to the event manager. The rise depends on it: the
    // new level's panel drops in on the event sent when the old panel's fall ends.
    TweenManager::GetInstance()->SetEventPoster([](int32_t id) { EventManager::GetInstance()->PostEvent(id); });
    game->ChangeStage(StageId::kMainPage);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Leaves the stage under test while the shop, role and song views are still set, and clears
      // them afterwards. The base TearDown comes last because the calls before it still use the
      // game.
      game->ChangeStage(StageId::kMainPage);
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetPlayRoleView(nullptr);
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::MessageManager::GetInstance()->SetUserInfo(UserInfoNotify{});
      GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(0);
      TweenManager::GetInstance()->SetEventPoster(nullptr);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // [SECTION] helpers
  static MessageRecord List(std::vector<PvpRecordInfo> entries, uint16_t result = 0, uint8_t kind = 0) {
    return SubMessage(441, ListBody(std::move(entries), result, kind));
  }
  PvpListUIImpl* ListScreen() { return list->Screen(); }
  // Finds a named child in the i-th row, counting from 0. Children of the list box that are not
  // items are passed over without being counted. With fewer than i + 1 rows the result is null,
  // and callers read through it directly, so the list must be filled first.
  MYUI::Control* Row(size_t i, const char* child) {
    size_t n = 0;
    for (MYUI::Control* row : ListScreen()->ListBoxAdv1->Children) {
      if (!MYUI::ControlAs<MYUI::ListBoxAdvItem>(row)) continue;
      if (n++ == i) return row->FindControlByName(child);
    }
    return nullptr;
  }
  // The list stage has to be current before the answer arrives, because an answer delivered on
  // another stage leaves the rows alone. Clearing the records last drops the requests and sounds
  // of the entry, so a test sees just what its own taps cause.
  void ShowList(std::vector<PvpRecordInfo> entries) {
    game->ChangeStage(StageId::kPvpList);
    Deliver(List(std::move(entries)));
    Frames(2);
    ClearRecords();
  }
  PvpCompareUIImpl* Cmp() { return compare->Screen(); }
  // The comparison of `m` from the comparison answer (0) or from the match
  // screen's result (1).
  void Compare(const Match& m, int source) {
    // The answer brings up the comparison stage by itself, so no stage change is made for source
    // 0. The match screen's result is handed straight to the stage, which therefore has to be
    // entered first.
    if (source == 0) {
      Deliver(SubMessage(443, CompareAnswer(m)));
    } else {
      game->ChangeStage(StageId::kPvpCompare);
      compare->ShowMatchResult(MatchResult(m));
    }
    Frames(1);
  }
  PvpLevelChangeUIImp* Popup() { return change->Popup(); }
  // The state stage's opening of the level change: to `level`, by `delta`.
  void OpenChange(int32_t level, int32_t delta) {
    GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(level);
    game->ChangeStage(StageId::kPvpLevelChange);
    change->SetReturnStage(StageId::kPvpState);
    change->SetLevelDelta(delta);
  }
  // Moves the stage and the tweens on by a chosen time, so animation checks do not hang on the
  // real clock. The time is per frame: Step(210, 2) advances 420 ms.
  void Step(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->currentStage->Update(ms);
      TweenManager::GetInstance()->Update(ms);
      GameFrame();
    }
  }
  int Count(int sound) { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), sound)); }
  int32_t Width(MYUI::Label* label, const std::string& text) {
    return TextUtil::GetInstance()->MeasureText(label, text.c_str());
  }
  static std::wstring Text(int32_t id) { return Config()->GetTableTextW(id); }

  GamePlay::PvpMainStage* main = nullptr;
  GamePlay::PvpListStage* list = nullptr;
  GamePlay::PvpCompareStage* compare = nullptr;
  GamePlay::PvpLevelChangeStage* change = nullptr;
  Shop shop;
  lbtest::FakeRole role;
};

// [SECTION] the result list

TEST_F(PvpResultsTest, RowsShowWhatEachStateBrought) {
  // Rooms of the shipped table: 1 costs 100 gold and stakes 5 diamonds for
  // a prize of 100; 2 costs 10 diamonds and stakes 200 gold. A draw's row
  // names what came back when the answer says (value6 its reward type,
  // value7 how many), the room's cost when it does not.
  const auto drawn = [](uint32_t room, uint32_t backKind, uint32_t back) {
    // A draw whose answer names what came back. The expected rows show kind 1 as gold, 5 as a
    // ticket and 7 as diamonds, so drawn(1, 1, 150) must read "Got 150 gold" although room 1 costs
    // 100.
    PvpRecordInfo e = Entry(room, 4, 3);
    e.value6 = backKind;
    e.value7 = back;
    return e;
  };
  ShowList({Entry(1, 0, 2), Entry(2, 1, 3, 77), Entry(2, 4, 7), Entry(1, 2, 1, 33), Entry(99, 1, 4, 5), Entry(1, 1, 0),
            Entry(1, 1, 8), drawn(1, 5, 1), drawn(1, 1, 150), drawn(2, 7, 4)});
  EXPECT_FALSE(ListScreen()->BlankDesc->Visible);
  struct Expect {
    bool picture, waiting, button;
    uint32_t resultState;
    std::wstring desc;
    bool badge;
    uint32_t badgeState;
  };
  // Same order as the entries passed to ShowList. The second, for example, is room 2 won with
  // badge 3 and score 77: picture state 1, badge state 2 and that room's 200 gold. A resultState
  // of 99 marks a row whose picture is hidden, and it is not compared.
  const Expect rows[] = {
      {false, true, false, 99, L"Win to get 5 diamonds, 100 score", true, 1},
      {true, false, true, 1, L"Got 200 gold, 77 score", true, 2},
      {true, false, true, 0, L"Got 10 diamonds", true, 6},
      {true, false, true, 2, L"Got 33 score", true, 0},
      {false, true, false, 99, L"", false, 0},  // no room row: name, head and waiting text only
      {true, false, true, 1, L"Got 5 diamonds, 0 score", false, 0},  // badge level 0
      {true, false, true, 1, L"Got 5 diamonds, 0 score", false, 0},  // badge level 8
      {true, false, true, 0, L"Got 1 ticket", true, 2},   // room 1's ticket back
      {true, false, true, 0, L"Got 150 gold", true, 2},   // not the room's cost: what came back
      {true, false, true, 0, L"Got 4 diamonds", true, 2},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const Expect& e = rows[i];
    EXPECT_EQ(Row(i, "picResult")->Visible, e.picture);
    if (e.picture) {
      EXPECT_EQ(StateOf(Row(i, "picResult")), e.resultState);
    }
    EXPECT_EQ(Row(i, "lblWaitResult")->Visible, e.waiting);
    EXPECT_EQ(TextOf(Row(i, "lblWaitResult")), Text(781));
    EXPECT_EQ(Row(i, "btnResult")->Visible, e.button);
    EXPECT_EQ(TextOf(Row(i, "lblWinDesc")), e.desc);
    auto* desc = static_cast<MYUI::Label*>(Row(i, "lblWinDesc"));
    std::wstring cut;
    // CutTextToBox returns true when it had to shorten the text, so this checks that the whole
    // sentence fits the label's box in the shipped layout and font. On failure the message gives
    // the shortened form a player would see.
    EXPECT_FALSE(MYUI::CutTextToBox(desc->Text, desc->TextFont, desc->BackTextDetail,
                                    {0, 0, desc->CurrentSize.width, desc->CurrentSize.height}, desc->TextSL, &cut))
        << "shown as " << WStringToUtf8(cut);
    EXPECT_EQ(Row(i, "MultiPicture25")->Visible, e.badge);
    if (e.badge) {
      EXPECT_EQ(StateOf(Row(i, "MultiPicture25")), e.badgeState);
    }
    EXPECT_EQ(TextOf(Row(i, "lblName")), L"Rival");
    EXPECT_FALSE(Row(i, "lblLevel")->Visible) << "no field carries a level";
  }
  SaveScreen("pvp_list_rows");
}

TEST_F(PvpResultsTest, AnEmptyListSaysSoAndAnswersNotForItKeepTheRows) {
  ShowList({});
  EXPECT_TRUE(ListScreen()->BlankDesc->Visible);
  EXPECT_EQ(ListScreen()->BlankDesc->Text, Text(842));
  ShowList({Entry(1, 1), Entry(2, 1)});
  EXPECT_FALSE(ListScreen()->BlankDesc->Visible);
  // Three answers the list must not take: one with an error result, one of kind 1, and one that
  // arrives while the main stage is open. Each holds a single waiting entry, so taking any of them
  // would leave one row instead of two.
  Deliver(List({Entry(1, 0)}, 1044));
  Deliver(List({Entry(1, 0)}, 0, 1));
  game->ChangeStage(StageId::kPvpMain);
  Deliver(List({Entry(1, 0)}));
  game->ChangeStage(StageId::kPvpList);
  Frames(1);
  EXPECT_EQ(list->ResultIds.size(), 2u);
  EXPECT_TRUE(Row(1, "btnResult")->Visible) << "the rows stay until an answer for the list replaces them";
}

TEST_F(PvpResultsTest, ASecondRowAsksForItsOwnMatchAndTheBackgroundCloses) {
  std::vector<PvpRecordInfo> entries = {Entry(1, 1), Entry(2, 1)};
  // The two ids differ in both words, so a request built from the first row, or from mixed halves,
  // cannot match.
  entries[0].matchId = LongId{0x11, 0x12};
  entries[1].matchId = LongId{0x21, 0x22};
  ShowList(entries);
  std::vector<LongId> asked;
  GamePlay::MessageManager::GetInstance()->SetSendObserver([&asked](const MessageRecord& r) {
    // Other messages may pass through the observer, so it keeps just the match requests, sub id
    // 442, whose body has the expected type.
    if (r.subId == 442)
      if (const auto* body = r.Body<FetchPvpResultRequest>()) asked.push_back(body->matchId);
  });
  const MYUI::Point at = MYUI::ScreenCentreOf(Row(1, "btnResult"));
  Tap(at.x, at.y);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].word1, 0x21u);
  EXPECT_EQ(asked[0].word2, 0x22u);
  EXPECT_TRUE(Sounds().empty());
  Tap(480, 40);  // the title band: no control
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
}

// [SECTION] the reward summary

TEST_F(PvpResultsTest, TheRewardCountSitsBetweenItsTextsAndTheMaskCloses) {
  game->ChangeStage(StageId::kPvpMain);
  PvpMainQueryResponse summary;
  summary.value2 = 100;
  summary.value3 = 20;
  summary.value4 = 3;
  // The first summary builds the popup but leaves it closed, since no unseen result has been
  // counted yet. The entry with flag 0 delivered next raises BadgeCount to 1, and from then on the
  // same kind of summary opens it.
  Deliver(SubMessage(446, summary));
  ASSERT_NE(main->RewardPopup, nullptr) << "made on the first summary";
  EXPECT_FALSE(main->RewardPopup->Visible) << "nothing unseen: not opened";
  Deliver(List({Entry(1, 1, 1, 0, 0)}));
  ASSERT_EQ(main->BadgeCount, 1);
  PvpRewardUIImpl* popup = main->RewardPopup;
  int32_t label2At[3] = {0, 0, 0};
  // The two ends of the one-byte count and the singular. Going from one digit to three moves the
  // text after the number, and 1 is the one value that takes "match" without the plural ending.
  const uint8_t counts[3] = {0, 255, 1};
  const wchar_t* words[3] = {L" matches", L" matches", L" match"};
  for (int i = 0; i < 3; ++i) {
    summary.value6 = counts[i];
    Deliver(SubMessage(446, summary));
    ASSERT_TRUE(popup->Visible);
    const std::string digits = std::to_string(counts[i]);
    EXPECT_EQ(popup->Label3->Text, Utf8ToWString(digits));
    // The sentence is three labels laid end to end: the number starts where the measured first
    // text ends, and the last text starts where the number ends. Fixed positions would leave gaps
    // or overlaps as the digit count changes.
    const int32_t w1 = Width(popup->Label1, Config()->GetTableText(789));
    EXPECT_EQ(popup->Label3->Position.x, popup->Label1->Position.x + w1);
    EXPECT_EQ(popup->Label2->Position.x, popup->Label3->Position.x + Width(popup->Label3, digits));
    label2At[i] = popup->Label2->Position.x;
    EXPECT_EQ(popup->Label2->Text, words[i]) << digits;
  }
  // The first text's width cancels out here, leaving the difference between the widths of "255"
  // and "0", so the last label must have followed the digits.
  EXPECT_EQ(label2At[1] - label2At[0], Width(popup->Label3, "255") - Width(popup->Label3, "0"));
  EXPECT_EQ(popup->Label5->Text, L"100");
  EXPECT_EQ(popup->Label4->Text, L"20");
  EXPECT_EQ(popup->Label6->Text, L"3");
  Frames(2);
  SaveScreen("pvp_reward_count");
  Tap(10, 10);  // the mask, outside the panel
  EXPECT_FALSE(popup->Visible);
  Deliver(SubMessage(446, summary));
  Frames(1);
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(popup->Visible);
}

// [SECTION] the comparison

TEST_F(PvpResultsTest, BothSourcesFillTheOutcomeAlike) {
  struct Case {
    const char* what;
    uint32_t own, opponent;
    bool win, loss, draw;
  };
  // The opponent stays at 150000 while the own score moves above, below and level with it, so the
  // outcome has to come from comparing the two scores.
  const Case cases[] = {{"win", 300000, 150000, true, false, false},
                        {"loss", 100000, 150000, false, true, false},
                        {"draw", 150000, 150000, false, false, true}};
  for (int source = 0; source < 2; ++source) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (source ? " from the match screen" : " from the answer"));
      Match m;
      m.own = c.own;
      m.opponent = c.opponent;
      Compare(m, source);
      ASSERT_EQ(game->GetCurrentStageId(), StageId::kPvpCompare);
      PvpCompareUIImpl* s = Cmp();
      EXPECT_EQ(s->Label14->Text, std::to_wstring(c.own));
      EXPECT_EQ(s->Label22->Text, std::to_wstring(c.opponent));
      EXPECT_EQ(s->Labe211->Text, L"42");
      EXPECT_EQ(s->Picture8->Visible, c.draw);
      EXPECT_EQ(s->Picture19->Visible, c.draw);
      EXPECT_EQ(s->Picture6->Visible, !c.draw);
      EXPECT_EQ(s->Picture7->Visible, !c.draw);
      // Room 1 stakes 5 diamonds (state 0) and costs 100.
      EXPECT_EQ(StateOf(s->MultiPicture1), 0u);
      EXPECT_EQ(s->MultiPicture1->CurrentSize.width, 40);
      EXPECT_EQ(s->MultiPicture1->CurrentSize.height, 36);
      // A draw gives both sides the room's cost of 100 back and hides the score rewards. Otherwise
      // the 5 diamond stake stands on the winner's side alone, while both rewards, 120 and 30,
      // stay visible.
      if (c.draw) {
        EXPECT_TRUE(s->MultiPicture1->Visible && s->MultiPicture2->Visible);
        EXPECT_EQ(s->Label1->Text, L"100");
        EXPECT_EQ(s->Label2->Text, L"100");
        EXPECT_FALSE(s->Label6->Visible || s->Label10->Visible || s->Picture1->Visible || s->Picture2->Visible);
      } else {
        // Picture6 marks the winner and Picture7 the loser, and the two swap places: x 222 is the
        // own side and x 652 the opponent's.
        EXPECT_EQ(s->Picture6->Position.x, c.win ? 222 : 652);
        EXPECT_EQ(s->Picture7->Position.x, c.win ? 652 : 222);
        EXPECT_EQ(s->Picture6->Position.y, 36);
        EXPECT_EQ(s->MultiPicture1->Visible, c.win);
        EXPECT_EQ(s->Label1->Visible, c.win);
        EXPECT_EQ(s->MultiPicture2->Visible, c.loss);
        EXPECT_EQ(s->Label2->Text, L"5");
        EXPECT_EQ(s->Label6->Text, L"120");
        EXPECT_EQ(s->Label10->Text, L"30");
        EXPECT_TRUE(s->Label6->Visible && s->Label10->Visible);
      }
      // Key mode 5 keys, level normal; own grade 5 and the opponent's 3.
      EXPECT_EQ(s->Label5->Text, L"5Key");
      EXPECT_EQ(s->Label9->Text, Text(901));
      EXPECT_EQ(s->Label4->Text, L"First Light");
      EXPECT_TRUE(s->Picture255->Visible && s->Picture263->Visible);
      EXPECT_FALSE(s->Picture251->Visible || s->Picture265->Visible);
      EXPECT_EQ(s->LabelNameSelf->Text, L"Mira");
      EXPECT_EQ(s->LabelNameEnemy->Text, L"Rival");
      if (source == 0 && c.win) {
        Frames(1);
        SaveScreen("pvp_compare_win");
        // The header between the two marks is bare: the VS badge's glows
        // sit on the badge, not stacked above it.
        EXPECT_LE(RowSpread(64, 360, 630), 12);
      }
    }
  }
}

TEST_F(PvpResultsTest, AGuildRoomPaysItsParametersWithTheGuildStake) {
  // The shipped parameters: 170 (win) 50, 172 (loss) 50, 174 (draw) 0.
  struct Case {
    uint32_t own, opponent;
    std::wstring label1, label2;
  };
  // A win and a draw. Unlike the other rooms, a guild room shows an amount on both sides after a
  // win, and a draw still shows its 0 instead of hiding it. The icon is state 2, with its own size
  // of 46 by 24.
  for (const Case& c : {Case{300000, 1000, L"50", L"50"}, Case{1000, 1000, L"0", L"0"}}) {
    Match m;
    m.room = 10;
    m.own = c.own;
    m.opponent = c.opponent;
    Compare(m, 0);
    PvpCompareUIImpl* s = Cmp();
    EXPECT_EQ(StateOf(s->MultiPicture1), 2u);
    EXPECT_EQ(StateOf(s->MultiPicture2), 2u);
    EXPECT_EQ(s->MultiPicture2->CurrentSize.width, 46);
    EXPECT_EQ(s->MultiPicture2->CurrentSize.height, 24);
    EXPECT_TRUE(s->MultiPicture1->Visible && s->MultiPicture2->Visible && s->Label1->Visible && s->Label2->Visible);
    EXPECT_EQ(s->Label1->Text, c.label1);
    EXPECT_EQ(s->Label2->Text, c.label2);
    EXPECT_FALSE(s->LabelNobleTips1->Visible || s->LableNobleTips2->Visible);
  }
}

TEST_F(PvpResultsTest, CountsGradesAndStarsFollowTheSongKind) {
  // PaPa room 3: song 1, difficulty 2 (its row is level 5).
  Match papa;
  papa.room = 3;
  papa.difficulty = 2;
  struct Grade {
    uint8_t own, opponent;
    int ownStars, opponentStars;
  };
  // Grades turn into lit stars one for one up to five: 0 lights none, 3 lights three, and 6 stops
  // at five. The second pair also checks that stars lit by the first go out again when the screen
  // is refilled.
  for (const Grade& g : {Grade{0, 6, 0, 5}, Grade{3, 1, 3, 1}}) {
    papa.ownGrade = g.own;
    papa.opponentGrade = g.opponent;
    Compare(papa, 0);
    PvpCompareUIImpl* s = Cmp();
    MYUI::Picture* own[] = {s->PicPapaStar1, s->PicPapaStar2, s->PicPapaStar3, s->PicPapaStar4, s->PicPapaStar5};
    MYUI::Picture* opp[] = {s->PicPapaStar12, s->PicPapaStar22, s->PicPapaStar32, s->PicPapaStar42, s->PicPapaStar52};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(own[i]->Visible, i < g.ownStars) << i;
      EXPECT_EQ(opp[i]->Visible, i < g.opponentStars) << i;
    }
    for (MYUI::Picture* back : {s->PicPapaStarBlack2, s->PicPapaStarBlack5, s->PicPapaStarBlack22, s->PicPapaStarBlack52})
      EXPECT_TRUE(back->Visible);
  }
  PvpCompareUIImpl* s = Cmp();
  // PaPa counts: amazing (5), perfect (2), great (3), miss (4).
  EXPECT_EQ(s->Label16->Text, L"15");
  // With base 10 for the own side and 20 for the opponent, perfect is 10 + 2 = 12, great 13 and
  // miss 14, and the opponent's miss is 24. The own amazing count, 15, takes the first line.
  EXPECT_EQ(s->Label17->Text, L"12");
  EXPECT_EQ(s->Label18->Text, L"13");
  EXPECT_EQ(s->Label30->Text, L"14");
  EXPECT_EQ(s->Label31->Text, L"24");
  EXPECT_TRUE(s->PicPapaAmazing1->Visible && s->PicPapaMiss2->Visible);
  EXPECT_FALSE(s->Picture10->Visible || s->Picture9->Visible);
  EXPECT_FALSE(s->Label5->Visible || s->Label9->Visible || s->Picture5->Visible);
  EXPECT_TRUE(s->mpicLevel->Visible);
  // The picture follows the level of the song's row, not the difficulty number: level 5 gives
  // state 5 - 1 = 4, where difficulty 2 would have given 1.
  EXPECT_EQ(StateOf(s->mpicLevel), 4u);
  EXPECT_EQ(s->lblDifficulty->Text, Text(1148));
  Frames(1);
  SaveScreen("pvp_compare_papa");

  // Key mode: perfect (2), great (3), miss (4), then count 1; grades 0 and 8 show none.
  Match keys;
  keys.difficulty = 9;  // 5 keys, level 3: the level text stays
  keys.ownGrade = 0;
  keys.opponentGrade = 8;
  Compare(keys, 0);
  EXPECT_EQ(s->Label16->Text, L"12");
  // Key mode fills the same labels from other counts. Label30 held the miss count 14 for PaPa and
  // now takes count 1, which is 11, while Label16 goes from amazing to perfect.
  EXPECT_EQ(s->Label30->Text, L"11");
  EXPECT_EQ(s->Label24->Text, L"22");
  EXPECT_TRUE(s->Picture10->Visible && s->Picture9->Visible);
  EXPECT_FALSE(s->PicPapaAmazing1->Visible);
  EXPECT_FALSE(s->PicPapaStarBlack2->Visible);
  for (MYUI::Picture* p : {s->Picture251, s->Picture257, s->Picture261, s->Picture267}) EXPECT_FALSE(p->Visible);
  EXPECT_EQ(s->Label9->Text, Text(1148)) << "level 3 leaves the last text";
  EXPECT_FALSE(s->mpicLevel->Visible);
}

TEST_F(PvpResultsTest, NamesBadgesAndNobleTips) {
  Match m;
  m.nickname = "AnOpponentWithAVeryLongName";
  m.noble = 2;
  links.nobleLevel = 3;
  shop.privilege9 = 10;
  Compare(m, 0);
  PvpCompareUIImpl* s = Cmp();
  const std::wstring cut = s->LabelNameEnemy->Text;
  // Guards the substr below: with fewer than three characters, size() - 3 would wrap round to a
  // huge offset and throw. Four also means at least one letter of the name is left before the
  // dots.
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
  // A name that had to be cut puts the noble badge at a fixed 100 px from the label's left edge. A
  // name that fits, such as the own one, puts it right after the measured text.
  EXPECT_EQ(s->MultiPictureNoble2->Position.x, s->LabelNameEnemy->Position.x + 100);
  EXPECT_EQ(s->MultiPictureNoble->Position.x,
            s->LabelNameSelf->Position.x + Width(s->LabelNameSelf, "Mira"));
  EXPECT_TRUE(s->MultiPictureNoble->Visible);
  EXPECT_EQ(StateOf(s->MultiPictureNoble), 3u);
  EXPECT_TRUE(s->MultiPictureNoble2->Visible);
  EXPECT_EQ(StateOf(s->MultiPictureNoble2), 2u);
  // Parameter 191 at 1 switches the nobles off: no tip at all.
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  // The tips are worked out when the comparison is filled, so the match is delivered again after
  // each change to the parameter table.
  Compare(m, 0);
  EXPECT_FALSE(s->LabelNobleTips1->Visible || s->LabelNobleTip1Num->Visible || s->LableNobleTips2->Visible ||
               s->LabelNobleTips2Num->Visible);

  SetTableRows("vireo_SysParam_client", {{"191", "0"}});
  Compare(m, 0);
  EXPECT_TRUE(s->LabelNobleTips1->Visible);
  // The percentage is the type 9 privilege from the shop view, set to 10 above. The opponent's tip
  // needs a row in the noble table instead, so one side can have a tip without the other.
  EXPECT_EQ(s->LabelNobleTip1Num->Text, L"+10%");
  EXPECT_EQ(s->LabelNobleTips1->Text, Text(1703));
  EXPECT_FALSE(s->LableNobleTips2->Visible) << "noble level 2 has no row in the noble table";
  m.noble = 0;
  shop.privilege9 = 0;
  Compare(m, 0);
  EXPECT_FALSE(s->MultiPictureNoble2->Visible);
  EXPECT_FALSE(s->LabelNobleTips1->Visible);
}

TEST_F(PvpResultsTest, TheShareTipComesAndGoesWithItsButton) {
  links.shareIds = {PvpCompareUIImpl::kShareId};
  Compare(Match{}, 0);
  PvpCompareUIImpl* s = Cmp();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Button6->Visible && s->LabelTip->Visible);
  s->OnShareBoardOpen();
  EXPECT_FALSE(s->Button6->Visible || s->LabelTip->Visible) << "the board covers both";
  // Shared meanwhile: the board closes on a screen with nothing left to share.
  links.shareIds.clear();
  // Closing the board must look up the share state again and not simply bring back what opening it
  // hid. With the id gone from the list, both the button and its tip stay hidden.
  s->OnShareBoardClose();
  EXPECT_FALSE(s->Button6->Visible || s->LabelTip->Visible);
  for (int source : {0, 1}) {
    SCOPED_TRACE(source);
    Compare(Match{}, source);
    EXPECT_FALSE(s->Button6->Visible || s->LabelTip->Visible) << "no button, so no tip asking for it";
  }
}

TEST_F(PvpResultsTest, AnswersReenterKeepTheWayBackAndErrorsStay) {
  game->ChangeStage(StageId::kPvpList);
  Compare(Match{}, 0);
  // The second answer arrives while the comparison is already open and enters the stage again. The
  // previous stage must still be the list, or the back button would lead from the comparison to
  // itself.
  Compare(Match{}, 0);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpCompare);
  EXPECT_EQ(game->GetPreviousStageId(), StageId::kPvpList);

  // An error answer names its code and stays; its body fills nothing.
  FetchPvpResultResponse error = CompareAnswer(Match{});
  error.result = 1;
  // A score no other match here uses, so finding 777 on the screen could only mean that the
  // error's body had been read.
  error.playResult1.value2 = 777;
  game->ChangeStage(StageId::kPvpList);
  Deliver(SubMessage(443, error));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpList);
  EXPECT_NE(LastAlert().find(Config()->GetErrorText(1)), std::string::npos);
  EXPECT_NE(Cmp()->Label14->Text, L"777");

  // Unknown rooms change nothing; an unknown song keeps the song fields.
  Compare(Match{}, 0);
  Match bad;
  bad.room = 99;
  bad.own = 5;
  Compare(bad, 0);
  EXPECT_EQ(Cmp()->Label14->Text, L"300000");
  bad.room = 1;
  bad.song = 999;
  // Now the room is known and just the song is not: the score changes to 5, while the title keeps
  // "First Light" from the match before. With the unknown room above, even the score stayed at
  // 300000.
  Compare(bad, 0);
  EXPECT_EQ(Cmp()->Label14->Text, L"5");
  EXPECT_EQ(Cmp()->Label4->Text, L"First Light");

  ClearRecords();
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpList);
  // Going back enters the list stage again, which asks for a new list with 440. The records were
  // cleared just before the press, so this request and sound 3 come from the button alone.
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{440});
  EXPECT_EQ(Sounds(), std::vector<int>{3});
}

TEST_F(PvpResultsTest, BackWithNothingBeforeGoesToTheMainPage) {
  // A comparison opened straight after start-up has no previous stage.
  game->ChangeStage(StageId::kPvpCompare);
  // The test setup has already been on the main page, so the previous stage is removed by hand to
  // get the state of a first entry. Back then has to fall back to the main page.
  game->previousStage = nullptr;
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

// [SECTION] the rank level change

TEST_F(PvpResultsTest, ARiseWaitsThenDropsTheNewLevelIn) {
  links.shareIds = {121};
  OpenChange(5, 2);
  PvpLevelChangeUIImp* p = Popup();
  ASSERT_NE(p, nullptr);
  // Picture states count from 0. A rise to 5 by 2 started at level 3, which is state 2, and the
  // new level is state 4. The delta is thus part of the sum, and a rise of one would start from
  // state 3.
  EXPECT_EQ(StateOf(p->MultiPicture1), 2u) << "the old level, L - 3";
  EXPECT_EQ(StateOf(p->MultiPicture2), 2u);
  EXPECT_EQ(StateOf(p->MulPicNewLevel), 4u);
  EXPECT_EQ(StateOf(p->MulPicNewBadge), 4u);
  EXPECT_EQ(p->Label1->Text, L"Mira rose a rank level!");
  EXPECT_EQ(p->Label2->Text, Text(1420));
  EXPECT_TRUE(p->BtnShare->Visible && p->PictureShareSfx->Visible);
  EXPECT_FALSE(p->PanelLevelDown->Visible);
  ClearRecords();
  Step(250);
  EXPECT_FALSE(p->PanelLevelDown->Visible) << "a long first frame only uses up the wait";
  Step(16);
  EXPECT_TRUE(p->PanelLevelDown->Visible);
  EXPECT_EQ(Count(34), 1);
  EXPECT_TRUE(change->StepDone);
  // The old panel falls from y 150 to 640. After 200 ms it is on its way and the new panel is
  // still hidden; the 420 ms that follow finish the fall, and its end event shows the new panel,
  // which starts above the screen.
  Step(200);
  EXPECT_GT(p->PanelLevelDown->Position.y, 150);
  EXPECT_FALSE(p->PanelLevelUp->Visible);
  Step(210, 2);  // the fall ends and its event drops the new panel in
  EXPECT_EQ(p->PanelLevelDown->Position.y, 640);
  ASSERT_TRUE(p->PanelLevelUp->Visible);
  EXPECT_TRUE(p->BkgSfx->Visible && p->LevelUpSfx->Visible);
  EXPECT_LT(p->PanelLevelUp->Position.y, 0);
  Step(250, 3);
  EXPECT_EQ(p->PanelLevelUp->Position.x, 326);
  EXPECT_EQ(p->PanelLevelUp->Position.y, 0);
  EXPECT_EQ(Count(34), 1);
  SaveScreen("pvp_level_rise");
  // The rays shine on the level's plate round the badge and stay behind the
  // badge: with them hidden the plate round the badge changes, the badge
  // does not.
  const auto sample = [&](bool badge) {
    // Reads every fourth pixel of a 176 by 176 square round the badge, 44 by 44 points. The middle
    // 24 by 24 pixels give 6 by 6 = 36 points for the badge, and the other 1900 stand for the
    // plate.
    const MYUI::Point at = p->MulPicNewBadge->GetScreenPosition();
    std::vector<uint32_t> px;
    for (int y = at.y - 40; y < at.y + 136; y += 4)
      for (int x = at.x - 40; x < at.x + 136; x += 4) {
        // The shield's middle (its corners let the back show through).
        const bool inBadge = x >= at.x + 36 && x < at.x + 60 && y >= at.y + 36 && y < at.y + 60;
        if (inBadge == badge) px.push_back(PixelAt(x, y));
      }
    return px;
  };
  // Both lit samples have to be taken before the rays are hidden, and a frame has to be drawn
  // after hiding them, or the dark samples would read the same picture.
  const std::vector<uint32_t> plateLit = sample(false), badgeLit = sample(true);
  p->BkgSfx->SetVisible(false);
  Frames(1);
  const std::vector<uint32_t> plateDark = sample(false), badgeDark = sample(true);
  p->BkgSfx->SetVisible(true);
  const auto changes = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += lbtest::Near(a[i], b[i] >> 8, 12) ? 0 : 1;
    return n;
  };
  EXPECT_GT(changes(plateLit, plateDark), plateLit.size() / 8) << "the rays are hidden round the badge";
  // With 36 badge points the integer limit is 36 / 20 = 1, so not one badge point may change. The
  // plate needs more than 1900 / 8 = 237 changed points.
  EXPECT_LT(changes(badgeLit, badgeDark), badgeLit.size() / 20) << "the rays over the badge";
  ASSERT_TRUE(Press("btnRet"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpState);
}

TEST_F(PvpResultsTest, AFallShowsTheLowerLevelAndTheCryingFaceAtOnce) {
  role.roleId = 1;
  links.hasRole = true;
  // Role 1 draws picture 101 (fake links); its face waits on disk.
  data_.Write("Library/Caches/res/icon/role/101_cry.png", ServerSongPicture("../icon/role/1_head.png"));
  OpenChange(6, -1);
  PvpLevelChangeUIImp* p = Popup();
  EXPECT_EQ(p->Label2->Text, Text(1429));
  EXPECT_EQ(p->Label1->Text, L"Mira fell a rank level");
  // In a fall this picture shows the new level, 6 as state 5, and not the level left behind as it
  // does in a rise. The panel stands at y 150 from the start, with sound 35 and no wait.
  EXPECT_EQ(StateOf(p->MultiPicture1), 5u);
  EXPECT_TRUE(p->Picture1->Visible && p->PanelLevelDown->Visible);
  EXPECT_EQ(p->PanelLevelDown->Position.y, 150);
  EXPECT_FALSE(p->BtnShare->Visible);
  EXPECT_TRUE(p->PictureFace->Visible) << "on disk: shown with no download";
  EXPECT_FALSE(p->PicRole->Visible) << "missing: hidden while it downloads";
  EXPECT_EQ(Count(35), 1);
  Step(300, 2);
  EXPECT_EQ(Count(34), 0) << "a fall never animates";
  EXPECT_EQ(p->PanelLevelDown->Position.y, 150);
  const GamePlay::DownloadManager* fetch = GamePlay::DownloadManager::GetInstance();
  // The download may still be queued or already be running, so the two are added together. The sum
  // of 1 shows that the face found on disk was not requested as well.
  EXPECT_EQ(fetch->QueuedCount(1) + (fetch->IsBusy() ? 1u : 0u), 1u) << "the large picture only";
  EXPECT_TRUE(fetch->Running().fileName == "101_hd.png" || fetch->QueuedCount(1) == 1u);
  SaveScreen("pvp_level_fall");
}

TEST_F(PvpResultsTest, ChangesOutsideTheLevelsChangeNothing) {
  // A valid rise comes first so that the popup holds a known text, which the bad changes below
  // must leave in place.
  OpenChange(3, 1);
  PvpLevelChangeUIImp* p = Popup();
  EXPECT_FALSE(p->BtnShare->Visible || p->PictureShareSfx->Visible) << "share 121 is not available";
  const std::wstring shown = p->Label2->Text;
  struct Case {
    int32_t level, delta;
  };
  // A change counts when both its ends lie on levels 1 to 7 and it moves at all. Level 1 by 1
  // would start from 0, level 7 by -1 from 8, and 4 by 0 goes nowhere; 9 and 0 are themselves off
  // the ladder.
  for (const Case& c : {Case{1, 1}, Case{7, -1}, Case{4, 0}, Case{9, 2}, Case{0, -1}}) {
    SCOPED_TRACE(std::to_string(c.level) + " by " + std::to_string(c.delta));
    ClearRecords();
    OpenChange(c.level, c.delta);
    EXPECT_EQ(p->Label2->Text, shown);
    EXPECT_EQ(Count(35), 0);
  }
  // No role: neither picture.
  role.roleId = 0;
  // The fall from 6 to 5 is valid, so the popup does fill this time. With role id 0 there is no
  // picture to name, so both stay hidden and nothing is queued or running.
  OpenChange(5, -1);
  EXPECT_FALSE(p->PicRole->Visible || p->PictureFace->Visible);
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 0u);
  EXPECT_FALSE(GamePlay::DownloadManager::GetInstance()->IsBusy());
}

}  // namespace
