// The PaPa message list (stage 39) on its shipped screen: the overview
// that fixes the kinds, the pages it asks for as the list scrolls, the new
// marks, the rows (names that give way to long texts, the day), a row that
// opens the rank stage, the alerts it answers, and pages that claim more
// than they hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/rank_open_context.h"
#include "modes/papa/papa_messages_stage.h"
#include "modes/papa/papa_messages_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_391_417.h"
#include "platform/utf8.h"
#include "screens/messages/player_messages_stage.h"
#include "support/screen_test.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::PaPaMsgBoxStage;
namespace StageId = GamePlay::StageId;

std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// A page request as it left: kind and first index, or another id.
struct Sent {
  // The id is the message's number: 412 asks for a page of messages, 137 for the overview. An
  // overview request carries no first index, so its start stays -1.
  int32_t id = 0;
  int32_t kind = -1;
  int32_t start = -1;
  // Comparing whole records lets a test match a vector of requests in one expectation, so their
  // number and order are checked along with their contents.
  bool operator==(const Sent&) const = default;
};
// gtest prints a mismatching record through this operator; without it a failure would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
  return out << "{" << s.id << " kind " << s.kind << " start " << s.start << "}";
}
Sent PageAsk(int32_t kind, int32_t start) { return {412, kind, start}; }
// Kind 3 is the one this stage sends in its overview request, and the one Overview echoes by
// default.
const Sent kOverviewAsk{137, 3, -1};

