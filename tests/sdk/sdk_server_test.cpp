// The SDK server client against an SDK server inside the test: requests
// and their answers routed by tag, the login and token answers, the job
// runner, and the guest road from the facade's login to the game's one
// success.
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "http/http_peer.h"
#include "platform/http.h"
#include "platform/note_center.h"
#include "sdk/game/guest_interface.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"
#include "sdk/game/advertisement_helper.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/sdk_tea.h"
#include "sdk_fixture.h"
#include "sdk_peer.h"

namespace sdktest {
namespace {

// [SECTION] routing

TEST_F(SdkServerTest, RegistrationAnswersByStatusBodyAndTransport) {
  // One answer to a guest registration and what must follow from it. The last member matters only
  // for failures, since a success replaces the stored id anyway.
  struct Case {
    const char* name;
    Reply answer;
    bool refused;  // nobody listens
    int flag;      // delivered first
    bool cleared;  // the stored guest forgotten
  };
  Reply undecipherable;
  undecipherable.raw = "not tea!";
  // The mark makes the client decipher the bytes, which fails; the same kind of raw body without
  // the mark is read as plain JSON, as the next reply shows.
  undecipherable.markRaw = true;
  Reply plain;
  plain.raw = GuestAnswer("g1", "t1").dump();
  Reply forbidden = Ok(GuestAnswer("g1", "t1"));
  forbidden.status = 403;
  Reply server500 = forbidden;
  server500.status = 500;
  Reply slow = Ok(GuestAnswer("g1", "t1"));
  // Well past the one second that the client is given below, so the request times out before the
  // server answers.
  slow.delayMs = 2500;
  Reply notObject = Ok(Json::array({1}));
  // 65 and 257 are each one over the limits of 64 and 256 bytes.
  Reply longId = Ok(GuestAnswer(std::string(65, 'g'), "t1"));
  Reply longToken = Ok(GuestAnswer("g1", std::string(257, 't')));
  Reply wrongTypes = Ok(Json{{"guestid", 5}, {"accessToken", Json::array()}});
  Reply huge;
  // One byte more than 1 MiB (1048577), so the size alone is enough to refuse it.
  huge.raw = std::string((1u << 20) + 1, '{');
  const Case cases[] = {
      {"200, enciphered", Ok(GuestAnswer("g1", "t1")), false, 0, false},
      {"200, not marked: read as it came", plain, false, 0, false},
      {"403", forbidden, false, 4003, true},
      {"500", server500, false, 4003, true},
      {"undecipherable", undecipherable, false, 4003, true},
      {"no answer", {}, true, 4003, true},
      {"time-out", slow, false, 4003, true},
      {"not an object", notObject, false, 4003, true},
      {"over 1 MiB", huge, false, 4003, true},
      {"guest id over 64 bytes", longId, false, 4003, false},
      {"token over 256 bytes", longToken, false, 4003, false},
      {"wrong-typed fields", wrongTypes, false, 4003, false},
  };
  Sdk()->LQSetObserver(&observer_);
  Client()->SetTimeoutForTesting(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.logins.clear();
    LQAuthRecord::ResetGuest();
    // An older guest id is put in place to see what a failure does to it. A failed transport, a
    // bad status or a body that is no object forgets it; an object whose fields are unusable
    // leaves it alone.
    LQAuthRecord::SetGuestID("old-id");
    Served(c.refused ? "http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/sdk" : peer_.Url());
    peer_.Set("/auth/guest_register/", c.answer);
    // A successful registration reaches the game only after the pf answer, so that path has to be
    // served too.
    peer_.Set("/auth/getlogin_info/", Pf());
    ASSERT_TRUE(Client()->sendGuestReg());
    // The call only starts the request. Delivery comes from the pump, so a game is never called
    // back while it is still inside its own call.
    EXPECT_TRUE(observer_.logins.empty()) << "never from inside the call";
    ASSERT_TRUE(PumpLogins(1));
    EXPECT_EQ(observer_.logins[0].flag, c.flag);
    EXPECT_EQ(observer_.logins[0].platform, 5);
    if (c.flag != 0) {
      EXPECT_EQ(observer_.logins[0].desc, "Orvik数据失败");
      EXPECT_EQ(LQAuthRecord::GetGuestID(), c.cleared ? "" : "old-id");
    } else {
      EXPECT_EQ(LQAuthRecord::GetGuestID(), "g1");
    }
    // Platform 5 is the guest; a failed registration leaves no current platform.
    EXPECT_EQ(Sdk()->CurrentPlatform(), c.flag == 0 ? 5 : 0);
  }
}

TEST_F(SdkServerTest, AnNrRenewalRefusedIsRetriedAfterThreeSecondsThenFailsKeepingThePlatform) {
  Sdk()->LQSetObserver(&observer_);
  // The access token (type 3) ran out ten seconds ago, while the refresh token (type 5) still has
  // 1000 seconds, so a renewal makes sense.
  Store(Login(1, "nr-player", {{3, "acc", now - 10}, {5, "ref", now + 1000}}));
  Served("http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/sdk");
  Client()->updateNRTokenWithRefresh(6015);
  ASSERT_TRUE(Pump([] { return lb::http::RunningCount() == 0; }));
  // The timer clock stands still while pumping, so the retry can't come due until the test moves
  // clockMs_.
  lb::Timers::Main().Run();
  EXPECT_TRUE(observer_.logins.empty()) << "the retry comes first";
  // 2999 ms and then 1 ms more bracket the delay of 3000 ms: no request is running before it, and
  // the second attempt starts exactly at it.
  clockMs_ += 2999;
  lb::Timers::Main().Run();
  EXPECT_EQ(lb::http::RunningCount(), 0u) << "not before three seconds";
  clockMs_ += 1;
  ASSERT_TRUE(PumpLogins(1));
  // The failure reaches the game only after the second attempt, and once -2 is delivered the
  // stored platform stays current.
  EXPECT_EQ(observer_.logins[0].flag, -2);
  EXPECT_EQ(observer_.logins[0].platform, 1);
  EXPECT_EQ(Sdk()->CurrentPlatform(), 1) << "-2 keeps the platform";
  const std::vector<std::string>& calls = Zeda::Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "monitor lqSecondRefreshTime"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "monitor lqFirstRefreshTime"), calls.end())
      << "a refused first attempt is not timed";
}

