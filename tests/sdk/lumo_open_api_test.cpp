// The Lumo login object's open-API calls, story share and head-picture
// calls against an HTTP server of the test: what each call sends and how
// its answer reaches the session delegate; the story page's result; the
// head-picture screen's geometry, its upload and its result; bad answers.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "http/http_peer.h"
#include "platform/app_info.h"
#include "platform/http.h"
#include "platform/notif.h"
#include "platform/overlay_view.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/social1/head_image_img.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/open_api.h"
#include "support/scoped_state.h"
#include "support/process_logs.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;
using lb::picture::Rgba;

// Sends the login object's open-API calls, stories and head pictures to an HTTP server inside the
// test and checks what arrives there and what the session delegate gets back. Server threads
// record requests under the fixture's mutex, while the test thread plays the main loop: answers,
// timers and overlay steps move on when PumpUntil or Settle runs. A call that starts stays counted
// until its answer or a cancel; one without a valid session or open id never starts. Stories
// finish through a redirect to the game's scheme, head pictures through a screen that cuts,
// uploads and closes.
struct Seen {
  std::string method, path, cookie;
  httplib::Params params;
  httplib::MultipartFormDataMap files;
};

// Keeps the answers in the order they arrive, each under the name of the delegate method that took
// it, so a test can tell a wrong method from a wrong answer. The login callbacks do nothing, since
// the fixture sets the session by hand.
class Session : public KarvaneSessionDelegate {
 public:
  void karvaneDidLogin() override {}
  void karvaneDidNotLogin(bool) override {}
  void karvaneDidNotNetWork() override {}
// #NAME turns the method's name into text, so the recorded name cannot drift from the overridden
// method; a name the base class lacks fails to compile because of override.
#define LB_RECORD(NAME) \
  void NAME(const APIResponse& r) override { got.emplace_back(#NAME, r); }
  LB_RECORD(getUserInfoResponse)
  LB_RECORD(getListAlbumResponse)
  LB_RECORD(getListPhotoResponse)
  LB_RECORD(addShareResponse)
  LB_RECORD(uploadPicResponse)
  LB_RECORD(addAlbumResponse)
  LB_RECORD(addOneBlogResponse)
  LB_RECORD(checkPageFansResponse)
  LB_RECORD(addTopicResponse)
  LB_RECORD(getVipInfoResponse)
  LB_RECORD(getVipRichInfoResponse)
  LB_RECORD(matchNickTipsResponse)
  LB_RECORD(getIntimateFriendsResponse)
  LB_RECORD(setUserHeadpicResponse)
  LB_RECORD(sendStoryResponse)
#undef LB_RECORD
  void karvaneOAuthDoCloseViewController(KarvaneOAuth*, SetHeadImageViewController*) override { ++closeAsked; }
  std::vector<std::pair<std::string, APIResponse>> got;
  int closeAsked = 0;
};

// The bytes follow from their index, (i * 7 + i / 4096) & 0xFF, so two runs give the same picture;
// byte 4096 is 28672 + 1, which leaves 1.
Rgba Picture(int w, int h) {
  Rgba p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint8_t>((i * 7 + i / 4096) & 0xFF);
  return p;
}

class LumoOpenApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    lb::SetOverlayHost(nullptr);
    peer_.server().Get(R"(/.*)", [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
    peer_.server().Post(R"(/.*)", [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
    ASSERT_TRUE(peer_.Start());
    const std::string base = peer_.Url("/lumo");
    // Written after the server starts, since the file carries the server's address. The web
    // address ends in a slash and the other two do not; the paths in the tests expect them joined
    // that way.
    dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoOpenApiURL</key><string>" + base +
                                      "</string><key>LumoReportURL</key><string>" + base +
                                      "</string><key>LumoWebURL</key><string>" + base + "/</string></dict></plist>");
    ASSERT_TRUE(lb::EnsureDataFolders());
    lb::Notif::SetPresenter([this](const std::string& t, const std::string& m, const std::string&) {
      alerts_.push_back(t + "/" + m);
    });
    login_ = std::make_unique<KarvaneOAuth>("100000001", &session_);
    // Token, future expiry and open id together make calls possible; NoCallWithoutSessionOrOpenId
    // leaves parts of them out.
    login_->setAccessToken("tok");
    login_->setExpirationDate(OpenApi::Now() + 3600);
    login_->setOpenId("oid");
  }
  void TearDown() override {
    {
      // A handler may still be waiting for released_. It must be let go first, or stopping the
      // server would wait for a handler that never ends.
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
    login_.reset();
    PumpUntil([] { return lb::http::RunningCount() == 0; });
    peer_.Stop();
    lb::Notif::SetPresenter(nullptr);
    Reset();
  }
  // This state outlives a test, so it is cleared on both sides: a test neither inherits an earlier
  // one's timers, screens or reachability nor passes on its own.
  static void Reset() {
    lb::Timers::Main().Clear();
    lb::OverlayStack::Get().Clear();
    OpenApi::ResetForTesting();
    ConfigManager::ResetForTesting();
    Zeda::ResetForTesting();
    SetReachabilityForTesting(-1);
  }
  // Runs on the server's threads. Each request is recorded before it is answered, so a test that
  // has received an answer also finds its request in seen_.
  void Serve(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mutex_);
    seen_.push_back({req.method, req.path, req.get_header_value("Cookie"), req.params, req.files});
    if (req.path == "/lumo/report/report") {
      reports_.push_back(req.get_param_value("nValue") +
                         (req.has_param("elt") ? " elt" : ""));
      return;
    }
    if (req.path.find("sendstory") != std::string::npos) {
      // The story page answers at once with a redirect to the result address, as if the player had
      // already finished the page.
      res.status = 302;
      res.set_header("Location", storyResult_);
      return;
    }
    // Waiting gives the mutex back, so a test can look at seen_ while the answer is held.
    if (hold_) wake_.wait(lock, [this] { return released_; });
    res.set_content(answer_, "application/json");
  }
  // Requests, timers and overlays do not move on by themselves here. The loop sleeps 2 ms a round
  // for up to 5000 rounds, about ten seconds, and then returns the condition as it stands, so a
  // timeout shows as false.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      lb::OverlayStack::Get().Tick(static_cast<uint32_t>(lb::Timers::Main().Now()));
      ::usleep(2000);
    }
    return done();
  }
  // The last answer may queue timers, and those may queue more, so five further rounds follow once
  // no request runs.
  void Settle() {
    PumpUntil([] { return lb::http::RunningCount() == 0; });
    for (int i = 0; i < 5; ++i) lb::Timers::Main().Run();
  }
  std::vector<Seen> SeenAt(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Seen> out;
    for (const Seen& s : seen_)
      if (s.path == path) out.push_back(s);
    return out;
  }
  bool Reported(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(reports_.begin(), reports_.end(), line) != reports_.end();
  }
  void Answer(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = body;
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool hold_ = false, released_ = false;
  std::string answer_ = R"({"ret":0,"msg":"ok"})";
  std::string storyResult_ = "karvane100000001://sendStory?success&x=1";
  std::vector<Seen> seen_;
  std::vector<std::string> reports_;
  std::vector<std::string> alerts_;
  Session session_;
  std::unique_ptr<KarvaneOAuth> login_;
};

// One row per call: the delegate method that gets the answer, the path under the base address, and
// whether the call converts a server error into a detail code.
struct CallCase {
  const char* delivered;
  const char* path;
  const char* method;
  bool converted;
  std::function<bool(KarvaneOAuth&)> call;
  bool params = true;  // the caller's parameters go along
};

// The lambdas copy p, because the rows are used after this function has returned.
std::vector<CallCase> Calls() {
  const KarvaneParams p{{"k", std::string("v")}};
  return {
      {"getUserInfoResponse", "user/get_simple_userinfo", "GET", false, [](KarvaneOAuth& l) { return l.getUserInfo(); }, false},
      {"getListAlbumResponse", "photo/list_album", "GET", false, [](KarvaneOAuth& l) { return l.getListAlbum(); }, false},
      {"getListPhotoResponse", "photo/list_photo", "GET", false,
       [p](KarvaneOAuth& l) { return l.getListPhotoWithParams(p); }},
      {"addShareResponse", "share/add_share", "POST", false, [p](KarvaneOAuth& l) { return l.addShareWithParams(p); }},
      {"uploadPicResponse", "photo/upload_pic", "POST", false,
       [p](KarvaneOAuth& l) { return l.uploadPicWithParams(p); }},
      {"addAlbumResponse", "photo/add_album", "POST", false, [p](KarvaneOAuth& l) { return l.addAlbumWithParams(p); }},
      {"addOneBlogResponse", "blog/add_one_blog", "POST", false,
       [p](KarvaneOAuth& l) { return l.addOneBlogWithParams(p); }},
      {"checkPageFansResponse", "user/check_page_fans", "GET", false,
       [p](KarvaneOAuth& l) { return l.checkPageFansWithParams(p); }},
      {"addTopicResponse", "shuoshuo/add_topic", "POST", false, [p](KarvaneOAuth& l) { return l.addTopicWithParams(p); }},
      {"getVipInfoResponse", "user/get_vip_info", "GET", true, [](KarvaneOAuth& l) { return l.getVipInfo(); }, false},
      {"getVipRichInfoResponse", "user/get_vip_rich_info", "GET", true,
       [](KarvaneOAuth& l) { return l.getVipRichInfo(); }, false},
      {"matchNickTipsResponse", "friends/match_nick_tips_brume", "GET", true,
       [p](KarvaneOAuth& l) { return l.matchNickTips(p); }},
      {"getIntimateFriendsResponse", "friends/get_intimate_friends_brume", "GET", true,
       [p](KarvaneOAuth& l) { return l.getIntimateFriends(p); }},
  };
}

TEST_F(LumoOpenApiTest, EveryCallSendsItsPathAndDeliversToItsOwnMethod) {
  // A "ret" the error table knows: the converted calls rewrite detail code
  // and text from it, the others pass the answer as it is.
  Answer(R"({"ret":100014,"msg":"token"})");
  for (const CallCase& c : Calls()) {
    SCOPED_TRACE(c.path);
    session_.got.clear();
    ASSERT_TRUE(c.call(*login_));
    EXPECT_EQ(login_->apiRequestCount(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty(); }));
    EXPECT_EQ(session_.got[0].first, c.delivered);
    const APIResponse& r = session_.got[0].second;
    // An error inside a readable answer is still a call that worked: retCode is 0 for all rows,
    // and the converted ones show the error in detailRetCode.
    EXPECT_EQ(r.retCode, 0);
    EXPECT_EQ(r.detailRetCode != 0, c.converted) << r.detailRetCode;
    EXPECT_EQ(login_->apiRequestCount(), 0u) << "forgotten on the answer";
    std::vector<Seen> seen = SeenAt(std::string("/lumo/") + c.path);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].params.find("access_token")->second, "tok");
    EXPECT_EQ(seen[0].params.find("openid")->second, "oid");
    // An upload may carry "k" as a multipart field instead of a parameter, so both places are
    // counted and must add up to one.
    EXPECT_EQ(seen[0].params.count("k") + seen[0].files.count("k"), c.params ? 1u : 0u);
  }

  // An account call goes to the "api/" base with the session key as a
  // cookie.
  login_->setUin("42");
  login_->setSkey("sk");
  session_.got.clear();
  ASSERT_TRUE(login_->getVipInfo());
  ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty(); }));
  std::vector<Seen> account = SeenAt("/lumo/api/user/get_vip_info");
  ASSERT_EQ(account.size(), 1u);
  EXPECT_EQ(account[0].cookie, "_uin=42;_oskey=sk;uin=42;skey=sk;");
  EXPECT_EQ(account[0].params.count("access_token"), 0u);
}

