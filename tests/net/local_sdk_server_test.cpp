// The local server's SDK side, spoken to as the game SDK speaks: signed
// addresses, enciphered JSON bodies both ways, the guest road, the game
// login's check of a guest token, and what it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "data/md5.h"
#include "net/tea.h"
#include "platform/app_info.h"
#include "support/local_server.h"
#include "support/temp_dir.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/raw_client.h"

namespace {

using Json = nlohmann::json;

// The bundle's settings are read from the build tree, so application ids and keys in these tests
// come from one file and not from literals repeated here.
const std::string kInfo = std::string(LANEBEAT_BINARY_DIR) + "/bundle/Info.xml";

// A key the file lacks gives an empty string, not an error; what is built from it is then wrong
// and shows up as a refused request or an unreadable reply.
std::string Info(const char* key) { return lb::AppInfo::StringOr(key, "", kInfo); }

// Whole seconds of the wall clock, the unit of the signed timestamps and of the expiry and send
// times the tests compare with it.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Serves two checks: the request signature, taken over key and timestamp, and the digest of a
// served picture. Results are compared as text, so the letter case of the hex digits matters.
std::string Md5Hex(const std::string& text) {
  MD5 md5;
  md5.Update(text.data(), text.size());
  return md5.ToString();
}

// Keys are padded to the cipher's 16 bytes, so a missing setting fails the
// test instead of reading past the text.
std::string Key16(std::string key) {
  // Lengthens a short key with zero bytes and also cuts a longer one: a 20 byte setting would
  // leave its first 16.
  key.resize(16, '\0');
  return key;
}

// The result is raw bytes that may hold zeros, so it has to travel as a string with its length,
// not as C text.
std::string Encipher(const std::string& plain, const std::string& keyText) {
  const std::string key = Key16(keyText);
  // The buffer is sized before the call for the padded result; the length reported back then trims
  // it to what was written.
  std::string out(PacketEncryptedLength(plain.size()), '\0');
  size_t length = 0;
  PacketEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                reinterpret_cast<const uint8_t*>(key.data()), reinterpret_cast<uint8_t*>(out.data()), &length);
  out.resize(length);
  return out;
}

// Gives nothing when the cipher rejects the text, which keeps a failed decipherment apart from an
// empty plain text.
std::optional<std::string> Decipher(const std::string& cipher, const std::string& keyText) {
  const std::string key = Key16(keyText);
  std::string out(cipher.size(), '\0');
  // Goes in as the room in the buffer and comes back as the length of the plain text, which the
  // resize below needs to drop the padding.
  size_t length = out.size();
  if (!PacketDecrypt(reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size(),
                     reinterpret_cast<const uint8_t*>(key.data()), reinterpret_cast<uint8_t*>(out.data()), &length))
    return std::nullopt;
  out.resize(length);
  return out;
}

