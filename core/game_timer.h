// The server's "now": taken from the login answer and advanced with the
// frame clock, never from the device's clock. Also the small time helpers
// the screens use with it.
#pragma once

#include <cstdint>
#include <string>

#include "core/msg_hander.h"

namespace GamePlay {

class GameTimer : public MsgHander {
 public:
  // What the timer needs of a login answer. The record's layout belongs to
  // the protocol layer above, so that layer's reader is installed here at
  // start-up. It answers false for a record that is not a login answer.
  struct LoginAnswer {
    int32_t result = -1;
    int64_t serverSeconds = 0;
  };
  using LoginAnswerReader = bool (*)(const MessageRecord* record, LoginAnswer* out);
  static void SetLoginAnswerReader(LoginAnswerReader reader);

  // Registers itself for the login answer on first use.
  static GameTimer* GetInstance();

  void HanderMessage(const MessageRecord* record) override;
  // Once per frame with the frame time.
  void Update(int32_t elapsedMs);
  // Sets the clock as a successful login answer does (tests, and the
  // reader above).
  void SetServerSeconds(int64_t seconds);

  // Whether `seconds` lies on the server's current day (UTC days).
  bool IsSameDay(int32_t seconds) const;
  int32_t GetMinutesSinceEpoch() const;

  int32_t pendingMs = 0;
  int64_t serverTimeMs = 0;

 private:
  GameTimer();
};

// "m:ss" style: "00:59", "1:00:00", "1:02:05".
std::wstring FormatClockTime(int32_t seconds);
// The largest whole unit followed by its word (texts 508 to 511).
std::wstring FormatLargestTimeUnit(int32_t seconds);
// The word of a time unit after a count: the plural text (508 days, 509
// hours, 510 minutes, 511 seconds), or for a count of one its singular
// (9108 to 9111); a table without the singular keeps the plural.
std::string TimeUnitWord(int32_t pluralText, int64_t count);
// Where those words come from: the game's table once the data layer sets
// it, else the game services' texts.
void SetTimeUnitTextSource(std::string (*source)(int32_t id));

}  // namespace GamePlay
