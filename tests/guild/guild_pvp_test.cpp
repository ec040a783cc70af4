// The guild match (stage 66) through the shipped layouts: the week rank's
// pages and rows, starting a match behind the versus lock and the match
// notice, the result list's rows and comparisons, the two windows, and the
// pictures.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_pvp_list_ui.h"
#include "guild/guild_pvp_stage.h"
#include "guild/guild_week_rank_ui.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_526_562.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_updater.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_fit.h"
#include "ui/text_util.h"

namespace {

using GamePlay::GuildPvpStage;
namespace StageId = GamePlay::StageId;

// Expected captions are read from the game's own table by id, so the checks follow the shipped
// wording instead of repeating it here.
std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
std::wstring TextW(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

// A request as sent, with what the guild match's requests carry.
struct Sent {
  // A field stays at its default when the request does not carry it. The defaulted comparison
  // covers every field, so an expected value must leave those alone: a match info request is {sub,
  // 1} with first and count still -1 and room and match still 0.
  int32_t sub = 0;
  int32_t kind = -1, first = -1, count = -1;
  uint32_t room = 0, match = 0;
  bool operator==(const Sent&) const = default;
};

// Every field is derived from i, so a row can be checked against its number: Member(4) has score
// 8996, level 14, role id 1 and role level 3. The doubled percent sign leaves a literal "%s" in
// the name, which would show if the name were ever used as a format.
GuildSongPlayerInfo Member(int i, const char* openId = nullptr) {
  GuildSongPlayerInfo e;
  e.score = static_cast<uint32_t>(9000 - i);
  if (openId) {
    std::snprintf(e.openId, sizeof e.openId, "%s", openId);
  } else {
    std::snprintf(e.openId, sizeof e.openId, "member-%d", i);
  }
  std::snprintf(e.nickName, sizeof e.nickName, "Member %d %%s", i);
  e.level = static_cast<uint32_t>(10 + i);
  e.roleId = static_cast<uint16_t>(i % 3);  // 0: no role picture
  e.roleLevel = 3;
  return e;
}

// The members are numbered from the page's start, not from 0: Page(37, 20, 17) holds members 20 to
// 36 and completes a total of 37. A nonzero result stands for a refused answer.
FetchGuildPageResponse Page(uint16_t total, uint16_t first, int n, uint8_t kind = 0, uint16_t result = 0) {
  FetchGuildPageResponse a;
  a.result = result;
  a.total = total;
  a.first = first;
  for (int i = 0; i < n; ++i) a.entries.push_back(Member(first + i));
  a.entryCount = static_cast<uint16_t>(n);
  a.kind = kind;
  return a;
}

// The id goes into the match id's second word as well as the rival's names, so a row reading
// "Rival 4" and a request for match 4 can be traced to the same entry.
PvpRecordInfo Match(uint32_t room, uint32_t outcome, uint16_t picture, uint32_t reward, uint32_t id) {
  PvpRecordInfo e;
  e.roomType = room;
  e.matchId = LongId{7, id};
  std::snprintf(e.openId, sizeof e.openId, "rival-%u", id);
  std::snprintf(e.nickName, sizeof e.nickName, "Rival %u", id);
  e.outcome = outcome;
  e.value5 = picture;
  e.value10 = reward;
  return e;
}

// The count is taken from a.records after the move, because entries may no longer hold the rows by
// then. Kind 1 is the guild match, which the result list accepts; kind 0 is the versus kind, which
// it ignores.
FetchPvpInfoResponse Matches(std::vector<PvpRecordInfo> entries, uint8_t kind = 1) {
  FetchPvpInfoResponse a;
  a.flag = kind;
  a.records = std::move(entries);
  a.recordCount = static_cast<uint16_t>(a.records.size());
  return a;
}

class GuildPvpTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    // The manager is a singleton that outlives a test, so what the previous test stored is dropped
    // before the screen is built.
    GamePlay::GuildDataManager::GetInstance()->Reset();
    ScreenTest::SetUp();
    // The base set-up can skip the test. Nothing below may run then, and stage stays null.
    if (IsSkipped()) return;
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    // Each outgoing request is copied into sent by Record, while the answers come from the tests
    // themselves through Answer.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) { Record(r); });
    // The player's own id. A member made with Member(2, "me-1") is therefore the player's own row.
    std::snprintf(game->openId, sizeof game->openId, "%s", "me-1");
    links.hasRole = true;
    // The other stages the tests move to. They must be added before ChangeStage can go there.
    for (int id : {StageId::kMainPage, StageId::kMyGuild, StageId::kPvpState, StageId::kPvpCompare}) AddStage(id);
    // The fixture keeps a plain pointer for its checks and does not delete the stage itself.
    stage = new GuildPvpStage(game.get());
    game->AddStage(stage);
  }
  void TearDown() override {
    // The match start test sets this lock on a singleton; left set, it would refuse match starts
    // in the tests that follow.
    GamePlay::PlayerDataUpdater::GetInstance()->versusFlag2 = false;
    lbtest::ScreenTest::TearDown();
  }

