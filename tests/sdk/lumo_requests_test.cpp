// The Lumo SDK's open-API calls against an HTTP server of the test: what a
// request carries, how each kind of answer becomes a response, the 60 s
// limit on the main timers, a POST's upload progress, the missing-permission
// road and the refusal of credentials over plain http to another machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/timers.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/social1/karvane_request.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/lumo_sdk.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

// One request as the server parsed it, copied because the httplib request ends with its handler.
// `target` is the raw address with its query, `path` the part before it; query and urlencoded form
// fields land in `params`, multipart parts in `files`.
struct Seen {
  std::string method, path, target, body;
  httplib::Headers headers;
  httplib::Params params;
  httplib::MultipartFormDataMap files;
};

// Two sides run at once: httplib answers on its own threads, while the SDK moves on the test's
// thread, driven by pumping. What both touch (`seen_`, `answer_`, `released_`) is read and written
// under `mutex_`; gtest builds a fresh fixture for each test, so nothing recorded carries over.
class LumoRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This system version is where the expected `status_os` (9.3.5) and `status_version` (9) of
    // the GET test come from.
    dir_.Write("bundle/Info.xml", "<plist><dict><key>SystemVersion</key><string>9.3.5</string></dict></plist>");
    // GET and POST need a handler each in httplib; the pattern takes any path, so tests can make
    // up addresses freely.
    peer_.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    peer_.server().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    ASSERT_TRUE(peer_.Start());
  }
  // Order matters: a handler may still be waiting on "/hold", so it is released before the server
  // is stopped. Otherwise its thread would stay blocked.
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
    peer_.Stop();
    // Some tests install a clock that reads a local variable of the test body. That variable is
    // gone by now, so the clock is dropped before the timers are used again.
    lb::Timers::Main().SetClock(nullptr);
    lb::Timers::Main().Clear();
    ConfigManager::ResetForTesting();
    Zeda::ResetForTesting();
  }

  // The request is recorded before it is held or answered, so a test can see that "/hold" has
  // arrived while its answer is still outstanding.
  void Serve(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mutex_);
    seen_.push_back({req.method, req.path, req.target, req.body, req.headers, req.params, req.files});
    // Waiting gives up the mutex, which lets the test's thread call Last() and set `released_`
    // meanwhile. The predicate also covers a release that came before the wait.
    if (req.path == "/hold") wake_.wait(lock, [this] { return released_; });
    res.set_content(answer_, "application/json");
  }

  // Pumps the transfers and the timers until `done` or 10 s.
  bool PumpUntil(const std::function<bool()>& done) {
    // 5000 rounds of 2 ms make the 10 s. The condition is tested before each round, so one that
    // already holds pumps nothing.
    for (int i = 0; i < 5000 && !done(); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      ::usleep(2000);
    }
    // Asked once more because the last round may have been the one that fulfilled it.
    return done();
  }

  // One call of `method` to `path` with `params`; the response it gave.
  std::optional<APIResponse> Call(const std::string& method, const std::string& path, KarvaneParams params = {},
                                  KarvaneOAuth* oauth = nullptr) {
    // Stays empty if no callback came within the pump's 10 s; callers therefore check the result
    // before they read it, or dereference it where an answer is certain to be needed.
    std::optional<APIResponse> got;
    // `base` has to live until the pumping ends, since a call that is destroyed early delivers
    // nothing.
    APIBase base(oauth, [&](const APIResponse& r) { got = r; }, method);
    // The result of openUrl is ignored here: a refusal reaches the callback too. Token, open id
    // and app id are fixed, and the tests look for these values in what the server saw.
    base.openUrl(peer_.Url(path), std::string("tok"), std::string("oid"), std::string("100000001"),
                 std::move(params));
    PumpUntil([&] { return got.has_value(); });
    return got;
  }
  // Returns a copy taken under the lock. Before the first request it is an empty Seen, so a poll
  // on its path simply stays false.
  Seen Last() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_.empty() ? Seen{} : seen_.back();
  }
  void Answer(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = body;
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Built from `dir_`, so it must stay declared after it; members are initialised in the order of
  // declaration and destroyed in reverse.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  lbtest::HttpPeer peer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
  // The default counts as success: "ret" 0 gives a response with retCode 0.
  std::string answer_ = "{\"ret\":0}";
  std::vector<Seen> seen_;
};

