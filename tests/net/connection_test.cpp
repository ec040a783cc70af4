// The connection manager on loopback: connect polls, framing, the session
// key and encryption, failures and their report.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <thread>
#include <vector>

#include "app/connection_flow.h"
#include "app/game.h"
#include "core/message_dispatcher.h"
#include "fakes/recording_game.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/tea.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "tests/net/loopback_peer.h"

using GamePlay::ConnectTarget;
using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;
using nettest::Frame;
using nettest::LoopbackPeer;
using Bytes = std::vector<uint8_t>;

namespace {

struct FixedTargets : GamePlay::ConnectTargets {
  ConnectTarget game, notify;
  bool knownPlatform = true;
  bool GameTarget(int32_t, ConnectTarget& out) override {
    out = game;
    return knownPlatform;
  }
  ConnectTarget NotifyTarget() override { return notify; }
};

ConnectTarget Direct(int port) {
  ConnectTarget t;
  t.host = "127.0.0.1";
  t.port = port;
  return t;
}

using nettest::ClosedPort;

MessageRecord Request(uint32_t msgId) { return nettest::Request(msgId, 1); }

MessageRecord LoginAnswer(std::vector<int16_t> encryptIds, uint8_t firstKeyByte = 0x10) {
  MessageRecord a;
  a.head.msgId = 102;
  auto& r = a.SetBody<LoginResponse>();
  for (int i = 0; i < 16; ++i) r.sessionKey.key[i] = static_cast<uint8_t>(firstKeyByte + i);
  r.sessionKey.encryptCount = static_cast<uint8_t>(encryptIds.size());
  std::copy(encryptIds.begin(), encryptIds.end(), r.sessionKey.encryptIds);
  return a;
}

MessageRecord Unpacked(const Bytes& frame, size_t head) {
  MessageRecord r;
  proto::UnpackBuffer b{frame.data() + head, 0, frame.size() - head};
  EXPECT_EQ(UnpackMsg(r, b), 0);
  return r;
}

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    mgr_ = std::make_unique<MessageManager>();
    mgr_->SetTargets(&targets_);
    mgr_->SetLostReporter([this](bool lost) { reports_.push_back(lost); });
    mgr_->SetWaitsForTesting(1000, 20000);
  }
  void TearDown() override {
    mgr_->CloseConnect(0);
    MessageDispatcher::GetInstance()->ClearQueue();
    lb::SetLogMuted(false);
  }
  // Ticks until `done` holds; false after `limit` ticks.
  bool TickUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      mgr_->Update(50);
    }
    return done();
  }
  size_t Queued() { return MessageDispatcher::GetInstance()->QueueSize(); }
  // A direct game connection to `peer`, accepted, with the reports so far
  // forgotten.
  bool ConnectTo(LoopbackPeer& peer) {
    targets_.game = Direct(peer.port());
    mgr_->OpenConnect(1);
    if (!TickUntil([&] { return mgr_->m_bConnected.load(); }) || !peer.Accept()) return false;
    reports_.clear();
    return true;
  }
  bool LostReported() const { return !reports_.empty() && reports_.back(); }

  FixedTargets targets_;
  std::unique_ptr<MessageManager> mgr_;
  std::vector<bool> reports_;
};

}  // namespace

