// The whole road with the real local server process: connect, log in, ask
// for the song data and receive the list of its data file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "platform/log.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/raw_client.h"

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
  // A new player has played nothing: the records carry only the normal
  // levels bought from the start, no chart, grade or score.
  ASSERT_EQ(songs->songRecords.songCount, 2);
  for (const SongRecordInfo& s : songs->songRecords.songs) {
    EXPECT_EQ(s.chartCount, 0) << s.songId;
    EXPECT_EQ(s.playCount, 0) << s.songId;
    EXPECT_EQ(s.boughtMask, (1u << 2) | (1u << 7) | (1u << 12)) << s.songId;
  }
  EXPECT_EQ(songs->markedSongs.songCount, 0) << "a new player's song list is empty";
  EXPECT_EQ(songs->levelCount, 2);

  EXPECT_NE(server.Output().find("game received MsgID_FetchSong_Request encrypted"), std::string::npos) << server.Output();
  mgr.CloseConnect(0);
}


TEST(LocalServerSwitches, AnswerCodesIgnoredRequestsAndFramesItCannotRead) {
  lbtest::LocalServerProcess server({"--answer", "101=1011", "--ignore", "105"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient client(server.GamePort());
  ASSERT_TRUE(client.Connected());

  // A frame whose length is right but whose message is not one.
  std::vector<uint8_t> junk(20, 0xFF);
  proto::PutU16(junk.data(), 20);
  junk[2] = junk[3] = 0;
  client.Send(junk);
  client.Send(nettest::Frame(nettest::Request(105)));
  client.Send(nettest::Frame(nettest::Request(101)));
  MessageRecord answer;
  ASSERT_TRUE(client.Receive(answer)) << server.Output();
  ASSERT_NE(answer.Body<LoginResponse>(), nullptr) << "105 was not answered";
  EXPECT_EQ(answer.Body<LoginResponse>()->result, 1011);

  // The code was for the next answer only.
  client.Send(nettest::Frame(nettest::Request(101)));
  ASSERT_TRUE(client.Receive(answer));
  EXPECT_EQ(answer.Body<LoginResponse>()->result, 0);
  const std::string out = server.Output();
  EXPECT_NE(out.find("game frame unpack error"), std::string::npos) << out;
  EXPECT_NE(out.find("ignoring 105"), std::string::npos) << out;
}

// A fault switch that could never act (an id no request carries, a request
// taken without an answer where the switch acts on one, a push command the
// stand-in does not read) or whose value is not a number stops the server
// before it listens, naming the switch; one that can act starts it.
TEST(LocalServerSwitches, ASwitchThatCouldNeverActStopsTheServerNamingIt) {
  struct Case {
    std::vector<std::string> args;
    const char* said;  // null: the server starts
  } cases[] = {
      // 437 is the versus result the server sends unasked: no request.
      {{"--cut-answer", "437"}, "--cut-answer 437: no request the game sends carries that id"},
      {{"--ignore", "9999"}, "--ignore 9999: no request the game sends carries that id"},
      {{"--close-after", "300"}, "--close-after 300: no request"},
      {{"--answer", "436=5"}, "--answer 436=5: no request"},
      {{"--late-copy", "216=100"}, "--late-copy 216=100: no request"},
      // Reports the server only logs have no answer to change or repeat.
      {{"--answer", "355=5"}, "--answer 355=5: the server takes that request without answering it"},
      {{"--twice", "417"}, "--twice 417: the server takes that request without answering it"},
      {{"--drop-answer", "433"}, "--drop-answer 433: the server takes that request without answering it"},
      {{"--push-silent", "9"}, "--push-silent 9: the push stand-in reads no such command"},
      {{"--push-answer", "3=1"}, "--push-answer 3=1: the push stand-in reads no such command"},
      // Values that are not numbers.
      {{"--ignore", "abc"}, "--ignore abc: not a value this switch takes"},
      {{"--close-after", "105x"}, "--close-after 105x: not a value this switch takes"},
      {{"--answer", "308=x"}, "--answer 308=x: not a value this switch takes"},
      {{"--times", "434=-3"}, "--times 434=-3: not a value this switch takes"},
      {{"--port", "p"}, "--port p: not a value this switch takes"},
      {{"--frobnicate"}, "--frobnicate: an unknown switch"},
      // What can act: a request taken without an answer may still close
      // the line when it comes; the stand-in's own commands.
      {{"--cut-answer", "434", "--close-after", "355", "--ignore", "1501"}, nullptr},
      {{"--push-silent", "16", "--push-answer", "4=1", "--times", "322=3"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
    lbtest::LocalServerProcess server(c.args);
    const std::string out = server.Output();
    if (c.said == nullptr) {
      EXPECT_TRUE(server.Ready()) << out;
      continue;
    }
    EXPECT_FALSE(server.Ready()) << out;
    EXPECT_EQ(server.ExitStatus(), 2) << out;
    EXPECT_NE(out.find(std::string("localserver: ") + c.said), std::string::npos) << out;
  }
}

// The login answer counts down to the weekly ranks' renewal: the coming
// Monday 00:00 of local time, never now and at most a week ahead.
TEST(LocalServerSwitches, TheLoginAnswerCountsDownToTheComingMonday) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  nettest::RawClient client(server.GamePort());
  ASSERT_TRUE(client.Connected());
  const std::time_t before = std::time(nullptr);
  client.Send(nettest::Frame(nettest::Request(101)));
  MessageRecord answer;
  ASSERT_TRUE(client.Receive(answer)) << server.Output();
  const LoginResponse* login = answer.Body<LoginResponse>();
  ASSERT_NE(login, nullptr);
  const auto seconds = static_cast<int32_t>(login->rankRenewSeconds);
  EXPECT_GT(seconds, 0);
  EXPECT_LE(seconds, 7 * 86400);
  // The server took its time within a second or two of ours.
  bool monday = false;
  for (std::time_t at = before + seconds - 2; at <= before + seconds + 2 && !monday; ++at) {
    std::tm t{};
    ASSERT_NE(localtime_r(&at, &t), nullptr);
    monday = t.tm_wday == 1 && t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
  }
  EXPECT_TRUE(monday) << seconds << " s after " << before;
}

TEST(LocalServerData, ABadLineRefusesTheFileNamingFileAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* want;
  } cases[] = {
      {"songs.txt", "# songs\nsong 1 3 1:5:812000\nsong x\n", "songs.txt:3: song wants an id and a play count"},
      {"songs.txt", "song 1 3 99:5:1\n", "songs.txt:1: a chart is"},
      {"songs.txt", "marked 1 -2\n", "songs.txt:1: marked wants song ids"},
      {"play.txt", "revive 1 2\n", "play.txt:1: revive wants five prices"},
      {"play.txt", "shield 3 4\n", "play.txt:1: more values than the line takes"},
      {"play.txt", "bonus 7\n", "play.txt:1: unknown line"},
      {"play.txt", "result-experience 1 65536 2\n", "play.txt:1: result-experience wants three parts"},
      {"play.txt", "result-experience 1 2\n", "play.txt:1: result-experience wants three parts"},
      {"player.txt", "balance 0\n", "player.txt:1: balance wants a kind and an amount"},
      {"after.txt", "notice no bars\n", "after.txt:1: notice is <title>|<message>|<link>"},
      {"after.txt", "chart 1 2\n", "after.txt:1: chart wants"},
      {"after.txt", "levels 1:2 3\n", "after.txt:1: levels wants"},
      {"after.txt", "notice T|M|https://a.test/a-link-longer-than-the-field\n", "after.txt:1: a notice text is longer"},
      {"songs.txt", "bought 1 16\n", "songs.txt:1: bought wants a song id and chart keys 1 to 15"},
      {"songs.txt", "owned 1 x\n", "songs.txt:1: owned wants song ids above 0"},
      {"papa.txt", "song-top 1 1 100\n", "papa.txt:1: song-top wants"},
      {"papa.txt", "song-top 1 300 100 -\n", "papa.txt:1: song-top wants"},
      {"papa.txt", "champion only-an-id\n", "papa.txt:1: champion wants"},
      {"papa.txt", "own-rank 3\n", "papa.txt:1: unknown line"},
      {"papa.txt", "luck 5 3 100\n", "papa.txt:1: luck wants a reward row, then its kind"},
      {"papa.txt", "luck 5 1\n", "papa.txt:1: luck wants a reward row, then its kind"},
      {"guild.txt", "guild 7 1 4 1 0 0 20 Name | Notice\n", "guild.txt:1: join rule 1, 2 or 3"},
      {"guild.txt", "guild 7 256 1 1 0 0 20 Name\n", "guild.txt:1: guild wants"},
      {"guild.txt", "song 1\nmember 7 a 1 1 0 0 Nick\n", "guild.txt:2: member of a guild without a guild line"},
      {"guild.txt", "guild 7 1 1 1 0 0 20 A\nmember 7 a 1 1 0 0 B\nmember 7 b 1 1 0 0 C\n",
       "guild.txt:3: a second leader"},
      {"guild.txt", "guild 7 1 1 1 0 0 20 A\n", "guild.txt: guild 7 has no member of role 1"},
  };
  const std::string good = std::string(LANEBEAT_SOURCE_DIR) + "/assets/server/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lbtest::TempDir dir;
    for (const char* name : {"songs.txt", "play.txt", "player.txt"}) dir.Write(name, lbtest::ReadFile(good + name));
    const std::string written = dir.Write(c.file, c.text);
    std::vector<std::string> args = {"--data", dir.path()};
    if (std::string(c.file) == "after.txt") args.insert(args.end(), {"--after-login", written});
    lbtest::LocalServerProcess server(args);
    EXPECT_FALSE(server.Ready());
    EXPECT_NE(server.Output().find(c.want), std::string::npos) << server.Output();
  }
}
