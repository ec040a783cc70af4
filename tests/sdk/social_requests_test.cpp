// The social requests as the SDK server receives them (bodies, paths,
// signatures and the extension parameter), their refusals, and how their
// answers reach the game by HTTP status and transport.
#include <functional>
#include <string>
#include <vector>

#include "sdk_peer.h"

namespace sdktest {
namespace {

// Sends real requests to the test server peer_ and checks both sides: what the server saw, by way
// of Next, and what observer_ heard. A test that sends a request must fetch it with Next before
// sending another, or the counts no longer match.
class SocialRequestsTest : public SdkServerTest {
 protected:
  void SetUp() override {
    SdkServerTest::SetUp();
    Sdk()->LQSetObserver(&observer_);
  }
  // The one request the server saw since the last call.
  SdkPeer::Seen Next() {
    // Waiting for the request to arrive is not enough: it must also have finished, so that it
    // cannot run into the next step of the test.
    EXPECT_TRUE(Pump([&] { return peer_.seen().size() > taken_ && lb::http::RunningCount() == 0; }));
    const std::vector<SdkPeer::Seen> seen = peer_.seen();
    // Exactly one new request is expected. A call that should have been refused but was sent shows
    // up here as a second one.
    EXPECT_EQ(seen.size(), taken_ + 1);
    // The counter moves on only when there is a request to hand out; otherwise an empty Seen is
    // returned after the failed checks.
    return seen.size() > taken_ ? seen[taken_++] : SdkPeer::Seen{};
  }
  // How many requests Next has handed out, and so the index of the next one in peer_.seen().
  // Comparing it with the size of that list shows whether anything was sent unnoticed.
  size_t taken_ = 0;
};

TEST_F(SocialRequestsTest, ServerSharesCarryTheirFields) {
  // The type 2 token stands first on purpose: picking the first token regardless of its type would
  // send "pay" instead of "lumo-access".
  Store(Login(2, "lumo-player", {{2, "pay", now + 100}, {1, "lumo-access", now + 100}}));
  // Not in alphabetical order, so that sorting the friends would be noticed.
  const std::vector<std::string> friends = {"f-2", "f-1"};
  ASSERT_TRUE(Client()->sendShareToLumoQuery("t", "s", "http://pic", "http://target", friends, std::nullopt,
                                             std::string("tag"), 3, std::nullopt));
  SdkPeer::Seen lumo = Next();
  EXPECT_EQ(lumo.path, "/share/lumo/");
  // The friends travel as a text that itself holds JSON, not as a nested array, so the comparison
  // is with a dump, down to its indentation of two.
  EXPECT_EQ(lumo.body.value("fopenids", ""),
            Json::array({{{"openid", "f-2"}, {"type", 0}}, {{"openid", "f-1"}, {"type", 0}}}).dump(2))
      << "pretty-printed, in the given order";
  EXPECT_NE(lumo.body.value("fopenids", "").find('\n'), std::string::npos);
  EXPECT_EQ(lumo.body["appid"], Json(100000001)) << "a digit id as a number";
  EXPECT_EQ(lumo.body["oauth_consumer_key"], Json(100000001));
  EXPECT_EQ(lumo.body["access_token"], "lumo-access") << "the first token of type 1";
  EXPECT_EQ(lumo.body["act"], 3);
  EXPECT_EQ(lumo.body["dst"], 1001);
  EXPECT_EQ(lumo.body["game_tag"], "tag");
  EXPECT_FALSE(lumo.body.contains("previewText"));
  EXPECT_FALSE(lumo.body.contains("orvikExtInfo")) << "no extension";
  EXPECT_EQ(lumo.query.count("orvikExtInfo"), 0u);
  EXPECT_EQ(lumo.query["sig"].size(), 32u);

  // An empty extension is none; a given one goes in the body and the
  // address.
  Client()->sendShareToLumoQuery("t", "s", "p", "u", {"f"}, std::nullopt, std::nullopt, 0, std::string());
  EXPECT_FALSE(Next().body.contains("orvikExtInfo"));
  // The space makes sure that the value survives being written into the address and read back.
  Client()->sendShareToLumoQuery("t", "s", "p", "u", {"f"}, std::nullopt, std::nullopt, 0, std::string("x y"));
  SdkPeer::Seen withExt = Next();
  EXPECT_EQ(withExt.body["orvikExtInfo"], "x y");
  EXPECT_EQ(withExt.query["orvikExtInfo"], "x y");

  // The NR shares need an NR login.
  EXPECT_FALSE(Client()->sendShareToNRQuery("t", "d", std::nullopt, "f", "m", std::nullopt, std::nullopt));
  EXPECT_FALSE(Client()->SendMessageToNRPlayhall("f", "t", "c", std::nullopt, std::nullopt, std::nullopt,
                                                 std::nullopt));
  Store(Login(1, "nr-player", {{3, "nr-access", now + 100}}));
  ASSERT_TRUE(Client()->sendShareToNRQuery("t", "d", std::string("mt"), "f", "m", std::string("me"), std::nullopt));
  // The whole body is compared, so a field too many fails as well. The "me" goes to extinfo, which
  // is separate from the orvikExtInfo extension left out here.
  EXPECT_EQ(Next().body, (Json{{"openid", "nr-player"}, {"fopenid", "f"}, {"access_token", "nr-access"},
                               {"extinfo", "me"}, {"title", "t"}, {"description", "d"}, {"media_tag_name", "mt"},
                               {"thumb_media_id", "m"}}));
  ASSERT_TRUE(Client()->SendMessageToNRPlayhall("f", "t", "c", std::string("image"), std::string("{}"),
                                                std::string("[]"), std::nullopt));
  SdkPeer::Seen playhall = Next();
  EXPECT_EQ(playhall.path, "/share/nrgame");
  EXPECT_EQ(playhall.body["msgtype"], "image");
  EXPECT_EQ(playhall.body["touser"], "f");
  EXPECT_EQ(playhall.body["appid"], kNrId);
  // The button stays the text "[]" and is not turned into an array.
  EXPECT_EQ(playhall.body["button"], "[]");
  EXPECT_EQ(peer_.seen().size(), taken_) << "refusals send nothing";
}

// Goes through a guest, a Lumo login, an NR login and no login in turn, since the stored login
// decides which fields a body carries and whether a request is sent at all.
TEST_F(SocialRequestsTest, RelationsFeedbackAndLocationBodies) {
  Store(Login(5, "g-player", {{6, "guest-access", now + 100}}));
  ASSERT_TRUE(Sdk()->LQFeedback("hello"));
  SdkPeer::Seen feedback = Next();
  EXPECT_EQ(feedback.path, "/feedback/views/");
  EXPECT_EQ(feedback.body, (Json{{"openid", "g-player"}, {"platID", 3}, {"appid", std::string("G_") + kLumoId},
                                 {"question", "hello"}, {"device", "ios"}}))
      << "a guest: platID 3, and no token of type 1 or 3";
  EXPECT_EQ(feedback.query["appid"], std::string("G_") + kLumoId) << "signed for the stored platform";
  // The refusal sends nothing, which the Next after clearLocationInfo confirms: it expects a
  // single new request.
  EXPECT_FALSE(Client()->sendRelationLumoProfileQuery()) << "a guest has no Lumo profile";
  ASSERT_TRUE(Client()->clearLocationInfo());
  EXPECT_EQ(Next().path, "/relation/clear_location/");

  // The type 1 token must appear as accessToken in the bodies below. There the appid is the plain
  // text of kLumoId, not a number as in the Lumo share.
  Store(Login(2, "lumo-player", {{1, "lumo-access", now + 100}}));
  struct Case {
    bool (OpenApiHttp::*builder)();
    const char* path;
    Json body;
  } cases[] = {
      {&OpenApiHttp::sendRelationLumoProfileQuery, "/relation/lumoprofile/",
       {{"openid", "lumo-player"}, {"accessToken", "lumo-access"}, {"appid", kLumoId}}},
      {&OpenApiHttp::sendRelationLumoFriendsQuery, "/relation/lumofriends_detail/",
       {{"openid", "lumo-player"}, {"accessToken", "lumo-access"}, {"appid", kLumoId}}},
      {&OpenApiHttp::clearLocationInfo, "/relation/clear_location/",
       {{"openid", "lumo-player"}, {"accessToken", "lumo-access"}, {"appid", kLumoId}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The outer parentheses are needed, because a call binds more tightly than the ->* operator.
    ASSERT_TRUE((Client()->*c.builder)());
    SdkPeer::Seen seen = Next();
    EXPECT_EQ(seen.path, c.path);
    EXPECT_EQ(seen.body, c.body);
  }
  ASSERT_TRUE(Client()->sendSetLocationQuery("{\"location\":{}}"));
  // The position is passed on as a text, braces included, and this body carries no token.
  EXPECT_EQ(Next().body, (Json{{"openid", "lumo-player"}, {"appid", kLumoId}, {"locInfo", "{\"location\":{}}"}}));
  ASSERT_TRUE(Client()->sendNearbyFriendsQuery("L"));
  // Here the platform is the text "2". Json tells it apart from the number 2, so the type matters
  // in this comparison.
  EXPECT_EQ(Next().body, (Json{{"platform", "2"}, {"openid", "lumo-player"}, {"accessToken", "lumo-access"},
                               {"appid", kLumoId}, {"pf", "opentrellis_ios"}, {"location", "L"}}));

  // The NR profile names the NR application, empty when it has none.
  Store(Login(1, "nr-player", {{3, "nr-access", now + 100}}));
  ASSERT_TRUE(Client()->sendRelationNRProfileQuery());
  EXPECT_EQ(Next().body, (Json{{"appid", kNrId}, {"openid", "nr-player"}, {"accessToken", "nr-access"}}));
  ASSERT_TRUE(Client()->sendRelationNRFriendsQuery());
  // Unlike the profile request just before, the friends request carries no appid.
  EXPECT_EQ(Next().body, (Json{{"openid", "nr-player"}, {"accessToken", "nr-access"}}));

  // No login: no feedback and no position.
  Sdk()->SetCurrentPlatform(0);
  EXPECT_FALSE(Sdk()->LQFeedback("hello"));
  EXPECT_FALSE(Sdk()->LQClearLocation());
  EXPECT_FALSE(Client()->sendSetLocationQuery("x"));
  // Lets any request still under way finish first, so that one sent by mistake would already be in
  // the count compared below.
  Pump([] { return lb::http::RunningCount() == 0; });
  EXPECT_EQ(peer_.seen().size(), taken_);
}

// Each case sends one request, lets it end in a 200, a 404 or a refused connection, and compares
// what the game heard with one line of text.
TEST_F(SocialRequestsTest, AnswersReachTheGameByStatusAndTransport) {
  Store(Login(2, "lumo-player", {{1, "lumo-access", now + 100}}));
  Client()->SetTimeoutForTesting(1);
  Reply notFound;
  notFound.status = 404;
  struct Case {
    const char* name;
    // An absent answer stands for a failure of the transport, which the game may hear differently
    // from an HTTP error status.
    std::optional<Reply> answer;  // none: nobody listens
    std::function<bool(OpenApiHttp*)> send;
    std::function<std::string(const RecordingObserver&)> heard;  // what the game heard, one line
    std::string expected;
  };
  // Joins flag, desc and the number of persons with single spaces. An empty desc therefore leaves
  // two spaces in a row: "0  1" is flag 0, no text, one person.
  auto relation = [](const RecordingObserver& o) {
    return o.relations.empty() ? std::string("nothing")
                               : std::to_string(o.relations[0].flag) + " " + o.relations[0].desc + " " +
                                     std::to_string(o.relations[0].persons.size());
  };
  // With an empty desc the line ends in a space, as in the "0 " expected for a successful clear.
  auto location = [](const RecordingObserver& o) {
    return o.locations.empty() ? std::string("nothing")
                               : std::to_string(o.locations[0].flag) + " " + o.locations[0].desc;
  };
  auto feedback = [](const RecordingObserver& o) {
    return o.feedbacks.empty() ? std::string("nothing")
                               : std::to_string(o.feedbacks[0].first) + " " + o.feedbacks[0].second;
  };
  auto share = [](const RecordingObserver& o) {
    return o.shares.empty() ? std::string("nothing")
                            : std::to_string(o.shares[0].flag) + " " + o.shares[0].desc + " " +
                                  std::to_string(o.shares[0].platform);
  };
  auto profile = [](OpenApiHttp* c) { return c->sendRelationLumoProfileQuery(); };
  auto setLocation = [](OpenApiHttp* c) { return c->sendSetLocationQuery("{}"); };
  auto clear = [](OpenApiHttp* c) { return c->clearLocationInfo(); };
  auto nearby = [](OpenApiHttp* c) { return c->sendNearbyFriendsQuery("{}"); };
  auto feedbackSend = [](OpenApiHttp* c) { return c->sendFeedBack(std::nullopt, "hi"); };
  auto shareSend = [](OpenApiHttp* c) {
    return c->sendShareToLumoQuery("t", "s", "p", "u", {"f"}, std::nullopt, std::nullopt, 0, std::nullopt);
  };
  // The same failure is not reported alike everywhere: a 404 gives flag -5 for nearby and
  // set-location but -1 for clear. Without any answer, nearby is heard as a relation, and
  // set-location is not heard at all.
  const Case cases[] = {
      {"profile 200", Ok(Json{{"ret", 0}, {"nickName", "me"}}), profile, relation, "0  1"},
      {"profile 404", notFound, profile, relation, "-1 Query失败 0"},
      {"profile, no answer", std::nullopt, profile, relation, "-1 Query失败 0"},
      {"nearby 404", notFound, nearby, location, "-5 定位接口调用失败"},
      {"nearby, no answer: as a relation", std::nullopt, nearby, relation, "-1 Query失败 0"},
      {"clear 200", Ok(Json{{"ret", 0}, {"lists", Json::array()}}), clear, location, "0 "},
      {"clear 404", notFound, clear, location, "-1 清除位置信息失败"},
      {"clear, no answer", std::nullopt, clear, location, "-1 清除位置信息调用接口网络错误"},
      {"set-location 200: only logged", Ok(Json{{"ret", 0}}), setLocation, location, "nothing"},
      {"set-location 404", notFound, setLocation, location, "-5 定位接口调用失败"},
      {"set-location, no answer", std::nullopt, setLocation, location, "nothing"},
      {"feedback 200", Ok(Json{{"ret", 0}, {"msg", "ok"}}), feedbackSend, feedback, "0 ok"},
      {"feedback 404", notFound, feedbackSend, feedback, "-1 反馈消息接口失败"},
      {"feedback, no answer", std::nullopt, feedbackSend, feedback, "-1 反馈接口返回的数据错误"},
      {"share 200 array", Ok(Json::array({1})), shareSend, share, "-1 分享失败 2"},
      {"share 404", notFound, shareSend, share, "-1 分享失败 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_ = RecordingObserver();
    // Without an answer the address names a local port that refuses connections, so the request
    // fails before there is any status.
    Served(c.answer ? peer_.Url() : "http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/sdk");
    // A case does not say which path its request uses, so the reply is set on all six. The empty
    // Reply for a case without an answer is only a filler, as the address then leads elsewhere.
    for (const char* path : {"/relation/lumoprofile/", "/relation/nearby/", "/relation/clear_location/",
                             "/relation/set_location/", "/feedback/views/", "/share/lumo/"})
      peer_.Set(path, c.answer.value_or(Reply{}));
    // True even in the failing cases: the result says that the request was started, not how it
    // ended.
    ASSERT_TRUE(c.send(Client()));
    ASSERT_TRUE(Pump([] { return lb::http::RunningCount() == 0; }));
    // Run after the transfers are done and before the observer is read, so that work waiting on
    // the main timers is not missed.
    lb::Timers::Main().Run();
    EXPECT_EQ(c.heard(observer_), c.expected);
  }
}

}  // namespace
}  // namespace sdktest
