// The push facade's decisions: when a device registers again, the
// access-id table, click types and bad payloads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/defaults.h"
#include "platform/notif.h"
#include "platform/services.h"
#include "platform/sock.h"
#include "platform/timers.h"
#include "push_peer.h"
#include "sdk/push/hv_push.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_store.h"
#include "sdk/push/hv_wex_dump.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Fixture for both copies of the push facade, HVPush and HVMPush. Their state is static and
// outlives a test, so it is reset before and after each one together with the two databases.
class PushFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("bundle/Info.xml", "<plist><dict><key>HVPushServer</key><string>127.0.0.1:" +
                                      std::to_string(peer_.port()) + "</string></dict></plist>");
    lb::Defaults::Standard().Reload();
    lb::SetMachineNameForTesting("arm64");
    SetReachabilityForTesting(1);
    HVPush::ResetForTesting();
    HVMPush::ResetForTesting();
    HVSqlite::getInstance()->ResetForTesting();
    HVMSqlite::getInstance()->ResetForTesting();
  }
  void TearDown() override {
    // Open exchanges have to end first, or they would go on using the state that the next lines
    // reset.
    Settle();
    HVPush::ResetForTesting();
    HVMPush::ResetForTesting();
    HVSqlite::getInstance()->ResetForTesting();
    HVMSqlite::getInstance()->ResetForTesting();
    lb::Timers::Main().Clear();
    SetReachabilityForTesting(-1);
    lb::SetMachineNameForTesting("");
    lb::Defaults::Standard().Reload();
  }
  // Runs the main loop until every socket closed and the writes landed.
  void Settle() {
    // At least six rounds are run even with no socket open, because a connection may only be
    // opened by work that is still waiting in the main loop. The upper bound is 100 rounds of 5
    // ms.
    for (int i = 0; i < 100; ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(5ms);
      if (lb::Sock::OpenCount() == 0 && i > 4) break;
    }
    HVSqlite::getInstance()->Drain();
    HVMSqlite::getInstance()->Drain();
    // What the database queues posted back to the main thread while they
    // drained (a busy machine finishes their work only here).
    lb::Timers::Main().Run();
  }
  // Counts the register requests, command 4, since the start of the test. The numbers expected
  // below are therefore running totals, and an unchanged number means that nothing was sent.
  int Registrations() {
    int n = 0;
    for (const auto& f : peer_.Frames()) n += f.cmd == 4;
    return n;
  }
  void Register() {
    HVPush::registerDevice({0xAB, 0x12});
    Settle();
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  pushtest::PushPeer peer_;
};

TEST_F(PushFacade, RegistersAgainAfter15HoursOrOnAChangedAccountOrAccessId) {
  HVPush::registerDevice({0xAB, 0x12});  // not started: nothing sent
  Settle();
  EXPECT_EQ(Registrations(), 0);
  // Before startApp the call gives no token text back, in addition to sending nothing.
  EXPECT_EQ(HVPush::registerDevice({0xAB, 0x12}), std::nullopt);

  HVPush::startApp(2290000001u, "KEY");
  Register();
  ASSERT_EQ(Registrations(), 1);
  ASSERT_TRUE(HVSqlite::getInstance()->loadRegisterModel());

  // Taken after the first registration, so the record is slightly older than the offsets added
  // below. The spare minute under 15 hours keeps a slow machine from crossing the limit too soon.
  const auto base = std::chrono::system_clock::now();
  HVPush::SetNowForTesting([&] { return base + 14h + 59min; });
  Register();
  EXPECT_EQ(Registrations(), 1);
  HVPush::SetNowForTesting([&] { return base + 15h + 1s; });
  Register();
  EXPECT_EQ(Registrations(), 2);
  // By the real clock the record is nowhere near 15 hours old, so only a changed account or access
  // id can cause the registrations that follow.
  HVPush::SetNowForTesting(nullptr);

  // A configured account unlike the record's empty one registers; a nil
  // one never counts.
  HVPush::setAccount("player");
  Register();
  EXPECT_EQ(Registrations(), 3);
  // The record now holds the account too, so the same call finds no difference and sends nothing.
  Register();
  EXPECT_EQ(Registrations(), 3);

  // Only the access id differs from the record. The account and the key stay the same.
  HVPush::startApp(2290000002u, "KEY");
  Register();
  EXPECT_EQ(Registrations(), 4);
  Register();
  EXPECT_EQ(Registrations(), 4);
}

