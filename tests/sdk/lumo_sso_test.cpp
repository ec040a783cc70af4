// The Lumo login through the Lumo app and the login object: the launch and
// its request, the replies the app leaves (good, cancelled, stray, broken),
// query parsing, session validity, incremental authorisation, the "m_me"
// answer and the object's creation. The Lumo app is played by the test
// itself: it answers the probe schemes and leaves replies on the boards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/scripted_web_view.h"
#include "http/http_peer.h"
#include "platform/app_info.h"
#include "platform/http.h"
#include "platform/note_center.h"
#include "platform/pasteboard.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/open_api.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

// The test bundle registers this scheme in Info.xml, and replies are addressed to it. It is the
// prefix "karvane" plus the default app id 100000001, so the two have to change together.
constexpr const char* kScheme = "karvane100000001";
// The item type on the general board under which the login leaves its request and PutReply leaves
// the answer. A reply therefore overwrites the request, as with the real exchange "where the
// request lay".
constexpr const char* kGeneralType = "com.karvane.karvane100000001";

// Turns each delegate call into a line of text, so a test can compare the whole list and catch a
// second or unexpected outcome as well as a missing one.
class RecordingSession : public KarvaneSessionDelegate {
 public:
  void karvaneDidLogin() override { events.push_back("login"); }
  void karvaneDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "not logged in"); }
  void karvaneDidNotNetWork() override { events.push_back("no network"); }
  void karvaneDidUpdate(KarvaneOAuth*) override { events.push_back("updated"); }
  void karvaneFailedUpdate(int reason) override { events.push_back("update failed " + std::to_string(reason)); }
  std::vector<std::string> events;
};