TEST_F(SdkServerTest, RequestsAreSignedEncipheredAndCarryTheirFields) {
  Store(Login(5, "g-stored", {{6, "gt", now + 100}}));
  LQAuthRecord::SetGuestID("g-stored");
  LQAuthRecord::SetGuestKey("guest-key");
  // Neither answer is a success; the test looks only at what was sent.
  peer_.Set("/auth/guest_login/", Ok(Json{{"msg", "x"}}));
  peer_.Set("/auth/guest_register/", Ok(Json{{"msg", "x"}}));
  Client()->sendGuestLogin();
  Client()->sendGuestReg();
  ASSERT_TRUE(Pump([&] { return peer_.seen().size() == 2 && lb::http::RunningCount() == 0; }));
  std::vector<SdkPeer::Seen> seen = peer_.seen();
  // The two requests run side by side and may arrive in either order. Sorted by path, the login
  // comes before the registration.
  std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.path < b.path; });
  // The login sends this hash of the guest key as decimal text, and the registration sends the
  // same text enciphered and in hex.
  const std::string decimal = std::to_string(OpenApiCommon::GuestKeyHash("guest-key"));
  EXPECT_EQ(seen[0].path, "/auth/guest_login/");
  EXPECT_EQ(seen[0].body, (Json{{"reqid", decimal}, {"guestid", "g-stored"}, {"accessToken", "gt"}}));
  EXPECT_EQ(seen[1].path, "/auth/guest_register/");
  // The registration's request id is enciphered under the guest key.
  const std::string hex = seen[1].body.value("reqid", "");
  // Two digits make a byte and the cipher works in blocks of eight bytes, so the length must be a
  // multiple of 16 digits.
  ASSERT_EQ(hex.size() % 16, 0u);
  ASSERT_FALSE(hex.empty());
  std::string cipher;
  for (size_t i = 0; i < hex.size(); i += 2) cipher += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  std::string plain(cipher.size(), '\0');
  size_t length = plain.size();
  // The key that opens the request id is the LumoAppKey value which Served wrote into the
  // information file.
  ASSERT_EQ(TeaDecrypt(reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size(),
                       reinterpret_cast<const uint8_t*>(kLumoKey), reinterpret_cast<uint8_t*>(plain.data()), &length),
            1);
  EXPECT_EQ(plain.substr(0, length), decimal);

  // A guest key under 16 bytes keys no cipher: the request id is left out.
  Info("<key>ORVIK_URL</key><string>" + peer_.Url() + "</string><key>NRAppKey</key><string>short</string>");
  Client()->sendGuestReg();
  ASSERT_TRUE(Pump([&] { return peer_.seen().size() == 3 && lb::http::RunningCount() == 0; }));
  // The registration is still sent, with an empty object as its body.
  EXPECT_EQ(peer_.seen()[2].body, Json::object());

  // Tokens go in the plain only to this machine.
  Served("http://sdk.example.org/sdk");
  // The observer is set only now, so that nothing delivered for the earlier requests counts as the
  // first login below.
  Sdk()->LQSetObserver(&observer_);
  Client()->sendGuestLogin();
  ASSERT_TRUE(PumpLogins(1));
  // With tokens in the body and a plain http address on another host, the guest login fails with
  // 4002.
  EXPECT_EQ(observer_.logins[0].flag, 4002);
}

