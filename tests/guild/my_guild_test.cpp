// The player's guild (stage 61) as the player meets it: the stage and its
// panels, the notice, the detail panel with its rank and rules, the
// activities with their locks, and the member list with every role's
// operations and the server's answers to them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/task_msg.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_creat_ui.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_task_msg.h"
#include "guild/my_guild_activity.h"
#include "guild/my_guild_detail.h"
#include "guild/my_guild_member.h"
#include "guild/my_guild_stage.h"
#include "guild/my_guild_ui.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "screens/floor_detail/floor_detail.h"
#include "support/longest_texts.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"

using GamePlay::GuildDataManager;
using GamePlay::GuildDetailInfo;
using GamePlay::MyGuildStage;
namespace StageId = GamePlay::StageId;

namespace {

// Every task message of the guild panels, by type name, as it was sent.
class TaskLog : public GamePlay::IMsgReciever {
 public:
  // Keeps the type name and not the pointer, because a sender may pass a message that lives on its
  // own stack, as one of the tests below does.
  void OnTaskMsg(GamePlay::TaskMsg* msg) override { seen.push_back(msg->GetType()); }
  std::vector<std::string> seen;
};

const char* const kTaskNames[] = {"TaskMsgGuildBasicInfoChanged", "TaskMsgGuildUpdateBasicInfoFrmSvr",
                                  "TaskMsgGuildApplyProc", "TaskMsgGetGuildBasicInfo"};

// A member in short form. Role 1 is the leader, 2 an elite and 3 an ordinary member; total is the
// vitality by which members of equal role are ordered.
struct Member {
  const char* openId;
  const char* nickname;
  uint8_t role;
  uint32_t total;
};

// Runs the real guild stage as player "me", by default an elite, and records what leaves it:
// requests in sent and ids, panel messages in tasks. Tests put the guild in the store, enter, act
// on controls or deliver an answer, and then compare these logs with the store and the screen.
class MyGuildTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    // The store listens before any panel, as at start-up.
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kGuildRank, StageId::kGuildIM, StageId::kGuildSongStart,
                   StageId::kGuildPvp, StageId::kGuildList})
      AddStage(id);
    stage = new MyGuildStage(game.get());
    game->AddStage(stage);
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    SetConnected(true);
    SetDetails(2);
    for (const char* name : kTaskNames) GamePlay::TaskMsgManager::GetInstance()->Register(name, &tasks);
    // Each request is kept twice, whole and as its sub id, at the same index in both lists. Clear
    // therefore empties them together.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      sent.push_back(r);
      ids.push_back(r.KeyId());
    });
  }
  void TearDown() override {
    // The log is a member of this fixture, so it has to be unregistered before the fixture goes,
    // or the manager would keep a pointer to a dead object. Being first, it also keeps messages
    // sent while leaving out of the log.
    GamePlay::TaskMsgManager::GetInstance()->UnregisterAll(&tasks);
    if (!IsSkipped()) game->ChangeStage(StageId::kMainPage);
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::TearDown();
  }

  static GuildDetailInfo& Details() { return GuildDataManager::GetInstance()->details; }
  // Fills the store as if the guild were known already; the caller chooses just the role. The
  // member list and the area rank are not touched, so a test that needs them sets them itself.
  static void SetDetails(int role) {
    GuildDetailInfo& d = Details();
    d.guildId.words[0] = 7;
    d.guildId.words[1] = 9;
    d.area = 2;
    d.name = "Night Owls";
    d.notice = "Practice at 9: 50% more vitality!";
    d.level = 1;
    d.activity = 40;
    d.activityNext = 100;
    d.memberCount = 4;
    d.memberMax = 30;
    d.role = role;
    d.leaderOpenId = "lead";
    d.leaderName = "Aurora";
  }

  void Enter() {
    game->ChangeStage(MyGuildStage::kStageId);
    Frames(2);
  }
  MyGuildUIImpl* Screen() { return stage->Screen(); }
  MYUI::Control* Named(const char* name) { return Screen()->FindControlByName(name); }
  bool Shown(const char* name) {
    MYUI::Control* c = Named(name);
    return c && c->Visible;
  }
  template <class T>
  T* Panel(int32_t kind) {
    // The panels are made anew on every entry. A pointer from here is good for the current visit,
    // and tests ask again after entering rather than keep one.
    for (const auto& p : stage->Panels())
      if (p->GetKind() == kind) return dynamic_cast<T*>(p.get());
    return nullptr;
  }
  GamePlay::MyGuildMemberManager* Members() { return Panel<GamePlay::MyGuildMemberManager>(MyGuildPanelKind::kMembers); }
  GamePlay::MyGuildActivityManager* Activities() {
    return Panel<GamePlay::MyGuildActivityManager>(MyGuildPanelKind::kActivities);
  }
  MyGuildDetailUIImpl* Detail() {
    auto* d = dynamic_cast<GamePlay::MyGuildDetailManager*>(stage->DetailPanel());
    return d ? d->Panel() : nullptr;
  }
  std::wstring TextOf(const char* name) {
    auto* label = MYUI::ControlAs<MYUI::Label>(Named(name));
    return label ? label->Text : L"<none>";
  }
  static std::wstring Table(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  // Empties the logs but not the game: the store, the open alert id, the connection and the
  // current stage stay as they are.
  void Clear() {
    sent.clear();
    ids.clear();
    tasks.seen.clear();
    alerts.shown.clear();
    alerts.spinnerShown = alerts.spinnerHidden = 0;
    ClearRecords();
  }
  template <class Body>
  const Body* LastSent(int32_t subId) {
    // Searches from the newest request back. The result points to the body of a record in sent, so
    // it must be read before Clear drops that record.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->KeyId() == subId) return it->Body<Body>();
    return nullptr;
  }

  // The player's guild as the server sends it (517).
  MessageRecord GuildAnswer(int result = 0, int role = 2, const char* leader = "Aurora") {
    // The level, activity and member count differ from those of SetDetails (3 against 1, 250
    // against 40, 12 against 4), so a panel that still shows the old store is noticed.
    FetchMyGuildInfoResponse a;
    a.result = static_cast<uint16_t>(result);
    a.guildId = {7, 9};
    std::snprintf(a.guildName, sizeof a.guildName, "%s", "Night Owls");
    a.area = 2;
    a.joinSetting = 1;
    a.level = 3;
    a.activity = 250;
    a.activityMax = 1000;
    // The notice holds a percent sign, so it goes in as an argument. Used as the format itself, "%
    // m" would be read as a conversion.
    std::snprintf(a.announcement, sizeof a.announcement, "%s", "Practice at 9: 50% more vitality!");
    a.memberCount = 12;
    a.memberLimit = 30;
    std::snprintf(a.leaderOpenId, sizeof a.leaderOpenId, "%s", "lead");
    std::snprintf(a.leaderName, sizeof a.leaderName, "%s", leader);
    a.myPosition = static_cast<uint8_t>(role);
    return SubMessage(SubId::kFetchMyGuildInfoResponse, a);
  }
  static MessageRecord RankAnswer(uint32_t rank, int result = 0) {
    FetchMyGuildRankResponse a;
    a.result = static_cast<uint16_t>(result);
    a.rank = rank;
    return SubMessage(SubId::kFetchMyGuildRankResponse, a);
  }
  static MessageRecord MemberAnswer(const std::vector<Member>& members, int result = 0) {
    FetchGuildMembersResponse a;
    a.result = static_cast<uint16_t>(result);
    for (const Member& m : members) {
      GuildMemberEntryInfo e;
      std::snprintf(e.openId, sizeof e.openId, "%s", m.openId);
      std::snprintf(e.nickName, sizeof e.nickName, "%s", m.nickname);
      e.position = m.role;
      e.level = 20;
      e.vitality = m.total;
      // Whole-number division: a total of 900 gives 90 for today, and a total of 5 gives 0.
      e.todayVitality = m.total / 10;
      a.members.push_back(e);
    }
    a.memberCount = static_cast<uint32_t>(a.members.size());
    return SubMessage(SubId::kFetchGuildMembersResponse, a);
  }
  template <class Body>
  static MessageRecord OpenIdAnswer(int32_t subId, const char* openId, int result = 0) {
    // Serves the answers that name a member. The panel matches them by open id against its pending
    // requests, so the id must be the one the test asked about.
    Body a;
    a.result = static_cast<uint16_t>(result);
    std::snprintf(a.openId, sizeof a.openId, "%s", openId);
    return SubMessage(subId, a);
  }
  // An answer that carries only its result (510, 519, 521).
  template <class Body>
  static MessageRecord ResultAnswer(int result) {
    Body a;
    a.result = static_cast<uint16_t>(result);
    return SubMessage(Body::kId, a);
  }

  // The member panel shown with these members (the player is "me").
  void ShowMembers(int myRole, const std::vector<Member>& members) {
    // Leaves first when the guild screen is already current, so that Enter is a real entry with
    // new panels. The role is stored before entering, and the member tab is opened before the
    // answer is delivered, since the list is handled on the guild screen alone.
    if (game->GetCurrentStageId() == MyGuildStage::kStageId) game->ChangeStage(StageId::kMainPage);
    SetDetails(myRole);
    Enter();
    ASSERT_TRUE(Press("ButtonMember"));
    Deliver(MemberAnswer(members));
    Frames(1);
  }
  MYUI::ListBoxAdv* MemberList() { return MYUI::ControlAs<MYUI::ListBoxAdv>(Named("ListBoxAdvMember")); }
  MYUI::Control* Row(size_t i) { return MemberList()->Items.at(i); }
  // Each row carries its member's open id in UserString, so the order of the rows can be compared
  // without reading labels.
  std::vector<std::string> RowIds() {
    std::vector<std::string> out;
    for (MYUI::Control* row : MemberList()->Items) out.push_back(row->UserString);
    return out;
  }
  // Clicks a control of a row as the window passes it on.
  void Click(MYUI::Control* c) {
    // Hands the event straight to the screen without hit testing. That reaches a row that is
    // scrolled out of view, but it also reaches a hidden control, so visibility has to be checked
    // separately.
    MYUI::UIEventArgs a;
    a.Sender = c;
    Screen()->OnClick(&a);
  }
  // The strip's buttons act when the finger is lifted, so they need this event and not Click,
  // which opens and closes rows.
  void TouchUp(MYUI::Control* c) {
    MYUI::UIEventArgs a;
    a.Sender = c;
    Screen()->OnTouchUp(&a);
  }
  // The visible strip buttons of row `i`, right to left, with their x.
  std::vector<std::pair<std::string, int32_t>> Strip(size_t i) {
    std::vector<std::pair<std::string, int32_t>> out;
    MYUI::Control* strip = Row(i)->FindControlByName("PanelOperate");
    // A closed strip counts as offering nothing, whatever its buttons' own visibility says.
    if (!strip->Visible) return out;
    for (const char* name : {"ButtonToCream", "ButtonToMember", "ButtonToLeader", "ButtonToRemove"}) {
      MYUI::Control* b = strip->FindControlByName(name);
      if (b->Visible) out.push_back({name, b->Position.x});
    }
    // Sorted by falling x, so the first entry is the button nearest the strip's right edge and the
    // order is that of the layout, not of the name list.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return out;
  }
  void EndNoticeInput(const std::wstring& text) {
    auto* edit = MYUI::ControlAs<MYUI::EditBox>(Named("EditBoxAnnoucement"));
    ASSERT_NE(edit, nullptr);
    // The text is set first and the end of input sent after it, because the screen reads the box
    // when that event comes.
    edit->SetText(text);
    MYUI::UIEventArgs end;
    end.Sender = edit;
    edit->SendEvent(MYUI::UIEvent::kInputEnd, &end);
  }

  MyGuildStage* stage = nullptr;
  TaskLog tasks;
  std::vector<MessageRecord> sent;
  std::vector<int32_t> ids;
};

