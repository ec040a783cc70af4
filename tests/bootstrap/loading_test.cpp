/*
 * Runs the game's frame loop on a hand-set clock to check that an overdue loading indicator raises
 * its time-out alert once, counted by a services class that overrides the alert call.
 */
#include <gtest/gtest.h>

#include "app/game.h"
#include "bootstrap/game_wiring.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

// Counts the time-out alerts the frame loop raises.
class AlertCounting : public GamePlay::BootServices {
 public:
  void ShowSystemAlert(int, int messageText, int) override {
    if (messageText == 1143) ++timeoutAlerts;
  }
  int timeoutAlerts = 0;
};

TEST(LoadingIndicator, TimesOutOnceAndShowingTwiceKeepsTheFirstTime) {
  lbtest::ScopedLogMute mute;
  uint32_t clock = 1000;
  // Holds the clock by reference, so each assignment below moves the game's time.
  lbtest::ScopedTimeSource time([&clock] { return clock; });
  {
    GamePlay::Game game;
    AlertCounting services;
    game.SetServices(&services);
    game.SetNetworkTick([] { return true; });

    services.ShowLoading();
    EXPECT_EQ(game.loadingShownTime, 1000u);
    clock = 5000;
    services.ShowLoading();  // already shown: the first time stands
    EXPECT_EQ(game.loadingShownTime, 1000u);

    // One millisecond past the limit counted from 1000; counted from 5000 it would still be 3999
    // ms short.
    clock = 1000 + services.Settings().normalTimeOutMs + 1;
    game.Update();
    game.Update();
    clock += 16;
    game.Update();
    EXPECT_EQ(services.timeoutAlerts, 1);
    EXPECT_EQ(game.loadingShownTime, 0u);
    game.StopNetworkThread();
  }
}

}  // namespace
