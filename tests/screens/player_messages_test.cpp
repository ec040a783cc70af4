// The message stage through its shipped layout: tabs and pages from the
// server, the list's rows, paging on scroll, and what choosing a message
// leads to.
#include <gtest/gtest.h>

#include <cstring>

#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/rank_open_context.h"
#include "net/protocol/bodies_116_160.h"
#include "screens/messages/player_messages_stage.h"
#include "screens/messages/player_messages_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

using GamePlay::MsgBoxStage;
namespace StageId = GamePlay::StageId;

// The song id goes into value4, the chart key into flag5 and "key-" plus the sender into text6, so
// Entry("F", ...) carries "key-F", which the rank test later reads back as the player key. Each
// copy stops one byte short of its field to leave room for the terminator.
MsgBoxEntryInfo Entry(const std::string& sender, const std::string& text, uint16_t songId = 1, uint8_t key = 1,
                      uint32_t time = 1772845500) {
  MsgBoxEntryInfo e;
  std::strncpy(e.senderName, sender.c_str(), sizeof e.senderName - 1);
  std::strncpy(e.text, text.c_str(), sizeof e.text - 1);
  e.time = time;
  e.value4 = songId;
  e.flag5 = key;
  std::strncpy(e.text6, ("key-" + sender).c_str(), sizeof e.text6 - 1);
  return e;
}

// Runs the real message stage against answers the tests hand it: outgoing messages land in sent,
// and a test plays the server by delivering Tabs and Page records.
class MsgBoxTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    // The base set-up may skip the test, for which IsSkipped stays true, so everything below it
    // and the matching part of TearDown is passed over.
    if (IsSkipped()) return;
    // The stages a chosen message or the back button can lead to must be registered, because the
    // tests check the current stage id after the change.
    for (int id : {StageId::kSelectSong, StageId::kRank, StageId::kMusicInfo}) AddStage(id);
    stage = AddRealStage<MsgBoxStage>();
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) { sent.push_back(r); });
    // The pending pair is static and the chart is a singleton, so both outlive a test. They are
    // reset here and again in TearDown, with -1 meaning that nothing is handed over.
    MsgBoxStage::pendingKeyMode = -1;
    MsgBoxStage::pendingDifficulty = -1;
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      MsgBoxStage::pendingKeyMode = -1;
      MsgBoxStage::pendingDifficulty = -1;
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      GamePlay::ShareChosenSong(-1);
      // The cost source is shared by the whole process. Without this reset the prices one test
      // installs would still apply in the next.
      GamePlay::SongCatalog::SetLevelCostSource(nullptr);
    }
    lbtest::SongScreensTest::TearDown();
  }
  MsgBoxUIImpl* Screen() { return stage->GetWindow(); }
  // The tab list of six kinds 1..6 with the captions the local server
  // ships, and the new counts given.
  static MessageRecord Tabs(std::vector<uint16_t> newCounts) {
    static const char* const kNames[6] = {"Challenges", "Replies", "Gifts", "Events", "News", "Other"};
    FetchMsgBoxResponse r;
    for (int i = 0; i < 6; ++i) {
      MsgBoxTabInfo t;
      t.kind = static_cast<uint8_t>(i + 1);
      std::snprintf(t.name, sizeof t.name, "%s", kNames[i]);
      // Tabs without a given count get 0, so {3, 0, 2} yields new counts 3, 0, 2, 0, 0, 0 for
      // kinds 1 to 6.
      t.count = i < static_cast<int>(newCounts.size()) ? newCounts[static_cast<size_t>(i)] : 0;
      r.tabs.push_back(t);
    }
    r.tabCount = 6;
    return Message(138, r);
  }
  // total is how many messages the tab has on the server, while entryCount covers this page only.
  // A first page of 25 with total 40 therefore leaves 15 still to ask for.
  static MessageRecord Page(uint8_t kind, uint16_t total, std::vector<MsgBoxEntryInfo> entries) {
    FetchMsgBoxPageResponse r;
    r.kind = kind;
    r.total = total;
    r.entryCount = static_cast<uint16_t>(entries.size());
    r.entries = std::move(entries);
    return Message(136, r);
  }
  // from shifts the numbers in the names only: Entries(15, 25) gives Player25 to Player39, which
  // continue the rows of Entries(25).
  static std::vector<MsgBoxEntryInfo> Entries(int n, int from = 0) {
    std::vector<MsgBoxEntryInfo> out;
    for (int i = 0; i < n; ++i) out.push_back(Entry("Player" + std::to_string(from + i), "Hello"));
    return out;
  }
  // The page requests sent: (kind, first, count).
  std::vector<std::array<int, 3>> PageRequests() const {
    // Body returns null for a record of another type, so the tab request and other traffic drop
    // out and the order of sending is kept.
    std::vector<std::array<int, 3>> out;
    for (const MessageRecord& r : sent)
      if (const auto* p = r.Body<FetchMsgBoxPageRequest>()) out.push_back({p->kind, p->start, p->pageSize});
    return out;
  }
  // Entering sends the tab request, and the delivered tabs then make the stage ask for the first
  // page of kind 1. On return that page request is still unanswered, so a test usually delivers
  // Page(1, ...) next.
  void EnterWithTabs(std::vector<uint16_t> newCounts = {}) {
    game->ChangeStage(MsgBoxStage::kStageId);
    Frames(1);
    Deliver(Tabs(std::move(newCounts)));
  }
  void ScrollToEnd() {
    MYUI::ListBoxAdv* list = Screen()->InfoListBoxAdv;
    // The layout has to run before MaxScrollY is read, since rows added by the last page change
    // the height. The frame afterwards lets the stage notice the new scroll position.
    list->Layout();
    list->SetScrollY(list->MaxScrollY);
    GameFrame();
  }
  // Looks among the direct children of one row. The tests use the result at once without checking
  // for null, so the row must exist and the name must match the layout.
  MYUI::Control* RowPart(size_t row, const char* name) {
    for (MYUI::Control* c : Screen()->InfoListBoxAdv->Items[row]->Children)
      if (c->name == name) return c;
    return nullptr;
  }

  MsgBoxStage* stage = nullptr;
  // Grows for the whole test in sending order, so tests compare its last entry or the change in
  // its size.
  std::vector<MessageRecord> sent;
};

