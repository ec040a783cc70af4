// The Lumo web login over a scripted page: the page's address, the watch
// of every address the page would go to, the browser hand-over and its
// reply, and the login object's outcome (asking the platform for the open
// id when the page gave none).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/scripted_web_view.h"
#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/notif.h"
#include "platform/overlay_view.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/open_api.h"
#include "sdk/social1/rw_login_view_kit.h"
#include "sdk/social1/url_escape.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kAppId = "100000001";
// The login's clock is fixed here so that expiry dates can be compared exactly, as this time plus
// the lifetime in seconds.
constexpr int64_t kNow = 1700000000;
// 90 days of 86400 seconds each.
constexpr int64_t kNinetyDays = 7776000;

// Parameter names in order, and the values by name, of an address's query.
struct Query {
  std::vector<std::string> names;
  std::map<std::string, std::string> values;
};
// The names are split by hand because the parsed JSON object does not keep their order; the values
// come from the kit's own parser, already decoded.
Query QueryOf(const std::string& url) {
  Query q;
  const size_t at = url.find('?');
  const Json p = RWLoginViewKit::parseURLParams(at == std::string::npos ? "" : url.substr(at + 1));
  // Without a "?" the index starts at the end, so the loop does not run and both lists stay empty.
  size_t i = at == std::string::npos ? url.size() : at + 1;
  while (i < url.size()) {
    size_t amp = url.find('&', i);
    if (amp == std::string::npos) amp = url.size();
    const std::string piece = url.substr(i, amp - i);
    // For a piece without "=" the find gives npos, and the whole piece becomes the name.
    q.names.push_back(piece.substr(0, piece.find('=')));
    i = amp + 1;
  }
  for (auto it = p.begin(); it != p.end(); ++it) q.values[it.key()] = it->get<std::string>();
  return q;
}

// Records each outcome as a word and the serial, so a test can compare kind, order and number of
// reports in one step.
class Outcomes : public RWLoginViewDelegate {
 public:
  void loginViewKitDidSucceedLogin(RWLoginViewKit*, const std::string& serial) override {
    events.push_back("success " + serial);
  }
  void loginViewKitDidFailuredWithError(RWLoginViewKit*, const KarvaneError* error, const std::string& serial) override {
    // A null error is how the kit reports a cancellation; a failure brings an error object.
    events.push_back(std::string(error != nullptr ? "failure " : "cancel ") + serial);
  }
  std::vector<std::string> events;
};

class LumoWebLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LANEBEAT_HEADLESS", "1", 1);
    // The router, overlays, timers and OpenApi state are process-wide. They are cleared before and
    // after each test so that nothing left by one login reaches the next.
    lb::UrlRouter::ResetForTesting();
    lb::OverlayStack::Get().Clear();
    lb::Timers::Main().Clear();
    OpenApi::ResetForTesting();
    OpenApi::SetClockForTesting([] { return kNow; });
    // Base() is virtual, so a derived fixture can put its own server's address here. Whatever
    // Base() needs must therefore be ready before this SetUp runs.
    dir_.Write("bundle/Info.xml", std::string("<plist><dict><key>LumoOpenApiURL</key><string>") + Base() +
                                      "</string><key>LumoWebURL</key><string>http://127.0.0.1:9/lumo/</string>"
                                      "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key>"
                                      "<array><string>karvane100000001</string></array></dict></array>"
                                      "</dict></plist>");
    ASSERT_TRUE(lb::EnsureDataFolders());
    Tick(0);
  }
  void TearDown() override {
    lb::OverlayStack::Get().Clear();
    lb::Timers::Main().Clear();
    lb::UrlRouter::ResetForTesting();
    OpenApi::SetClockForTesting(nullptr);
    OpenApi::ResetForTesting();
    SetReachabilityForTesting(-1);
  }
  virtual std::string Base() const { return "http://127.0.0.1:9/lumo"; }
  // The milliseconds move only the overlay clock. The timers run on their own clock, so Tick(0) is
  // enough to run deferred work that is already due.
  void Tick(uint32_t ms) {
    overlayMs_ += ms;
    lb::OverlayStack::Get().Tick(overlayMs_);
    lb::Timers::Main().Run();
  }
  // A kit with a login under way on its page.
  std::unique_ptr<RWLoginViewKit> Open(const std::vector<std::string>& permissions = {"get_user_info"},
                                       const Json& extra = nullptr) {
    // The redirect is given with its scheme on purpose, and the fixed serial "7" is what the
    // recorded outcomes and browser replies refer to.
    auto kit = std::make_unique<RWLoginViewKit>(kAppId, "http://lumo.example", permissions, &outcomes_);
    kit->setSerial("7");
    kit->setExtraParams(extra);
    EXPECT_TRUE(kit->openWithExtraParams(extra));
    return kit;
  }
  // The page created last, so opening another kit changes the answer. A pointer taken earlier
  // still means the earlier page.
  lbtest::ScriptedWebView* Page() { return lbtest::ScriptedWebView::Last(); }
  // A desktop browser that takes every web address.
  void Browser() {
    // The handlers capture this fixture, so the router reset in TearDown must drop them before the
    // fixture goes away.
    for (const char* scheme : {"http", "https"})
      lb::UrlRouter::Register(scheme, [this](const std::string& url) { browsed_.push_back(url); });
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Must be declared after dir_, whose path it uses. Destruction runs in reverse, so the folders
  // are restored before the directory is removed.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  // Scripted pages replace the real web view for as long as this guard lives, which lets tests
  // read the loads and play navigations.
  std::unique_ptr<lbtest::ScriptedWebView::Guard> pages_ = lbtest::ScriptedWebView::Install();
  Outcomes outcomes_;
  std::vector<std::string> browsed_;
  // The overlay clock starts at 1000 and only grows, since Tick adds to it.
  uint32_t overlayMs_ = 1000;
};