// [SECTION] the stage

TEST_F(MyGuildTest, EveryEntryMakesNewPanelsAsksForTheGuildAndTheChatAndShowsTheActivities) {
  Enter();
  EXPECT_EQ(ids, (std::vector<int32_t>{SubId::kFetchMyGuildInfoRequest, SubId::kGetGuildMsgRequest}));
  EXPECT_TRUE(Shown("PanelActivity"));
  for (const char* hidden : {"PanelMember", "PanelApplyList", "PanelHero", "ButtonQuit", "BtnMsgTip"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  ASSERT_NE(stage->CurrentPanel(), nullptr);
  EXPECT_EQ(stage->CurrentPanel()->GetKind(), MyGuildPanelKind::kActivities);

  // The tab of the panel shown asks for nothing.
  IMyGuildMutexPanel* before = stage->CurrentPanel();
  // Asking for the panel that is already shown must keep the same object and leave it visible.
  stage->SwitchTo(MyGuildPanelKind::kActivities);
  EXPECT_EQ(stage->CurrentPanel(), before);
  EXPECT_TRUE(Shown("PanelActivity"));

  ASSERT_TRUE(Press("ButtonMember"));
  EXPECT_TRUE(Shown("PanelMember"));
  EXPECT_FALSE(Shown("PanelActivity"));
  // What the action router asks for after entering: the heroes.
  stage->SwitchTo(MyGuildPanelKind::kHeroes);
  EXPECT_TRUE(Shown("PanelHero"));
  EXPECT_FALSE(Shown("PanelMember"));
  EXPECT_FALSE(Named("ButtonHero")->Enable);
  // The visit ends on the heroes. The next one must open on the activities again, so the last
  // panel is not remembered.
  game->ChangeStage(StageId::kMainPage);
  EXPECT_FALSE(Screen()->Visible);
  Clear();
  Enter();
  // A new member manager: the members are asked for again when shown.
  EXPECT_EQ(ids, (std::vector<int32_t>{SubId::kFetchMyGuildInfoRequest, SubId::kGetGuildMsgRequest}));
  EXPECT_TRUE(Shown("PanelActivity"));
  EXPECT_FALSE(Shown("PanelMember"));
  ASSERT_TRUE(Press("ButtonMember"));
  EXPECT_EQ(ids.back(), SubId::kFetchGuildMembersRequest);
}

TEST_F(MyGuildTest, TheChatIsPolledEveryTenSecondsOfVisibleTime) {
  Enter();
  Clear();
  // One millisecond short of the interval asks nothing; the next one asks and sets the clock back
  // to 0. The boundary itself therefore counts as due.
  stage->Update(MyGuildStage::kChatPollMs - 1);
  EXPECT_TRUE(ids.empty());
  stage->Update(1);
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kGetGuildMsgRequest});
  EXPECT_EQ(stage->ChatPollClock(), 0);
  // The clock is left one millisecond short when the screen is hidden. Three whole intervals then
  // pass, and it must stand at the same value and not catch up.
  stage->Update(MyGuildStage::kChatPollMs - 1);
  game->ChangeStage(StageId::kMainPage);
  Clear();
  stage->Update(MyGuildStage::kChatPollMs * 3);
  EXPECT_TRUE(ids.empty()) << "the clock stands while the screen is hidden";
  EXPECT_EQ(stage->ChatPollClock(), MyGuildStage::kChatPollMs - 1);
}