TEST_F(MsgBoxTest, FirstEntryNamesTheTabsAndAsksForTheFirstPage) {
  game->ChangeStage(MsgBoxStage::kStageId);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_NE(sent[0].Body<FetchMsgBoxRequest>(), nullptr) << "137 first";
  Deliver(Tabs({3, 0, 2}));
  EXPECT_EQ(Screen()->Label6->Text, L"Challenges");
  EXPECT_EQ(Screen()->Label8->Text, L"Gifts");
  EXPECT_TRUE(Screen()->Label4->Visible);
  EXPECT_EQ(Screen()->Label4->Text, L"3");
  // The second tab's new count is 0, so its badge stays hidden instead of showing a zero.
  EXPECT_FALSE(Screen()->Label20->Visible);
  EXPECT_TRUE(Screen()->Picture2->Visible);
  // Kind 1, starting at message 0, 25 to a page. The tab list alone sets this off, with no touch
  // needed.
  EXPECT_EQ(PageRequests(), (std::vector<std::array<int, 3>>{{1, 0, 25}}));

  Deliver(Page(1, 40, Entries(25)));
  // The tab announced 3 new messages, so rows 0 to 2 carry the mark and row 3 is the first without
  // it.
  ASSERT_EQ(Screen()->InfoListBoxAdv->Items.size(), 25u);
  EXPECT_TRUE(RowPart(2, "Label20")->Visible) << "the first three rows are new";
  EXPECT_FALSE(RowPart(3, "Label20")->Visible);
  EXPECT_FALSE(Screen()->Label4->Visible) << "tab 0's badge goes";
  EXPECT_EQ(stage->GetTab(0).loaded, 25);
  EXPECT_EQ(stage->GetTab(0).total, 40);
}

