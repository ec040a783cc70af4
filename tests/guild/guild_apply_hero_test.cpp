// The second half of the player's guild screen as the player meets it:
// the applications page by page with their decisions, the join rule popup
// and the settings answers, the heroes with their hearts and the praise
// popup.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/task_msg.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_join_setting_ui.h"
#include "guild/guild_praise_ui.h"
#include "guild/guild_task_msg.h"
#include "guild/my_guild_apply.h"
#include "guild/my_guild_hero.h"
#include "guild/my_guild_stage.h"
#include "guild/my_guild_ui.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"

using GamePlay::GuildDataManager;
using GamePlay::GuildDetailInfo;
using GamePlay::MyGuildStage;
namespace StageId = GamePlay::StageId;

namespace {

// Keeps the type names in order of arrival. Registered for one type in SetUp, so other task
// messages do not show up here.
class TaskLog : public GamePlay::IMsgReciever {
 public:
  void OnTaskMsg(GamePlay::TaskMsg* msg) override { seen.push_back(msg->GetType()); }
  std::vector<std::string> seen;
};

// Posted events as the frame delivers them.
class EventLog : public EventManagerHandler {
 public:
  void OnEvent(int id) override { seen.push_back(id); }
  std::vector<int> seen;
};

// Drives the guild stage as a player would: touches lead to requests, which the send observer
// records, and Deliver plays the server's answers back. Tests then look at the rows, popups,
// alerts and spinner counts. Frames has to run where a result waits for the next frame, such as a
// posted event.
class GuildPanelsTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::SetUp();
    // A skip inside the base SetUp only returns from that function, so it is checked here before
    // anything touches the stage. TearDown checks it again for the same reason.
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kGuildIM}) AddStage(id);
    stage = new MyGuildStage(game.get());
    game->AddStage(stage);
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    SetConnected(true);
    SetDetails(2);
    GamePlay::TaskMsgManager::GetInstance()->Register("TaskMsgGuildApplyProc", &tasks);
    EventManager::GetInstance()->AddHandler(&events);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      sent.push_back(r);
      ids.push_back(r.KeyId());
    });
  }
  void TearDown() override {
    // Both logs are members of the fixture and must be off the managers' lists before it is
    // destroyed.
    GamePlay::TaskMsgManager::GetInstance()->UnregisterAll(&tasks);
    EventManager::GetInstance()->RemoveHandler(&events);
    if (!IsSkipped()) game->ChangeStage(StageId::kMainPage);
    GuildDataManager::GetInstance()->Reset();
    lbtest::ScreenTest::TearDown();
  }

  static GuildDetailInfo& Details() { return GuildDataManager::GetInstance()->details; }
  static void SetDetails(int role) {
    GuildDetailInfo& d = Details();
    d.guildId.words[0] = 7;
    d.guildId.words[1] = 9;
    d.name = "Night Owls";
    d.joinRule = 1;
    d.role = role;
  }
  // Leaves the stage first if it is already showing, so that it is entered afresh. The role goes
  // in before the change because the tabs depend on it, and Clear drops the requests made while
  // entering.
  void Enter(int role = 2) {
    if (game->GetCurrentStageId() == MyGuildStage::kStageId) game->ChangeStage(StageId::kMainPage);
    SetDetails(role);
    game->ChangeStage(MyGuildStage::kStageId);
    Frames(2);
    Clear();
  }
  void Clear() {
    sent.clear();
    ids.clear();
    tasks.seen.clear();
    events.seen.clear();
    alerts.shown.clear();
    alerts.spinnerShown = alerts.spinnerHidden = 0;
    HideLoading();
    // Zeroed again because hiding the loading spinner may itself be counted.
    alerts.spinnerHidden = 0;
    ClearRecords();
  }
  // Null both when no panel has the kind and when the panel is of another class than T.
  template <class T>
  T* PanelOf(int32_t kind) {
    for (const auto& p : stage->Panels())
      if (p->GetKind() == kind) return dynamic_cast<T*>(p.get());
    return nullptr;
  }
  GamePlay::MyGuildApplyManager* Apply() { return PanelOf<GamePlay::MyGuildApplyManager>(MyGuildPanelKind::kApplications); }
  GamePlay::MyGuildHeroManager* Heroes() { return PanelOf<GamePlay::MyGuildHeroManager>(MyGuildPanelKind::kHeroes); }
  MYUI::Control* Named(const char* name) { return stage->Screen()->FindControlByName(name); }
  bool Shown(MYUI::Control* c) { return c && c->Visible; }
  std::wstring TextOf(MYUI::Control* c) {
    auto* label = MYUI::ControlAs<MYUI::Label>(c);
    return label ? label->Text : L"<none>";
  }
  static std::string Table(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // An alert is recorded as title in square brackets, text, and button in angle brackets. An error
  // box has an empty title and the OK caption.
  static std::string ErrorBox(int32_t code) {
    return "[] " + GamePlay::GameConfig::GetInstance()->GetErrorText(code) + " <" + Table(TextId::kMessageOk) + ">";
  }
  // Walks backward, so it finds the newest request of that kind. Call it again after a further
  // send, as the pointer stays with the older one.
  template <class Body>
  const Body* LastSent(int32_t subId) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->KeyId() == subId) return it->Body<Body>();
    return nullptr;
  }
  // Hands the touch straight to the screen's handler with the control as sender. Position and
  // visibility are not tested on the way, so this also reaches controls a finger could not.
  void TouchUp(MYUI::Control* c) {
    MYUI::UIEventArgs a;
    a.Sender = c;
    stage->Screen()->OnTouchUp(&a);
  }
  // A touch released on a popup's control, as the popup hears it.
  static void TouchPopup(MYUI::Window* popup, MYUI::Control* c) {
    // Returns from this helper when the control is missing; the test itself goes on.
    ASSERT_NE(c, nullptr);
    MYUI::UIEventArgs a;
    a.Sender = c;
    popup->OnTouchUp(&a);
  }

  // [SECTION] answers

  // Applicants app-1 .. app-n from `first`, each with key 100 + its number.
  static MessageRecord Page(int first, int n, uint32_t total, bool last, uint32_t next, int result = 0) {
    // value1 is the total over all pages, not the size of this one, and cursor is what the next
    // request has to send back. A non-zero result with n = 0 makes a failed page.
    FetchGuildApplicantsResponse a;
    a.result = static_cast<uint16_t>(result);
    a.value1 = total;
    a.cursor = next;
    a.noMore = last ? 1 : 0;
    for (int i = first; i < first + n; ++i) {
      GuildApplicantInfo& e = a.applicants.emplace_back();
      std::snprintf(e.openId, sizeof e.openId, "app-%d", i);
      std::snprintf(e.nickName, sizeof e.nickName, "Applicant %d", i);
      e.level = static_cast<uint32_t>(i);
      e.applyId = static_cast<uint32_t>(100 + i);
    }
    // The count is a field of its own next to the list and has to be set to match it.
    a.applicantCount = static_cast<uint32_t>(a.applicants.size());
    return SubMessage(SubId::kFetchGuildApplicantsResponse, a);
  }
  static MessageRecord Decided(const char* openId, int result = 0) {
    GuildApplicantReplyResponse a;
    a.result = static_cast<uint16_t>(result);
    std::snprintf(a.openId, sizeof a.openId, "%s", openId);
    return SubMessage(SubId::kGuildApplicantReplyResponse, a);
  }
  static MessageRecord SettingsAnswer(int result) {
    GuildJoinSettingResponse a;
    a.result = static_cast<uint16_t>(result);
    return SubMessage(SubId::kGuildJoinSettingResponse, a);
  }
  struct Hero {
    const char* openId;
    const char* nickname;
    uint32_t praises;
  };
  // Level, position and vitality are the same for each hero, so rows differ in id, name and praise
  // count. The hero test reads the fixed 12, 900 and 40 from its labels.
  static MessageRecord HeroAnswer(const std::vector<Hero>& heroes, uint32_t left, int result = 0) {
    FetchGuildHeroesResponse a;
    a.result = static_cast<uint16_t>(result);
    a.praisesLeft = left;
    for (const Hero& h : heroes) {
      GuildHeroInfo& e = a.heroes.emplace_back();
      std::snprintf(e.member.openId, sizeof e.member.openId, "%s", h.openId);
      std::snprintf(e.member.nickName, sizeof e.member.nickName, "%s", h.nickname);
      e.member.position = 3;
      e.member.level = 12;
      e.member.vitality = 900;
      e.member.todayVitality = 40;
      e.praiseCount = h.praises;
    }
    a.heroCount = static_cast<uint32_t>(a.heroes.size());
    return SubMessage(SubId::kFetchGuildHeroesResponse, a);
  }
  // kind is 1 for a plain praise and 2 for a gift. The answer carries no new praise count for the
  // member; the panel has to work that out.
  static MessageRecord Praised(const char* openId, uint8_t kind, uint32_t left, int result = 0) {
    GuildPraiseResponse a;
    a.result = static_cast<uint16_t>(result);
    std::snprintf(a.openId, sizeof a.openId, "%s", openId);
    a.value1 = kind;
    a.praisesLeft = left;
    return SubMessage(SubId::kGuildPraiseResponse, a);
  }

  // The applications panel shown with a first page of `n`.
  void ShowApplications(int n, uint32_t total, bool last) {
    // The first page gives n as its cursor, so the request for the next page is expected to carry
    // the same number. Clear at the end means that a test sees just what it causes itself.
    Enter();
    ASSERT_TRUE(Press("ButtonApply"));
    Deliver(Page(1, n, total, last, static_cast<uint32_t>(n)));
    Frames(1);
    Clear();
  }
  MYUI::ListBoxAdv* ApplyList() { return MYUI::ControlAs<MYUI::ListBoxAdv>(Named("ListBoxAdvApply")); }
  MYUI::ListBoxAdv* HeroList() { return MYUI::ControlAs<MYUI::ListBoxAdv>(Named("ListBoxAdvHero")); }
  // Moves the list and then calls the stage's scroll handler directly, which is where the next
  // page is asked for.
  void ScrollApplications(int32_t y) {
    MYUI::ListBoxAdv* list = ApplyList();
    list->SetScrollY(y);
    MYUI::UIEventArgs a;
    a.Sender = list;
    stage->OnScrollY(&a);
  }
  void ShowHeroes(const std::vector<Hero>& heroes, uint32_t left) {
    Enter();
    ASSERT_TRUE(Press("ButtonHero"));
    Deliver(HeroAnswer(heroes, left));
    Frames(1);
    Clear();
  }

  MyGuildStage* stage = nullptr;
  TaskLog tasks;
  EventLog events;
  // sent and ids grow together in the send observer and are emptied together by Clear. ids makes
  // it simple to compare the whole run of requests.
  std::vector<MessageRecord> sent;
  std::vector<int32_t> ids;
};