TEST_F(SdkServerTest, TheRoutesOfAnswersThatFailAsOneTable) {
  Sdk()->LQSetObserver(&observer_);
  // One request tag with the kind of failure, and the platform and flag that the game must get for
  // it.
  struct Case {
    int tag;
    bool answered;  // an answer of status 500, else no answer at all
    int platform, flag;  // delivered; flag 1 for nothing
  } cases[] = {
      {6001, true, 2, 1002},  {6001, false, 2, 1002}, {6002, true, 1, 2004}, {6002, false, 1, 2004},
      {6003, true, 1, 2006},  {6003, false, 1, 2006}, {6023, true, 5, 4002}, {6023, false, 5, 4002},
      {6031, true, 1, -2},    {6032, false, 2, -2},   {6005, true, 0, 1},    {6005, false, 0, 1},
      {6004, true, 0, 1},     {6035, false, 0, 1},    {6020, true, 0, 1},    {6007, true, 0, 1},
      // A renewal refused, and a second renewal that never answers: the
      // stored login is given up once.
      {6015, true, 1, -2},    {6016, false, 1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + (c.answered ? " answered 500" : " unanswered"));
    observer_.logins.clear();
    // The request is made by hand and given straight to the client's callbacks, so the table needs
    // neither a server nor a pump.
    OrvikRequest request;
    request.tag = c.tag;
    // A status of 500 is still an answer and goes through requestFinished; without an answer there
    // is an error code and requestFailed. Where the table has a tag both ways, the game gets the
    // same result.
    if (c.answered) {
      request.status = 500;
      Client()->requestFinished(request);
    } else {
      request.errorCode = OpenApiHttp::kErrorConnection;
      Client()->requestFailed(request);
    }
    // 1 marks the tags whose failure the game never hears of. Zero could not serve for this, since
    // it is the flag of a successful login.
    if (c.flag == 1) {
      EXPECT_TRUE(observer_.logins.empty());
      continue;
    }
    // Exactly one delivery, so a renewal that fails is not announced twice.
    ASSERT_EQ(observer_.logins.size(), 1u);
    EXPECT_EQ(observer_.logins[0].platform, c.platform);
    EXPECT_EQ(observer_.logins[0].flag, c.flag);
  }
}

// [SECTION] login and token answers