// Paging is held back by two conditions: a request still unanswered, and a tab whose loaded count
// has reached its total. With 40 messages the requests start at 0 and 25, and after 25 + 15 = 40
// no third one follows.
TEST_F(MsgBoxTest, ScrollingNearTheEndAsksForTheNextPageOnce) {
  EnterWithTabs();
  ScrollToEnd();
  EXPECT_EQ(PageRequests().size(), 1u) << "busy with the first page";
  Deliver(Page(1, 40, Entries(25)));
  ScrollToEnd();
  // The next start equals the number of rows already loaded, so the pages neither overlap nor
  // leave a gap.
  EXPECT_EQ(PageRequests().back(), (std::array<int, 3>{1, 25, 25}));
  ScrollToEnd();
  EXPECT_EQ(PageRequests().size(), 2u) << "no second request before the answer";
  Deliver(Page(1, 40, Entries(15, 25)));
  EXPECT_EQ(Screen()->InfoListBoxAdv->Items.size(), 40u);
  ScrollToEnd();
  EXPECT_EQ(PageRequests().size(), 2u) << "complete";
}

// Button8, Button7 and Button3 are the first, second and third tab, with kinds 1, 2 and 3. The
// selected tab's button is disabled, which the Enable checks use to tell which tab is open.
TEST_F(MsgBoxTest, TabsShowTheirCacheAndAskUnlessComplete) {
  EnterWithTabs();
  Deliver(Page(1, 3, Entries(3)));
  ClearRecords();
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(stage->SelectedKind(), 2);
  EXPECT_FALSE(Screen()->Button7->Enable);
  EXPECT_TRUE(Screen()->Button8->Enable);
  EXPECT_EQ(PageRequests().back(), (std::array<int, 3>{2, 0, 25}));
  // Total 0 with no entries does not count as complete, so this tab will ask again on its next
  // visit, unlike the first tab with its 3 of 3.
  Deliver(Page(2, 0, {}));
  EXPECT_TRUE(Screen()->InfoListBoxAdv->Items.empty());
  // The count is taken before the tab switches, so the checks below measure only the requests
  // those switches cause.
  const size_t asked = PageRequests().size();
  ASSERT_TRUE(Press("Button8"));
  EXPECT_EQ(Screen()->InfoListBoxAdv->Items.size(), 3u) << "the cache at once";
  EXPECT_EQ(PageRequests().size(), asked) << "tab 0 is complete";
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(PageRequests().size(), asked + 1) << "an empty tab asks again each time";
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2, 2}));

  // A page of a kind no tab has is dropped, not cached under tab 0.
  Deliver(Page(9, 5, Entries(5)));
  EXPECT_EQ(stage->GetTab(0).messages.size(), 3u);
}

TEST_F(MsgBoxTest, RowsCutTheNameAndShowTheLocalTime) {
  EnterWithTabs();
  // The 120 wide letters take up the row by themselves, which forces the name beside them to be
  // shortened down towards its minimum width.
  const std::string longText(120, 'w');
  std::vector<MsgBoxEntryInfo> page = {Entry("Short", "Hi", 1, 1, 1772845500),
                                       Entry("AVeryLongSenderNameThatGoesOnAndOn", longText, 1, 1, 0)};
  // A name that fills its field without a terminator, cut mid-character.
  MsgBoxEntryInfo cut = Entry("x", "text");
  // The field is filled to its last byte, so reading the name must stop at the field's size and
  // not look for a zero.
  std::memset(cut.senderName, 'n', sizeof cut.senderName);
  cut.senderName[35] = '\xC3';
  cut.senderName[36] = '\xA9';
  // 0xE2 opens a three-byte UTF-8 sequence, but the 0xC3 after it is no continuation byte. The
  // conversion meets a broken character here and must still keep the letters before it.
  cut.senderName[34] = '\xE2';
  page.push_back(cut);
  Deliver(Page(1, 3, page));
  auto* time = static_cast<MYUI::Label*>(RowPart(0, "TimeTxt"));
  // 1772845500 is 01:05 UTC on 7 March 2026, shown eight hours ahead as 09:05. Month and day have
  // no leading zero, hours and minutes do. Time 0 becomes 08:00 by the same shift.
  EXPECT_EQ(time->Text, L"2026-3-7 09:05");
  auto* name = static_cast<MYUI::Label*>(RowPart(1, "UserNameTxt"));
  auto* text = static_cast<MYUI::Label*>(RowPart(1, "InfoTxt"));
  EXPECT_GE(text->CurrentSize.width, 900 - 100) << "the text alone is wide";
  EXPECT_EQ(name->Text.substr(name->Text.size() - 3), L"...");
  EXPECT_GE(name->CurrentSize.width, 100) << "never below 100";
  // The text starts where the name ends, so its position depends on the name's width after
  // shortening.
  EXPECT_EQ(text->Position.x, name->Position.x + name->CurrentSize.width);
  auto* third = static_cast<MYUI::Label*>(RowPart(2, "UserNameTxt"));
  EXPECT_EQ(third->Text.substr(0, 3), L"nnn");
  EXPECT_LE(third->Text.size(), 37u);
  EXPECT_EQ(MsgBoxUIImpl::FormatTime(0), L"1970-1-1 08:00");
}

