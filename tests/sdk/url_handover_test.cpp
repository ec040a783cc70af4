// URLs handed to the game: which adapter reads them, the wake-ups they
// bring (delivered, parked, replayed), the logins they carry (never stored
// before the SDK server checked them), the device report of a new account,
// hostile URLs and the log lines they leave.
#include <string>
#include <vector>

#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/orvik_logger.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

// An adapter that fills a URL login the way the platform adapters will:
// "atoken" becomes the access token of its platform, valid until "exp"
// (no "exp": no token). It records what it read and stores what it saves.
class DoubleAdapter : public LQInterfaceImpl {
 public:
  explicit DoubleAdapter(int platform) : platform_(platform) {}
  void generateLoginInfoByUrl(LoginRet* ret, const std::string& url) override {
    const nlohmann::json q = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(nlohmann::json{});
    const std::string token = StringValue(q, "atoken", "", 2);
    const std::string exp = StringValue(q, "exp", "", 2);
    if (token.empty() || exp.empty()) return;
    ret->token.push_back({platform_ == ePlatform_NR ? eToken_NRAccess : eToken_LumoAccess, token, std::stoll(exp)});
  }
  bool doHandleOpenURL(const std::string& url) override {
    handled.push_back(url);
    return LQInterfaceImpl::doHandleOpenURL(url);
  }
  void saveLoginInfo(LoginRet* ret) override {
    saved.push_back(*ret);
    LQAuthRecord::SaveLoginRecord(*ret);
  }
  std::vector<std::string> handled;
  std::vector<LoginRet> saved;

 private:
  int platform_;
};

class UrlTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The facade comes first, as in the game: its creation clears the
    // defaults a URL sets.
    Sdk();
    LQInterfaceImpl::SetInstanceForTesting(ePlatform_NR, &nr_);
    LQInterfaceImpl::SetInstanceForTesting(ePlatform_Lumo, &lumo_);
  }
  // A Lumo-scheme URL of the Lumo application with `query`.
  static std::string LumoUrl(const std::string& query) { return std::string("Lumo") + kLumoId + "://wake?" + query; }
  size_t Count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : server_.calls) n += c == call;
    return n;
  }
  DoubleAdapter nr_{ePlatform_NR};
  DoubleAdapter lumo_{ePlatform_Lumo};
};

TEST_F(UrlTest, EachUrlGoesToTheAdapterItsMarkerOrApplicationIdNames) {
  struct Case {
    const char* name;
    std::string url;
    const char* lastPlatformId;  // nullptr: none stored
    int adapter;
    bool pfRenewed;
    const char* platformIdAfter;
  };
  const std::string nrId = kNrId;
  const Case cases[] = {
      {"Lumo marker, first time", LumoUrl("lumo_m=1"), nullptr, 2, true, "lumo_m"},
      {"Lumo marker as the host", "karvane" + std::string(kLumoId) + "://lumo_m?a=b", nullptr, 2, true, "lumo_m"},
      {"Lumo marker again: by the id", LumoUrl("lumo_m=1"), "lumo_m", 2, false, "lumo_m"},
      {"NR marker", "nrgame://x?via=natter", nullptr, 1, true, "natter"},
      {"NR marker after Lumo's", "nrgame://x?via=natter", "lumo_m", 1, true, "natter"},
      {"NR id only", nrId + "://oauth?code=c", nullptr, 1, false, nullptr},
      {"both ids", LumoUrl("to=" + nrId), nullptr, 2, false, nullptr},
      {"no id, no marker", "other://x?openid=A", nullptr, 2, false, nullptr},
      // Words met elsewhere in the text name no platform.
      {"Lumo marker in another site's query", "https://other.example/?x=lumo_m&user_openid=zzz", nullptr, 2, false,
       nullptr},
      {"Lumo marker inside a value", LumoUrl("x=no_lumo_m_here"), nullptr, 2, false, nullptr},
      {"Lumo marker on an NR scheme", "nrgame://x?lumo_m=1", nullptr, 2, false, nullptr},
      {"NR marker on a Lumo scheme", LumoUrl("via=natter"), "lumo_m", 2, false, "lumo_m"},
      {"NR id in the query only", "other://x?to=" + nrId, nullptr, 2, false, nullptr},
      {"NR id inside another scheme", "nr" + nrId + "://oauth?code=c", nullptr, 2, false, nullptr},
      {"NR id as a host", "other://" + nrId + "/x", nullptr, 2, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lastPlatformId) {
      Defaults().SetString("LQ_PlatformId", c.lastPlatformId);
    } else {
      Defaults().Remove("LQ_PlatformId");
    }
    server_.calls.clear();
    nr_.handled.clear();
    lumo_.handled.clear();
    EXPECT_TRUE(LQInterface::HandleOpenURL(c.url));
    EXPECT_EQ(nr_.handled.size(), c.adapter == 1 ? 1u : 0u);
    EXPECT_EQ(lumo_.handled.size(), c.adapter == 2 ? 1u : 0u);
    EXPECT_EQ(Count("sendUpdatePfAndPfKeyQuery"), c.pfRenewed ? 1u : 0u);
    EXPECT_EQ(Defaults().GetString("LQ_PlatformId").value_or("(none)"),
              c.platformIdAfter ? c.platformIdAfter : "(none)");
  }

  // The same marked URL twice asks for one new pf.
  Defaults().Remove("LQ_PlatformId");
  server_.calls.clear();
  LQInterface::HandleOpenURL(LumoUrl("lumo_m=1"));
  LQInterface::HandleOpenURL(LumoUrl("lumo_m=1"));
  EXPECT_EQ(Count("sendUpdatePfAndPfKeyQuery"), 1u);
}