TEST_F(PushFacade, ANewTokenUnregistersTheOldOneAndTheSameTokenDoesNot) {
  HVPush::startApp(2290000001u, "KEY");
  HVPush::getDeviceToken({0x01});
  Settle();
  HVPush::getDeviceToken({0x01});
  Settle();
  // The first token had no older one to unregister and the second was equal to it. Storing a token
  // does not register the device either.
  EXPECT_TRUE(peer_.Frames().empty());
  HVPush::getDeviceToken({0x02});
  Settle();
  // Two frames because unregistering is a two-step exchange: the reconnect first, then command 5.
  ASSERT_EQ(peer_.Frames().size(), 2u);
  EXPECT_EQ(peer_.Frames()[1].cmd, 5);
  // The token is kept as hex text with two digits for each byte, so 0x02 becomes 02.
  EXPECT_EQ(HVStore::getInstance()->getLocalToken(), "02");
}

TEST_F(PushFacade, AccessIdTable) {
  struct Case {
    uint32_t gameId;
    std::optional<uint32_t> accessId;
  };
  // No single offset fits the table: 1 is raised by 2290000000, 99500000 by 2200000000 and
  // 1150099999 by 1144700000. The ids 0 and 200000 have no access id, which is a missing value and
  // not 0.
  const Case cases[] = {{1, 2290000001u}, {99500000, 2299500000u}, {0, std::nullopt},
                        {200000, std::nullopt}, {1150099999, 2294799999u}};
  for (const auto& c : cases) EXPECT_EQ(HVPush::AccessIdForOrvik(c.gameId), c.accessId) << c.gameId;
  HVPush::startAppForOrvik(200000, "KEY");
  // A game without an access id leaves the facade not started, so a later registerDevice would
  // send nothing.
  EXPECT_FALSE(HVPush::Started());
  HVPush::startAppForOrvik(1, "KEY");
  EXPECT_EQ(HVPush::getAccessID(), 2290000001u);
}

TEST_F(PushFacade, ClickTypesAndBadPayloads) {
  HVPush::startApp(2290000001u, "KEY");
  const std::string good = R"({"hv":{"bid":7,"ts":1700000000}})";
  HVPush::SetApplicationActive(true);
  HVPush::handleReceiveNotification(good);
  Settle();
  // Whether the application is active decides the type: 2 while it is active, 1 while it is not. A
  // launch from a notification counts as 1 even though the flag is on again. Settling after each
  // step keeps the frames in this order.
  HVPush::SetApplicationActive(false);
  HVPush::handleReceiveNotification(good);
  Settle();
  HVPush::SetApplicationActive(true);
  HVPush::handleLaunching(std::string(R"({"remoteNotification":)") + good + "}");
  Settle();
  // In turn: hv is no object, bid is text instead of a number, ts is missing, the top level is an
  // array, and the JSON is cut off. Each has to be dropped without a request.
  for (const char* bad : {R"({"hv":"x"})", R"({"hv":{"bid":"7","ts":1}})", R"({"hv":{"bid":7}})", "[1]", "{"}) {
    HVPush::handleReceiveNotification(bad);
  }
  Settle();
  std::vector<uint32_t> types;
  for (const auto& f : peer_.Frames()) {
    // Each click is preceded by a reconnect frame, which has no click list to read.
    if (f.cmd != 16) continue;
    auto req = HVWexObject::fromData<HVRuvoPushClickReq>(f.body);
    ASSERT_TRUE(req && req->wex_msgClickList && req->wex_msgClickList->size() == 1);
    types.push_back(req->wex_msgClickList->front()->wex_type);
  }
  EXPECT_EQ(types, (std::vector<uint32_t>{2, 1, 1}));

  // A missing payload and one without a bid both give the text 0, so the result alone does not
  // tell them from a real bid of 0.
  EXPECT_EQ(HVPush::getBid(std::nullopt), "0");
  EXPECT_EQ(HVPush::getBid(good), "7");
  EXPECT_EQ(HVPush::getBid(std::string("{}")), "0");
}

TEST_F(PushFacade, UnregisterWithoutNetworkStillStoresItsState) {
  HVPush::startApp(2290000001u, "KEY");
  // There has to be a record first, because its IsRegistered field is what the unregistration
  // changes and the test reads back.
  Register();
  // A push server elsewhere and no interface but the loopback.
  dir_.Write("bundle/Info.xml", "<plist><dict><key>HVPushServer</key><string>push.example:8080</string></dict></plist>");
  SetReachabilityForTesting(0);
  HVPush::unRegisterDevice();
  Settle();
  EXPECT_TRUE(HVPush::isUnRegisterStatus());
  // The state is stored as unregistered although no server could be told.
  EXPECT_EQ(HVSqlite::getInstance()->loadRegisterModel()->IsRegistered, 0);
  bool ranOnMain = false;
  const auto mainThread = std::this_thread::get_id();
  // The block must arrive on the main thread, whose id is taken just before. Settle runs the main
  // loop that can deliver it, and by then the unregistered mark is lifted.
  HVPush::initForReregister([&] { ranOnMain = std::this_thread::get_id() == mainThread; });
  Settle();
  EXPECT_TRUE(ranOnMain);
  EXPECT_FALSE(HVPush::isUnRegisterStatus());
}

