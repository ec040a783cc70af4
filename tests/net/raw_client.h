// A bare client of the local server's game port, driven from the test's
// own thread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/message_codec.h"

namespace nettest {

class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool Connected() const { return connected_; }
  void Send(const std::vector<uint8_t>& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // One answer, unpacked; false when none came within the bound. Frames
  // that arrived with it wait for the next call.
  bool Receive(MessageRecord& out, int boundMs = 5000) {
    for (int waited = 0; waited <= boundMs; waited += 20) {
      if (held_.size() >= 4 && held_.size() >= proto::GetU16(held_.data())) {
        const size_t length = proto::GetU16(held_.data());
        if (length < 4) return false;
        proto::UnpackBuffer in{held_.data() + 4, 0, length - 4u};
        const bool ok = UnpackMsg(out, in) == 0;
        held_.erase(held_.begin(), held_.begin() + static_cast<long>(length));
        return ok;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        uint8_t buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        held_.insert(held_.end(), buf, buf + n);
      }
    }
    return false;
  }

 private:
  std::vector<uint8_t> held_;
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace nettest