TEST_F(LumoOpenApiTest, NoCallWithoutSessionOrOpenId) {
  // The first has nothing set, the second a valid token but no open id, so a session alone is
  // shown not to be enough.
  KarvaneOAuth none("100000001", &session_);
  KarvaneOAuth noOpenId("100000001", &session_);
  noOpenId.setAccessToken("tok");
  noOpenId.setExpirationDate(OpenApi::Now() + 3600);
  for (KarvaneOAuth* l : {&none, &noOpenId}) {
    for (const CallCase& c : Calls()) EXPECT_FALSE(c.call(*l)) << c.path;
    EXPECT_FALSE(l->sendStory(Json{{"title", "t"}}, Json::array()));
    EXPECT_FALSE(l->setUserHeadpic(KarvaneHeadpic{Picture(4, 4), "f"}));
    EXPECT_EQ(l->apiRequestCount(), 0u);
  }
  Settle();
  EXPECT_TRUE(session_.got.empty());
}

TEST_F(LumoOpenApiTest, UserInfoKeepsTheNicknameWithEscapesUndone) {
  Answer(R"({"ret":0,"nickname":"a&lt;b&gt; &quot;c&quot; &#39;d&#39; &amp;e"})");
  ASSERT_TRUE(login_->getUserInfo());
  ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty(); }));
  // &lt;, &gt;, &quot; and &#39; are undone, but &amp; stays, so the kept name can still hold that
  // one escape.
  EXPECT_EQ(login_->userNick(), "a<b> \"c\" 'd' &amp;e");
}