// Fixture for a login against a local HTTP server and a pretended Lumo app. Server answers, timers
// and replies move on when the test pumps them or hands in a URL. Much of the state behind the
// login is process-wide, so it is reset on both sides of each test.
class LumoSsoTest : public ::testing::Test {
 protected:
  // The server has to run before Info(""), which writes its address into the bundle's Info.xml.
  void SetUp() override {
    Reset();
    // The clock reads the fixture's member at each call, so expiry dates can be checked to the
    // second. It captures this fixture and so must be unset in TearDown.
    OpenApi::SetClockForTesting([this] { return now; });
    // Runs on the server's own threads, hence the lock around seen_. Each request is kept as its
    // path, followed by a space and "nValue" if it has one; a report is thus found as
    // "/lumo/report/report 10786".
    peer_.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      std::string line = req.path;
      if (req.has_param("nValue")) line += " " + req.get_param_value("nValue");
      seen_.push_back(line);
      res.set_content(req.path == "/lumo/oauth2.0/m_me" ? meAnswer_ : "{}", "text/plain");
    });
    ASSERT_TRUE(peer_.Start());
    Info("");
    ASSERT_TRUE(lb::EnsureDataFolders());
  }
  // The order matters: the login goes first, then the requests still running are drained while the
  // server can answer them, and then the server stops. The server's handler and the clock both
  // point into this fixture, so neither may outlive it.
  void TearDown() override {
    login_.reset();
    Settle();
    peer_.Stop();
    Reset();
    OpenApi::SetClockForTesting(nullptr);
    ConfigManager::SetClockForTesting(nullptr);
  }
  static void Reset() {
    lb::UrlRouter::ResetForTesting();
    lb::Pasteboard::ResetForTesting();
    OpenApi::ResetForTesting();
    ConfigManager::ResetForTesting();
    Zeda::ResetForTesting();
    lb::Timers::Main().Clear();
    lb::AppInfo::SetSystemVersionForRun("");
    SetReachabilityForTesting(-1);
  }
  // `openApi`: the platform's open-API server elsewhere than the peer.
  void Info(const std::string& more, const std::string& openApi = "") {
    // The "/lumo" prefix is why the paths given to Seen begin with it.
    const std::string base = openApi.empty() ? peer_.Url("/lumo") : openApi;
    // `more` is pasted into the dictionary as it stands, so it must be whole key and value
    // elements. Calling this again replaces the file, which the web road test uses to move the
    // platform elsewhere and back.
    dir_.Write("bundle/Info.xml",
               "<plist><dict>" + more + "<key>LumoOpenApiURL</key><string>" + base +
                   "</string><key>LumoReportURL</key><string>" + base +
                   "</string><key>CFBundleDisplayName</key><string>Cadenzo</string>"
                   "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array><string>" +
                   kScheme + "</string></array></dict></array></dict></plist>");
  }
  // The Lumo app at a version level: 5 with the general board, 1 without.
  void InstallApp(bool general) {
    // The schemes decide what the login believes is installed. The launch later opens
    // "mlumoOpensdkSSoLogin", which still reaches the lower-case registration here.
    const std::vector<std::string> schemes =
        general ? std::vector<std::string>{"nodloginmlumo2", "mlumoopensdkapiv2", "mlumoopensdkssologin"}
                : std::vector<std::string>{"mlumoopensdkssologin"};
    for (const std::string& s : schemes)
      lb::UrlRouter::Register(s, [this](const std::string& url) { opened_.push_back(url); });
  }
  // The new object is constructed before the assignment destroys the old one, so two exist for a
  // moment. A reference from an earlier call dangles after this one.
  KarvaneOAuth& Login(const std::string& appId = "100000001") {
    login_ = std::make_unique<KarvaneOAuth>(appId, &session_);
    return *login_;
  }
  // A login launched through the app, which then answers with `reply`
  // where the request lay.
  bool Launch(bool general = true) {
    // True means that the login was accepted and state 1 was reached, that of waiting for the
    // app's reply; an open web page is state 2. An existing login object is used again, so a test
    // can launch several times with what that object already holds.
    InstallApp(general);
    if (!login_) Login();
    return login_->authorize({"get_user_info"}, false) && OpenApi::karvaneAuhorizeState() == 1;
  }
  // For the named board a launch must have come first, since the board's name is taken from
  // OpenApi and dereferenced unchecked. A board that was removed is made again.
  static void PutReply(const Json& reply, bool general) {
    const std::vector<uint8_t> bytes = *lb::PropertyList::WriteBinary(reply);
    if (general) {
      lb::Pasteboard::General().SetData(bytes, kGeneralType);
    } else {
      lb::Pasteboard::Named(*OpenApi::pasteboardName(), true)->SetData(bytes, "fwappDataType");
    }
  }
  static std::string ReplyUrl(bool general, const std::string& path = "/lumo/0") {
    return std::string(kScheme) + "://fwapp" + path + "?generalpastboard=" + (general ? "1" : "0");
  }
  // Tests `done` before pumping, so a condition that already holds costs nothing. Otherwise it
  // gives up after 5000 rounds of 2 ms, some ten seconds, and the last evaluation is the result.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      ::usleep(2000);
    }
    return done();
  }
  // The extra timer run matters when no request was running: the loop then ends at once without
  // having run any timer.
  void Settle() {
    PumpUntil([] { return lb::http::RunningCount() == 0; });
    lb::Timers::Main().Run();
  }
  // Counts whole lines, so a report is matched together with its number. Comparing with 1 also
  // shows that it was not sent twice up to then.
  size_t Seen(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const std::string& s : seen_) n += s == line;
    return n;
  }

  int64_t now = 1700000000;
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Must be declared after dir_, whose path it uses.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::string meAnswer_ = "{}";
  std::vector<std::string> opened_;
  RecordingSession session_;
  // Declared after session_, whose address it holds, so that it is also destroyed before it.
  std::unique_ptr<KarvaneOAuth> login_;
};

