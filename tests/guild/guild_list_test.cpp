// The guild list (stage 60) and the create and change popup through the
// shipped layouts: the areas, the rows of a list answer, picking a guild,
// applying and withdrawing, searching, creating a guild and the
// membership alerts, the change popup's requests, and the pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_creat_ui.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_list_stage.h"
#include "guild/guild_list_ui.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/utf8.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/keyboard_focus.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildKey;
using GamePlay::GuildListStage;
namespace StageId = GamePlay::StageId;

// Expected texts are looked up in the same table the game uses, so the tests do not depend on the
// wording. Controls hold wide text, alerts hold narrow text, hence the two forms.
std::wstring TextW(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// Looks at direct children and returns the first match, or null. Most callers use the result
// without a check, so a part renamed in the layout shows up as a crash in the test.
MYUI::Control* Part(MYUI::Control* item, const char* name) {
  for (MYUI::Control* c : item->Children)
    if (c->name == name) return c;
  return nullptr;
}

// Builds values that can be told apart by i: Entry(3) has id 103, level 4, activity 1003 and the
// name "100% Club 3 %s". The doubled percent signs leave real ones in the texts, so a screen that
// used a name or notice as a format would show something else.
GuildInfo Entry(int i) {
  GuildInfo g;
  g.guildId = LongId{0, static_cast<uint32_t>(100 + i)};
  std::snprintf(g.guildName, sizeof g.guildName, "100%% Club %d %%s", i);
  g.level = static_cast<uint32_t>(i + 1);
  g.activity = static_cast<uint32_t>(1000 + i);
  g.memberCount = 4;
  g.memberLimit = 20;
  std::snprintf(g.leaderName, sizeof g.leaderName, "Leader %d", i);
  std::snprintf(g.announcement, sizeof g.announcement, "Notice %d: 50%% %%d", i);
  return g;
}

// The guilds are filled in even when the result is a refusal, so the screen has to look at the
// result before the list.
FetchGuildListResponse List(int n, uint16_t result = 0) {
  FetchGuildListResponse a;
  a.result = result;
  for (int i = 0; i < n; ++i) a.guilds.push_back(Entry(i));
  a.guildCount = static_cast<uint16_t>(n);
  return a;
}

FindGuildResponse Found(const GuildInfo& guild, uint16_t result = 0) {
  FindGuildResponse a;
  a.result = result;
  a.guild = guild;
  return a;
}

// The first word of the id stays 0, and the second is enough to tell the guilds of these tests
// apart.
template <class Body>
Body WithId(uint16_t result, uint32_t second) {
  Body b;
  b.result = result;
  b.guildId = LongId{0, second};
  return b;
}

// A request as sent, with the values the guild requests carry.
struct Sent {
  // The defaults stand for "not carried": area -1, guild 0, empty text. An expectation such as
  // {506} therefore also states that the request brought none of these values.
  Sent(int32_t sub, int32_t area = -1, uint32_t guild = 0, std::string text = {})
      : sub(sub), area(area), guild(guild), text(std::move(text)) {}
  int32_t sub;
  int32_t area;
  uint32_t guild;
  std::string text;
  // Compares all four fields, so whole lists of requests can be checked at once, order and
  // unexpected values included.
  bool operator==(const Sent&) const = default;
};

class GuildListTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    // The store registers before any stage, as the start-up makes it.
    GuildDataManager::GetInstance()->Reset();
    ScreenTest::SetUp();
    // A skip in the base class ends just the base's SetUp, not this one, so the rest has to be
    // left out by hand.
    if (IsSkipped()) return;
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) { Record(r); });
    // The list's tests leave for these two stages, so they must exist before ChangeStage or an
    // alert asks for them.
    for (int id : {StageId::kMainPage, StageId::kMyGuild}) AddStage(id);
    stage = new GuildListStage(game.get());
    game->AddStage(stage);
  }
  void TearDown() override {
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::TearDown();
  }

  // Body<T>() gives null when the record holds another type, so at most one of the branches fills
  // in values. Requests without a branch, such as 506 and 516, are kept with their sub id alone.
  void Record(const MessageRecord& r) {
    Sent s{r.subId};
    if (const auto* b = r.Body<FetchGuildListRequest>()) s.area = b->area;
    if (const auto* b = r.Body<GuildApplyRequest>()) s.guild = b->guildId.word2;
    if (const auto* b = r.Body<GuildApplyCancelRequest>()) s.guild = b->guildId.word2;
    if (const auto* b = r.Body<FindGuildRequest>()) s.text = b->text;
    if (const auto* b = r.Body<CreateGuildRequest>()) {
      s.text = b->guildName;
      s.area = b->area;
    }
    if (const auto* b = r.Body<ModifyGuildRequest>()) {
      s.text = b->guildName;
      // The guild field is borrowed for the area flag: 1 means the request carries an area, 0 that
      // it does not. The area itself is read just when the flag is set.
      s.guild = b->hasArea;
      s.area = b->hasArea ? b->area[0] : -1;
    }
    sent.push_back(s);
  }

  void Enter() {
    game->ChangeStage(GuildListStage::kStageId);
    Frames(2);
  }
  GuildListUIImpl* Screen() { return stage->GetScreen(); }
  // Sends the answer along the game's own delivery route, so the store and the stage both see it,
  // and then runs a frame so the screen has caught up before the checks.
  template <class Body>
  void Answer(const Body& body) {
    Deliver(SubMessage(Body::kId, body));
    Frames(1);
  }
  int CountSound(int id) const {
    int n = 0;
    for (int s : Sounds()) n += s == id ? 1 : 0;
    return n;
  }
  // Gives an empty string when nothing was shown, so a test can compare without checking first. An
  // alert reads as its title in brackets, the text, then the button, as in "[] text <OK>".
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  // Confirms the newest alert as the player would; its id.
  int32_t ConfirmAlert() {
    // The click is made first, then the id is noted, and the frame runs last, so the returned id
    // belongs to the confirmed alert even if handling it changes the stage or raises another.
    NativeAlert::OnMsgBoxClick(0);
    const int32_t id = game->currentAlertId;
    Frames(1);
    return id;
  }
  // Uses at(), so a row that is missing throws instead of reading past the list.
  MYUI::Control* Row(size_t i) { return Screen()->ListBoxGuild->Items.at(i); }
  // A finger on a control's centre that moves `dy` before it lets go.
  void Drag(MYUI::Control* c, int dy) {
    // The way is split into four moves with a frame after each, so the list sees a finger
    // travelling and not a jump. Multiplying before dividing keeps the steps exact: -200 gives
    // -50, -100, -150 and -200.
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    screen_.HandleTouch(at.x, at.y, 0, 1);
    GameFrame();
    for (int step = 1; step <= 4; ++step) {
      screen_.HandleTouch(at.x, at.y + dy * step / 4, 4, 1);
      GameFrame();
    }
    screen_.HandleTouch(at.x, at.y + dy, 2, 1);
    GameFrame();
  }
  // Taps by position, for cases where a name is not enough, since the rows of a list share the
  // names of their parts.
  void TapControl(MYUI::Control* c) {
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    Tap(at.x, at.y);
  }
  // The popup's name box given a text through the keyboard bridge, which
  // is closed again.
  void TypeName(GuildCreatUIImpl* popup, const std::string& utf8) {
    // The focus comes first because the bridge passes text to the focused box. The text given is
    // the whole new content, not an addition, so a second call replaces the first.
    KeyboardFocus::GetInstance()->SetFocus(popup->EditBoxGuildName);
    KeyboardFocus::GetInstance()->OnTextChanged(Utf8ToWString(utf8));
    KeyboardFocus::GetInstance()->CloseKeyboard();
    Frames(1);
  }

  GuildListStage* stage = nullptr;
  // Grows over the whole test. Tests clear it just before the step they look at.
  std::vector<Sent> sent;
};

