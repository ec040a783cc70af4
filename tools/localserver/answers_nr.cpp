// The NR platform's stand-in on the HTTP port: the one-use codes the
// stand-in NR app hands the game (POST /nr/oauth/code, form "appid=<id>"
// -> {"code": ...}), the SDK server's exchange of such a code for the NR
// account and its tokens ("/auth/nrfirst_login/"), the renewal and check
// of a stored NR login ("/auth/nrexpired_login/": a new access token for
// the refresh token issued here, or "ret" 0 for the tokens as they stand),
// and the game login's check that the token it carries was issued here.
//
// The logins issued are kept in STATE/nr_logins.json, so a stored login
// outlives a restart of the server; the file holds the tokens' SHA-256
// digests, never the tokens.
//
// One line per request: "nr <path> ...", codes and tokens as lengths.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxCodeBytes = 256;
constexpr size_t kMaxTokenBytes = 256;
constexpr int64_t kCodeLifetimeSeconds = 300;
constexpr int64_t kAccessLifetimeSeconds = 7200;
// A little longer than the 29 days the game keeps a refresh token.
constexpr int64_t kRefreshLifetimeSeconds = 30 * 86400;
// Codes waiting at most; the oldest goes first.
constexpr size_t kMaxWaitingCodes = 64;
constexpr const char* kLoginsFile = "nr_logins.json";

// An NR login issued here: its tokens' digests and when its refresh token
// ends.
struct NrLogin {
  std::string access, refresh;
  int64_t refreshEnds = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NrLogin, access, refresh, refreshEnds)

struct NrState {
  std::mutex mutex;
  std::mt19937_64 rng{std::random_device{}()};
  std::map<std::string, int64_t> codes;  // code -> when it ends
  std::map<std::string, NrLogin> logins;  // by open id
  std::string path;                       // where the logins are kept; empty: nowhere
};

NrState& Nr() {
  static NrState state;
  return state;
}

std::string Digest(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// Written whole beside the accounts (a new file moved over the old), so a
// kill leaves the old or the new, never half of one. Under the mutex.
void SaveLogins(NrState& s) {
  if (s.path.empty()) return;
  const std::string part = s.path + ".new";
  {
    std::ofstream out(part, std::ios::trunc);
    out << Json(s.logins).dump(1) << "\n";
    if (!out) {
      lb::Log("localserver: nr: %s cannot be written: the logins are kept until the server stops\n", part.c_str());
      return;
    }
  }
  ::chmod(part.c_str(), 0600);
  if (std::rename(part.c_str(), s.path.c_str()) != 0)
    lb::Log("localserver: nr: %s cannot be replaced: the logins are kept until the server stops\n", s.path.c_str());
}

// Issues an access token for the login of `openId` (its refresh token
// stays); the token, noted as a secret.
std::string IssueAccess(NrState& s, const std::string& openId) {
  const std::string access = "nrat_" + RandomHex(s.rng, 32);
  NoteIssuedSecret(access);
  s.logins[openId].access = Digest(access);
  return access;
}

// The open id of the login a refresh token was issued to, still valid;
// empty when none.
std::string RefreshOwner(NrState& s, const std::string& refresh) {
  if (refresh.empty() || refresh.size() > kMaxTokenBytes) return {};
  const std::string digest = Digest(refresh);
  for (const auto& [openId, login] : s.logins)
    if (login.refresh == digest && login.refreshEnds >= PlatformNow()) return openId;
  return {};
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

// What the SDK server answers a login it grants or renews: the account, its
// tokens (the access token's lifetime in seconds) and a new pf key.
Json NrLoginAnswer(NrState& s, const std::string& openId, const std::string& access, const std::string& refresh) {
  const std::string pfKey = "pfk_" + RandomHex(s.rng, 32);
  NoteIssuedSecret(pfKey);
  return {{"ret", 0},           {"msg", "success"},          {"openid", openId},
          {"accessToken", access}, {"refreshToken", refresh}, {"expired", kAccessLifetimeSeconds},
          {"regChannel", "9528"}, {"pf", "lb-9528-nr"},        {"pfKey", pfKey}};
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
  const std::string access = IssueAccess(s, openId);
  const std::string refresh = "nrrt_" + RandomHex(s.rng, 32);
  NoteIssuedSecret(refresh);
  s.logins[openId].refresh = Digest(refresh);
  s.logins[openId].refreshEnds = PlatformNow() + kRefreshLifetimeSeconds;
  SaveLogins(s);
  what = "nrfirst_login: code " + std::to_string(code.size()) + " bytes taken, openid " + openId + " access " +
         std::to_string(access.size()) + " bytes refresh " + std::to_string(refresh.size()) + " bytes";
  return NrLoginAnswer(s, openId, access, refresh);
}

Json NrExpiredLoginAnswer(const Json& body, std::string& what) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto text = [&body](const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string refresh = text("refreshToken"), access = text("accessToken"), userid = text("userid");
  const bool check = text("isCheckToken") == "1";
  const std::string openId = RefreshOwner(s, refresh);
  const std::string tokens =
      " refresh " + std::to_string(refresh.size()) + " bytes access " + std::to_string(access.size()) + " bytes";
  // A check names its login; a renewal is the refresh token's alone.
  if (openId.empty() || (!userid.empty() && userid != openId)) {
    what = std::string("nrexpired_login: ") + (check ? "check" : "renewal") + " of " +
           (userid.empty() ? std::string("no open id") : userid) + tokens + ": not issued";
    return {{"ret", -1}, {"msg", "token not issued"}};
  }
  if (check) {
    const bool current = !access.empty() && access.size() <= kMaxTokenBytes && s.logins[openId].access == Digest(access);
    what = "nrexpired_login: check of " + openId + tokens + (current ? ": as issued" : ": access not issued");
    if (!current) return {{"ret", -1}, {"msg", "token not issued"}};
    return {{"ret", 0}, {"msg", "success"}};
  }
  const std::string renewed = IssueAccess(s, openId);
  SaveLogins(s);
  what = "nrexpired_login: renewal of " + openId + tokens + ": access " + std::to_string(renewed.size()) +
         " bytes issued";
  return NrLoginAnswer(s, openId, renewed, refresh);
}

bool NrIssuedAccessToken(const std::string& openId, const std::string& token) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.logins.find(openId);
  return it != s.logins.end() && !token.empty() && token.size() <= kMaxTokenBytes &&
         it->second.access == Digest(token);
}

bool KeepNrLoginsIn(const std::string& stateDir) {
  NrState& s = Nr();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.path = stateDir + "/" + kLoginsFile;
  std::ifstream in(s.path);
  if (!in) return true;
  const Json kept = Json::parse(in, nullptr, false);
  try {
    if (!kept.is_discarded()) {
      kept.get_to(s.logins);
      lb::Log("localserver: nr: %zu logins kept in %s\n", s.logins.size(), s.path.c_str());
      return true;
    }
  } catch (const Json::exception&) {
  }
  s.logins.clear();
  // Never overwritten unread: set aside, as a damaged account file is.
  const std::string aside = s.path + ".damaged-" + std::to_string(PlatformNow());
  const bool moved = std::rename(s.path.c_str(), aside.c_str()) == 0;
  lb::Log("localserver: nr: %s cannot be read%s\n", s.path.c_str(),
          moved ? (": moved to " + aside + "; no NR login is kept").c_str() : "");
  return moved;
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