// The open-API server does not take the connection: the call fails, and
// every line about it shows the address with the token as a length.
TEST_F(LumoOpenApiTest, ACallThatFailsOnItsWayLogsItsTokenAsALength) {
  const std::string token = "lumoat_0123456789abcdef0123456789abcdef";
  login_->setAccessToken(token);
  // Bound and never listened on: a connection to it is refused.
  const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  // The port is left at 0, which lets the system choose a free one. The socket stays bound during
  // the call, so no other program can start listening there.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&a), &length), 0);
  const int closed = ntohs(a.sin_port);
  // login_ already exists here, so this works because the address is looked up when the call is
  // made.
  dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoOpenApiURL</key><string>http://127.0.0.1:" +
                                    std::to_string(closed) + "/lumo</string></dict></plist>");
  testing::internal::CaptureStdout();
  const bool muted = lb::SetLogMuted(false);
  ASSERT_TRUE(login_->getUserInfo());
  const bool answered = PumpUntil([&] { return !session_.got.empty(); });
  lb::SetLogMuted(muted);
  // Read before the answer is asserted, so a timeout does not leave stdout captured.
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answered);
  EXPECT_NE(session_.got[0].second.retCode, 0) << "the call failed";
  const size_t line = log.find("Http::Pump http://127.0.0.1:" + std::to_string(closed) + "/lumo/user/get_simple_userinfo?");
  ASSERT_NE(line, std::string::npos) << log;
  // The token has 39 characters, 7 in "lumoat_" and 32 after it, so the log must show "(39
  // bytes)". The search starts at the line found above.
  EXPECT_NE(log.find("access_token=(" + std::to_string(token.size()) + " bytes)", line), std::string::npos) << log;
  EXPECT_EQ(lbtest::SecretsIn(log, {token}), "") << log;
  ::close(held);
}

