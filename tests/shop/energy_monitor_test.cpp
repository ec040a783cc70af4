// The energy monitor's counting between the server's answers.
#include "shop/energy_monitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "fakes/recording_presenter.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"

namespace {

using GamePlay::EnergyMonitor;

// Sets energy, countdown and switches by hand in the energy monitor, gives it one tick, setter
// call or built message, and reads the fields back. The monitor is one shared instance, so the
// fixture resets it around each test, and the two tables reset it again before each case. Most
// messages go straight to the handler, while one test queues its message in the dispatcher to
// prove the registration works. Messages carry seconds and the monitor keeps milliseconds, so 300
// sent is expected back as 300000.
class EnergyMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = EnergyMonitor::GetInstance();
    *m = Fresh();
  }
  void TearDown() override { *m = Fresh(); }
  // Starts from a copy of the live instance, so a field not named here keeps its present value
  // when the result is assigned back. A new monitor field that tests change has to be added here,
  // or it leaks from one test into the next.
  static EnergyMonitor Fresh() {
    EnergyMonitor copy = *EnergyMonitor::GetInstance();
    // The countdown starts a whole interval away, so a fresh monitor is not about to gain a point.
    copy.recoveryIntervalMs = copy.countdownMs = EnergyMonitor::kDefaultIntervalMs;
    copy.energy = 0;
    copy.energySpent = false;
    copy.energyCostOn = true;
    copy.presentReceivingOn = true;
    return copy;
  }
  EnergyMonitor* m = nullptr;
};

// The counting rules, each case from a fresh state: energy and countdown
// as given, interval 600000 ms, then one step.
TEST_F(EnergyMonitorTest, CountingRulesAsOneTable) {
  // A marker for the wanted countdown only. The loop swaps it for the monitor's current interval
  // before comparing, so the monitor is never expected to hold -1.
  constexpr int32_t kInterval = -1;  // "the interval held"
  MessageRecord energyState;
  energyState.head.msgId = MsgId::kSubMessage;
  energyState.subId = SubId::kEnergyStateNotify;
  auto& state = energyState.SetBody<EnergyStateNotify>();
  state.refillSeconds = 300;
  state.energy = 6;
  // The field is unsigned on the wire, so a negative count of seconds travels as its two's
  // complement. The monitor must read it back as negative and skip it. The restart at 300000 then
  // comes from the count of 6, which is full, using the interval taken from the same message.
  state.nextEnergyTime = static_cast<uint32_t>(-1);
  const struct {
    const char* what;
    int32_t energy, countdownMs;
    // A std::function rather than a plain function pointer, because the step that delivers message
    // 358 captures the record built above.
    std::function<void(EnergyMonitor*)> step;
    int32_t wantEnergy, wantCountdownMs, wantIntervalMs;
    const wchar_t* countdownText;  // null: not checked
    const wchar_t* extraText;
  } cases[] = {
      {"4 at 100 ms, ticked 100: reaching 0 adds nothing yet", 4, 100, [](EnergyMonitor* e) { e->Tick(100); }, 4, 0,
       600000, L"00:00", L""},
      {"4 at 0 ms, ticked 1", 4, 0, [](EnergyMonitor* e) { e->Tick(1); }, 5, kInterval, 600000, L"", L""},
      {"2 at 1000 ms, ticked 5000: one point, no carry", 2, 1000, [](EnergyMonitor* e) { e->Tick(5000); }, 3,
       kInterval, 600000, L"10:00", L""},
      {"full counts never tick", 5, 1234, [](EnergyMonitor* e) { e->Tick(999999); }, 5, 1234, 600000, L"", L""},
      {"7: extra 2", 5, 1234, [](EnergyMonitor* e) { e->SetEnergy(7); }, 7, kInterval, 600000, L"", L"2"},
      {"SetEnergy(-1) changes nothing", 2, 1234, [](EnergyMonitor* e) { e->SetEnergy(-1); }, 2, 1234, 600000,
       nullptr, L""},
      {"5 while counting restarts at the interval", 3, 1234, [](EnergyMonitor* e) { e->SetEnergy(5); }, 5, kInterval,
       600000, L"", L""},
      {"358 (300 s, 6, -1): the new interval, a restart", 2, 1234,
       [&](EnergyMonitor* e) { e->HanderMessage(&energyState); }, 6, 300000, 300000, L"", L"1"},
      {"599999 ms", 3, 599999, [](EnergyMonitor*) {}, 3, 599999, 600000, L"09:59", L""},
      {"3600000 ms shows the hours", 3, 3600000, [](EnergyMonitor*) {}, 3, 3600000, 600000, L"1:00:00", L""},
      {"3725000 ms", 3, 3725000, [](EnergyMonitor*) {}, 3, 3725000, 600000, L"1:02:05", L""},
  };
  for (const auto& c : cases) {
    *m = Fresh();
    // Written straight into the fields, since SetEnergy may restart the countdown and would spoil
    // the starting state the case asks for.
    m->energy = c.energy;
    m->countdownMs = c.countdownMs;
    c.step(m);
    EXPECT_EQ(m->energy, c.wantEnergy) << c.what;
    EXPECT_EQ(m->recoveryIntervalMs, c.wantIntervalMs) << c.what;
    // The marker resolves against the interval after the step, so a case that changed the interval
    // would be compared with the new one.
    EXPECT_EQ(m->countdownMs, c.wantCountdownMs == kInterval ? m->recoveryIntervalMs : c.wantCountdownMs) << c.what;
    // Five is the full count. Points above it are kept as extra: 7 gives an extra of 2, and 5
    // gives 0 with an empty text.
    EXPECT_EQ(m->IsFull(), c.wantEnergy >= 5) << c.what;
    EXPECT_EQ(m->GetExtraEnergy(), c.wantEnergy > 5 ? c.wantEnergy - 5 : 0) << c.what;
    EXPECT_EQ(m->GetExtraEnergyText(), c.extraText) << c.what;
    // A full count shows no countdown text. Otherwise milliseconds are cut to whole seconds, so
    // 599999 shows 09:59 and not 10:00, and hours appear from 3600000 on: 3725000 is 1 hour, 2
    // minutes and 5 seconds.
    if (c.countdownText) {
      EXPECT_EQ(m->GetEnergyCountdownText(), c.countdownText) << c.what;
    }
  }
  m->SetEnergySpent(true);
  EXPECT_TRUE(m->IsEnergySpent());
}

