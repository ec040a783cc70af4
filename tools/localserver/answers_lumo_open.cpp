// The Lumo platform's open API for a logged-in player, as far as the
// game's Lumo SDK calls it:
//   GET|POST /lumo/<path> for the SDK's thirteen calls: the user's
//     nickname (the account's name in DIR/lumo_accounts.txt) for
//     "user/get_simple_userinfo", {"ret":0} for the others;
//   POST /lumo/user/set_user_face (multipart, the picture under "picture"):
//     logged with its kind, size in bytes and pixels, answered {"ret":0};
//   GET /lumo/open/mobile/sendstory/sdk_sendstory_v1.3.html: the story
//     page, which at once sends the game to its result address
//     "karvane<app id>://sendStory?success" (the outcome word is set by
//     --lumo-story success|cancel|fail|none; none leaves the word out).
// Only tokens the sign-on stand-in issued are taken, on the open id they
// were issued to; anything else, the account calls under /lumo/api/
// included (the stand-in issues no session keys), is answered
// {"ret":100014,"msg":"access token check failed"}.
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/picture_codec.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

constexpr const char* kRefusal = R"({"ret":100014,"msg":"access token check failed"})";

const char* const kPaths[] = {
    "user/get_simple_userinfo", "photo/list_album",   "photo/list_photo",          "share/add_share",
    "photo/upload_pic",         "photo/add_album",    "blog/add_one_blog",         "user/check_page_fans",
    "shuoshuo/add_topic",       "user/get_vip_info",  "user/get_vip_rich_info",    "friends/match_nick_tips_brume",
    "friends/get_intimate_friends_brume"};

std::string gStoryOutcome = "success";

// A text parameter of the query, the form or the multipart body.
std::string Param(const httplib::Request& req, const char* name) {
  if (req.has_param(name)) return req.get_param_value(name);
  if (req.has_file(name)) return req.get_file_value(name).content;
  return "";
}

// The open id of a request whose token the platform issued; empty if none.
std::string Caller(const httplib::Request& req) {
  const std::string openId = Param(req, "openid");
  return !openId.empty() && LumoIssuedToken(openId, Param(req, "access_token")) ? openId : std::string();
}

bool Refuse(const httplib::Request& req, httplib::Response& res, const std::string& line) {
  if (!Caller(req).empty()) return false;
  lb::Log("localserver: %s: token not issued -> ret 100014\n", line.c_str());
  res.set_content(kRefusal, "application/json");
  return true;
}

void Call(const std::string& path, const std::string& dataDir, const httplib::Request& req, httplib::Response& res) {
  const std::string line = DescribeLumoRequest(req);
  if (Refuse(req, res, line)) return;
  if (path == "user/get_simple_userinfo") {
    const std::string nick = LumoAccountOf(Caller(req), dataDir);
    lb::Log("localserver: %s: nickname %s\n", line.c_str(), nick.c_str());
    res.set_content(Json{{"ret", 0}, {"msg", ""}, {"nickname", nick}}.dump(), "application/json");
    return;
  }
  lb::Log("localserver: %s\n", line.c_str());
  res.set_content(R"({"ret":0})", "application/json");
}

void SetUserFace(const httplib::Request& req, httplib::Response& res) {
  const std::string line = "lumo POST /lumo/user/set_user_face";
  if (Refuse(req, res, line)) return;
  if (!req.has_file("picture")) {
    lb::Log("localserver: %s: no picture -> ret -1\n", line.c_str());
    res.set_content(R"({"ret":-1,"msg":"no picture"})", "application/json");
    return;
  }
  const std::string& bytes = req.get_file_value("picture").content;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const bool png = bytes.size() >= 4 && bytes.compare(1, 3, "PNG") == 0;
  const bool jpeg = bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8;
  std::optional<lb::picture::Rgba> picture = lb::picture::Decode(data, bytes.size(), 4096ull * 4096ull);
  if ((!png && !jpeg) || !picture) {
    lb::Log("localserver: %s: %zu bytes that are no picture -> ret -1\n", line.c_str(), bytes.size());
    res.set_content(R"({"ret":-1,"msg":"not a picture"})", "application/json");
    return;
  }
  lb::Log("localserver: %s picture %s %zu bytes %dx%d\n", line.c_str(), png ? "png" : "jpeg", bytes.size(),
          picture->width, picture->height);
  res.set_content(R"({"ret":0,"msg":""})", "application/json");
}

void StoryPage(const httplib::Request& req, httplib::Response& res) {
  const std::string line = DescribeLumoRequest(req);
  if (Refuse(req, res, line)) return;
  const std::string appId = Param(req, "oauth_consumer_key");
  if (!IsPlatformAppId(appId)) {
    lb::Log("localserver: %s: no usable app id -> 400\n", line.c_str());
    res.status = 400;
    return;
  }
  const std::string target =
      "karvane" + appId + "://sendStory" + (gStoryOutcome == "none" ? std::string("?") : "?" + gStoryOutcome);
  lb::Log("localserver: %s: title %s receiver %s -> %s\n", line.c_str(), Param(req, "title").c_str(),
          Param(req, "receiver").c_str(), target.c_str());
  res.status = 302;
  res.set_header("Location", target);
}

}  // namespace

bool SetLumoStoryOutcome(const std::string& outcome) {
  if (outcome != "success" && outcome != "cancel" && outcome != "fail" && outcome != "none") return false;
  gStoryOutcome = outcome;
  return true;
}

void AddLumoOpenAnswers(httplib::Server& server, const std::string& dataDir) {
  for (const char* path : kPaths) {
    const std::string p = path;
    auto answer = [p, dataDir](const httplib::Request& req, httplib::Response& res) { Call(p, dataDir, req, res); };
    server.Get("/lumo/" + p, answer);
    server.Post("/lumo/" + p, answer);
    auto account = [](const httplib::Request& req, httplib::Response& res) {
      lb::Log("localserver: %s: no session keys are issued -> ret 100014\n", DescribeLumoRequest(req).c_str());
      res.set_content(kRefusal, "application/json");
    };
    server.Get("/lumo/api/" + p, account);
    server.Post("/lumo/api/" + p, account);
  }
  server.Post("/lumo/user/set_user_face", &SetUserFace);
  server.Post("/lumo/api/user/set_user_face", [](const httplib::Request& req, httplib::Response& res) {
    lb::Log("localserver: lumo POST /lumo/api/user/set_user_face: no session keys are issued -> ret 100014\n");
    (void)req;
    res.set_content(kRefusal, "application/json");
  });
  server.Get("/lumo/open/mobile/sendstory/sdk_sendstory_v1.3.html", &StoryPage);
}

}  // namespace localserver