TEST_F(LumoSsoTest, TheLaunchLeavesTheRequestOnTheGeneralBoardAndTheReplyIsReadOnce) {
  ASSERT_TRUE(Launch());
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], "mlumoOpensdkSSoLogin://SSoLogin/karvane100000001/com.karvane.karvane100000001"
                        "?generalpastboard=1");
  std::optional<std::vector<uint8_t>> data = lb::Pasteboard::General().DataForType(kGeneralType);
  ASSERT_TRUE(data);
  const Json request = *lb::PropertyList::Read(*data);
  // Compared as a whole, so an added field fails too. The app name comes from CFBundleDisplayName
  // in the bundle written by Info.
  EXPECT_EQ(request, (Json{{"scope", "get_user_info"},
                           {"app_id", "100000001"},
                           {"client_id", "100000001"},
                           {"app_name", "Cadenzo"},
                           {"response_type", "token"}}));
  // The report travels by HTTP and arrives some time after the launch returned, so it has to be
  // waited for.
  ASSERT_TRUE(PumpUntil([this] { return Seen("/lumo/report/report 10786") == 1; }));

  PutReply({{"openid", "lumo-1"}, {"access_token", "tok"}, {"expires_in", "3600"}, {"pay_token", "pay"},
            {"encrytoken", "enc"}, {"extra", "kept"}},
           true);
  EXPECT_TRUE(KarvaneOAuth::HandleOpenURL(ReplyUrl(true)));
  EXPECT_EQ(session_.events, std::vector<std::string>{"login"});
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
  EXPECT_FALSE(lb::Pasteboard::General().DataForType(kGeneralType)) << "the reply's type is cleared";
  EXPECT_EQ(login_->openId(), "lumo-1");
  EXPECT_EQ(login_->accessToken(), "tok");
  EXPECT_EQ(login_->payToken(), "pay");
  EXPECT_EQ(login_->encryToken(), "enc");
  EXPECT_EQ(login_->expirationDate(), now + 3600);
  // The fields with accessors of their own are taken out of the reply; what is left over is handed
  // on as pass data.
  EXPECT_EQ(login_->passData(), (Json{{"extra", "kept"}}));

  // The same reply again, or one nobody asked for, logs no one in.
  PutReply({{"openid", "intruder"}, {"access_token", "other"}}, true);
  // The board holds a well-formed reply again, but the state went back to 0 with the first one, so
  // the URL is refused.
  EXPECT_FALSE(KarvaneOAuth::HandleOpenURL(ReplyUrl(true)));
  EXPECT_EQ(login_->openId(), "lumo-1");
  EXPECT_EQ(session_.events.size(), 1u);
}

// Each case is one launch and one reply, with exactly one outcome. A cancel wins even over a
// complete token, and a single value that is not text spoils the whole reply, except that the
// lifetime may be a number.
TEST_F(LumoSsoTest, RepliesAsTheAppLeavesThem) {
  // 30 days of 86400 seconds, the lifetime assumed when the reply names none.
  const int64_t month = now + 2592000;
  struct Case {
    const char* name;
    bool general;
    std::optional<Json> reply;  // none: the board has gone
    std::string event;
    int64_t expiry;  // 0: nothing stored
  } cases[] = {
      {"\"expires_in\" \"0\": never expires", true, Json{{"openid", "o"}, {"access_token", "t"}, {"expires_in", "0"}},
       "login", OpenApi::kDistantFuture},
      {"a number as lifetime", true, Json{{"openid", "o"}, {"access_token", "t"}, {"expires_in", 60}}, "login", now + 60},
      {"no lifetime: 30 days", false, Json{{"openid", "o"}, {"access_token", "t"}}, "login", month},
      {"the named board has gone", false, std::nullopt, "cancelled", 0},
      {"the player cancelled", true, Json{{"user_cancelled", "YES"}, {"openid", "o"}, {"access_token", "t"}},
       "cancelled", 0},
      {"no open id", true, Json{{"access_token", "t"}}, "not logged in", 0},
      {"no token", true, Json{{"openid", "o"}}, "not logged in", 0},
      {"a value that is no text", true, Json{{"openid", "o"}, {"access_token", "t"}, {"extra", 1}}, "not logged in", 0},
      {"a negative lifetime", true, Json{{"openid", "o"}, {"access_token", "t"}, {"expires_in", "-5"}},
       "not logged in", 0},
      {"a lifetime that is no number", true, Json{{"openid", "o"}, {"access_token", "t"}, {"expires_in", "soon"}},
       "not logged in", 0},
      {"over 64 KiB", true, Json{{"openid", "o"}, {"access_token", "t"}, {"extra", std::string(70000, 'x')}},
       "not logged in", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh login object, since the checks below that nothing was stored would otherwise see the
    // token of an earlier case.
    login_.reset();
    session_.events.clear();
    // Drops the schemes of the previous case; otherwise an old app would still seem to support the
    // general board.
    lb::UrlRouter::ResetForTesting();
    // Only an older system hands an app without the general board a request.
    lb::AppInfo::SetSystemVersionForRun(c.general ? "" : "6.9");
    ASSERT_TRUE(Launch(c.general));
    if (c.reply) PutReply(*c.reply, c.general);
    // Clears away the board that held the request. With a reply the next line makes it anew,
    // holding the reply alone; without one it stays gone, which counts as a cancel.
    if (!c.general) lb::Pasteboard::Remove(*OpenApi::pasteboardName());
    if (!c.general && c.reply) PutReply(*c.reply, false);
    // True says that the address was ours and was taken, not that the login succeeded; the outcome
    // goes to the delegate.
    EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(c.general)));
    EXPECT_EQ(session_.events, std::vector<std::string>{c.event});
    EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
    EXPECT_EQ(login_->expirationDate(), c.expiry);
    EXPECT_EQ(login_->openId().empty(), c.expiry == 0) << "a failed reply stores nothing";
    EXPECT_EQ(login_->accessToken().empty(), c.expiry == 0);
  }
}

