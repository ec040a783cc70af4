// Energy presents between friends: the per-friend records and the friend
// rows they paint (FriendEnergyPresent), and the answers, alerts and
// requests of the present handler (PresentEnergyStage).
#include "shop/present_energy_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_timer.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "screens/kit/friend_energy_present.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using GamePlay::CopyText;
using GamePlay::PresentEnergyStage;

constexpr int64_t kDay = 86400;
// This day starts at second 1,728,000,000, which still fits a signed 32-bit present time, so the
// casts in the tests lose nothing.
constexpr int64_t kToday = 20000;  // server days since the epoch

// A friend row as the lists' template makes it: every present control,
// hidden, the friend id in the row and its present button.
struct RowFixture {
  // The row hangs under a list panel because the rows are later unregistered by their list. The
  // pictures sit inside the present button, and every control but the row starts hidden, so what
  // shows later was painted.
  explicit RowFixture(const std::string& id) {
    list = std::make_unique<MYUI::Panel>();
    row = Add(list.get(), new MYUI::Panel(), "row", true);
    row->UserString = id;
    present = Add(row, new MYUI::Button(), "btnPresentEnergy", false);
    present->UserString = id;
    first = Add(present, new MYUI::Picture(), "picPresentEnergyIcon", false);
    reply = Add(present, new MYUI::Picture(), "picReplyPresentEnergyIcon", false);
    done = Add(present, new MYUI::Picture(), "picPresentEnergyDiableIcon", false);
    ask = Add(row, new MYUI::Button(), "btnAskForEnergy", false);
    on = Add(row, new MYUI::Button(), "btnReceiveSwitchOn", false);
    off = Add(row, new MYUI::Button(), "btnReceiveSwitchOff", false);
    refuse = Add(row, new MYUI::Button(), "btnRefusePresent", false);
  }
  // Answers the control it added, so a child can become the parent of the next one, as the present
  // button does for its pictures.
  static MYUI::Control* Add(MYUI::Control* parent, MYUI::Control* c, const char* name, bool visible) {
    c->name = name;
    c->Visible = visible;
    parent->AddChild(c, 1);
    return c;
  }
  // Present button shown and enabled, the picture shown, ask shown.
  std::string State() const {
    std::string s = present->Visible ? (present->Enable ? "present" : "disabled") : "-";
    // Reads each picture's own flag and names the first one found, so a row whose button is hidden
    // can still tell which picture was left on.
    s += first->Visible ? "/first" : reply->Visible ? "/reply" : done->Visible ? "/done" : "/none";
    return s + (ask->Visible ? "+ask" : "");
  }
  // Keeps the panel above the row alive while the raw pointers below are in use.
  std::unique_ptr<MYUI::Panel> list;
  MYUI::Control *row, *present, *first, *reply, *done, *ask, *on, *off, *refuse;
};

class PresentEnergyTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The records and the two targets live in a shared object, so what an earlier test left has to
    // go first.
    presents->ClearStates();
    presents->PresentTarget.clear();
    presents->AskTarget.clear();
    // One hour into the server day, so times a few seconds after midnight already belong to today.
    SetNow(kToday * kDay + 3600);
    SetConnected(true);
    // Every sub message's id is noted, but bodies are kept for just two: 361, the notice to a
    // friend, and 329, the present itself.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (r.head.msgId != kSubMessageId) return;
      ids.push_back(r.subId);
      if (const auto* b = r.Body<FriendNoticeRequest>(); b && r.subId == 361) notices.push_back(*b);
      if (const auto* b = r.Body<PresentEnergyRequest>(); b && r.subId == 329)
        presented.push_back(GamePlay::FieldText(b->friendOpenId));
    });
    handler = PresentEnergyStage::GetInstance();
    EventManager::GetInstance()->ClearQueueForTesting();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The rows are still registered by pointer and go away with this fixture, so they must be
      // removed before it is destroyed.
      for (RowFixture* f : fixtures) presents->RemoveRowsOf(f->list.get());
      presents->ClearStates();
      GamePlay::GameTimer::GetInstance()->serverTimeMs = 0;
    }
    ScreenTest::TearDown();
  }
  static void SetNow(int64_t seconds) { GamePlay::GameTimer::GetInstance()->serverTimeMs = seconds * 1000; }
  // Each row is held by its own pointer, so a reference given out earlier stays valid when the
  // vector grows.
  RowFixture& Row(const std::string& id) {
    owned.push_back(std::make_unique<RowFixture>(id));
    fixtures.push_back(owned.back().get());
    presents->AddRow(owned.back()->row);
    return *owned.back();
  }
  void Handle(const MessageRecord& r) { handler->HanderMessage(&r); }
  // The player confirms the newest alert.
  static void Confirm() {
    // The click on the first button only queues its event; the update after it runs the answer.
    NativeAlert::OnMsgBoxClick(1);
    EventManager::GetInstance()->Update();
  }
  static PresentFriendInfo Listed(const char* id, int64_t time, uint8_t asked) {
    PresentFriendInfo e;
    CopyText(e.openId, id);
    e.value2 = static_cast<uint32_t>(time);
    e.flag3 = asked;
    return e;
  }
  static OpenIdInfo Id(const char* id) {
    OpenIdInfo e;
    CopyText(e.openId, id);
    return e;
  }

  FriendEnergyPresent* presents = FriendEnergyPresent::GetInstance();
  PresentEnergyStage* handler = nullptr;
  std::vector<std::unique_ptr<RowFixture>> owned;
  std::vector<RowFixture*> fixtures;
  std::vector<int32_t> ids;
  std::vector<FriendNoticeRequest> notices;
  std::vector<std::string> presented;
};