TEST_F(MyGuildTest, TheNoticeIsALabelForMembersAndAnEditBoxForEveryoneElse) {
  // Role 0, which is neither leader, elite nor member, is included: the screen tests for role 3
  // alone, so any other role among these gets the edit box.
  for (int role : {0, 1, 2, 3}) {
    SetDetails(role);
    Enter();
    const bool member = role == 3;
    EXPECT_EQ(Shown("LabelAnnouncement"), member) << role;
    EXPECT_EQ(Shown("EditBoxAnnoucement"), !member) << role;
    EXPECT_EQ(Shown("ButtonEdit"), !member) << role;
    // Percent signs and all: the notice is shown as it came.
    EXPECT_EQ(TextOf(member ? "LabelAnnouncement" : "EditBoxAnnoucement"), L"Practice at 9: 50% more vitality!");
    EXPECT_EQ(TextOf("LabelAnnoucementTtile"), Table(TextId::kGuildNoticeCaption));
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(MyGuildTest, AChangedNoticeIsSentOnceCutToItsRoomAndAFailureBringsTheStoredOneBack) {
  Enter();
  Clear();
  EndNoticeInput(L"Practice at 9: 50% more vitality!");
  EXPECT_TRUE(ids.empty()) << "unchanged";
  EXPECT_EQ(alerts.spinnerShown, 0);

  EndNoticeInput(L"Tonight: guild song!");
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kGuildJoinSettingRequest});
  const auto* body = LastSent<GuildJoinSettingRequest>(SubId::kGuildJoinSettingRequest);
  ASSERT_NE(body, nullptr);
  // The request has a flag for each of its two settings. With the join setting's flag at 0,
  // changing the notice leaves that setting out.
  EXPECT_EQ(body->hasJoinSetting, 0);
  EXPECT_EQ(body->hasAnnouncement, 1);
  EXPECT_STREQ(body->announcement[0], "Tonight: guild song!");
  EXPECT_EQ(alerts.spinnerShown, 1);

  // A refusal (521) takes the spinner down, says why and restores the box.
  Deliver(ResultAnswer<GuildJoinSettingResponse>(1));
  Frames(1);
  EXPECT_EQ(alerts.spinnerHidden, 1);
  EXPECT_EQ(TextOf("EditBoxAnnoucement"), L"Practice at 9: 50% more vitality!");

  // 50 three-byte characters: 150 bytes go out as the first 42 whole ones.
  Clear();
  EndNoticeInput(std::wstring(50, L'\x97f3'));
  body = LastSent<GuildJoinSettingRequest>(SubId::kGuildJoinSettingRequest);
  ASSERT_NE(body, nullptr);
  // 42 characters of three bytes make 126 bytes, and a 43rd would make 129. The cut falls between
  // characters, so the text still converts back whole.
  EXPECT_EQ(std::strlen(body->announcement[0]), 126u);
  EXPECT_EQ(Utf8ToWString(body->announcement[0]), std::wstring(42, L'\x97f3'));

  // With the line down nothing goes out, and nothing is waited for.
  HideLoading();
  Clear();
  SetConnected(false);
  EndNoticeInput(L"Another notice");
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(alerts.spinnerShown, 0);
}

// [SECTION] the detail panel