// [SECTION] applications

TEST_F(GuildPanelsTest, OnlyTheLeaderAndElitesSeeTheTabAndAskForApplications) {
  // Roles 1 and 2 see the tab, role 3 is a plain member.
  for (int role : {1, 2, 3}) {
    Enter(role);
    const bool member = role == 3;
    EXPECT_EQ(Shown(Named("ButtonApply")), !member) << role;
    // The details arrive: the detail panel passes them on.
    GamePlay::TaskMsgGetGuildBasicInfo fresh;
    // Enter has just cleared the records, so a request found below was caused by this message.
    GamePlay::TaskMsgManager::GetInstance()->Send(&fresh);
    if (member) {
      EXPECT_TRUE(ids.empty()) << "a member never asks";
      EXPECT_FALSE(Shown(Named("ButtonApply")));
      continue;
    }
    ASSERT_EQ(ids, std::vector<int32_t>{SubId::kFetchGuildApplicantsRequest}) << role;
    const auto* ask = LastSent<FetchGuildApplicantsRequest>(SubId::kFetchGuildApplicantsRequest);
    ASSERT_NE(ask, nullptr);
    // The first page starts at cursor 0 and asks for 20 applications.
    EXPECT_EQ(ask->cursor, 0u);
    EXPECT_EQ(ask->count, 20u);
  }
}