// Two lower case digits for each byte, so the text is twice as long as the input and an empty
// input gives an empty text.
std::string Hex(const std::string& bytes) {
  std::string out;
  char two[3];
  // The bytes must be unsigned here. As a signed char, 0x80 would widen to ffffff80, and the three
  // byte buffer would keep "ff" instead of "80".
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

// The defaults describe a request that got no response: status 0 matches none of the expected
// codes. A body that deciphers but is not JSON is a discarded value, which is neither null nor an
// object.
struct Reply {
  int status = 0;
  bool enciphered = false;
  Json body;  // null when there is none or it does not decipher
};

// A client of the SDK server as the game SDK is one.
class SdkClient {
 public:
  explicit SdkClient(int port) : http_("127.0.0.1", port) {}

  // Signed for `appid` with `key` at `timestamp` (0: now); `rawBody` when
  // set replaces the enciphered JSON.
  Reply Post(const std::string& path, const Json& body, const std::string& appid, const std::string& key,
             int64_t timestamp = 0, const std::optional<std::string>& rawBody = std::nullopt) {
    // Made into text once, because the address and the signature must carry the same digits; a
    // second reading of the clock could differ by a second.
    const std::string ts = std::to_string(timestamp ? timestamp : Now());
    std::string url = "/sdk" + path;
    // An empty application id leaves out the whole query, signature included. Otherwise the
    // signature is the digest of key and timestamp run together: key "k" at 1700000000 signs
    // "k1700000000". The path and the body are not part of it.
    if (!appid.empty())
      url += "?appid=" + appid + "&version=2.3.5i&timestamp=" + ts + "&sig=" + Md5Hex(key + ts) +
             "&encode=1&algorithm=v1&user-agent=ios_sdk";
    httplib::Headers headers = {{"Accept-Encrypt", "orviktea"}, {"Content-Encrypt", "orviktea"}};
    // The headers announce an enciphered body even when the raw one is sent instead, so a test can
    // send a plain text under that claim.
    auto res = http_.Post(url, headers, rawBody ? *rawBody : Encipher(body.dump(), Info("SdkBodyKey")),
                          "application/octet-stream");
    Reply r;
    if (!res) return r;
    r.status = res->status;
    // Taken from the header alone, while the deciphering below is tried whatever the header says;
    // a test that cares about the announcement has to check this flag as well.
    r.enciphered = res->get_header_value("Content-Encrypt") == "orviktea";
    if (std::optional<std::string> plain = Decipher(res->body, Info("SdkBodyKey")))
      r.body = Json::parse(*plain, nullptr, false);
    return r;
  }

  // Signed as the guest, the way the guest requests are.
  Reply Guest(const std::string& path, const Json& body) {
    // The guest's application id is the Lumo one with "G_" before it, and the signature uses the
    // Lumo key unchanged.
    return Post(path, body, "G_" + Info("LumoAppID"), Info("LumoAppKey"));
  }

 private:
  httplib::Client http_;
};

// The registration's request id: a decimal text enciphered under the guest
// key, in hex.
std::string RegisterReqid(const std::string& decimal) { return Hex(Encipher(decimal, Info("LumoAppKey"))); }

// A game login (101) of `platform` with that open id and token; whether
// it was answered.
bool GameLogin(lbtest::LocalServerProcess& server, uint8_t platform, const std::string& id, const std::string& token) {
  // Each login opens its own connection, so no answer left over from an earlier login can be taken
  // for this one's.
  nettest::RawClient client(server.GamePort());
  MessageRecord login = nettest::Request(101);
  login.head.platform = platform;
  // Bounded by the size of the field, an overlong id is cut and still terminated. The "%s" keeps a
  // percent sign in the text from being read as a format.
  std::snprintf(login.head.openId, sizeof login.head.openId, "%s", id.c_str());
  std::snprintf(login.head.openKey, sizeof login.head.openKey, "%s", token.c_str());
  client.Send(nettest::Frame(login));
  MessageRecord answer;
  // An answer of whatever content counts. The server's verdict on the token is not read from it;
  // callers look for that in the log.
  return client.Receive(answer);
}

bool GameLoginSays(lbtest::LocalServerProcess& server, const std::string& id, const std::string& token,
                   const std::string& want) {
  // 5 is the platform number the server logs as a guest, the same number the tests send as the
  // flag of getlogin_info.
  if (!GameLogin(server, 5, id, token)) return false;
  // The word "token" stands directly before the verdict, so a search for "token issued" does not
  // match a line that says "token not issued".
  return server.Output().find("game login of guest " + id + ": token " + want + " by the SDK") !=
         std::string::npos;
}

}  // namespace

