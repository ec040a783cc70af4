/*
 * Keeps a server clock in milliseconds that a login answer sets and Update moves on, and turns
 * second counts into display text. A login message arrives through the dispatcher, passes the
 * installed reader and ends in SetServerSeconds; IsSameDay compares against the result. Unit words
 * come by a separate path, from the installed source or else from the session's services.
 */
#include "core/game_timer.h"

#include <cstdio>

#include "core/game_services.h"
#include "core/message_dispatcher.h"
#include "core/session.h"
#include "net/protocol/message_ids.h"
#include "platform/clock.h"
#include "platform/utf8.h"

namespace GamePlay {

namespace {
GameTimer::LoginAnswerReader gLoginAnswerReader = nullptr;
}  // namespace

void GameTimer::SetLoginAnswerReader(LoginAnswerReader reader) { gLoginAnswerReader = reader; }

GameTimer::GameTimer() {
  m_msgIds.push_back(MsgId::kLoginResponse);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

GameTimer* GameTimer::GetInstance() {
  static GameTimer timer;
  return &timer;
}

void GameTimer::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || gLoginAnswerReader == nullptr) return;
  LoginAnswer answer;
  if (!gLoginAnswerReader(record, &answer) || answer.result != 0) return;
  SetServerSeconds(answer.serverSeconds);
}

void GameTimer::SetServerSeconds(int64_t seconds) {
  // Time gathered before the answer must go, or the next Update would add it on top of the fresh
  // server time.
  pendingMs = 0;
  serverTimeMs = seconds * 1000;
}

void GameTimer::Update(int32_t elapsedMs) {
  pendingMs += elapsedMs;
  // Short frames collect until they reach 100 ms: three frames of 40 leave the clock alone twice,
  // then move it by 120, so no time is lost.
  if (pendingMs < 100) return;
  serverTimeMs += pendingMs;
  pendingMs = 0;
}

bool GameTimer::IsSameDay(int32_t seconds) const {
  // Compares whole day numbers: 86399 seconds is day 0 and 86400 is day 1.
  return static_cast<int64_t>(seconds / 86400) ==
         static_cast<int64_t>(static_cast<uint64_t>(serverTimeMs) / 86400000u);
}

int32_t GameTimer::GetMinutesSinceEpoch() const { return static_cast<int32_t>(lb::WallClockSeconds() / 60); }

std::wstring FormatClockTime(int32_t seconds) {
  char text[48];
  int32_t minutes = (seconds % 3600) / 60, secs = seconds % 60;
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, minutes, secs);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
  return Utf8ToWString(text);
}

std::wstring FormatLargestTimeUnit(int32_t seconds) {
  int32_t value = seconds, text = 511;
  // The remainder is dropped, so 90000 seconds becomes 1 with text 508.
  if (seconds >= 86400) {
    value = seconds / 86400;
    text = 508;
  } else if (seconds >= 3600) {
    value = seconds / 3600;
    text = 509;
  } else if (seconds >= 60) {
    value = seconds / 60;
    text = 510;
  }
  return Utf8ToWString(std::to_string(value) + TimeUnitWord(text, value));
}

namespace {
std::string (*gTimeUnitTextSource)(int32_t id) = nullptr;

std::string TimeUnitText(int32_t id) {
  if (gTimeUnitTextSource != nullptr) return gTimeUnitTextSource(id);
  return gSession ? gSession->Services().GetTableText(id) : std::string();
}
}  // namespace

void SetTimeUnitTextSource(std::string (*source)(int32_t id)) { gTimeUnitTextSource = source; }

std::string TimeUnitWord(int32_t pluralText, int64_t count) {
  constexpr int32_t kFirstPlural = 508, kLastPlural = 511, kSingularOffset = 8600;
  // A count of 1 with text 510 asks for 9110 first; an empty answer falls through to 510 itself.
  if (count == 1 && pluralText >= kFirstPlural && pluralText <= kLastPlural) {
    std::string singular = TimeUnitText(pluralText + kSingularOffset);
    if (!singular.empty()) return singular;
  }
  return TimeUnitText(pluralText);
}

}  // namespace GamePlay
