// A non-blocking TCP client whose events arrive on the main thread: the
// frame loop's timers poll every open socket, and connect, read and
// disconnect callbacks run there, between frames. Writes given before the
// connection stands wait for it. A time-out (on the main timers' clock)
// ends a socket that neither connects, writes nor reads for that long.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class Sock : public std::enable_shared_from_this<Sock> {
 public:
  using ConnectFn = std::function<void()>;
  using ReadFn = std::function<void(const std::vector<uint8_t>&)>;
  // Empty text for a disconnect the owner asked for or an orderly close.
  using DisconnectFn = std::function<void(const std::string& error)>;

  static std::shared_ptr<Sock> Make(ConnectFn onConnect, ReadFn onRead, DisconnectFn onDisconnect);
  ~Sock();

  // Starts connecting to a numeric IPv4 address or a host name. False (and
  // the reason in `error`) when the attempt fails at once; no callback
  // follows then.
  bool Connect(const std::string& host, int port, std::string* error);
  void Write(const std::vector<uint8_t>& bytes);
  // Closes now; the disconnect callback follows on the next poll.
  void Disconnect();
  void SetTimeoutMs(int64_t ms) { timeoutMs_ = ms; }
  bool IsOpen() const { return fd_ >= 0; }

  // One pass over every open socket (the main timers call it).
  static void PollAll();
  static size_t OpenCount();

 private:
  Sock() = default;
  void Poll(short revents);
  void Flush();
  void Close(const std::string& error);
  void Touch();

  int fd_ = -1;
  bool connected_ = false;
  bool closing_ = false;
  int64_t timeoutMs_ = 0;
  int64_t deadline_ = 0;
  std::vector<uint8_t> pending_;
  ConnectFn onConnect_;
  ReadFn onRead_;
  DisconnectFn onDisconnect_;
};

}  // namespace lb