TEST(LocalSdkServer, GuestRegistersLogsInGetsItsPfAndTheGameLoginKnowsTheToken) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());

  // Read before the request, so that the server's own clock reading must fall between this and a
  // reading after the reply; the expiry is then checked to a day after that span.
  const int64_t before = Now();
  Reply reg = sdk.Guest("/auth/guest_register/", {{"reqid", RegisterReqid("2166136261")}});
  ASSERT_EQ(reg.status, 200) << server.Output();
  EXPECT_TRUE(reg.enciphered);
  // Asking a JSON value that is not an object for a field throws, so this has to hold before the
  // fields are read.
  ASSERT_TRUE(reg.body.is_object());
  const std::string id = reg.body.value("guestid", "");
  const std::string token = reg.body.value("accessToken", "");
  EXPECT_TRUE(std::regex_match(id, std::regex("g[0-9a-f]{16}"))) << id;
  EXPECT_TRUE(std::regex_match(token, std::regex("gtok_[0-9a-f]{32}"))) << token;
  // The type of the default decides the type read; a plain 0 would fetch the seconds as an int.
  const int64_t expiration = reg.body.value("expiration", int64_t{0});
  EXPECT_GE(expiration, before + 86400);
  EXPECT_LE(expiration, Now() + 86400);

  // The login sends the request id in plain decimal.
  Reply login = sdk.Guest("/auth/guest_login/", {{"reqid", "2166136261"}, {"guestid", id}, {"accessToken", token}});
  ASSERT_EQ(login.status, 200) << server.Output();
  const std::string token2 = login.body.value("accessToken", "");
  EXPECT_EQ(login.body.value("guestid", ""), id);
  EXPECT_TRUE(std::regex_match(token2, std::regex("gtok_[0-9a-f]{32}")));
  // From here on the guest has one valid token, the second. The first is kept to show below that
  // both the SDK side and the game login have dropped it.
  EXPECT_NE(token2, token) << "a login issues a new token";

  Reply info = sdk.Guest("/auth/getlogin_info/", {{"userid", id}, {"accessToken", token2}, {"flag", 5}});
  ASSERT_EQ(info.status, 200);
  EXPECT_EQ(info.body.value("msg", ""), "success");
  EXPECT_EQ(info.body.value("pf", ""), "lb-9528-guest");
  EXPECT_EQ(info.body.value("regChannel", ""), "9528");
  EXPECT_TRUE(std::regex_match(info.body.value("pfKey", ""), std::regex("pfk_[0-9a-f]{32}")));
  // The old token no longer is the guest's.
  Reply stale = sdk.Guest("/auth/getlogin_info/", {{"userid", id}, {"accessToken", token}, {"flag", 5}});
  EXPECT_NE(stale.body.value("msg", ""), "success");

  EXPECT_TRUE(GameLoginSays(server, id, token2, "issued")) << server.Output();
  EXPECT_TRUE(GameLoginSays(server, id, token, "not issued")) << server.Output();

  const std::string out = server.Output();
  // The log gives lengths in place of values: "gtok_" and 32 digits make 37 bytes, and the request
  // id has 10 digits.
  EXPECT_NE(out.find("sdk /auth/guest_register/ sig ok body ok register guest " + id + " token 37 bytes reqid 10 bytes -> 200"),
            std::string::npos)
      << out;
  for (const std::string& secret : {token, token2, info.body.value("pfKey", "x"), std::string("2166136261")})
    EXPECT_EQ(out.find(secret), std::string::npos) << "a secret in the log";
}

TEST(LocalSdkServer, AGuestIdIsKeptWithItsRequestId) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());
  Reply reg = sdk.Guest("/auth/guest_register/", {{"reqid", RegisterReqid("42")}});
  const std::string id = reg.body.value("guestid", "");
  ASSERT_FALSE(id.empty());

  // Another installation's request id cannot take the id over.
  EXPECT_EQ(sdk.Guest("/auth/guest_login/", {{"reqid", "43"}, {"guestid", id}}).status, 403);
  // Also shows that the refused attempt before it left the binding alone: 42 still opens the id
  // after 43 was turned away.
  EXPECT_EQ(sdk.Guest("/auth/guest_login/", {{"reqid", "42"}, {"guestid", id}}).status, 200);

  // An id from before the server started is adopted, then held to its id.
  Reply adopted = sdk.Guest("/auth/guest_login/", {{"reqid", "7"}, {"guestid", "g00112233445566ff"}});
  EXPECT_EQ(adopted.status, 200);
  EXPECT_EQ(adopted.body.value("guestid", ""), "g00112233445566ff");
  // The adoption bound the id to request id 7, so 8 is now refused just as for an id registered
  // here.
  EXPECT_EQ(sdk.Guest("/auth/guest_login/", {{"reqid", "8"}, {"guestid", "g00112233445566ff"}}).status, 403);
  EXPECT_NE(server.Output().find("sdk guest g00112233445566ff unknown here: adopted"), std::string::npos);
}