TEST_F(UrlTest, WakeupsAreDeliveredParkedAndReplayed) {
  // A stored login that no URL here replaces: the wake-ups carry flag 0.
  Store(Login(2, "me", {{eToken_LumoAccess, "t", now + 100}}));
  Sdk()->LQSetObserver(&observer_);
  // An empty "user_openid" falls back to "openid"; every parameter rides along.
  LQInterface::HandleOpenURL(LumoUrl("user_openid=&openid=B&media=m"));
  ASSERT_EQ(observer_.wakeups.size(), 1u);
  const WakeupRet& w = observer_.wakeups[0];
  EXPECT_EQ(w.open_id, "B");
  EXPECT_EQ(w.platform, ePlatform_Lumo);
  EXPECT_EQ(w.flag, 0);
  ASSERT_EQ(w.extInfo.size(), 2u);
  EXPECT_FALSE(Defaults().Contains("WakeupShareData") || Defaults().Contains("LumoShareCode"))
      << "delivered, nothing parked";
  LQInterface::HandleOpenURL(LumoUrl("user_openid=U&openid=B"));
  EXPECT_EQ(observer_.wakeups.back().open_id, "U");

  // Without an observer the open id parks, under the Lumo key even for an
  // NR URL, and the next observer hears it.
  Sdk()->LQSetObserver(nullptr);
  observer_.wakeups.clear();
  LQInterface::HandleOpenURL("nrgame://share?openid=C");
  EXPECT_TRUE(observer_.wakeups.empty());
  EXPECT_EQ(Defaults().GetString("LumoShareCode").value_or(""), "C");
  ASSERT_TRUE(Defaults().GetValue("WakeupShareData").is_object());
  Sdk()->LQSetObserver(&observer_);
  ASSERT_EQ(observer_.wakeups.size(), 1u);
  EXPECT_EQ(observer_.wakeups[0].open_id, "C");
  EXPECT_EQ(observer_.wakeups[0].platform, ePlatform_NR);

  // No open id: neither delivered nor parked.
  Sdk()->LQSetObserver(nullptr);
  Defaults().Remove("WakeupShareData");
  Defaults().Remove("LumoShareCode");
  EXPECT_TRUE(LQInterface::HandleOpenURL(LumoUrl("media=m")));
  EXPECT_FALSE(Defaults().Contains("WakeupShareData") || Defaults().Contains("LumoShareCode"));
}