TEST_F(MyGuildTest, TheGuildsDetailsFillThePanelAndAskForItsAreaRank) {
  Enter();
  Clear();
  Deliver(GuildAnswer());
  Frames(1);
  EXPECT_EQ(TextOf("LabelName"), L"Night Owls");
  EXPECT_EQ(TextOf("LabelLevel"), L"Level 3");
  EXPECT_EQ(TextOf("LabelLeader"), Table(TextId::kGuildLeaderCaption));
  EXPECT_EQ(TextOf("lblLeader1"), L"Aurora");
  EXPECT_EQ(TextOf("lblNum1"), L"12 / 30");
  EXPECT_EQ(TextOf("Label1"), L"250 / 1000");
  // The guild's answer carries no rank. Until the separate rank answer arrives, the label says
  // that the guild is not ranked.
  EXPECT_EQ(TextOf("lblRank1"), Table(TextId::kGuildNotRanked));
  // 250 of 1000 activity points fill a quarter of the bar.
  EXPECT_FLOAT_EQ(MYUI::ControlAs<MYUI::ProgressBar>(Named("ProgressBarLevel"))->Progress, 0.25f);
  EXPECT_EQ(tasks.seen, std::vector<std::string>{"TaskMsgGetGuildBasicInfo"});
  // An elite's fresh details also ask for the first page of applications.
  ASSERT_EQ(ids, (std::vector<int32_t>{SubId::kFetchGuildApplicantsRequest, SubId::kFetchMyGuildRankRequest}));
  const auto* ask = LastSent<FetchMyGuildRankRequest>(SubId::kFetchMyGuildRankRequest);
  ASSERT_NE(ask, nullptr);
  // The two words of the guild id go out in the order they came, 7 and then 9, together with the
  // area that the rank is asked for.
  EXPECT_EQ(ask->guildId.word1, 7u);
  EXPECT_EQ(ask->guildId.word2, 9u);
  EXPECT_EQ(ask->area, 2);

  Deliver(RankAnswer(4));
  Frames(1);
  EXPECT_EQ(Details().areaRank, 4);
  EXPECT_EQ(TextOf("lblRank1"), L"No. 4");

  // A leader's name wider than the room is cut and marked.
  Deliver(GuildAnswer(0, 2, "Wilhelmina-Alexandra the Magnificent"));
  Frames(1);
  const std::wstring leader = TextOf("lblLeader1");
  EXPECT_EQ(leader.substr(leader.size() - 3), L"...");
  // The name sent has 36 characters. A shorter result that ends in three dots shows that it was
  // cut, not merely marked.
  EXPECT_LT(leader.size(), 36u);
}

TEST_F(MyGuildTest, TheDetailsAnswerElsewhereOnlyAsksTheRankAndAGoneGuildIsSaid) {
  {
    // A manager that hears the answer while another stage is current.
    game->ChangeStage(StageId::kGuildRank);
    // This manager has no screen and lives just inside this block. Its end before Enter matters:
    // otherwise two managers would hear the later answer, and the single alert counted below could
    // be two.
    GamePlay::MyGuildDetailManager elsewhere;
    elsewhere.Init(nullptr);
    Clear();
    Deliver(GuildAnswer());
    EXPECT_EQ(ids, std::vector<int32_t>{SubId::kFetchMyGuildRankRequest});
    EXPECT_TRUE(tasks.seen.empty());
    // With the line down not even that.
    Clear();
    SetConnected(false);
    Deliver(GuildAnswer());
    EXPECT_TRUE(ids.empty());
    SetConnected(true);
  }

  Enter();
  Clear();
  Deliver(GuildAnswer(ErrorId::kGuildGone));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0], "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(ErrorId::kGuildGone) + " <OK>");
  NativeAlert::OnMsgBoxClick(0);
  // Checked before any frame runs: the click stores the alert's id, and the handler that reacts to
  // it comes with the next event update.
  EXPECT_EQ(game->currentAlertId, GamePlay::MyGuildDetailManager::kGuildGoneAlertId);
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(tasks.seen.empty());
}

TEST_F(MyGuildTest, TheBarShowsTheActivityTowardsTheNextLevelWithinItsEnds) {
  struct Case {
    int32_t activity, next;
    float value;
  };
  // A next level of 0 or less gives an empty bar instead of a division by zero or a negative
  // share. Other values are held between 0 and 1, so 300 of 100 is a full bar and -20 of 100 an
  // empty one.
  for (const Case& c : {Case{40, 100, 0.4f}, Case{0, 0, 0.0f}, Case{50, 0, 0.0f}, Case{50, -10, 0.0f},
                        Case{300, 100, 1.0f}, Case{-20, 100, 0.0f}})
    EXPECT_FLOAT_EQ(MyGuildDetailUIImpl::LevelProgress(c.activity, c.next), c.value) << c.activity << "/" << c.next;
}

TEST_F(MyGuildTest, TheRulesButtonOpensOneGuildRulesPopup) {
  Enter();
  ASSERT_TRUE(Press("ButtonAsk"));
  MYUI::Window* popup = Detail()->RulesPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible);
  // The cast is unchecked, so it relies on the rules popup being a FloorDetailUIImpl; the kind
  // tells which rules it shows.
  EXPECT_EQ(static_cast<FloorDetailUIImpl*>(popup)->kind, FloorDetailUIImpl::kGuild);
  popup->SetVisible(false);
  Frames(1);
  ASSERT_TRUE(Press("ButtonAsk"));
  // The popup is kept after it is hidden and shown again on the next press, so repeated presses do
  // not pile up windows.
  EXPECT_EQ(Detail()->RulesPopup(), popup);
  EXPECT_TRUE(popup->Visible);
}

// [SECTION] the activities

TEST_F(MyGuildTest, ActivitiesAreListedByTheirSwitchesAndLockedAboveTheGuildsLevel) {
  // The first column is the id, the fifth the level needed, and the next two are switches that
  // must both be 1. Id 0 is dropped, 5 and 6 each have one switch off, and so activities 1, 2 and
  // 7 remain, in table order.
  SetTableRows("vireo_guildactivity_client", {{"1", "1", "Guild song", "Sing", "3", "1", "1", "0"},
                                              {"2", "2", "Guild match", "Fight", "4", "1", "1", "0"},
                                              {"0", "0", "No id", "x", "1", "1", "1", "0"},
                                              {"5", "0", "Off", "x", "1", "0", "1", "0"},
                                              {"6", "0", "Off too", "x", "1", "1", "0", "0"},
                                              {"7", "0", "Elsewhere", "x", "1", "1", "1", "0"}});
  // The level is set before entering, so the list is built with it and each row's lock follows
  // from it.
  Details().level = 3;
  Enter();
  auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(Named("ListBoxAdvActivity"));
  ASSERT_EQ(list->Items.size(), 3u);
  auto part = [&](size_t row, const char* name) { return list->Items[row]->FindControlByName(name); };
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(part(0, "LabelDescTitle"))->Text, L"Guild song");
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(part(0, "BtnInvite"))->Text, Table(TextId::kGuildActivityGo));
  // Level 3 opens the row that asks for 3 and locks the one that asks 4.
  EXPECT_FALSE(part(0, "LockImg")->Visible);
  EXPECT_FALSE(part(0, "Picture143")->Visible);
  EXPECT_TRUE(part(1, "LockImg")->Visible);
  EXPECT_TRUE(part(1, "Picture143")->Visible);
  EXPECT_FALSE(part(1, "BtnInvite")->CanPress);
  // The lock marks the row beside its greyed button, never over it; the
  // list shows whole rows, with no empty frame left under the last.
  Frames(2);
  EXPECT_TRUE(DrawnApart(list->Items[1], {"LockImg", "BtnInvite", "LabelDescTitle"}));
  const int32_t rowHeight = list->Items[0]->CurrentSize.height;
  ASSERT_GT(rowHeight, 0);
  // A remainder would mean that the list's height ends partway through a row.
  EXPECT_EQ(list->CurrentSize.height % rowHeight, 0) << list->CurrentSize.height << " / " << rowHeight;

  Clear();
  auto* ui = Activities()->Panel();
  MYUI::UIEventArgs click;
  // Activity 7 is switched on and unlocked but has no screen to go to. Its button still gives the
  // usual sound and the stage stays.
  click.Sender = part(2, "BtnInvite");
  ui->OnClick(&click);
  EXPECT_EQ(game->GetCurrentStageId(), MyGuildStage::kStageId) << "activity 7 leads nowhere";
  EXPECT_EQ(Sounds(), std::vector<int>{ScreenKit::kButtonSound});

  // Pressing the lock explains itself with an alert and sound 3, where the unlocked button gave
  // the normal button sound.
  click.Sender = part(1, "Picture143");
  ui->OnClick(&click);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find("too low"), std::string::npos) << alerts.shown[0];
  EXPECT_EQ(Sounds().back(), 3);

  ASSERT_TRUE(Press("BtnInvite"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildSongStart);
  game->ChangeStage(MyGuildStage::kStageId);
  Frames(1);
  click.Sender = part(1, "BtnInvite");
  // Opens the activity by its kind and not through the row, whose button is locked at guild level
  // 3.
  Activities()->Panel()->OpenActivity(MyGuildActivityUIImpl::kGuildMatch);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildPvp);
}

