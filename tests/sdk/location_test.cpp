// Locating the device for the SDK server with a stand-in location
// provider: overlapping locates, the order of the fix and its request,
// failures and where they reach the game, the missing login, and the
// information file's setting that positions the desktop.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/location.h"
#include "sdk/game/location_manager.h"
#include "sdk/game/orvik_logger.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using Json = nlohmann::json;

// Follows a locate from the game's call through the location provider to the observer and the
// requests recorded at the server. The fake provider keeps the callbacks it gets in Start until a
// test answers with Fix or Fail, so requests can overlap and their order can be checked. The
// fixture installs that fake and resets the shared location manager around each test, because both
// are reached through global state. The last test takes the fake away and feeds the default
// provider from the information file.
class FakeProvider : public lb::LocationProvider {
 public:
  bool ServicesEnabled() override { return enabled; }
  void Start(OnFix onFix, OnFailure onFailure) override {
    ++starts;
    fix_ = std::move(onFix);
    fail_ = std::move(onFailure);
  }
  void Stop() override {
    fix_ = nullptr;
    fail_ = nullptr;
  }
  bool Running() const { return fix_ != nullptr; }
  // The answers run on copies: the locator stops this provider while it is
  // being answered.
  void Fix(double latitude, double longitude) {
    OnFix f = fix_;
    f(lb::LocationFix{latitude, longitude});
  }
  void Fail(int code) {
    OnFailure f = fail_;
    f(code, "no fix");
  }

  bool enabled = true;
  int starts = 0;

 private:
  OnFix fix_;
  OnFailure fail_;
};

class LocationTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    lb::LocationProvider::SetForTesting(&provider_);
    LocationManager::sharedInstance()->ResetForTesting();
    Sdk()->LQSetObserver(&observer_);
  }
  void TearDown() override {
    // The manager is reset while the fake is still installed, and the global pointer is cleared
    // before the fixture, which owns the fake, goes away.
    LocationManager::sharedInstance()->ResetForTesting();
    lb::LocationProvider::SetForTesting(nullptr);
    SdkTest::TearDown();
  }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    // The prefix includes the space after the call's name, so what is left of an entry is its bare
    // argument, here JSON that can be parsed.
    for (const std::string& c : server_.calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
    return out;
  }
  FakeProvider provider_;
};

TEST_F(LocationTest, OneLocateAnswersEveryKindAskedWhileItRan) {
  Store(Login(1, "nr-player", {{5, "refresh", now + 100}, {3, "nr-access", now + 100}}));
  // Overlapping: nearby, then the position twice.
  EXPECT_TRUE(Sdk()->LQGetNearbyPersonInfo());
  EXPECT_TRUE(Sdk()->LQSetLocation());
  EXPECT_TRUE(Sdk()->LQSetLocation());
  EXPECT_EQ(provider_.starts, 3) << "each call restarts the running locate";
  provider_.Fix(31.2, 121.5);
  EXPECT_FALSE(provider_.Running());
  // Two position calls ran into one locate, so one fix sends one position request, next to one for
  // nearby players.
  ASSERT_EQ(Calls("sendSetLocationQuery ").size(), 1u);
  ASSERT_EQ(Calls("sendNearbyFriendsQuery ").size(), 1u);
  EXPECT_EQ(Json::parse(Calls("sendSetLocationQuery ")[0]),
            (Json{{"location", {{"latitude", 31.2}, {"longitude", 121.5}}}}));
  // The token sent is the one of type 3, "nr-access"; type 5, "refresh", stays out of the request.
  EXPECT_EQ(Json::parse(Calls("sendNearbyFriendsQuery ")[0]),
            (Json{{"version", "0.1.0"}, {"address", 1}, {"source", 12345}, {"access_token", "nr-access"},
                  {"location", {{"latitude", 31.2}, {"longitude", 121.5}}}}));
  ASSERT_EQ(observer_.fixes.size(), 1u);
  EXPECT_EQ(observer_.fixes[0].flag, 0);
  EXPECT_DOUBLE_EQ(observer_.fixes[0].latitude, 31.2);
  EXPECT_DOUBLE_EQ(observer_.fixes[0].longitude, 121.5);

  // One after the other: each locate serves its own kind.
  server_.calls.clear();
  Sdk()->LQGetNearbyPersonInfo();
  provider_.Fix(1, 2);
  Sdk()->LQSetLocation();
  provider_.Fix(3, 4);
  EXPECT_EQ(Calls("sendNearbyFriendsQuery ").size(), 1u);
  EXPECT_EQ(Calls("sendSetLocationQuery ").size(), 1u);
}

TEST_F(LocationTest, TheFixReachesTheGameBeforeItsRequestLeaves) {
  struct Ordered : RecordingObserver {
    explicit Ordered(lbtest::RecordingOpenApiHttp& s) : server(s) {}
    void OnGetLocationNotify(LocationRet& ret) override {
      callsBefore = server.calls.size();
      RecordingObserver::OnGetLocationNotify(ret);
    }
    lbtest::RecordingOpenApiHttp& server;
    // 99 is a start value that no real count here reaches, so a notification that fails to come
    // also fails the check for 0.
    size_t callsBefore = 99;
  } ordered(server_);
  Sdk()->LQSetObserver(&ordered);
  Store(Login(2, "lumo-player", {{1, "a", now + 100}}));
  // Whatever storing the login may have sent must not count as a request of the locate.
  server_.calls.clear();
  Sdk()->LQSetLocation();
  provider_.Fix(10, 20);
  EXPECT_EQ(ordered.callsBefore, 0u);
  EXPECT_EQ(server_.calls.size(), 1u);
}

