// The Lumo SDK's policy settings against a policy server of the test, its
// cache file, its usage reports, the app id's two forms and the analytics
// switch it hands over.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/lumo_sdk.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& c : calls)
    if (c == call) return true;
  return false;
}

// The peer answers on its own thread while the test thread drives transfers and timers by hand, so
// requests_, params_ and answer_ are guarded by mutex_. Policy requests and usage reports land in
// the same list and are told apart by their path.
class LumoPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigManager::ResetForTesting();
    Zeda::ResetForTesting();
    // The clock reads the fixture's now, so a test moves time by changing that member. The lambda
    // holds this, which is why TearDown must take the clock away again.
    ConfigManager::SetClockForTesting([this] { return now; });
    peer_.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(req.path);
      params_.push_back(req.params);
      res.set_content(answer_, "application/json");
    });
    // The handler is in place before the peer starts, and Info.xml is written only afterwards
    // because its two URLs need the peer's address.
    ASSERT_TRUE(peer_.Start());
    const std::string base = peer_.Url("/lumo");
    dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoOpenApiURL</key><string>" + base +
                                      "</string><key>LumoReportURL</key><string>" + base +
                                      "</string></dict></plist>");
    ASSERT_TRUE(lb::EnsureDataFolders());
  }
  void TearDown() override {
    // Stopping comes first: the handler uses the mutex and the lists, and these are declared after
    // peer_, so they are destroyed before it.
    peer_.Stop();
    lb::Timers::Main().Clear();
    ConfigManager::ResetForTesting();
    ConfigManager::SetClockForTesting(nullptr);
    Zeda::ResetForTesting();
  }

  // Transfers and timers get their turn in this loop. It runs at most 5000 rounds with 2 ms of
  // sleep each, so a condition that never holds costs 10 seconds or a little more. The final call
  // of done() lets the last round still count.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      ::usleep(2000);
    }
    return done();
  }
  // Lets every transfer end.
  void Settle() {
    PumpUntil([] { return lb::http::RunningCount() == 0; });
    // With no transfer running, the loop above never enters its body, so this call is what gives
    // due timers their turn.
    lb::Timers::Main().Run();
  }
  // Counts every request since the fixture began. Nothing clears the list, so loops compare
  // against a count taken beforehand.
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }
  httplib::Params LastParams() {
    std::lock_guard<std::mutex> lock(mutex_);
    return params_.empty() ? httplib::Params{} : params_.back();
  }
  // Holds for the requests that arrive from now on; until the first call the peer answers with ret
  // 0 and no settings.
  void Answer(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = body;
  }
  ConfigManager* Config() {
    ConfigManager* c = ConfigManager::GetInstance();
    c->setAppid("100000001");
    return c;
  }
  std::string CachePath() { return GetDocumentsPath() + "/RWSdkConfig.plist"; }
  // The body is only the inside of the dict. A failed ASSERT leaves this helper, not the calling
  // test.
  void WriteCache(const std::string& dictBody) {
    const std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>";
    ASSERT_TRUE(lb::WriteWholeFile(CachePath(), text.data(), text.size()));
  }

  // In seconds, like ConfigTimeStamp, while ConfigTimeFrequency is in hours.
  double now = 1.7e9;
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<httplib::Params> params_;
  std::string answer_ = R"({"ret":0})";
};

TEST_F(LumoPolicyTest, WithoutACacheReportsAreOnAndTheFirstUpdateAsks) {
  ConfigManager* c = Config();
  EXPECT_EQ(c->config(), ConfigManager::DefaultConfig());
  EXPECT_TRUE(c->isDataReportEnable());
  c->updateConfig();
  ASSERT_TRUE(PumpUntil([&] { return Count() == 1; }));
  const httplib::Params p = LastParams();
  EXPECT_EQ(requests_[0], "/lumo/lumoconnectopen/openapi/policy_conf");
  EXPECT_EQ(p.find("client_id")->second, "100000001");
  EXPECT_EQ(p.find("oauth_consumer_key")->second, "100000001");
  EXPECT_EQ(p.find("sdkv")->second, "2.51");
  EXPECT_EQ(p.count("access_token"), 0u);
  EXPECT_EQ(p.count("openid"), 0u);
  // Count() reaches 1 as soon as the peer has the request, before the client has dealt with the
  // answer. Checks on what the answer did must wait for this.
  Settle();
  // An answer without any of the keys saves nothing but still hands the switch over.
  EXPECT_FALSE(lb::IsRegularFile(CachePath()));
  EXPECT_TRUE(ZedaConfig::getInstance()->statEnable);
}

