// localserver: the test peer that lets the client run whole on one machine.
//
//   localserver [--port N] [--data DIR]
//
// Listens on 127.0.0.1 only: the game connection on N (default 39100), the
// notify connection on N + 1 and HTTP on N + 2 (the files of DIR/http, see
// http.cpp). With --port 0 all three are free ports chosen by the system;
// the "listening" line names them, so tests that run side by side never
// race for a port. It speaks the game's own framing and
// codecs (net/framing.h) and logs every message it receives by name. The
// answers are in a table (server.h), one file per area: the login request
// gets a login answer carrying a fresh session key and its encrypt list,
// the song-data request the song list of DIR/songs.txt. Tokens are never
// logged.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tools/localserver/server.h"

using namespace localserver;

namespace {
constexpr int kDefaultPort = 39100;
}  // namespace

int main(int argc, char** argv) {
  int port = kDefaultPort;
  std::string dataDir = "build/server";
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
  AnswerTable answers;
  for (auto add : {&AddLoginAnswers, &AddSongAnswers}) add(answers, dataDir);

  int gamePort = port, notifyPort = port == 0 ? 0 : port + 1;
  int gameFd = Listen(gamePort), notifyFd = Listen(notifyPort);
  if (gameFd < 0 || notifyFd < 0) {
    std::fprintf(stderr, "localserver: cannot listen on 127.0.0.1:%d/%d: %s\n", gamePort, notifyPort,
                 std::strerror(errno));
    return 1;
  }
  const int httpPort = StartHttp(port == 0 ? 0 : port + 2, dataDir);
  if (httpPort < 0) {
    std::fprintf(stderr, "localserver: cannot serve HTTP on 127.0.0.1:%d\n", port == 0 ? 0 : port + 2);
    return 1;
  }
  std::printf("localserver: listening game 127.0.0.1:%d notify 127.0.0.1:%d http 127.0.0.1:%d\n", gamePort,
              notifyPort, httpPort);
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
          keep = Consume(c, answers, rng);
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
