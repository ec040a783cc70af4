// The main-thread side of connection trouble: the answers that are awaited
// with their time limits, the reconnect (open again, log in again, wait for
// the login answer) and what the player sees when the connection is lost.
//
// [SECTION] answer time-outs
// [SECTION] reconnect
// [SECTION] prompt and boxes
//
// Boxes, alerts and logging out go through the game object's services;
// the result stages hear about boxes through their ResponseTimeoutHandler
// part. Main thread only; the connection flags it reads are set by the
// network thread, and a late view only delays an outcome by a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/msg_hander.h"
#include "core/response_timeout_handler.h"

namespace GamePlay {

class MessageManager;

// The `ResponseTimeoutHandler` part of a stage, the owner of the time-outs
// of its requests; null when there is no such stage (the entry then simply
// expires).
ResponseTimeoutHandler* StageTimeoutOwner(int stageId);

class ReconProcess : public MsgHander, public ResponseTimeoutHandler, public EventManagerHandler {
 public:
  static constexpr int kReconnectLimitMs = 6000;
  // A longer frame (the program was in the background) counts for nothing.
  static constexpr int kLongestStepMs = 1000;

  // The game's object: constructed and initialised on first use.
  static ReconProcess* GetInstance();

  // Tests make their own; the game uses GetInstance.
  ReconProcess();
  ~ReconProcess() override;
  // Registers for the login answer and with the event manager.
  void Init();
  // The connection this object reconnects (null: the game's manager).
  void SetManager(MessageManager* manager) { manager_ = manager; }

  // [SECTION] answer time-outs

  // Replaces the owner and time of an entry with the same id and code,
  // else appends one. A null owner makes an entry that simply expires.
  void AddResponseTimeout(int id, ResponseTimeoutHandler* owner, int code, float ms);
  void RemoveResponseTimeout(int id, int code);
  // Every entry of that id, whatever its code.
  void RemoveResponseTimeouts(int id);
  bool HasResponseTimeout(int id, int code) const;
  size_t ResponseTimeoutCount() const { return timeouts_.size(); }

  // Every frame, after the received message was handed out.
  void Update(int elapsedMs);
  // A handler that goes (a test's stage) is told nothing more: its
  // time-outs, reconnect results and Retry are forgotten.
  void Forget(const ResponseTimeoutHandler* handler);

  // [SECTION] reconnect

  // Tells `listener` the outcome of the running reconnect, starting one
  // when none runs. A listener hears one reconnect's outcome once, however
  // often it asks.
  void ReqReconnect(ResponseTimeoutHandler* listener, float ms);
  bool IsReconnecting() const { return reconnecting_; }
  // The game object calls this on the frame after a lost connection was
  // reported, outside the logo stages.
  void OnConnectionLost();

  void HanderMessage(const MessageRecord* record) override;
  void OnReconnectResult(int result) override;
  // Shows the reconnecting box and reconnects with this object listening.
  void StartReconnect() override;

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
  struct Entry {
    int id = 0;
    int code = 0;
    float msLeft = 0;
    ResponseTimeoutHandler* owner = nullptr;
    uint64_t serial = 0;
  };

  MessageManager& Manager();
  void UpdateTimeouts(int elapsedMs);
  void UpdateReconnect(int elapsedMs);
  void EndReconnect(int result);
  void CheckPrompt();
  void ExpireAnswersOf(ResponseTimeoutHandler* owner);
  void ShowWaitBox(GameBoxRequest box);
  void OnPromptButton(int button);
  void OnBoxClosed();
  void NotifyRetry();
  // Opened: a box came up (the stages stop their animations).
  void PauseGamingStages(bool opened);

  MessageManager* manager_ = nullptr;
  std::vector<Entry> timeouts_;
  uint64_t nextSerial_ = 1;

  bool reconnecting_ = false;
  bool connectedSeen_ = false;
  bool answerArrived_ = false;
  bool m_LoginResponseSuccess = false;
  std::vector<ResponseTimeoutHandler*> listeners_;
  int32_t msLeft_ = 0;

  std::vector<ResponseTimeoutHandler*> promptListeners_;
  bool waitBoxShown_ = false;
  bool promptPending_ = false;
  bool promptShown_ = false;
  // The reconnect prompt is the box on screen.
  bool promptUp_ = false;
};

}  // namespace GamePlay
