// A non-blocking IPv4 TCP client socket with short, bounded waits.
//
// The connect starts when the socket is made; the owner polls it with
// CheckConnect. Sends and receives wait at most 500 microseconds for the
// socket. Operations return 1 / 0 / -1 as documented; nothing throws, and
// broken pipes never raise SIGPIPE (MSG_NOSIGNAL).
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>

class Socket {
 public:
  // Connect state.
  static constexpr int kIdle = -1;     // no connect running, or the last start failed
  static constexpr int kPending = 0;
  static constexpr int kConnected = 1;

  Socket(const std::string& host, int port);
  ~Socket();  // closes the descriptor if still open
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // 1 connected or connect started, 0 refused (empty host, port 0, no
  // descriptor, unresolvable host, immediate error).
  int Connect(const std::string& host, int port);
  int Reconnect() { return Connect(host_, port_); }
  // 1 connected, 0 still pending, -1 failed. Waits up to the connect wait.
  int CheckConnect();
  void Close();
  // Bytes sent (possibly fewer than `length`), 0 when not writable within
  // the wait, -1 on error.
  int SendEx(const void* data, size_t length);
  // Bytes received, 0 when the peer closed (or `room` is 0), -1 when
  // nothing was readable or on error.
  int Recv(void* buffer, size_t room);

  int State() const { return state_; }
  int Fd() const { return fd_; }
  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  // The error of the last failed call (errno), for the caller's decision
  // between "try again" and a real failure.
  int LastError() const { return lastError_; }
  // The last start reached the peer's address and was turned down (as
  // opposed to a host that did not resolve, which is worth retrying).
  bool Refused() const { return refused_; }
  // Wait of CheckConnect (1 s for a fresh socket); tests shorten it.
  void SetConnectWaitUs(long us) { connectWaitUs_ = us; }
  // Wait of the first CheckConnect of every new socket.
  static void SetDefaultConnectWaitUs(long us);

 private:
  int state_ = kIdle;
  int fd_ = -1;
  std::string host_;
  int port_ = 0;
  long connectWaitUs_;
  int lastError_ = 0;
  bool refused_ = false;
};