// The device's time zone for one test.
class ScopedTimeZone {
 public:
  // Keeps a copy of the old value because setenv may invalidate the pointer that getenv returned.
  // tzset is needed for the C library's time functions to take up the new zone.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Puts back the zone found at construction. Nested scopes unwind in reverse, so an inner zone
  // gives way to the outer one and not to the device's.
  ~ScopedTimeZone() {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  // Tells an unset TZ from one set to an empty string. The two mean different zones, so an unset
  // one must be removed again instead of being set to "".
  bool had_ = false;
};

// Runs the real message stage against hand-made answers. A test enters the stage, reads its
// requests with Take, feeds it with Overview and DeliverPage, then checks the list rows. The order
// matters: the stage asks for no page until an overview has been accepted.
class PaPaMsgBoxTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // TearDown makes the same check, since nothing below has been built when the base set-up
    // skips.
    if (IsSkipped()) return;
    // The stages that the tests leave to: the song selection for going back, the rank stage for a
    // tapped row and the song information for the play alert.
    for (int id : {StageId::kPaPaSelectSong, StageId::kRank, StageId::kMusicInfo}) AddStage(id);
    stage = new PaPaMsgBoxStage(game.get());
    game->AddStage(stage);
    // Records the two requests these tests judge and ignores every other message. The body's type
    // decides, so at most one branch applies to a message.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* b = r.Body<FetchPaPaMsgBoxRequest>()) sent.push_back({412, b->kind, b->start});
      if (const auto* b = r.Body<FetchMsgBoxRequest>()) sent.push_back({137, b->kind, -1});
    });
    SetConnected(true);
    game->loginPlatform = 2;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The key-mode stage stays registered past its deletion otherwise.
      if (keyMode) {
        GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(keyMode);
        EventManager::GetInstance()->RemoveHandler(keyMode);
      }
      // Tests often end with a request still unanswered. Its pending state and the loading display
      // are cleared here so that they don't reach the next test.
      GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
      while (IsLoadingShown()) HideLoading();
      // The user info is held by the MessageManager singleton, which outlives the fixture, so a
      // name set by one test must be wiped.
      SetNickname("");
    }
    lbtest::ScreenTest::TearDown();
  }

  // Entering sends the overview request. Tests that compare page requests afterwards call Take
  // first to drop it.
  void Enter() {
    game->ChangeStage(StageId::kPaPaMsgBox);
    Frames(1);
  }
  PaPaMsgBoxUIImpl* Screen() const { return stage->GetWindow(); }
  // The overview of the PaPa kind: (kind id, unread) per record.
  void Overview(const std::vector<std::pair<uint8_t, uint16_t>>& kinds, uint8_t echoed = 3, uint16_t result = 0) {
    // The order of the pairs counts: the first one gives the kind shown and the number of marked
    // rows. A different echoed kind or a nonzero result makes an answer the stage must ignore.
    FetchMsgBoxResponse answer;
    answer.result = result;
    for (const auto& [id, unread] : kinds) {
      MsgBoxTabInfo k;
      k.kind = id;
      k.count = unread;
      answer.tabs.push_back(k);
    }
    answer.tabCount = static_cast<uint8_t>(answer.tabs.size());
    answer.kind = echoed;
    Deliver(Message(138, answer));
  }
  // The number goes into both the name and the sender's id, so a row can be traced to its entry:
  // Entry(2) is "Sender2" with "sender-2". The names are short enough for the fixed fields strcpy
  // writes to.
  static PaPaMsgEntry Entry(int n, int songId = 1, int difficulty = 1) {
    PaPaMsgEntry e;
    std::strcpy(e.nickName, ("Sender" + std::to_string(n)).c_str());
    std::strcpy(e.text2, "beat your score");
    std::strcpy(e.openId, ("sender-" + std::to_string(n)).c_str());
    // This is 01:05 on 7 March 2026 in UTC, close enough to midnight for a zone to the west to
    // show the day before.
    e.value1 = 1772845500;
    e.value2 = static_cast<uint16_t>(songId);
    e.flag = static_cast<uint8_t>(difficulty);
    return e;
  }
  // Entries are numbered across pages: a page starting at 25 begins with "Sender26". The declared
  // count matches the entries here; a test that wants them to differ overwrites entryCount
  // afterwards.
  static FetchPaPaMsgBoxResponse Page(uint8_t kind, int total, int start, int count) {
    FetchPaPaMsgBoxResponse page;
    page.kind = kind;
    page.total = static_cast<uint16_t>(total);
    page.start = static_cast<uint16_t>(start);
    for (int i = 0; i < count; ++i) page.entries.push_back(Entry(start + i + 1));
    page.entryCount = static_cast<uint16_t>(count);
    return page;
  }
  void DeliverPage(const FetchPaPaMsgBoxResponse& page) { Deliver(SubMessage(413, page)); }
  // The layout has to come first, as MaxScrollY must include rows added since the last frame.
  // Reaching the end is what makes the stage ask for its next page.
  void ScrollToEnd() {
    MYUI::ListBoxAdv* list = Screen()->MsgListBoxAdv;
    list->Layout();
    list->SetScrollY(list->MaxScrollY);
  }
  static void SetNickname(const std::string& name) {
    UserInfoNotify info;
    std::snprintf(info.text2, sizeof info.text2, "%s", name.c_str());
    GamePlay::MessageManager::GetInstance()->SetUserInfo(info);
  }
  // Empties the record as it reads it, so each call returns just the requests sent since the one
  // before.
  std::vector<Sent> Take() {
    std::vector<Sent> out;
    out.swap(sent);
    return out;
  }
  MYUI::Control* Row(size_t i) const { return Screen()->MsgListBoxAdv->Items.at(i); }
  // A row counts as new only with both parts of the mark visible.
  static bool Marked(MYUI::Control* row) {
    return row->FindControlByName("Label20")->Visible && row->FindControlByName("Picture30")->Visible;
  }
  static MYUI::Label* RowLabel(MYUI::Control* row, const char* name) {
    return MYUI::ControlAs<MYUI::Label>(row->FindControlByName(name));
  }

  PaPaMsgBoxStage* stage = nullptr;
  // Stays null except in the alert test, which is why TearDown checks it.
  GamePlay::MsgBoxStage* keyMode = nullptr;
  std::vector<Sent> sent;
};

