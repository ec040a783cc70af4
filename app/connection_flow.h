// What the player sees of connection trouble, and what the game makes of
// the connection's reports (net/connection_reports.h): the reconnect
// prompt and the boxes that wait for answers, the alerts of a refused or
// unanswered login, the stage a report moves the player to, the sound and
// box of an unlocked chart, the server's notices and their links.
//
// [SECTION] reports
// [SECTION] prompt and boxes
//
// The connection only reports; the stage rules are here: which stages a
// lost line signs out of, which hold the prompt back, which stages hear a
// box open and close. Boxes, alerts and logging out go through the game's
// services. Main thread only, but StageMovedTo (any thread).
#pragma once

#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/response_timeout_handler.h"
#include "net/connection_reports.h"

namespace GamePlay {

class ReconProcess;

// The `ResponseTimeoutHandler` part of a stage, the owner of the time-outs
// of its requests; null when there is no such stage.
ResponseTimeoutHandler* StageTimeoutOwner(int stageId);

class ConnectionFlow : public ConnectionReports, public ResponseTimeoutHandler, public EventManagerHandler {
 public:
  // The game's object, reconnecting through the game's ReconProcess.
  static ConnectionFlow* GetInstance();

  // Tests make their own; the game uses GetInstance.
  ConnectionFlow() = default;
  ~ConnectionFlow() override;
  // The reconnect this object asks for retries (null: the game's).
  void SetRecon(ReconProcess* recon) { recon_ = recon; }

  // Every frame, after the reconnect procedure's step: a prompt a lost
  // line left pending comes once the stage in front allows it.
  void Update(int elapsedMs);
  // A handler that goes (a test's stage) is told nothing more: its Retry,
  // time-outs and reconnect results are forgotten.
  void Forget(const ResponseTimeoutHandler* handler);

  // [SECTION] reports

  void LineLost() override;
  void RequestOnClosedLine() override;
  void LineBack() override;
  void LoginAnswered(const LoginAnswerReport& answer) override;
  void LoginUnanswered() override;
  void LoginWithoutPlatform() override;
  void PlatformUnknown() override;
  void ChartUnlocked(bool newSong) override;
  void SongDataKept() override;
  // An alert with the notice's title and text; confirming it opens its
  // link when that is a web address.
  void ServerNotice(const std::string& title, const std::string& message, const std::string& link) override;
  int StageMovedTo(int32_t keyId) const override;
  ResponseTimeoutHandler* WaiterOf(PlayWaiter waiter) override;

  // As the listener of the reconnects its own prompt starts.
  void OnReconnectResult(int result) override;
  // Shows the reconnecting box and reconnects with this object listening.
  void StartReconnect() override;
  // The player confirmed an alert: a notice's opens its link.
  void OnEvent(int eventId) override;
  // Links of the notices shown, newest last; empty for a notice without
  // one.
  const std::vector<std::string>& PendingNoticeLinks() const { return noticeLinks_; }

  // [SECTION] prompt and boxes

  // A box without buttons, title 520 and the given message, for screens
  // that wait for an answer.
  void ShowTimeoutBox(const std::string& text);
  void CloseWaitBox();
  bool IsWaitBoxShown() const { return waitBoxShown_; }
  // The prompt that offers a retry, whose answer reaches `listener`'s
  // StartReconnect; the box shown while a reconnect runs.
  void ShowReconnectPrompt(ResponseTimeoutHandler* listener);
  void ShowReconnecting();
  bool IsPromptPending() const { return promptPending_; }

 private:
  ReconProcess& Recon();
  void CheckPrompt();
  void ShowWaitBox(GameBoxRequest box);
  void OnPromptButton(int button);
  void OnBoxClosed();
  void NotifyRetry();
  // Opened: a box came up (the stages stop their animations).
  void PauseGamingStages(bool opened);

  ReconProcess* recon_ = nullptr;
  std::vector<ResponseTimeoutHandler*> promptListeners_;
  bool waitBoxShown_ = false;
  bool promptPending_ = false;
  bool promptShown_ = false;
  // The reconnect prompt is the box on screen.
  bool promptUp_ = false;
  std::vector<std::string> noticeLinks_;
};

}  // namespace GamePlay