TEST_F(LumoPolicyTest, RefreshOnlyWhenStrictlyOlderThanTheFrequency) {
  ConfigManager* c = Config();
  // The age is exactly 7200 seconds against a limit of 2 hours, so it is equal and not older: no
  // request. Half a second more makes 7200.5 and the next update asks.
  c->config()["ConfigTimeStamp"] = now - 2 * 3600.0;
  c->config()["ConfigTimeFrequency"] = 2.0;
  c->updateConfig();
  // A request that was wrongly started would reach the peer during this pumping, so the zero below
  // means something.
  Settle();
  EXPECT_EQ(Count(), 0u);
  now += 0.5;
  c->updateConfig();
  ASSERT_TRUE(PumpUntil([&] { return Count() == 1; }));
  // The first answer must be dealt with before the settings are overwritten for the next step.
  Settle();
  // A frequency of 0 asks at every update, through the one request object.
  c->config()["ConfigTimeStamp"] = now;
  c->config()["ConfigTimeFrequency"] = 0;
  // An age of exactly 0 would not be strictly older than 0 hours. A double near 1.7e9 has steps of
  // about 2.4e-7, so the added millisecond is not lost.
  now += 0.001;
  APIBase* request = c->apiRequest();
  c->updateConfig();
  ASSERT_TRUE(PumpUntil([&] { return Count() == 2; }));
  EXPECT_EQ(c->apiRequest(), request);
  Settle();
}

TEST_F(LumoPolicyTest, AnswersAreMergedKeyByKey) {
  // Each row starts from the defaults. A non-zero ret blocks the whole answer, but a missing ret
  // does not: the "wrong kinds" row has none and is still merged. There the text "0" and the
  // number 7 leave their settings alone, while the 2 and the "4.0" beside them are taken and
  // saved.
  struct Case {
    const char* name;
    const char* answer;
    bool saved;
    bool statEnable;  // what the analytics switch is after the answer
    Json expect;      // keys of the settings afterwards
  } cases[] = {
      {"switch off", R"({"ret":0,"Common_ta_enable":0})", true, false, {{"DataReportEnable", 0}}},
      {"no keys", R"({"ret":0,"other":1})", false, true, {{"DataReportEnable", true}}},
      {"ret refuses", R"({"ret":5,"Common_ta_enable":0,"Common_frequency":1})", false, false /* untouched */,
       {{"DataReportEnable", true}, {"ConfigTimeFrequency", 24.0}}},
      {"wrong kinds", R"({"Common_ta_enable":"0","Common_frequency":2,"Common_SSO":[1],"Common_SSO_FenwickSchema":7,"Common_SSO_FenwickVersion":"4.0"})",
       true, true, {{"DataReportEnable", true}, {"ConfigTimeFrequency", 2}, {"CommonSSo", 1},
                    {"CommonSSOFenwickSchema", "newfenwicksdk"}, {"CommonSSoFenwickVersion", "4.0"}}},
      {"not an object", "[1]", false, false /* untouched */, {{"DataReportEnable", true}}},
  };
  for (const Case& k : cases) {
    // The instance, the cache file and the analytics state all go before Config() runs, or a row
    // would start from what the row before it saved.
    ConfigManager::ResetForTesting();
    ::unlink(CachePath().c_str());
    Zeda::ResetForTesting();
    ZedaConfig::getInstance()->statEnable = false;  // shows whether the switch was handed over
    Answer(k.answer);
    ConfigManager* c = Config();
    const size_t before = Count();
    c->requestConfig();
    ASSERT_TRUE(PumpUntil([&] { return Count() == before + 1; })) << k.name;
    Settle();
    // Only the listed keys are compared. JSON numbers compare by value, so 24 equals 24.0, but a
    // boolean never equals a number: 0 for DataReportEnable shows that the answer's value replaced
    // the default true.
    for (const auto& [key, value] : k.expect.items()) EXPECT_EQ(c->config()[key], value) << k.name << " " << key;
    EXPECT_EQ(lb::IsRegularFile(CachePath()), k.saved) << k.name;
    EXPECT_EQ(ZedaConfig::getInstance()->statEnable, k.statEnable) << k.name;
    if (k.saved) {
      EXPECT_EQ(c->config()["ConfigTimeStamp"], now) << k.name;
      struct stat st {};
      ASSERT_EQ(::stat(CachePath().c_str(), &st), 0);
      // The cache may be read and written by its owner alone.
      EXPECT_EQ(st.st_mode & 0777, 0600u) << k.name;
      // What was saved is what the next process reads.
      const Json saved = c->config();
      // The settings were copied above because c must not be used after the reset. Config() then
      // fetches the instance anew, which loads the file.
      ConfigManager::ResetForTesting();
      EXPECT_EQ(Config()->config(), saved) << k.name;
    }
  }
}