TEST_F(UrlTest, UrlLoginsAreStoredOnlyAfterTheServersCheck) {
  enum Verdict { kAccept, kRefuse, kCannotCheck, kNoCheck };
  struct Case {
    const char* name;
    std::optional<LoginRet> stored;
    std::string query;
    Verdict verdict;
    int wakeupFlag;
    std::string storedOpenIdAfter;  // "" when nothing is stored
    bool parked;                    // kUrlLoginInfo written
  };
  const std::string valid = "exp=" + std::to_string(now + 1000);
  const std::string expired = "exp=" + std::to_string(now - 10);
  const LoginRet a = Login(2, "A", {{eToken_LumoAccess, "old", now + 500}});
  const LoginRet aExpired = Login(2, "A", {{eToken_LumoAccess, "old", now - 5}});
  const Case cases[] = {
      {"new account, accepted", std::nullopt, "atoken=t&openid=a'b%s&" + valid, kAccept, 3002, "a'b%s", true},
      {"new account, refused", std::nullopt, "atoken=t&openid=N&" + valid, kRefuse, 3001, "", true},
      {"new account, no check possible", std::nullopt, "atoken=t&openid=N&" + valid, kCannotCheck, 3001, "", true},
      {"new account, expired token", std::nullopt, "atoken=t&openid=N&" + expired, kNoCheck, 3001, "", true},
      {"same account renewed", a, "atoken=fresh&openid=A&" + valid, kAccept, 3004, "A", true},
      {"same account, renewal refused", a, "atoken=fresh&openid=A&" + valid, kRefuse, 3001, "A", true},
      {"same account, expired URL token", a, "atoken=fresh&openid=A&" + expired, kNoCheck, 0, "A", true},
      {"other account, valid tokens", a, "atoken=t&openid=B&" + valid, kNoCheck, 3003, "A", true},
      {"other account named, no tokens", a, "atoken=t&openid=B", kNoCheck, 3003, "A", true},
      {"no account named", a, "openid=B", kNoCheck, 0, "A", true},
      {"stored expired, other valid", aExpired, "atoken=t&openid=B&" + valid, kNoCheck, 3003, "A", true},
      {"stored expired, other expired", aExpired, "atoken=t&openid=B&" + expired, kNoCheck, 3001, "A", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LumoDBHelper::shareInstance()->deleteWith(nullptr);
    Sdk()->SetCurrentPlatform(ePlatform_Lumo);
    Defaults().Remove("kUrlLoginInfo");
    if (c.stored) Store(*c.stored);
    Sdk()->LQSetObserver(&observer_);
    observer_.wakeups.clear();
    server_.calls.clear();
    server_.checks.clear();
    lumo_.saved.clear();
    server_.canCheck = c.verdict != kCannotCheck;

    LQInterface::HandleOpenURL(LumoUrl(c.query));
    const bool checked = c.verdict == kAccept || c.verdict == kRefuse;
    ASSERT_EQ(server_.checks.size(), checked ? 1u : 0u);
    if (checked) {
      EXPECT_TRUE(observer_.wakeups.empty()) << "the wake-up waits for the verdict";
      EXPECT_TRUE(lumo_.saved.empty()) << "nothing stored on the URL's word";
      server_.Answer(c.verdict == kAccept);
    }
    ASSERT_EQ(observer_.wakeups.size(), 1u);
    EXPECT_EQ(observer_.wakeups[0].flag, c.wakeupFlag);
    EXPECT_EQ(lumo_.saved.size(), c.verdict == kAccept ? 1u : 0u);
    EXPECT_EQ(Defaults().Contains("kUrlLoginInfo"), c.parked);

    LoginRet now_stored;
    LQAuthRecord::LoadLoginRecord(now_stored);
    EXPECT_EQ(now_stored.open_id, c.storedOpenIdAfter);
  }
  // The renewal took the URL's token into the stored login.
  LumoDBHelper::shareInstance()->deleteWith(nullptr);
  Store(a);
  LQInterface::HandleOpenURL(LumoUrl("atoken=fresh&openid=A&" + valid));
  server_.Answer(true);
  LoginRet renewed;
  LQAuthRecord::LoadLoginRecord(renewed);
  ASSERT_FALSE(renewed.token.empty());
  EXPECT_EQ(renewed.token[0].value, "fresh");
  EXPECT_EQ(renewed.token[0].expiration, now + 1000);
}

TEST_F(UrlTest, TheGameTakesAParkedUrlLoginOnlyAfterTheServersCheck) {
  Sdk()->LQSetObserver(&observer_);
  auto park = [&](const nlohmann::json& value) { Defaults().SetValue("kUrlLoginInfo", value); };
  const LoginRet url = Login(2, "B", {{eToken_LumoAccess, "t", now + 100}});

  park(LQAuthRecord::LoginRetToDict(url));
  EXPECT_TRUE(Sdk()->LQLoginWithUrlInfo(false));
  EXPECT_FALSE(Defaults().Contains("kUrlLoginInfo")) << "declined: always removed";
  EXPECT_FALSE(Sdk()->LQLoginWithUrlInfo(true)) << "nothing parked";

  park("not a dictionary");
  EXPECT_FALSE(Sdk()->LQLoginWithUrlInfo(true));
  EXPECT_FALSE(Defaults().Contains("kUrlLoginInfo"));

  park(LQAuthRecord::LoginRetToDict(Login(2, "B", {{eToken_LumoAccess, "t", now - 1}})));
  EXPECT_FALSE(Sdk()->LQLoginWithUrlInfo(true));
  EXPECT_TRUE(Defaults().Contains("kUrlLoginInfo")) << "a failed token check keeps it";
  EXPECT_TRUE(server_.checks.empty());

  server_.canCheck = false;
  park(LQAuthRecord::LoginRetToDict(url));
  EXPECT_FALSE(Sdk()->LQLoginWithUrlInfo(true)) << "unchecked counts as refused";
  EXPECT_TRUE(lumo_.saved.empty());

  server_.canCheck = true;
  EXPECT_TRUE(Sdk()->LQLoginWithUrlInfo(true));
  EXPECT_FALSE(Defaults().Contains("kUrlLoginInfo"));
  EXPECT_TRUE(observer_.logins.empty() && lumo_.saved.empty()) << "waits for the server";
  server_.Answer(false);
  ASSERT_EQ(observer_.logins.size(), 1u);
  EXPECT_EQ(observer_.logins[0].flag, eFlag_LocalNoRecord);
  EXPECT_EQ(observer_.logins[0].platform, ePlatform_Lumo);
  EXPECT_TRUE(lumo_.saved.empty());

  park(LQAuthRecord::LoginRetToDict(url));
  EXPECT_TRUE(Sdk()->LQLoginWithUrlInfo(true));
  server_.Answer(true);
  ASSERT_EQ(observer_.logins.size(), 2u);
  EXPECT_EQ(observer_.logins[1].open_id, "B");
  ASSERT_EQ(lumo_.saved.size(), 1u);
  EXPECT_EQ(lumo_.saved[0].open_id, "B");
}

TEST_F(UrlTest, ANewAccountsDeviceIsReportedOnce) {
  Store(Login(2, "A", {{eToken_LumoAccess, "t", now + 100}}));
  AnalyticsInterface::ResetForTesting();
  Zeda::ResetForTesting();
  LQInterfaceImpl::UploadDeviceInfo("A");
  LQInterfaceImpl::UploadDeviceInfo("A");
  LQInterfaceImpl::UploadDeviceInfo("");
  ASSERT_EQ(AnalyticsInterface::Events().size(), 2u) << "one direct action and one login";
  EXPECT_EQ(AnalyticsInterface::Events()[0].name, "lqLogin");
  EXPECT_EQ(AnalyticsInterface::Events()[0].params.at("loginType"), "Lumo");
  EXPECT_EQ(AnalyticsInterface::Events()[0].params.at("orvikVersion"), "2.3.5i");
  EXPECT_EQ(AnalyticsInterface::UserId(), "A");
  EXPECT_EQ(CrashReporter::sharedInstance()->userId(), "A");
  EXPECT_EQ(Defaults().GetString("currentReportOpenId").value_or(""), "A");
  LQInterfaceImpl::UploadDeviceInfo("B");
  EXPECT_EQ(AnalyticsInterface::Events().size(), 4u);
}

TEST_F(UrlTest, HostileUrlsAreRefusedAndTheirValuesStayData) {
  Sdk()->LQSetObserver(&observer_);
  std::string big = LumoUrl("openid=A&pad=");
  big += std::string(LQInterfaceImpl::kMaxUrlBytes + 1 - big.size(), 'x');
  EXPECT_FALSE(LQInterface::HandleOpenURL(big));
  std::string many = LumoUrl("openid=A");
  for (int i = 1; i < 65; ++i) many += "&p" + std::to_string(i) + "=v";
  EXPECT_FALSE(LQInterface::HandleOpenURL(many)) << "65 parameters";
  EXPECT_TRUE(lumo_.handled.empty() && observer_.wakeups.empty());
  many = many.substr(0, many.rfind('&'));
  EXPECT_TRUE(LQInterface::HandleOpenURL(many)) << "64 parameters";

  // Formats and paths in values are only texts.
  observer_.wakeups.clear();
  LQInterface::HandleOpenURL(LumoUrl("openid=%25s%n../../etc"));
  ASSERT_EQ(observer_.wakeups.size(), 1u);
  EXPECT_EQ(observer_.wakeups[0].open_id, "%25s%n../../etc");
}

TEST_F(UrlTest, LogLinesNameSecretsOnlyByTheirLength) {
  ASSERT_TRUE(lb::EnsureDataFolders());
  Sdk()->LQSetObserver(&observer_);
  LQInterface::HandleOpenURL(LumoUrl("atoken=URLSECRET1&pay_token=URLSECRET2&openid=A&exp=" + std::to_string(now + 9)));
  LoginRet login = Login(2, "A", {{eToken_LumoAccess, "ROWSECRET1", now + 100}, {eToken_LumoPay, "ROWSECRET2", now}});
  login.pf_key = "ROWSECRET3";
  Store(login);
  LoginRet back;
  LQAuthRecord::LoadLoginRecord(back);
  ASSERT_EQ(back.pf_key, "ROWSECRET3");

  const std::string log = lbtest::ReadFile(OrvikLogger::LogPath());
  for (const char* line : {"urlPath:", "!!insert login ==", "query dict =="})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_NE(log.find("atoken=(10 bytes)"), std::string::npos) << log;
  EXPECT_NE(log.find("pfKey(10 bytes)"), std::string::npos) << log;
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
}

}  // namespace
}  // namespace sdktest
