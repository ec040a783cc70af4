// A game object over recording doubles, with stages at the ids the shell
// tests move between, the shell installed, a recording SDK facade and a
// fresh glue object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/wakeup_record.h"
#include "core/native_alert.h"
#include "fakes/recording_game.h"
#include "fakes/recording_lq_platform.h"
#include "platform/timers.h"
#include "shell/my_lq.h"
#include "shell/shell.h"
#include "support/scoped_state.h"

namespace shelltest {

// Alerts as "<message>|<buttons joined by ,>".
class AlertLog : public AlertPresenter {
 public:
  void ShowAlert(const std::string&, const std::string& message, const std::vector<std::string>& buttons) override {
    std::string line = message + "|";
    for (size_t i = 0; i < buttons.size(); ++i) line += (i ? "," : "") + buttons[i];
    shown.push_back(line);
  }
  std::vector<std::string> shown;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::Install();
    MyLQ::ResetForTesting();
    NativeAlert::ResetForTesting();
    SetAlertPresenter(&alerts);
    GamePlay::WakeupRecord::GetInstance()->Clear();
    game = std::make_unique<GamePlay::Game>();
    game->SetFrameSteps(&steps);
    game->SetServices(&services);
    // Every text of the text table reads as its number.
    for (int id : {74, 76, 77, 166, 167, 519, 554, 555, 579, 580, 647, 1062, 1140, 1141, 1142, 1154, 1515, 1516,
                   1666, 1719, 1720, 9004, 9381, 9382, 9383}) {
      services.texts[id] = "T" + std::to_string(id);
    }
    for (int id : {0, 1, 2, 4, 5, 7, 9, 10, 11, 15, 19, 25, 33, 36, 46, 60, 61, 64, 66})
      game->AddStage(new lbtest::RecordingStage(game.get(), id, log));
    MyLQ::Instance();  // registers with the SDK: not what a test looks at
    creationCalls = sdk.calls;
    sdk.calls.clear();
  }
  void TearDown() override {
    SetAlertPresenter(nullptr);
    MyLQ::ResetForTesting();
    lb::Timers::Main().Clear();
    game.reset();
  }
  void EnterStage(int id) {
    game->ChangeStage(id);
    log.clear();
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : log)
      if (l == line) return true;
    return false;
  }
  MyLQObserver* Observer() { return MyLQ::Instance()->m_Observer; }

  lbtest::ScopedLogMute mute;
  lbtest::ScopedFolders folders{LANEBEAT_BUNDLE_DIR, ""};
  std::vector<std::string> creationCalls;
  lbtest::CallLog log;
  lbtest::RecordingSteps steps{log};
  lbtest::RecordingServices services{log};
  lbtest::RecordingLQPlatform sdk;
  AlertLog alerts;
  std::unique_ptr<GamePlay::Game> game;
};

}  // namespace shelltest