TEST_F(ConnectionTest, LoginThenListedRequestsGoEncryptedAndFramesAreCut) {
  LoopbackPeer peer;
  targets_.game = Direct(peer.port());
  mgr_->OpenConnectFerry(1);  // gateway switch off: a direct connection
  ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
  ASSERT_TRUE(peer.Accept());
  EXPECT_EQ(reports_, std::vector<bool>{false});  // connecting clears the relogin flag

  // The login request is never encrypted, even when listed.
  mgr_->SendMsg(Request(101));
  mgr_->Update(50);
  Bytes login = peer.ReadFrame();
  ASSERT_GE(login.size(), 4u);
  EXPECT_EQ(login[2], 0);
  EXPECT_EQ(Unpacked(login, 4).head.msgId, 101u);

  // The answer and a second frame arrive in one read; the answer's first
  // half alone is not cut.
  Bytes answer = Frame(LoginAnswer({167, 101}));
  Bytes both = answer;
  Bytes second = Frame(Request(104));
  both.insert(both.end(), second.begin(), second.end());
  peer.Send(Bytes(both.begin(), both.begin() + 30));
  mgr_->Update(50);
  EXPECT_EQ(Queued(), 0u);
  peer.Send(Bytes(both.begin() + 30, both.end()));
  ASSERT_TRUE(TickUntil([&] { return Queued() == 2; }));

  // TEA's key words are the received groups in reverse order.
  const uint8_t* key = mgr_->SessionKey();
  EXPECT_EQ(key[0], 0x10 + 12);
  EXPECT_EQ(key[12], 0x10);

  mgr_->SendMsg(Request(167));
  mgr_->SendMsg(Request(105));
  mgr_->Update(50);
  Bytes listed = peer.ReadFrame();
  ASSERT_GE(listed.size(), 4u);
  EXPECT_EQ(listed[2], 1);
  Bytes plain(listed.size());
  size_t plainLength = plain.size();
  ASSERT_TRUE(PacketDecrypt(listed.data() + 4, listed.size() - 4, key, plain.data(), &plainLength));
  plain.resize(plainLength);
  plain.insert(plain.begin(), 4, 0);
  EXPECT_EQ(Unpacked(plain, 4).head.msgId, 167u);
  Bytes unlisted = peer.ReadFrame();
  EXPECT_EQ(unlisted[2], 0);
  EXPECT_EQ(Unpacked(unlisted, 4).head.msgId, 105u);

  // An encrypted frame from the peer is decrypted under the same key.
  Bytes packed = Frame(Request(110));
  Bytes enc(packed.size() + kTeaMaxGrowth);
  size_t encLength = 0;
  PacketEncrypt(packed.data() + 4, packed.size() - 4, key, enc.data() + 4, &encLength);
  enc.resize(encLength + 4);
  proto::PutU16(enc.data(), static_cast<uint16_t>(enc.size()));
  enc[2] = 1;
  peer.Send(enc);
  ASSERT_TRUE(TickUntil([&] { return Queued() == 3; }));

  // One message per frame of the game loop, oldest first.
  struct Recorder : GamePlay::MsgHander {
    std::vector<uint32_t> ids;
    void HanderMessage(const MessageRecord* r) override { ids.push_back(r->head.msgId); }
  } recorder;
  recorder.m_msgIds = {102, 104, 110};
  MessageDispatcher::GetInstance()->RegisterHandler(&recorder);
  for (int frame = 1; frame <= 3; ++frame) {
    MessageDispatcher::GetInstance()->DispatchOne();
    EXPECT_EQ(recorder.ids.size(), static_cast<size_t>(frame));
  }
  MessageDispatcher::GetInstance()->UnregisterHandler(&recorder);
  EXPECT_EQ(recorder.ids, (std::vector<uint32_t>{102, 104, 110}));
}

TEST_F(ConnectionTest, NotifyConnectionStaysPlain) {
  LoopbackPeer peer;
  targets_.notify = Direct(peer.port());
  targets_.notify.useGateways = true;
  targets_.notify.gateways = {"127.0.0.1"};
  targets_.notify.gatewayPort = peer.port();
  mgr_->OpenNotifyConnectFerry();
  EXPECT_TRUE(mgr_->m_bPlainFraming);
  ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
  ASSERT_TRUE(peer.Accept());

  // A login answer on the notify connection sets no key.
  peer.Send(Frame(LoginAnswer({-1}), false));
  ASSERT_TRUE(TickUntil([&] { return Queued() == 1; }));
  mgr_->SendMsg(Request(105));
  mgr_->Update(50);
  Bytes f = peer.ReadFrame();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(proto::GetU16(f.data()), f.size());
  EXPECT_EQ(Unpacked(f, 2).head.msgId, 105u);
  EXPECT_FALSE(mgr_->IsEncryptedMsg(Request(105)));
}

TEST_F(ConnectionTest, GatewayListFirstToConnectWins) {
  LoopbackPeer second;
  targets_.game.useGateways = true;
  // The peer listens on 127.0.0.1 only: the first gateway is turned down.
  targets_.game.gateways = {"127.0.0.2", "127.0.0.1"};
  targets_.game.gatewayPort = second.port();
  mgr_->OpenConnectFerry(2);
  EXPECT_TRUE(mgr_->m_bUseFerry);
  ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
  EXPECT_TRUE(second.Accept());
  EXPECT_EQ(mgr_->ServerHost(), "127.0.0.1");
  EXPECT_EQ(mgr_->ServerPort(), second.port());
  EXPECT_FALSE(mgr_->m_bPlainFraming);

  // The game framing runs over the winner.
  mgr_->SendMsg(Request(105));
  mgr_->Update(50);
  Bytes f = second.ReadFrame();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(Unpacked(f, 4).head.msgId, 105u);
}