TEST_F(LumoOpenApiTest, BadAnswersFailTheCall) {
  // An array, JSON that breaks off, an object with nothing in it and a text of more than 1 MiB are
  // refused alike, and the delegate still hears of each.
  for (const std::string& body : {std::string("[1,2]"), std::string("{\"ret\":"), std::string("{}"),
                                 std::string("{\"x\":\"") + std::string(1u << 20, 'a') + "\"}"}) {
    SCOPED_TRACE(body.substr(0, 12));
    Answer(body);
    session_.got.clear();
    ASSERT_TRUE(login_->addTopicWithParams({}));
    ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty(); }));
    EXPECT_EQ(session_.got[0].second.retCode, 1);
    EXPECT_EQ(login_->apiRequestCount(), 0u);
  }
}

TEST_F(LumoOpenApiTest, CancelStopsTheRunningUploadWithoutAnAnswer) {
  hold_ = true;
  ASSERT_TRUE(login_->uploadPicWithParams({{"userData", std::string("up-1")}, {"picture", KarvaneData{1, 2, 3}}}));
  // Waits until the server has the upload, so the cancel hits a request under way and not one
  // about to start.
  ASSERT_TRUE(PumpUntil([&] { return SeenAt("/lumo/photo/upload_pic").size() == 1; }));
  EXPECT_FALSE(login_->cancel(Json("other")));
  // The call is found by its "userData". After the first cancel it is forgotten, so the same name
  // finds nothing the second time.
  EXPECT_TRUE(login_->cancel(Json("up-1")));
  EXPECT_EQ(login_->apiRequestCount(), 0u);
  EXPECT_FALSE(login_->cancel(Json("up-1")));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  wake_.notify_all();
  Settle();
  EXPECT_TRUE(session_.got.empty());
}

// [story]

TEST_F(LumoOpenApiTest, AStoryWithoutTitleIsRefusedWithTheAlert) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  // A title of nothing but white space counts as missing, and the check comes before a web view is
  // made.
  for (const Json& story : {Json{{"title", " \n\t \r\n"}}, Json{{"summary", "s"}}}) {
    EXPECT_FALSE(login_->sendStory(story, Json::array()));
  }
  EXPECT_EQ(alerts_, (std::vector<std::string>{"Share failed/The title must not be empty", "Share failed/The title must not be empty"}));
  EXPECT_TRUE(login_->tcUiKit() == nullptr || login_->tcUiKit()->webViewKit() == nullptr);
}

TEST_F(LumoOpenApiTest, TheStoryPageCarriesTheStoryAndItsResultIsDeliveredOnce) {
  // Title and summary are trimmed, "extra" goes as given, and the 7 among the friends is dropped
  // because it is not text, which leaves "f1,f2".
  ASSERT_TRUE(login_->sendStory(Json{{"title", "  Hi \n"}, {"summary", "\nsum "}, {"extra", "x y"}},
                                Json::array({"f1", 7, "f2"})));
  ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty(); }));
  std::vector<Seen> page = SeenAt("/lumo/open/mobile/sendstory/sdk_sendstory_v1.3.html");
  ASSERT_EQ(page.size(), 1u);
  const std::multimap<std::string, std::string> expected = {
      {"title", "Hi"},     {"summary", "sum"},          {"extra", "x y"},  {"source", "4"},
      {"platform", "iosfw"}, {"access_token", "tok"},   {"keytype", "21"}, {"openid", "oid"},
      {"oauth_consumer_key", "100000001"}, {"receiver", "f1,f2"}};
  for (const auto& [k, v] : expected) {
    auto it = page[0].params.find(k);
    ASSERT_NE(it, page[0].params.end()) << k;
    EXPECT_EQ(it->second, v) << k;
  }
  ASSERT_EQ(session_.got.size(), 1u);
  EXPECT_EQ(session_.got[0].first, "sendStoryResponse");
  EXPECT_EQ(session_.got[0].second.retCode, 0);
  // The word after the question mark gives the result and the rest becomes text fields, so x=1
  // arrives as "1" and not as a number.
  EXPECT_EQ(session_.got[0].second.jsonResponse, (Json{{"x", "1"}}));
  Settle();
  EXPECT_TRUE(Reported("10784 elt"));
  EXPECT_FALSE(login_->tcUiKit()->webViewKit()->window()) << "the page closed";
  // The same address again, from a page no longer open, delivers nothing.
  EXPECT_TRUE(login_->catchStoryResult("karvane100000001://sendStory?success"));
  EXPECT_EQ(session_.got.size(), 1u);
}