TEST_F(LumoSsoTest, BrokenBoardsAndAddressesAreRefused) {
  // A board item that does not unarchive: a failed login.
  ASSERT_TRUE(Launch());
  // Four plain letters, which are no property list.
  lb::Pasteboard::General().SetData({'n', 'o', 'p', 'e'}, kGeneralType);
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true)));
  EXPECT_EQ(session_.events, std::vector<std::string>{"not logged in"});
  EXPECT_TRUE(login_->openId().empty());
  // Nothing on the general board: no outcome at all.
  session_.events.clear();
  ASSERT_TRUE(Launch());
  lb::Pasteboard::General().SetItems({});  // the app took the request and left nothing
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true)));
  EXPECT_TRUE(session_.events.empty());
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);

  ASSERT_TRUE(Launch());
  std::string many = ReplyUrl(true);
  // Together with "generalpastboard" this makes 65 parameters, one over the limit.
  for (int i = 0; i < 64; ++i) many += "&p" + std::to_string(i) + "=1";
  // The host counts as a path part here: "fwapp", "lumo" and "0" are the three of a good reply, so
  // "/lumo/x/0" has four and "/lumo" two.
  const struct {
    const char* name;
    std::string url;
  } refused[] = {
      {"a fourth path part", ReplyUrl(true, "/lumo/x/0")},
      {"a command that is no number", ReplyUrl(true, "/lumo/zero")},
      {"over 64 parameters", many},
      {"over 4096 bytes", ReplyUrl(true) + "&x=" + std::string(4100, 'a')},
      {"another host", std::string(kScheme) + "://other/lumo/0?generalpastboard=1"},
      {"another scheme", "karvane100000002://fwapp/lumo/0?generalpastboard=1"},
      {"two path parts: the web road's, not built", ReplyUrl(true, "/lumo")},
  };
  // A good reply lies ready, so a wrongly accepted address would show up as a login.
  PutReply({{"openid", "o"}, {"access_token", "t"}}, true);
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    // A refused address must leave the launch untouched, or any stray URL could end a login that
    // is still waiting.
    EXPECT_FALSE(OpenApi::handleOpenURL(r.url));
  }
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 1) << "still waiting for the real reply";
  EXPECT_TRUE(session_.events.empty());
  EXPECT_TRUE(login_->openId().empty());
  // Commands other than 0 and 1 are taken and ignored.
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true, "/lumo/7")));
  EXPECT_TRUE(session_.events.empty());
}

TEST_F(LumoSsoTest, QueryParsing) {
  // A later "x" replaces the earlier one and an empty value is kept. Dropped are "=3" for want of
  // a name, "z=a=b" for its second equals sign, and "bad=%4" for its incomplete escape.
  // "%41%e4%b8%ad" decodes to "A" and one three-byte UTF-8 character.
  const auto q = OpenApi::dictionaryByParseUrlFromSeparator("k://h/p?x=1&y=&=3&z=a=b&x=2&n=%41%e4%b8%ad&bad=%4", "?");
  EXPECT_EQ(q, (std::map<std::string, std::string>{{"x", "2"}, {"y", ""}, {"n", "A\xe4\xb8\xad"}}));
  EXPECT_TRUE(OpenApi::dictionaryByParseUrlFromSeparator("k://h/p", "?").empty());
}