TEST_F(LumoRequestsTest, AGetCarriesTheCommonParametersHeadersAndCookie) {
  ASSERT_TRUE(Call("GET", "/user/get_info?x=1"));
  Seen s = Last();
  // rfind with position 0 is a prefix test. The query already in the address stays in front, and
  // the common parameters are joined to it with "&" rather than a second "?".
  EXPECT_EQ(s.target.rfind("/user/get_info?x=1&", 0), 0u) << s.target;
  const std::multimap<std::string, std::string> expected = {
      {"x", "1"},           {"format", "json"},       {"oauth_consumer_key", "100000001"},
      {"access_token", "tok"}, {"openid", "oid"},     {"sdkv", "2.51"},
      {"sdkp", "i"},        {"status_os", "9.3.5"},   {"status_version", "9"}};
  // Checks that the listed parameters are there with their values; further ones would not fail the
  // test.
  for (const auto& [k, v] : expected) {
    auto it = s.params.find(k);
    ASSERT_NE(it, s.params.end()) << k;
    EXPECT_EQ(it->second, v) << k;
  }
  EXPECT_FALSE(s.params.find("status_machine")->second.empty());
  EXPECT_EQ(s.headers.find("User-Agent")->second, "KarvaneConnect");
  EXPECT_EQ(s.headers.count("Cookie"), 0u);

  // The account call: session key and number as a cookie too; a
  // "userData" parameter is the call's tag, never sent.
  std::optional<APIResponse> got;
  APIBase base(nullptr, [&](const APIResponse& r) { got = r; }, "GET");
  // No app id is passed here, which is why `oauth_consumer_key` must be missing below.
  base.openUrlBySkey(peer_.Url("/api/user/get_info"), std::string("sk"), std::string("42"), std::nullopt,
                     {{"userData", std::string("mine")}});
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  s = Last();
  // Compared as a whole, so the order of the pairs and the closing semicolon count too.
  EXPECT_EQ(s.headers.find("Cookie")->second, "_uin=42;_oskey=sk;uin=42;skey=sk;");
  EXPECT_EQ(s.params.count("oauth_consumer_key"), 0u);
  EXPECT_EQ(s.params.count("userData"), 0u);
  EXPECT_EQ(got->userData, "mine");
  EXPECT_EQ(got->seq, base.seq());
  // The number is taken at construction, not at opening: `next` is never opened and still has the
  // number after `base`.
  APIBase next(nullptr, nullptr, "GET");
  EXPECT_EQ(next.seq(), base.seq() + 1);
}

TEST_F(LumoRequestsTest, PostsSendFormsAndMultipartBodies) {
  ASSERT_TRUE(Call("POST", "/t/add", {{"a b", std::string("x&y")}, {"c", std::string("1@2")}}));
  Seen s = Last();
  // A POST keeps its address bare; the common parameters travel in the body instead of the query.
  EXPECT_EQ(s.target, "/t/add");
  // The caller's parameters and the common ones are merged in key order, a space sorting before
  // letters. Values are escaped ("&" to %26, "@" to %40), while the space in the key "a b" goes
  // out as it is.
  EXPECT_EQ(s.body.rfind("a b=x%26y&access_token=tok&c=1%402&format=json&", 0), 0u) << s.body;

  // The multipart body, byte for byte: text parts, then the file, whose
  // name comes from "filename" (never sent itself).
  const std::string b = KarvaneRequest::kBoundary;
  const KarvaneParams upload = {{"title", std::string("hi")}, {"filename", std::string("a.jpg")},
                                {"pic", KarvaneData{1, 2, 3}}};
  // Built without being sent, so the common parameters are not among the parts and the expected
  // body can be written out in full.
  EXPECT_EQ(KarvaneRequest::getRequestWithParams(upload, "POST", nullptr, "http://h/")->generatePostBody(),
            "--" + b + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nhi\r\n--" + b +
                "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n\x01\x02\x03\r\n--" + b + "--\r\n");

  // The same over the wire, the common parameters among the text parts.
  ASSERT_TRUE(Call("POST", "/photo/upload_pic", upload));
  s = Last();
  // The header must name the very boundary that separates the parts, or the server could not split
  // the body.
  EXPECT_EQ(s.headers.find("Content-Type")->second, "multipart/form-data; boundary=" + b);
  // An assertion, because the lookup that follows dereferences the iterator.
  ASSERT_EQ(s.files.count("pic"), 1u);
  const httplib::MultipartFormData& pic = s.files.find("pic")->second;
  EXPECT_EQ(pic.filename, "a.jpg");
  EXPECT_EQ(pic.content_type, "image/jpeg");
  EXPECT_EQ(pic.content, std::string("\x01\x02\x03"));
  EXPECT_EQ(s.files.find("title")->second.content, "hi");
  EXPECT_EQ(s.files.find("access_token")->second.content, "tok");
  EXPECT_EQ(s.files.count("filename"), 0u);

  // A picture without a file name: "picture", sent as JPEG.
  KarvanePicture picture{2, 2, std::vector<uint8_t>(16, 200)};
  // The picture is 2 x 2 with four bytes a pixel, hence its 16 bytes.
  ASSERT_TRUE(Call("POST", "/photo/upload_pic", {{"pic", picture}}));
  s = Last();
  ASSERT_EQ(s.files.count("pic"), 1u);
  EXPECT_EQ(s.files.find("pic")->second.filename, "picture");
  // FF D8 FF are the bytes a JPEG stream begins with, so the raw pixels were encoded before
  // sending.
  EXPECT_EQ(s.files.find("pic")->second.content.rfind("\xFF\xD8\xFF", 0), 0u);
  // A 3 x 3 picture needs 3 * 3 * 4 = 36 bytes and has two, so nothing is encoded.
  EXPECT_TRUE(KarvaneRequest::JpegOf({3, 3, {1, 2}}).empty());
}

