// The SDK's common methods.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/defaults.h"
#include "platform/note_center.h"
#include "platform/services.h"
#include "sdk/game/lq_common_methods.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Each test gets its own temporary bundle and data folders and a clock that it moves by assigning
// to now, so stored settings and time-based results are repeatable.
class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::Defaults::Standard().Reload();
    // The lambda reads now on each call, so a later change to it moves the clock. It holds this,
    // which is why TearDown has to take it out before the fixture is destroyed.
    LQCommonMethods::SetClockForTesting([this] { return now; });
  }
  void TearDown() override {
    LQCommonMethods::SetClockForTesting(nullptr);
    // The folder redirection ends before the reload; the other way round, the defaults would be
    // read from this test's folder again.
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  void Info(const std::string& dict) { dir_.Write("bundle/Info.xml", "<plist><dict>" + dict + "</dict></plist>"); }
  int64_t now = 1700000000;
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Declared after dir_, because members are initialised in declaration order and this one needs
  // the folder's path.
  std::unique_ptr<lbtest::ScopedFolders> folders_ =
      std::make_unique<lbtest::ScopedFolders>(dir_.path() + "/bundle", dir_.path() + "/data");
};

TEST_F(CommonTest, QueryStringsBothWays) {
  // "b=" and "=c" are dropped because one side is empty, and "d=4=5" is split at its first equals
  // sign.
  auto q = LQCommonMethods::getKeyValueDictinonaryFromUrlString("app://x?a=1&b=&=c&d=4=5");
  ASSERT_TRUE(q);
  EXPECT_EQ(*q, (nlohmann::json{{"a", "1"}, {"d", "4=5"}}));
  // A text that starts with the question mark gives an empty object, not the pair a=1. An empty
  // text gives no value at all, so callers must check before they dereference.
  EXPECT_EQ(*LQCommonMethods::getKeyValueDictinonaryFromUrlString("?a=1"), nlohmann::json::object());
  EXPECT_EQ(*LQCommonMethods::getKeyValueDictinonaryFromUrlString("app://x"), nlohmann::json::object());
  EXPECT_FALSE(LQCommonMethods::getKeyValueDictinonaryFromUrlString(""));
  EXPECT_EQ(LQCommonMethods::makeParamtersString({{"k", "a b"}}).value_or(""), "k=a%20b");
  EXPECT_EQ(LQCommonMethods::makeParamtersString({{"n", 5}}).value_or(""), "n=5");
  EXPECT_FALSE(LQCommonMethods::makeParamtersString(nlohmann::json::object()));
  // "%20" is decoded, while the cut-off "%2" stays as it is instead of failing the whole text.
  EXPECT_EQ(LQCommonMethods::replacingCFURLPercentEscapes("a%20b%2").value_or(""), "a b%2");
}

TEST_F(CommonTest, SettingsWithTheirFallbacks) {
  Info("<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationLandscapeLeft</string>"
       "<string>UIInterfaceOrientationLandscapeRight</string></array>");
  // Two landscape entries give 2; one landscape beside one portrait gives 0.
  EXPECT_EQ(LQCommonMethods::getScreenDir(), 2);
  Info("<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationLandscapeLeft</string>"
       "<string>UIInterfaceOrientationPortrait</string></array>");
  EXPECT_EQ(LQCommonMethods::getScreenDir(), 0);
  EXPECT_FALSE(LQCommonMethods::getNoticedFromInfo());
  EXPECT_EQ(LQCommonMethods::getNoticeTimeFromInfo(), 0);
  EXPECT_TRUE(LQCommonMethods::shouldStartAutoRefreshJob());
  // An interval of zero and a missing key both fall back to 900.
  for (const char* ad : {"<key>AdDataJobInternal</key><integer>0</integer>", ""}) {
    dir_.Write("bundle/AdvertisementResources/AdvertisementConfig.plist",
               std::string("<plist><dict>") + ad + "</dict></plist>");
    const unsigned before = lb::LogLineCount();
    EXPECT_EQ(LQCommonMethods::getAdTimeFromInfo(), 900);
    EXPECT_FALSE(LQCommonMethods::shouldUpdateAdOrNot());
    (void)before;
  }
  EXPECT_EQ(LQCommonMethods::getTypeStringWith(2).value_or(""), "image");
  EXPECT_FALSE(LQCommonMethods::getTypeStringWith(5));
}

