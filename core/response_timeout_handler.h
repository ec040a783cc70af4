// Callbacks of a request that waits for its answer: the answer is late,
// a reconnect ended, the player asked to reconnect, a reconnect box opened
// or closed. Stages and managers that wait for answers derive from it;
// every callback does nothing unless its owner overrides it.
#pragma once

namespace GamePlay {

// Outcomes of a reconnect.
enum ReconnectResult : int {
  kReconnectLoggedIn = 0,
  kReconnectConnectFailed = 1,
  kReconnectLoginRefused = 2,
  kReconnectTimedOut = 3,
};

}  // namespace GamePlay

class ResponseTimeoutHandler {
 public:
  // The answer of request `id` (with `code`, e.g. a report number) did not
  // come in time; the entry is already gone, so the call may add or remove
  // time-outs.
  virtual void OnResponseTimeout(int id, int code) {
    (void)id;
    (void)code;
  }
  virtual void OnReconnectResult(int result) { (void)result; }
  // The player pressed retry on the reconnect prompt.
  virtual void StartReconnect() {}
  // Result and game-over stages stop their animations (0) while a
  // reconnect box covers them and restart them (1) when it closes.
  virtual void OnReconnectPopup(int state) { (void)state; }
  // A play stage holds the reconnect prompt back while its song runs (a
  // box would cover the lanes mid-song); before the song, on its item
  // page, the player is at a menu and the prompt shows at once.
  virtual bool HoldsReconnectPrompt() { return false; }

 protected:
  // Owners are never deleted through this interface.
  ~ResponseTimeoutHandler() = default;
};