TEST_F(LumoRequestsTest, EachKindOfAnswerBecomesItsResponse) {
  const std::string kBadAnswer = "服务器返回内容不正确";
  // Brackets are balanced, so the text is well-formed JSON nested 65 levels deep.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  // The byte D6 opens a two-byte UTF-8 sequence, but D0 cannot continue one; the text is thus no
  // UTF-8 and has to be read as GB 18030.
  const std::string gb = "{\"nick\":\"\xD6\xD0\xCE\xC4\"}";  // 中文 in GB 18030
  // An empty `errorPart` marks a success. The presence of "error" or "error_msg" makes a failure
  // even when "ret" is 0, and a numeric "error_code" replaces the usual 10000. The oversized body
  // is the limit in letters plus two quotes, so two bytes over.
  struct Case {
    std::string name, body;
    int retCode;
    std::string errorPart;  // part of errorMsg
  } cases[] = {
      {"object", R"({"ret":0,"nick":"n"})", 0, ""},
      {"empty object", "{}", 1, kBadAnswer},
      {"list", "[1,2]", 1, kBadAnswer},
      {"true", "true", 0, ""},
      {"false", "false", 1, "karvaneErrDomain error 10000"},
      {"error", R"({"error":"x","ret":1})", 1, "karvaneErrDomain error 10000"},
      {"error_code", R"({"error_code":100016})", 1, "karvaneErrDomain error 100016"},
      {"error_msg", R"({"ret":0,"error_msg":"m"})", 1, "karvaneErrDomain error 10000"},
      {"callback", "callback( {\"ret\":0} );", 1, kBadAnswer},
      {"gb18030", gb, 0, ""},
      {"neither text", "{\"a\":\"\xFF\xFF\"}", 1, kBadAnswer},
      {"too deep", deep, 1, kBadAnswer},
      {"over 1 MiB", "\"" + std::string(KarvaneRequest::kMaxAnswerBytes, 'a') + "\"", 1, "too large"},
  };
  for (const Case& c : cases) {
    Answer(c.body);
    std::optional<APIResponse> r = Call("GET", "/user/get_info");
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->retCode, c.retCode) << c.name;
    if (c.errorPart.empty()) {
      // A bare `true` passes this as well, since it is wrapped in an object.
      EXPECT_TRUE(r->jsonResponse.is_object()) << c.name;
      EXPECT_TRUE(r->errorMsg.empty()) << c.name;
    } else {
      EXPECT_NE(r->errorMsg.find(c.errorPart), std::string::npos) << c.name << ": " << r->errorMsg;
    }
  }
  Answer(gb);
  std::optional<APIResponse> r = Call("GET", "/user/get_info");
  EXPECT_EQ(r->jsonResponse["nick"], "中文");
  // `message` holds the answer's text after conversion to UTF-8, not the bytes received.
  EXPECT_EQ(r->message, "{\"nick\":\"中文\"}");
  Answer("true");
  EXPECT_EQ(Call("GET", "/x")->jsonResponse, (Json{{"result", "true"}}));

  // The refused answer keeps the server's dictionary.
  KarvaneError error;
  EXPECT_FALSE(KarvaneRequest::parseJsonResponse(R"({"error":"x","ret":7})", &error));
  // The "ret" of 7 does not become the code; 10000 stands in for an answer without "error_code".
  EXPECT_EQ(error.code, 10000);
  EXPECT_EQ(error.userInfo, (Json{{"error", "x"}, {"ret", 7}}));

  // A server that is not there.
  std::optional<APIResponse> got;
  APIBase base(nullptr, [&](const APIResponse& x) { got = x; }, "GET");
  base.openUrl("http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/x", std::nullopt, std::nullopt,
               std::nullopt, {});
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->retCode, 1);
  // The wording comes from the failed connection, so the test asks just for some text.
  EXPECT_FALSE(got->errorMsg.empty());
}