// The server's counts: the login answer (interval before count, so a full
// count restarts at the new interval; the cost switch), the play start and
// the player state; a refused login and negative fields change nothing.
TEST_F(EnergyMonitorTest, TheServersCountsReplaceTheLocalOnes) {
  MessageRecord login;
  login.head.msgId = 102;
  // A reference into the record's own body, so the changes further down alter the same message,
  // which is then handed in again without being rebuilt.
  auto& answer = login.SetBody<LoginResponse>();
  answer.player.energy = 5;
  answer.player.energyCountdown = 0;
  answer.player.energyInterval = 300;
  answer.activity.energyFlag = 0;
  // A result other than 0 refuses the login, so the count of 5 already in the body must not reach
  // the monitor.
  answer.result = 1011;
  m->HanderMessage(&login);
  EXPECT_EQ(m->energy, 0) << "a refused login";

  answer.result = 0;
  // Set against the expected outcome, so that finding it true afterwards proves the login wrote
  // it.
  m->energyCostOn = false;
  m->HanderMessage(&login);
  EXPECT_EQ(m->energy, 5);
  EXPECT_EQ(m->recoveryIntervalMs, 300000);
  // The interval is 300000 by now, yet the countdown reads 0: the value sent by the server wins
  // over the restart that a full count alone would give.
  EXPECT_EQ(m->countdownMs, 0) << "full, and the server counts nothing";
  EXPECT_TRUE(m->energyCostOn);
  // The flag runs opposite to the field: 0 turns the energy cost on, 1 turns it off.
  answer.activity.energyFlag = 1;
  m->HanderMessage(&login);
  EXPECT_FALSE(m->energyCostOn) << "free plays";

  MessageRecord start;
  start.head.msgId = 108;
  auto& play = start.SetBody<PlayResponse>();
  play.energy = 4;
  play.energyCountdown = 250;
  m->HanderMessage(&start);
  EXPECT_EQ(m->energy, 4);
  EXPECT_EQ(m->countdownMs, 250000);

  MessageRecord state;
  state.head.msgId = 191;
  auto& values = state.SetBody<PlayerValuesNotify>();
  // Both fields are negative here, so the 4 and 250000 left by the play start must survive. The
  // second delivery has real values and replaces both.
  values.energy = -1;
  values.energyWait = -1;
  m->HanderMessage(&state);
  EXPECT_EQ(m->energy, 4);
  EXPECT_EQ(m->countdownMs, 250000) << "negative fields leave both";
  values.energy = 2;
  values.energyWait = 30;
  m->HanderMessage(&state);
  EXPECT_EQ(m->energy, 2);
  EXPECT_EQ(m->countdownMs, 30000);
}