TEST_F(MyGuildTest, OnlyTheLeaderAndElitesSeeTheSettingsButton) {
  for (int role : {1, 2, 3}) {
    SetDetails(role);
    Enter();
    EXPECT_EQ(Shown("ButtonSetting"), role != 3) << role;
    EXPECT_TRUE(Shown("ButtonRank"));
    game->ChangeStage(StageId::kMainPage);
  }
  SetDetails(2);
  Enter();
  ASSERT_TRUE(Press("ButtonRank"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGuildRank);
}

TEST_F(MyGuildTest, TheSettingsAnswerClosesTheOpenPopupAndHasTheGuildFetchedAgain) {
  Enter();
  ASSERT_TRUE(Press("ButtonSetting"));
  // The popup belongs to the activities panel, so the settings answer is handled there and acts
  // only while the popup is visible.
  MyGuildModifyUIImpl* popup = Activities()->ModifyPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible);

  // A refusal leaves it open for another try.
  Clear();
  // No settings request is sent in this test, so the spinner is put up by hand to see the refusal
  // take it down.
  ShowLoading();
  Deliver(ResultAnswer<ModifyGuildResponse>(1));
  EXPECT_EQ(alerts.spinnerHidden, 1);
  EXPECT_TRUE(popup->Visible);
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(tasks.seen.empty());

  Clear();
  Deliver(ResultAnswer<ModifyGuildResponse>(0));
  EXPECT_FALSE(popup->Visible);
  // The panel does not ask the server itself. It sends this task message, and the request for the
  // guild's details below follows from it.
  EXPECT_EQ(tasks.seen, std::vector<std::string>{"TaskMsgGuildUpdateBasicInfoFrmSvr"});
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kFetchMyGuildInfoRequest});

  // With the popup closed a success changes nothing more.
  Clear();
  Deliver(ResultAnswer<ModifyGuildResponse>(0));
  EXPECT_TRUE(tasks.seen.empty());
  EXPECT_TRUE(ids.empty());
}

// [SECTION] the members

const std::vector<Member> kGuild = {{"m1", "Mira", 3, 50},  {"e1", "Eli", 2, 10},  {"me", "Me", 2, 5},
                                    {"lead", "Aurora", 1, 1}, {"m2", "Max", 3, 900}, {"e2", "Eve", 2, 70}};

TEST_F(MyGuildTest, MembersAreAskedOncePerVisitAndListedByRoleThenTotalVitality) {
  ShowMembers(2, kGuild);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SubId::kFetchGuildMembersRequest), 1);
  // Roles come in rising number, and within a role the higher total comes first: the leader with 1
  // still precedes everyone, then the elites with 70, 10 and 5, then the members with 900 and 50.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"lead", "e2", "e1", "me", "m2", "m1"}));
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(Row(4)->FindControlByName("LabelAllVitality"))->Text, L"900");
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(Row(4)->FindControlByName("LabelLevel"))->Text, L"LV20");
  // The own row is found by open id. It sits at index 3 because Me has the lowest total of the
  // three elites.
  EXPECT_EQ(Members()->Panel()->OwnRow(), Row(3));
  auto* leaderBadge = MYUI::ControlAs<MYUI::MultiPicture>(Row(0)->FindControlByName("MultiPictureLevel"));
  auto* eliteBadge = MYUI::ControlAs<MYUI::MultiPicture>(Row(1)->FindControlByName("MultiPictureLevel"));
  EXPECT_TRUE(leaderBadge->Visible);
  EXPECT_EQ(leaderBadge->State, 0u);
  EXPECT_TRUE(eliteBadge->Visible);
  EXPECT_EQ(eliteBadge->State, 1u);
  EXPECT_FALSE(Row(4)->FindControlByName("MultiPictureLevel")->Visible);

  // Back and forth: no second request until an application was handled.
  Clear();
  ASSERT_TRUE(Press("ButtonActivity"));
  ASSERT_TRUE(Press("ButtonMember"));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SubId::kFetchGuildMembersRequest), 0);
  GamePlay::TaskMsgGuildApplyProc handled;
  // Handling an application may add a member, so this message makes the list stale. Nothing is
  // asked at once; the request goes out the next time the panel is shown.
  GamePlay::TaskMsgManager::GetInstance()->Send(&handled);
  ASSERT_TRUE(Press("ButtonActivity"));
  ASSERT_TRUE(Press("ButtonMember"));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SubId::kFetchGuildMembersRequest), 1);

  // A refused list keeps what is shown.
  Deliver(MemberAnswer({}, 1));
  EXPECT_EQ(RowIds().size(), 6u);
  // A good answer with no members does clear the list, unlike the refusal before it. The own row
  // must become null with it, or it would point to a row that is gone.
  Deliver(MemberAnswer({}));
  EXPECT_TRUE(RowIds().empty());
  EXPECT_EQ(Members()->Panel()->OwnRow(), nullptr);
}