  // The sub id is noted for every message, and the other fields just for the four bodies tested
  // here. Each test of the body gives null for another type, so at most one of them fills anything
  // in.
  void Record(const MessageRecord& r) {
    Sent s{r.subId};
    if (const auto* b = r.Body<FetchGuildPageRequest>()) {
      s.kind = b->kind;
      s.first = b->first;
      s.count = b->count;
    }
    if (const auto* b = r.Body<FetchPvpInfoRequest>()) s.kind = b->kind;
    if (const auto* b = r.Body<PvpEnterRequest>()) s.room = b->roomType;
    if (const auto* b = r.Body<FetchPvpResultRequest>()) s.match = b->matchId.word2;
    sent.push_back(s);
  }

  // Entering the stage already sends requests: the first rank page and the match list of kind 1.
  // Tests that count later requests clear sent afterwards.
  void Enter() {
    game->ChangeStage(GuildPvpStage::kStageId);
    Frames(2);
  }
  template <class Body>
  void Answer(const Body& body) {
    // The sub id comes from the body's own type, so an answer cannot be sent under another body's
    // number. The frame after it lets the screen take the answer in before the checks.
    Deliver(SubMessage(Body::kId, body));
    Frames(1);
  }
  GuildPvpUIImpl* WeekRank() { return stage->WeekRank(); }
  GuildPvpListUIImpl* Results() { return stage->ResultList(); }
  // The at() call throws when the row is missing, so a short list fails the test instead of
  // reading past the end.
  MYUI::Control* Row(size_t i) { return WeekRank()->ListTotalRank->Items.at(i); }
  MYUI::Control* MatchRow(size_t i) { return Results()->ListBoxAdv1->Items.at(i); }
  static std::wstring LabelText(MYUI::Control* row, const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(row->FindControlByName(name));
    return label ? label->Text : L"<none>";
  }
  static bool Shown(MYUI::Control* row, const char* name) { return row->FindControlByName(name)->Visible; }
  static uint32_t StateOf(MYUI::Control* row, const char* name) {
    return MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName(name))->State;
  }
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  // The frame is needed for the list to notice its new position and ask for the next page.
  void ScrollToEnd() {
    WeekRank()->ListTotalRank->ScrollToBottom();
    Frames(1);
  }
  // Narrows the record to one sub id, so that requests sent for other reasons do not disturb the
  // comparison.
  std::vector<Sent> SentOf(int32_t sub) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.sub == sub) out.push_back(s);
    return out;
  }
  // A rank page is asked for with kind 0 and 20 rows at a time, whatever the start.
  static Sent Page547(int first) { return Sent{SubId::kFetchGuildPageRequest, 0, first, 20}; }
  // The match is entered with room type 10; the three -1 values are the page fields this request
  // lacks.
  static Sent Enter434() { return Sent{SubId::kPvpEnterRequest, -1, -1, -1, 10}; }

  GuildPvpStage* stage = nullptr;
  std::vector<Sent> sent;
};

// [SECTION] the week rank