// ---------------------------------------------------------------- the page's address

TEST_F(LumoWebLogin, PageAddressesCarryTheirParametersInOrder) {
  std::unique_ptr<RWLoginViewKit> kit = Open({"get_user_info", "add_share"}, Json{{"isadd", "1"}});
  ASSERT_NE(Page(), nullptr);
  const std::string url = Page()->loads.at(0);
  EXPECT_EQ(url.rfind(std::string(Base()) + "/oauth2.0/m_authorize?", 0), 0u) << url;
  EXPECT_EQ(kit->redirectURI(), "lumo.example") << "a redirect given with its scheme is kept without it";
  const Query inApp = QueryOf(url);
  // The order is part of the check: extra parameters such as "isadd" follow the fixed ones, and
  // the scope closes the list.
  EXPECT_EQ(inApp.names, (std::vector<std::string>{"response_type", "client_id", "redirect_uri", "display", "state",
                                                   "switch", "sdkv", "sdkp", "status_os", "status_machine",
                                                   "status_version", "isadd", "scope"}));
  // Inside the app the redirect uses "auth", which the kit catches in its own page. The browser
  // address below uses the application's scheme, because that reply has to find its way back from
  // another program.
  EXPECT_EQ(inApp.values.at("redirect_uri"), "auth://lumo.example");
  EXPECT_EQ(inApp.values.at("scope"), "get_user_info,add_share");
  EXPECT_EQ(inApp.values.at("client_id"), kAppId);
  EXPECT_EQ(inApp.values.at("state"), kit->state());
  EXPECT_EQ(kit->state().size(), 16u) << "a random state, not a fixed word";

  // The same builder in its browser form, with "beef" as the token key. It adds browser, token_key
  // and serial between "switch" and "sdkv" and leaves the rest in place.
  const RwParams browser = kit->PageParams(Json{{"isadd", "1"}}, true, "beef");
  std::vector<std::string> names;
  std::map<std::string, std::string> values;
  for (const auto& [n, v] : browser) names.push_back(n), values[n] = v;
  EXPECT_EQ(names, (std::vector<std::string>{"response_type", "client_id", "redirect_uri", "display", "state", "switch",
                                             "browser", "token_key", "serial", "sdkv", "sdkp", "status_os",
                                             "status_machine", "status_version", "isadd", "scope"}));
  EXPECT_EQ(values["redirect_uri"], "karvane100000001://lumo.example");
  EXPECT_EQ(values["token_key"], "beef");
  EXPECT_EQ(values["serial"], "7");

  // No permissions: no scope.
  std::unique_ptr<RWLoginViewKit> bare = Open({});
  // Page() now means the bare kit's page, as that kit was opened last.
  EXPECT_EQ(QueryOf(Page()->loads.at(0)).values.count("scope"), 0u);
}

