// An HTTP peer inside a test: cpp-httplib on 127.0.0.1 at a free port, in
// a thread of its own, with the handlers the test gives it. It writes down
// every request it served.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lbtest {

class HttpPeer {
 public:
  struct Seen {
    std::string method, path, body, contentType, contentLength;
  };

  HttpPeer() {
    // One request per connection: a stop never waits for an idle client.
    server_.set_keep_alive_max_count(1);
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"),
                       req.get_header_value("Content-Length")});
    });
  }
  ~HttpPeer() { Stop(); }

  httplib::Server& server() { return server_; }
  // Binds and serves; false when no port could be had.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
    // A stop asked before the serving thread is running is lost (the
    // server only shuts its socket once it runs), and the join then waits
    // forever: a short test on a loaded machine gets there first.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
    return true;
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> listenEnded_{false};
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

// A port nobody listens on: bound, then closed.
inline int RefusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace lbtest