TEST_F(MsgBoxTest, AMessageLeadsToRanksOrExplainsWhyNot) {
  GamePlay::SongCatalog::SetLevelCostSource([](const GamePlay::SongRecord* s, int32_t& price, int32_t& kind) {
    // The comma joins both assignments under the one condition, so songs other than 3 keep the
    // price and kind the caller passed in.
    if (s->songId == 3) price = 0, kind = 3;
  });
  // Song 1's hard chart is locked; song 2 has a record on its normal chart;
  // song 4 is hidden and not granted; song 7 needs privilege 1.
  std::vector<std::vector<std::string>> rows;
  for (int id : {1, 2, 3, 4, 7})
    rows.push_back(lbtest::CsvRow({.id = id, .key = static_cast<uint32_t>(id), .privilege = id == 7 ? 1 : 0,
                                   .hidden1 = id == 4, .lockTag = id == 1}));
  SetTableRows("vireo_song_client", rows);
  // Gives the player a record on song 2, the one that later sends the first message straight to
  // the ranks without an alert.
  GivePlayerSongs({.records = {Record(2, 2, 4)}});
  auto* config = GamePlay::GameConfig::GetInstance();
  EnterWithTabs();
  // Songs of the bundle's table: 7 needs privilege 1, 4 is hidden (inactive).
  Deliver(Page(1, 6, {Entry("A", "a", 2, 2), Entry("B", "b", 1, 3), Entry("C", "c", 3, 1), Entry("D", "d", 7, 1),
                      Entry("E", "e", 4, 1), Entry("F", "f", 1, 1)}));
  // index is the row's place in the page above, counted from 0. Row 0, the song with a record, is
  // left out because it raises no alert and is tried at the end.
  const struct {
    int index;
    std::string alert;  // empty: no alert
    int32_t id;
  } cases[] = {
      {1, "[] " + config->GetTableText(1100) + " <OK>", MsgBoxStage::kNoticeAlertId},
      {2, "[] " + config->GetTableText(1102) + " <OK>", MsgBoxStage::kNoticeAlertId},
      {3, "[] " + config->GetTableText(1086) + " <Not now> <Go>", MsgBoxStage::kActivityAlertId},
      {4, "[] " + config->GetTableText(1103) + " <OK>", MsgBoxStage::kNoticeAlertId},
      {5, "[] " + config->GetTableText(1104) + " <Not now> <Go>", MsgBoxStage::kPlayAlertId},
  };
  for (const auto& c : cases) {
    // Each message is opened directly by its index. Answering with button 0 declines the alert and
    // gives back its id, so the stage stays put for the next case.
    stage->OpenMessage(c.index);
    EXPECT_EQ(LastAlert(), c.alert) << c.index;
    EXPECT_EQ(AnswerAlert(0), c.id) << c.index;
  }
  // The chart in use before the first message is kept once. Row 1 selected another chart, yet the
  // later messages did not overwrite the saved 0 and 0.
  EXPECT_EQ(MsgBoxStage::pendingKeyMode, 0) << "the chart before the first challenge";
  EXPECT_EQ(MsgBoxStage::pendingDifficulty, 0);
  // The same message as the last case, now answered with the second button, Go, which opens the
  // song's info and fills the rank context from the entry.
  stage->OpenMessage(5);
  EXPECT_EQ(AnswerAlert(1), MsgBoxStage::kPlayAlertId);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  EXPECT_EQ(GamePlay::CurrentRankOpen().songId, 1);
  EXPECT_STREQ(GamePlay::CurrentRankOpen().playerKey, "key-F");
  EXPECT_EQ(GamePlay::CurrentRankOpen().callerStage, MsgBoxStage::kStageId);

  game->ChangeStage(MsgBoxStage::kStageId);
  Deliver(Tabs({}));
  Deliver(Page(1, 1, {Entry("A", "a", 2, 2)}));
  // Comparing the number of alerts before and after shows that the jump to the ranks asked
  // nothing.
  const size_t shown = alerts.shown.size();
  stage->OpenMessage(0);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank) << "a record on that chart: the ranks";
  EXPECT_EQ(alerts.shown.size(), shown);
  // Key 2 selects difficulty 1, since the keys count from 1 and difficulties from 0.
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 1);
}