// [SECTION] Areas and the list

TEST_F(GuildListTest, AreasComeFromTheTableAndTheFirstStaysChosen) {
  // The rows are set before entering because the screen builds its area list from them. Of the
  // four, 0 is left out and 300 is above 255, the most one byte can hold; 7 and 2 stay in table
  // order, so 7 is the first choice.
  SetTableRows("vireo.area_client",
               {{"0", "All areas", "0"}, {"300", "Too wide", "0"}, {"7", "Seven %s", "0"}, {"2", "East", "0"}});
  // A leftover application is planted to show that entering the list empties the store's
  // applications before asking for them again.
  GuildDataManager::GetInstance()->appliedGuilds = {GuildKey{{0, 9}}};
  Enter();
  EXPECT_EQ(sent, (std::vector<Sent>{{528, 7}, {506}})) << "the first usable area, then the applications";
  EXPECT_TRUE(GuildDataManager::GetInstance()->appliedGuilds.empty()) << "refilled by the answer to 506";
  std::vector<int32_t> areas;
  for (MYUI::Control* item : Screen()->ListBoxAdvArea->Items) areas.push_back(item->UserValue);
  EXPECT_EQ(areas, (std::vector<int32_t>{7, 2})) << "no row 0, no id that cannot travel as one byte";
  EXPECT_EQ(Screen()->ButtonArea->Text, L"Seven %s") << "an area name is never a format";

  sent.clear();
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  ASSERT_TRUE(Screen()->PanelArea->Visible);
  // Cleared after the panel was opened, so the sound of opening it is not counted and just the
  // pick's 3 remains.
  ClearRecords();
  TapControl(Screen()->ListBoxAdvArea->Items[1]);
  EXPECT_EQ(sent, (std::vector<Sent>{{528, 2}}));
  EXPECT_FALSE(Screen()->PanelArea->Visible);
  EXPECT_EQ(Screen()->ButtonArea->Text, L"East");
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));

  sent.clear();
  // Cleared before the panel is opened this time, so both sounds are expected: 2 for the button
  // and 3 for the pick.
  ClearRecords();
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  TapControl(Screen()->ListBoxAdvArea->Items[1]);
  EXPECT_TRUE(sent.empty()) << "the same area again asks nothing";
  EXPECT_FALSE(Screen()->PanelArea->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 3}));

  // Area 2 must be asked for on return. A screen that chose afresh would ask for 7, the first
  // usable row.
  game->ChangeStage(StageId::kMainPage);
  sent.clear();
  Enter();
  EXPECT_EQ(sent, (std::vector<Sent>{{528, 2}, {506}})) << "the area chosen stays for the process";
}