// [SECTION] The overview and the pages

TEST_F(PaPaMsgBoxTest, AnOverviewWithoutKindsStillAsksForKindZero) {
  Enter();
  EXPECT_EQ(Take(), std::vector<Sent>{kOverviewAsk});
  // With no record to take a kind from, the stage falls back to kind 0 and still sends its page
  // request.
  Overview({});
  EXPECT_EQ(stage->CurrentKind(), 0);
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(0, 0)});
  DeliverPage(Page(0, 0, 0, 0));
  EXPECT_TRUE(Screen()->LabelTip->Visible);
  EXPECT_EQ(Screen()->LabelTip->GetTextA(), Text(TextId::kPaPaMessagesEmpty));
  EXPECT_EQ(Screen()->LabelReturn->GetTextA(), Text(TextId::kBack));
}

TEST_F(PaPaMsgBoxTest, SixtyMessagesComeInThreePagesWithTheNewOnesMarked) {
  Enter();
  Take();
  // Kind 4 comes first, so its page is requested and its unread count of 3 marks rows 0 to 2. Kind
  // 7 is kept but not shown.
  Overview({{4, 3}, {7, 1}});
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(4, 0)});
  ScrollToEnd();
  EXPECT_TRUE(Take().empty()) << "one page outstanding at most";
  DeliverPage(Page(4, 60, 0, 25));
  Frames(1);
  ASSERT_EQ(Screen()->MsgListBoxAdv->Items.size(), 25u);
  EXPECT_FALSE(Screen()->LabelTip->Visible);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Marked(Row(i)), i < 3) << i;
  ScrollToEnd();
  // The next start is the number of entries already held: 25 after the first page, 50 after the
  // second. At 25 + 25 + 10 = 60 the total is reached and scrolling asks for nothing more.
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(4, 25)});
  DeliverPage(Page(4, 60, 25, 25));
  Frames(1);
  for (size_t i = 25; i < 50; ++i) EXPECT_FALSE(Marked(Row(i))) << i;
  ScrollToEnd();
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(4, 50)});
  DeliverPage(Page(4, 60, 50, 10));
  Frames(1);
  ScrollToEnd();
  EXPECT_TRUE(Take().empty()) << "all 60 are there";
  // The first overview fixed the kinds: a later one only renews the counts.
  game->ChangeStage(StageId::kPaPaSelectSong);
  Enter();
  Take();
  // The records come in the other order, yet the slots stay 4 and 7. Counts are taken by position,
  // so slot 0 gets the 2 sent with kind 7, and two rows are marked.
  Overview({{7, 2}, {4, 5}});
  EXPECT_EQ(stage->CurrentKind(), 4);
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(4, 0)});
  DeliverPage(Page(4, 60, 0, 25));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Marked(Row(i)), i < 2) << "the first slot's count, as received: " << i;
}

TEST_F(PaPaMsgBoxTest, AnswersOfOtherKindsStagesAndResultsChangeNothing) {
  Enter();
  Take();
  Overview({{1, 0}}, 0);  // the key-mode message stage's overview
  Overview({{1, 0}}, 3, 5);
  EXPECT_TRUE(Take().empty());
  Overview({{1, 0}});
  EXPECT_EQ(Take(), std::vector<Sent>{PageAsk(1, 0)});
  FetchPaPaMsgBoxResponse failed = Page(1, 10, 0, 3);
  // A refused page must still end the wait: the pending flag and the loading display go, while its
  // three entries are dropped.
  failed.result = 9;
  DeliverPage(failed);
  EXPECT_FALSE(stage->IsPagePending());
  EXPECT_TRUE(Screen()->MsgListBoxAdv->Items.empty());
  EXPECT_FALSE(IsLoadingShown());
  game->ChangeStage(StageId::kPaPaSelectSong);
  DeliverPage(Page(1, 10, 0, 3));
  EXPECT_EQ(stage->GetEntry(0), nullptr) << "a page after leaving";
}

