// localserver: the test peer that lets the client run whole on one machine.
//
//   localserver [--port N] [--data DIR]
//
// Listens on 127.0.0.1 only: the game connection on N (default 39100) and
// the notify connection on N + 1. With --port 0 both are free ports chosen
// by the system; the "listening" line names them, so tests that run side
// by side never race for a port. It speaks the game's own framing and
// codecs, logs every message it receives by name, answers the login
// request with a login answer carrying a fresh session key and its encrypt
// list, and the song-data request with the song list of DIR/songs.txt.
// Tokens are never logged.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/tea.h"

namespace {

constexpr int kDefaultPort = 39100;
// Requests the client must send encrypted once logged in.
const int16_t kEncryptIds[] = {167, 109};

struct SongData {
  std::vector<SongRecordInfo> songs;
  std::vector<uint16_t> marked;
  std::vector<SongLevelInfo> levels;
};

// Lines: "song <id> <playCount> [<modeKey>:<grade>:<score> ...]",
// "marked <id> ...", "level <songId> <level>"; '#' starts a comment.
bool LoadSongs(const std::string& path, SongData& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    if (!(s >> kind) || kind[0] == '#') continue;
    if (kind == "song" && out.songs.size() < 300) {
      SongRecordInfo r;
      unsigned id = 0, plays = 0;
      s >> id >> plays;
      r.songId = static_cast<uint16_t>(id);
      r.playCount = static_cast<uint16_t>(plays);
      std::string chart;
      while (s >> chart && r.chartCount < 16) {
        unsigned key = 0, grade = 0, score = 0;
        if (std::sscanf(chart.c_str(), "%u:%u:%u", &key, &grade, &score) != 3) continue;
        ChartRecordInfo& c = r.charts[r.chartCount++];
        c.modeKey = static_cast<uint8_t>(key);
        c.grade = static_cast<uint8_t>(grade);
        c.score = score;
        r.boughtMask |= key < 32 ? 1u << key : 0;
      }
      out.songs.push_back(r);
    } else if (kind == "marked") {
      unsigned id;
      while (s >> id && out.marked.size() < 1000) out.marked.push_back(static_cast<uint16_t>(id));
    } else if (kind == "level" && out.levels.size() < 1000) {
      unsigned id = 0, level = 0;
      s >> id >> level;
      out.levels.push_back(SongLevelInfo{static_cast<uint16_t>(id), static_cast<uint8_t>(level)});
    }
  }
  return true;
}

struct Client {
  int fd = -1;
  bool game = true;  // game framing (else notify framing)
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  bool haveKey = false;
  uint8_t key[16] = {};  // as the client stores it
};

// Returns the listening socket and sets `port` to the port it is bound to.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) port = ntohs(a.sin_port);
  return fd;
}

void Queue(Client& c, const MessageRecord& rec) {
  std::vector<uint8_t> buf(65535);
  size_t head = c.game ? 4 : 2;
  proto::PackBuffer p{buf.data() + head, 0, buf.size() - head};
  if (int rc = PackMsg(rec, p, proto::kNewestVersion)) {
    std::printf("localserver: cannot pack %s: %d\n", proto::MessageName(rec.head.msgId, rec.subId).c_str(), rc);
    return;
  }
  proto::PutU16(buf.data(), static_cast<uint16_t>(p.used + head));
  if (c.game) buf[2] = buf[3] = 0;
  c.out.insert(c.out.end(), buf.begin(), buf.begin() + static_cast<long>(p.used + head));
  std::printf("localserver: sent %s\n", proto::MessageName(rec.head.msgId, rec.subId).c_str());
}

// The answer's head: the request's identity without its token.
MessageRecord Answer(const MessageRecord& req, uint32_t msgId) {
  MessageRecord a;
  a.head.msgId = msgId;
  a.head.openIdHash = req.head.openIdHash;
  a.head.platform = req.head.platform;
  std::memcpy(a.head.openId, req.head.openId, sizeof a.head.openId);
  return a;
}

void Handle(Client& c, const MessageRecord& req, const SongData& songs, std::mt19937& rng) {
  switch (req.head.msgId) {
    case 101: {
      MessageRecord a = Answer(req, 102);
      LoginResponse& r = a.SetBody<LoginResponse>();
      r.result = 0;
      r.serverVersion1 = 1;
      r.serverVersion2 = 1;
      for (uint8_t& b : r.sessionKey.key) b = static_cast<uint8_t>(rng());
      r.sessionKey.encryptCount = static_cast<uint8_t>(std::size(kEncryptIds));
      std::copy(std::begin(kEncryptIds), std::end(kEncryptIds), r.sessionKey.encryptIds);
      // The client keeps the four key groups in reverse order.
      for (int g = 0; g < 4; ++g) std::memcpy(c.key + 4 * (3 - g), r.sessionKey.key + 4 * g, 4);
      c.haveKey = true;
      Queue(c, a);
      break;
    }
    case 167: {
      MessageRecord a = Answer(req, 168);
      FetchSongResponse& r = a.SetBody<FetchSongResponse>();
      r.songRecords.songCount = static_cast<uint16_t>(songs.songs.size());
      r.songRecords.songs = songs.songs;
      r.markedSongs.songCount = static_cast<uint16_t>(songs.marked.size());
      std::copy(songs.marked.begin(), songs.marked.end(), r.markedSongs.songIds);
      r.levelCount = static_cast<uint16_t>(songs.levels.size());
      r.levels = songs.levels;
      Queue(c, a);
      break;
    }
    default:
      break;
  }
}