TEST_F(GuildListTest, AListAnswerShowsAtLeastFiveRows) {
  Enter();
  // The row count is the number of guilds but at least five. Going from 20 back to 4 also checks
  // that old rows are removed: 16 guild rows go and one empty row is added.
  const struct {
    int guilds;
    size_t rows;
  } cases[] = {{0, 5}, {3, 5}, {20, 20}, {4, 5}, {5, 5}};
  for (const auto& c : cases) {
    Answer(List(c.guilds));
    ASSERT_EQ(Screen()->ListBoxGuild->Items.size(), c.rows) << c.guilds;
    int withGuild = 0;
    for (size_t i = 0; i < c.rows; ++i) {
      // A row shows its name exactly when a guild belongs to it, so counting the visible names
      // must give the number of guilds sent.
      const bool shown = Part(Row(i), "LabelName")->Visible;
      EXPECT_EQ(shown, Screen()->GuildOfRow(Row(i)) != nullptr) << c.guilds << " row " << i;
      withGuild += shown ? 1 : 0;
    }
    EXPECT_EQ(withGuild, c.guilds);
    EXPECT_FALSE(Part(Screen(), "picCrown")->Visible) << "no guild chosen: no crown without a leader's name";
  }
  // The last case sent five guilds, so row 0 now holds Entry(0) with its 4 of 20 members and
  // activity 1000.
  auto* name = static_cast<MYUI::Label*>(Part(Row(0), "LabelName"));
  EXPECT_EQ(name->Text, L"100% Club 0 %s");
  EXPECT_EQ(static_cast<MYUI::Label*>(Part(Row(0), "LabelNum"))->Text, L"4/20");
  EXPECT_EQ(static_cast<MYUI::Label*>(Part(Row(0), "LabelActive"))->Text, L"1000");

  Answer(List(2, 1));
  EXPECT_EQ(Screen()->ListBoxGuild->Items.size(), 5u) << "a refused list changes nothing";
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(1) + " <" +
                             Text(TextId::kMessageOk) + ">");
}

