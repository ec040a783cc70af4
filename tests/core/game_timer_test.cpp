/*
 * Checks the server clock's stepping and day comparison, and the texts made from a number of
 * seconds. The timer is one shared instance, so each test that uses it sets the server time first.
 * The unit words come from a text table that the test swaps to cover singular and plural.
 */
#include "core/game_timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "fakes/recording_game.h"

namespace {

using GamePlay::GameTimer;

TEST(GameTimer, AdvancesInStepsOfAtLeastATenthOfASecond) {
  GameTimer* timer = GameTimer::GetInstance();
  timer->SetServerSeconds(1000);
  timer->Update(40);
  timer->Update(40);
  // 40 + 40 = 80 ms stays pending; the third call makes 120, which is added whole, leaving nothing
  // over.
  EXPECT_EQ(timer->serverTimeMs, 1000000);
  timer->Update(40);
  EXPECT_EQ(timer->serverTimeMs, 1000120);
  EXPECT_EQ(timer->pendingMs, 0);
}

TEST(GameTimer, ServerSecondsBeyondThirtyTwoBitsOfMillisecondsStayExact) {
  GameTimer* timer = GameTimer::GetInstance();
  timer->SetServerSeconds(1700000000);
  // The seconds fit in 32 bits but their product with 1000 does not.
  EXPECT_EQ(timer->serverTimeMs, 1700000000000LL);
}

TEST(GameTimer, SameDayIsCountedInWholeServerDays) {
  GameTimer* timer = GameTimer::GetInstance();
  timer->SetServerSeconds(86400);
  // 86399 / 86400 is day 0 and 86400 / 86400 is day 1, though they lie one second apart.
  EXPECT_FALSE(timer->IsSameDay(86399));
  EXPECT_TRUE(timer->IsSameDay(86400));
}

TEST(GameTimer, ClockAndUnitTexts) {
  EXPECT_EQ(GamePlay::FormatClockTime(59), L"00:59");
  EXPECT_EQ(GamePlay::FormatClockTime(3600), L"1:00:00");
  EXPECT_EQ(GamePlay::FormatClockTime(3725), L"1:02:05");

  lbtest::CallLog log;
  lbtest::RecordingServices services{log};
  services.texts = {{508, " days"}, {509, " hours"}, {510, " minutes"}, {511, " seconds"}};
  auto game = std::make_unique<GamePlay::Game>();
  game->SetServices(&services);
  struct Case {
    int seconds;
    const wchar_t* text;
  } cases[] = {{86399, L"23 hours"}, {59, L"59 seconds"}, {172800, L"2 days"}, {120, L"2 minutes"}};
  for (const Case& c : cases) EXPECT_EQ(GamePlay::FormatLargestTimeUnit(c.seconds), c.text) << c.seconds;

  // One of a unit reads in the singular; a table without the singular keeps the plural.
  services.texts = {{508, " days"}, {509, " hours"}, {510, " minutes"}, {511, " seconds"},
                    {9108, " day"}, {9109, " hour"}, {9111, " second"}};
  // 9110 is absent from the table, so 60 seconds reads "1 minutes".
  const Case ones[] = {{86400, L"1 day"}, {3600, L"1 hour"}, {1, L"1 second"}, {60, L"1 minutes"}, {7200, L"2 hours"}};
  for (const Case& c : ones) EXPECT_EQ(GamePlay::FormatLargestTimeUnit(c.seconds), c.text) << c.seconds;
}

}  // namespace