TEST_F(GuildPanelsTest, PagesComeOneAtATimeNearTheEndAndStopAfterTheLast) {
  ShowApplications(20, 25, false);
  ASSERT_EQ(ApplyList()->Items.size(), 20u);
  EXPECT_EQ(ApplyList()->Items[0]->UserString, "app-1");
  EXPECT_EQ(TextOf(ApplyList()->Items[0]->FindControlByName("LabelLevel")), L"Lv1");
  EXPECT_EQ(TextOf(ApplyList()->Items[0]->FindControlByName("LabelName")), L"Applicant 1");
  // The badge shows the total of 25 sent by the server while 20 rows are loaded.
  EXPECT_EQ(TextOf(Named("ButtonApplyNum")), L"25");
  EXPECT_TRUE(Shown(Named("ButtonApplyNum")));

  // Far from the end: nothing; within 100 pixels: one request, however
  // often the list moves before its answer.
  const int32_t end = ApplyList()->MaxScrollY;
  // Makes sure that a position 101 pixels from the end exists and is not already the top of the
  // list.
  ASSERT_GT(end, 200);
  ScrollApplications(end - 101);
  EXPECT_TRUE(ids.empty());
  ScrollApplications(end - 100);
  // Still one request: a second pull before the answer is swallowed.
  ScrollApplications(end);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kFetchGuildApplicantsRequest});
  EXPECT_EQ(LastSent<FetchGuildApplicantsRequest>(SubId::kFetchGuildApplicantsRequest)->cursor, 20u);

  // A failed page only ends the request: the next pull asks again.
  Deliver(Page(21, 0, 0, false, 0, 1));
  // The failed answer brought no rows and no last-page mark, so the list can ask again from the
  // same place.
  ScrollApplications(end);
  EXPECT_EQ(ids.size(), 2u);
  Deliver(Page(21, 5, 25, true, 25));
  Frames(1);
  // 20 rows from the first page and 5 from the second; new pages are added below the old rows.
  EXPECT_EQ(ApplyList()->Items.size(), 25u);
  Clear();
  ScrollApplications(ApplyList()->MaxScrollY);
  EXPECT_TRUE(ids.empty()) << "after the last page";
}