TEST_F(LumoWebLogin, WithoutABrowserThePageComesBackOnceWithBrowserError) {
  // The page title checked at the end is a translated caption, so the language is pinned.
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  std::unique_ptr<RWLoginViewKit> kit = Open();
  lbtest::ScriptedWebView* page = Page();
  // No web scheme is registered in this test, so the hand-over fails. False tells the page not to
  // go to the "auth" address itself.
  EXPECT_FALSE(page->Navigate("auth://browser?fall_to_wv=1", lb::WebNavigation::kOther));
  EXPECT_FALSE(kit->isUseBrowser());
  EXPECT_TRUE(kit->isBrowserError());
  // The page is asked again from deferred work, not inside the navigation callback, so the second
  // load appears only after a tick.
  Tick(0);
  ASSERT_EQ(page->loads.size(), 2u);
  const Query again = QueryOf(page->loads[1]);
  EXPECT_EQ(again.names.back(), "browser_error");
  EXPECT_EQ(again.values.at("browser_error"), "1");
  EXPECT_EQ(again.values.count("browser"), 0u);
  EXPECT_FALSE(kit->isBrowserError()) << "cleared once the page is asked again";
  EXPECT_EQ(QueryOf(page->loads[0]).values.count("browser_error"), 0u);
  EXPECT_TRUE(outcomes_.events.empty());

  // Without "fall_to_wv" the page's own error page is shown.
  EXPECT_FALSE(page->Navigate("auth://browser?redir=http%3A%2F%2Flumo.example%2Ferr", lb::WebNavigation::kOther));
  Tick(0);
  // The "redir" value is percent-decoded before it is loaded.
  EXPECT_EQ(page->loads.back(), "http://lumo.example/err");
  EXPECT_EQ(kit->webViewController()->webTitle, std::optional<std::string>("Error"));
}

// ---------------------------------------------------------------- the redirect

TEST_F(LumoWebLogin, TheRedirectStoresTheTokenAndReportsOnceTheWindowHasClosed) {
  // The platform may put the token in the fragment or in the query, and both must read the same.
  for (const char mark : {'#', '?'}) {
    SCOPED_TRACE(std::string("token after ") + mark);
    outcomes_.events.clear();
    std::unique_ptr<RWLoginViewKit> kit = Open();
    const std::string redirect = std::string("auth://lumo.example/") + mark + "access_token=AT&openid=OID&expires_in=" +
                                 std::to_string(kNinetyDays) + "&state=" + kit->state() + "&flavour=mint";
    EXPECT_FALSE(Page()->Navigate(redirect, lb::WebNavigation::kOther));
    EXPECT_EQ(kit->accessToken(), "AT");
    EXPECT_EQ(kit->openId(), "OID");
    // 1700000000 + 7776000 = 1707776000: the lifetime is turned into an absolute time when the
    // redirect arrives.
    EXPECT_EQ(kit->expirationDate(), kNow + kNinetyDays);
    // Parameters the login does not use itself are passed on here; the token, the open id, the
    // lifetime and the state are left out.
    EXPECT_EQ(kit->passData(), (Json{{"flavour", "mint"}}));
    EXPECT_TRUE(kit->isClosing());
    EXPECT_TRUE(outcomes_.events.empty()) << "the outcome waits for the window";
    // Runs the closing animation to its end. The delegate hears of the outcome only then, although
    // the token was stored at once.
    Tick(RWWebViewKit::kMoveOutMs);
    EXPECT_EQ(kit->window(), nullptr);
    EXPECT_EQ(outcomes_.events, std::vector<std::string>{"success 7"});
  }
}