TEST_F(LumoSsoTest, WithoutAUsableAppTheLoginTakesTheWebRoad) {
  // Keeps scripted pages in place of real web views for as long as the guard lives, here to the
  // end of the test.
  std::unique_ptr<lbtest::ScriptedWebView::Guard> pages = lbtest::ScriptedWebView::Install();
  const struct {
    const char* name;
    bool app, general;
    const char* system;
    bool network;
  } cases[] = {
      {"no app", false, false, "7.0", true},
      {"an old app on system 7.0", true, false, "7.0", true},
      {"no network", false, false, "7.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lb::UrlRouter::ResetForTesting();
    opened_.clear();
    session_.events.clear();
    if (c.app) InstallApp(c.general);
    lb::AppInfo::SetSystemVersionForRun(c.system);
    SetReachabilityForTesting(c.network ? 1 : 0);
    // Without a network the platform is elsewhere: one on this machine is
    // always reachable.
    if (!c.network) Info("", "https://lumo.example/lumo");
    KarvaneOAuth& login = Login();
    // Also true without a network: the failure is told through the delegate, not by the return
    // value.
    EXPECT_TRUE(login.authorize({"get_user_info"}, true)) << "the browser flag changes nothing";
    EXPECT_TRUE(opened_.empty());
    lb::Timers::Main().Run();
    if (!c.network) {
      EXPECT_EQ(session_.events, std::vector<std::string>{"no network"});
      EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
      // Points the platform back at the local server for the cases and the launch that follow.
      Info("");
      continue;
    }
    // The page is up; the player closes it.
    EXPECT_TRUE(session_.events.empty());
    EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 2);
    ASSERT_NE(login.loginViewKit(), nullptr);
    ASSERT_NE(login.loginViewKit()->window(), nullptr);
    // The click and the finished close are two steps, and together they must give one "cancelled",
    // not two.
    login.loginViewKit()->onClickClose();
    login.loginViewKit()->doCloseWithNotAnimation();
    EXPECT_EQ(session_.events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
  }
  // The old app on an older system takes the request on a named board.
  lb::UrlRouter::ResetForTesting();
  InstallApp(false);
  lb::AppInfo::SetSystemVersionForRun("6.9");
  SetReachabilityForTesting(1);
  // Uses the login object left by the last case, and opened_ is still empty from there.
  ASSERT_TRUE(Launch(false));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("?generalpastboard=0"), std::string::npos);
  EXPECT_TRUE(OpenApi::getDictionaryFromPasteBoard(*OpenApi::pasteboardName()));
}

TEST_F(LumoSsoTest, ComingBackWithoutAReplyEndsTheLaunchSilently) {
  ASSERT_TRUE(Launch());
  // Stands for the player switching back by hand, without the app having opened a reply URL.
  lb::NoteCenter::Default().Post(lb::kNoteDidBecomeActive);
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
  EXPECT_TRUE(session_.events.empty());
  // A reply after that is a stray one.
  PutReply({{"openid", "o"}, {"access_token", "t"}}, true);
  EXPECT_FALSE(OpenApi::handleOpenURL(ReplyUrl(true)));
  EXPECT_TRUE(session_.events.empty());
}