TEST_F(GuildPanelsTest, ADecisionGoesOnceAndItsAnswerRemovesTheRowOrFreesIt) {
  // Two rows but a total of 1, so the first removal already brings the badge to 0 and the second
  // one tests that it does not go below.
  ShowApplications(2, 1, true);
  MYUI::Control* accept = ApplyList()->Items[0]->FindControlByName("ButtonAccept");
  TouchUp(accept);
  TouchUp(accept);
  TouchUp(ApplyList()->Items[0]->FindControlByName("ButtonReject"));
  // Three touches on one row, accept twice and then reject, make a single request. The first
  // decision stands until its answer arrives.
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kGuildApplicantReplyRequest}) << "one decision per application";
  const auto* reply = LastSent<GuildApplicantReplyRequest>(SubId::kGuildApplicantReplyRequest);
  // Page numbers its applications from 100, so app-1 has 101. Decision 1 accepts and 0 rejects.
  EXPECT_EQ(reply->applyId, 101u);
  EXPECT_STREQ(reply->openId, "app-1");
  EXPECT_EQ(reply->decision, 1);
  // Waiting is kept for each application, so the second row can be decided while the first is
  // still open.
  TouchUp(ApplyList()->Items[1]->FindControlByName("ButtonReject"));
  reply = LastSent<GuildApplicantReplyRequest>(SubId::kGuildApplicantReplyRequest);
  EXPECT_EQ(reply->applyId, 102u);
  EXPECT_STREQ(reply->openId, "app-2");
  EXPECT_EQ(reply->decision, 0);

  // A refusal is said and frees the application for another try.
  Deliver(Decided("app-2", 5031));
  // Error 5031 is shown as the game's own text for the code, and both rows stay.
  EXPECT_EQ(alerts.shown, std::vector<std::string>{ErrorBox(5031)});
  EXPECT_EQ(ApplyList()->Items.size(), 2u);
  Clear();
  TouchUp(ApplyList()->Items[1]->FindControlByName("ButtonAccept"));
  // Had app-2 stayed marked as waiting, this touch would have sent nothing.
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kGuildApplicantReplyRequest});

  // Done: the row goes, the badge counts down (not below 0, hidden at 0)
  // and the other panels hear of it.
  Deliver(Decided("app-1"));
  Frames(1);
  ASSERT_EQ(ApplyList()->Items.size(), 1u);
  // The remaining row moves up to the first place, so rows are found by the applicant's id and not
  // by their old position.
  EXPECT_EQ(ApplyList()->Items[0]->UserString, "app-2");
  EXPECT_EQ(Apply()->Total(), 0);
  EXPECT_FALSE(Shown(Named("ButtonApplyNum")));
  EXPECT_EQ(tasks.seen, std::vector<std::string>{"TaskMsgGuildApplyProc"});
  Deliver(Decided("app-2"));
  EXPECT_EQ(Apply()->Total(), 0);
  EXPECT_TRUE(ApplyList()->Items.empty());

  // While the line is down a press does nothing and blocks nothing.
  Enter();
  Deliver(Page(1, 1, 1, true, 1));
  SetConnected(false);
  Clear();
  Apply()->ProcessApplication(101, 1, "app-1");
  EXPECT_TRUE(ids.empty());
  // An entry left here would block the application for good, since no answer would come to free
  // it.
  EXPECT_TRUE(Apply()->Pending().empty());
}

// [SECTION] the join rule and the settings answer

TEST_F(GuildPanelsTest, TheJoinPopupMarksTheStoredRule) {
  struct Case {
    uint8_t rule;
    bool permiss, noRule, deny;
  };
  // 5 and above leave the marks of the last opening (here: deny all).
  const Case cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true},
                        {0, false, false, false}, {3, false, false, true}, {4, false, false, false},
                        {3, false, false, true},  {5, false, false, true}, {200, false, false, true}};
  // Rule 1 marks permission, 2 no rule and 3 deny all, while 0 and 4 clear the marks. Rule 3
  // stands before 4 to show the mark being cleared, and before 5 to show it being kept; 200
  // behaves like 5.
  Enter();
  ASSERT_TRUE(Press("ButtonApply"));
  for (const Case& c : cases) {
    // The stored rule is changed behind the popup's back, so the marks can only come from reading
    // it at opening.
    Details().joinRule = c.rule;
    Apply()->OpenJoinSetting();
    GuildJoinSettingUIImpl* popup = Apply()->JoinSetting();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Visible);
    EXPECT_EQ(popup->PicturePermiss->Visible, c.permiss) << int(c.rule);
    EXPECT_EQ(popup->PictureNoRule->Visible, c.noRule) << int(c.rule);
    EXPECT_EQ(popup->PictureDenyAll->Visible, c.deny) << int(c.rule);
    // The frames and captions of the choices stay visible whatever the rule; only the marks
    // change.
    for (MYUI::Control* always : {static_cast<MYUI::Control*>(popup->PicturePermissBG), static_cast<MYUI::Control*>(popup->LabelDeny)})
      EXPECT_TRUE(always->Visible);
    popup->Hide();
  }
}