TEST_F(PaPaMsgBoxTest, APageOfAKindNoSlotKeepsGoesToTheFirstSlot) {
  Enter();
  Overview({{1, 0}, {2, 0}});
  // Kind 9 matches neither slot, so the entries are stored in slot 0. The list isn't rebuilt,
  // because 9 isn't the kind on show.
  DeliverPage(Page(9, 2, 0, 2));
  EXPECT_TRUE(Screen()->MsgListBoxAdv->Items.empty()) << "not the kind shown";
  ASSERT_NE(stage->GetEntry(1), nullptr);
  EXPECT_STREQ(stage->GetEntry(1)->nickName, "Sender2");
  EXPECT_EQ(stage->GetEntry(2), nullptr);
  EXPECT_EQ(stage->GetEntry(-1), nullptr);
}

// [SECTION] Rows

TEST_F(PaPaMsgBoxTest, ALongTextCutsTheNameButNeverBelowItsMinimum) {
  Enter();
  Overview({{1, 0}});
  FetchPaPaMsgBoxResponse page = Page(1, 3, 0, 3);
  std::strcpy(page.entries[0].nickName, "Short");
  std::strcpy(page.entries[1].nickName, "A rather long nickname of 36 bytes!");
  // The text is emptied first because strcat appends. Forty times five bytes makes 200, far wider
  // than a row, which pushes the name down to its minimum width.
  page.entries[1].text2[0] = '\0';
  for (int i = 0; i < 40; ++i) std::strcat(page.entries[1].text2, "wide ");
  std::strcpy(page.entries[2].nickName, "A rather long nickname of 36 bytes!");
  std::strcpy(page.entries[2].text2, "a message that is just a little too wide for this row.");
  DeliverPage(page);
  Frames(1);
  TextUtil* util = TextUtil::GetInstance();
  auto width = [util](MYUI::Label* l) { return util->MeasureText(l, WStringToUtf8(l->Text).c_str()); };
  for (size_t i = 0; i < 3; ++i) {
    MYUI::Label* name = RowLabel(Row(i), "UserNameTxt");
    MYUI::Label* text = RowLabel(Row(i), "InfoTxt");
    EXPECT_EQ(text->Position.x, name->Position.x + name->CurrentSize.width) << i << ": the text follows the name";
    const std::string shown = name->GetTextA();
    if (i == 0) {
      EXPECT_EQ(shown, "Short");
    } else {
      EXPECT_EQ(shown.substr(shown.size() - 3), "...") << i;
      // Its "..." included, the name keeps the readable width but for less
      // than a letter.
      EXPECT_GT(width(name) + util->MeasureText(name, "W"), PaPaMsgBoxUIImpl::kMinNameWidth) << i;
    }
  }
  // Name and text share the row when they can.
  EXPECT_LE(width(RowLabel(Row(2), "UserNameTxt")) + width(RowLabel(Row(2), "InfoTxt")),
            PaPaMsgBoxUIImpl::kRowTextWidth + util->MeasureText(RowLabel(Row(2), "UserNameTxt"), "..."));
}

