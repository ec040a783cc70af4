// The main-thread side of connection trouble: the answers that are awaited
// with their time limits, and the reconnect (open again, log in again, wait
// for the login answer). What the player sees of it is the game's
// (app/connection_flow.h), told through the connection's reports.
//
// [SECTION] answer time-outs
// [SECTION] reconnect
//
// Main thread only; the connection flags it reads are set by the network
// thread, and a late view only delays an outcome by a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "core/response_timeout_handler.h"

namespace GamePlay {

class MessageManager;

class ReconProcess : public MsgHander, public EventManagerHandler {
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
  // time-outs and reconnect results are forgotten.
  void Forget(const ResponseTimeoutHandler* handler);
  // The answers `owner` waits for went with the line: their time is up
  // now, each told to the owner at once (null: nothing).
  void ExpireAnswersOf(ResponseTimeoutHandler* owner);

  // [SECTION] reconnect

  // Tells `listener` the outcome of the running reconnect, starting one
  // when none runs. A listener hears one reconnect's outcome once, however
  // often it asks.
  void ReqReconnect(ResponseTimeoutHandler* listener, float ms);
  bool IsReconnecting() const { return reconnecting_; }

  void HanderMessage(const MessageRecord* record) override;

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

  MessageManager* manager_ = nullptr;
  std::vector<Entry> timeouts_;
  uint64_t nextSerial_ = 1;

  bool reconnecting_ = false;
  bool connectedSeen_ = false;
  bool answerArrived_ = false;
  bool m_LoginResponseSuccess = false;
  std::vector<ResponseTimeoutHandler*> listeners_;
  int32_t msLeft_ = 0;
};

}  // namespace GamePlay