TEST_F(GuildListTest, PickingARowShowsItsGuildAndADragPicksNothing) {
  Enter();
  Answer(List(20));
  ClearRecords();
  // All the rows have a LabelName; the press lands on the one in the first row. The chosen row
  // swaps its background from PictureBG0 to PictureBG1.
  ASSERT_TRUE(Press("LabelName"));
  EXPECT_TRUE(Part(Row(0), "PictureBG1")->Visible);
  EXPECT_FALSE(Part(Row(0), "PictureBG0")->Visible);
  EXPECT_FALSE(Part(Row(1), "PictureBG1")->Visible);
  EXPECT_EQ(Screen()->LabelCaptainName->Text, L"Leader 0");
  EXPECT_TRUE(Part(Screen(), "picCrown")->Visible);
  EXPECT_EQ(Screen()->LabelAnnoucement->Text, L"Notice 0: 50% %d");
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildApply));
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));

  ClearRecords();
  // The drag starts on the third row. If letting go counted as a tap, the choice would move from
  // guild 100 to 102.
  Drag(Row(2), -200);
  EXPECT_EQ(Screen()->SelectedGuild()->guildId, (GuildKey{{0, 100}})) << "a drag never picks";
  EXPECT_TRUE(Sounds().empty());

  // One guild leaves rows 1 to 4 empty, so row 3 has nothing to pick. It answers with sound 2
  // where a pick gives 3, and the earlier choice stays.
  Answer(List(1));
  ClearRecords();
  TapControl(Row(3));
  EXPECT_EQ(Sounds(), (std::vector<int>{2})) << "an empty row only sounds";
  EXPECT_EQ(Screen()->SelectedGuild()->guildId, (GuildKey{{0, 100}}));
}

TEST_F(GuildListTest, ALongLeaderNameIsFittedAndEmptyRowsPickNothing) {
  Enter();
  FetchGuildListResponse list = List(1);
  // Replaces the short "Leader 0" with a name too wide for the label, which must then end in three
  // dots. snprintf keeps the text within the field and terminated.
  std::snprintf(list.guilds[0].leaderName, sizeof list.guilds[0].leaderName, "%s",
                "Averyverylongleadername Surname");
  Answer(list);
  ASSERT_TRUE(Press("LabelName"));
  const std::wstring shown = Screen()->LabelCaptainName->Text;
  EXPECT_LT(shown.size(), 40u);
  EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
}

// [SECTION] Applying, withdrawing, searching

TEST_F(GuildListTest, ApplyAndWithdrawFollowTheStore) {
  Enter();
  Answer(List(3));
  // Drops the requests made on entering, so that an empty list below means the grey button sent
  // nothing.
  sent.clear();
  // No guild picked: the panel says how to pick one and Apply stays grey.
  EXPECT_FALSE(Screen()->ButtonApply->Enable);
  EXPECT_TRUE(Part(Screen(), "lblPickHint")->Visible);
  EXPECT_FALSE(Screen()->LabelAnnoucementDesc->Visible);
  alerts.shown.clear();
  ASSERT_TRUE(Press("ButtonApply"));
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(sent.empty());

  // Row 1 holds Entry(1), which is guild 101 in the requests and answers below.
  TapControl(Row(1));
  EXPECT_TRUE(Screen()->ButtonApply->Enable);
  EXPECT_FALSE(Part(Screen(), "lblPickHint")->Visible);
  EXPECT_TRUE(Screen()->LabelAnnoucementDesc->Visible);
  ASSERT_TRUE(Press("ButtonApply"));
  EXPECT_EQ(sent, (std::vector<Sent>{{504, -1, 101}}));
  Answer(WithId<GuildApplyResponse>(0, 101));
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildWithdraw)) << "the store took the answer first";
  // The "application sent" box is held back for a while, since an open guild may take the player
  // at once and make it pointless. One step past the delay brings it up.
  stage->Update(GuildListStage::kAppliedBoxDelayMs + 1);  // no guild told meanwhile
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildApplied) + " <" + Text(TextId::kMessageOk) + ">");

  // Another area and a search keep the choice and what it shows.
  Answer(List(0));
  // The search brings guild 107 with "Leader 7". The panel must still show the guild picked
  // before, although its row is no longer in the list.
  Answer(Found(Entry(7)));
  EXPECT_EQ(Screen()->LabelCaptainName->Text, L"Leader 1");
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildWithdraw));

  // The store forgets everything; the choice is a copy of its own.
  GuildDataManager::GetInstance()->Reset();
  // The reset did not come from a server answer, so the screen has to be told to read the store
  // again.
  Screen()->RefreshSelectedGuild();
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildApply));
  // Put straight into the store. The press has to send 508 and not 504, which shows that the
  // choice between applying and withdrawing follows the store at the time of the press.
  GuildDataManager::GetInstance()->AddAppliedGuild(GuildKey{{0, 101}});
  sent.clear();
  ASSERT_TRUE(Press("ButtonApply"));
  EXPECT_EQ(sent, (std::vector<Sent>{{508, -1, 101}})) << "applied: the press withdraws";
  Answer(WithId<GuildApplyCancelResponse>(0, 101));
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildApply));
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildApplicationWithdrawn) + " <" + Text(TextId::kMessageOk) + ">");

  Answer(WithId<GuildApplyResponse>(5028, 101));
  EXPECT_EQ(Screen()->ButtonApply->Text, TextW(TextId::kGuildApply)) << "a refusal changes nothing";

  // From here the player is a member. The press must send nothing and raise the membership alert,
  // whose confirmation leads to the player's guild.
  GuildDataManager::GetInstance()->details.guildId = GuildKey{{0, 55}};
  sent.clear();
  ASSERT_TRUE(Press("ButtonApply"));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildMembershipChanged) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_EQ(ConfirmAlert(), GuildDataManager::kHasGuildAlert);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMyGuild) << "confirmed with a guild: the player's guild";
}