TEST_F(LumoWebLogin, ARedirectThatDoesNotReadEndsTheLoginWithNothingStored) {
  struct Case {
    const char* name;
    std::string tail;  // after the token; "STATE" stands for the login's state
  };
  // The first two cases fail on the state and the other two on the lifetime. Each address also
  // carries a token and an open id, so a partial store would show.
  for (const Case& c : {Case{"another state", "&expires_in=60&state=0123456789abcdef"},
                        Case{"no state", "&expires_in=60"},
                        Case{"a lifetime that is no number", "&expires_in=soon&state=STATE"},
                        Case{"a negative lifetime", "&expires_in=-60&state=STATE"}}) {
    SCOPED_TRACE(c.name);
    outcomes_.events.clear();
    std::unique_ptr<RWLoginViewKit> kit = Open();
    std::string tail = c.tail;
    // The state is random for each login, so the placeholder can only be filled in once the kit is
    // open. The search is case-sensitive and does not touch the parameter name "state".
    if (const size_t at = tail.find("STATE"); at != std::string::npos) tail.replace(at, 5, kit->state());
    EXPECT_FALSE(Page()->Navigate("auth://lumo.example/#access_token=AT&openid=OID" + tail, lb::WebNavigation::kOther));
    // Nothing is kept from a refused redirect: token, open id and expiry must stay empty together.
    EXPECT_TRUE(kit->accessToken().empty());
    EXPECT_TRUE(kit->openId().empty());
    EXPECT_EQ(kit->expirationDate(), 0);
    Tick(RWWebViewKit::kMoveOutMs);
    EXPECT_EQ(kit->window(), nullptr);
    // This ends as a failure with an error object, not as a cancellation, and it too is reported
    // after the window has closed.
    EXPECT_EQ(outcomes_.events, std::vector<std::string>{"failure 7"});
  }
}

TEST_F(LumoWebLogin, CancelLinksAndFailedLoadsEndTheLogin) {
  std::unique_ptr<RWLoginViewKit> kit = Open();
  // The page's cancel link uses the application's own scheme with "cancel" as host, and is taken
  // by the kit rather than loaded.
  EXPECT_FALSE(Page()->Navigate("karvane100000001://cancel", lb::WebNavigation::kLinkClicked));
  Tick(RWWebViewKit::kMoveOutMs);
  EXPECT_EQ(outcomes_.events, std::vector<std::string>{"cancel 7"});
  EXPECT_FALSE(kit->isUserCancel());

  // A page that does not load: one failure, the window closes.
  outcomes_.events.clear();
  // The new kit is built before the assignment destroys the old one, so Page() already refers to
  // the new page.
  kit = Open();
  Page()->FailLoad("fetch failed: Couldn't connect to server");
  Tick(RWWebViewKit::kMoveOutMs);
  EXPECT_EQ(kit->window(), nullptr);
  EXPECT_EQ(outcomes_.events, std::vector<std::string>{"failure 7"});

  // Other addresses load; a stray link to another app's scheme does not
  // end the login.
  outcomes_.events.clear();
  kit = Open();
  // True lets the page load the address itself; the login stays open and nothing is reported.
  EXPECT_TRUE(Page()->Navigate("http://lumo.example/help", lb::WebNavigation::kLinkClicked));
  EXPECT_FALSE(kit->isClosing());
  EXPECT_TRUE(outcomes_.events.empty());
}

// ---------------------------------------------------------------- the browser's reply

class LumoBrowserReply : public LumoWebLogin {
 protected:
  // The page hands the login to the browser; the browser's address.
  Query HandOver(std::unique_ptr<RWLoginViewKit>& kit) {
    // The handlers must be in place before the page asks for the browser, otherwise the kit takes
    // the path without one.
    Browser();
    kit = Open();
    EXPECT_TRUE(Page()->Navigate("auth://browser", lb::WebNavigation::kOther));
    EXPECT_TRUE(kit->isUseBrowser());
    // Exactly one address is expected, so a test that hands over more than once has to clear
    // browsed_ first.
    EXPECT_EQ(browsed_.size(), 1u);
    // The checks above do not stop the test, so the empty list is caught here before back() would
    // be undefined on it.
    return browsed_.empty() ? Query{} : QueryOf(browsed_.back());
  }
  static std::string Reply(const std::string& pairs) { return "karvane100000001://lumo.example?" + pairs; }
};