// [SECTION] the records

TEST_F(PresentEnergyTest, APresentLastsUntilTheServerDayEnds) {
  // Second 1,727,999,999 lies in day 19999 and the next one in day 20000. The rule compares day
  // numbers, so one second is enough and no 24 hours have to pass.
  const int32_t lastSecond = static_cast<int32_t>(kToday * kDay - 1);  // 23:59:59 of yesterday
  presents->SetPresentTime("friend-01", lastSecond);
  SetNow(kToday * kDay - 1);
  EXPECT_FALSE(presents->CanPresent("friend-01")) << "same server day";
  SetNow(kToday * kDay);
  EXPECT_TRUE(presents->CanPresent("friend-01")) << "00:00:00 of the next server day";

  EXPECT_TRUE(presents->CanPresent("never-seen"));
  // FindState only looks and answers null, while GetState, used further below, makes the record if
  // it is missing.
  EXPECT_EQ(presents->FindState("never-seen"), nullptr) << "asking makes no record";
  // The second argument is 1 for accepting and 0 for refusing, and only a refusal is worth a new
  // record.
  presents->SetRefused("friend-02", 0);
  EXPECT_FALSE(presents->CanPresent("friend-02"));
  presents->SetRefused("friend-03", 1);
  EXPECT_EQ(presents->FindState("friend-03"), nullptr) << "accepting makes no record";
}

TEST_F(PresentEnergyTest, UnusableIdsGetNoRecordAndSendNothing) {
  const size_t before = presents->StateCount();
  // An empty id, bytes that never occur in UTF-8, a character cut off after two of its three
  // bytes, and a slash written in an overlong form.
  for (const std::string& id : {std::string(), std::string("bad\xff\xfeid"), std::string("cut\xe2\x82"),
                                std::string("over\xc0\xaflong")}) {
    presents->SetPresentTime(id, 5);
    presents->SetPresented(id);
    handler->SendPresentEnergy(id);
    handler->SendAskForEnergy(id);
  }
  EXPECT_EQ(presents->StateCount(), before);
  EXPECT_TRUE(ids.empty());
  // No request leaves, so no answer would come to end a spinner.
  EXPECT_EQ(alerts.spinnerShown, 0);
}

// [SECTION] the rows

TEST_F(PresentEnergyTest, TheFourRowStates) {
  const int32_t today = static_cast<int32_t>(kToday * kDay + 60);
  // Before today's present the Reply flag picks the picture. After it the ask button shows only if
  // neither Asked nor AskBlocked is set; otherwise the present button is disabled with the done
  // picture. Yesterday's present counts as none, even with Asked set.
  struct Case {
    const char* what;
    int32_t time;
    uint8_t reply, askBlocked, asked;
    const char* state;
  } cases[] = {
      {"not presented today", 0, 0, 0, 0, "present/first"},
      {"the friend presented first", 0, 1, 0, 0, "present/reply"},
      {"presented today, may ask", today, 0, 0, 0, "-/none+ask"},
      {"presented today, asked", today, 0, 0, 1, "disabled/done"},
      {"presented today, ask blocked", today, 1, 1, 0, "disabled/done"},
      {"presented yesterday", today - static_cast<int32_t>(kDay), 0, 0, 1, "present/first"},
  };
  for (const Case& c : cases) {
    const std::string id = std::string("f-") + c.what;
    RowFixture& row = Row(id);
    PresentState* s = presents->GetState(id);
    ASSERT_NE(s, nullptr);
    s->Reply = c.reply;
    s->AskBlocked = c.askBlocked;
    s->Asked = c.asked;
    // Comes after the flags because this call paints the row; writing to the record alone changes
    // nothing on it.
    presents->SetPresentTime(id, c.time);
    EXPECT_EQ(row.State(), c.state) << c.what;
  }
}

