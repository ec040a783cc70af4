// Shares to the social platforms and the record of what was shared.
#pragma once

#include <cstdint>
#include <string>

class ShareLog {
 public:
  static ShareLog* GetInstance();
  void Update(int elapsedMs);
  // A share button may show: sharing is not switched off (system parameter
  // 201), the share row exists and is enabled, and the id is not shared to
  // both targets yet.
  bool CanShare(int shareId) const;
  // A text share without the board (the main page's invitation): refused
  // for guests, needs the platform's app.
  void ShareFromMainPage(int shareId, int target, const std::string& content);
  // The NR media tag of a share ("MSG_INVITE" while no share row says
  // otherwise).
  std::string GetMessageKey(int shareId) const;
  // The invitation link of a share; empty: the caller's default link.
  std::string BuildInviteLink(int shareId) const;
  // The platform's answer to the last share (0 success).
  void OnShareResult(int flag);
  int lastResult() const { return lastResult_; }
  // Forgets the records of every share id (a new login starts clean).
  void Clear();
  // Sends the report of a finished share when one is pending.
  void SendShareReport();
  int resultCount() const { return resultCount_; }

 private:
  ShareLog() = default;
  int lastResult_ = -1;
  int resultCount_ = 0;
  bool reportPending_ = false;
};