TEST_F(LumoBrowserReply, TheTokenIsDecodedWithThePendingKey) {
  std::unique_ptr<RWLoginViewKit> kit;
  const Query browser = HandOver(kit);
  ASSERT_EQ(browser.values.count("token_key"), 1u);
  EXPECT_EQ(browser.values.at("redirect_uri"), "karvane100000001://lumo.example");
  // The test plays the platform: it guards the token with the key from the browser's address, and
  // the kit must decode it with the key it kept.
  const std::string guarded = *RwApiTool::encryAccessToken(std::string("TOKEN42"), browser.values.at("token_key"));
  EXPECT_FALSE(kit->handleOpenURL(Reply("serial=8&state=" + browser.values.at("state") + "&access_token=" + guarded)))
      << "an unknown serial";
  EXPECT_FALSE(kit->handleOpenURL(Reply("serial=7&state=feedfeedfeedfeed&access_token=" + guarded)))
      << "another state";
  // Neither refused reply ends the login. It is still pending, so the correct reply below can
  // succeed.
  EXPECT_TRUE(outcomes_.events.empty());
  EXPECT_TRUE(kit->handleOpenURL(Reply("serial=7&state=" + browser.values.at("state") + "&access_token=" + guarded +
                                       "&openid=OID&expires_in=3600&pay_token=PT")));
  EXPECT_EQ(kit->accessToken(), "TOKEN42");
  EXPECT_EQ(kit->openId(), "OID");
  EXPECT_EQ(kit->payToken(), "PT");
  EXPECT_EQ(kit->expirationDate(), kNow + 3600);
  // No tick is needed here: the reply from the browser reports its outcome within the call.
  EXPECT_EQ(outcomes_.events, std::vector<std::string>{"success 7"});
  EXPECT_TRUE(kit->loginDict().empty());
  EXPECT_FALSE(kit->handleOpenURL(Reply("serial=7&state=" + browser.values.at("state") + "&access_token=" + guarded)))
      << "a reply is taken once";
}

TEST_F(LumoBrowserReply, RepliesWithoutATokenEndOrRestartTheLogin) {
  struct Case {
    const char* pairs;
    const char* event;  // empty: none
    size_t browsed;
  };
  // An unknown error or error code is a failure, while "access_denied" or no token and no error at
  // all counts as a cancellation. "service_disabled_use_browser" reports nothing and opens the
  // browser a second time.
  for (const Case& c : {Case{"error_code=100", "failure 7", 1}, Case{"error=server_broke", "failure 7", 1},
                        Case{"", "cancel 7", 1}, Case{"error=access_denied", "cancel 7", 1},
                        Case{"error=service_disabled_use_browser", "", 2}}) {
    SCOPED_TRACE(c.pairs);
    outcomes_.events.clear();
    browsed_.clear();
    std::unique_ptr<RWLoginViewKit> kit;
    const Query browser = HandOver(kit);
    std::string pairs = "serial=7&state=" + browser.values.at("state");
    if (*c.pairs != '\0') pairs += std::string("&") + c.pairs;
    // True means the reply belonged to this login, not that the login succeeded.
    EXPECT_TRUE(kit->handleOpenURL(Reply(pairs)));
    EXPECT_EQ(outcomes_.events, *c.event == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.event});
    EXPECT_EQ(browsed_.size(), c.browsed);
  }
}

