// The push server's stand-in: one thread polling its own listening socket
// and every connection the game opens to it. Each whole frame (gathered by
// its length field) is decoded with the push service's own message
// classes, printed as one line and answered in one write: command 4 with
// its result and no body, 6 with its result and an empty reconnect reply,
// 5, 15 and 16 with their result. The access key is checked against
// md5(token + key) for every application key of the information file,
// with the token the frame (4) or the connection's reconnect request (5)
// carried. Tokens are printed as their lengths.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/app_info.h"
#include "sdk/push/hv_helper.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_wex_frame.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// One per accepted connection, owned by Serve's client list. An fd below 0 marks an entry already
// closed, which Serve drops at the end of its round.
struct PushClient {
  int fd = -1;
  // Bytes received but not yet cut into frames; a partial frame waits here for the next recv.
  std::vector<uint8_t> in;
  std::string token;  // of the last reconnect request
};

// Filled by StartPushPeer and then moved into the serving thread, so that thread reads it without
// a lock.
struct PushPeer {
  PushSwitches switches;
  std::vector<std::string> keys;
  int listenFd = -1;
};

// Absent and empty texts alike as "-", so a line keeps its fields.
std::string Text(const HVWexString& s) { return s && !s->empty() ? *s : std::string("-"); }

// Tries each application key in turn, as the frame does not say which one the client hashed with.
// A missing access key, an empty token or an empty key list all end as "bad". The outcome only
// reaches the log line; it does not change the result sent back.
std::string KeyCheck(const PushPeer& peer, const std::string& token, const HVWexString& accessKey) {
  if (accessKey && !token.empty()) {
    for (const std::string& key : peer.keys) {
      if (HVHelper::getInstance()->md5(token + key) == *accessKey) return "accessKey ok";
    }
  }
  return "accessKey bad";
}

// The frame's fields as one line's tail; false when the body does not
// decode as the command's message.
bool Describe(const PushPeer& peer, PushClient& client, int cmd, const std::vector<uint8_t>& body, std::string* out) {
  // snprintf cuts a longer text to fit, so an overlong account or tag shortens the line instead of
  // overrunning it.
  char line[512];
  switch (cmd) {
    case 4: {
      auto req = HVWexObject::fromData<HVRuvoRegisterReq>(body);
      if (!req) return false;
      const std::string token = req->wex_token.value_or("");
      std::snprintf(line, sizeof line, "access %u account %s token %zu bytes %s", req->wex_accessId,
                    Text(req->wex_account).c_str(), token.size(), KeyCheck(peer, token, req->wex_accessKey).c_str());
      break;
    }
    case 6: {
      auto req = HVWexObject::fromData<HVRuvoReconnectReq>(body);
      if (!req) return false;
      // Kept on the connection because command 5 brings no token of its own. A later reconnect
      // replaces it, and one without a token empties it.
      client.token = req->wex_token.value_or("");
      std::snprintf(line, sizeof line, "token %zu bytes", client.token.size());
      break;
    }
    case 5: {
      auto req = HVWexObject::fromData<HVRuvoUnregisterReq>(body);
      if (!req || !req->wex_unregInfo || !req->wex_unregInfo->wex_appInfo) return false;
      const auto& app = *req->wex_unregInfo->wex_appInfo;
      // Without an earlier command 6 on this connection the token is empty, so the key check says
      // "bad".
      std::snprintf(line, sizeof line, "access %u uninstall %d %s", app.wex_accessId,
                    req->wex_unregInfo->wex_isUninstall, KeyCheck(peer, client.token, app.wex_accessKey).c_str());
      break;
    }
    case 15: {
      auto req = HVWexObject::fromData<HVRuvoTokenTagReq>(body);
      if (!req) return false;
      std::snprintf(line, sizeof line, "access %u tag %s flag %d", req->wex_accessId, Text(req->wex_tag).c_str(),
                    req->wex_flag);
      break;
    }
    case 16: {
      auto req = HVWexObject::fromData<HVRuvoPushClickReq>(body);
      if (!req || !req->wex_msgClickList) return false;
      // The count includes null entries, which the loop skips, so it can be higher than the number
      // of reports listed.
      std::string reports = "reports " + std::to_string(req->wex_msgClickList->size());
      for (const auto& r : *req->wex_msgClickList) {
        if (!r) continue;
        std::snprintf(line, sizeof line, " (msg %u access %u type %u bid %u ts %u)", r->wex_msgId, r->wex_accessId,
                      r->wex_type, r->wex_broadcastId, r->wex_timestamp);
        // Each report is formatted alone and appended, so the whole list may grow past the size of
        // the line buffer.
        reports += line;
      }
      *out = reports;
      return true;
    }
    default:
      // An unknown command still counts as decoded, so Consume answers it with result 0 unless a
      // switch says otherwise.
      std::snprintf(line, sizeof line, "body %zu bytes (unknown command)", body.size());
      break;
  }
  *out = line;
  return true;
}