// An open guild takes the player at once: its answer (505) is followed by
// the player's guild (517), and the list goes on to the guild's screen
// without the "application sent" box. A guild told without an application
// of this visit (or a refusal) moves nothing.
TEST_F(GuildListTest, AGuildThatTakesThePlayerLeadsToItsScreen) {
  Enter();
  Answer(List(3));
  FetchMyGuildInfoResponse mine;
  mine.guildId = LongId{0, 101};
  Answer(mine);
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildList) << "no application: nothing moves";
  // The guild just told is forgotten again. As a member the player could not apply, and the press
  // below would raise an alert.
  GuildDataManager::GetInstance()->Reset();

  TapControl(Row(1));
  ASSERT_TRUE(Press("ButtonApply"));
  NativeAlert::ResetForTesting();
  Answer(WithId<GuildApplyResponse>(0, 101));
  // An answer saying "no guild" after the application must be taken as still waiting, not as the
  // end of the wait.
  FetchMyGuildInfoResponse none;
  none.result = ErrorId::kGuildNone;
  Answer(none);
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildList) << "applied, not yet taken";
  // The same answer that moved nothing at the start now changes the stage, because an application
  // was made during this visit.
  Answer(mine);
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMyGuild);
  EXPECT_EQ(LastAlert(), "") << "taken in: no application box";
}

TEST_F(GuildListTest, SearchFindsOneGuildOrKeepsTheList) {
  Enter();
  Answer(List(6));
  sent.clear();
  // The search box is still empty, so the press asks for the list of the chosen area with 528
  // instead of searching with 530.
  ASSERT_TRUE(Press("ButtonSearch"));
  EXPECT_EQ(sent, (std::vector<Sent>{{528, 1}})) << "an empty search reloads the area";

  Screen()->EditBoxSearch->SetText(L"100% Club 3 %s");
  sent.clear();
  ASSERT_TRUE(Press("ButtonSearch"));
  EXPECT_EQ(sent, (std::vector<Sent>{{530, -1, 0, "100% Club 3 %s"}}));
  Answer(Found(Entry(3)));
  ASSERT_EQ(Screen()->ListBoxGuild->Items.size(), 1u) << "one row, no empty rows";
  // A search result belongs to no area, so none of the area items may stay marked as chosen.
  for (MYUI::Control* item : Screen()->ListBoxAdvArea->Items) EXPECT_FALSE(Part(item, "PictureSelect")->Visible);

  // The refusal still carries Entry(4). The row must keep Entry(3), which shows that the guild in
  // a failed answer is ignored.
  Answer(Found(Entry(4), 5026));
  EXPECT_EQ(Screen()->ListBoxGuild->Items.size(), 1u) << "nothing found keeps the list";
  EXPECT_EQ(Screen()->GuildOfRow(Row(0))->name, "100% Club 3 %s");
  EXPECT_NE(LastAlert().find(GamePlay::GameConfig::GetInstance()->GetErrorText(5026)), std::string::npos);
}