TEST_F(PushFacade, SecondCopyRegistersOnceMoreAfterItsServerMovesWithFewerFields) {
  const std::string port = std::to_string(peer_.port());
  // The second copy gets its server as an argument instead of reading Info.xml.
  HVMPush::startAppForOrvik(1, "KEY", "127.0.0.1:" + port);
  ASSERT_EQ(HVMPush::getAccessID(), 2290000001u);
  HVMPush::registerDevice({0xAB, 0x12});
  Settle();
  ASSERT_EQ(Registrations(), 1);
  EXPECT_FALSE(HVSqlite::getInstance()->loadRegisterModel()) << "the first copy's record is its own";
  // The address of the last report is remembered, which lets a later call notice that the server
  // has moved.
  EXPECT_EQ(lb::Defaults::Standard().GetString("HVLastReportIP").value_or(""), "127.0.0.1:" + port);
  std::string dump;
  ASSERT_TRUE(HVWexDump(peer_.Frames()[0].body.data(), peer_.Frames()[0].body.size(), &dump)) << dump;
  // The line break in front and the blank behind the number confine the search to a line that
  // starts with exactly this tag, so tag 18 or tag 80 would not match.
  EXPECT_EQ(dump.find("\ntag 8 "), std::string::npos) << dump;
  EXPECT_EQ(dump.find("\ntag 15 "), std::string::npos) << dump;
  HVMPush::registerDevice({0xAB, 0x12});
  Settle();
  EXPECT_EQ(Registrations(), 1) << "a fresh record with nothing changed";

  // The same server under another address counts as a move, once.
  HVMPush::startAppForOrvik(1, "KEY", "localhost:" + port);
  HVMPush::registerDevice({0xAB, 0x12});
  Settle();
  EXPECT_EQ(Registrations(), 2);
  HVMPush::registerDevice({0xAB, 0x12});
  Settle();
  EXPECT_EQ(Registrations(), 2);

  // An invalid id still keeps the address it came with.
  HVMPush::startAppForOrvik(200000, "KEY", "127.0.0.2:1");
  EXPECT_EQ(HVMConfig::getInstance()->REPORT_STAT_URL.value_or(""), "127.0.0.2:1");
}

TEST_F(PushFacade, LocalNotificationsByTheirUserInfo) {
  std::vector<std::string> shown;
  lb::Notif::SetPresenter(
      [&](const std::string&, const std::string& message, const std::string&) { shown.push_back(message); });
  HVPush::localNotification(100, "energy", -1, "", R"({"kind":"energy"})");
  HVPush::localNotification(100, "gift", -1, "", R"({"kind":"gift","n":3})");
  HVPush::localNotification(100, "plain", -1, "", "");
  ASSERT_EQ(HVPush::PendingLocalNotifications(), 3u);
  // A copy, so the entries remain usable while notifications are deleted below. The order is
  // energy, gift, plain.
  const auto notes = lb::Notif::Scheduled();

  // Of these calls only the second and third show anything. The first has another kind, the null
  // one is ignored, and the last comes while the application is not active. In the third the
  // stored number 3 matches the text 3.
  HVPush::localNotificationAtFrontEnd(&notes[0], "kind", "gift");
  HVPush::localNotificationAtFrontEnd(&notes[1], "kind", "gift");
  HVPush::localNotificationAtFrontEnd(&notes[1], "n", "3");
  HVPush::localNotificationAtFrontEnd(nullptr, "kind", "gift");
  HVPush::SetApplicationActive(false);
  HVPush::localNotificationAtFrontEnd(&notes[1], "kind", "gift");
  HVPush::SetApplicationActive(true);
  EXPECT_EQ(shown, (std::vector<std::string>{"gift", "gift"}));

  HVPush::delLocalNotification("kind", "energy");
  // Nothing matches this value, so the pending count drops from 3 to 2 and not further.
  HVPush::delLocalNotification("kind", "none");
  EXPECT_EQ(HVPush::PendingLocalNotifications(), 2u);
  // Deletes by the notification itself, which also works for the plain one that has no user info
  // to match.
  HVPush::delLocalNotification(notes[2]);
  ASSERT_EQ(HVPush::PendingLocalNotifications(), 1u);
  EXPECT_EQ(lb::Notif::Scheduled()[0].alertBody, "gift");
  HVPush::clearLocalNotifications();
  EXPECT_EQ(HVPush::PendingLocalNotifications(), 0u);
}

// The push server on this machine is reachable with no interface but the
// loopback: a machine like that registers as any other.
TEST_F(PushFacade, ALocalPushServerCountsAsReachableWithoutAnyInterface) {
  SetReachabilityForTesting(0);
  HVPush::startApp(2290000001u, "KEY");
  Register();
  EXPECT_EQ(Registrations(), 1);
}

}  // namespace
