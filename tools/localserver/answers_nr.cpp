// The NR platform's stand-in on the HTTP port: the one-use codes the
// stand-in NR app hands the game (POST /nr/oauth/code, form "appid=<id>"
// -> {"code": ...}), the SDK server's exchange of such a code for the NR
// account and its tokens ("/auth/nrfirst_login/"), and the game login's
// check that the token it carries was issued here.
//
// One line per request: "nr <path> ...", codes and tokens as lengths.
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxCodeBytes = 256;
constexpr int64_t kCodeLifetimeSeconds = 300;
constexpr int64_t kAccessLifetimeSeconds = 7200;
// Codes waiting at most; the oldest goes first.
constexpr size_t kMaxWaitingCodes = 64;

struct NrState {
  std::mutex mutex;
  std::mt19937_64 rng{std::random_device{}()};
  std::map<std::string, int64_t> codes;  // code -> when it ends
  std::map<std::string, std::string> accessByOpenId;
};

NrState& Nr() {
  static NrState state;
  return state;
}

void IssueCode(const httplib::Request& req, httplib::Response& res) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string appId = req.get_param_value("appid");
  if (!IsPlatformAppId(appId)) {
    res.status = 400;
    lb::Log("localserver: nr /nr/oauth/code refused: no usable appid -> 400\n");
    return;
  }
  while (s.codes.size() >= kMaxWaitingCodes) s.codes.erase(s.codes.begin());
  const std::string code = "nrc" + RandomHex(s.rng, 29);
  NoteIssuedSecret(code);
  s.codes[code] = PlatformNow() + kCodeLifetimeSeconds;
  res.set_content(Json{{"code", code}}.dump(), "application/json");
  lb::Log("localserver: nr /nr/oauth/code for %s: code %zu bytes -> 200\n", appId.c_str(), code.size());
}

}  // namespace

void AddNrAnswers(httplib::Server& server) { server.Post("/nr/oauth/code", &IssueCode); }

Json NrFirstLoginAnswer(const Json& body, std::string& what) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = body.find("code");
  const std::string code = it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  auto known = code.size() <= kMaxCodeBytes ? s.codes.find(code) : s.codes.end();
  if (known == s.codes.end() || known->second < PlatformNow()) {
    what = "nrfirst_login: code " + std::to_string(code.size()) + " bytes not issued";
    return {{"ret", -1}, {"msg", "code not issued"}};
  }
  // One use: a code is gone once exchanged.
  s.codes.erase(known);
  const std::string openId = "nr" + RandomHex(s.rng, 16);
  const std::string access = "nrat_" + RandomHex(s.rng, 32);
  const std::string refresh = "nrrt_" + RandomHex(s.rng, 32);
  s.accessByOpenId[openId] = access;
  const std::string pfKey = "pfk_" + RandomHex(s.rng, 32);
  for (const std::string* secret : {&access, &refresh, &pfKey}) NoteIssuedSecret(*secret);
  what = "nrfirst_login: code " + std::to_string(code.size()) + " bytes taken, openid " + openId + " access " +
         std::to_string(access.size()) + " bytes refresh " + std::to_string(refresh.size()) + " bytes";
  return {{"ret", 0},           {"msg", "success"},          {"openid", openId},
          {"accessToken", access}, {"refreshToken", refresh}, {"expired", kAccessLifetimeSeconds},
          {"regChannel", "9528"}, {"pf", "lb-9528-nr"},        {"pfKey", pfKey}};
}

bool NrIssuedAccessToken(const std::string& openId, const std::string& token) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.accessByOpenId.find(openId);
  return it != s.accessByOpenId.end() && !token.empty() && it->second == token;
}

int64_t PlatformNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string RandomHex(std::mt19937_64& rng, size_t digits) {
  static const char* d = "0123456789abcdef";
  std::string out;
  while (out.size() < digits) out += d[rng() & 15];
  return out;
}

bool IsPlatformAppId(const std::string& id) {
  constexpr size_t kMaxAppIdBytes = 64;
  if (id.empty() || id.size() > kMaxAppIdBytes) return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace localserver
