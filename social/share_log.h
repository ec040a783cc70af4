// Shares to the social platforms and the record of what was shared.
//
// One share runs at a time: a screen opens the share board for its share
// id, the board takes the screenshot and offers the targets, a target goes
// out through the SDK glue, and the platform's answer comes back through
// OnShareResult. Successful shares are remembered per id and target until
// the login screen is entered again, and reported to the server with the
// next successful login.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {
class IShareHandler;
}

class ShareLog {
 public:
  // Share targets.
  static constexpr int kTargetSession = 0;  // a picture to a chat with friends
  static constexpr int kTargetZone = 1;     // a picture to the platform's feed
  static constexpr int kTargetNone = -1;

  static ShareLog* GetInstance();
  // Per frame: while a share is running the board takes its next step.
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
  // platform's app must be there, the id's row must be enabled. True when
  // the board opened; a refusal leaves the caller without a board to close.
  bool OpenShareBoard(int shareId, GamePlay::IShareHandler* handler, int target);
  // Hands the kept screenshot to one target of the running share.
  void ProcessShare(int target);
  void NotifyBoardOpen();
  void NotifyBoardShown();
  // The board's close button: the handler hears OnShareBoardClose and the
  // log goes idle.
  void EndShare();
  int currentShareId() const { return shareId_; }
  int currentTarget() const { return target_; }
  // Tests: the log as the process starts it.
  void ResetForTesting() { *this = ShareLog(); }
  // Tests: a share running without the board.
  void SetRunningShareForTesting(int shareId, int target) {
    shareId_ = shareId;
    target_ = target;
  }
  // A text share without the board (the main page's invitation): refused
  // for guests, needs the platform's app.
  void ShareFromMainPage(int shareId, int target, const std::string& content);
  // The message key of a text share to Natter, by the share row's type.
  std::string GetMessageKey(int shareId) const;
  // The game-centre invitation link of a text share to Lumo.
  std::string BuildInviteLink(int shareId) const;
  // The platform's answer to the last share (0 success records it).
  void OnShareResult(int flag);
  int lastResult() const { return lastResult_; }
  // Forgets the records of every share id (a new login starts clean);
  // a running share keeps its id, target and handler.
  void Clear();
  // Sends the report of a successful share when one is pending; the flag is
  // cleared even when the line is down.
  void SendShareReport();
  int resultCount() const { return resultCount_; }
  bool reportPending() const { return reportPending_; }

  // The jump page the invitation link starts with when the text table has
  // none (text 1493 empty).
  static constexpr const char* kDefaultInviteBase = "https://game.lumo.example/darizo?";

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
  int target_ = kTargetNone;
  // What the last picture share handed to the platform: a late answer
  // (after the board's close button made the log idle) belongs to it.
  int sentShareId_ = 0;
  int sentTarget_ = kTargetNone;
  // The id of the last share that succeeded, which the report names.
  int reportShareId_ = 0;
  int lastResult_ = -1;
  int resultCount_ = 0;
  bool reportPending_ = false;
};
