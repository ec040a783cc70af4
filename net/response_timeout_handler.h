// The callbacks of a request that waits for its answer: the answer came
// too late, a reconnect ended (0 logged in again, 1 connection failed,
// 2 login refused, 3 timed out), or a reconnect is asked for. Every
// operation does nothing unless its owner overrides it.
#pragma once

class ResponseTimeoutHandler {
 public:
  virtual void OnResponseTimeout(int id, int code) {
    (void)id;
    (void)code;
  }
  virtual void OnReconnectResult(int result) { (void)result; }
  virtual void StartReconnect() {}

 protected:
  // Owners are never deleted through this interface.
  ~ResponseTimeoutHandler() = default;
};
