// The whole road with the real local server process: connect, log in, ask
// for the song data and receive the list of its data file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "platform/log.h"
#include "support/local_server.h"
#include "support/scoped_state.h"

using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;

namespace {

struct Targets : GamePlay::ConnectTargets {
  int gamePort = 0;
  int notifyPort = 0;
  bool GameTarget(int32_t, GamePlay::ConnectTarget& out) override {
    out.host = "127.0.0.1";
    out.port = gamePort;
    return true;
  }
  GamePlay::ConnectTarget NotifyTarget() override {
    GamePlay::ConnectTarget t;
    t.host = "127.0.0.1";
    t.port = notifyPort;
    return t;
  }
};

struct Inbox : GamePlay::MsgHander {
  std::vector<std::shared_ptr<MessageRecord>> got;
  void HanderMessage(const MessageRecord* r) override { got.push_back(std::make_shared<MessageRecord>(*r)); }
};

}  // namespace

TEST(LocalServerRoad, ConnectLogInAndReceiveTheSongList) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  EXPECT_NE(server.GamePort(), server.NotifyPort());

  lbtest::ScopedLogMute mute;
  Targets targets;
  targets.gamePort = server.GamePort();
  targets.notifyPort = server.NotifyPort();
  MessageManager mgr;
  mgr.SetTargets(&targets);
  mgr.SetLostReporter([](bool) {});
  Inbox inbox;
  inbox.m_msgIds = {102, 168};
  MessageDispatcher::GetInstance()->RegisterHandler(&inbox);
  struct Unregister {
    Inbox* inbox;
    ~Unregister() { MessageDispatcher::GetInstance()->UnregisterHandler(inbox); }
  } unregister{&inbox};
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

  EXPECT_NE(server.Output().find("game received MsgID_FetchSong_Request encrypted"), std::string::npos) << server.Output();
  mgr.CloseConnect(0);
}