TEST_F(LumoPolicyTest, TheCacheReplacesTheDefaultsWholeAndABadOneIsKeptAside) {
  // The file has to exist before Config() first creates the instance, since that is when it is
  // read.
  WriteCache("<key>ConfigTimeStamp</key><real>1.5</real><key>ConfigTimeFrequency</key><integer>3</integer>");
  ConfigManager* c = Config();
  // The whole object is compared, so a default key slipping in beside the two cached ones would
  // fail here.
  EXPECT_EQ(c->config(), (Json{{"ConfigTimeStamp", 1.5}, {"ConfigTimeFrequency", 3}}));
  // Without "DataReportEnable" the analytics stay off, the usage reports go on.
  EXPECT_FALSE(c->isDataReportEnable());
  RWDataReport::zedaStart("100000001");
  RWDataReport::zedaReportApi("share/add_share");
  RWDataReport::zedaSetAccount("oid");
  EXPECT_TRUE(Zeda::Calls().empty());
  ASSERT_TRUE(PumpUntil([&] { return Count() == 1; }));  // the stale cache was asked again
  EXPECT_TRUE(RWDataReport::reportData(0, std::string("10786"), "100000001", std::nullopt));
  ASSERT_TRUE(PumpUntil([&] { return Count() == 2; }));
  Settle();

  for (const std::string& bad : {std::string("not xml at all"), std::string("<plist><array/></plist>"),
                                std::string("<plist><dict><key>a</key><integer>x</integer></dict></plist>"),
                                std::string(70000, ' ')}) {
    // The reset comes before the file is written, so that the next Config() reads this bad one.
    // Each round also replaces the .bad file of the round before, as the comparison with kept
    // shows.
    ConfigManager::ResetForTesting();
    ASSERT_TRUE(lb::WriteWholeFile(CachePath(), bad.data(), bad.size()));
    EXPECT_EQ(Config()->config(), ConfigManager::DefaultConfig()) << bad.substr(0, 40);
    EXPECT_FALSE(lb::IsRegularFile(CachePath()));
    std::string kept;
    ASSERT_TRUE(lb::ReadWholeFile(CachePath() + ".bad", &kept));
    EXPECT_EQ(kept, bad);
  }
}

TEST_F(LumoPolicyTest, UsageReportsCarryTheirFields) {
  // The first two calls return true although nothing is sent, so true does not mean that a report
  // went out. A missing second argument gives false.
  EXPECT_TRUE(RWDataReport::reportData(1, std::string("10786"), "1", std::nullopt));
  EXPECT_TRUE(RWDataReport::reportDataWithTime(2, std::string("10655"), "1", 3, std::nullopt));
  EXPECT_FALSE(RWDataReport::reportData(0, std::nullopt, "1", std::nullopt));
  Settle();
  EXPECT_EQ(Count(), 0u);
  // The interval is cut towards zero, not rounded down: 12.9 gives 12 and -1.5 gives -1. What
  // exceeds a 32-bit int is held at its maximum, so 1e12 gives 2147483647.
  struct Case {
    double interval;
    const char* elt;
  } cases[] = {{12.9, "12"}, {0.2, "0"}, {-1.5, "-1"}, {1e12, "2147483647"}};
  for (const Case& c : cases) {
    const size_t before = Count();
    EXPECT_TRUE(RWDataReport::reportDataWithTime(0, std::string("10655"), "100000001", c.interval, std::string("v2")));
    ASSERT_TRUE(PumpUntil([&] { return Count() == before + 1; }));
    const httplib::Params p = LastParams();
    EXPECT_EQ(requests_.back(), "/lumo/report/report");
    EXPECT_EQ(p.find("elt")->second, c.elt);
    EXPECT_EQ(p.find("qver")->second, "v2");
  }
  EXPECT_TRUE(RWDataReport::reportData(0, std::string("10786"), "100000001", std::nullopt));
  // Four timed reports from the loop and this one make 5.
  ASSERT_TRUE(PumpUntil([&] { return Count() == 5; }));
  const httplib::Params p = LastParams();
  EXPECT_EQ(p.find("tag")->second, "0");
  EXPECT_EQ(p.find("nValue")->second, "10786");
  EXPECT_EQ(p.find("strValue")->second, "100000001");
  // The value sent when the caller passes no version; the loop above shows that a given one
  // replaces it.
  EXPECT_EQ(p.find("qver")->second, "ios.SDK.1.5");
  EXPECT_EQ(p.count("elt"), 0u);
  Settle();
}