TEST_F(LumoOpenApiTest, StoryResultsByTheirWord) {
  // Callers must read both codes: success is 0/0, cancel 1/2, and fail keeps retCode 0 with detail
  // 12. An empty word closes the page and delivers nothing.
  struct Case {
    const char* url;
    bool delivered;
    int retCode, detail;
  } cases[] = {
      {"karvane100000001://sendStory?success&a=1", true, 0, 0},
      {"karvane100000001://sendStory?cancel&a=1", true, 1, 2},
      {"karvane100000001://sendStory?fail&a=1", true, 0, 12},
      {"karvane100000001://sendStory?&a=1", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    session_.got.clear();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      storyResult_ = c.url;
    }
    ASSERT_TRUE(login_->sendStory(Json{{"title", "t"}}, Json::array()));
    ASSERT_TRUE(PumpUntil([&] { return !login_->tcUiKit()->webViewKit()->window(); }));
    Settle();
    ASSERT_EQ(session_.got.size(), c.delivered ? 1u : 0u);
    if (!c.delivered) continue;
    EXPECT_EQ(session_.got[0].second.retCode, c.retCode);
    EXPECT_EQ(session_.got[0].second.detailRetCode, c.detail);
    EXPECT_EQ(session_.got[0].second.jsonResponse, (Json{{"a", "1"}}));
  }
  EXPECT_FALSE(Reported("10784 elt")) << "no friends, no report";
  // A result address over the router's limits delivers nothing.
  session_.got.clear();
  ASSERT_TRUE(login_->sendStory(Json{{"title", "t"}}, Json::array()));
  EXPECT_TRUE(login_->catchStoryResult("karvane100000001://sendStory?success&" + std::string(5000, 'a')));
  EXPECT_TRUE(session_.got.empty());
}

TEST_F(LumoOpenApiTest, TheStoryPageGoesOnlyOverHttpsOrToThisMachine) {
  // Plain HTTP to another host is refused before a page is made. The other story tests use plain
  // HTTP as well and pass, because their server is on this machine.
  dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoWebURL</key><string>http://lumo.example/</string></dict></plist>");
  EXPECT_FALSE(login_->sendStory(Json{{"title", "t"}}, Json::array()));
  EXPECT_TRUE(login_->tcUiKit() == nullptr || login_->tcUiKit()->webViewKit() == nullptr);
}

// [head picture]