// The login object's delegate, asked about missing permissions.
class PermissionDelegate : public KarvaneSessionDelegate {
 public:
  void karvaneDidLogin() override {}
  void karvaneDidNotLogin(bool) override {}
  void karvaneDidNotNetWork() override {}
  void karvaneDidLogout() override {}
  std::optional<bool> karvaneNeedPerformIncrAuth(KarvaneOAuth*, const std::vector<std::string>& p) override {
    // Recorded before the reply, so a test can wait for the question itself when no response will
    // follow.
    asked.push_back(p);
    return answer;
  }
  std::vector<std::vector<std::string>> asked;
  // What the delegate replies: false drops the response, true lets it through to the target.
  bool answer = false;
};

TEST_F(LumoRequestsTest, AMissingPermissionIsOfferedToTheLoginObjectsDelegate) {
  // Declared before the login object, which is given its address, and so destroyed after it.
  PermissionDelegate delegate;
  KarvaneOAuth oauth("100000001", &delegate);
  Answer(R"({"ret":100030})");
  // Declined: the response is dropped.
  std::optional<APIResponse> got;
  APIBase base(&oauth, [&](const APIResponse& r) { got = r; }, "GET");
  base.openUrl(peer_.Url("/user/get_vip_info"), std::string("tok"), std::nullopt, std::nullopt, {});
  // A declined call gives no callback to wait for, so the test waits for the question.
  ASSERT_TRUE(PumpUntil([&] { return !delegate.asked.empty(); }));
  // The permission asked for is the last component of the request's path.
  EXPECT_EQ(delegate.asked.back(), std::vector<std::string>{"get_vip_info"});
  // Lets the transfer finish completely first; a response that was merely late would show up here.
  PumpUntil([] { return lb::http::RunningCount() == 0; });
  EXPECT_FALSE(got);
  // Accepted: it reaches the target.
  delegate.answer = true;
  EXPECT_EQ(Call("GET", "/user/get_vip_info", {}, &oauth)->jsonResponse["ret"], 100030);
  EXPECT_EQ(delegate.asked.size(), 2u);
  // Another code, or no login object as target: nobody is asked.
  Answer(R"({"ret":100031})");
  EXPECT_TRUE(Call("GET", "/user/get_vip_info", {}, &oauth));
  Answer(R"({"ret":100030})");
  // Without a login object the response goes straight to the callback, even with the code that
  // otherwise asks.
  EXPECT_TRUE(Call("GET", "/user/get_vip_info"));
  EXPECT_EQ(delegate.asked.size(), 2u);
  // Blanks, the line end and the closing slash are trimmed before the last component is taken.
  EXPECT_EQ(APIBase::parsePermissionFromURL(" /user/get_simple_userinfo/ \n"), "get_simple_userinfo");
  EXPECT_FALSE(APIBase::parsePermissionFromURL("//"));
  // A name with no slash before it yields no permission, just as slashes without a name do.
  EXPECT_FALSE(APIBase::parsePermissionFromURL("get_info"));
}

TEST_F(LumoRequestsTest, ARequestGivesUpAfterSixtySecondsOfTheTimersClock) {
  int64_t now = 5000;
  // Set before the call opens, so its limit counts from 5000 and falls due at 65000.
  lb::Timers::Main().SetClock([&] { return now; });
  std::optional<APIResponse> got;
  APIBase base(nullptr, [&](const APIResponse& r) { got = r; }, "GET");
  base.openUrl(peer_.Url("/hold"), std::nullopt, std::nullopt, std::nullopt, {});
  // Makes sure the request is in flight and held by the server before the clock moves.
  ASSERT_TRUE(PumpUntil([&] { return Last().path == "/hold"; }));
  // 5000 + 59999 = 64999, one millisecond short of the limit.
  now += 59999;
  for (int i = 0; i < 100; ++i) {  // real time passes too; only the timers' clock counts
    lb::http::Pump();
    lb::Timers::Main().Run();
    ::usleep(2000);
  }
  EXPECT_FALSE(got);
  now += 1;
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->retCode, 1);
  EXPECT_EQ(got->errorMsg, "The request timed out.");
  // The client's transfer is gone although the server still holds its answer.
  EXPECT_EQ(lb::http::RunningCount(), 0u);
}