TEST_F(CommonTest, PushAppIdJoinsThePlatformIds) {
  Info("<key>LumoAppID</key><string>L1</string><key>NRAppID</key><string>N1</string>");
  EXPECT_EQ(LQCommonMethods::getPushReqAppID(std::nullopt), "L1|N1");
  // Platform 5 takes the Lumo id with "G_" in front. Without a Lumo id it falls back to the NR id,
  // and then the prefix is left out too.
  EXPECT_EQ(AppIdForPlatform(5), "G_L1");
  Info("<key>NRAppID</key><string>N1</string>");
  EXPECT_EQ(LQCommonMethods::getPushReqAppID(std::nullopt), "N1");
  EXPECT_EQ(AppIdForPlatform(5), "N1");
}

TEST_F(CommonTest, PausesLongerThanTenMinutesAreReportedOnce) {
  struct Case {
    int64_t away;
    // The limit is exclusive: 600 seconds away is not reported, 601 is.
    bool reported;
  } cases[] = {{599, false}, {600, false}, {601, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    // The order matters: the time of leaving is stored first, then the clock moves, then the reset
    // works out the difference that getDeviceInfo shows.
    LQCommonMethods::saveCurrentTime();
    now += c.away;
    LQCommonMethods::resetRegisterBackgroundEvent();
    nlohmann::json info = LQCommonMethods::getDeviceInfo();
    EXPECT_EQ(info.contains("pausedTime"), c.reported);
    if (c.reported) {
      EXPECT_EQ(info["pausedTime"], c.away);
    }
    EXPECT_EQ(lb::Defaults::Standard().GetInt64("backgroundTime"), 0) << "cleared either way";
  }
  // Repeated calls return the same id rather than a new one.
  EXPECT_EQ(LQCommonMethods::stringWithUUID(), LQCommonMethods::stringWithUUID());
  const std::string id = LQCommonMethods::stringWithUUID();
  EXPECT_EQ(id.size(), 36u);
  // In the 8-4-4-4-12 layout the third group starts at index 8+1+4+1 = 14, and its first digit is
  // the UUID version.
  EXPECT_EQ(id[14], '4') << "version 4";
}

TEST_F(CommonTest, WakeupDictionariesRoundTripAndBadCountsYieldTheReadablePairs) {
  WakeupRet r;
  r.flag = 3002;
  r.platform = 2;
  r.open_id = "OID";
  r.lang = "zh";
  r.extInfo = {{"k1", "v1"}, {"k2", "v2"}};
  WakeupRet back = LQCommonMethods::getWakeUpRetFromDict(LQCommonMethods::getDictFromWakeUpRet(r));
  EXPECT_EQ(back.flag, 3002);
  EXPECT_EQ(back.platform, 2);
  EXPECT_EQ(back.open_id, "OID");
  EXPECT_EQ(back.lang, "zh");
  ASSERT_EQ(back.extInfo.size(), 2u);
  EXPECT_EQ(back.extInfo[1].key, "k2");
  EXPECT_EQ(back.extInfo[1].value, "v2");
  // A negative count gives no pairs. With a count of a billion the unreadable vec0 is skipped and
  // the other stored pair is still read, so the count in the dictionary is no promise of how many
  // entries exist.
  for (int64_t count : {-5LL, 1000000000LL}) {
    nlohmann::json d = LQCommonMethods::getDictFromWakeUpRet(r);
    d["vector_num"] = count;
    d["vec0"] = "not an archive";
    EXPECT_EQ(LQCommonMethods::getWakeUpRetFromDict(d).extInfo.size(), count < 0 ? 0u : 1u) << count;
  }
}

TEST(Rotation, AnglesOfOrientationsAndTransforms) {
  EXPECT_FLOAT_EQ(OrientationRotationAngle(1), 0.0f);
  EXPECT_FLOAT_EQ(OrientationRotationAngle(3), static_cast<float>(M_PI / 2));
  AffineTransform identity, quarter{0, 1, -1, 0, 0, 0};
  // A rotation matrix starts with the cosine and sine of its angle; 0 and 1 make a quarter turn.
  EXPECT_NEAR(TransformRotationDelta(identity, quarter), M_PI / 2, 1e-6);
}

}  // namespace