TEST_F(LumoOpenApiTest, CropGeometry) {
  // The smallest zoom makes the shorter side fill the 320-wide frame; the largest brings it to
  // 640, but is at least 1. For 640 x 480 that is 0.667 and 1.333, and the offset centres the
  // width: (426.67 - 320) / 2 = 53.33. 4000 x 1000 is not reduced, so a long side over 2048 is not
  // enough for that.
  struct Case {
    int w, h;
    double reducedW, reducedH, minZoom, maxZoom, offsetX, offsetY;
  } cases[] = {
      {640, 480, 640, 480, 320.0 / 480, 640.0 / 480, (640.0 * 320 / 480 - 320) / 2, -80},
      {100, 100, 100, 100, 3.2, 6.4, 0, -80},
      {2049, 2048, 2048, 2048.0 * 2048 / 2049, 0, 0, 0, 0},  // zoom below
      {2048, 2048, 2048, 2048, 320.0 / 2048, 1, 0, -80},
      {4000, 1000, 4000, 1000, 0.32, 1, (1280.0 - 320) / 2, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const ImgRect reduced = Img::ReducedSize(c.w, c.h);
    EXPECT_DOUBLE_EQ(reduced.width, c.reducedW);
    EXPECT_DOUBLE_EQ(reduced.height, c.reducedH);
    const ImgZoom z = Img::ZoomFor(reduced.width, reduced.height, 80);
    if (c.w == 2049) {
      // Shorter side 2047.0005 after the reduction.
      EXPECT_DOUBLE_EQ(z.minimum, 320 / reduced.height);
      EXPECT_DOUBLE_EQ(z.offsetX, (2048 * z.minimum - 320) / 2);
      EXPECT_DOUBLE_EQ(z.offsetY, -80);
      continue;
    }
    EXPECT_DOUBLE_EQ(z.minimum, c.minZoom);
    EXPECT_DOUBLE_EQ(z.maximum, c.maxZoom);
    EXPECT_DOUBLE_EQ(z.offsetX, c.offsetX);
    EXPECT_DOUBLE_EQ(z.offsetY, c.offsetY);
  }
  // The rectangle under the frame, and the redraw above 640.
  const ImgRect quarter = Img::CropRect(0.25, 10, -40, 80);
  EXPECT_DOUBLE_EQ(quarter.x, 44);
  EXPECT_DOUBLE_EQ(quarter.y, 164);
  EXPECT_DOUBLE_EQ(quarter.width, 1272);
  const ImgRect one = Img::CropRect(1, 10, -40, 80);
  EXPECT_DOUBLE_EQ(one.x, 11);
  EXPECT_DOUBLE_EQ(one.y, 41);
  EXPECT_DOUBLE_EQ(one.width, 318);
  const Rgba big = Picture(2000, 1600);
  // 1272 is over 640, so this cut is drawn down to 640; the 318 of the second cut is left at its
  // size.
  std::optional<Rgba> cut = Img::CutOut(big, quarter);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 640);
  EXPECT_EQ(cut->height, 640);
  cut = Img::CutOut(big, one);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 318);
  EXPECT_EQ(cut->height, 318);
  // A cut partly off the picture keeps what lies on it; wholly off, none.
  cut = Img::CutOut(Picture(100, 100), {90, 90, 50, 50});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width, 10);
  EXPECT_FALSE(Img::CutOut(Picture(100, 100), {200, 0, 10, 10}));
  // The side is half the shorter side, 480 / 2 = 240, and the corner lies at a quarter of each
  // measure: 641 / 4 = 160.25 and 480 / 4 = 120.
  const ImgRect centre = Img::CentreCut(641, 480);
  EXPECT_DOUBLE_EQ(centre.x, 160.25);
  EXPECT_DOUBLE_EQ(centre.y, 120);
  EXPECT_DOUBLE_EQ(centre.width, 240);
}

TEST_F(LumoOpenApiTest, NicknameBudget) {
  const std::string han = "\xE6\xB5\x8B";  // one character over U+00FF
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string dots = "\xE2\x80\xA6";
  // Characters up to U+00FF cost 1, the wide one here 2. When a text goes over 24, the characters
  // that still fit lose their last one and the dots follow: 23 letters and a wide character cost
  // 25, so 23 fit and 22 stay.
  struct Case {
    std::string in, out;
  } cases[] = {
      {times("a", 24), times("a", 24)},
      {times("a", 25), times("a", 23) + dots},
      {times(han, 12), times(han, 12)},
      {times(han, 13), times(han, 11) + dots},
      {"\xC3\xA9" + times("a", 23), "\xC3\xA9" + times("a", 23)},  // é costs 1
      {times("a", 23) + han, times("a", 22) + dots},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Img::stringByRWOSDKTruncateWithDotAtLimit(24, c.in), c.out) << c.in;
}

