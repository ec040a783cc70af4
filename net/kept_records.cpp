// The records the connection manager keeps for the screens: the user
// information, the last result, the PaPa record and the login answer's
// activity flags.
#include <cstring>

#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/url_log.h"

namespace GamePlay {

std::string MessageManager::GetNickname() const {
  const char* name = userInfo_.text2;
  // The length is bounded by the field's size, so a name that fills text2 without a terminator is
  // still read only within the array.
  return std::string(name, strnlen(name, sizeof userInfo_.text2));
}

void MessageManager::SetUserInfo(const MessageRecord* record) {
  // Body answers null for a record that holds another structure, so such a record leaves the kept
  // information as it was.
  const UserInfoNotify* info = record ? record->Body<UserInfoNotify>() : nullptr;
  if (!info) return;
  userInfo_ = *info;
  LB_LOG("user head url: %s", lb::UrlForLog(userInfo_.headUrl).c_str());
}

void MessageManager::SetLastResult(const MessageRecord* record) {
  const GameScoreResponse* a = record ? record->Body<GameScoreResponse>() : nullptr;
  if (!a) return;
  // Emptied only once the body is known to fit; this also drops a grade that SetLastGrade had put
  // in, while songRankPosition_ is kept apart and stays.
  lastResult_ = GameScoreResponse{};
  lastResult_.result = a->result;
  lastResult_.grade = a->grade;
  lastResult_.score = a->score;
  lastResult_.bestScore = a->bestScore;
  lastResult_.maxCombo = a->maxCombo;
  lastResult_.rankValue = a->rankValue;
  lastResult_.value7 = a->value7;
  lastResult_.flag8 = a->flag8;
}

void MessageManager::SetPaPaRecord(const MessageRecord* record) {
  const PaPaResultResponse* a = record ? record->Body<PaPaResultResponse>() : nullptr;
  if (a) papaRecord_ = *a;
}

int MessageManager::GetActiveLoginFlag() const {
  const LoginResponse* a = GetLoginResponse();
  // A 0 can also mean that no login answer is kept.
  return a ? a->activity.activeLoginFlag : 0;
}

void MessageManager::SetActiveLoginShown() {
  if (LoginResponse* a = loginAnswer_.Body<LoginResponse>()) a->activity.flags4 |= 0x04;
}

int MessageManager::TakeActiveLoginShown() {
  LoginResponse* a = loginAnswer_.Body<LoginResponse>();
  if (!a) return 0;
  // With flags4 at 0x07, the mask leaves 0x04 and the shift answers 1; with 0x03 both are 0. Bit 2
  // itself survives, so a second call answers the same.
  a->activity.flags4 &= 0x04;
  return a->activity.flags4 >> 2;
}

}  // namespace GamePlay