TEST_F(ConnectionTest, FailedAttemptsCloseAndReportTheLoss) {
  struct Case {
    const char* what;
    std::function<void(FixedTargets&)> setup;
    int maxTicks;
  } cases[] = {
      {"refused direct port", [](FixedTargets& t) { t.game = Direct(ClosedPort()); }, 2},
      {"every gateway refused",
       [](FixedTargets& t) {
         t.game.useGateways = true;
         t.game.gateways = {"127.0.0.1", "127.0.0.1"};
         t.game.gatewayPort = ClosedPort();
       },
       2},
      {"empty gateway list",
       [](FixedTargets& t) {
         t.game.useGateways = true;
         t.game.gateways.clear();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    targets_ = FixedTargets{};
    reports_.clear();
    c.setup(targets_);
    mgr_->OpenConnectFerry(5);
    EXPECT_FALSE(mgr_->m_bConnectFail);
    for (int i = 0; i < c.maxTicks && reports_.empty(); ++i) mgr_->Update(50);
    EXPECT_TRUE(mgr_->m_bConnectFail);
    EXPECT_FALSE(mgr_->m_bConnected);
    EXPECT_EQ(reports_, std::vector<bool>{true});
  }
}

TEST_F(ConnectionTest, SilentPeerFailsOnThe101stCountedTick) {
  // A listener whose accept queue is full never completes a handshake.
  LoopbackPeer silent(0);
  int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(silent.port()));
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

  targets_.game = Direct(silent.port());
  mgr_->OpenConnect(1);
  for (int i = 0; i < 20; ++i) mgr_->Update(150);  // a held-up thread's steps do not count
  for (int i = 0; i < 100; ++i) mgr_->Update(50);
  ASSERT_FALSE(mgr_->m_bConnected) << "the accept queue did not hold the handshake back";
  EXPECT_FALSE(mgr_->m_bConnectFail);
  EXPECT_TRUE(reports_.empty());
  mgr_->Update(50);
  EXPECT_TRUE(mgr_->m_bConnectFail);
  EXPECT_EQ(reports_, std::vector<bool>{true});
  ::close(filler);
}

TEST_F(ConnectionTest, FrameShorterThanItsHeadClosesTheConnection) {
  for (uint16_t length : {0, 1, 3}) {
    SCOPED_TRACE(length);
    LoopbackPeer peer;
    targets_.game = Direct(peer.port());
    reports_.clear();
    mgr_->OpenConnect(1);
    ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
    ASSERT_TRUE(peer.Accept());
    Bytes bad(10, 0);
    proto::PutU16(bad.data(), length);
    peer.Send(bad);
    ASSERT_TRUE(TickUntil([&] { return !mgr_->m_bConnected; }, 50));
    EXPECT_EQ(reports_.back(), true);
    EXPECT_TRUE(peer.PeerClosed());
  }
}

TEST_F(ConnectionTest, SlowReaderGetsEveryFrameWhole) {
  LoopbackPeer peer;
  int small = 1024;  // before the handshake, so the window stays small
  ::setsockopt(peer.listenFd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  targets_.game = Direct(peer.port());
  mgr_->OpenConnect(1);
  ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
  ASSERT_TRUE(peer.Accept());

  constexpr int kCount = 1400;  // ~7 MB: more than the socket buffers can take
  for (int i = 0; i < kCount; ++i) {
    MessageRecord r = Request(109);
    auto* report = r.Body<ReportRequest>();
    report->reportSeq = i;
    report->noteCount = 500;
    report->notes.assign(500, JudgedNoteInfo{static_cast<uint16_t>(i), 5});
    report->detailCount = 500;
    report->details.resize(500);
    mgr_->SendMsg(r);
  }
  for (int i = 0; i < 5; ++i) mgr_->Update(50);
  EXPECT_GT(mgr_->SendQueueSize(), 0u);  // the socket is full; nothing was lost yet

  for (int i = 0; i < kCount; ++i) {
    Bytes f;
    for (int tries = 0; tries < 200 && f.empty(); ++tries) {
      mgr_->Update(50);
      f = peer.ReadFrame(5);
    }
    ASSERT_FALSE(f.empty()) << "frame " << i;
    MessageRecord got = Unpacked(f, 4);
    ASSERT_NE(got.Body<ReportRequest>(), nullptr);
    EXPECT_EQ(got.Body<ReportRequest>()->reportSeq, i);
    EXPECT_EQ(got.Body<ReportRequest>()->notes.back().noteIndex, i);
  }
  EXPECT_FALSE(mgr_->m_bConnectFail);
}

TEST_F(ConnectionTest, EncryptedFrameThatCannotFitIsDroppedAlone) {
  // A song-data answer of 20461 bytes fits the send buffer plain, but not
  // with the cipher's growth.
  auto big = [] {
    MessageRecord r;
    r.head.msgId = 168;
    auto& b = r.SetBody<FetchSongResponse>();
    b.songRecords.songCount = 54;
    b.songRecords.songs.resize(54);
    for (auto& s : b.songRecords.songs) s.chartCount = 16;
    b.levelCount = 1;
    b.levels.resize(1);
    return r;
  };
  Bytes plainFrame = Frame(big());
  ASSERT_EQ(plainFrame.size(), 4u + 20461u);

  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    LoopbackPeer peer;
    targets_.game = Direct(peer.port());
    mgr_->OpenConnect(1);
    ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
    ASSERT_TRUE(peer.Accept());
    peer.Send(Frame(LoginAnswer(encrypted ? std::vector<int16_t>{-1} : std::vector<int16_t>{})));
    ASSERT_TRUE(TickUntil([&] { return Queued() == 1; }));
    mgr_->SendMsg(big());
    mgr_->SendMsg(Request(105));
    Bytes f;
    for (int i = 0; i < 50 && f.empty(); ++i) {
      mgr_->Update(50);
      f = peer.ReadFrame(10);
    }
    ASSERT_FALSE(f.empty());
    if (encrypted) {
      EXPECT_EQ(f[2], 1);
      EXPECT_LT(f.size(), 100u);  // the small request; the big one was dropped
    } else {
      EXPECT_EQ(f.size(), plainFrame.size());
    }
    EXPECT_FALSE(mgr_->m_bConnectFail);
    MessageDispatcher::GetInstance()->ClearQueue();
  }
}

TEST_F(ConnectionTest, CloseDropsQueueAndALogoutSilencesOneReport) {
  LoopbackPeer peer;
  targets_.game = Direct(peer.port());
  mgr_->OpenConnect(1);
  mgr_->SendMsg(Request(105));
  mgr_->CloseConnect(1);
  EXPECT_EQ(mgr_->SendQueueSize(), 0u);
  mgr_->m_bLogoutSent = true;
  mgr_->CloseConnect(1);
  mgr_->CloseConnect(1);
  EXPECT_EQ(reports_, (std::vector<bool>{true, true}));
}

// Quitting right after a song: the requests still queued go out before
// the line closes, without a loss being reported; with no line standing
// they are counted as left.
TEST_F(ConnectionTest, FlushAndCloseSendsWhatIsQueuedFirst) {
  LoopbackPeer peer;
  ASSERT_TRUE(ConnectTo(peer));
  for (uint32_t id : {109u, 214u}) mgr_->SendMsg(Request(id));
  EXPECT_EQ(mgr_->FlushAndClose(1000), 0u);
  EXPECT_FALSE(mgr_->m_bConnected);
  for (uint32_t id : {109u, 214u}) {
    const Bytes frame = peer.ReadFrame();
    ASSERT_FALSE(frame.empty()) << id;
    EXPECT_EQ(Unpacked(frame, 4).head.msgId, id);
  }
  EXPECT_TRUE(reports_.empty()) << "closing on purpose is no loss";

  targets_.game = Direct(ClosedPort());
  mgr_->OpenConnect(1);
  mgr_->SendMsg(Request(109));
  EXPECT_EQ(mgr_->FlushAndClose(1000), 1u) << "nothing to send it on";
  EXPECT_EQ(mgr_->SendQueueSize(), 0u);
}

TEST_F(ConnectionTest, GatewayOpenForPlatformWithoutServerLogsOutInstead) {
  int logouts = 0;
  mgr_->SetUnknownPlatformHandler([&] { ++logouts; });
  targets_.knownPlatform = false;
  targets_.game.useGateways = true;
  mgr_->m_bConnectFail = true;
  mgr_->OpenConnectFerry(7);
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(mgr_->m_bConnectFail);  // the open cleared the last attempt
  for (int i = 0; i < 3; ++i) mgr_->Update(50);
  EXPECT_FALSE(mgr_->m_bConnected);
  EXPECT_FALSE(mgr_->m_bConnectFail);  // nothing was tried
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ConnectionTest, HandlerMayReopenTheConnectionWhileItIsDispatched) {
  LoopbackPeer first, second;
  ASSERT_TRUE(ConnectTo(first));
  Bytes frames = Frame(Request(104));
  Bytes stale = Frame(Request(105));
  frames.insert(frames.end(), stale.begin(), stale.end());
  first.Send(frames);
  ASSERT_TRUE(TickUntil([&] { return Queued() == 2; }));

  // As reconnecting does: the answer's handler opens a new connection.
  struct Reopener : GamePlay::MsgHander {
    std::function<void()> onMessage;
    void HanderMessage(const MessageRecord*) override { onMessage(); }
  } reopener;
  reopener.m_msgIds = {104};
  reopener.onMessage = [&] {
    targets_.game = Direct(second.port());
    mgr_->OpenConnect(1);
  };
  MessageDispatcher::GetInstance()->RegisterHandler(&reopener);
  MessageDispatcher::GetInstance()->DispatchOne();
  MessageDispatcher::GetInstance()->UnregisterHandler(&reopener);
  EXPECT_EQ(Queued(), 0u) << "the old connection's messages went with it";
  ASSERT_TRUE(TickUntil([&] { return mgr_->m_bConnected.load(); }));
  EXPECT_TRUE(second.Accept());
}

namespace {

// A manager whose owned levels a test can fill, as the song answers will.
struct WithLevels : MessageManager {
  void Fill(size_t n) { m_ownedLevels.assign(n, SongLevelInfo{7, 2}); }
};

}  // namespace

// The manager is a message handler and a time-out owner; Init registers it
// with the dispatcher and starts with no owned levels.
TEST(ConnectionManagerLifecycle, InitRegistersEverywhereAndEmptiesTheOwnedLevels) {
  static_assert(std::is_base_of_v<ResponseTimeoutHandler, MessageManager>);
  MessageDispatcher* dispatcher = MessageDispatcher::GetInstance();
  const size_t listeners = dispatcher->HandlerCount();
  {
    WithLevels mgr;
    mgr.Fill(3);
    mgr.Init();
    EXPECT_EQ(dispatcher->HandlerCount(), listeners + 1);
    EXPECT_TRUE(mgr.OwnedLevels().empty());
    EXPECT_EQ(mgr.guildChatMarker, -1);
    EXPECT_EQ(mgr.m_msgIds, (std::vector<int32_t>{102, 104, 106, 142, 166, 168, 145, 300}));
    mgr.Fill(2);
    mgr.ClearSongList();
    EXPECT_TRUE(mgr.OwnedLevels().empty());
  }
  EXPECT_EQ(dispatcher->HandlerCount(), listeners) << "a manager that goes stops listening";
}

// Only a late login answer (id 5) sends the player back to the login stage,
// and not while the login stage is already current (the game's side of
// the connection's report decides).
TEST(ConnectionManagerLifecycle, ALateLoginAnswerReturnsToTheLoginStage) {
  lbtest::ScopedLogMute mute;
  lbtest::CallLog log;
  GamePlay::Game game;
  GamePlay::ConnectionFlow flow;
  GamePlay::SetConnectionReports(&flow);
  game.AddStage(new lbtest::RecordingStage(&game, 0, log));
  game.AddStage(new lbtest::RecordingStage(&game, 25, log));
  MessageManager mgr;
  struct Case {
    int from, id, now;
  } cases[] = {{25, 5, 0}, {25, 4, 25}, {0, 5, 0}};
  for (const Case& c : cases) {
    game.ChangeStage(c.from);
    log.clear();
    mgr.OnResponseTimeout(c.id, 0);
    EXPECT_EQ(game.GetCurrentStageId(), c.now) << "id " << c.id << " from " << c.from;
    EXPECT_EQ(log.empty(), c.from == c.now) << "id " << c.id << " from " << c.from;
  }  GamePlay::SetConnectionReports(nullptr);
}

// A flood of small frames faster than one message per frame: the queue
// counts each decoded record's room, stops at its bound, and the
// connection that overran it is closed and reported lost.
TEST_F(ConnectionTest, ReceivedQueueIsBoundedAndEmptiedOnClose) {
  LoopbackPeer peer;
  ASSERT_TRUE(ConnectTo(peer));
  const Bytes one = Frame(Request(112));
  Bytes burst;
  for (int i = 0; i < 100; ++i) burst.insert(burst.end(), one.begin(), one.end());
  peer.Send(burst);
  ASSERT_TRUE(TickUntil([&] { return Queued() == 100; }));
  // Queued decoded, each message counts the room its record takes.
  const size_t record = Request(112).Footprint();
  EXPECT_GE(MessageDispatcher::GetInstance()->QueuedBytes(), 100 * record);
  EXPECT_LT(MessageDispatcher::GetInstance()->QueuedBytes(), 100 * (record + 256));

  // Delivered, it reads as it was sent.
  struct Recorder : GamePlay::MsgHander {
    std::vector<uint32_t> ids;
    void HanderMessage(const MessageRecord* r) override { ids.push_back(r->head.msgId); }
  } recorder;
  recorder.m_msgIds = {112};
  MessageDispatcher::GetInstance()->RegisterHandler(&recorder);
  MessageDispatcher::GetInstance()->DispatchOne();
  MessageDispatcher::GetInstance()->UnregisterHandler(&recorder);
  EXPECT_EQ(recorder.ids, std::vector<uint32_t>{112});

  Bytes flood;
  for (size_t i = 0; i < MessageDispatcher::kMaxQueuedMessages; ++i) flood.insert(flood.end(), one.begin(), one.end());
  std::thread sender([&] { peer.Send(flood); });
  const bool closed = TickUntil([&] { return !reports_.empty(); }, 2000);
  sender.join();
  ASSERT_TRUE(closed);
  EXPECT_EQ(reports_, std::vector<bool>{true});
  EXPECT_FALSE(mgr_->m_bConnected);
  EXPECT_EQ(Queued(), 0u) << "the closed connection's messages are gone at once";
  EXPECT_EQ(MessageDispatcher::GetInstance()->QueuedBytes(), 0u);
}

// A frame that stops arriving half-way, or garbage read as a length after
// a whole frame, must not hold the connection open for good.
TEST_F(ConnectionTest, FrameThatStopsArrivingClosesAfterTheConnectLimit) {
  const Bytes whole = Frame(Request(105));
  Bytes claimsMore(100, 0x11);
  proto::PutU16(claimsMore.data(), 65535);
  Bytes garbageAfter = whole;
  garbageAfter.insert(garbageAfter.end(), {0xA5, 0x4D, 0x00});  // read as 42,317 bytes
  for (const Bytes& bytes : {claimsMore, garbageAfter}) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    peer.Send(bytes);
    if (bytes == garbageAfter) {
      ASSERT_TRUE(TickUntil([&] { return Queued() == 1; }));
    }
    for (int i = 0; i < 100; ++i) mgr_->Update(50);
    EXPECT_TRUE(mgr_->m_bConnected) << "still within the limit";
    mgr_->Update(50);
    mgr_->Update(50);
    EXPECT_FALSE(mgr_->m_bConnected);
    EXPECT_EQ(reports_, std::vector<bool>{true});
  }

  // A slow frame that keeps arriving is waited for.
  LoopbackPeer peer;
  ASSERT_TRUE(ConnectTo(peer));
  for (size_t at = 0; at < whole.size(); ++at) {
    peer.Send(Bytes(whole.begin() + static_cast<long>(at), whole.begin() + static_cast<long>(at) + 1));
    for (int i = 0; i < 60; ++i) mgr_->Update(50);
  }
  EXPECT_TRUE(mgr_->m_bConnected);
  EXPECT_EQ(Queued(), 1u);
  EXPECT_TRUE(reports_.empty());
}