TEST_F(LumoOpenApiTest, PictureLimitsAndUploadEncoding) {
  // 3264 x 2448 opens the screen; one pixel more, or none, is refused at
  // once with 65536.
  EXPECT_TRUE(login_->setUserHeadpic(KarvaneHeadpic{Picture(7990273, 1), "f"}));
  EXPECT_TRUE(login_->setUserHeadpic(KarvaneHeadpic{std::nullopt, "f"}));
  ASSERT_EQ(session_.got.size(), 2u);
  for (const auto& [name, r] : session_.got) {
    EXPECT_EQ(name, "setUserHeadpicResponse");
    EXPECT_EQ(r.detailRetCode, 65536);
    EXPECT_EQ(r.retCode, 1);
  }
  EXPECT_TRUE(lb::OverlayStack::Get().Roots().empty());
  Rgba limit;
  limit.width = 3264;
  limit.height = 2448;
  limit.pixels.assign(static_cast<size_t>(3264) * 2448 * 4, 0x80);
  EXPECT_TRUE(login_->setUserHeadpic(KarvaneHeadpic{limit, "f"}));
  EXPECT_EQ(lb::OverlayStack::Get().Roots().size(), 1u);
  EXPECT_EQ(session_.got.size(), 2u);

  // 102,400 bytes of PNG go as they are, one more as JPEG.
  const Rgba small = Picture(64, 64);
  // The length of the given PNG decides, so its content can be filler. In the larger case the
  // result is a JPEG, which starts with FF D8, made from the picture itself.
  std::optional<KarvaneData> sent = KarvaneOAuth::HeadpicUploadData(small, std::vector<uint8_t>(102400, 1));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->size(), 102400u);
  sent = KarvaneOAuth::HeadpicUploadData(small, std::vector<uint8_t>(102401, 1));
  ASSERT_TRUE(sent && sent->size() > 3);
  EXPECT_EQ((*sent)[0], 0xFF);
  EXPECT_EQ((*sent)[1], 0xD8);
  EXPECT_FALSE(KarvaneOAuth::HeadpicUploadData(small, std::nullopt));
  EXPECT_EQ(login_->didFinishedSetUserLocalPic(nullptr, Rgba{}, "f"), -1);

  // Pictures from bytes: not a picture, or one larger than the platform
  // takes as a head picture (3264 x 2448), is none.
  EXPECT_FALSE(Img::PictureOf({1, 2, 3}));
  EXPECT_FALSE(Img::PictureOf({}));
  const std::vector<uint8_t> png = *lb::picture::EncodePng(Picture(8, 4));
  std::optional<Rgba> decoded = Img::PictureOf(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 8);
  Rgba huge;
  huge.width = 3265;
  huge.height = 2448;
  huge.pixels.assign(static_cast<size_t>(huge.width) * huge.height * 4, 0);
  EXPECT_FALSE(Img::PictureOf(*lb::picture::EncodePng(huge)));
}

TEST_F(LumoOpenApiTest, TheScreenCutsUploadsShowsTheResultAndCloses) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  Answer(R"({"ret":0,"nickname":"Player &amp; One"})");
  // The empty name is replaced by "lumoPic", which later goes out as the upload's file name.
  ASSERT_TRUE(login_->setUserHeadpic(KarvaneHeadpic{Picture(2000, 1500), ""}));
  RWUiKit* kit = login_->tcUiKit();
  ASSERT_TRUE(kit && kit->hasWindow());
  ASSERT_TRUE(PumpUntil([&] {
    SetHeadImageViewController* s = kit->headImageViewController();
    return s && s->image() && !s->nick().empty();
  }));
  SetHeadImageViewController* screen = kit->headImageViewController();
  EXPECT_EQ(screen->nick(), "Player &amp; One");
  EXPECT_EQ(screen->fileName(), "lumoPic");
  EXPECT_FALSE(screen->spinning());
  // The screen opens at the smallest zoom, 320 / 1500 or about 0.213, and later zooms are held
  // between that and 1.
  EXPECT_DOUBLE_EQ(screen->zoom(), 320.0 / 1500);
  screen->scrollBy(-5, 0);
  screen->scrollBy(-5, 0);
  screen->zoomBy(100);
  EXPECT_DOUBLE_EQ(screen->zoom(), 1) << "kept at the maximum";
  screen->zoomBy(0.0001);
  EXPECT_DOUBLE_EQ(screen->zoom(), 320.0 / 1500);

  // The server gives one answer to all ordinary calls, so it is changed after the nickname has
  // come and before the upload leaves.
  Answer(R"({"ret":0,"msg":""})");
  screen->selectBtn()->Press();
  ASSERT_TRUE(PumpUntil([&] { return !SeenAt("/lumo/user/set_user_face").empty(); }));
  const Seen upload = SeenAt("/lumo/user/set_user_face")[0];
  ASSERT_EQ(upload.files.count("picture"), 1u);
  const std::string& bytes = upload.files.find("picture")->second.content;
  std::optional<Rgba> sent = lb::picture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->width, 640);
  EXPECT_EQ(sent->height, 640);
  EXPECT_EQ(upload.files.find("picture")->second.filename, "lumoPic");
  ASSERT_TRUE(PumpUntil([&] { return !session_.got.empty() && screen->notifyText() == "Picture set"; }));
  EXPECT_EQ(session_.got.back().first, "setUserHeadpicResponse");
  for (const auto& [name, r] : session_.got) EXPECT_NE(name, "getUserInfoResponse") << "the nickname fed the screen only";
  // The panel holds, then the screen asks to close and is closed.
  ASSERT_TRUE(PumpUntil([&] { return !kit->hasWindow(); }));
  EXPECT_EQ(session_.closeAsked, 1);
  EXPECT_TRUE(lb::OverlayStack::Get().Roots().empty());
  Settle();
  for (const char* action : {"10653", "10654", "10655 elt", "10658", "10659"}) EXPECT_TRUE(Reported(action)) << action;
  EXPECT_FALSE(Reported("10661"));
}