TEST_F(LumoBrowserReply, APageFunctionIsCalledOnlyForAPendingLoginAndOnlyByPlainName) {
  std::unique_ptr<RWLoginViewKit> kit;
  const Query browser = HandOver(kit);
  lbtest::ScriptedWebView* page = Page();
  const std::string state = "&state=" + browser.values.at("state");
  // Not pending: nothing runs.
  EXPECT_FALSE(kit->handleOpenURL(Reply("serial=9&cb=done" + state)));
  Tick(0);
  EXPECT_TRUE(page->scripts.empty());
  // Not a plain name: nothing runs, the login still ends.
  EXPECT_TRUE(kit->handleOpenURL(Reply("serial=7&cb=alert(document.cookie)%2F%2F" + state)));
  // A script might be run from deferred work, so a tick comes first; otherwise an empty list would
  // prove nothing.
  Tick(0);
  EXPECT_TRUE(page->scripts.empty());
  EXPECT_EQ(outcomes_.events, std::vector<std::string>{"cancel 7"});

  outcomes_.events.clear();
  browsed_.clear();
  const Query second = HandOver(kit);
  // The second hand-over put a new kit in place, so the page pointer must be fetched again.
  page = Page();
  EXPECT_TRUE(kit->handleOpenURL(Reply("serial=7&cb=page.done&note=a%22b%3C%2Fscript%3E&state=" +
                                       second.values.at("state"))));
  Tick(0);
  ASSERT_EQ(page->scripts.size(), 1u);
  const std::string& script = page->scripts[0];
  // The function gets the reply's parameters as one JSON object.
  EXPECT_EQ(script.rfind("page.done({", 0), 0u) << script;
  // The quote decoded from "%22" is escaped again in the JSON, so the note stays one string:
  // a"b</script> is written with \" in the middle.
  EXPECT_NE(script.find(R"("note":"a\"b</script>")"), std::string::npos) << script;
  EXPECT_TRUE(kit->isClosing());
}

TEST_F(LumoBrowserReply, RepliesBeyondTheLimitsAreRefused) {
  std::unique_ptr<RWLoginViewKit> kit;
  const Query browser = HandOver(kit);
  // The serial and state are correct, so the 5000 characters of padding are the only reason for
  // the refusal.
  const std::string pairs = "serial=7&state=" + browser.values.at("state") + "&pad=" + std::string(5000, 'x');
  EXPECT_FALSE(kit->handleOpenURL(Reply(pairs)));
  EXPECT_FALSE(kit->handleOpenURL("karvane999://lumo.example?serial=7"));
  // The login is still pending after both refusals, so a proper reply could yet complete it.
  EXPECT_EQ(kit->loginDict().size(), 1u);
  EXPECT_TRUE(outcomes_.events.empty());
}

// ---------------------------------------------------------------- the login object

class LumoWebLoginObject : public LumoWebLogin {
 protected:
  void SetUp() override {
    // The handler runs on the server's thread, hence the lock around the token list that the test
    // reads later.
    peer_.server().Get("/lumo/oauth2.0/m_me", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      tokens_.push_back(req.get_param_value("access_token"));
      // The platform wraps its JSON in a callback(...) call, which the client has to strip before
      // reading the open id.
      res.set_content(R"(callback( {"client_id":"100000001","openid":"OWNER"} );)", "text/plain");
    });
    // The server has to be running before the base SetUp, which writes its address into the
    // property list through Base().
    ASSERT_TRUE(peer_.Start());
    LumoWebLogin::SetUp();
    SetReachabilityForTesting(1);
  }
  void TearDown() override {
    // The login goes first, as it points to session_. Requests still running then get up to 500
    // rounds of 2 ms, about a second, before the server stops, and the shared state is reset last.
    login_.reset();
    for (int i = 0; i < 500 && lb::http::RunningCount() > 0; ++i) Pump();
    peer_.Stop();
    LumoWebLogin::TearDown();
  }
  // Base() is const, so the cast is needed to call Url(); peer_ itself is not a const object,
  // which keeps this well defined.
  std::string Base() const override { return const_cast<lbtest::HttpPeer&>(peer_).Url("/lumo"); }
  // HTTP results and timers are both delivered on the calling thread, so waiting for an answer
  // means calling this repeatedly.
  void Pump() {
    lb::http::Pump();
    lb::Timers::Main().Run();
    ::usleep(2000);
  }
  class Session : public KarvaneSessionDelegate {
   public:
    void karvaneDidLogin() override { events.push_back("login"); }
    void karvaneDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "not logged in"); }
    void karvaneDidNotNetWork() override { events.push_back("no network"); }
    std::vector<std::string> events;
  };
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::vector<std::string> tokens_;
  Session session_;
  // Declared last and so destroyed first, before the session delegate it points to.
  std::unique_ptr<KarvaneOAuth> login_;
};