// [SECTION] Creating a guild

TEST_F(GuildListTest, CreatingAGuildLeadsToTheNewGuild) {
  Enter();
  ClearRecords();
  // The popup is made when it is first needed, so it is fetched after the press and a frame.
  ASSERT_TRUE(Press("ButtonCreat"));
  Frames(1);
  GuildCreatUIImpl* popup = stage->GetCreatePopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible);
  EXPECT_EQ(popup->ButtonArea->Text, TextW(TextId::kGuildChooseArea));
  EXPECT_EQ(popup->ListBoxAdvArea->Items.size(), 4u) << "the shipped areas: no row 0, none for a newer version";
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));

  sent.clear();
  // The popup's button has the same name as the one on the list behind it. With the popup open,
  // the press reaches the popup's button.
  ASSERT_TRUE(Press("ButtonCreat"));
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildNameEmpty) + " <" + Text(TextId::kMessageOk) + ">")
      << "an empty name is told first, even without an area";
  TypeName(popup, "Night Lanes");
  EXPECT_TRUE(popup->LabelNameTip->Visible == false);
  // The name is now there, so the next missing thing is told. The checks run in the order name,
  // then area, and nothing is sent until both are given.
  ASSERT_TRUE(Press("ButtonCreat"));
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildNoArea) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_TRUE(sent.empty());

  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  ClearRecords();
  // Picks the first item of the popup's area list, which is area 1. Unlike on the list screen,
  // choosing an area here sends no request of its own.
  ASSERT_TRUE(Press("LabelArea"));
  EXPECT_EQ(popup->ChosenArea(), 1u);
  EXPECT_FALSE(popup->PanelArea->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
  EXPECT_TRUE(sent.empty()) << "an area goes out with the request";
  ASSERT_TRUE(Press("ButtonCreat"));
  EXPECT_EQ(sent, (std::vector<Sent>{{502, 1, 0, "Night Lanes"}}));

  CreateGuildResponse taken;
  taken.result = 5027;
  Answer(taken);
  EXPECT_TRUE(popup->Visible) << "a refusal keeps the popup and its input";
  EXPECT_EQ(popup->EditBoxGuildName->Text, L"Night Lanes");

  sent.clear();
  // Success closes the popup and asks for the player's guild with 516, because the details come
  // from that answer and not from this one.
  Answer(WithId<CreateGuildResponse>(0, 900));
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(sent, (std::vector<Sent>{{516}}));
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildCreated) + " <" + Text(TextId::kMessageOk) + ">");

  sent.clear();
  // The alert looks at the store when it is confirmed. The guild's details are still missing, so
  // the player stays on the list and 516 is sent once more.
  EXPECT_EQ(ConfirmAlert(), GuildDataManager::kHasGuildAlert);
  EXPECT_EQ(game->GetCurrentStageId(), GuildListStage::kStageId) << "the guild has not arrived yet";
  EXPECT_EQ(sent, (std::vector<Sent>{{516}}));
  FetchMyGuildInfoResponse mine;
  mine.guildId = LongId{0, 900};
  Answer(mine);
  // The same alert is raised by hand after the details have arrived. Now its confirmation finds a
  // guild and changes the stage.
  ShowAlertWithId(GuildDataManager::kHasGuildAlert, "", "again", "OK");
  ConfirmAlert();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMyGuild);
}

TEST_F(GuildListTest, MembershipAlertsOnTheList) {
  Enter();
  GuildDataManager::GetInstance()->details.guildId = GuildKey{{0, 5}};
  sent.clear();
  ASSERT_TRUE(Press("ButtonCreat"));
  Frames(1);
  // Null because the popup is not even created for a member; the press ends in the membership
  // alert.
  EXPECT_EQ(stage->GetCreatePopup(), nullptr) << "a member opens no create popup";
  EXPECT_EQ(ConfirmAlert(), GuildDataManager::kHasGuildAlert);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMyGuild);

  // Alert 54 without a guild enters the list again, which reloads it.
  GuildDataManager::GetInstance()->Reset();
  Enter();
  ShowAlertWithId(GuildDataManager::kNoGuildAlert, "", "gone", "OK");
  // Cleared after entering, so the two requests below can come just from the list being entered
  // again by the alert.
  sent.clear();
  ConfirmAlert();
  EXPECT_EQ(game->GetCurrentStageId(), GuildListStage::kStageId);
  EXPECT_EQ(sent, (std::vector<Sent>{{528, 1}, {506}}));
}