TEST_F(LumoPolicyTest, TheAnalyticsFollowTheSwitch) {
  ConfigManager* c = Config();
  ZedaConfig::getInstance()->setChannel("77");
  Zeda::startWithAppkey("ILM1");
  RWDataReport::zedaStart("100000001");
  // A second start adds its key after a bar and keeps the first. The channel "77" set earlier,
  // however, is overwritten.
  EXPECT_EQ(Zeda::AppKey(), "ILM1|Ilc100000001");
  EXPECT_EQ(ZedaConfig::getInstance()->channel, "LumoConnect");
  EXPECT_EQ(ZedaConfig::getInstance()->sendPeriodMinutes, 1440u);
  EXPECT_EQ(ZedaConfig::getInstance()->reportStrategy, 5);
  // An age of 0 is never older than the frequency, so the calls below find nothing to refresh.
  c->config()["ConfigTimeStamp"] = now;  // fresh: no policy request
  RWDataReport::zedaReportApi("story");
  RWDataReport::zedaSetAccount("oid");
  EXPECT_TRUE(Has(Zeda::Calls(), "custom requireApi"));
  EXPECT_TRUE(Has(Zeda::Calls(), "reportLumo oid"));
  // An empty key is refused even while the switch is on, and the keys already joined stay.
  EXPECT_FALSE(Zeda::startWithAppkey(""));
  EXPECT_EQ(Zeda::AppKey(), "ILM1|Ilc100000001");

  // Off: starting, events and account reports do nothing.
  RWDataReport::zedaSetEnable(false);
  // Taken after switching off, so that only the calls below could change it.
  const size_t calls = Zeda::Calls().size();
  EXPECT_FALSE(Zeda::startWithAppkey("x"));
  Zeda::trackCustomEvent("requireApi", {"story"});
  Zeda::trackCustomKeyValueEvent("ev", {});
  Zeda::reportLumo("oid");
  EXPECT_EQ(Zeda::Calls().size(), calls);
  EXPECT_EQ(Zeda::AppKey(), "ILM1|Ilc100000001");
  EXPECT_EQ(Count(), 0u);
}

TEST(LumoAppIds, BothFormsConvert) {
  // The scheme form is the id as eight hex digits: 12345 is 0x3039, hence Lumo00003039. Table rows
  // override this: 100000101 would be 05F5E165 by plain conversion but gives 00A1B2C3. An empty id
  // counts as 0, and null marks a form that must be absent after a refusal.
  struct Case {
    const char* in;
    bool ok;
    const char* connection;
    const char* scheme;
  } cases[] = {
      {"12345", true, "12345", "Lumo00003039"},
      {"Lumo00003039", true, "12345", "Lumo00003039"},
      {"Lumo0000303a", true, "12346", "Lumo0000303A"},  // lower case read, upper case written
      {"100000101", true, "100000101", "Lumo00A1B2C3"},  // rows of the table, both ways
      {"Lumo00A1B2C3", true, "100000101", "Lumo00A1B2C3"},
      {"Lumo00c0ffee", true, "100000202", "Lumo00C0FFEE"},
      {"", true, "0", "Lumo00000000"},
      {"4294967295", true, "4294967295", "LumoFFFFFFFF"},
      {"4294967296", false, nullptr, nullptr},  // no eight-digit form
      {"12345678901", false, nullptr, nullptr},
      {"Lumo0000303", false, nullptr, nullptr},
      {"lumo00003039", false, nullptr, nullptr},
      {"Lumo0000303G", false, nullptr, nullptr},
      {"12a45", false, nullptr, nullptr},
  };
  lbtest::ScopedLogMute mute;
  ZRAppidConvert a, b;
  for (const Case& c : cases) {
    // One instance converts and the other is asked. A refused id must also wipe the result before
    // it: 4294967296 follows a row that succeeded, and both getters then give nothing.
    EXPECT_EQ(a.InitWithAppId(std::string(c.in)), c.ok) << c.in;
    // The converter is shared: the other instance answers the same.
    EXPECT_EQ(b.GetConnectionAppId(), c.connection ? std::optional<std::string>(c.connection) : std::nullopt) << c.in;
    EXPECT_EQ(b.GetMLumoAppId(), c.scheme ? std::optional<std::string>(c.scheme) : std::nullopt) << c.in;
  }
  EXPECT_FALSE(a.InitWithAppId(std::nullopt));
  // The table: unique in both columns, ended by zeros, never a plain pair.
  std::set<uint32_t> schemes, ids;
  const CZRAppidConvert::Row* r = CZRAppidConvert::GetAppIdTable();
  // Only a zero connectionAppId ends the walk, so the table must keep its closing row.
  for (; r->connectionAppId != 0; ++r) {
    // An equal pair would be pointless, as the plain hex conversion already gives it.
    EXPECT_NE(r->schemeNumber, r->connectionAppId);
    EXPECT_TRUE(schemes.insert(r->schemeNumber).second);
    EXPECT_TRUE(ids.insert(r->connectionAppId).second);
  }
  EXPECT_EQ(r->schemeNumber, 0u);
}

}  // namespace
