// The push exchanges against a peer in the test: what each sends, which
// block it calls, and how broken or silent peers end it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/defaults.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/sock.h"
#include "platform/timers.h"
#include "push_peer.h"
#include "sdk/push/hv_helper.h"
#include "sdk/push/hv_ruvo_connection.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Fixture for one exchange at a time against a local peer. Member order matters: the folders are
// built from the path of dir_, and peer_ already has its port when SetUp writes it into Info.xml.
// The blocks capture the fixture, so an exchange has to end before the test does.
class PushConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("bundle/Info.xml", "<plist><dict><key>HVPushServer</key><string>127.0.0.1:" +
                                      std::to_string(peer_.port()) + "</string></dict></plist>");
    lb::SetMachineNameForTesting("arm64");
    HVSqlite::getInstance()->ResetForTesting();
    // The two-step exchanges take their token from this store, while a registration is handed its
    // token in send.
    HVStore::getInstance()->saveToken(std::string("ab12"));
    config_->Reset();
    config_->appId = 2290000001u;
    config_->appkey = "KEY";
  }
  void TearDown() override {
    // The clock goes first: the timeout test installs one that refers to a local variable of its
    // body, which no longer exists when this runs.
    lb::Timers::Main().SetClock(nullptr);
    lb::Timers::Main().Clear();
    HVSqlite::getInstance()->ResetForTesting();
    config_->Reset();
    lb::SetMachineNameForTesting("");
  }
  // Runs the main loop until a block was called and every socket closed.
  void RunUntilDone() {
    // Up to 400 rounds of 5 ms, about two seconds, which gives the peer time to answer. Both
    // conditions must be met, so a test without blocks has to fill outcome_ itself or it waits for
    // the full time.
    for (int i = 0; i < 400 && (outcome_.empty() || lb::Sock::OpenCount() > 0); ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  template <class C>
  void Hook(C& c) {
    // The blocks append instead of assigning, so a second call shows up as "okok" or "okerror" and
    // fails the comparison.
    c->successCallback = [this] { outcome_ += "ok"; };
    c->errorCallback = [this] { outcome_ += "error"; };
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  pushtest::PushPeer peer_;
  HVConfig* config_ = HVConfig::getInstance();
  std::string outcome_;
};

TEST_F(PushConnection, RegisterSendsCommand4WithTheKeyDigestAndStoresTheRecord) {
  auto reg = HVRuvoRegister::Make();
  Hook(reg);
  ASSERT_TRUE(reg->connect());
  reg->send("ab12", 2290000001u, "KEY", std::string("player"));
  // The test lets go of the exchange while it is still running. It must keep itself alive until it
  // has called its block.
  reg.reset();
  RunUntilDone();
  EXPECT_EQ(outcome_, "ok");
  const auto frames = peer_.Frames();
  // A registration is a single request, without the reconnect that the two-step exchanges send
  // first.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].cmd, 4);
  auto req = HVWexObject::fromData<HVRuvoRegisterReq>(frames[0].body);
  ASSERT_TRUE(req);
  // The digest is taken over the token followed directly by the key, here ab12 and KEY.
  EXPECT_EQ(req->wex_accessKey, HVHelper::getInstance()->md5("ab12KEY"));
  EXPECT_EQ(req->wex_token, "ab12");
  EXPECT_EQ(req->wex_accessId, 2290000001u);
  EXPECT_TRUE(req->wex_deviceInfo);
  // The record is written on a queue of the database, so the queue has to be emptied before the
  // record is read.
  HVSqlite::getInstance()->Drain();
  auto record = HVSqlite::getInstance()->loadRegisterModel();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Account, "player");
  EXPECT_EQ(record->IsRegistered, 1);
}

// Without any block the record is still written: the launch registers so.
TEST_F(PushConnection, RegisterWithoutBlocksStillStoresTheRecordAndSplitRepliesAreGathered) {
  peer_.split = true;
  auto reg = HVRuvoRegister::Make();
  ASSERT_TRUE(reg->connect());
  reg->send("ab12", 1, "KEY", std::nullopt);
  reg.reset();
  // No block will ever set this. With some text in place the loop below ends as soon as the
  // sockets are closed.
  outcome_ = "none";
  RunUntilDone();
  HVSqlite::getInstance()->Drain();
  auto record = HVSqlite::getInstance()->loadRegisterModel();
  ASSERT_TRUE(record);
  // A missing account is stored as an empty string, not as an absent value.
  EXPECT_EQ(record->Account, "");
}

TEST_F(PushConnection, TwoStepExchangesSendReconnectThenTheirOwnMessage) {
  peer_.results[6] = 3;  // a failed reconnect still leads to the second request
  auto unreg = HVRuvoUnregister::Make();
  Hook(unreg);
  ASSERT_TRUE(unreg->connect());
  // The argument leaves no trace in the requests checked below: the token and the key digest both
  // come from the stored ab12.
  unreg->send(std::string("ignored"));
  // A new token stored mid-exchange must not mix into this exchange.
  HVStore::getInstance()->saveToken(std::string("cd34"));
  unreg.reset();
  RunUntilDone();
  EXPECT_EQ(outcome_, "ok");

  // Emptied for the next exchange, since the blocks append and RunUntilDone waits for the text to
  // become non-empty.
  outcome_.clear();
  auto tag = HVRuvoTokenTag::Make();
  Hook(tag);
  ASSERT_TRUE(tag->connect());
  tag->send("vip", 1);
  tag.reset();
  RunUntilDone();
  EXPECT_EQ(outcome_, "ok");

  outcome_.clear();
  auto click = HVRuvoPushClick::Make();
  Hook(click);
  // The two ids of the click are set on the object before it connects. Only the type goes through
  // send.
  click->bid = 77;
  click->ts = 1700000000u;
  ASSERT_TRUE(click->connect());
  click->send(2);
  click.reset();
  RunUntilDone();
  EXPECT_EQ(outcome_, "ok");

  const auto frames = peer_.Frames();
  ASSERT_EQ(frames.size(), 6u);
  // Each of the three exchanges gives two frames. The even places hold the reconnect, command 6,
  // and the odd ones the exchange's own request: 5 to unregister, 15 for the tag and 16 for the
  // click.
  const int cmds[] = {6, 5, 6, 15, 6, 16};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(frames[i].cmd, cmds[i]) << i;

  auto reconnect = HVWexObject::fromData<HVRuvoReconnectReq>(frames[0].body);
  auto unregReq = HVWexObject::fromData<HVRuvoUnregisterReq>(frames[1].body);
  ASSERT_TRUE(reconnect && unregReq);
  // Still the old token, although cd34 was stored before the reply came. The digest in the second
  // frame must match it, or the two requests would speak for different tokens.
  EXPECT_EQ(reconnect->wex_token, "ab12");
  EXPECT_EQ(unregReq->wex_unregInfo->wex_appInfo->wex_accessKey, HVHelper::getInstance()->md5("ab12KEY"));

  auto tagReq = HVWexObject::fromData<HVRuvoTokenTagReq>(frames[3].body);
  ASSERT_TRUE(tagReq);
  EXPECT_EQ(tagReq->wex_tag, "vip");
  EXPECT_EQ(tagReq->wex_flag, 1);

  auto clickReq = HVWexObject::fromData<HVRuvoPushClickReq>(frames[5].body);
  ASSERT_TRUE(clickReq && clickReq->wex_msgClickList);
  ASSERT_EQ(clickReq->wex_msgClickList->size(), 1u);
  const auto& report = *clickReq->wex_msgClickList->front();
  // This exchange never sets a message id, so the report carries 0 and is told apart by its
  // broadcast id and time.
  EXPECT_EQ(report.wex_msgId, 0u);
  EXPECT_EQ(report.wex_broadcastId, 77u);
  EXPECT_EQ(report.wex_timestamp, 1700000000u);
  EXPECT_EQ(report.wex_type, 2u);
}

// Each broken peer ends the exchange with the error block, once, and no
// record written.
TEST_F(PushConnection, BrokenPeersEndInTheErrorBlockOnce) {
  struct Case {
    const char* name;
    std::function<void(pushtest::PushPeer&)> setup;
  };
  // The raw replies are bare 17-byte headers with the length in bytes 6 to 9, highest byte first.
  // The bytes 0, 1, 0, 1 make 65537, one more than the limit, and 12 is less than the header
  // itself. The wrong magic comes with a good length and result, so only its first byte can be the
  // reason for the error.
  const Case cases[] = {
      {"failure code", [](pushtest::PushPeer& p) { p.results[4] = 2; }},
      {"length beyond 64 KiB", [](pushtest::PushPeer& p) { p.rawReply = {0x50, 0x0A, 0, 0, 0, 0, 0, 1, 0, 1,
                                                                          0, 0, 0, 0, 1, 4, 0}; }},
      {"length below 17", [](pushtest::PushPeer& p) { p.rawReply = {0x50, 0x0A, 0, 0, 0, 0, 0, 0, 0, 12,
                                                                     0, 0, 0, 0, 1, 4, 0}; }},
      {"wrong magic", [](pushtest::PushPeer& p) { p.rawReply = {0x51, 0x0A, 0, 0, 0, 0, 0, 0, 0, 17,
                                                                 0, 0, 0, 0, 1, 4, 0}; }},
      {"closes at once", [](pushtest::PushPeer& p) { p.closeAtOnce = true; }},
  };
  for (const auto& c : cases) {
    // A peer of its own for each case, so that no setting carries over. Its port is new as well,
    // which is why Info.xml is written again.
    pushtest::PushPeer peer;
    c.setup(peer);
    dir_.Write("bundle/Info.xml", "<plist><dict><key>HVPushServer</key><string>127.0.0.1:" +
                                      std::to_string(peer.port()) + "</string></dict></plist>");
    HVSqlite::getInstance()->ResetForTesting();
    // Removes the database file too, so that a record found at the end can only come from this
    // case.
    std::remove(HVSqlite::getInstance()->HiddenPath().c_str());
    outcome_.clear();
    auto reg = HVRuvoRegister::Make();
    Hook(reg);
    ASSERT_TRUE(reg->connect());
    reg->send("ab12", 1, "KEY", std::nullopt);
    reg.reset();
    RunUntilDone();
    EXPECT_EQ(outcome_, "error") << c.name;
    HVSqlite::getInstance()->Drain();
    EXPECT_FALSE(HVSqlite::getInstance()->loadRegisterModel()) << c.name;
  }
}

TEST_F(PushConnection, SilentPeerTimesOutAfter15Seconds) {
  int64_t now = 1000;
  // The timers now see only this variable, so the real time spent waiting below does not count
  // towards the timeout.
  lb::Timers::Main().SetClock([&] { return now; });
  peer_.silent.insert(4);
  auto reg = HVRuvoRegister::Make();
  Hook(reg);
  ASSERT_TRUE(reg->connect());
  reg->send("ab12", 1, "KEY", std::nullopt);
  reg.reset();
  // Waits up to 200 ms for the request to reach the peer, so that the timeout measured is the one
  // for the missing reply.
  for (int i = 0; i < 40 && peer_.Frames().empty(); ++i) {
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One millisecond short of 15 seconds nothing may happen. The next step makes it 15000 and the
  // timeout fires.
  now += 14999;
  lb::Timers::Main().Run();
  EXPECT_EQ(outcome_, "");
  now += 1;
  RunUntilDone();
  EXPECT_EQ(outcome_, "error");
  EXPECT_EQ(lb::Sock::OpenCount(), 0u);
}

TEST_F(PushConnection, NoServerAddressFailsAtOnce) {
  auto reg = HVRuvoRegister::Make(HVPushRoute::Second());
  // The second route takes its server from this setting and not from the Info.xml of the fixture,
  // so clearing it leaves no address even though a peer is running.
  HVMConfig::getInstance()->REPORT_STAT_URL.reset();
  Hook(reg);
  EXPECT_FALSE(reg->connect());
  // The loop has not run, so the error block was called inside connect. A caller gets both the
  // false result and the block.
  EXPECT_EQ(outcome_, "error");
}

}  // namespace