std::vector<uint8_t> Reply(int cmd, uint8_t result) {
  std::vector<uint8_t> body;
  // Only an accepted reconnect carries a body; with a forced result other than 0 the reply is the
  // header alone.
  if (cmd == 6 && result == 0) {
    if (auto rsp = HVRuvoReconnectRsp::object()->toData()) body = *rsp;
  }
  // The length counts header and body together, most significant byte first. The header written
  // below is 17 bytes, with the length at offsets 6 to 9, the command at 15 and the result at 16,
  // so it must stay as long as kHeaderSize.
  const uint32_t length = static_cast<uint32_t>(HVWex::kHeaderSize + body.size());
  std::vector<uint8_t> frame = {0x50,
                                0x0A,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(length >> 24),
                                static_cast<uint8_t>(length >> 16),
                                static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length),
                                0,
                                0,
                                0,
                                0,
                                1,
                                static_cast<uint8_t>(cmd & 0x7F),
                                result};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

void SendAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error return; otherwise SIGPIPE would end the whole server.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Handles every whole frame the client has sent; false to close it.
bool Consume(const PushPeer& peer, PushClient& client) {
  for (;;) {
    const int64_t length = HVWex::ReplyLength(client.in);
    if (length < 0) {
      std::printf("localserver: push frame refused (bad magic or length); connection closed\n");
      return false;
    }
    // Not a whole frame yet: the bytes stay buffered and the connection stays open.
    if (length == 0 || client.in.size() < static_cast<size_t>(length)) return true;
    const int cmd = client.in[15];
    // The body is copied out before the erase, which would invalidate a view into the buffer.
    const std::vector<uint8_t> body(client.in.begin() + HVWex::kHeaderSize, client.in.begin() + length);
    client.in.erase(client.in.begin(), client.in.begin() + length);
    std::string fields;
    // Runs before the silent check on purpose of order: an unanswered command 6 still stores its
    // token for a later command 5.
    const bool decoded = Describe(peer, client, cmd, body, &fields);
    const auto forced = peer.switches.answers.find(cmd);
    // The result is one byte on the wire, so a forced value keeps its low eight bits: 300 goes out
    // as 44.
    uint8_t result = forced != peer.switches.answers.end() ? static_cast<uint8_t>(forced->second) : 0;
    if (!decoded) {
      fields = "body of " + std::to_string(body.size()) + " bytes does not decode";
      // A body that does not decode gets result 1 even when a switch forces another result.
      result = 1;
    }
    if (peer.switches.silent.count(cmd)) {
      std::printf("localserver: push command %d unanswered %s\n", cmd, fields.c_str());
      continue;
    }
    std::printf("localserver: push command %d result %d %s\n", cmd, result, fields.c_str());
    const std::vector<uint8_t> reply = Reply(cmd, result);
    // Five bytes end just before the length field at offset 6, so the first write cannot tell the
    // client how much to expect. The pause holds up every other connection too, since they share
    // this thread.
    if (peer.switches.split) {
      // The client must gather a reply by its length field.
      SendAll(client.fd, reply.data(), 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      SendAll(client.fd, reply.data() + 5, reply.size() - 5);
    } else {
      SendAll(client.fd, reply.data(), reply.size());
    }
  }
}

void Serve(PushPeer peer) {
  std::vector<PushClient> clients;
  for (;;) {
    // Rebuilt each round with the listening socket first, so clients[i] belongs to fds[i + 1].
    std::vector<pollfd> fds{{peer.listenFd, POLLIN, 0}};
    for (const PushClient& c : clients) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept4(peer.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        clients.push_back(PushClient{fd, {}, {}});
        std::printf("localserver: push connection opened\n");
      }
    }
    // Bounded by fds, not clients: a connection accepted just above was not polled and waits for
    // the next round.
    for (size_t i = 0; i + 1 < fds.size(); ++i) {
      PushClient& c = clients[i];
      // Hangups and errors are read as well, since recv then reports the end or failure that
      // closes the connection.
      if (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      uint8_t buf[16384];
      const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      bool keep = n > 0;
      if (keep) {
        c.in.insert(c.in.end(), buf, buf + n);
        keep = Consume(peer, c);
      }
      if (!keep) {
        ::close(c.fd);
        // Only marked here; erasing inside the loop would shift the later clients away from their
        // poll entries.
        c.fd = -1;
        std::printf("localserver: push connection closed\n");
      }
    }
    std::erase_if(clients, [](const PushClient& c) { return c.fd < 0; });
  }
}

}  // namespace

// Must list the same commands as the cases of Describe.
bool IsPushCommand(int cmd) { return cmd == 4 || cmd == 5 || cmd == 6 || cmd == 15 || cmd == 16; }

int StartPushPeer(int port, const PushSwitches& switches, const std::string& infoPath) {
  PushPeer peer;
  peer.switches = switches;
  for (const char* name : {"PushAppKey", "LumoAppKey", "NRAppKey"}) {
    const std::string key = lb::AppInfo::StringOr(name, "", infoPath);
    // Absent or empty names are left out, so no check is made against an empty key.
    if (!key.empty()) peer.keys.push_back(key);
  }
  peer.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (peer.listenFd < 0) return -1;
  // Lets a restarted server bind its port again while old connections linger in TIME_WAIT.
  const int one = 1;
  ::setsockopt(peer.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t len = sizeof addr;
  // getsockname overwrites addr with the bound address, which is how port 0 becomes the real port
  // returned below.
  if (::bind(peer.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(peer.listenFd, 16) != 0 ||
      ::getsockname(peer.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(peer.listenFd);
    return -1;
  }
  // The socket already listens, so a client may connect as soon as this function returns, even
  // before the thread first polls. The thread is detached and its loop has no exit, so it runs
  // until the process ends.
  std::thread(Serve, std::move(peer)).detach();
  return ntohs(addr.sin_port);
}

}  // namespace localserver