// A session is valid in one of two ways: a token whose expiry lies after now, or an account number
// together with its skey. The steps below change one part at a time.
TEST_F(LumoSsoTest, SessionValidity) {
  KarvaneOAuth& login = Login();
  EXPECT_FALSE(login.isSessionValid());
  login.setAccessToken("t");
  login.setExpirationDate(now);
  EXPECT_FALSE(login.isSessionValid()) << "expiring now is expired";
  login.setExpirationDate(now + 1);
  EXPECT_TRUE(login.isSessionValid());
  // From here the token road is closed twice over, by an empty token and a past date, so what
  // passes below rests on uin and skey.
  login.setAccessToken("");
  login.setExpirationDate(now - 10);
  login.setUin("12345");
  EXPECT_FALSE(login.isSessionValid()) << "an account number alone";
  login.setSkey("sk");
  EXPECT_TRUE(login.isSessionValid()) << "uin and skey, whatever the token";
  // No open id has been set up to here, so uin and skey suffice for this check as well.
  EXPECT_TRUE(login.isOpenIdValid());
  // Logging out forgets the token and leaves the sign-on road.
  login.setAccessToken("t");
  login.setOpenId("o");
  // A null delegate is allowed here.
  login.logout(nullptr);
  EXPECT_TRUE(login.accessToken().empty());
  EXPECT_TRUE(login.openId().empty());
  EXPECT_EQ(login.expirationDate(), 0);
  EXPECT_EQ(OpenApi::registeredLogin(), nullptr);
}

// The app exchange is that of a login, but the outcome is told as an update instead of a login, so
// the pending launch has to remember which kind it was.
TEST_F(LumoSsoTest, IncrementalAuthorisationNeedsPermissionsAndAToken) {
  InstallApp(true);
  KarvaneOAuth& login = Login();
  EXPECT_FALSE(login.incrAuthWithPermissions({"add_share"})) << "no token";
  login.setAccessToken("tok");
  EXPECT_FALSE(login.incrAuthWithPermissions({}));
  EXPECT_TRUE(opened_.empty()) << "nothing launched";
  // Empties the board first, so that the request read below can only come from this launch.
  lb::Pasteboard::General().SetItems({});
  // Granted: the update outcome, reported as "10788".
  ASSERT_TRUE(login.incrAuthWithPermissions({"add_share"}));
  ASSERT_EQ(opened_.size(), 1u);
  const Json request = *lb::PropertyList::Read(*lb::Pasteboard::General().DataForType(kGeneralType));
  EXPECT_EQ(request["scope"], "add_share");
  PutReply({{"openid", "o"}, {"access_token", "more"}}, true);
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true)));
  EXPECT_EQ(session_.events, std::vector<std::string>{"updated"});
  ASSERT_TRUE(PumpUntil([this] { return Seen("/lumo/report/report 10788") == 1; }));
  // Cancelled: a failed update, reason 2.
  ASSERT_TRUE(login.incrAuthWithPermissions({"add_share"}));
  PutReply({{"user_cancelled", "YES"}}, true);
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true)));
  // The list still begins with "updated" from the first round, hence the look at the last entry.
  EXPECT_EQ(session_.events.back(), "update failed 2");
}

