// The remote-notification glue: its switch, the two channels the server's
// permission picks between, the device token's text and the badge.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/remote_notifications.h"
#include "sdk/game/lq_apns_interface.h"
#include "sdk/push/hv_push.h"
#include "sdk/push/hv_store.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using Json = nlohmann::json;

// Fixture that starts with push switched on, so a test just picks the channel: GrantAll for our
// own reports, Refuse for the push service. Calls to our server are read from server_.calls, and
// calls to the push service from HVMPush::Calls().
class PushGlueTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Sdk();
    // The tests compare registration counts and the badge with absolute numbers, so these have to
    // start from a known state.
    lb::RemoteNotifications::ResetForTesting();
    Switch("ON");
  }
  void TearDown() override {
    // The system version is static state; a version set by one test would otherwise steer the
    // registration path of the next.
    LQApnsInterface::SetSystemVersionForTesting("");
    SdkTest::TearDown();
  }
  void Switch(const std::string& value) { Info("<key>ORVIK_PUSH_SWITCH</key><string>" + value + "</string>"); }
  // A permission row without "LQPushOrvik": the push service serves.
  void Refuse() {
    // GrantAll goes first to give a known table. The row then carries LQPushOrvik as 0 while
    // LQSendToLumo stays 1, so the refusal concerns the push permission.
    GrantAll();
    PermissionDBHeper::shareInstance()->insert({{"LQPushOrvik", 0}, {"LQSendToLumo", 1}, {"updateTime", now}});
  }
  // rfind with position 0 makes this a starts-with test, and the bool is added as 0 or 1. Calls
  // are recorded as name, blank, JSON body, so a prefix ending in a blank matches that exact name.
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : server_.calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // Compares the whole recorded text, so a call logged with an argument, like startAppForOrvik,
  // has to be asked for with that argument.
  static bool Asked(const std::string& call) {
    const std::vector<std::string>& calls = HVMPush::Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(PushGlueTest, TheTokenTextIsItsDescriptionWithoutBracketsAndBlanks) {
  // Digits come in groups of four bytes: five bytes give eight digits, a blank and two more.
  EXPECT_EQ(LQApnsInterface::DescribeToken({0x0a, 0x1b, 0x2c, 0x3d, 0x4e}), "<0a1b2c3d 4e>");
  EXPECT_EQ(LQApnsInterface::TokenText({0x0a, 0x1b, 0x2c, 0x3d}), "0a1b2c3d");
  GrantAll();
  LQApnsInterface::LQSuccessedRegisterdAPNSWithToken({0x0a, 0x1b, 0x2c, 0x3d});
  EXPECT_EQ(Defaults().GetString("orvikDeviceToken").value_or(""), "0a1b2c3d");
  LQApnsInterface::LQSuccessedRegisterdAPNSWithToken({});
  EXPECT_FALSE(Defaults().Contains("orvikDeviceToken")) << "no token: removed";

  // The push service's channel keeps its own token and leaves ours alone.
  LQApnsInterface::LQSuccessedRegisterdAPNSWithToken({1, 2});
  Refuse();
  LQApnsInterface::LQSuccessedRegisterdAPNSWithToken({0xab, 0xcd});
  // What the push service answers: unstarted, the token it has stored
  // (on this desktop the fixed one).
  EXPECT_EQ(Defaults().GetString("HVDeviceToken").value_or(""), HVMStore::getInstance()->getLocalToken().value_or(""));
  // Both sides of the check above fall back to "", so without this one two missing tokens would
  // pass as equal.
  EXPECT_FALSE(Defaults().GetString("HVDeviceToken").value_or("").empty());
  // Bytes 1 and 2 keep their leading zeros. This is still the value stored while permission was
  // granted.
  EXPECT_EQ(Defaults().GetString("orvikDeviceToken").value_or(""), "0102");
  // Runs while the permission is refused and still removes the key of the granted channel.
  LQApnsInterface::LQFailedRegisteredAPNS();
  EXPECT_FALSE(Defaults().Contains("HVDeviceToken") || Defaults().Contains("orvikDeviceToken"));
}

TEST_F(PushGlueTest, OnlyTheExactSwitchTurnsPushOn) {
  for (const char* value : {"on", "On", "OFF", "1", "YES"}) {
    SCOPED_TRACE(value);
    Switch(value);
    EXPECT_FALSE(LQApnsInterface::isPushOn());
    // Plants a value that the failure call would remove with push on, as the test above shows; its
    // survival proves that the switch is checked first.
    Defaults().SetString("orvikDeviceToken", "kept");
    LQApnsInterface::LQFailedRegisteredAPNS();
    LQApnsInterface::LQRegisterAPNSPushNotification(Json::object());
    EXPECT_EQ(Defaults().GetString("orvikDeviceToken").value_or(""), "kept");
    EXPECT_EQ(lb::RemoteNotifications::Registrations(), 0);
  }
  Info("");
  EXPECT_FALSE(LQApnsInterface::isPushOn()) << "no key";
  Switch("ON");
  EXPECT_TRUE(LQApnsInterface::isPushOn());
}

TEST_F(PushGlueTest, ThePermissionPicksTheChannel) {
  const Json payload = {{"custom", {{"msgId", 42}}}};
  // Granted (an empty permission table grants everything): our own reports.
  GrantAll();
  LQApnsInterface::LQReceivedMSGFromAPNSWithDict(payload);
  ASSERT_EQ(Count("reportReceivedMsg "), 1u);
  // Drops the call name and its blank, leaving the JSON body. The ASSERT above also guards back(),
  // which is undefined on an empty list.
  const Json report = Json::parse(server_.calls.back().substr(std::string("reportReceivedMsg ").size()));
  // The payload held the number 42; the report carries it as text.
  EXPECT_EQ(report["25"], "42");
  EXPECT_EQ(report["62"], "20009");
  LQApnsInterface::LQRegisterAPNSPushNotification(
      {{"UIApplicationLaunchOptionsRemoteNotificationKey", {{"custom", {{"msgId", "m7"}}}}}});
  EXPECT_EQ(Count("reportReceivedMsg "), 2u) << "the message it was launched with";
  EXPECT_EQ(lb::RemoteNotifications::CategoryRegistrations(), 1);
  LQApnsInterface::SetSystemVersionForTesting("7.1");
  LQApnsInterface::LQRegisterAPNSPushNotification(Json::object());
  EXPECT_EQ(lb::RemoteNotifications::CategoryRegistrations(), 1) << "the older registration has none";
  // The count covers both registrations, the newer one with categories and the 7.1 one without.
  EXPECT_EQ(lb::RemoteNotifications::Registrations(), 2);
  // Shows that the push service calls found below come from the refused half of the test.
  EXPECT_TRUE(HVMPush::Calls().empty());

  // Refused: nothing reaches our reports, the push service has it all.
  Refuse();
  // Forgets the two granted reports so that the count of 0 below speaks for the refused channel
  // alone.
  server_.calls.clear();
  LQApnsInterface::LQReceivedMSGFromAPNSWithDict(payload);
  LQApnsInterface::LQRegisterAPNSPushNotification(Json::object());
  EXPECT_EQ(Count("reportReceivedMsg"), 0u);
  EXPECT_TRUE(Asked("handleReceiveNotification"));
  EXPECT_TRUE(Asked(std::string("startAppForOrvik ") + kLumoId));
  EXPECT_TRUE(Asked("initForReregister"));
  EXPECT_TRUE(Asked("handleLaunching"));
}

TEST_F(PushGlueTest, TheBadgeIsClearedAndReportedOnlyWhenSet) {
  GrantAll();
  LQApnsInterface::LQCleanBadgeNumber();
  EXPECT_EQ(Count("cleanAPNSBadgeNumber"), 0u) << "a badge of 0 sends nothing";
  lb::RemoteNotifications::SetBadge(3);
  LQApnsInterface::LQCleanBadgeNumber();
  EXPECT_EQ(lb::RemoteNotifications::Badge(), 0);
  ASSERT_EQ(Count("cleanAPNSBadgeNumber "), 1u);
  // Searches the raw call text, so the match relies on compact JSON without blanks.
  EXPECT_NE(server_.calls.back().find("\"62\":\"20010\""), std::string::npos);
  Refuse();
  lb::RemoteNotifications::SetBadge(2);
  LQApnsInterface::LQCleanBadgeNumber();
  EXPECT_EQ(lb::RemoteNotifications::Badge(), 0);
  // Still the one report from the granted half: when refused, the badge is reset without telling
  // our server.
  EXPECT_EQ(Count("cleanAPNSBadgeNumber"), 1u);
}

}  // namespace
}  // namespace sdktest
