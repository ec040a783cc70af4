// The energy monitor's counting between the server's answers.
#include "shop/energy_monitor.h"

#include <gtest/gtest.h>

#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"

namespace {

using GamePlay::EnergyMonitor;

class EnergyMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = EnergyMonitor::GetInstance();
    *m = Fresh();
  }
  void TearDown() override { *m = Fresh(); }
  static EnergyMonitor Fresh() {
    EnergyMonitor copy = *EnergyMonitor::GetInstance();
    copy.recoveryIntervalMs = copy.countdownMs = EnergyMonitor::kDefaultIntervalMs;
    copy.energy = 0;
    copy.energySpent = false;
    copy.energyCostOn = true;
    return copy;
  }
  EnergyMonitor* m = nullptr;
};

TEST_F(EnergyMonitorTest, RecoveryAddsOnePointOncePastZero) {
  m->energy = 4;
  m->countdownMs = 100;
  m->Tick(100);
  EXPECT_EQ(m->energy, 4);
  EXPECT_EQ(m->countdownMs, 0) << "reaching 0 adds nothing yet";
  m->Tick(1);
  EXPECT_EQ(m->energy, 5);
  EXPECT_EQ(m->countdownMs, m->recoveryIntervalMs);
  m->Tick(999999);
  EXPECT_EQ(m->energy, 5) << "full: nothing runs";

  m->energy = 2;
  m->countdownMs = 1000;
  m->Tick(5000);
  EXPECT_EQ(m->energy, 3) << "one point a tick, the rest dropped";
  EXPECT_EQ(m->countdownMs, m->recoveryIntervalMs);
}

TEST_F(EnergyMonitorTest, SetEnergyAndTheTexts) {
  m->countdownMs = 1234;
  m->SetEnergy(-1);
  EXPECT_EQ(m->energy, 0);
  EXPECT_EQ(m->countdownMs, 1234);
  m->SetEnergy(5);
  EXPECT_EQ(m->countdownMs, m->recoveryIntervalMs);
  EXPECT_TRUE(m->IsFull());
  EXPECT_EQ(m->GetCountdownText(), L"");
  EXPECT_EQ(m->GetExtraEnergy(), 0);
  EXPECT_EQ(m->GetExtraEnergyText(), L"");
  m->SetEnergy(7);
  EXPECT_EQ(m->GetExtraEnergy(), 2);
  EXPECT_EQ(m->GetExtraEnergyText(), L"2");

  const struct {
    int32_t ms;
    const wchar_t* text;
  } clocks[] = {{599999, L"09:59"}, {0, L"00:00"}, {3600000, L"1:00:00"}, {3725000, L"1:02:05"}};
  m->SetEnergy(3);
  for (const auto& c : clocks) {
    m->countdownMs = c.ms;
    EXPECT_EQ(m->GetCountdownText(), c.text) << c.ms;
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
  auto& answer = login.SetBody<LoginResponse>();
  answer.player.energy = 5;
  answer.player.energyCountdown = 0;
  answer.player.energyInterval = 300;
  answer.activity.energyFlag = 0;
  answer.result = 1011;
  m->HanderMessage(&login);
  EXPECT_EQ(m->energy, 0) << "a refused login";

  answer.result = 0;
  m->energyCostOn = false;
  m->HanderMessage(&login);
  EXPECT_EQ(m->energy, 5);
  EXPECT_EQ(m->recoveryIntervalMs, 300000);
  EXPECT_EQ(m->countdownMs, 0) << "full, and the server counts nothing";
  EXPECT_TRUE(m->energyCostOn);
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
  m->SetEnergy(4);  // the song start
  m->Tick(16);
  EXPECT_EQ(m->energy, 4);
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
  m->Tick(600000);
  EXPECT_EQ(m->energy, 4);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("EnergyMonitor: +1 energy (now 4)"), std::string::npos);
}

}  // namespace