TEST_F(MsgBoxTest, TheAnswerTabAndBadChartKeys) {
  EnterWithTabs();
  ASSERT_TRUE(Press("Button3"));
  // Key 4 lies just past the three charts of the first key mode. Both entries must be ignored
  // without touching the current chart.
  Deliver(Page(3, 2, {Entry("A", "a", 1, 16), Entry("B", "b", 1, 4)}));
  const size_t shown = alerts.shown.size();
  stage->OpenMessage(0);
  stage->OpenMessage(1);
  EXPECT_EQ(alerts.shown.size(), shown) << "keys 16 and 4 name no chart";
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 0);
  // The second page is appended to the two rows already there, so its single entry is opened as
  // index 2. On this tab the question uses text 1105, where the first tab uses 1104.
  Deliver(Page(3, 3, {Entry("C", "c", 1, 1)}));
  stage->OpenMessage(2);
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1105) + " <Not now> <Go>");
}

TEST_F(MsgBoxTest, BackReturnsToTheSongsWithTheHandOver) {
  EnterWithTabs();
  Deliver(Page(1, 1, {Entry("F", "f", 1, 12)}));
  // Key 12 switches the chart to key mode 2. Declining the alert does not switch it back, so the
  // earlier mode survives only in the pending pair.
  stage->OpenMessage(0);
  AnswerAlert(0);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 2);
  // Clears the sounds made so far, so that the back button's sound can be checked alone.
  ClearRecords();
  Frames(1);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
  EXPECT_EQ(MsgBoxStage::pendingKeyMode, 0) << "left for the song selection to take";
}

TEST_F(MsgBoxTest, Picture) {
  EnterWithTabs({2, 0, 1});
  Deliver(Page(1, 3, {Entry("Mira", "Beat my score on First Light!"), Entry("Jonas", "Your turn!", 2, 2, 1772800000),
                      Entry("Tove", "Six keys, no misses.", 1, 11, 1772700000)}));
  Frames(2);
  SaveScreen("msg_box");
  // The band, the three tabs and the list apart; in each row its name, its
  // text and its time drawn side by side, none over another.
  EXPECT_TRUE(DrawnApart(Screen(), {"Button1", "Label3", "Label1", "Label6", "Label7", "Label8", "InfoListBoxAdv"}));
  EXPECT_TRUE(DrawnApart(Screen(), {"Button8", "Button7", "Button3"})) << "the tabs under their names";
  ASSERT_EQ(Screen()->InfoListBoxAdv->Items.size(), 3u);
  // Each row is checked on its own, because the same part names occur in every row.
  for (MYUI::Control* row : Screen()->InfoListBoxAdv->Items)
    EXPECT_TRUE(DrawnApart(row, {"UserNameTxt", "InfoTxt", "TimeTxt"}));
}

}  // namespace