// The notice path answers by the application id the request is signed
// for: the notice service's brings the notices, a platform's the ads. Their
// times are the server's clock, their pictures its own and listed with the
// digests of the served files.
TEST(LocalSdkServer, NoticesAdvertisementsAndPushReportsGetTheirAnswers) {
  lbtest::LocalServerProcess server({"--sdk-notices"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());
  const int64_t before = Now();
  // Two application ids are in play: the request is signed for the notice service, while the body
  // names the game's, which is the one the reply must repeat.
  const Reply notice = sdk.Post("/notice/gather_data/", {{"os", 2}, {"appid", "G_" + Info("LumoAppID")}},
                                Info("SdkNoticeAppID"), Info("SdkNoticeKey"));
  const Reply ad = sdk.Post("/notice/gather_data/", {{"adVersion", 1}}, "G_" + Info("LumoAppID"), Info("LumoAppKey"));
  const Reply push = sdk.Post("/push/", {{"62", "20005"}}, "", "");  // the push endpoint is not signed
  for (const Reply& r : {notice, ad, push}) EXPECT_EQ(r.status, 200) << server.Output();
  // The outer parentheses keep the preprocessor from splitting the braced value at its commas into
  // extra macro arguments.
  EXPECT_EQ(push.body, (Json{{"ret", 0}, {"msg", "success"}}));
  EXPECT_NE(server.Output().find("sdk /push/ sig none body ok empty success -> 200"), std::string::npos);

  EXPECT_EQ(notice.body.value("ret", -1), 0);
  EXPECT_EQ(notice.body.value("appid", ""), "G_" + Info("LumoAppID")) << "the report's own";
  const int64_t sendTime = notice.body.value("sendTime", int64_t{0});
  EXPECT_GE(sendTime, before);
  EXPECT_LE(sendTime, Now());
  // Keyed by message id, so a notice sent twice would count once, and the expected six means six
  // different ids.
  std::map<std::string, Json> notices;
  for (const Json& n : notice.body["list"]) notices[n.value("msgid", "")] = n;
  EXPECT_EQ(notices.size(), 6u);
  for (const auto& [id, n] : notices) {
    EXPECT_EQ(n.value("scene", ""), "12") << id;
    ASSERT_TRUE(n["beginTime"].is_string() && n["endTime"].is_string()) << id << ": texts, as the service sends them";
    // Judged against the send time in the reply, not the test's clock, so both sides of the
    // comparison come from the server. The check below works both ways: n_ended must be over and
    // no other notice may be.
    const bool ended = std::stoll(n["endTime"].get<std::string>()) < sendTime;
    EXPECT_EQ(ended, id == "n_ended") << id;
  }
  EXPECT_EQ(notice.body["invalidMsgid"], (Json::array({Json{{"invalidMsgid", "n_withdrawn"}}})));
  const Json picture = notices["n_picture"]["picUrlList"][0];
  EXPECT_EQ(picture.value("screenDir", 0), 2);

  // Every picture named is served, and is what its digest says.
  std::vector<Json> pictures = {picture};
  for (const Json& a : ad.body["adInfoList"]) pictures.push_back(a);
  // One picture from the notice and three from the advertisements.
  ASSERT_EQ(pictures.size(), 4u);
  httplib::Client http("127.0.0.1", server.HttpPort());
  const std::string own = server.HttpBase();
  for (const Json& p : pictures) {
    const std::string url = p.value("picUrl", "");
    // A reverse search limited to position 0 is a test for a prefix: the picture's address must
    // begin with the server's own base.
    ASSERT_EQ(url.rfind(own, 0), 0u) << url;
    // The base is taken to end in a slash; cutting it off removes that slash, so one is put back
    // to form the path.
    auto got = http.Get("/" + url.substr(own.size()));
    ASSERT_TRUE(got && got->status == 200) << url;
    EXPECT_EQ(Md5Hex(got->body), p.value("hashValue", "")) << url;
  }
  EXPECT_EQ(ad.body["adPosList"][0], (Json{{"posid", "1"}, {"pLooptime", 2}, {"adids", {"1", "2", "3"}}}));
  EXPECT_EQ(ad.body["adPosList"][1].value("posid", ""), "3");
  EXPECT_NE(server.Output().find("body ok notices 6 withdrawn 1 for G_"), std::string::npos) << server.Output();
  EXPECT_NE(server.Output().find("body ok ads 3 positions 2 -> 200"), std::string::npos) << server.Output();
}

TEST(LocalSdkServer, BadSignaturesBodiesAndFieldsGet400WithALogLine) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());
  const std::string guest = "G_" + Info("LumoAppID");
  const std::string key = Info("LumoAppKey");
  const std::string bodyKey = Info("SdkBodyKey");
  // The requests go out while this table is being filled, in the order of its rows. Each row
  // breaks one thing: the old timestamp is correctly signed, so its age is what refuses it, and
  // the raw bodies carry a good signature, so the check of the body is reached.
  struct Case {
    const char* what;
    Reply reply;
    const char* line;
  } cases[] = {
      {"signed with another key", sdk.Post("/auth/guest_register/", Json::object(), guest, key + "x"),
       "sig bad body ok refused: bad signature"},
      {"a timestamp 301 s old", sdk.Post("/auth/guest_register/", Json::object(), guest, key, Now() - 301),
       "sig bad"},
      {"an unknown application id", sdk.Post("/auth/guest_register/", Json::object(), "nobody", key), "sig bad"},
      {"a plain body", sdk.Post("/auth/guest_register/", {}, guest, key, 0, std::string("{}")),
       "sig ok body bad refused: body does not decipher to JSON"},
      {"an enciphered array", sdk.Post("/auth/guest_register/", {}, guest, key, 0, Encipher("[1]", bodyKey)),
       "body bad"},
      {"an enciphered text that is not JSON", sdk.Post("/auth/guest_register/", {}, guest, key, 0, Encipher("{", bodyKey)),
       "body bad"},
      {"a request id that does not decipher", sdk.Guest("/auth/guest_register/", {{"reqid", "00ff"}}),
       "register: reqid does not decipher"},
      {"a request id of letters", sdk.Guest("/auth/guest_register/", {{"reqid", RegisterReqid("12ab")}}),
       "register: reqid does not decipher"},
      {"a guest id over 64 bytes", sdk.Guest("/auth/guest_login/", {{"guestid", std::string(65, 'g')}}),
       "login: no usable guestid"},
      {"a flag that is no platform", sdk.Guest("/auth/getlogin_info/", {{"flag", "5"}}),
       "getlogin_info: no usable flag"},
  };
  // Read once, after the whole table has been sent, so it holds the lines of all the requests.
  const std::string out = server.Output();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.reply.status, 400);
    EXPECT_TRUE(c.reply.body.is_null());
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