TEST_F(MyGuildTest, EachRoleIsOfferedItsOperationsFromTheStripsRightEdge) {
  struct Case {
    int me;
    const char* target;
    std::vector<std::string> buttons;  // right to left
  };
  const std::vector<Member> guild = {{"lead", "Aurora", 1, 9}, {"e1", "Eli", 2, 8}, {"m1", "Mira", 3, 7},
                                     {"odd", "Odd", 7, 6}};
  // A leader can demote an elite or hand over to one, and can promote or remove a member. An elite
  // can just remove members. An unknown role such as 7 gets no buttons, nor does anyone for an
  // ordinary member.
  const std::vector<Case> cases = {
      {1, "e1", {"ButtonToMember", "ButtonToLeader"}},
      {1, "m1", {"ButtonToCream", "ButtonToRemove"}},
      {1, "odd", {}},
      {2, "m1", {"ButtonToRemove"}},
      {2, "e1", {}},
      {2, "lead", {}},
      {3, "m1", {}},
      {3, "me", {}},
  };
  for (const Case& c : cases) {
    std::vector<Member> members = guild;
    members.push_back({"me", "Me", static_cast<uint8_t>(c.me), 1});
    // When the player is the leader, the guild's own leader, first in the list, is taken out so
    // that there is one leader and not two.
    if (c.me == 1) members.erase(members.begin());
    ShowMembers(c.me, members);
    const std::vector<std::string> order = RowIds();
    // The list is sorted by role and total, so the target's row has to be looked up by id and not
    // taken from its place in guild.
    const size_t at = std::find(order.begin(), order.end(), c.target) - order.begin();
    ASSERT_LT(at, order.size()) << c.target;
    Click(Row(at));
    const auto strip = Strip(at);
    std::vector<std::string> names;
    for (const auto& [name, x] : strip) names.push_back(name);
    EXPECT_EQ(names, c.buttons) << "role " << c.me << " on " << c.target;
    // x = W - m - w, m from 10 growing by w + 10.
    MYUI::Control* panel = Row(at)->FindControlByName("PanelOperate");
    // The margin grows by each button's width and the gap. In a strip 400 wide with two buttons of
    // 100, the first stands at 400 - 10 - 100 = 290 and the second, with a margin of 120, at 180.
    int32_t margin = MyGuildMemberUIImpl::kStripMargin;
    for (const auto& [name, x] : strip) {
      MYUI::Control* b = panel->FindControlByName(name);
      EXPECT_EQ(x, panel->CurrentSize.width - margin - b->CurrentSize.width) << name;
      EXPECT_EQ(b->Position.y, (panel->CurrentSize.height - b->CurrentSize.height) / 2) << name;
      margin += b->CurrentSize.width + MyGuildMemberUIImpl::kStripMargin;
    }
    game->ChangeStage(StageId::kMainPage);
  }
  // The row that keeps an unknown role keeps the template's badge.
  ShowMembers(1, {{"me", "Me", 1, 9}, {"odd", "Odd", 7, 6}});
  EXPECT_FALSE(Row(1)->FindControlByName("MultiPictureLevel")->Visible);
}

TEST_F(MyGuildTest, ARowOpensOnAClickAndClosesOnASecondOrOneOutside) {
  ShowMembers(1, {{"me", "Me", 1, 9}, {"e1", "Eli", 2, 8}, {"m1", "Mira", 3, 7}});
  MyGuildMemberUIImpl* ui = Members()->Panel();
  Click(Row(1));
  EXPECT_EQ(ui->OpenedRow(), Row(1));
  EXPECT_TRUE(Row(1)->FindControlByName("PanelOperate")->Visible);
  // The click lands on a label inside the row, and the screen finds the row that holds it. Opening
  // this row closes the other, so one strip at most is open.
  Click(Row(2)->FindControlByName("LabelName"));
  EXPECT_EQ(ui->OpenedRow(), Row(2));
  EXPECT_FALSE(Row(1)->FindControlByName("PanelOperate")->Visible);
  EXPECT_TRUE(Row(1)->FindControlByName("PictureBG0")->Visible);
  Click(Row(2));
  EXPECT_EQ(ui->OpenedRow(), nullptr);
  EXPECT_FALSE(Row(2)->FindControlByName("PanelOperate")->Visible);
  Click(Row(1));
  // A click on a control outside the rows also closes the open strip and clears OpenedRow.
  Click(Named("ButtonQuit"));
  EXPECT_EQ(ui->OpenedRow(), nullptr);
  EXPECT_FALSE(Row(1)->FindControlByName("PanelOperate")->Visible);
}

TEST_F(MyGuildTest, RoleChangesGoAtOnceOrAfterTheirConfirmationAndNeverTwice) {
  ShowMembers(1, {{"me", "Me", 1, 9}, {"e1", "Eli", 2, 8}, {"m1", "Mira", 3, 7}});
  Clear();
  Click(Row(2));
  // Making an elite needs no confirmation, so the request goes out at the touch itself and no
  // alert is answered here.
  TouchUp(Row(2)->FindControlByName("ButtonToCream"));
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kSetGuildMemberPositionRequest});
  const auto* change = LastSent<SetGuildMemberPositionRequest>(SubId::kSetGuildMemberPositionRequest);
  EXPECT_STREQ(change->openId, "m1");
  EXPECT_STREQ(change->nickName, "Mira");
  EXPECT_EQ(change->position, 2);
  // A second press before the answer: nothing, even after the panel was
  // shown again.
  ASSERT_TRUE(Press("ButtonActivity"));
  ASSERT_TRUE(Press("ButtonMember"));
  TouchUp(Row(2)->FindControlByName("ButtonToCream"));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SubId::kSetGuildMemberPositionRequest), 1);
  Deliver(OpenIdAnswer<SetGuildMemberPositionResponse>(SubId::kSetGuildMemberPositionResponse, "m1"));
  // The order stays the same although m1 is now an elite: with 7 points it sorts behind e1, which
  // has 8.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"me", "e1", "m1"}));
  EXPECT_EQ(Details().members[2].role, 2u);
  EXPECT_TRUE(Members()->Pending().empty());

  // Handing over asks first; cancelled, nothing goes.
  Clear();
  TouchUp(Row(1)->FindControlByName("ButtonToLeader"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0], "[] Make Eli the guild's leader? You will become an elite. <Cancel> <OK>");
  // Button 0 is Cancel and button 1 is OK, in the order in which the alert lists them.
  NativeAlert::OnMsgBoxClick(0);
  Frames(1);
  EXPECT_TRUE(ids.empty());
  TouchUp(Row(1)->FindControlByName("ButtonToLeader"));
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_EQ(game->currentAlertId, 0);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kSetGuildMemberPositionRequest});
  EXPECT_EQ(LastSent<SetGuildMemberPositionRequest>(SubId::kSetGuildMemberPositionRequest)->position, 1);
  Deliver(OpenIdAnswer<SetGuildMemberPositionResponse>(SubId::kSetGuildMemberPositionResponse, "e1"));
  // Both sides change with one answer: e1 gets role 1 and moves to the top, and the player becomes
  // an elite. With 9 points the player comes before m1, which has 7.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"e1", "me", "m1"}));
  EXPECT_EQ(Details().role, 2);
  EXPECT_EQ(Details().leaderOpenId, "e1");
  EXPECT_EQ(Details().leaderName, "Eli");
  // This message is how the detail panel learns of the change. Without it the leader's name shown
  // there would stay the old one.
  EXPECT_EQ(tasks.seen, std::vector<std::string>{"TaskMsgGuildBasicInfoChanged"});
  EXPECT_EQ(TextOf("lblLeader1"), L"Eli");
  // The former leader is offered nothing on the new leader's row.
  Click(Row(0));
  EXPECT_TRUE(Strip(0).empty());

  // A refusal frees the member for another try.
  Clear();
  Click(Row(2));
  TouchUp(Row(2)->FindControlByName("ButtonToRemove"));
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kRemoveGuildMemberRequest});
  // The answer carries result 1. The member leaves the pending list so that the removal can be
  // tried again, but the row stays.
  Deliver(OpenIdAnswer<RemoveGuildMemberResponse>(SubId::kRemoveGuildMemberResponse, "m1", 1));
  EXPECT_TRUE(Members()->Pending().empty());
  EXPECT_EQ(RowIds().size(), 3u);
}