TEST_F(GuildPvpTest, TheWeekRankIsAskedPageByPageUntilTheTotal) {
  Enter();
  EXPECT_EQ(sent, (std::vector<Sent>{Page547(0), Sent{SubId::kFetchPvpInfoRequest, 1}}));
  EXPECT_EQ(stage->Total(), 1) << "the first page is asked for before any total is known";
  EXPECT_TRUE(WeekRank()->Visible);
  EXPECT_EQ(WeekRank()->BtnRankTab->Text, TextW(TextId::kGuildWeekRankTab));

  sent.clear();
  // The answer brings 20 of 37 rows, so the next page starts at 20 and there is still something to
  // ask for.
  Answer(Page(37, 0, 20));
  ASSERT_EQ(WeekRank()->ListTotalRank->Items.size(), 20u);
  EXPECT_EQ(stage->NextStart(), 20);
  ScrollToEnd();
  // The second scroll comes before any answer. A request still under way must hold back another
  // for the same start.
  ScrollToEnd();
  EXPECT_EQ(sent, (std::vector<Sent>{Page547(20)})) << "asked once while the page is on its way";

  sent.clear();
  // 20 + 17 reaches the total of 37, so scrolling to the end once more has nothing left to ask
  // for.
  Answer(Page(37, 20, 17));
  EXPECT_EQ(WeekRank()->ListTotalRank->Items.size(), 37u);
  EXPECT_EQ(stage->NextStart(), 37);
  ScrollToEnd();
  EXPECT_TRUE(sent.empty()) << "the list is whole";
}

TEST_F(GuildPvpTest, ARowShowsItsPlaceMemberScoreAndRole) {
  Enter();
  FetchGuildPageResponse page = Page(30, 0, 6);
  page.entries[2] = Member(2, "me-1");  // the player's own row, role 2 sent
  std::snprintf(page.entries[5].nickName, sizeof page.entries[5].nickName, "%s", std::string(36, 'W').c_str());
  Answer(page);

  struct Case {
    size_t row;
    bool medal;
    uint32_t medalState;
    std::vector<uint32_t> digits;
  };
  // The first three rows show a medal whose state is the row index. From the fourth on, the place
  // is written as three digits: row 3 is place 4 and shows 0, 0, 4. The two forms exclude each
  // other.
  for (const Case& c : {Case{0, true, 0, {}}, Case{2, true, 2, {}}, Case{3, false, 0, {0, 0, 4}},
                        Case{5, false, 0, {0, 0, 6}}}) {
    SCOPED_TRACE(c.row);
    MYUI::Control* row = Row(c.row);
    EXPECT_EQ(Shown(row, "MPTop3"), c.medal);
    if (c.medal) { EXPECT_EQ(StateOf(row, "MPTop3"), c.medalState); }
    const char* names[3] = {"MPRank1", "MPRank2", "MPRank3"};
    for (int d = 0; d < 3; ++d) {
      EXPECT_EQ(Shown(row, names[d]), !c.medal);
      if (!c.medal) { EXPECT_EQ(StateOf(row, names[d]), c.digits[static_cast<size_t>(d)]); }
    }
  }
  MYUI::Control* row = Row(4);
  EXPECT_EQ(LabelText(row, "LabelLevel"), L"LV14");
  EXPECT_EQ(LabelText(row, "userName"), L"Member 4 %s") << "a name is shown as sent, never as a format";
  EXPECT_EQ(LabelText(row, "lblScore"), L"8996");
  EXPECT_EQ(LabelText(row, "lblScoreTxt"), TextW(TextId::kGuildWeekRankScore));
  EXPECT_TRUE(Shown(row, "PictureRole"));
  EXPECT_EQ(LabelText(row, "ButtonRoleLevel"), L"Lv 3");

  // The 36 wide letters fit the name buffer but not the column, so the label's text has to differ
  // from the name sent.
  auto* longName = MYUI::ControlAs<MYUI::Label>(Row(5)->FindControlByName("userName"));
  EXPECT_NE(longName->Text, std::wstring(36, L'W')) << "a long name is cut to the column";

  EXPECT_FALSE(Shown(Row(3), "PictureRole")) << "role id 0 has no picture";
  EXPECT_FALSE(Shown(Row(3), "ButtonRoleLevel"));
  EXPECT_EQ(LabelText(Row(2), "ButtonRoleLevel"), L"Lv 4") << "the own row shows the role chosen now";
  // Gathers the role pictures asked for, in row order. Rows 0 and 3 have role id 0 and leave no
  // call. Row 2 was sent with role id 2, yet gives 101 because it is the player's own; row 5 gives
  // 102 from its role id 2.
  const std::vector<std::string> heads = [&] {
    std::vector<std::string> out;
    for (const std::string& c : links.calls)
      if (c.rfind("ShowRoleHead", 0) == 0) out.push_back(c);
    return out;
  }();
  EXPECT_EQ(heads, (std::vector<std::string>{"ShowRoleHead 101", "ShowRoleHead 101", "ShowRoleHead 101",
                                             "ShowRoleHead 102"}))
      << "rows 1, 2 (own: the current role's 101), 4 and 5";
}