// Negative times are shown as the first day of 1970, and INT_MAX falls on 19 January 2038. The
// trailing space belongs to the expected format.
TEST_F(PaPaMsgBoxTest, TheDayIsTheDevicesWithoutLeadingZeros) {
  ScopedTimeZone utc("UTC");
  const struct {
    int32_t seconds;
    const char* day;
  } cases[] = {
      {0, "1970-1-1 "},
      {1772845500, "2026-3-7 "},
      {-5, "1970-1-1 "},
      {INT_MIN, "1970-1-1 "},
      {INT_MAX, "2038-1-19 "},
  };
  for (const auto& c : cases) EXPECT_EQ(WStringToUtf8(PaPaMsgBoxUIImpl::FormatDay(c.seconds)), c.day) << c.seconds;
  // 21:05 in UTC is the next morning ten hours east.
  EXPECT_EQ(WStringToUtf8(PaPaMsgBoxUIImpl::FormatDay(1772845500 - 3600 * 4)), "2026-3-6 ");
  {
    // POSIX zone strings count westward, so "UTC-10" lies ten hours east: 21:05 becomes 07:05 on
    // the 7th.
    ScopedTimeZone east("UTC-10");
    EXPECT_EQ(WStringToUtf8(PaPaMsgBoxUIImpl::FormatDay(1772845500 - 3600 * 4)), "2026-3-7 ");
  }
  // A time past the signed range on the wire is a time before 1970.
  Enter();
  Overview({{1, 0}});
  FetchPaPaMsgBoxResponse page = Page(1, 1, 0, 1);
  // Read as a signed 32-bit number this is -16, which is shown like the -5 above.
  page.entries[0].value1 = 0xFFFFFFF0u;
  DeliverPage(page);
  EXPECT_EQ(RowLabel(Row(0), "TimeTxt")->GetTextA(), "1970-1-1 ");
}

TEST_F(PaPaMsgBoxTest, ARowOpensTheSendersResultInTheRankStage) {
  Enter();
  Overview({{1, 0}});
  FetchPaPaMsgBoxResponse page = Page(1, 2, 0, 2);
  page.entries[1] = Entry(2, 15, 3);
  DeliverPage(page);
  Frames(2);
  // The row packs its song and difficulty into one number: 15 * 10 + 3 = 153.
  EXPECT_EQ(Row(1)->UserValue, 153);
  ClearRecords();
  // Pressed, the row shows its pressed look until the finger lifts.
  MYUI::Control* button = Row(1)->FindControlByName("SelectBtn");
  Screen()->SetRowPressed(Row(1), true);
  EXPECT_TRUE(Row(1)->FindControlByName("Picture3")->Visible);
  EXPECT_FALSE(Row(1)->FindControlByName("Picture1")->Visible);
  // The pressed look is undone before the real tap, which goes by screen position and so also
  // needs the row laid out.
  Screen()->SetRowPressed(Row(1), false);
  Frames(1);
  const MYUI::Point at = MYUI::ScreenCentreOf(button);
  Tap(at.x, at.y);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank);
  auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
  EXPECT_EQ(selection->source, 2);
  EXPECT_EQ(selection->songId, 15);
  EXPECT_EQ(selection->difficulty, 3);
  GamePlay::RankOpenContext& request = GamePlay::CurrentRankOpen();
  EXPECT_EQ(GamePlay::CurrentRankOpen().callerStage, StageId::kPaPaMsgBox);
  EXPECT_STREQ(request.playerKey, "sender-2");
  EXPECT_STREQ(request.papaEntry.nickName, "Sender2");
  EXPECT_EQ(request.songId, 15);
  EXPECT_EQ(request.chartKey, 3);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

TEST_F(PaPaMsgBoxTest, ReturnGoesBackToTheSongSelection) {
  for (const char* control : {"BtnReturn", "LabelReturn"}) {
    Enter();
    Frames(1);
    // Clears the sounds of entering and of the previous round, so that exactly the return sound is
    // left to compare.
    ClearRecords();
    ASSERT_TRUE(Press(control)) << control;
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong) << control;
    EXPECT_EQ(Sounds(), std::vector<int>{3}) << control;
    EXPECT_FALSE(Screen()->Visible);
  }
}

// [SECTION] Alerts

