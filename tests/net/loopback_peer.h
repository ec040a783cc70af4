// A server end on 127.0.0.1 that a test drives by hand, in the test's own
// thread: it listens, accepts, reads frames and writes raw bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/message_codec.h"

namespace nettest {

class LoopbackPeer {
 public:
  explicit LoopbackPeer(int backlog = 8) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, backlog);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackPeer() {
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  int port() const { return port_; }
  int listenFd() const { return listen_; }

  bool Accept(int timeoutMs = 2000) {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    conn_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    return conn_ >= 0;
  }
  // Something waits to be accepted.
  bool HasPending() {
    pollfd p{listen_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  void Send(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = ::send(conn_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }
  // Reads until `n` bytes are held (or the time runs out) and takes them.
  std::vector<uint8_t> Read(size_t n, int timeoutMs = 2000) {
    while (held_.size() < n) {
      pollfd p{conn_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) break;
      uint8_t buf[65536];
      ssize_t got = ::recv(conn_, buf, sizeof buf, 0);
      if (got <= 0) break;
      held_.insert(held_.end(), buf, buf + got);
    }
    size_t take = std::min(n, held_.size());
    std::vector<uint8_t> out(held_.begin(), held_.begin() + static_cast<long>(take));
    held_.erase(held_.begin(), held_.begin() + static_cast<long>(take));
    return out;
  }
  // One whole frame (game framing: 4-byte head; notify: 2-byte head).
  std::vector<uint8_t> ReadFrame(int timeoutMs = 2000) {
    std::vector<uint8_t> len = Read(2, timeoutMs);
    if (len.size() < 2) return {};
    std::vector<uint8_t> rest = Read(proto::GetU16(len.data()) - 2u, timeoutMs);
    len.insert(len.end(), rest.begin(), rest.end());
    return len;
  }
  // True when the client end has closed.
  bool PeerClosed(int timeoutMs = 500) {
    pollfd p{conn_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t b;
    return ::recv(conn_, &b, 1, MSG_PEEK) == 0;
  }

 private:
  int listen_ = -1;
  int conn_ = -1;
  int port_ = 0;
  std::vector<uint8_t> held_;
};

// A request with the fields a test needs: id, platform, open id and a
// zeroed body.
inline MessageRecord Request(uint32_t msgId, uint8_t platform = 5) {
  MessageRecord r;
  r.head.msgId = msgId;
  r.head.platform = platform;
  std::strcpy(r.head.openId, "OPENID42");
  proto::PrepareBody(r, static_cast<int32_t>(msgId));
  return r;
}

// A port that nobody listens on.
inline int ClosedPort() {
  LoopbackPeer p;
  return p.port();
}

// A packed message behind a game frame head (flags 0) or a notify head.
inline std::vector<uint8_t> Frame(const MessageRecord& rec, bool game = true) {
  std::vector<uint8_t> buf(70000);
  size_t head = game ? 4 : 2;
  proto::PackBuffer p{buf.data() + head, 0, buf.size() - head};
  if (PackMsg(rec, p, proto::kNewestVersion) != 0) return {};
  proto::PutU16(buf.data(), static_cast<uint16_t>(p.used + head));
  if (game) buf[2] = buf[3] = 0;
  buf.resize(p.used + head);
  return buf;
}

}  // namespace nettest
