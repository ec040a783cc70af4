/*
 * Runs one client connection on a non-blocking descriptor that is made once, in the constructor.
 * Connect resolves the host and starts the connect, CheckConnect waits for the outcome and moves
 * the state from pending to connected, and SendEx and Recv then do one transfer per call. Waits
 * for readiness go through WaitReady, which bounds them; the name lookup in Connect has no such
 * bound. After Close the descriptor is gone for good: Connect and Reconnect return 0, and a new
 * Socket is needed.
 */
#include "net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace {
std::atomic<long> gDefaultConnectWaitUs{1000000};
constexpr long kIoWaitUs = 500;

// Split because tv_usec must stay below one million: 1500000 becomes 1 s and 500000 us.
timeval Wait(long us) { return timeval{us / 1000000, us % 1000000}; }

// select() on one descriptor: each set given is filled with just `fd`.
int WaitReady(int fd, fd_set* read, fd_set* write, fd_set* error, long us) {
  for (fd_set* set : {read, write, error}) {
    if (!set) continue;
    FD_ZERO(set);
    FD_SET(fd, set);
  }
  timeval tv = Wait(us);
  return ::select(fd + 1, read, write, error, &tv);
}
}  // namespace

void Socket::SetDefaultConnectWaitUs(long us) { gDefaultConnectWaitUs.store(us); }

Socket::Socket(const std::string& host, int port) : host_(host), port_(port), connectWaitUs_(gDefaultConnectWaitUs.load()) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Connect(host, port);
}

Socket::~Socket() { Close(); }

int Socket::Connect(const std::string& host, int port) {
  host_ = host;
  port_ = port;
  refused_ = false;
  if (host.empty() || port <= 0 || port > 65535 || fd_ < 0) return 0;
  int on = 1;
  // Must come before connect, which would otherwise hold the caller until the handshake ends.
  if (::ioctl(fd_, FIONBIO, &on) != 0) return 0;

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return 0;
  sockaddr_in addr{};
  std::memcpy(&addr, res->ai_addr, sizeof addr);
  ::freeaddrinfo(res);
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));

  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    state_ = kConnected;
    return 1;
  }
  lastError_ = errno;
  LB_LOG("\nerrorno %d\n", lastError_);
  if (lastError_ == EINPROGRESS || lastError_ == EAGAIN || lastError_ == EWOULDBLOCK || lastError_ == EINTR) {
    state_ = kPending;
    return 1;
  }
  refused_ = true;
  return 0;
}

int Socket::CheckConnect() {
  // FD_SET on a descriptor of FD_SETSIZE or more would write outside the set.
  if (fd_ < 0 || fd_ >= FD_SETSIZE) return -1;
  fd_set w, e;
  int n = WaitReady(fd_, nullptr, &w, &e, connectWaitUs_);
  if (n < 0) return errno == EINTR ? 0 : -1;
  bool inError = FD_ISSET(fd_, &e);
  if (!inError) LB_LOG("\nFD_ISSET(sockfd, &fdError) == 0");
  LB_FAIL_IF(!FD_ISSET(fd_, &w), inError ? -1 : 0, "\nFD_ISSET(sockfd, &fdWrite) == 0");
  // Writable alone does not mean connected: a failed connect makes the socket writable too, and
  // SO_ERROR tells the two apart.
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
    lastError_ = err;
    return -1;
  }
  state_ = kConnected;
  return 1;
}

void Socket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  state_ = kIdle;
}

int Socket::SendEx(const void* data, size_t length) {
  if (fd_ < 0 || fd_ >= FD_SETSIZE) return -1;
  fd_set w, e;
  int n = WaitReady(fd_, nullptr, &w, &e, kIoWaitUs);
  if (n < 0) {
    lastError_ = errno;
    return errno == EINTR ? 0 : -1;
  }
  // A wait that ran out leaves both sets empty, which gives 0 here.
  if (!FD_ISSET(fd_, &w)) return FD_ISSET(fd_, &e) ? -1 : 0;
  ssize_t sent = ::send(fd_, data, length, MSG_NOSIGNAL);
  if (sent < 0) {
    lastError_ = errno;
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  }
  return static_cast<int>(sent);
}

int Socket::Recv(void* buffer, size_t room) {
  if (fd_ < 0 || fd_ >= FD_SETSIZE) return -1;
  fd_set r, e;
  int n = WaitReady(fd_, &r, nullptr, &e, kIoWaitUs);
  if (n <= 0 || !FD_ISSET(fd_, &r)) return -1;
  ssize_t got = ::recv(fd_, buffer, room, 0);
  if (got < 0) {
    lastError_ = errno;
    return -1;
  }
  return static_cast<int>(got);
}