TEST_F(PresentEnergyTest, OwnInvitationAndRefusalRowsAreNeverRepainted) {
  RowFixture& own = Row("me");
  // What marks a row as off limits is set after it was registered, so it has to be looked for at
  // each repaint: a receive switch on show, a refuse button on show, or an invitation panel.
  own.on->Visible = true;
  RowFixture& refusing = Row("friend-03");
  refusing.refuse->Visible = true;
  RowFixture& invite = Row("friend-04");
  auto* panel = RowFixture::Add(invite.row, new MYUI::Panel(), "pnlInvite", true);
  (void)panel;
  RowFixture& plain = Row("friend-05");
  presents->RefreshAll();
  for (const char* id : {"me", "friend-03", "friend-04"}) presents->RefreshFriend(id);
  EXPECT_EQ(own.State(), "-/none");
  EXPECT_EQ(refusing.State(), "-/none");
  EXPECT_EQ(invite.State(), "-/none");
  // The plain row shows that the refresh really ran, so the three untouched ones were passed over
  // on purpose.
  EXPECT_EQ(plain.State(), "present/first");
}

TEST_F(PresentEnergyTest, ALowerPresentTimeKeepsTheStoredOneButRepaints) {
  RowFixture& row = Row("friend-01");
  const int32_t today = static_cast<int32_t>(kToday * kDay + 60);
  presents->SetPresentTime("friend-01", today);
  presents->GetState("friend-01")->Asked = 1;
  // A time of 5 is far below the stored one and must not replace it, but the call still repaints,
  // which is what brings the Asked flag onto the row.
  presents->SetPresentTime("friend-01", 5);
  EXPECT_EQ(presents->FindState("friend-01")->PresentTime, today);
  EXPECT_EQ(row.State(), "disabled/done") << "repainted with the Asked flag";
  presents->SetPresentTime("friend-01", -1);
  // A marker: a repaint of this row would hide the ask button again, since the friend was already
  // asked today.
  row.ask->Visible = true;
  presents->SetPresentTime("friend-01", -1);
  EXPECT_TRUE(row.ask->Visible) << "a negative time repaints nothing";
}

TEST_F(PresentEnergyTest, ARowTwiceRegisteredGoesAtOnceAndAMissingControlIsSkipped) {
  RowFixture& row = Row("friend-01");
  presents->AddRow(row.row);
  const size_t rows = presents->RowCount();
  presents->RemoveRowsOf(row.list.get());
  // Registering a row twice makes two entries, and both must go or one would keep pointing at a
  // row that is gone.
  EXPECT_EQ(presents->RowCount(), rows - 2);

  RowFixture& bare = Row("friend-02");
  bare.present->RemoveChild(bare.reply, 1);
  bare.row->RemoveChild(bare.ask, 1);
  presents->RefreshAll();  // logs, never touches what is not there
  EXPECT_EQ(bare.first->Visible, true);
}

// [SECTION] the answers

TEST_F(PresentEnergyTest, ThePresentListClearsTheDailyFlagsBeforeApplyingItself) {
  RowFixture& row = Row("friend-01");
  // This friend is not in the list below, so whatever changes on the record comes from the
  // clearing alone.
  presents->GetState("friend-02")->Reply = 1;
  presents->GetState("friend-02")->Asked = 1;
  presents->GetState("friend-02")->AskBlocked = 1;
  presents->SetRefused("friend-02", 0);
  FetchPresentListResponse list;
  // Both entries say asked, but only friend-01's time lies in today, so only that flag is taken
  // over.
  list.friends = {Listed("friend-01", kToday * kDay + 10, 1), Listed("friend-04", (kToday - 1) * kDay + 10, 1)};
  list.friendCount = 2;
  // The second part of the answer names friends by id alone and sets Reply on them, making the
  // record if there is none.
  list.asked = {Id("friend-05")};
  list.askedCount = 1;
  Handle(SubMessage(335, list));

  const PresentState* missing = presents->FindState("friend-02");
  EXPECT_EQ(missing->Reply, 0);
  EXPECT_EQ(missing->Asked, 0);
  EXPECT_EQ(missing->AskBlocked, 1) << "untouched";
  EXPECT_EQ(missing->Refused, 1) << "untouched";
  EXPECT_EQ(presents->FindState("friend-01")->Asked, 1);
  EXPECT_EQ(presents->FindState("friend-04")->Asked, 0) << "asked on an earlier day";
  EXPECT_EQ(presents->FindState("friend-04")->PresentTime, (kToday - 1) * kDay + 10) << "yet the time is raised";
  EXPECT_EQ(presents->FindState("friend-05")->Reply, 1);
  EXPECT_EQ(row.State(), "disabled/done");
}