TEST_F(GuildListTest, AMemberIsStoppedAndLeavingClosesThePopup) {
  Enter();
  Answer(List(2));
  ASSERT_TRUE(Press("ButtonCreat"));
  Frames(1);
  GuildCreatUIImpl* popup = stage->GetCreatePopup();
  ASSERT_NE(popup, nullptr);
  // Name and area are both filled in, so that membership is the one thing left that can stop the
  // request.
  TypeName(popup, "Owls");
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  ASSERT_TRUE(Press("LabelArea"));

  // The player joined a guild meanwhile: nothing goes out.
  GuildDataManager::GetInstance()->details.guildId = GuildKey{{0, 5}};
  sent.clear();
  ASSERT_TRUE(Press("ButtonCreat"));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildMembershipChanged) + " <" + Text(TextId::kMessageOk) + ">");
  NativeAlert::ResetForTesting();
  // Show checks membership by itself, apart from the button on the list, and clears the earlier
  // name and area.
  popup->Show();
  EXPECT_TRUE(popup->Visible) << "shown all the same, under the alert";
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildMembershipChanged) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_TRUE(popup->EditBoxGuildName->Text.empty()) << "every opening starts clean";
  EXPECT_EQ(popup->ChosenArea(), 0u);

  game->ChangeStage(StageId::kMainPage);
  EXPECT_FALSE(popup->Visible);
  EXPECT_FALSE(Screen()->Visible);
  // Off the screen, answers still speak but leave the hidden list alone.
  GuildDataManager::GetInstance()->Reset();
  // Nine guilds would make nine rows. The five from the earlier List(2) show that the hidden list
  // was not rebuilt.
  Answer(List(9));
  Answer(WithId<GuildApplyResponse>(0, 100));
  EXPECT_EQ(Screen()->ListBoxGuild->Items.size(), 5u);
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildApplied) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_TRUE(GuildDataManager::GetInstance()->IsApplied(GuildKey{{0, 100}}));
}

TEST_F(GuildListTest, TheNameBoxKeepsWholeCharactersWithinTheServersBytes) {
  Enter();
  ASSERT_TRUE(Press("ButtonCreat"));
  Frames(1);
  GuildCreatUIImpl* popup = stage->GetCreatePopup();
  ASSERT_NE(popup, nullptr);
  // One letter of 1 byte and 25 characters of 3 bytes make 76 bytes. Twenty of them end at 1 + 60
  // = 61, and one more would need 64. The leading letter shifts the boundaries, so a cut that
  // ignored characters could split one.
  std::string stars = "a";
  for (int i = 0; i < 25; ++i) stars += "\xe6\x98\x9f";
  TypeName(popup, stars);
  EXPECT_EQ(WStringToUtf8(popup->EditBoxGuildName->Text), stars.substr(0, 61)) << "20 whole characters after the a";
  TypeName(popup, "Owls");
  EXPECT_EQ(popup->EditBoxGuildName->Text, L"Owls");
}

// [SECTION] The change popup