template <class Body>
MessageRecord Sub(int32_t subId, const Body& body) {
  // The body is copied into the record, so one local body can serve several cases and be changed
  // afterwards.
  MessageRecord r;
  r.head.msgId = MsgId::kSubMessage;
  r.SetBody<Body>() = body;
  r.subId = subId;
  return r;
}

// The energy answers inside message 300, each from energy 2 with 100 s to
// go, both switches on and no alert: what each changes and what it leaves.
TEST_F(EnergyMonitorTest, TheEnergyAnswersInsideMessageThree) {
  // The monitor is not handed this object, yet the ranking cases depend on it: its openId decides
  // which ranking row counts as the player's own.
  GamePlay::Game game;
  std::strcpy(game.openId, "me-1");
  // Lives on the stack, so it has to be detached again before the test returns.
  lbtest::RecordingPresenter alerts;
  SetAlertPresenter(&alerts);
  // Several cases log on purpose. The earlier setting is kept so that the end of the test can put
  // it back.
  const bool muted = lb::SetLogMuted(true);

  WeekRankPlayerInfo other, own;
  std::strcpy(other.openId, "me-10");  // a longer id that starts the same
  // Carries the same flag as the player's own row, so only a comparison of the whole id keeps
  // receiving on in the case without that row.
  other.flag5 = 1;
  std::strcpy(own.openId, "me-1");
  own.flag5 = 1;
  FetchFloorRankResponse withoutOwn, withOwn;
  withoutOwn.entries = {other};
  withoutOwn.entryCount = 1;
  withOwn.entries = {other, own};
  withOwn.entryCount = 2;
  // Differs from the accepted answer in its result alone, which shows that a refused ranking is
  // dropped before its rows are looked at.
  FetchFloorRankResponse failedWithOwn = withOwn;
  failedWithOwn.result = 1;

  // Takes signed numbers and casts them to the unsigned wire fields, so a case can write -1 for a
  // value that is to be skipped.
  auto energyResult = [](uint16_t result, int32_t energy, int32_t seconds) {
    FetchEnergyResponse a;
    a.result = result;
    a.energy = static_cast<uint32_t>(energy);
    a.nextEnergyTime = static_cast<uint32_t>(seconds);
    return a;
  };
  // The refused answer carries the same 4 and 30 as the accepted one, so a handler that ignored
  // the result would be caught.
  auto floorQuery = [](uint16_t result) {
    EnterFloorResponse a;
    a.result = result;
    a.energy = 4;
    a.nextEnergyTime = 30;
    return a;
  };
  auto energyState = [](int32_t interval, int32_t energy, int32_t seconds) {
    EnergyStateNotify n;
    n.refillSeconds = static_cast<uint32_t>(interval);
    n.energy = static_cast<uint32_t>(energy);
    n.nextEnergyTime = static_cast<uint32_t>(seconds);
    return n;
  };
  MailActionResponse mail;
  mail.value1 = 3;
  SetReceiveSwitchResponse receiveOff, receiveFailed;
  // A value of 1 switches receiving off. The failed answer carries it too, so only its result can
  // keep the switch on.
  receiveOff.value = 1;
  receiveFailed.result = 1;
  receiveFailed.value = 1;
  EnergyNoticeNotify free;
  free.flag = 1;
  PaPaPlayResponse papa;
  papa.energy = 1;
  papa.nextEnergyTime = 45;

  const struct {
    const char* what;
    MessageRecord record;
    int32_t energy, countdownMs, intervalMs;
    bool presentOn, costOn;
    size_t alerts;
  } cases[] = {
      {"342 refused: its box, nothing else", Sub(SubId::kFetchEnergyResponse, energyResult(1008, 5, 0)), 2, 100000,
       600000, true, true, 1},
      {"342 accepted", Sub(SubId::kFetchEnergyResponse, energyResult(0, 3, 20)), 3, 20000, 600000, true, true, 0},
      {"342 with negative fields skips them", Sub(SubId::kFetchEnergyResponse, energyResult(0, -1, -1)), 2, 100000,
       600000, true, true, 0},
      {"327 accepted", Sub(SubId::kEnterFloorResponse, floorQuery(0)), 4, 30000, 600000, true, true, 0},
      {"327 refused is ignored", Sub(SubId::kEnterFloorResponse, floorQuery(1)), 2, 100000, 600000, true, true, 0},
      {"333 sets the count and leaves the countdown", Sub(SubId::kMailActionResponse, mail), 3, 100000, 600000, true,
       true, 0},
      {"325 without the player's own row", Sub(SubId::kFetchFloorRankResponse, withoutOwn), 2, 100000, 600000, true,
       true, 0},
      {"325 with the player's own row", Sub(SubId::kFetchFloorRankResponse, withOwn), 2, 100000, 600000, false, true,
       0},
      {"325 refused", Sub(SubId::kFetchFloorRankResponse, failedWithOwn), 2, 100000, 600000, true, true, 0},
      {"337 turns receiving off", Sub(SubId::kSetReceiveSwitchResponse, receiveOff), 2, 100000, 600000, false, true,
       0},
      {"337 refused", Sub(SubId::kSetReceiveSwitchResponse, receiveFailed), 2, 100000, 600000, true, true, 0},
      {"379 makes plays free", Sub(SubId::kEnergyNoticeNotify, free), 2, 100000, 600000, true, false, 0},
      {"388", Sub(SubId::kPaPaPlayResponse, papa), 1, 45000, 600000, true, true, 0},
      {"358 with negative fields keeps them", Sub(SubId::kEnergyStateNotify, energyState(300, -1, -1)), 2, 100000,
       300000, true, true, 0},
      {"358 with interval 0 keeps the interval", Sub(SubId::kEnergyStateNotify, energyState(0, 3, 50)), 3, 50000,
       600000, true, true, 0},
      {"358 with a negative interval keeps it", Sub(SubId::kEnergyStateNotify, energyState(-5, 3, 50)), 3, 50000,
       600000, true, true, 0},
      {"358 with an interval past what milliseconds hold", Sub(SubId::kEnergyStateNotify, energyState(3000000, 5, -1)),
       5, 2147483000, 2147483000, true, true, 0},
      {"342 with a countdown past what milliseconds hold",
       Sub(SubId::kFetchEnergyResponse, energyResult(0, 3, INT32_MAX)), 3, 2147483000, 600000, true, true, 0},
  };
  // Every case starts at 2 points with 100000 ms left, so an expected 2 and 100000 means the
  // message touched neither.
  for (const auto& c : cases) {
    *m = Fresh();
    m->energy = 2;
    m->countdownMs = 100000;
    alerts.shown.clear();
    m->HanderMessage(&c.record);
    EXPECT_EQ(m->energy, c.energy) << c.what;
    EXPECT_EQ(m->countdownMs, c.countdownMs) << c.what;
    EXPECT_EQ(m->recoveryIntervalMs, c.intervalMs) << c.what;
    EXPECT_EQ(m->presentReceivingOn, c.presentOn) << c.what;
    EXPECT_EQ(m->energyCostOn, c.costOn) << c.what;
    // Of all these answers only the refused 342 raises a box. The other refusals pass in silence.
    EXPECT_EQ(alerts.shown.size(), c.alerts) << c.what;
  }

  // An interval the server cannot mean is said in the log.
  *m = Fresh();
  // The lines are looked for in standard output, so the log must be audible again before the
  // capture.
  lb::SetLogMuted(false);
  ::testing::internal::CaptureStdout();
  // Picked by position: 14 is the 358 with interval 0, and 16 and 17 below are the two oversized
  // values. A case inserted earlier in the table shifts all three.
  m->HanderMessage(&cases[14].record);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("interval 0 s from the server: kept 600000 ms"),
            std::string::npos);
  // So are seconds past what the milliseconds hold, each field by its name.
  for (const auto& [at, line] : {std::pair{16, "EnergyMonitor: refill interval 3000000 from the server is outside "
                                                "0..2147483: 2147483 taken"},
                                 std::pair{17, "EnergyMonitor: countdown 2147483647 from the server is outside "
                                                "0..2147483: 2147483 taken"}}) {
    ::testing::internal::CaptureStdout();
    // The cap is the largest whole second whose milliseconds fit a signed 32-bit integer: 2147483
    // s is 2147483000 ms, and one second more would overflow.
    m->HanderMessage(&cases[at].record);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(line), std::string::npos) << line;
  }

  lb::SetLogMuted(muted);
  // Must come before the local presenter goes out of scope, or the alert code would keep a
  // dangling pointer.
  SetAlertPresenter(nullptr);
  NativeAlert::ResetForTesting();
}