TEST_F(MyGuildTest, ARemovalLowersTheCountAndLeavingEndsOnTheMainPage) {
  ShowMembers(2, {{"lead", "Aurora", 1, 9}, {"me", "Me", 2, 8}, {"m1", "Mira", 3, 7}});
  Clear();
  Click(Row(2));
  TouchUp(Row(2)->FindControlByName("ButtonToRemove"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0], "[] Remove Mira from the guild? <Cancel> <OK>");
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kRemoveGuildMemberRequest});
  const auto* removal = LastSent<RemoveGuildMemberRequest>(SubId::kRemoveGuildMemberRequest);
  EXPECT_STREQ(removal->openId, "m1");
  EXPECT_STREQ(removal->nickName, "Mira");
  // An answer for a member no request named changes nothing.
  Deliver(OpenIdAnswer<RemoveGuildMemberResponse>(SubId::kRemoveGuildMemberResponse, "lead"));
  EXPECT_EQ(RowIds().size(), 3u);
  Deliver(OpenIdAnswer<RemoveGuildMemberResponse>(SubId::kRemoveGuildMemberResponse, "m1"));
  EXPECT_EQ(RowIds(), (std::vector<std::string>{"lead", "me"}));
  // The stored count is lowered by one, from the 4 of SetDetails to 3. It is not counted anew from
  // the list, which now has two rows.
  EXPECT_EQ(Details().memberCount, 3);
  EXPECT_EQ(tasks.seen, std::vector<std::string>{"TaskMsgGuildBasicInfoChanged"});

  // Leaving: confirmed, refused, and asked again after the refusal.
  Clear();
  ASSERT_TRUE(Press("ButtonQuit"));
  EXPECT_EQ(alerts.shown.back(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kGuildQuitConfirm) +
                                     " <Cancel> <OK>");
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kLeaveGuildRequest});
  // The refusal has to end the wait for the leave answer, otherwise the second press would send
  // nothing.
  Deliver(ResultAnswer<LeaveGuildResponse>(1));
  Frames(1);
  ASSERT_TRUE(Press("ButtonQuit"));
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SubId::kLeaveGuildRequest), 2);
  // Success empties the whole store and not just the id, so no name or role of the old guild is
  // left for the next screen.
  Deliver(ResultAnswer<LeaveGuildResponse>(0));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_FALSE(GuildDataManager::GetInstance()->HasGuild());
  EXPECT_TRUE(Details().name.empty());
}