TEST_F(SdkServerTest, NrAnswersAsOneTable) {
  // Takes the place of the NR interface and keeps what it is asked to save, so the test can tell a
  // saved login from one that was merely delivered.
  class NrDouble : public LQInterfaceImpl {
   public:
    void saveLoginInfo(LoginRet* ret) override { saved.push_back(*ret); }
    std::vector<LoginRet> saved;
  } nr;
  LQInterfaceImpl::SetInstanceForTesting(1, &nr);
  Sdk()->LQSetObserver(&observer_);
  struct Case {
    const char* name;
    Json answer;
    // The argument says what was asked for: 0 for a first login, 2005 for a renewal. On success it
    // comes back unchanged as the delivered flag; on failure 2004 replaces it.
    int flag;  // the argument
    int delivered;
    const char* desc;
  } cases[] = {
      {"renewal", {{"msg", "success"}, {"openid", "o1"}, {"accessToken", "a"}, {"refreshToken", "r"}, {"expired", 7200}},
       2005, 2005, "NR刷新成功"},
      {"first login, expired 0", {{"msg", "success"}, {"openid", "o1"}, {"accessToken", "a"}}, 0, 0, "NR授权成功"},
      {"refused", {{"msg", "no"}}, 0, 2004, "Orvik数据失败"},
      {"an open id over 64 bytes", {{"msg", "success"}, {"openid", std::string(65, 'o')}}, 0, 2004, "Orvik数据失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.logins.clear();
    nr.saved.clear();
    Client()->setPalaverInfoWith(c.answer.dump(), c.flag);
    ASSERT_EQ(observer_.logins.size(), 1u);
    const LoginRet& got = observer_.logins[0];
    EXPECT_EQ(got.flag, c.delivered);
    EXPECT_EQ(got.desc, c.desc);
    EXPECT_EQ(got.platform, 1);
    // A refused or oversized answer must not reach the store.
    if (c.delivered == 2004) {
      EXPECT_TRUE(nr.saved.empty());
      continue;
    }
    ASSERT_EQ(nr.saved.size(), 1u);
    ASSERT_EQ(got.token.size(), 2u);
    EXPECT_EQ(got.token[0].type, 3);
    // The access token is counted as expired 1800 seconds early: 7200 gives now + 5400. An answer
    // without the field counts as 0 and gives now - 1800.
    EXPECT_EQ(got.token[0].expiration, now + c.answer.value("expired", 0) - 1800);
    EXPECT_EQ(got.token[1].type, 5);
    // The refresh token gets a fixed 2505600 seconds, which is 29 days, whatever the answer says.
    EXPECT_EQ(got.token[1].expiration, now + 2505600);
  }
  // The double lives on this test's stack, so it must be taken out before the test returns.
  LQInterfaceImpl::SetInstanceForTesting(1, nullptr);
}

TEST_F(SdkServerTest, PayTokenLifetimePermissionsAndFailures) {
  Store(Login(2, "lumo", {{1, "acc", now + 100}, {2, "pay", now + 5000}}));
  // The stored lifetime less 600 is what the server is expected to answer. With 7800 stored, 7200
  // changes nothing, while 3600 moves the pay token by 3600 - 7200 = -3600. An answer of 0 keeps a
  // known lifetime; with 600 stored there is none (600 - 600 = 0), and two days, 172800, are
  // taken.
  struct Case {
    int64_t stored, answer;
    int64_t shift;  // of the pay token
    int64_t kept;   // paytokenExpiredTime afterwards
  } cases[] = {
      {7800, 7200, 0, 7800},     // the answer equals stored - 600
      {7800, 3600, -3600, 3600},
      {600, 0, 172800, 172800},  // none from the server, none known
      {7800, 0, 0, 7800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Defaults().SetInt("paytokenExpiredTime", c.stored);
    // The rows share one stored login and their shifts add up, so each compares the record before
    // and after and not with a fixed time.
    LoginRet before;
    LQAuthRecord::LoadLoginRecord(before);
    Client()->setPaytokenExpiredTime(c.answer);
    LoginRet after;
    LQAuthRecord::LoadLoginRecord(after);
    EXPECT_EQ(after.token[1].expiration - before.token[1].expiration, c.shift);
    // Only the pay token moves; the access token in front of it keeps its expiry.
    EXPECT_EQ(after.token[0].expiration, before.token[0].expiration);
    EXPECT_EQ(Defaults().GetInt64("paytokenExpiredTime"), c.kept);
  }

  const Json permissions = OpenApiHttp::getPermission(
      Json{{"funcs", {{"LQLoginLumo", 1}, {"LQLoginNR", 1}}}, {"otherFuncs", {{"LQLoginLumo", 0}}}});
  // Where both groups name a function, otherFuncs wins: LQLoginLumo is 1 in the first and 0 in the
  // second, so it ends as 0.
  EXPECT_EQ(permissions, (Json{{"LQLoginLumo", 0}, {"LQLoginNR", 1}}));

  Sdk()->LQSetObserver(&observer_);
  Sdk()->SetCurrentPlatform(2);
  // -2 leaves the current platform in place, while a failure such as 1002 sets it to 0. Both are
  // delivered.
  Client()->faileNotifyWithPlatform(2, -2);
  EXPECT_EQ(Sdk()->CurrentPlatform(), 2);
  Client()->faileNotifyWithPlatform(2, 1002);
  EXPECT_EQ(Sdk()->CurrentPlatform(), 0);
  ASSERT_EQ(observer_.logins.size(), 2u);
  EXPECT_TRUE(observer_.logins[1].open_id.empty() && observer_.logins[1].token.empty());

  // A pf answer that is not a success tells nothing, unless the game asked
  // for the guest login it completes.
  observer_.logins.clear();
  Client()->updatePfPfkeyAndRegisiterChannel("{\"msg\":\"no\"}");
  EXPECT_TRUE(observer_.logins.empty());
  // This mark turns a bad pf answer from silence into a failed guest login, because the game is
  // then waiting for a result.
  Client()->SetGuestLoginAskedByGame(true);
  Client()->updatePfPfkeyAndRegisiterChannel("[]");
  ASSERT_EQ(observer_.logins.size(), 1u);
  EXPECT_EQ(observer_.logins[0].flag, 4002);
}

TEST_F(SdkServerTest, TokenChecksDeliverTheStoredLoginOrFailWithMinusTwo) {
  Sdk()->LQSetObserver(&observer_);
  Store(Login(1, "nr-player", {{3, "acc", now + 1000}, {5, "ref", now + 9000}}));
  // The platform is cleared after storing, so that the check itself must bring it back to 1.
  Sdk()->SetCurrentPlatform(0);
  Client()->setCheckNRTokenInfo("{\"ret\":0}");
  ASSERT_EQ(observer_.logins.size(), 1u);
  EXPECT_EQ(observer_.logins[0].open_id, "nr-player");
  EXPECT_EQ(Sdk()->CurrentPlatform(), 1) << "the NR check sets its platform first";
  // A non-zero ret, an array and a text that is no JSON all count as a refusal.
  for (const char* bad : {"{\"ret\":1}", "[0]", "not json"}) {
    SCOPED_TRACE(bad);
    observer_.logins.clear();
    // The NR check goes first, so its failure is entry 0 with platform 1 and the Lumo one is entry
    // 1 with platform 2. Neither changes the current platform.
    Client()->setCheckNRTokenInfo(bad);
    Client()->setCheckLumoTokenInfo(bad);
    ASSERT_EQ(observer_.logins.size(), 2u);
    EXPECT_EQ(observer_.logins[0].flag, -2);
    EXPECT_EQ(observer_.logins[0].platform, 1);
    EXPECT_EQ(observer_.logins[1].platform, 2);
    EXPECT_EQ(Sdk()->CurrentPlatform(), 1);
  }
}

TEST_F(SdkServerTest, AUrlLoginsTokenCheckGivesItsVerdictAndLeavesTheStoredLoginAlone) {
  Sdk()->LQSetObserver(&observer_);
  Store(Login(2, "stored", {{1, "acc", now + 100}, {2, "pay", now + 100}}));
  // Differs from the stored login in platform, id and tokens, so any mixing of the two would show
  // in the request body or in the deliveries.
  const LoginRet url = Login(1, "from-url", {{3, "url-acc", now + 100}, {5, "url-ref", now + 900}});
  struct Case {
    const char* name;
    Reply answer;
    bool accepted;
  } cases[] = {
      {"ret 0", Ok(Json{{"ret", 0}}), true},
      {"ret 1", Ok(Json{{"ret", 1}}), false},
      {"not an object", Ok(Json::array()), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.Set("/auth/nrexpired_login/", c.answer);
    std::vector<bool> verdicts;
    ASSERT_TRUE(Client()->checkUrlLoginToken(url, [&](bool accepted) { verdicts.push_back(accepted); }));
    // Waiting for the last request to end also keeps the callback from running after the list it
    // writes to is gone.
    ASSERT_TRUE(Pump([&] { return !verdicts.empty() && lb::http::RunningCount() == 0; }));
    // The callback must come exactly once, so the whole list is compared.
    EXPECT_EQ(verdicts, std::vector<bool>{c.accepted});
    const Json body = peer_.seen().back().body;
    EXPECT_EQ(body.value("userid", ""), "from-url");
    EXPECT_EQ(body.value("refreshToken", ""), "url-ref");
    EXPECT_EQ(body.value("isCheckToken", ""), "1");
  }
  EXPECT_TRUE(observer_.logins.empty()) << "the verdict goes to the URL login only";
  // A false result means that no check was started, so the caller can't wait for a verdict.
  EXPECT_FALSE(Client()->checkUrlLoginToken(Login(1, "", {}), [](bool) {})) << "no open id, no check";
  EXPECT_FALSE(Client()->checkUrlLoginToken(Login(5, "g", {}), [](bool) {})) << "guests have no token check";
}

// [SECTION] the job runner

TEST_F(SdkServerTest, TheRunnerRunsAJobOnlyPastItsIntervalAndStopsInTheBackground) {
  OrvikJobManger* runner = OrvikJobManger::sharedInstance();
  runner->registerJobManger();
  struct Counting : OrvikJob {
    void doMyJob() override { ++runs; }
    int runs = 0;
  };
  auto job = std::make_shared<Counting>();
  job->jobId = "counting";
  // The interval in seconds, counted from lastUpdateTime on the SDK's clock.
  job->terminal = 300;
  job->lastUpdateTime = now;
  runner->addJob(job);
  // A second job with the same id is not taken. The counts below are those of the first object, so
  // the first one stays in place.
  runner->addJob(std::make_shared<Counting>(*job));
  EXPECT_EQ(runner->JobCount(), 1u) << "one id, one job";
  // Moves both clocks together: now, in seconds, decides whether a job is due, and clockMs_, in
  // milliseconds, decides whether the timer fires. Moving just one would leave the other condition
  // unmet.
  auto tick = [&](int64_t seconds) {
    now += seconds;
    clockMs_ += seconds * 1000;
    lb::Timers::Main().Run();
  };
  tick(0);  // the first firing: nothing due
  tick(300);
  EXPECT_EQ(job->runs, 0) << "300 s is not past the interval";
  // 600 seconds since the last update is more than 300, so the job runs; exactly 300 was not
  // enough.
  tick(300);
  EXPECT_EQ(job->runs, 1);
  // This job never sets lastUpdateTime and the runner does not do it either, so the job stays due
  // and runs at every firing. A job that wants its interval kept has to record the time itself.
  tick(300);
  EXPECT_EQ(job->runs, 2) << "every firing once due";
  lb::NoteCenter::Default().Post(lb::kNoteDidEnterBackground);
  EXPECT_FALSE(runner->IsTimerRunning());
  // Time goes on in the background but nothing runs; the return to the foreground fires at once,
  // without a new wait.
  tick(300);
  EXPECT_EQ(job->runs, 2);
  lb::NoteCenter::Default().Post(lb::kNoteWillEnterForeground);
  tick(0);
  EXPECT_EQ(job->runs, 3);

  // The token job logs a stored guest in again.
  runner->removeJob("counting");
  // The recording client replaces the real one, so the token job's login shows up as a call and
  // not as a request.
  OpenApiHttp::SetInstanceForTesting(&server_);
  Store(Login(5, "g", {{6, "t", now + 100}}));
  runner->addJob(std::make_shared<OrvikTokenJobs>());
  tick(301);
  EXPECT_EQ(server_.calls, (std::vector<std::string>{"sendGuestLogin"}));
}

// [SECTION] the guest road

TEST_F(SdkServerTest, GuestRoadRegistersThenLogsInAndTellsTheGameOnceThePfCame) {
  const std::string logPath = OrvikLogger::LogPath();
  lb::MakeDirs(logPath.substr(0, logPath.rfind('/')));
  Sdk()->LQSetObserver(&observer_);
  Json noExpiry = GuestAnswer("g-new", "tok-1");
  // Without an expiration in the answer the token gets a day, which the check for now + 86400
  // relies on.
  noExpiry.erase("expiration");
  peer_.Set("/auth/guest_register/", Ok(noExpiry));
  Reply slowPf = Pf();
  // The delay leaves time to look at the state between the registration and the pf answer.
  slowPf.delayMs = 300;
  peer_.Set("/auth/getlogin_info/", slowPf);
  Sdk()->LQLogin(5);
  ASSERT_TRUE(Pump([&] { return !peer_.seen().empty() && peer_.seen().back().path == "/auth/getlogin_info/"; }));
  EXPECT_TRUE(observer_.logins.empty()) << "nothing before the pf answer";
  // The guest is already stored and current at this point; only the word to the game waits for the
  // pf answer.
  EXPECT_EQ(Defaults().GetInt("currentPlatformType"), 5);
  EXPECT_EQ(Defaults().GetString("current_openid").value_or(""), "g-new");
  EXPECT_EQ(GuestDBHelper::shareInstance()->query(Json::object(), Json::object()).size(), 1u);
  ASSERT_TRUE(PumpLogins(1));
  ASSERT_EQ(observer_.logins.size(), 1u);
  EXPECT_EQ(observer_.logins[0].flag, 0);
  EXPECT_EQ(observer_.logins[0].desc, "Guest授权成功");
  EXPECT_EQ(observer_.logins[0].pf, "lb-9528-guest");
  ASSERT_EQ(observer_.logins[0].token.size(), 1u);
  EXPECT_EQ(observer_.logins[0].token[0].expiration, now + 86400);
  EXPECT_EQ(Defaults().GetString("LQ_PfKey").value_or(""), "pfk_1");
  // A new LoginInfo fills itself from the stored login. A guest has a single token, so the pay
  // token and its expiry are those of the access token.
  LoginInfo info;
  EXPECT_EQ(info.openId, "g-new");
  EXPECT_EQ(info.payToken, info.accessToken);
  EXPECT_EQ(info.payTokenExpireTime, info.accessTokenExpireTime);

  // The second login of this installation logs the stored guest in.
  peer_.Set("/auth/guest_login/", Ok(GuestAnswer("", "tok-2")));
  Sdk()->LQLogin(5);
  ASSERT_TRUE(PumpLogins(2));
  EXPECT_EQ(observer_.logins[1].flag, 0);
  EXPECT_EQ(observer_.logins[1].open_id, "g-new") << "the stored id when the answer has none";
  // Logging in again updates the guest's row and adds no second one, and the counts below show
  // that no new guest was registered.
  EXPECT_EQ(GuestDBHelper::shareInstance()->query(Json::object(), Json::object()).size(), 1u);
  std::vector<std::string> paths = peer_.paths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/auth/guest_register/"), 1);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/auth/guest_login/"), 1);

  // The SDK's log names the keys of what it sent and got, never a token,
  // the guest key's request id or the pf key.
  const std::string log = lbtest::ReadFile(logPath);
  EXPECT_NE(log.find("Guest"), std::string::npos) << "the log is written";
  // These values all passed through requests or answers above, so their absence from the log means
  // something.
  for (const char* secret : {"tok-1", "tok-2", "pfk_1"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;

  // A refused pf answer of a login the game asked for is a failed login.
  Reply refused = Pf();
  refused.status = 500;
  // The stored guest still logs in, but the pf answer that completes the login is a 500, so the
  // game gets 4002 instead of a success.
  peer_.Set("/auth/getlogin_info/", refused);
  Sdk()->LQLogin(5);
  ASSERT_TRUE(PumpLogins(3));
  EXPECT_EQ(observer_.logins[2].flag, 4002);
}


// [SECTION] stored notices and the reports

TEST_F(SdkServerTest, StoredNoticesAreReadByPlayerTypeSceneAndTimeAndBoundValuesStayValues) {
  Store(Login(5, "g", {{6, "t", now + 100}}));
  Sdk()->SetCurrentPlatform(5);
  // The rows carry the app id that the queries work out for this player, or none of them would
  // match.
  const std::string app = LQCommonMethods::getPushReqAppID(std::string("g"));
  MessageDBHelper* table = MessageDBHelper::shareInstance();
  auto row = [&](const char* id, const char* openId, int type, const char* scene, int64_t begin, int64_t end,
                 int64_t updated, int contentType = 0) {
    ASSERT_TRUE(table->insert(Json{{"messageId", id}, {"appid", app}, {"openId", openId}, {"noticeType", type},
                                   {"scene", scene}, {"beginTime", begin}, {"endTime", end}, {"updateTime", updated},
                                   {"contentType", contentType}, {"contentUrl", ""}}));
  };
  // The first two rows fit; each of the later ones misses one condition: the player, the scene,
  // the begin, the end, or the address that content type 2 needs.
  row("mine", "g", 1, "login", now - 10, now + 10, 5);
  // An empty open id with type 0 addresses all players.
  row("everyone", "", 0, "login", now - 10, now + 10, 7);
  row("other player", "h", 1, "login", now - 10, now + 10, 9);
  row("other scene", "g", 1, "main", now - 10, now + 10, 3);
  row("not begun", "g", 1, "login", now + 5, now + 10, 4);
  row("ended", "g", 1, "login", now - 20, now - 1, 2);
  row("web page without address", "g", 1, "login", now - 10, now + 10, 6, 2);
  std::vector<std::string> ids;
  for (const PushMessageDataModel& m :
       PushHelper::sharedInstance()->getMSGDataModelArrayWithOpenId(std::string("g"), 2, std::string("login")))
    ids.push_back(m.msgID);
  EXPECT_EQ(ids, (std::vector<std::string>{"everyone", "mine"})) << "newest first";

  // 6 is the newest update among this player's own rows, even those that can't be shown now. The 7
  // of the row for everyone and the 9 of another player do not count.
  EXPECT_EQ(PushHelper::sharedInstance()->getLastUpdateTime(app), 6);
  // A server-given open id is a value, never SQL.
  GuestDBHelper::shareInstance()->deleteWith(nullptr);
  Store(Login(5, "x' OR '1'='1", {{6, "t", now + 100}}));
  // Pasted into the statement, this id would match every row and give a time; bound as a value it
  // matches none, and the result is 0.
  EXPECT_EQ(PushHelper::sharedInstance()->getLastUpdateTime(app), 0);

  PushHelper::sharedInstance()->cleanExpiredMSGWithCurrentTime(now);
  // Only the row whose end lies before now is deleted, so six of the seven remain, among them the
  // one that has not begun.
  EXPECT_EQ(table->query(Json{{"messageId", "ended"}}, Json::object()).size(), 0u);
  EXPECT_EQ(table->query(Json::object(), Json::object()).size(), 6u);
}

TEST_F(SdkServerTest, ReportsAndTheAdvertisementQueryReachTheirEndpoints) {
  Info("<key>ORVIK_URL</key><string>" + peer_.Url() + "</string><key>ORVIK_PUSH_URL</key><string>" + peer_.Url() +
       "/push/</string><key>NeedNotice</key><true/><key>NeedUpdateAd</key><true/><key>LumoAppKey</key><string>" +
       kLumoKey + "</string>");
  dir_.Write("bundle/AdvertisementResources/AdvertisementConfig.plist",
             "<plist><dict><key>NeedUpdateAd</key><true/></dict></plist>");
  Store(Login(2, "lumo-player", {{1, "acc", now + 100}}));
  // The facade's creation reported the device without a player.
  ASSERT_TRUE(Pump([&] { return lb::http::RunningCount() == 0; }));
  // This first request comes from creating the facade, which Store does not cause to carry the
  // player; it is waited for here so that it surely stands first in the list.
  ASSERT_EQ(peer_.paths(), (std::vector<std::string>{"/notice/gather_data/"}));
  for (const char* path : {"/push/", "/notice/gather_data/"}) peer_.Set(path, Ok(Json{{"ret", 0}, {"msg", "success"}}));
  ASSERT_TRUE(AdvertisementInfo::getInfoByDict(Json{{"adid", 77}, {"timestamp", 1600000000}}).saveToDB());
  PushHelper::sharedInstance()->sendDeviceAndUserInfo(std::string("lumo-player"));
  PushHelper::sharedInstance()->sendPushDeviceInfoWithopenId(std::string("lumo-player"));
  AdvertisementHelper::sharedInstance()->getAdvertiseData(std::string("lumo-player"));
  ASSERT_TRUE(Pump([&] { return lb::http::RunningCount() == 0; }));
  // One request from the creation and one from each of the three calls above.
  ASSERT_EQ(peer_.seen().size(), 4u) << ::testing::PrintToString(peer_.paths());
  std::map<std::string, Json> bodies;
  const std::vector<SdkPeer::Seen> all = peer_.seen();
  // The first entry is skipped because it belongs to the creation. The rest may arrive in any
  // order and are told apart by a field that only one kind has: "62" for the push report,
  // adVersion for the advertisement query.
  for (auto seen = all.begin() + 1; seen != all.end(); ++seen)
    bodies[seen->body.contains("62") ? "push" : seen->body.contains("adVersion") ? "ad" : "notice"] = seen->body;
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies["push"].value("62", ""), "20005");
  EXPECT_EQ(bodies["push"].value("2", ""), "lumo-player");
  EXPECT_EQ(bodies["notice"].value("lastTime", ""), "0");
  EXPECT_EQ(bodies["notice"].value("openid", ""), "lumo-player");
  EXPECT_EQ(bodies["ad"].value("openid", ""), "lumo-player");
  // The id was given as the number 77 and is sent as text, while the timestamp stays a number.
  EXPECT_EQ(bodies["ad"]["adInfoList"], (Json{{{"adid", "77"}, {"timestamp", 1600000000}}})) << "the stored ads";
  // The answer re-arms the advertisement job.
  EXPECT_NE(OrvikJobManger::sharedInstance()->FindJob(OrvikAdvertisementJob::kJobId), nullptr);
}

}  // namespace
}  // namespace sdktest