// Cuts whole frames; false when the peer sent something that is not a frame.
bool Consume(Client& c, const SongData& songs, std::mt19937& rng) {
  const size_t head = c.game ? 4 : 2;
  while (c.in.size() >= head) {
    size_t length = proto::GetU16(c.in.data());
    if (length < head) {
      std::printf("localserver: bad frame length %zu\n", length);
      return false;
    }
    if (length > c.in.size()) break;
    const uint8_t* msg = c.in.data() + head;
    size_t msgLength = length - head;
    bool encrypted = c.game && (c.in[2] & 1);
    std::vector<uint8_t> plain;
    bool ok = true;
    if (encrypted) {
      plain.resize(msgLength);
      size_t plainLength = plain.size();
      ok = c.haveKey && PacketDecrypt(msg, msgLength, c.key, plain.data(), &plainLength);
      msg = plain.data();
      msgLength = plainLength;
    }
    MessageRecord req;
    proto::UnpackBuffer b{msg, 0, msgLength};
    int rc = ok ? UnpackMsg(req, b) : -1;
    if (!ok) {
      std::printf("localserver: %s frame could not be decrypted\n", c.game ? "game" : "notify");
    } else if (rc != 0) {
      std::printf("localserver: %s frame unpack error %d\n", c.game ? "game" : "notify", rc);
    } else {
      std::printf("localserver: %s received %s%s (open id length %zu, key length %zu)\n", c.game ? "game" : "notify",
                  proto::MessageName(req.head.msgId, req.subId).c_str(), encrypted ? " encrypted" : "",
                  strnlen(req.head.openId, sizeof req.head.openId), strnlen(req.head.openKey, sizeof req.head.openKey));
      Handle(c, req, songs, rng);
    }
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(length));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = kDefaultPort;
  std::string dataDir = "assets/server";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc) dataDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: localserver [--port N] [--data DIR]\n");
      return 2;
    }
  }
  if (port < 0 || port >= 65535) {
    std::fprintf(stderr, "localserver: bad port\n");
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  ::signal(SIGPIPE, SIG_IGN);
  SongData songs;
  if (!LoadSongs(dataDir + "/songs.txt", songs))
    std::printf("localserver: no %s/songs.txt; the song list is empty\n", dataDir.c_str());

  int gamePort = port, notifyPort = port == 0 ? 0 : port + 1;
  int gameFd = Listen(gamePort), notifyFd = Listen(notifyPort);
  if (gameFd < 0 || notifyFd < 0) {
    std::fprintf(stderr, "localserver: cannot listen on 127.0.0.1:%d/%d: %s\n", gamePort, notifyPort,
                 std::strerror(errno));
    return 1;
  }
  std::printf("localserver: listening game 127.0.0.1:%d notify 127.0.0.1:%d\n", gamePort, notifyPort);
  std::mt19937 rng{std::random_device{}()};
  std::vector<Client> clients;
  for (;;) {
    std::vector<pollfd> fds{{gameFd, POLLIN, 0}, {notifyFd, POLLIN, 0}};
    for (const Client& c : clients)
      fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
    if (::poll(fds.data(), fds.size(), 1000) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    for (int l = 0; l < 2; ++l) {
      if (!(fds[l].revents & POLLIN)) continue;
      int fd = ::accept4(fds[l].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Client c;
      c.fd = fd;
      c.game = l == 0;
      clients.push_back(std::move(c));
      std::printf("localserver: %s connection opened\n", l == 0 ? "game" : "notify");
    }
    for (size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      short ev = fds.size() > i + 2 ? fds[i + 2].revents : 0;
      bool keep = true;
      if (ev & (POLLIN | POLLHUP | POLLERR)) {
        uint8_t buf[16384];
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n <= 0) keep = false;
        else {
          c.in.insert(c.in.end(), buf, buf + n);
          keep = Consume(c, songs, rng);
        }
      }
      if (keep && !c.out.empty()) {
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) c.out.erase(c.out.begin(), c.out.begin() + n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) keep = false;
      }
      c.fd = keep ? c.fd : (::close(c.fd), -1);
      if (!keep) std::printf("localserver: %s connection closed\n", c.game ? "game" : "notify");
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
  }
}