// One registration reaches every id, message 300 among them, through the
// dispatcher as the frame loop delivers.
TEST_F(EnergyMonitorTest, TheDispatcherDeliversMessageThreeHundred) {
  m->Init();
  // Registering a second time must not disturb the delivery checked below.
  m->Init();
  EnergyStateNotify n;
  n.refillSeconds = 120;
  n.energy = 3;
  n.nextEnergyTime = 10;
  auto* dispatcher = GamePlay::MessageDispatcher::GetInstance();
  {
    // The push is made with the dispatcher's mutex held by the caller. The block ends before
    // DispatchOne, so the handler does not run under this lock.
    std::lock_guard<std::mutex> lock(dispatcher->GetMutex());
    const MessageRecord record = Sub(SubId::kEnergyStateNotify, n);
    dispatcher->PushMessage(static_cast<int32_t>(record.head.msgId), std::make_shared<MessageRecord>(record),
                            record.Footprint());
  }
  dispatcher->DispatchOne();
  EXPECT_EQ(m->recoveryIntervalMs, 120000);
  EXPECT_EQ(m->energy, 3);
  EXPECT_EQ(m->countdownMs, 10000);
}

// A countdown of 0 counts nothing: the point spent at a song start from a
// full count takes a whole interval to come back, not one frame.
TEST_F(EnergyMonitorTest, ACountdownOfZeroCountsNothing) {
  MessageRecord login;
  login.head.msgId = 102;
  auto& answer = login.SetBody<LoginResponse>();
  answer.player.energy = 5;
  answer.player.energyCountdown = 0;
  answer.player.energyInterval = 600;
  m->HanderMessage(&login);
  // Leaves the full count while the countdown stands at 0. Had that 0 been kept, the next tick
  // would return the point at once, as the counting table shows for 4 at 0 ms.
  m->SetEnergy(4);  // the song start
  m->Tick(16);
  EXPECT_EQ(m->energy, 4);
  // One frame of 16 ms off a whole interval leaves 599984.
  EXPECT_EQ(m->countdownMs, 600000 - 16);

  // The play-start answer says the same: below five, a countdown of 0 starts
  // a whole interval.
  MessageRecord start;
  start.head.msgId = 108;
  auto& play = start.SetBody<PlayResponse>();
  play.energy = 3;
  play.energyCountdown = 0;
  m->HanderMessage(&start);
  m->Tick(16);
  EXPECT_EQ(m->energy, 3);
  EXPECT_EQ(m->countdownMs, 600000 - 16);

  testing::internal::CaptureStdout();
  // Only 599984 ms are left, so this tick passes zero by 16 and gives the point. Landing exactly
  // on zero would not have given it yet.
  m->Tick(600000);
  EXPECT_EQ(m->energy, 4);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("EnergyMonitor: +1 energy (now 4)"), std::string::npos);
}

}  // namespace
