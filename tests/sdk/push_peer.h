// A push server inside the test: it accepts connections one after another
// on a free local port, reads whole frames, records them, and answers each
// by its command's scripted result (in one write or two), or stays silent,
// or closes at once.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pushtest {

struct Frame {
  int cmd;
  std::vector<uint8_t> body;
};

class PushPeer {
 public:
  PushPeer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listen_, 8);
    thread_ = std::thread([this] { Serve(); });
  }
  ~PushPeer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
  }
  int port() const { return port_; }

  std::map<int, uint8_t> results;     // by command; 0 when absent
  std::set<int> silent;               // commands never answered
  bool split = false;                 // answers in two writes
  bool closeAtOnce = false;           // accepts and closes
  std::vector<uint8_t> rawReply;      // when set, sent instead of every answer

  std::vector<Frame> Frames() {
    std::lock_guard<std::mutex> guard(mutex_);
    return frames_;
  }

 private:
  void Serve() {
    while (!stop_) {
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      if (!closeAtOnce) Talk(fd);
      ::close(fd);
    }
  }
  void Talk(int fd) {
    std::vector<uint8_t> in;
    uint8_t buf[4096];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      in.insert(in.end(), buf, buf + n);
      while (in.size() >= 17) {
        const size_t len = (size_t{in[6]} << 24) | (size_t{in[7]} << 16) | (size_t{in[8]} << 8) | in[9];
        if (in.size() < len) break;
        Frame f{in[15], std::vector<uint8_t>(in.begin() + 17, in.begin() + len)};
        in.erase(in.begin(), in.begin() + len);
        {
          std::lock_guard<std::mutex> guard(mutex_);
          frames_.push_back(f);
        }
        if (silent.count(f.cmd)) continue;
        std::vector<uint8_t> out = rawReply;
        if (out.empty()) {
          out = {0x50, 0x0A, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0, 1, static_cast<uint8_t>(f.cmd), results[f.cmd]};
        }
        if (split && out.size() > 5) {
          ::send(fd, out.data(), 5, MSG_NOSIGNAL);
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          ::send(fd, out.data() + 5, out.size() - 5, MSG_NOSIGNAL);
        } else {
          ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        }
      }
    }
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Frame> frames_;
  std::thread thread_;
};

}  // namespace pushtest