// A POST tells its progress delegate every quarter second of the timers'
// clock how much of its body went out; a GET never does.
TEST_F(LumoRequestsTest, APostReportsItsUploadEveryQuarterSecond) {
  // Keeps the three numbers of each report: bytes since the last report, bytes written so far,
  // bytes expected.
  struct Progress : APIBaseDelegate {
    std::vector<std::array<int, 3>> reports;
    void apiBaseDidSendBodyData(APIBase*, int bytes, int written, int expected) override {
      reports.push_back({bytes, written, expected});
    }
  } progress;
  int64_t now = 5000;
  lb::Timers::Main().SetClock([&] { return now; });
  std::optional<APIResponse> got;
  APIBase base(nullptr, [&](const APIResponse& r) { got = r; }, "POST", nullptr, &progress);
  base.openUrl(peer_.Url("/hold"), std::string("tok"), std::nullopt, std::nullopt,
               {{"pic", KarvaneData(300000, 7)}});
  // Taken from the request after opening, so it counts the multipart framing and the common
  // parameters on top of the 300000 picture bytes.
  const int size = static_cast<int>(base.request()->generatePostBody().size());
  // httplib calls the handler after reading the body, so once "/hold" is seen the whole upload is
  // out.
  ASSERT_TRUE(PumpUntil([&] { return Last().path == "/hold"; }));
  // The clock has stood at 5000 all along, however long the upload really took.
  EXPECT_TRUE(progress.reports.empty()) << "nothing before the first quarter second";
  for (int tick = 0; tick < 3; ++tick) {
    now += 250;
    // Waits for one report per step before moving on, so that steps of the clock are not merged.
    PumpUntil([&] { return progress.reports.size() > static_cast<size_t>(tick); });
  }
  ASSERT_EQ(progress.reports.size(), 3u);
  // The whole body is out (the server holds its answer): the first report
  // carries all of it, the later ones nothing new.
  EXPECT_EQ(progress.reports[0], (std::array<int, 3>{size, size, size}));
  EXPECT_EQ(progress.reports[2], (std::array<int, 3>{0, size, size}));
  {
    // The flag changes under the lock so that the handler cannot miss it between testing it and
    // going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  wake_.notify_all();
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  // Four quarter seconds pass at once; a reporting timer still alive would fire.
  now += 1000;
  lb::Timers::Main().Run();
  EXPECT_EQ(progress.reports.size(), 3u) << "a finished request reports no more";

  struct Once : APIBaseDelegate {
    int reports = 0;
    void apiBaseDidSendBodyData(APIBase*, int, int, int) override { ++reports; }
  } getProgress;
  // Cleared because the second call writes to the same variable and the loop below stops when it
  // is set.
  got.reset();
  APIBase get(nullptr, [&](const APIResponse& r) { got = r; }, "GET", nullptr, &getProgress);
  get.openUrl(peer_.Url("/g"), std::string("tok"), std::nullopt, std::nullopt, {});
  for (int i = 0; i < 4 && !got; ++i) {
    // A quarter second passes before the answer is picked up, which is when a POST would have
    // reported.
    now += 250;
    PumpUntil([&] { return got.has_value(); });
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(getProgress.reports, 0);
}

TEST_F(LumoRequestsTest, CredentialsNeverGoOverPlainHttpToAnotherMachine) {
  // The cases are a foreign address, a foreign name, a scheme other than http on this machine, and
  // no address. In the one with "@" the loopback address is user information and the host is the
  // part after it.
  for (const char* url : {"http://192.0.2.1/user/get_info", "http://example.invalid/x", "ftp://127.0.0.1/x",
                          "http://127.0.0.1@192.0.2.1/x", ""}) {
    std::optional<APIResponse> got;
    APIBase base(nullptr, [&](const APIResponse& r) { got = r; }, "GET");
    // Refusal shows twice: at once in the return value, with no transfer started, and later
    // through the callback when the pump runs.
    EXPECT_FALSE(base.openUrl(url, std::string("tok"), std::nullopt, std::string("1"), {})) << url;
    EXPECT_EQ(lb::http::RunningCount(), 0u) << url;
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); })) << url;
    EXPECT_EQ(got->retCode, 1) << url;
  }
  // A call dropped before its refusal is delivered stays silent.
  bool called = false;
  {
    // The inner block destroys the call before the timers run, while its refusal is still waiting
    // to be delivered.
    APIBase base(nullptr, [&](const APIResponse&) { called = true; }, "GET");
    base.openUrl("http://192.0.2.1/x", std::nullopt, std::nullopt, std::nullopt, {});
  }
  lb::Timers::Main().Run();
  EXPECT_FALSE(called);
}

}  // namespace
