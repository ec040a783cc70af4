// Shares to the social platforms and the record of what was shared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {
class IShareHandler;
}

class ShareLog {
 public:
  static ShareLog* GetInstance();
  void Update(int elapsedMs);
  // A share button may show: sharing is not switched off (system parameter
  // 201), the share row exists and is enabled, and the id is not shared to
  // both targets yet.
  bool CanShare(int shareId) const;
  // Forgets that the id was shared (a new result of its kind may be).
  void ResetShareState(int shareId);
  // Target 1: the zone, 0: the session; other targets are never shared.
  bool IsShared(int shareId, int target) const;
  // Starts a share for `handler`'s screen: guests are refused, the
  // platform's app must be there, the id's row must be enabled.
  void OpenShareBoard(int shareId, GamePlay::IShareHandler* handler, int target);
  void NotifyBoardOpen();
  void NotifyBoardShown();
  // The board's close button: the handler hears OnShareBoardClose and the
  // log goes idle.
  void EndShare();
  int currentShareId() const { return shareId_; }
  int currentTarget() const { return target_; }
  // The share board keeps a share running while the platform answers.
  void SetRunningShareForTesting(int shareId, int target) {
    shareId_ = shareId;
    target_ = target;
  }
  // A text share without the board (the main page's invitation): refused
  // for guests, needs the platform's app.
  void ShareFromMainPage(int shareId, int target, const std::string& content);
  // The NR media tag of a share ("MSG_INVITE" while no share row says
  // otherwise).
  std::string GetMessageKey(int shareId) const;
  // The invitation link of a share; empty: the caller's default link.
  std::string BuildInviteLink(int shareId) const;
  // The platform's answer to the last share (0 success records it).
  void OnShareResult(int flag);
  int lastResult() const { return lastResult_; }
  // Forgets the records of every share id (a new login starts clean);
  // a running share keeps its id, target and handler.
  void Clear();
  // Sends the report of a finished share when one is pending.
  void SendShareReport();
  int resultCount() const { return resultCount_; }

 private:
  struct Record {
    int shareId = 0;
    bool zone = false;
    bool session = false;
  };
  ShareLog() = default;
  const Record* Find(int shareId) const;

  std::vector<Record> records_;
  GamePlay::IShareHandler* handler_ = nullptr;
  int shareId_ = 0;
  int target_ = -1;
  int lastResult_ = -1;
  int resultCount_ = 0;
  bool reportPending_ = false;
};