TEST_F(LocationTest, FailuresReachTheGameByTheirRequestsRoad) {
  Store(Login(2, "lumo-player", {{1, "a", now + 100}}));
  struct Case {
    const char* name;
    bool servicesOn;
  } cases[] = {{"services off", false}, {"the provider fails", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.locations.clear();
    observer_.fixes.clear();
    provider_.enabled = c.servicesOn;
    Sdk()->LQGetNearbyPersonInfo();
    Sdk()->LQSetLocation();
    // Just the running locate is failed by hand; with services off the failure has to come from
    // the locate itself.
    if (c.servicesOn) provider_.Fail(2);
    // Nearby players are answered where their answer would come, the
    // position where its fix would.
    ASSERT_EQ(observer_.locations.size(), 1u);
    // One failed locate answers both kinds, each with its own flag: -5 for nearby players with an
    // empty list, -4 for the position.
    EXPECT_EQ(observer_.locations[0].flag, -5);
    EXPECT_TRUE(observer_.locations[0].persons.empty());
    ASSERT_EQ(observer_.fixes.size(), 1u);
    for (const LocationRet& fix : observer_.fixes) {
      EXPECT_EQ(fix.flag, -4);
      EXPECT_EQ(fix.desc, "设备定位失败");
    }
    EXPECT_TRUE(server_.calls.empty()) << "nothing goes to the server";
    EXPECT_FALSE(LocationManager::sharedInstance()->Locating());
  }

  // Services off fail with code 1 and the platform's description.
  struct Delegate : LocatorDelegate {
    void didGetLocation(const std::optional<lb::LocationFix>&) override { ++fixes; }
    void locationFailed(int c, const std::string& d) override {
      code = c;
      description = d;
    }
    int fixes = 0, code = 0;
    std::string description;
  } delegate;
  provider_.enabled = false;
  Locator locator;
  locator.delegate = &delegate;
  locator.getLocation();
  EXPECT_EQ(delegate.code, 1);
  EXPECT_EQ(delegate.description, "Cannot Starting CLLocationManager,Device turn off Location Service");
  EXPECT_EQ(delegate.fixes, 0);
}

TEST_F(LocationTest, WithoutALoginTheFixIsReportedAndNothingIsSent) {
  lb::MakeDirs(GetCachesPath());  // where the SDK log goes
  OpenApiHttp::SetInstanceForTesting(nullptr);  // the real client
  // The timer count is compared, not expected to be 0, since other timers may already be waiting.
  const size_t timers = lb::Timers::Main().Count();
  Sdk()->LQSetLocation();
  provider_.Fix(5, 6);
  EXPECT_EQ(OpenApiHttp::sharedInstance()->InFlight(), 0u);
  EXPECT_EQ(lb::Timers::Main().Count(), timers) << "no failure of a request on its way either";
  OpenApiHttp::SetInstanceForTesting(&server_);
  ASSERT_EQ(observer_.fixes.size(), 1u);
  EXPECT_EQ(observer_.fixes[0].flag, 0);
  const std::string log = lbtest::ReadFile(OrvikLogger::LogPath());
  EXPECT_NE(log.find("没用登录"), std::string::npos) << log;
}

TEST_F(LocationTest, TheInformationFilePositionsTheDesktop) {
  // Both limits belong to the range: -90 and 180 are taken, 91 and 181 are not. A wrong separator,
  // text after the number and "nan" turn the provider off, as "off" and a missing key do.
  struct Case {
    const char* setting;  // nullptr: no key
    bool on;
    double latitude, longitude;
  } cases[] = {
      {"31.2,121.5", true, 31.2, 121.5}, {"-90,180", true, -90, 180}, {"off", false, 0, 0},
      {nullptr, false, 0, 0},            {"91,0", false, 0, 0},       {"1,181", false, 0, 0},
      {"1;2", false, 0, 0},              {"1,2x", false, 0, 0},       {"nan,1", false, 0, 0},
  };
  lb::LocationProvider::SetForTesting(nullptr);
  lb::LocationProvider* provider = lb::LocationProvider::Default();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(none)");
    Info(c.setting ? std::string("<key>LQLocation</key><string>") + c.setting + "</string>" : std::string());
    EXPECT_EQ(provider->ServicesEnabled(), c.on);
    std::optional<lb::LocationFix> fix;
    int failure = 0;
    provider->Start([&](const lb::LocationFix& f) { fix = f; }, [&](int code, const std::string&) { failure = code; });
    EXPECT_FALSE(fix.has_value() || failure != 0) << "never from inside Start";
    // The answer waits on the main timers, so running them once must bring either the fix or the
    // failure.
    lb::Timers::Main().Run();
    if (c.on) {
      ASSERT_TRUE(fix.has_value());
      EXPECT_DOUBLE_EQ(fix->latitude, c.latitude);
      EXPECT_DOUBLE_EQ(fix->longitude, c.longitude);
    } else {
      EXPECT_EQ(failure, 1);
    }
  }
}

}  // namespace
}  // namespace sdktest
