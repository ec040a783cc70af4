/*
 * Drives TCP connections from a repeating main-timer task, without threads. Connect puts a socket
 * on a shared list and makes sure the timer runs; each pass asks poll() about the listed sockets
 * without waiting and hands each one its events. From there a socket finishes connecting, sends
 * its queued bytes, delivers what arrived and checks its deadline. Endings found there go through
 * Close, which takes the socket off the list and reports to the owner once.
 */
#include "platform/sock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/timers.h"

namespace lb {

namespace {

// The list shares ownership, so a connecting or open socket lives on even if its owner lets go of
// it. It is allocated once and not freed, so it stays usable while exit handlers run.
std::vector<std::shared_ptr<Sock>>& Live() {
  static auto* live = new std::vector<std::shared_ptr<Sock>>();
  return *live;
}

int& PollTimer() {
  static int id = 0;
  return id;
}

// Asks the timers as well as the stored id, so polling starts again if the old timer is no longer
// scheduled.
void EnsurePolling() {
  auto& timers = Timers::Main();
  if (PollTimer() != 0 && timers.IsScheduled(PollTimer())) return;
  PollTimer() = timers.Every(5, [] { Sock::PollAll(); }, true);
}

}  // namespace

std::shared_ptr<Sock> Sock::Make(ConnectFn onConnect, ReadFn onRead, DisconnectFn onDisconnect) {
  std::shared_ptr<Sock> sock(new Sock());
  sock->onConnect_ = std::move(onConnect);
  sock->onRead_ = std::move(onRead);
  sock->onDisconnect_ = std::move(onDisconnect);
  return sock;
}

Sock::~Sock() {
  if (fd_ >= 0) ::close(fd_);
}

// Pushes the deadline out after progress; 0 stands for no time-out.
void Sock::Touch() { deadline_ = timeoutMs_ > 0 ? Timers::Main().Now() + timeoutMs_ : 0; }

bool Sock::Connect(const std::string& host, int port, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  };
  if (host.empty()) return fail("no host to connect to");
  if (port <= 0 || port > 65535) return fail("port " + std::to_string(port) + " out of range");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // A numeric address skips the resolver. For a name, getaddrinfo holds up the calling thread
  // until it has an answer.
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return fail("cannot resolve " + host);
    addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return fail(std::strerror(errno));
  // A non-blocking connect normally reports EINPROGRESS; the outcome is picked up later in Poll.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
    return fail(std::strerror(errno));
  }
  Touch();
  Live().push_back(shared_from_this());
  EnsurePolling();
  return true;
}

void Sock::Write(const std::vector<uint8_t>& bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  if (connected_) Flush();
}

void Sock::Disconnect() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  closing_ = true;
}

void Sock::Flush() {
  while (!pending_.empty() && fd_ >= 0) {
    // send may take only part: of 10000 bytes it might accept 4096, and the remaining 5904 stay
    // queued in order. MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE
    // that would end the process.
    const ssize_t n = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      Close(std::strerror(errno));
      return;
    }
    pending_.erase(pending_.begin(), pending_.begin() + n);
    Touch();
  }
}

void Sock::Close(const std::string& error) {
  Disconnect();
  closing_ = false;
  // Keeps the object alive to the end of this method, since the list entry erased below may be the
  // last owner.
  auto self = shared_from_this();
  auto& live = Live();
  for (auto it = live.begin(); it != live.end(); ++it) {
    if (it->get() == this) {
      live.erase(it);
      break;
    }
  }
  // Moved out before the call, so a second Close finds nothing to report. Dropping the other
  // callbacks releases whatever they captured, which may include this socket.
  auto onDisconnect = std::move(onDisconnect_);
  onConnect_ = nullptr;
  onRead_ = nullptr;
  if (onDisconnect) onDisconnect(error);
}

void Sock::Poll(short revents) {
  if (closing_ || fd_ < 0) {
    Close("");
    return;
  }
  if (!connected_ && (revents & (POLLOUT | POLLERR | POLLHUP))) {
    int err = 0;
    // Writability alone does not mean success; SO_ERROR tells whether the connection stands or why
    // it failed.
    socklen_t len = sizeof err;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
      Close(std::strerror(err));
      return;
    }
    connected_ = true;
    Touch();
    if (onConnect_) onConnect_();
    // The callback may have disconnected, so the state is checked again before going on.
    if (fd_ < 0 || closing_) return;
    Flush();
    if (fd_ < 0) return;
  } else if (connected_ && (revents & POLLOUT)) {
    Flush();
    if (fd_ < 0) return;
  }
  if (connected_ && (revents & (POLLIN | POLLHUP | POLLERR))) {
    std::vector<uint8_t> got;
    uint8_t buffer[4096];
    bool ended = false;
    std::string error;
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        got.insert(got.end(), buffer, buffer + n);
        continue;
      }
      if (n == 0) {
        ended = true;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        ended = true;
        error = std::strerror(errno);
      }
      break;
    }
    // Bytes that came just before the end are delivered first, then the disconnect.
    if (!got.empty()) {
      Touch();
      if (onRead_) onRead_(got);
      if (fd_ < 0 || closing_) return;
    }
    if (ended) {
      Close(error);
      return;
    }
  }
  if (deadline_ != 0 && Timers::Main().Now() >= deadline_) Close("timed out");
}

void Sock::PollAll() {
  auto live = Live();  // callbacks may open or close sockets
  if (live.empty()) return;
  std::vector<pollfd> fds;
  for (auto& s : live) {
    short events = POLLIN;
    // Write readiness is asked for only while connecting or with bytes queued. A closed socket
    // goes in as -1, which poll() skips, yet its Poll still runs and reports the disconnect.
    if (!s->connected_ || !s->pending_.empty()) events |= POLLOUT;
    fds.push_back({s->fd_ < 0 ? -1 : s->fd_, events, 0});
  }
  ::poll(fds.data(), fds.size(), 0);
  for (size_t i = 0; i < live.size(); ++i) live[i]->Poll(fds[i].revents);
}

size_t Sock::OpenCount() { return Live().size(); }

}  // namespace lb