TEST_F(LumoWebLoginObject, ATokenWithoutAnOpenIdIsNamedByThePlatform) {
  login_ = std::make_unique<KarvaneOAuth>(kAppId, &session_);
  ASSERT_TRUE(login_->authorize({"get_user_info"}, false));
  RWLoginViewKit* kit = login_->loginViewKit();
  ASSERT_NE(kit, nullptr);
  // The shared state reads 2 while the web login is under way and 0 again after a cancellation, as
  // the next test shows.
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 2);
  EXPECT_TRUE(login_->HasPendingWebLogin(kit->serial()));
  EXPECT_FALSE(Page()->Navigate("auth://" + kit->redirectURI() + "#access_token=AT9&expires_in=60&state=" +
                                    kit->state(),
                                lb::WebNavigation::kOther));
  // The question for the open id follows the closing of the window, so the animation must finish
  // before the wait below.
  Tick(RWWebViewKit::kMoveOutMs);
  // Waits at most 2000 rounds of 2 ms, roughly four seconds, and leaves as soon as an event
  // arrives.
  for (int i = 0; i < 2000 && session_.events.empty(); ++i) Pump();
  EXPECT_EQ(session_.events, std::vector<std::string>{"login"});
  EXPECT_EQ(login_->openId(), "OWNER");
  EXPECT_EQ(login_->accessToken(), "AT9");
  EXPECT_EQ(login_->expirationDate(), kNow + 60);
  std::lock_guard<std::mutex> lock(mutex_);
  // The platform was asked exactly once, with the token from the redirect.
  EXPECT_EQ(tokens_, std::vector<std::string>{"AT9"});
}

TEST_F(LumoWebLoginObject, ClosingThePageIsACancellationAndLateReportsAreDropped) {
  login_ = std::make_unique<KarvaneOAuth>(kAppId, &session_);
  ASSERT_TRUE(login_->authorize({"get_user_info"}, false));
  RWLoginViewKit* kit = login_->loginViewKit();
  const std::string serial = kit->serial();
  kit->onClickClose();
  Tick(RWWebViewKit::kMoveOutMs);
  EXPECT_EQ(session_.events, std::vector<std::string>{"cancelled"});
  EXPECT_EQ(OpenApi::karvaneAuhorizeState(), 0);
  // Both late reports carry the right serial, but the login has already ended, so the delegate
  // must not hear a second outcome.
  login_->loginViewKitDidFailuredWithError(kit, nullptr, serial);
  login_->loginViewKitDidSucceedLogin(kit, serial);
  EXPECT_EQ(session_.events, std::vector<std::string>{"cancelled"});
}

TEST_F(LumoWebLoginObject, LosingTheNetworkDuringTheLoginWarnsOnceAnOutage) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  int64_t clock = 0;
  // With this clock the network watch advances only when the test steps it, with no real waiting.
  lb::Timers::Main().SetClock([&clock] { return clock; });
  std::vector<std::string> alerts;
  lb::Notif::SetPresenter([&](const std::string& title, const std::string& text, const std::string& button) {
    alerts.push_back(title + "|" + text + "|" + button);
  });
  // The platform's login page on this machine: no interface but the
  // loopback is no outage.
  SetReachabilityForTesting(0);
  login_ = std::make_unique<KarvaneOAuth>(kAppId, &session_);
  ASSERT_TRUE(login_->authorize({"get_user_info"}, false));
  // One step of the watch: the clock moves on by 1000 ms and the timers that have fallen due run.
  auto second = [&] {
    clock += 1000;
    lb::Timers::Main().Run();
  };
  second();
  second();
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(session_.events.empty()) << "the login goes on";
  // The same platform elsewhere: now the network counts.
  dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoOpenApiURL</key><string>https://lumo.example/lumo"
                                "</string><key>LumoWebURL</key><string>http://127.0.0.1:9/lumo/</string>"
                                "</dict></plist>");
  // The address is read again while the login is under way, so the rewritten property list takes
  // effect at the next check.
  second();
  EXPECT_EQ(alerts, std::vector<std::string>{"Network error|No network connection.|Got it"});
  // The network coming back arms the warning again, so the next loss brings a second alert.
  SetReachabilityForTesting(1);
  second();
  SetReachabilityForTesting(0);
  second();
  EXPECT_EQ(alerts.size(), 2u);
  // The login ends: the watch with it.
  login_->loginViewKit()->onClickClose();
  // The network is still down here, so an alert would appear if the watch had outlived the login.
  second();
  second();
  EXPECT_EQ(alerts.size(), 2u);
  // The outage itself is not reported to the session: the only event is the cancellation from
  // closing the page.
  EXPECT_EQ(session_.events, std::vector<std::string>{"cancelled"});
  // The presenter and the clock both refer to local variables, so they are removed before the test
  // returns.
  lb::Notif::SetPresenter(nullptr);
  lb::Timers::Main().SetClock(nullptr);
}

}  // namespace