// An NR login outlives a restart of the server: its stored tokens check
// out as issued, its refresh token renews the access token (the old one is
// then no longer the player's), and the game login knows the new one. A
// refresh token not issued here, or one checked under another open id,
// renews and checks nothing. The kept logins are digests, never the
// tokens.
TEST(LocalSdkServer, AStoredNrLoginIsCheckedAndRenewedAfterARestart) {
  // Declared before the server so that it is destroyed after it: the folder must exist as long as
  // the server may write there.
  lbtest::TempDir state;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());
  const std::string appId = Info("NRAppID"), key = Info("NRAppKey");
  httplib::Client nr("127.0.0.1", server.HttpPort());
  auto code = nr.Post("/nr/oauth/code", "appid=" + appId, "application/x-www-form-urlencoded");
  ASSERT_TRUE(code && code->status == 200) << server.Output();
  const Reply first =
      sdk.Post("/auth/nrfirst_login/", {{"code", Json::parse(code->body).value("code", "")}}, appId, key);
  // The code from the sign-on is exchanged once for the open id and both tokens; everything after
  // the restart is checked against these three.
  const std::string openId = first.body.value("openid", ""), access = first.body.value("accessToken", ""),
                    refresh = first.body.value("refreshToken", "");
  ASSERT_FALSE(refresh.empty()) << server.Output();

  // The clients made before are used again afterwards, so the server has to come back on the same
  // port.
  ASSERT_TRUE(server.Restart()) << server.Output();
  // Asks whether a token is valid without renewing it, which "isCheckToken" selects. The default
  // of -9 keeps a reply without "ret" from passing as either the accepting 0 or the refusing -1.
  const auto check = [&](const std::string& who, const std::string& token) {
    return sdk.Post("/auth/nrexpired_login/",
                    {{"userid", who}, {"isCheckToken", "1"}, {"accessToken", token}, {"refreshToken", refresh},
                     {"flag", 1}},
                    appId, key)
        .body.value("ret", -9);
  };
  EXPECT_EQ(check(openId, access), 0) << "the stored login as issued\n" << server.Output();
  EXPECT_EQ(check("nr0123456789abcdef", access), -1) << "under another open id";

  // The same path without "isCheckToken" renews: the refresh token stays as it was and a new
  // access token comes back.
  const Reply renewed = sdk.Post("/auth/nrexpired_login/", {{"refreshToken", refresh}, {"accessToken", access}},
                                 appId, key);
  ASSERT_EQ(renewed.status, 200);
  EXPECT_EQ(renewed.body.value("msg", ""), "success");
  EXPECT_EQ(renewed.body.value("openid", ""), openId);
  EXPECT_EQ(renewed.body.value("refreshToken", ""), refresh);
  const std::string fresh = renewed.body.value("accessToken", "");
  EXPECT_TRUE(std::regex_match(fresh, std::regex("nrat_[0-9a-f]{32}"))) << fresh;
  EXPECT_NE(fresh, access);
  EXPECT_GT(renewed.body.value("expired", 0), 1800) << "the game keeps it for its lifetime less 1800 s";
  EXPECT_EQ(check(openId, access), -1) << "the access token it replaced";
  EXPECT_EQ(check(openId, fresh), 0);
  const Reply stranger = sdk.Post("/auth/nrexpired_login/", {{"refreshToken", "nrrt_" + std::string(32, '0')}},
                                  appId, key);
  // The default is 0 here, so a reply that lacks "ret" fails instead of looking like a refusal.
  EXPECT_EQ(stranger.body.value("ret", 0), -1);
  EXPECT_FALSE(stranger.body.contains("accessToken"));

  ASSERT_TRUE(GameLogin(server, 1, openId, fresh));
  // Waits for the line instead of searching the output at once, so the log may arrive a little
  // after the login's answer.
  EXPECT_TRUE(server.WaitFor("game login of nr " + openId + ": token issued by the platform")) << server.Output();

  const std::string kept = lbtest::ReadFile(state.path() + "/nr_logins.json");
  EXPECT_NE(kept.find(openId), std::string::npos) << kept;
  // The output from before the restart is held apart, and the first tokens were issued then, so
  // both halves have to be searched.
  const std::string out = server.Earlier() + server.Output();
  for (const std::string& secret : {access, refresh, fresh}) {
    EXPECT_EQ(kept.find(secret), std::string::npos) << "a token kept as it is";
    EXPECT_EQ(out.find(secret), std::string::npos) << "a token in the log";
  }
}