TEST_F(PresentEnergyTest, AGuestsPresentPaintsTheRowWithoutOfferingANotice) {
  services.loginPlatform = GamePlay::kPlatformGuest;
  RowFixture& row = Row("friend-01");
  // The answer carries no friend id that the test fills in; the handler takes the friend from this
  // target, which a real request would have set.
  presents->PresentTarget = "friend-01";
  Handle(SubMessage(330, PresentEnergyResponse{}));
  EXPECT_EQ(row.State(), "-/none+ask");
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(NativeAlert::PendingCount(), 0u);
  EXPECT_TRUE(notices.empty());
}

TEST_F(PresentEnergyTest, ConfirmingThePresentNoticeTellsTheLastTarget) {
  services.loginPlatform = GamePlay::kPlatformLumo;
  presents->PresentTarget = "friend-01";
  Handle(SubMessage(330, PresentEnergyResponse{}));
  ASSERT_EQ(alerts.shown.size(), 1u);
  presents->PresentTarget = "friend-02";  // another present was asked for meanwhile
  Confirm();
  ASSERT_EQ(notices.size(), 1u);
  // The friend is read when the player confirms, not when the alert is shown, so the notice
  // follows the target as it stands at that moment.
  EXPECT_STREQ(notices[0].friendOpenId, "friend-02");
  EXPECT_EQ(notices[0].kind, PresentEnergyStage::kNotifyPresent);
  EXPECT_EQ(GamePlay::FieldText(notices[0].text),
            GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kPresentNotifyText));
  EXPECT_EQ(game->currentAlertId, 0);
}

TEST_F(PresentEnergyTest, AnAskAndItsNoticeOnTheOtherPlatform) {
  services.loginPlatform = GamePlay::kPlatformPalaver;
  RowFixture& row = Row("friend-01");
  // A present at the first second of today lets the row offer the ask button, so the answer below
  // has something to turn into done.
  presents->SetPresentTime("friend-01", static_cast<int32_t>(kToday * kDay));
  presents->AskTarget = "friend-01";
  Handle(SubMessage(404, AskEnergyResponse{}));
  EXPECT_EQ(row.State(), "disabled/done");
  Confirm();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, PresentEnergyStage::kNotifyAsk);

  AskEnergyResponse refused;
  refused.result = 1013;
  // The earlier success had set the flag. It is taken back here so that a refusal wrongly setting
  // it would be seen.
  presents->GetState("friend-01")->Asked = 0;
  Handle(SubMessage(404, refused));
  EXPECT_EQ(presents->FindState("friend-01")->Asked, 0) << "a refusal changes nothing";
  EXPECT_EQ(alerts.shown.size(), 2u) << "the notice offer, then the error";
}

TEST_F(PresentEnergyTest, LongIdsAreSentCutAndTheLoginResetsTheRecords) {
  const std::string longId(80, 'a');
  handler->SendPresentEnergy(longId);
  ASSERT_EQ(presented.size(), 1u);
  // Eighty letters go in and 63 arrive: an id too long for the request is cut, not rejected as an
  // unreadable one is.
  EXPECT_EQ(presented[0], std::string(63, 'a'));
  EXPECT_EQ(alerts.spinnerShown, 1);

  presents->SetRefused("friend-01", 0);
  LoginResponse refused;
  refused.result = 1001;
  Handle(Message(static_cast<int32_t>(MsgId::kLoginResponse), refused));
  EXPECT_NE(presents->FindState("friend-01"), nullptr) << "a refused login keeps the records";
  // Drops the sub ids noted so far, so the check below sees just the request that a successful
  // login sends.
  ids.clear();
  Handle(Message(static_cast<int32_t>(MsgId::kLoginResponse), LoginResponse{}));
  // The records belong to one player, so a successful login empties them before the list is asked
  // for again.
  EXPECT_EQ(presents->StateCount(), 0u);
  EXPECT_EQ(ids, (std::vector<int32_t>{334}));

  // The state in this message runs the other way from SetRefused: left at its default it means
  // accepting and makes no record for a stranger, while 1 means refusing and does.
  PresentStateNotify accepts;
  CopyText(accepts.friendOpenId, "stranger");
  Handle(SubMessage(357, accepts));
  EXPECT_EQ(presents->FindState("stranger"), nullptr);
  accepts.state = 1;
  Handle(SubMessage(357, accepts));
  EXPECT_FALSE(presents->CanPresent("stranger"));
}

}  // namespace
