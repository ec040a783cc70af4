// The whole road with the real local server process: connect, log in, ask
// for the song data and receive the list of its data file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "platform/log.h"

using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;

namespace {

bool Bindable(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Two free neighbouring ports: the game connection's and the notify one's.
int FreePortPair() {
  for (int port = 40000 + getpid() % 20000; port < 65000; port += 2)
    if (Bindable(port) && Bindable(port + 1)) return port;
  return 0;
}

class LocalServer {
 public:
  explicit LocalServer(int port) : port_(port) {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::string bin = std::string(LANEBEAT_BINARY_DIR) + "/localserver";
      std::string data = std::string(LANEBEAT_SOURCE_DIR) + "/assets/server";
      std::string p = std::to_string(port);
      ::execl(bin.c_str(), bin.c_str(), "--port", p.c_str(), "--data", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~LocalServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Waits until it accepts connections.
  bool Ready() {
    for (int i = 0; i < 200; ++i) {
      if (!Bindable(port_) && !Bindable(port_ + 1)) return true;
      ::usleep(10000);
    }
    return false;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

struct Targets : GamePlay::ConnectTargets {
  int port = 0;
  bool GameTarget(int32_t, GamePlay::ConnectTarget& out) override {
    out.host = "127.0.0.1";
    out.port = port;
    return true;
  }
  GamePlay::ConnectTarget NotifyTarget() override {
    GamePlay::ConnectTarget t;
    t.host = "127.0.0.1";
    t.port = port + 1;
    return t;
  }
};

struct Inbox : GamePlay::MsgHander {
  std::vector<std::shared_ptr<MessageRecord>> got;
  void HanderMessage(const MessageRecord* r) override { got.push_back(std::make_shared<MessageRecord>(*r)); }
};

}  // namespace

TEST(LocalServerRoad, ConnectLogInAndReceiveTheSongList) {
  int port = FreePortPair();
  ASSERT_NE(port, 0);
  LocalServer server(port);
  ASSERT_TRUE(server.Ready());

  lb::SetLogMuted(true);
  Targets targets;
  targets.port = port;
  MessageManager mgr;
  mgr.SetTargets(&targets);
  mgr.SetLostReporter([](bool) {});
  Inbox inbox;
  inbox.m_msgIds = {102, 168};
  MessageDispatcher::GetInstance()->RegisterHandler(&inbox);
  auto tickUntil = [&](auto done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      mgr.Update(50);
      MessageDispatcher::GetInstance()->DispatchOne();
      ::usleep(2000);
    }
    return done();
  };

  mgr.OpenConnectFerry(1);
  ASSERT_TRUE(tickUntil([&] { return mgr.m_bConnected.load(); }));

  MessageRecord login;
  login.head.platform = 1;
  std::strcpy(login.head.openId, "OPENID42");
  std::strcpy(login.head.openKey, "secret-token");
  proto::PrepareBody(login, 101);
  login.Body<LoginRequest>()->value2 = 2;
  mgr.SendMsg(login);
  ASSERT_TRUE(tickUntil([&] { return inbox.got.size() == 1; }));
  ASSERT_NE(inbox.got[0]->Body<LoginResponse>(), nullptr);
  EXPECT_EQ(inbox.got[0]->Body<LoginResponse>()->result, 0);
  EXPECT_TRUE(mgr.IsEncryptedMsg([] {
    MessageRecord r;
    r.head.msgId = 167;
    return r;
  }()));

  MessageRecord ask;
  ask.head = login.head;
  proto::PrepareBody(ask, 167);
  mgr.SendMsg(ask);  // goes encrypted; the server answers only if it decrypts it
  ASSERT_TRUE(tickUntil([&] { return inbox.got.size() == 2; }));
  const FetchSongResponse* songs = inbox.got[1]->Body<FetchSongResponse>();
  ASSERT_NE(songs, nullptr);
  ASSERT_EQ(songs->songRecords.songCount, 3);
  EXPECT_EQ(songs->songRecords.songs[0].charts[0].score, 812000u);
  EXPECT_EQ(songs->markedSongs.songCount, 2);
  EXPECT_EQ(songs->levelCount, 2);

  MessageDispatcher::GetInstance()->UnregisterHandler(&inbox);
  mgr.CloseConnect(0);
  lb::SetLogMuted(false);
}