// karvaneDialogLogin has a token but no open id, so it asks "m_me" and reports a login once an
// open id was found. The answer may be bare JSON or JSON inside "callback( ... );", but the word
// without its parentheses is refused.
TEST_F(LumoSsoTest, TheOwnerOfATokenComesFromTheWrappedAnswer) {
  const struct {
    const char* answer;
    const char* event;
    const char* openId;
  } cases[] = {
      {R"(callback( {"client_id":"100000001","openid":"lumo-9"} );)", "login", "lumo-9"},
      {R"({"openid":"lumo-8"})", "login", "lumo-8"},
      {"callback( {} );", "not logged in", ""},
      {R"(callback( {"client_id":"100000001"} );)", "not logged in", ""},
      {"callback(", "not logged in", ""},
      {"callbac", "not logged in", ""},
      {R"(callback {"openid":"x"} ;)", "not logged in", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    meAnswer_ = c.answer;
    session_.events.clear();
    // A new object for each answer, so a failed case cannot show the open id of the one before.
    KarvaneOAuth& login = Login();
    login.karvaneDialogLogin("tok", now + 100);
    ASSERT_TRUE(PumpUntil([this] { return !session_.events.empty(); }));
    EXPECT_EQ(session_.events, std::vector<std::string>{c.event});
    EXPECT_EQ(login.openId(), c.openId);
  }
  // Valid JSON in a valid wrapper, but an array and not an object.
  EXPECT_EQ(KarvaneOAuth::ParseOpenIdAnswer("callback( [1] );"), std::nullopt);
  // A call by method name needs the name.
  EXPECT_EQ(login_->requestWithParams({{"x", std::string("1")}}, nullptr), nullptr);
  ASSERT_NE(login_->requestWithParams({{"method", std::string("user/get_info")}}, nullptr), nullptr);
  // The method name becomes the path below the open-API address: "user/get_info" is asked for at
  // "/lumo/user/get_info".
  ASSERT_TRUE(PumpUntil([this] { return Seen("/lumo/user/get_info") == 1; }));
}

TEST_F(LumoSsoTest, CreationConfiguresOnlyAnAppIdInEitherForm) {
  // The second form is "Lumo" and the app id in hexadecimal: 05F5E101 is 100000001. "abc" fits
  // neither form and leaves the object without an id.
  const struct {
    const char* given;
    const char* appId;
  } cases[] = {{"100000001", "100000001"}, {"Lumo05F5E101", "100000001"}, {"abc", ""}};
  // Runs over all cases, as the server's record is not cleared in between: 1, then 2, and still 2
  // after "abc".
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    Login(c.given);
    EXPECT_EQ(login_->appId(), c.appId);
    // The right-hand side looks at the first character, so it is true when an app id is expected.
    EXPECT_EQ(OpenApi::registeredLogin() == login_.get(), *c.appId != 0);
    EXPECT_EQ(OpenApi::appScheme().empty(), *c.appId == 0);
    if (*c.appId != 0) ++asked;
    // Lets a policy request arrive before the count, which also makes its absence for "abc"
    // meaningful.
    Settle();
    EXPECT_EQ(Seen("/lumo/lumoconnectopen/openapi/policy_conf"), asked) << "one policy request per creation";
    login_.reset();
    EXPECT_EQ(OpenApi::registeredLogin(), nullptr) << "released, it leaves the road";
    // Forgets the scheme of this case, so the next one starts unconfigured.
    OpenApi::ResetForTesting();
  }
  // An unconfigured object's login fails on the missing app id.
  InstallApp(true);
  // The app is installed, so an unopened URL shows that the missing id stopped the launch.
  Login("abc").authorize({"get_user_info"}, false);
  EXPECT_TRUE(opened_.empty());
}

// The delegate is destroyed without the login being told, yet the reply must still be handled and
// its open id stored. session_ stays silent because it was replaced before.
TEST_F(LumoSsoTest, AGoneDelegateIsNeverCalled) {
  ASSERT_TRUE(Launch());
  auto gone = std::make_unique<RecordingSession>();
  login_->setSessionDelegate(gone.get());
  gone.reset();
  PutReply({{"openid", "o"}, {"access_token", "t"}}, true);
  EXPECT_TRUE(OpenApi::handleOpenURL(ReplyUrl(true)));
  EXPECT_EQ(login_->openId(), "o");
  EXPECT_TRUE(session_.events.empty());
}

}  // namespace

namespace {

// The order of the steps shows in the second case: the backslash and "n" pair is turned into a
// line break before "&#92;" becomes a backslash, so the pair made that way survives. "&amp;" is
// left alone, and a missing text stays missing.
TEST(LumoTexts, HtmlEscapesAreUndoneInTheirOrderAndJsonIsRead) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\\nb", "a\nb"},
      {"&#92;n", "\\n"},  // made by a later step: stays as it is
      {"&#39;&quot;&lt;b&gt;", "'\"<b>"},
      {"&amp;lt;", "&amp;lt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(KarvaneOAuth::stringByRWOSDKReplacingHtmlEscapes(c.in), c.out) << c.in;
  EXPECT_EQ(KarvaneOAuth::stringByRWOSDKReplacingHtmlEscapes(std::nullopt), std::nullopt);
  EXPECT_EQ(KarvaneOAuth::JSONValue(std::string("{\"a\":1}")), (Json{{"a", 1}}));
  // Broken JSON gives the same empty result as no text at all, not an exception.
  EXPECT_EQ(KarvaneOAuth::JSONValue(std::string("{")), std::nullopt);
  EXPECT_EQ(KarvaneOAuth::JSONValue(std::nullopt), std::nullopt);
}

}  // namespace