TEST_F(PaPaMsgBoxTest, TheMessageBoxAlertsActOnceWhicheverStageTakesThem) {
  // With both message stages registered, each hears the confirmed alert. The test shows that it is
  // still acted on once.
  keyMode = new GamePlay::MsgBoxStage(game.get());
  game->AddStage(keyMode);
  for (int32_t alert : {PaPaMsgBoxStage::kNoticeAlertId, PaPaMsgBoxStage::kActivityAlertId,
                        PaPaMsgBoxStage::kPlayAlertId, 99}) {
    Enter();
    log.clear();
    game->currentAlertId = alert;
    EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
    Frames(1);
    int entered = 0;
    // Adds up every entry into the song information stage, so a second one would give 2 and fail.
    for (const std::string& line : log) entered += line == "Enter " + std::to_string(StageId::kMusicInfo);
    EXPECT_EQ(entered, alert == PaPaMsgBoxStage::kPlayAlertId ? 1 : 0) << alert;
    // A handled alert resets the id to 0, leaving a stage that hears the event later nothing to
    // match. Alert 99 belongs to neither stage and keeps its id.
    EXPECT_EQ(game->currentAlertId, alert == 99 ? 99 : 0) << alert;
  }
}

// [SECTION] Pages that claim more than they hold

TEST_F(PaPaMsgBoxTest, APageKeepsOnlyTheEntriesItHolds) {
  Enter();
  Overview({{1, 0}});
  FetchPaPaMsgBoxResponse page = Page(1, 60, 0, 3);
  page.entryCount = 30;  // three came
  // Both fields are filled to the last byte with no terminator, so reading them has to stop at the
  // field's size.
  std::memset(page.entries[0].nickName, 'N', sizeof page.entries[0].nickName);
  std::memset(page.entries[0].text2, 'T', sizeof page.entries[0].text2);
  DeliverPage(page);
  ASSERT_EQ(Screen()->MsgListBoxAdv->Items.size(), 3u);
  EXPECT_EQ(stage->GetEntry(3), nullptr);
  const std::string name = RowLabel(Row(0), "UserNameTxt")->GetTextA();
  EXPECT_LE(name.size(), sizeof page.entries[0].nickName + 3) << "cut at its field";
  EXPECT_EQ(RowLabel(Row(0), "InfoTxt")->GetTextA(), std::string(sizeof page.entries[0].text2, 'T'));
  // More than the total leaves room for.
  game->ChangeStage(StageId::kPaPaSelectSong);
  Enter();
  Overview({{1, 0}});
  // Twenty-five entries arrive for a total of 4: the first four are kept and the rest dropped.
  DeliverPage(Page(1, 4, 0, 25));
  EXPECT_EQ(Screen()->MsgListBoxAdv->Items.size(), 4u);
  Take();
  // Asks directly, without scrolling, to show that the stage itself refuses once 4 of 4 are held.
  stage->RequestNextPage();
  EXPECT_TRUE(Take().empty()) << "complete at its total";
}

// [SECTION] The picture

TEST_F(PaPaMsgBoxTest, TheListAsThePlayerSeesIt) {
  // Fixes the zone so that the day in the saved picture doesn't depend on the device.
  ScopedTimeZone utc("UTC");
  SetNickname("Tester");
  Enter();
  // Two unread messages mark the first two rows, so row 0 has its mark visible for the layout
  // check below.
  Overview({{1, 2}});
  FetchPaPaMsgBoxResponse page = Page(1, 6, 0, 6);
  const char* texts[] = {"took the crown on First Light.", "cleared Night Lanes with every note.",
                         "is one star ahead of you on Violet Steps.", "set a new best: your turn.",
                         "just passed your result.", "beat your score here!"};
  for (int i = 0; i < 6; ++i) std::strcpy(page.entries[i].text2, texts[i]);
  DeliverPage(page);
  Frames(3);
  EXPECT_TRUE(DrawnApart(Screen(), {"BtnReturn", "LabelReturn", "PanelPlayer", "MsgListBoxAdv"}));
  EXPECT_TRUE(DrawnApart(Row(0), {"UserNameTxt", "InfoTxt", "TimeTxt", "Label20"}));
  SaveScreen("papa_messages");
}

}  // namespace