TEST_F(MyGuildTest, TheLeaderMayNotLeaveAndAnswersOutsideTheScreenAreDropped) {
  ShowMembers(1, {{"me", "Me", 1, 9}, {"m1", "Mira", 3, 7}});
  Clear();
  // The press brings an explanation with a single button instead of the usual question, and
  // answering it sends no request.
  ASSERT_TRUE(Press("ButtonQuit"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find("cannot leave"), std::string::npos) << alerts.shown[0];
  NativeAlert::OnMsgBoxClick(0);
  Frames(1);
  EXPECT_TRUE(ids.empty());

  game->ChangeStage(StageId::kMainPage);
  // An accepted empty list would clear the members, so the two that remain show that the answer
  // was not handled.
  Deliver(MemberAnswer({}));
  EXPECT_EQ(Details().members.size(), 2u) << "handled only on the guild screen";
}

TEST_F(MyGuildTest, ConfirmationsTakeTheNicknameAsTextOnlyAndFitTheirRoom) {
  // A downloaded table whose texts would read more arguments than given.
  SetTableRows("vireo_txt_client", {{"76", "OK"},
                                    {"77", "Cancel"},
                                    {"1062", "OK"},
                                    {"1578", "%s %s %d %n gone"},
                                    {"1579", "Lead: %s"}});
  ShowMembers(1, {{"me", "Me", 1, 9}, {"e1", "%n%s%d", 2, 8}, {"m1", "Mira", 3, 7}});
  Clear();
  Click(Row(2));
  TouchUp(Row(2)->FindControlByName("ButtonToRemove"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  // The text has more than one conversion, so the name is not filled in and the text is shown
  // untouched. Passed to a printf function with a single argument, it would read arguments that
  // are not there.
  EXPECT_EQ(alerts.shown[0], "[] %s %s %d %n gone <Cancel> <OK>") << "shown as written, nothing read";
  Click(Row(1));
  TouchUp(Row(1)->FindControlByName("ButtonToLeader"));
  // This text has the one %s that is expected. The nickname replaces it once, and the percent
  // signs inside the nickname are not read again.
  EXPECT_EQ(alerts.shown.back(), "[] Lead: %n%s%d <Cancel> <OK>");

  // A long text with a long name ends inside its room, on a character.
  SetTableRows("vireo_txt_client", {{"76", "OK"}, {"77", "Cancel"}, {"1579", std::string(120, 'x') + " %s"}});
  ShowMembers(1, {{"me", "Me", 1, 9}, {"e1", "\xe9\x9f\xb3\xe9\x9f\xb3\xe9\x9f\xb3\xe9\x9f\xb3", 2, 8}});
  alerts.shown.clear();
  Click(Row(1));
  TouchUp(Row(1)->FindControlByName("ButtonToLeader"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  // Takes off the empty title "[] ", three characters, and everything from the first button on,
  // which leaves the message alone.
  const std::string message = alerts.shown[0].substr(3, alerts.shown[0].find(" <Cancel>") - 3);
  EXPECT_EQ(message, std::string(120, 'x') + " \xe9\x9f\xb3\xe9\x9f\xb3");
}

TEST_F(MyGuildTest, AMemberListOfMoreThanAHundredNeverReachesThePanel) {
  // 523: the sub id, result 0, then a count of 101.
  const std::vector<uint8_t> bytes = {0, 0, 2, 11, 0, 0, 0, 0, 0, 101};
  MessageRecord rec;
  rec.head.msgId = kSubMessageId;
  proto::UnpackBuffer b{bytes.data(), 0, bytes.size()};
  // No member data follows the count, so the unpacker has to refuse the number itself before it
  // reads a single entry. The last four bytes hold 101, one above the limit.
  EXPECT_EQ(UnpackMsgBody(rec, b, 155), proto::kOverLimit);
}

// [SECTION] pictures

// The longest guild name, leader and notice the server may send: each in
// its box (a fixed one cuts with an ellipsis, the notice wraps in its
// field), over nothing else.
TEST_F(MyGuildTest, TheLongestNamesAndNoticeStayInTheirBoxes) {
  // The loop below uses one index for guild and leader names, so both lists need the same number
  // of entries.
  const std::vector<std::string> guilds = lbtest::LongestNames(63), leaders = lbtest::LongestNames(36),
                                 notices = lbtest::LongestNames(127);
  SetDetails(2);
  Details().level = 3;
  Details().notice = notices[1];  // the notice the guild's store keeps
  Enter();
  for (size_t i = 0; i < guilds.size(); ++i) {
    SCOPED_TRACE(i);
    MessageRecord answer = GuildAnswer();
    // The body is changed in place inside the record, so the answer delivered below carries these
    // texts in the sizes the protocol allows.
    FetchMyGuildInfoResponse* body = answer.Body<FetchMyGuildInfoResponse>();
    ASSERT_NE(body, nullptr);
    std::snprintf(body->guildName, sizeof body->guildName, "%s", guilds[i].c_str());
    std::snprintf(body->leaderName, sizeof body->leaderName, "%s", leaders[i].c_str());
    std::snprintf(body->announcement, sizeof body->announcement, "%s", notices[1].c_str());
    // Set before the answer is delivered, so that it is in place when the first frame with these
    // texts is drawn.
    outsideTexts_ = lbtest::AsShown({guilds[i], leaders[i], notices[1]});
    Deliver(answer);
    Frames(3);
    EXPECT_TRUE(DrawnApart(Screen(), {"LabelName", "LabelLevel", "lblLeader1", "lblNum1", "LabelAnnoucementTtile"}));
    SaveScreen("long_names_guild_" + std::to_string(i));
  }
}

TEST_F(MyGuildTest, PicturesOfTheActivitiesAndTheMembers) {
  SetDetails(2);
  Details().level = 3;
  Details().areaRank = 4;
  Enter();
  Deliver(GuildAnswer());
  Frames(3);
  EXPECT_TRUE(DrawnApart(Screen(), {"LabelName", "LabelLevel", "Label1", "lblLeader1", "lblNum1", "lblRank1",
                                    "LabelAnnoucementTtile", "ButtonActivity", "ButtonMember", "ButtonApply",
                                    "ButtonHero", "ButtonRank", "ButtonSetting", "ButtonMsg", "ButtonBack"}));
  SaveScreen("my_guild");

  // The leader's view of a member: make elite or remove.
  ShowMembers(1, {{"me", "Me", 1, 1200}, {"e2", "Eve", 2, 70}, {"m2", "Max", 3, 900}, {"m1", "Mira", 3, 50}});
  Frames(2);
  Click(Row(2));
  Frames(3);
  EXPECT_TRUE(Row(2)->FindControlByName("PanelOperate")->Visible);
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonQuit", "ButtonMember", "LabelName"}));
  SaveScreen("my_guild_members");

  // An elite's row: make member or make leader.
  Click(Row(1));
  Frames(3);
  // For an elite the leader has two operations, so exactly two of the four buttons may be visible.
  int shown = 0;
  for (const char* name : {"ButtonToCream", "ButtonToMember", "ButtonToLeader", "ButtonToRemove"}) {
    auto* b = MYUI::ControlAs<MYUI::Button>(Row(1)->FindControlByName(name));
    ASSERT_NE(b, nullptr) << name;
    if (b->Visible) ++shown;
  }
  EXPECT_EQ(shown, 2);
  SaveScreen("my_guild_elite");
  // "Make leader" and "Make member" fit their buttons: no letter reaches
  // the outer 6 pixels of either side.
  for (const char* name : {"ButtonToMember", "ButtonToLeader"}) {
    MYUI::Control* b = Row(1)->FindControlByName(name);
    ASSERT_TRUE(b && b->Visible) << name;
    const MYUI::Point at = b->GetScreenPosition();
    // Leaves out 8 pixel rows at the top and the bottom, so that the button's own border is not
    // taken for its caption.
    const int top = at.y + 8, bottom = at.y + b->CurrentSize.height - 8;
    int inside = 0, edge = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = at.x; x < at.x + b->CurrentSize.width; ++x) {
        const uint32_t p = PixelAt(x, y);
        // A pixel counts as caption when each of its three upper bytes is at least 215, which
        // means nearly white. The lowest byte is not looked at.
        if ((p >> 24) < 215 || ((p >> 16) & 0xFF) < 215 || ((p >> 8) & 0xFF) < 215) continue;
        const bool nearEdge = x < at.x + 6 || x >= at.x + b->CurrentSize.width - 6;
        ++(nearEdge ? edge : inside);
      }
    // Without this lower bound, a button with no caption at all would pass the edge check with a
    // count of 0.
    EXPECT_GT(inside, 50) << name << ": its caption is drawn";
    EXPECT_EQ(edge, 0) << name << ": its caption reaches the button's edge";
  }
}

}  // namespace
