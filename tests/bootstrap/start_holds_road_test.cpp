// A start that meets trouble still reaches the main page, the real game
// against the real local server on one data folder: first a notify line
// that a busy server accepts only after a while, then, on the next start,
// downloads and settings files damaged on disk (a table garbled, another
// emptied, the game information cut in half; the accounts file cut in
// half, the settings garbled, the public settings emptied). Each damaged
// file is set aside or fetched again and logged, the top-up window lists
// the offers of its table and confirms one, and the account's figures show.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <tinyxml.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "platform/xml_file.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::LastNumberAfter;
using lbtest::ScreenPath;

int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// A notify server too busy to accept: its queue of connections is full,
// so the game's connect stays pending (its SYN dropped, the kernel's
// resend a second or two later) until AcceptAfter's wait has passed. Then
// it relays each connection to the local server's notify port.
class LateNotifyLine {
 public:
  LateNotifyLine() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      return;
    port_ = ntohs(a.sin_port);
    filler_ = ConnectTo(port_);  // the one place a queue of 0 holds
  }
  ~LateNotifyLine() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {listener_, filler_})
      if (fd >= 0) ::close(fd);
  }
  int Port() const { return filler_ >= 0 ? port_ : 0; }
  // Relays to `target` once `ms` have passed from now.
  void AcceptAfter(int target, int ms) {
    thread_ = std::thread([this, target, ms] { Run(target, ms); });
  }

 private:
  void Run(int target, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (const int taken = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); taken >= 0) ::close(taken);
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int game = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (game < 0) continue;
      const int server = ConnectTo(target);
      if (server >= 0) Relay(game, server);
      ::close(game);
      if (server >= 0) ::close(server);
    }
  }
  // Until either side closes.
  void Relay(int a, int b) {
    char buf[4096];
    while (!stop_) {
      pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
      if (::poll(p, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(p[i].fd, buf, sizeof buf, 0);
        if (n <= 0 || ::send(p[1 - i].fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) return;
      }
    }
  }

  int port_ = 0, listener_ = -1, filler_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One byte in twenty changed, the first among them: 5 % of the file.
std::string Garbled(std::string bytes) {
  for (size_t i = 0; i < bytes.size(); i += 20) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  return bytes;
}

bool ReadsWhole(const std::string& path) {
  TiXmlDocument doc;
  return lb::LoadXmlPath(doc, path);
}

TEST(StartHoldsRoad, ALateNotifyLineAndThenDamagedFilesStillReachTheMainPage) {
  // The server settings the local server hands out name the busy notify
  // server in place of its own.
  LateNotifyLine late;
  ASSERT_GT(late.Port(), 0);
  lbtest::TempDir serverData;
  lbtest::ServerDataWith(serverData, "http/config/GameCfg.xml",
                         std::regex_replace(lbtest::BuiltServerFile("http/config/GameCfg.xml"),
                                            std::regex("@NOTIFY_PORT@"), std::to_string(late.Port())));
  lbtest::LocalServerProcess server({"--data", serverData.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string data = dir.path() + "/data";
  const std::string toTheMainPage = std::string(lbtest::kSkipTutorial) + "wait-stage 25 60000\nwait-quiet 30 30000\n";
  {
    const std::string script = dir.Write("first.script", toTheMainPage + "quit\n");
    lbtest::GameProcess game({"--dev-login", "late-line", "--script", script}, server.GamePort(), server.NotifyPort(),
                             server.HttpPort(), data);
    // Accepted a second and a half after the game began to connect: its
    // connect is pending until the kernel's second resend, about three
    // seconds on, while the start goes on to the login stage.
    ASSERT_TRUE(game.WaitFor("GameConnection::OpenNotifyConnect", 60000)) << game.Output() << server.Output();
    late.AcceptAfter(server.NotifyPort(), 1500);
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output();
    // The notices' request waited for its line, and the start went on.
    const size_t entered = out.find("Game::ChangeStage 13 -> 0");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_NE(out.find("MsgID = 1501", entered), std::string::npos) << out;
    EXPECT_TRUE(Has(out, "PublicNotify: MsgID_YARN_FetchPost_Response")) << out;
    EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  }

  const std::string res = data + "/Library/Caches/res/", docs = data + "/Documents/";
  const std::string built = std::string(LANEBEAT_BINARY_DIR) + "/server_work/table/";
  ASSERT_EQ(lbtest::ReadFile(res + "vireo_buynew_client.bin"), lbtest::ReadFile(built + "vireo_buynew_client.bin"));
  ASSERT_TRUE(ReadsWhole(docs + "Upgrade/UserConfig.xml"));
  const struct {
    std::string path;
    std::string damaged;
  } damage[] = {
      {res + "vireo_buynew_client.bin", Garbled(lbtest::ReadFile(res + "vireo_buynew_client.bin"))},
      {res + "vireo_txt_client.bin", ""},
      {res + "GameInfo.xml", lbtest::ReadFile(res + "GameInfo.xml").substr(0, lbtest::ReadFile(res + "GameInfo.xml").size() / 2)},
      {docs + "Upgrade/UserConfig.xml",
       lbtest::ReadFile(docs + "Upgrade/UserConfig.xml").substr(0, lbtest::ReadFile(docs + "Upgrade/UserConfig.xml").size() / 2)},
      {docs + "cz_user_config.xml", Garbled(lbtest::ReadFile(docs + "cz_user_config.xml"))},
      {docs + "publicconfig.xml", ""},
  };
  for (const auto& d : damage) dir.Write(d.path.substr(dir.path().size() + 1), d.damaged);

  // The first offer's buy button (600 gold for 6 diamonds) brings its
  // confirmation, which is cancelled.
  const std::string window = ScreenPath("start_holds_top_up.png"), confirm = ScreenPath("start_holds_confirm.png");
  for (const std::string& shot : {window, confirm}) std::remove(shot.c_str());
  const std::string script = dir.Write("second.script", toTheMainPage +
                                                            "press btnAddCoin 5000\nwait-shown btnConfirm 5000\n"
                                                            "press btnConfirm 5000\nwait-shown lstExchange 5000\n"
                                                            "wait 800\nscreenshot " + window + "\ntap 250 456\n"
                                                            "wait-shown btnConfirm 5000\nwait 500\nscreenshot " +
                                                            confirm + "\npress btnCancel 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "late-line", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort(), data);
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  for (const auto& d : damage) {
    SCOPED_TRACE(d.path);
    EXPECT_EQ(lbtest::ReadFile(d.path + ".bad"), d.damaged) << "set aside";
    EXPECT_TRUE(Has(out, d.path + " ")) << "and said so\n" << out;
  }
  // The downloads came again as the server keeps them; one archive brought
  // all three.
  for (const char* file : {"vireo_buynew_client.bin", "vireo_txt_client.bin", "GameInfo.xml"})
    EXPECT_EQ(lbtest::ReadFile(res + file), lbtest::ReadFile(built + file)) << file;
  EXPECT_EQ(Count(server.Output(), "GET /table/Table.zip 20"), 2u) << server.Output();
  // The settings files were made anew and read whole.
  for (const char* file : {"Upgrade/UserConfig.xml", "cz_user_config.xml", "publicconfig.xml"})
    EXPECT_TRUE(ReadsWhole(docs + file)) << file << ": " << lbtest::ReadFile(docs + file);
  // The offers of the table fetched again, and the account's figures.
  EXPECT_TRUE(Has(out, "ScriptRunner: press btnCancel")) << out;
  EXPECT_EQ(LastNumberAfter(out, "PlayerDataUpdater: balance 0 is "), 1200) << out;
  for (const std::string& shot : {window, confirm}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

}  // namespace