// The popup holds its choice apart from the stored rule. OK compares the two, and the stored rule
// changes when the server accepts, not when the button is pressed.
TEST_F(GuildPanelsTest, AChoiceIsSentOnlyWhenChangedAndStoredOnlyWhenAccepted) {
  Enter();
  ASSERT_TRUE(Press("ButtonApply"));
  ASSERT_TRUE(Press("ButtonApplySetting"));
  GuildJoinSettingUIImpl* popup = Apply()->JoinSetting();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  EXPECT_EQ(TextOf(popup->lblTitle), GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kGuildJoinSetting));

  // The marked choice again: the sound, no change; OK sends nothing.
  ClearRecords();
  TouchPopup(popup, popup->PicturePermissBG);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  // The choice equals the stored rule 1, so OK has nothing to send and closes at once. A changed
  // choice below keeps the popup open until the answer.
  TouchPopup(popup, popup->btnOK);
  EXPECT_TRUE(ids.empty());
  EXPECT_FALSE(popup->Visible);

  // Deny all, then cancel: forgotten at the next opening.
  Apply()->OpenJoinSetting();
  TouchPopup(popup, popup->PictureDenyAllBG);
  EXPECT_TRUE(popup->PictureDenyAll->Visible);
  EXPECT_FALSE(popup->PicturePermiss->Visible);
  TouchPopup(popup, popup->btnCancel);
  // Cancel leaves the stored rule alone, and the next opening reads it afresh, which drops the
  // abandoned choice.
  EXPECT_EQ(Details().joinRule, 1);
  Apply()->OpenJoinSetting();
  EXPECT_TRUE(popup->PicturePermiss->Visible);
  EXPECT_FALSE(popup->PictureDenyAll->Visible);

  // Deny all and OK: join flag 1, rule 3, no notice; the popup waits.
  TouchPopup(popup, popup->PictureDenyAllBG);
  // The mark picture takes touches like its background does. Touching the choice a second time
  // keeps it instead of switching it off.
  TouchPopup(popup, popup->PictureDenyAll);
  TouchPopup(popup, popup->btnOK);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kGuildJoinSettingRequest});
  const auto* ask = LastSent<GuildJoinSettingRequest>(SubId::kGuildJoinSettingRequest);
  EXPECT_EQ(ask->hasJoinSetting, 1);
  EXPECT_EQ(ask->joinSetting[0], 3);
  EXPECT_EQ(ask->hasAnnouncement, 0);
  // Packs the recorded request as it would go out, to see the optional fields on the wire.
  std::vector<uint8_t> wire(4096);
  proto::PackBuffer packed{wire.data(), 0, wire.size()};
  ASSERT_EQ(PackMsg(sent.back(), packed, 155), 0);
  // The next check steps back three bytes from the end, so there must be at least three.
  ASSERT_GE(packed.used, 3u);
  // In order: the join flag 1, the rule 3, and the notice flag 0 with no text after it.
  EXPECT_EQ(std::vector<uint8_t>(wire.begin() + static_cast<long>(packed.used) - 3, wire.begin() + static_cast<long>(packed.used)),
            (std::vector<uint8_t>{1, 3, 0}))
      << "the body ends with the rule and no notice";
  EXPECT_EQ(alerts.spinnerShown, 1);
  EXPECT_TRUE(popup->Visible);

  // A refusal: said, the popup stays with its choice, no event 37.
  Deliver(SettingsAnswer(5031));
  // Posted events arrive with a frame, so frames must run before their absence means anything.
  Frames(2);
  EXPECT_EQ(alerts.spinnerHidden, 1);
  EXPECT_EQ(alerts.shown, std::vector<std::string>{ErrorBox(5031)});
  EXPECT_TRUE(popup->Visible);
  EXPECT_EQ(Details().joinRule, 1);
  EXPECT_TRUE(events.seen.empty());

  // Accepted: stored and closed.
  Deliver(SettingsAnswer(0));
  // The answer carries a result and no rule, so the stored 3 comes from the choice that was sent.
  EXPECT_EQ(Details().joinRule, 3);
  EXPECT_FALSE(popup->Visible);

  // A refused notice change (the popup closed) posts event 37.
  Clear();
  // The same refusal as before; the difference is that the popup is closed now, so the answer is
  // taken as one to a notice change.
  Deliver(SettingsAnswer(5031));
  Frames(2);
  EXPECT_EQ(events.seen, std::vector<int>{GameEvent::kGuildApplication});

  // Hiding the panel closes the popup.
  Apply()->OpenJoinSetting();
  ASSERT_TRUE(popup->Visible);
  stage->SwitchTo(MyGuildPanelKind::kHeroes);
  EXPECT_FALSE(popup->Visible);
}