TEST_F(GuildPvpTest, OnlyWeekRankAnswersTouchTheWeekRank) {
  Enter();
  Answer(Page(37, 0, 20, 1));
  EXPECT_TRUE(WeekRank()->ListTotalRank->Items.empty()) << "kind 1 is the guild song's";
  EXPECT_EQ(stage->NextStart(), 0);
  EXPECT_EQ(stage->Total(), 1);
  EXPECT_TRUE(alerts.shown.empty());

  Answer(Page(37, 0, 20));
  // A refused answer with result 5024 raises its error text. Its total of 0 and start of 20 must
  // not reach the stage, so the 20 rows and the total of 37 stay.
  Answer(Page(0, 20, 0, 0, 5024));
  EXPECT_EQ(LastAlert(),
            "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(5024) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_EQ(WeekRank()->ListTotalRank->Items.size(), 20u);
  EXPECT_EQ(stage->NextStart(), 20);
  EXPECT_EQ(stage->Total(), 37);
}

TEST_F(GuildPvpTest, APageAskedBeforeTheListWasEmptiedIsDropped) {
  Enter();
  Answer(Page(37, 0, 20));
  ScrollToEnd();                      // asks from 20
  ASSERT_TRUE(Press("btnPvpList"));   // the list, then back: asks from 0
  Frames(1);
  ASSERT_TRUE(Press("btnClose"));
  Frames(1);
  // By now the list is empty and waits for a page from 0. A page that starts at 20 does not match
  // that start and is dropped; the following one from 0 is taken.
  Answer(Page(37, 20, 17));
  EXPECT_TRUE(WeekRank()->ListTotalRank->Items.empty()) << "rows 21 on would stand first";
  Answer(Page(37, 0, 20));
  EXPECT_EQ(WeekRank()->ListTotalRank->Items.size(), 20u);
}

// [SECTION] starting a match

TEST_F(GuildPvpTest, StartingAMatchHonoursTheLockAndTheNotice) {
  struct Case {
    const char* name;
    bool locked, notice;
    int confirmButton;  // -1: no alert to answer; 1 confirm, 0 cancel
    std::string alert;
    bool sends;
  };
  // Cancel is listed before OK, which is why button 1 confirms and button 0 cancels in the cases
  // below.
  const std::string notice =
      "[] " + Text(TextId::kGuildMatchNotice) + " <" + Text(TextId::kBoxCancel) + "> <" + Text(TextId::kBoxOk) + ">";
  // The locked case has the notice set too: the refusal must win, so its alert shows in place of
  // the notice and nothing is sent.
  const Case cases[] = {
      {"plain", false, false, -1, "", true},
      {"locked", true, true, -1, "[] " + Text(TextId::kVersusEntryRefused) + " <" + Text(TextId::kMessageOk) + ">",
       false},
      {"notice confirmed", false, true, 1, notice, true},
      {"notice cancelled", false, true, 0, notice, false},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.shown.clear();
    sent.clear();
    GamePlay::PlayerDataUpdater::GetInstance()->versusFlag2 = c.locked;
    // The notice flag is sent anew for every case, 0 as well as 1, so no case inherits the flag of
    // the one before.
    GuildPvpStateNotify flag;
    flag.flag = c.notice ? 1 : 0;
    Answer(flag);
    ASSERT_TRUE(Press("BtnStart"));
    Frames(1);
    EXPECT_EQ(LastAlert(), c.alert);
    if (c.confirmButton >= 0) {
      NativeAlert::OnMsgBoxClick(c.confirmButton);
      Frames(1);
    }
    // With the notice on, the request may go out only after the confirming click; without it, the
    // press itself sends the request.
    EXPECT_EQ(SentOf(SubId::kPvpEnterRequest), c.sends ? std::vector<Sent>{Enter434()} : std::vector<Sent>{});
    if (c.confirmButton == 1) { EXPECT_EQ(game->currentAlertId, 0) << "the handled alert is cleared"; }
  }
}

TEST_F(GuildPvpTest, TheLoginAnswerSetsTheNoticeAndItsAlertActsOnlyHere) {
  LoginResponse login;
  login.flag19 = 1;
  // The login answer arrives before the guild match is entered, so the flag has to be picked up
  // while the stage is not current.
  Deliver(Message(MsgId::kLoginResponse, login));
  Frames(1);
  EXPECT_TRUE(stage->MatchNotice()) << "read whatever stage is current";
  Enter();
  ASSERT_TRUE(Press("Picture5"));
  Frames(1);
  ASSERT_EQ(game->currentAlertId, 0);
  game->ChangeStage(StageId::kMyGuild);
  Frames(1);
  sent.clear();
  // The confirming click arrives when another stage is current, so it must not start a match from
  // there.
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_TRUE(SentOf(SubId::kPvpEnterRequest).empty()) << "the player has left the guild match";
  EXPECT_EQ(game->currentAlertId, 0);
}

// [SECTION] the result list

class GuildPvpResultsTest : public GuildPvpTest {
 protected:
  void OpenList() {
    Enter();
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
    // list still closed.
    ASSERT_TRUE(Press("btnPvpList"));
    Frames(1);
  }
  // Room 10 of the shipped tables: prize 100; parameters 170 = 50,
  // 172 = 50, 174 = 0.
  FetchPvpInfoResponse Fixture() {
    // Seven matches give six rows, because the second, of room 3, is left out. Rows 0 to 5
    // therefore hold ids 1, 3, 4, 5, 6 and 7, and a row index is not an index into the answer.
    return Matches({Match(10, 0, 3, 0, 1), Match(3, 1, 2, 80, 2), Match(10, 1, 4, 120, 3), Match(10, 2, 2, 20, 4),
                    Match(10, 3, 0, 0, 5), Match(10, 4, 5, 60, 6), Match(99, 1, 1, 9, 7)});
  }
  // Builds the description from its table parts in the order head, points, score. With the head
  // for a won prize, 50 and 120 it gives "Got 50 guild points, 120 score".
  std::wstring Desc(int32_t head, int32_t param, int32_t amount) {
    return Utf8ToWString(Text(head) + " " + std::to_string(param) + Text(TextId::kGuildMatchActivityUnit) + " " +
                         std::to_string(amount) + Text(TextId::kVersusScoreUnit));
  }
};

TEST_F(GuildPvpResultsTest, EachOutcomeShowsItsMarkButtonAndDescription) {
  OpenList();
  Answer(Fixture());
  ASSERT_EQ(Results()->ListBoxAdv1->Items.size(), 6u) << "room 3 has its own list; room 99 has no row to tell";
  EXPECT_FALSE(Results()->BlankDesc->Visible);

  struct Case {
    size_t row;
    bool result;
    uint32_t state;
    bool waiting, button;
    std::wstring desc;
  };
  // A match still waiting shows what could be won, 100 raised to 115, since its sent reward is 0.
  // The decided ones show the reward as sent: 120, 20 and 60. Outcome 4 uses picture state 0 and
  // gives 0 points.
  const Case cases[] = {
      {0, false, 0, true, false, Desc(TextId::kVersusResultWinToGet, 50, 115)},  // 100 raised by 15 %
      {1, true, 1, false, true, Desc(TextId::kVersusResultGot, 50, 120)},
      {2, true, 2, false, true, Desc(TextId::kVersusResultGot, 50, 20)},
      {4, true, 0, false, true, Desc(TextId::kVersusResultGot, 0, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    MYUI::Control* row = MatchRow(c.row);
    EXPECT_EQ(Shown(row, "picResult"), c.result);
    if (c.result) { EXPECT_EQ(StateOf(row, "picResult"), c.state); }
    EXPECT_EQ(Shown(row, "lblWaitResult"), c.waiting);
    EXPECT_EQ(Shown(row, "btnResult"), c.button);
    EXPECT_EQ(LabelText(row, "lblWinDesc"), c.desc);
    auto* desc = static_cast<MYUI::Label*>(row->FindControlByName("lblWinDesc"));
    std::wstring cut;
    // A false result means the text fits its box uncut; otherwise the message prints what would be
    // left of it.
    EXPECT_FALSE(MYUI::CutTextToBox(desc->Text, desc->TextFont, desc->BackTextDetail,
                                    {0, 0, desc->CurrentSize.width, desc->CurrentSize.height}, desc->TextSL, &cut))
        << "shown as " << WStringToUtf8(cut);
    EXPECT_EQ(LabelText(row, "lblWaitResult"), TextW(TextId::kVersusResultWaiting));
  }
  EXPECT_EQ(LabelText(MatchRow(1), "lblWinDesc"), L"Got 50 guild points, 120 score") << "every number stands apart";
  // Outcome 3 keeps the template's look and says nothing.
  MYUI::Control* undecided = MatchRow(3);
  // An untouched template is the measure for outcome 3: the row's three controls must be as
  // visible as they are there.
  MYUI::Control* fresh = MYUI::FindItemTemplate("PvpResultItem");
  ASSERT_NE(fresh, nullptr);
  for (const char* name : {"picResult", "lblWaitResult", "btnResult"})
    EXPECT_EQ(Shown(undecided, name), fresh->FindControlByName(name)->Visible) << name;
  EXPECT_EQ(LabelText(undecided, "lblWinDesc"), L"");
  EXPECT_EQ(LabelText(MatchRow(5), "lblName"), L"Rival 7");
  // The state is one less than the picture number sent: picture 3 gives 2, and picture 0 wraps
  // round to the largest unsigned value.
  EXPECT_EQ(StateOf(MatchRow(0), "MultiPicture25"), 2u);
  EXPECT_EQ(StateOf(MatchRow(3), "MultiPicture25"), UINT32_MAX) << "picture 0 draws the plain background";
  Frames(2);  // and draws without reading a frame it lacks
}

TEST_F(GuildPvpResultsTest, EachResultButtonAsksForItsOwnMatch) {
  OpenList();
  Answer(Fixture());
  Frames(1);
  sent.clear();
  // Row 0 is still waiting and hides its button, so the press lands on row 1. That row is the
  // third entry of the answer, and the request must name match 3, not the skipped match 2.
  ASSERT_TRUE(Press("btnResult"));  // the first shown: the row after the skipped room-3 match
  EXPECT_EQ(sent, (std::vector<Sent>{Sent{SubId::kFetchPvpResultRequest, -1, -1, -1, 0, 3}}));

  sent.clear();
  MYUI::Control* lost = MatchRow(2);
  lost->UserValue = 99;  // a row the match ids do not reach
  MYUI::UIEventArgs args;
  args.Sender = lost->FindControlByName("btnResult");
  // The handler is called directly with the row's own button as sender, as no real tap could
  // produce an index of 99. The index must be checked against the stored match ids before use.
  Results()->OnClick(&args);
  EXPECT_TRUE(sent.empty());
}

TEST_F(GuildPvpResultsTest, AnswersFillTheListAndCountEvenWhileHidden) {
  Enter();
  ASSERT_FALSE(Results()->Visible);
  Answer(Fixture());
  EXPECT_EQ(Results()->ListBoxAdv1->Items.size(), 6u);
  Answer(Matches({Match(10, 1, 1, 5, 9)}, 0));
  EXPECT_EQ(Results()->ListBoxAdv1->Items.size(), 6u) << "kind 0 lists the versus matches";

  Answer(Matches({}));
  // The position is read after one empty answer, so any shift that adds up over the next three
  // would show.
  const int32_t x = WeekRank()->BtnMsgNum->Position.x;
  for (int i = 0; i < 3; ++i) Answer(Matches({}));
  EXPECT_EQ(WeekRank()->BtnMsgNum->Position.x, x) << "the hidden badge keeps its place";
  EXPECT_FALSE(WeekRank()->BtnMsgNum->Visible);
  EXPECT_TRUE(Results()->BlankDesc->Visible);
  EXPECT_EQ(Results()->BlankDesc->Text, TextW(TextId::kVersusResultsEmpty));
  EXPECT_TRUE(Results()->ListBoxAdv1->Items.empty());
}

TEST_F(GuildPvpResultsTest, AMissingParameterLeavesOnlyThatRowsDescriptionOut) {
  // The table is replaced before the list opens and has no row 172, the parameter that outcome 2
  // needs for its points.
  SetTableRows("vireo_SysParam_client", {{"170", "50"}, {"174", "0"}});
  OpenList();
  // The empty answer comes first so that the blank text is showing and the next answer has to take
  // it down.
  Answer(Matches({}));
  ASSERT_TRUE(Results()->BlankDesc->Visible);
  Answer(Fixture());
  ASSERT_EQ(Results()->ListBoxAdv1->Items.size(), 6u) << "the rows after the lost match are listed";
  EXPECT_EQ(LabelText(MatchRow(2), "lblWinDesc"), L"") << "172 is missing";
  EXPECT_TRUE(Shown(MatchRow(2), "btnResult"));
  EXPECT_EQ(LabelText(MatchRow(4), "lblWinDesc"), Desc(TextId::kVersusResultGot, 0, 60));
  EXPECT_FALSE(Results()->BlankDesc->Visible) << "no stale state";
}

// [SECTION] the two windows

TEST_F(GuildPvpTest, TheResultListAndTheWeekRankTakeTurns) {
  Enter();
  Answer(Page(37, 0, 20));
  ASSERT_TRUE(Press("btnPvpList"));
  Frames(1);
  EXPECT_FALSE(WeekRank()->Visible);
  EXPECT_TRUE(Results()->Visible);
  EXPECT_EQ(Results()->Label1->Text, TextW(TextId::kGuildMatchResultsTitle));
  EXPECT_TRUE(stage->ShowingResults());

  sent.clear();
  // Closing the result list empties the week rank and asks for it again from 0, so the 20 rows
  // shown earlier do not come back by themselves.
  ASSERT_TRUE(Press("btnClose"));
  Frames(1);
  EXPECT_TRUE(WeekRank()->Visible);
  EXPECT_FALSE(Results()->Visible);
  EXPECT_TRUE(WeekRank()->ListTotalRank->Items.empty());
  EXPECT_EQ(sent, (std::vector<Sent>{Page547(0)}));

  ASSERT_TRUE(Press("btnPvpList"));
  Frames(1);
  // Leaving for a comparison hides the list, but the stage remembers it was open. Entering again
  // shows it and still sends both entry requests.
  game->ChangeStage(StageId::kPvpCompare);  // a comparison, and back
  Frames(1);
  EXPECT_FALSE(Results()->Visible);
  sent.clear();
  Enter();
  EXPECT_TRUE(Results()->Visible) << "the list is where the player left";
  EXPECT_FALSE(WeekRank()->Visible);
  EXPECT_EQ(sent, (std::vector<Sent>{Page547(0), Sent{SubId::kFetchPvpInfoRequest, 1}}));
}

// [SECTION] pictures

TEST_F(GuildPvpTest, WeekRankPicture) {
  Enter();
  FetchGuildPageResponse page = Page(37, 0, 6);
  // A name in Chinese characters puts wide glyphs, several bytes each, through the row's layout.
  std::snprintf(page.entries[1].nickName, sizeof page.entries[1].nickName, "%s", "星光乐团的小明");
  page.entries[2] = Member(2, "me-1");
  Answer(page);
  Frames(2);
  EXPECT_TRUE(DrawnApart(WeekRank(), {"pnlRank", "btnPvpList", "Picture6", "BtnStart"}));
  EXPECT_TRUE(DrawnApart(Row(1), {"MPTop3", "picPlayerProfile", "userName", "lblScore", "PictureRole",
                                  "ButtonRoleLevel"}));
  // Row 1 has a medal and a role picture, row 3 the three digits and no role, so the two checks
  // cover both forms of a row.
  EXPECT_TRUE(DrawnApart(Row(3), {"MPRank1", "MPRank2", "MPRank3", "picPlayerProfile", "userName", "lblScoreTxt",
                                  "lblScore", "LabelLevel"}));
  SaveScreen("guild_week_rank");
}

TEST_F(GuildPvpResultsTest, ResultsPicture) {
  OpenList();
  Answer(Fixture());
  Frames(2);
  EXPECT_TRUE(DrawnApart(Results(), {"Label1", "btnClose", "ListBoxAdv1"}));
  // Row 1 is decided, so its result button is visible and takes part in the check.
  EXPECT_TRUE(DrawnApart(MatchRow(1), {"picPlayerProfile", "lblName", "lblWinDesc", "btnResult"}));
  SaveScreen("guild_match_results");
}

}  // namespace