TEST_F(GuildListTest, TheChangePopupSendsOnlyWhatChanged) {
  // The popup is made without its stage here, so the test calls Init itself before the first Show.
  MyGuildModifyUIImpl* popup = MyGuildModifyUIImpl::CreatePopup();
  ASSERT_NE(popup, nullptr);
  popup->Init();
  EXPECT_EQ(popup->LabelTitle->Text, TextW(TextId::kGuildChangeTitle));
  EXPECT_EQ(popup->LabelGuildTip->Text, TextW(TextId::kGuildChangeTip));

  popup->Show();
  EXPECT_EQ(ConfirmAlert(), GuildDataManager::kNoGuildAlert) << "no guild to change";
  TypeName(popup, "Owls");
  // The store has no guild and so no area to start from. The missing area is told before the
  // missing membership; the end of this test chooses an area and gets the other alert.
  popup->Submit();
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildNoArea) + " <" + Text(TextId::kMessageOk) + ">");

  // A reference into the store itself, so what is set here is what the popup reads at its next
  // Show.
  GamePlay::GuildDetailInfo& mine = GuildDataManager::GetInstance()->details;
  mine.guildId = GuildKey{{0, 5}};
  mine.name = "Owls";
  mine.area = 2;
  // The area is an index into the popup's list, and the ids there start at 1: item 2 sends area 3,
  // item 0 sends area 1. In the expected requests the third value is the flag for a carried area.
  // An unchanged guild sends nothing and closes the popup; a change leaves it open for the answer.
  const struct {
    const char* what;
    const char* name;
    int area;  // the item picked, -1: none
    std::vector<Sent> want;
    bool stays;
  } cases[] = {
      {"nothing changed", "Owls", -1, {}, false},
      {"the area only", "Owls", 2, {{518, 2 + 1, 1, ""}}, true},
      {"the name only", "Night Owls", -1, {{518, -1, 0, "Night Owls"}}, true},
      {"both", "Night Owls", 0, {{518, 1, 1, "Night Owls"}}, true},
  };
  for (const auto& c : cases) {
    // No answer is delivered in this loop, so the store keeps "Owls" and area 2, and each opening
    // must start from them and not from the input of the case before.
    popup->Show();
    Frames(1);
    EXPECT_EQ(popup->EditBoxGuildName->Text, L"Owls") << c.what;
    EXPECT_EQ(popup->ChosenArea(), 2u) << c.what;
    EXPECT_EQ(popup->ButtonArea->Text, L"East") << c.what;
    TypeName(popup, c.name);
    if (c.area >= 0) {
      TapControl(popup->ButtonArea);
      Frames(1);
      TapControl(popup->ListBoxAdvArea->Items.at(static_cast<size_t>(c.area)));
    }
    sent.clear();
    TapControl(popup->ButtonCreat);
    EXPECT_EQ(sent, c.want) << c.what;
    EXPECT_EQ(popup->Visible, c.stays) << c.what;
  }

  // With both words zero the player has no guild. Name and area are given again below, so that
  // just the membership check can refuse.
  mine.guildId = GuildKey{};
  popup->Show();
  ConfirmAlert();
  TypeName(popup, "Owls");
  TapControl(popup->ButtonArea);
  Frames(1);
  TapControl(popup->ListBoxAdvArea->Items.at(0));
  sent.clear();
  TapControl(popup->ButtonCreat);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kGuildNotMember) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_EQ(ConfirmAlert(), GuildDataManager::kNoGuildAlert);
}

// [SECTION] Pictures

TEST_F(GuildListTest, PictureOfTheListAndTheCreatePopup) {
  Enter();
  Answer(List(6));
  // A guild is picked first because the announcement heading is hidden without one, and the
  // picture should show the panel filled.
  ASSERT_TRUE(Press("LabelName"));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonBack", "EditBoxSearch", "ButtonSearch", "ButtonArea", "LabelTitleName",
                                    "LabelTitleActive", "LabelTitleLevel", "LabelTitleNum", "ListBoxGuild",
                                    "ButtonCreat", "LabelCaptainName", "LabelAnnoucementDesc", "LabelAnnoucement",
                                    "ButtonApply"}));
  SaveScreen("guild_list");

  ASSERT_TRUE(Press("ButtonArea"));
  Frames(2);
  SaveScreen("guild_list_areas");
  ASSERT_TRUE(Press("ButtonArea"));

  ASSERT_TRUE(Press("ButtonCreat"));
  // The frames let the popup be drawn before its parts are compared and the picture is saved.
  Frames(2);
  GuildCreatUIImpl* popup = stage->GetCreatePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(DrawnApart(popup, {"LabelTitle", "ButtonClose", "LabelNameDesc", "EditBoxGuildName", "LabelAreaDesc",
                                 "ButtonArea", "LabelGuildTip", "ButtonCancel", "ButtonCreat"}));
  SaveScreen("guild_create");
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(2);
  SaveScreen("guild_create_areas");
  // Leaves just the sound of the close button, 3, to be checked.
  ClearRecords();
  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
}

}  // namespace