TEST(LocalSdkServer, AnAskedStatusAnswersTheNextRequestOnItsPathOnly) {
  // The option takes a path with or without the leading "/sdk"; one of each is given here.
  lbtest::LocalServerProcess server({"--sdk-answer", "/auth/guest_register/=403", "--sdk-answer",
                                     "/sdk/auth/guest_login/=500"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  SdkClient sdk(server.HttpPort());
  Reply first = sdk.Guest("/auth/guest_register/", Json::object());
  EXPECT_EQ(first.status, 403);
  EXPECT_FALSE(first.enciphered);
  EXPECT_TRUE(first.body.is_null());
  EXPECT_EQ(sdk.Guest("/auth/guest_login/", {{"guestid", "g1"}}).status, 500);
  // The asked 403 was used up by the first request, so the same request now gets its ordinary
  // answer. The login in between took its own 500 and left this path alone.
  EXPECT_EQ(sdk.Guest("/auth/guest_register/", Json::object()).status, 200);
  // The signature and the body are still judged and logged before the asked status is given.
  EXPECT_NE(server.Output().find("sdk /auth/guest_register/ sig ok body ok answered as asked -> 403"),
            std::string::npos);
}

// The Lumo stand-in's sign-on: tokens for the stand-in Lumo app, the
// owner of a token, and the SDK server's and the game login's check that
// a Lumo token was issued here.
TEST(LocalSdkServer, LumoTokensAreIssuedNamedAndCheckedOnlyAsIssued) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  httplib::Client lumo("127.0.0.1", server.HttpPort());
  // Gives null unless the sign-on answers 200, so one check that the result is an object covers a
  // lost connection and a refusal alike.
  auto grant = [&](const std::string& appId) {
    auto res = lumo.Post("/lumo/sso/authorize", "app_id=" + appId + "&scope=all", "application/x-www-form-urlencoded");
    return res && res->status == 200 ? Json::parse(res->body, nullptr, false) : Json();
  };
  // Granted in the order written: the first two for the same application, the third for another,
  // which gives both a repeated and a differing open id to compare.
  const Json first = grant("100000001"), again = grant("100000001"), other = grant("100000002");
  ASSERT_TRUE(first.is_object()) << server.Output();
  const std::string openId = first.value("openid", "");
  const std::string access = first.value("access_token", "");
  EXPECT_TRUE(std::regex_match(openId, std::regex("lumo[0-9a-f]{16}"))) << openId;
  EXPECT_EQ(again.value("openid", ""), openId) << "one open id per app and account";
  EXPECT_NE(other.value("openid", ""), openId);
  EXPECT_NE(again.value("access_token", ""), access);
  // The lifetime is sent as text; reading it with a string default would throw if it were a
  // number. It is 90 days of 86400 seconds.
  EXPECT_EQ(first.value("expires_in", ""), "7776000");
  auto bad = lumo.Post("/lumo/sso/authorize", "app_id=../x&scope=all", "application/x-www-form-urlencoded");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  auto me = lumo.Get("/lumo/oauth2.0/m_me?access_token=" + access);
  ASSERT_TRUE(me);
  // Compared as a whole, so the spaces inside the parentheses and the order of the two fields are
  // part of what is checked.
  EXPECT_EQ(me->body, "callback( {\"client_id\":\"100000001\",\"openid\":\"" + openId + "\"} );");
  auto unknown = lumo.Get("/lumo/oauth2.0/m_me?access_token=lumoat_x");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->body.find("openid"), std::string::npos);

  SdkClient sdk(server.HttpPort());
  // The access token and the pay token are both accepted as proof of the login; an unknown token
  // and an empty one are not.
  const struct {
    std::string token;
    bool accepted;
  } checks[] = {{access, true}, {first.value("pay_token", ""), true}, {"lumoat_forged", false}, {"", false}};
  for (const auto& c : checks) {
    SCOPED_TRACE(c.token);
    Reply info = sdk.Guest("/auth/getlogin_info/", {{"userid", openId}, {"accessToken", c.token}, {"flag", 2}});
    // A refused token also gets status 200; the verdict is in "msg", which is why the status alone
    // says nothing about acceptance.
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(info.body.value("msg", "") == "success", c.accepted);
  }
  // The token is genuine but belongs to the open id of the first application, so what is tested is
  // the pairing of the two.
  Reply elsewhere = sdk.Guest("/auth/getlogin_info/", {{"userid", other.value("openid", "")}, {"accessToken", access}, {"flag", 2}});
  EXPECT_NE(elsewhere.body.value("msg", ""), "success") << "another player's token";

  // The second text is made a std::string explicitly because both pairs must have the same type
  // for the list to be deduced.
  for (const auto& [token, want] : {std::pair{access, "issued"}, std::pair{std::string("lumoat_forged"), "not issued"}}) {
    // The login is answered for the unknown token too; the difference between the two is looked
    // for in the log line.
    ASSERT_TRUE(GameLogin(server, 2, openId, token));
    EXPECT_NE(server.Output().find("game login of lumo " + openId + ": token " + want + " by the platform"),
              std::string::npos)
        << server.Output();
  }
  const std::string out = server.Output();
  EXPECT_NE(out.find("lumo POST /lumo/sso/authorize"), std::string::npos) << out;
  for (const std::string& secret : {access, first.value("pay_token", "x"), first.value("encrytoken", "x")})
    EXPECT_EQ(out.find(secret), std::string::npos) << "a secret in the log";
}