TEST_F(LumoOpenApiTest, AFailedUploadLeavesTheScreenWithRetry) {
  ASSERT_TRUE(login_->setUserHeadpic(KarvaneHeadpic{Picture(640, 480), "mine.png"}));
  RWUiKit* kit = login_->tcUiKit();
  ASSERT_TRUE(PumpUntil([&] { return kit->headImageViewController()->image().has_value(); }));
  SetHeadImageViewController* screen = kit->headImageViewController();
  Answer(R"({"ret":100014,"msg":"no"})");
  screen->selectBtn()->Press();
  ASSERT_TRUE(PumpUntil([&] { return !screen->notifyText().empty(); }));
  EXPECT_EQ(screen->notifyText(), "Not set. Log in again and retry :)");
  EXPECT_EQ(screen->selectBtn()->title, "Retry");
  const Seen upload = SeenAt("/lumo/user/set_user_face")[0];
  const std::string& bytes = upload.files.find("picture")->second.content;
  std::optional<Rgba> sent = lb::picture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(sent);
  // 318 / (320 / 480) = 477 from x 81.5: whole pixels 81 to 559.
  EXPECT_EQ(sent->width, 478);
  EXPECT_EQ(upload.files.find("picture")->second.filename, "mine.png");

  // No network to a platform server elsewhere: nothing is handed over.
  const std::string info = lbtest::ReadFile(dir_.path() + "/bundle/Info.xml");
  const std::string key = "<key>LumoOpenApiURL</key><string>";
  // Changes just the open-API address; the report address keeps pointing at the test's server, so
  // reports can still be seen there after the failed retry.
  std::string far = info;
  far.replace(far.find(key) + key.size(), far.find("</string>", far.find(key)) - far.find(key) - key.size(),
              "https://lumo.example/lumo");
  dir_.Write("bundle/Info.xml", far);
  SetReachabilityForTesting(0);
  screen->selectBtn()->Press();
  ASSERT_TRUE(PumpUntil([&] { return screen->notifyText() == SetHeadImageViewController::NetworkText(); }));
  Settle();
  EXPECT_EQ(SeenAt("/lumo/user/set_user_face").size(), 1u);
  dir_.Write("bundle/Info.xml", info);
  SetReachabilityForTesting(-1);
  Settle();
  EXPECT_TRUE(kit->hasWindow()) << "a failure leaves it open";
  EXPECT_TRUE(Reported("10657")) << "the second press was a retry";
  EXPECT_TRUE(Reported("10660"));

  // Cancel closes it; a screen that got no nickname reports 10661.
  screen->cancelBtn()->Press();
  ASSERT_TRUE(PumpUntil([&] { return !kit->hasWindow(); }));
  Settle();
  EXPECT_TRUE(Reported("10656 elt"));
}

// The screen's own fallback: a refused cut-out is followed by the centre
// cut; both refused leave the choose button usable, with no message.
class Refusing : public setHeadImageDelegate {
 public:
  // Notes the size of each picture offered and hands out the prepared answers in turn; with none
  // left it refuses with -1.
  int didFinishedSetUserLocalPic(SetHeadImageViewController*, const Rgba& image, const std::string&) override {
    sizes.emplace_back(image.width, image.height);
    if (answers.empty()) return -1;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  bool didCancelled(int) override { return true; }
  std::vector<std::pair<int, int>> sizes;
  std::vector<int> answers;
};

TEST_F(LumoOpenApiTest, ARefusedCutOutFallsBackToTheCentre) {
  for (bool secondTaken : {true, false}) {
    SCOPED_TRACE(secondTaken);
    Refusing delegate;
    // -1 refuses a cut; 7 takes it and becomes the screen's seq, so it marks the case where the
    // centre cut is accepted.
    delegate.answers = {-1, secondTaken ? 7 : -1};
    RWUiKit kit("100000001");
    SetHeadImageViewController* screen = kit.getHeadImageViewController(&delegate, Picture(1500, 1000), "", std::nullopt);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(kit.hasWindow()) << "handed out, not shown";
    // The test calls both timer steps itself: the first hands the picture to the screen, the
    // second offers the cut.
    kit.onTimerSetPic(Picture(1500, 1000), std::nullopt);
    screen->onTimer();
    ASSERT_EQ(delegate.sizes.size(), 2u);
    EXPECT_EQ(delegate.sizes[0], std::make_pair(640, 640)) << "318 / 0.32 is over 640";
    EXPECT_EQ(delegate.sizes[1], std::make_pair(500, 500)) << "half the shorter side";
    EXPECT_EQ(screen->seq(), secondTaken ? 7 : -1);
    // The spinner keeps turning after a cut is taken and stops when both are refused, which leaves
    // the screen ready for another try.
    EXPECT_EQ(screen->spinning(), secondTaken);
    EXPECT_TRUE(screen->notifyText().empty());
  }
}

}  // namespace