// [SECTION] heroes and praise

TEST_F(GuildPanelsTest, HeroesAreAskedAtEveryShowingAndListedInTheServersOrder) {
  Enter();
  ASSERT_TRUE(Press("ButtonHero"));
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kFetchGuildHeroesRequest});
  EXPECT_EQ(alerts.spinnerShown, 1);
  // Zed comes first although Amy has more praises and an earlier name, so sorting by either would
  // show. The name contains a percent sign and a d to prove that it is never used as a format
  // string.
  Deliver(HeroAnswer({{"h-b", "Zed 100%d", 2}, {"h-a", "Amy", 7}}, 0));
  Frames(1);
  EXPECT_EQ(alerts.spinnerHidden, 1);
  ASSERT_EQ(HeroList()->Items.size(), 2u);
  MYUI::Control* first = HeroList()->Items[0];
  EXPECT_EQ(TextOf(first->FindControlByName("LabelName")), L"Zed 100%d") << "never a format";
  EXPECT_EQ(TextOf(first->FindControlByName("LabelLevel")), L"LV12");
  EXPECT_EQ(TextOf(first->FindControlByName("LabelTodayVitality")), L"40");
  EXPECT_EQ(TextOf(first->FindControlByName("LabelAllVitality")), L"900");
  EXPECT_EQ(TextOf(first->FindControlByName("LabelHeart")), L"2");
  EXPECT_EQ(TextOf(HeroList()->Items[1]->FindControlByName("LabelHeart")), L"7");
  EXPECT_FALSE(first->FindControlByName("PanelOperate")->Visible);
  // No praises left: every heart grey, and a tap says so without sending.
  for (MYUI::Control* row : HeroList()->Items)
    EXPECT_EQ(MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("MultiPictureHeart"))->State, 1u);
  Clear();
  // The heart states are 1 for grey and 0 for red. A grey heart still takes the touch, but it
  // brings the notice instead of the popup.
  TouchUp(first->FindControlByName("MultiPictureHeart"));
  EXPECT_EQ(alerts.shown, std::vector<std::string>{"[] " + Table(TextId::kGuildNoPraiseLeft) + " <" +
                                                   Table(TextId::kMessageOk) + ">"});
  // Null because the popup is not made until a praise can be given.
  EXPECT_EQ(Heroes()->PraisePopup(), nullptr);
  EXPECT_TRUE(ids.empty());

  // Three left: red hearts. Each showing asks again; an empty list empties.
  Deliver(HeroAnswer({{"h-b", "Zed", 2}}, 3));
  EXPECT_EQ(MYUI::ControlAs<MYUI::MultiPicture>(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"))->State, 0u);
  // Goes to another panel and back, which counts as a new showing and makes a new request.
  ASSERT_TRUE(Press("ButtonMember"));
  Clear();
  ASSERT_TRUE(Press("ButtonHero"));
  EXPECT_EQ(ids, std::vector<int32_t>{SubId::kFetchGuildHeroesRequest});
  Deliver(HeroAnswer({}, 3));
  EXPECT_TRUE(HeroList()->Items.empty());

  // A refusal keeps the rows; with the line down no spinner waits.
  Deliver(HeroAnswer({{"h-b", "Zed", 2}}, 3));
  Clear();
  // The refused answer also carries an empty list. One row must remain, so the result has to be
  // looked at before the list.
  Deliver(HeroAnswer({}, 3, 5024));
  EXPECT_EQ(alerts.shown, std::vector<std::string>{ErrorBox(5024)});
  EXPECT_EQ(HeroList()->Items.size(), 1u);
  ASSERT_TRUE(Press("ButtonMember"));
  // Cut off while another panel is showing, so that showing the heroes again meets a dead line.
  SetConnected(false);
  Clear();
  ASSERT_TRUE(Press("ButtonHero"));
  EXPECT_TRUE(ids.empty());
  // The spinner goes with a request that was really sent; without an answer to come nothing would
  // take it away.
  EXPECT_EQ(alerts.spinnerShown, 0);
}

TEST_F(GuildPanelsTest, APraisePopupShowsItsParametersAndPraisesTheMemberItWasOpenedFor) {
  // Parameter 165 is the plain praise's +5, 167 the gift's +20 and 166 the limit of 3 in the tip.
  // The gift's price has no row in this table.
  SetTableRows("vireo_SysParam_client", {{"165", "5"}, {"166", "3"}, {"167", "20"}, {"168", "1"}});
  ShowHeroes({{"h-a", "Amy", 7}, {"h-b", "Ben", 1}}, 2);
  TouchUp(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"));
  GuildPraiseUIImpl* popup = Heroes()->PraisePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible);
  EXPECT_EQ(TextOf(popup->LabelActive0), L"+5");
  EXPECT_EQ(TextOf(popup->LabelPraise1), L"+20");
  EXPECT_EQ(TextOf(popup->LabelPrice1), L"0") << "a missing parameter is 0";
  EXPECT_EQ(TextOf(popup->LabelTip0), Utf8ToWString(lb::FormatText(Table(TextId::kGuildPraiseLimit), {3})));
  Frames(1);

  // Closed, then opened for the second member: the praise goes to Ben.
  TouchPopup(Heroes()->PraisePopup(), Heroes()->PraisePopup()->ButtonClose);
  EXPECT_FALSE(popup->Visible);
  // The same popup object serves the second member, so the target has to be set at each opening.
  // The request below must name h-b and not h-a.
  TouchUp(HeroList()->Items[1]->FindControlByName("MultiPictureHeart"));
  Frames(1);
  Clear();
  TouchPopup(Heroes()->PraisePopup(), Heroes()->PraisePopup()->ButtonPraise0);
  ASSERT_EQ(ids, std::vector<int32_t>{SubId::kGuildPraiseRequest});
  EXPECT_STREQ(LastSent<GuildPraiseRequest>(SubId::kGuildPraiseRequest)->openId, "h-b");
  // ButtonPraise0 sends kind 1 and ButtonPraise1 kind 2.
  EXPECT_EQ(LastSent<GuildPraiseRequest>(SubId::kGuildPraiseRequest)->kind, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(alerts.spinnerShown, 1);
  TouchPopup(Heroes()->PraisePopup(), Heroes()->PraisePopup()->ButtonPraise1);
  EXPECT_EQ(LastSent<GuildPraiseRequest>(SubId::kGuildPraiseRequest)->kind, 2);

  // Done: the count rises at once, the result is said, the popup closes,
  // and the heroes and the guild are asked for again.
  Clear();
  Deliver(Praised("h-b", 1, 1));
  // Ben goes from 1 to 2 before the heroes arrive again. The answer holds no count, so the panel
  // adds one itself.
  EXPECT_EQ(TextOf(HeroList()->Items[1]->FindControlByName("LabelHeart")), L"2");
  EXPECT_EQ(alerts.shown, std::vector<std::string>{"[] " + Table(TextId::kGuildPraisedPlain) + " <" +
                                                   Table(TextId::kMessageOk) + ">"});
  EXPECT_FALSE(popup->Visible);
  // The fresh lists follow in this order: heroes first, then the guild's own details.
  EXPECT_EQ(ids, (std::vector<int32_t>{SubId::kFetchGuildHeroesRequest, SubId::kFetchMyGuildInfoRequest}));

  // A gift: its own text; then the last praise greys every heart.
  Clear();
  Deliver(Praised("h-a", 2, 0));
  EXPECT_EQ(alerts.shown.back(), "[] " + Table(TextId::kGuildPraisedGift) + " <" + Table(TextId::kMessageOk) + ">");
  // Amy's 7 becomes 8; a gift also adds one, not the larger amount shown in the popup.
  EXPECT_EQ(TextOf(HeroList()->Items[0]->FindControlByName("LabelHeart")), L"8");
  EXPECT_EQ(MYUI::ControlAs<MYUI::MultiPicture>(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"))->State, 1u);

  // For someone no longer listed only the praises left change.
  Details().praiseLeft = 0;
  Clear();
  Deliver(Praised("gone", 1, 4));
  EXPECT_EQ(Details().praiseLeft, 4);
  EXPECT_EQ(TextOf(HeroList()->Items[0]->FindControlByName("LabelHeart")), L"8");
  EXPECT_EQ(TextOf(HeroList()->Items[1]->FindControlByName("LabelHeart")), L"2");

  // A refusal closes the popup with the error; hiding the panel closes it.
  TouchUp(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"));
  // The heart opens the popup again because the answer for the absent member left 4 praises; with
  // 0 it would bring the notice.
  ASSERT_TRUE(popup->Visible);
  Clear();
  Deliver(Praised("h-a", 1, 4, 5041));
  EXPECT_EQ(alerts.shown, std::vector<std::string>{ErrorBox(5041)});
  EXPECT_FALSE(popup->Visible);
  TouchUp(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"));
  ASSERT_TRUE(popup->Visible);
  stage->SwitchTo(MyGuildPanelKind::kMembers);
  EXPECT_FALSE(popup->Visible);
}

TEST_F(GuildPanelsTest, ATapOnARowBeyondTheStoredHeroesDoesNothing) {
  // One hero is stored, so a row added directly to the list has index 1 and no hero behind it.
  ShowHeroes({{"h-a", "Amy", 7}}, 3);
  // A row the panel did not make (the list grew under it).
  MYUI::Control* stray = HeroList()->AddItem();
  ASSERT_NE(stray, nullptr);
  TouchUp(stray->FindControlByName("MultiPictureHeart"));
  EXPECT_EQ(Heroes()->PraisePopup(), nullptr);
  EXPECT_TRUE(alerts.shown.empty());
  // Praising while the line is down: no spinner left waiting.
  TouchUp(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"));
  ASSERT_NE(Heroes()->PraisePopup(), nullptr);
  Frames(1);
  // The line goes down after the popup has opened, so the press itself is what meets it.
  SetConnected(false);
  Clear();
  TouchPopup(Heroes()->PraisePopup(), Heroes()->PraisePopup()->ButtonPraise0);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(alerts.spinnerShown, 0);
}

// [SECTION] pictures

TEST_F(GuildPanelsTest, PicturesOfTheApplicationsAndTheHeroes) {
  // 26 in total gives the badge two digits, while 6 rows are enough for the picture.
  ShowApplications(6, 26, false);
  Frames(2);
  EXPECT_TRUE(DrawnApart(stage->Screen(), {"ButtonApply", "ButtonHero", "ButtonApplySetting"}));
  // The count on the selected tab: above the tab's caption, at its corner,
  // drawn whole (the tab cuts what lies inside it, so the badge is its
  // sibling drawn over it) and red in both halves, selected or not.
  auto* tab = MYUI::ControlAs<MYUI::Button>(Named("ButtonApply"));
  MYUI::Control* badge = Named("ButtonApplyNum");
  ASSERT_TRUE(tab && badge && Shown(badge));
  EXPECT_EQ(badge->Parent, tab->Parent) << "a child of the tab is cut at the tab's edge";
  const MYUI::Point t = tab->GetScreenPosition(), b = badge->GetScreenPosition();
  // The caption is centred in the tab, so its top is the tab's top plus half of the height the
  // font leaves over: a tab 60 high with a font of 24 would have it 18 lower.
  const int captionTop = t.y + (tab->CurrentSize.height - tab->TextFont.size) / 2;
  EXPECT_LE(b.y + badge->CurrentSize.height, captionTop) << "the badge on the caption";
  EXPECT_LT(b.y, t.y) << "the badge stands above the tab's top edge";
  EXPECT_LE(b.x + badge->CurrentSize.width, t.x + tab->CurrentSize.width + 8) << "the badge past the tab's corner";
  // Together with the check before, the badge sticks out past the tab's right edge by 1 to 8
  // pixels.
  EXPECT_GT(b.x + badge->CurrentSize.width, t.x + tab->CurrentSize.width) << "the badge off the tab's corner";
  const auto redIn = [&](int y0, int y1) {
    const int x0 = b.x, x1 = b.x + badge->CurrentSize.width;
    // OpenGL counts rows from the bottom while the screen counts from the top, so the lower edge
    // y1 becomes the start of the area read.
    const std::vector<uint8_t> rgba = lbtest::ReadRgba(x0, lbtest::kGlHeight - y1, x1 - x0, y1 - y0);
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] > 170 && rgba[i + 1] < 110 && rgba[i + 2] < 110) ++n;
    return n;
  };
  // The halves are counted apart because a badge cut at the tab's top edge would lose its upper
  // half and could still have plenty of red in total.
  const int middle = b.y + badge->CurrentSize.height / 2;
  // The first pass sees the tab selected. The switch to the members at its end makes the second
  // pass see it unselected, so the order of the two values matters.
  for (bool selected : {true, false}) {
    EXPECT_GT(redIn(b.y, middle), 80) << "the badge's upper half, selected " << selected;
    EXPECT_GT(redIn(middle, b.y + badge->CurrentSize.height), 80) << "the lower half, selected " << selected;
    if (selected) {
      SaveScreen("guild_applications");
      stage->SwitchTo(MyGuildPanelKind::kMembers);
      Frames(2);
    }
  }
  stage->SwitchTo(MyGuildPanelKind::kApplications);
  Apply()->OpenJoinSetting();
  Frames(2);
  SaveScreen("guild_join_setting");
  // Closed before the heroes are shown, to keep the join popup out of the next pictures.
  Apply()->JoinSetting()->Hide();
  // Enters the stage anew, which drops the applications. Two praises are left, so the hearts are
  // red and the tap below opens the popup.
  ShowHeroes({{"h-a", "Amy", 7}, {"h-b", "Ben", 1}, {"h-c", "Cleo", 0}}, 2);
  Frames(2);
  SaveScreen("guild_heroes");
  TouchUp(HeroList()->Items[0]->FindControlByName("MultiPictureHeart"));
  Frames(2);
  SaveScreen("guild_praise");
}

}  // namespace
