// The Lumo platform's sign-on, as far as the stand-in Lumo app and the
// game's Lumo SDK reach it:
//   POST /lumo/sso/authorize (form app_id, scope): the account signed in
//     on the Lumo app (the first of DIR/lumo_accounts.txt) grants the app
//     an open id ("lumo" + 16 hex digits, one per app id and account), an
//     access token, a pay token and an encrypted token, all for 7776000 s;
//   GET /lumo/oauth2.0/m_me (access_token): the owner of a token the
//     platform issued, wrapped as the platform wraps it,
//     "callback( {"client_id":..,"openid":..} );", else an error in the
//     same wrapper.
// The SDK server's Lumo login check and the game login of platform 2 ask
// LumoIssuedToken.
//
// One "lumo <METHOD> <path> ..." line per request; tokens as lengths.
#include <algorithm>
#include <openssl/evp.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

constexpr int64_t kLifetimeSeconds = 7776000;
constexpr size_t kMaxAccountsBytes = 64u << 10;
constexpr size_t kMaxTokenBytes = 512;
// Grants kept at most; the oldest goes first.
constexpr size_t kMaxGrants = 256;

struct Grant {
  std::string appId, openId, access, pay, encrypted;
  int64_t expires = 0;
};

struct SsoState {
  std::mutex mutex;
  std::mt19937_64 rng{std::random_device{}()};
  std::vector<Grant> grants;
};

SsoState& Sso() {
  static SsoState state;
  return state;
}

// The accounts of the file, in order; empty when it has none.
std::vector<std::string> Accounts(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > kMaxAccountsBytes) return out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, name;
    if (!(words >> word) || word != "account" || !(words >> name)) continue;
    out.push_back(name);
  }
  return out;
}

// The same account keeps the same open id in an app, run after run.
std::string OpenIdOf(const std::string& appId, const std::string& account) {
  const std::string text = appId + "/" + account;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  static const char* d = "0123456789abcdef";
  std::string out = "lumo";
  for (unsigned int i = 0; i < 8 && i < size; ++i) {
    out += d[digest[i] >> 4];
    out += d[digest[i] & 15];
  }
  return out;
}

void Authorize(const std::string& dataDir, const httplib::Request& req, httplib::Response& res) {
  const std::string line = DescribeLumoRequest(req);
  const std::string appId = req.get_param_value("app_id");
  if (!IsPlatformAppId(appId)) {
    res.status = 400;
    lb::Log("localserver: %s: no usable app_id -> 400\n", line.c_str());
    return;
  }
  LumoGrantTokens t;
  std::string why;
  if (!IssueLumoGrant(dataDir, appId, &t, &why)) {
    res.status = 403;
    lb::Log("localserver: %s: %s -> 403\n", line.c_str(), why.c_str());
    return;
  }
  res.set_content(Json{{"openid", t.openId},
                       {"access_token", t.access},
                       {"pay_token", t.pay},
                       {"encrytoken", t.encrypted},
                       {"expires_in", std::to_string(t.lifetime)}}
                      .dump(),
                  "application/json");
  lb::Log("localserver: %s: app %s account %s: openid %s access %zu bytes pay %zu bytes encrypted %zu bytes -> 200\n",
          line.c_str(), appId.c_str(), t.account.c_str(), t.openId.c_str(), t.access.size(), t.pay.size(),
          t.encrypted.size());
}

void Me(const httplib::Request& req, httplib::Response& res) {
  const std::string line = DescribeLumoRequest(req);
  const std::string token = req.get_param_value("access_token");
  SsoState& s = Sso();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const Grant& g : s.grants) {
    if (!token.empty() && token.size() <= kMaxTokenBytes && g.access == token && g.expires >= PlatformNow()) {
      res.set_content("callback( " + Json{{"client_id", g.appId}, {"openid", g.openId}}.dump() + " );",
                      "text/plain");
      lb::Log("localserver: %s: token of %s\n", line.c_str(), g.openId.c_str());
      return;
    }
  }
  res.set_content(R"(callback( {"error":100016,"error_description":"access token check failed"} );)", "text/plain");
  lb::Log("localserver: %s: token not issued\n", line.c_str());
}

}  // namespace

void AddLumoSsoAnswers(httplib::Server& server, const std::string& dataDir) {
  server.Post("/lumo/sso/authorize", [dataDir](const httplib::Request& req, httplib::Response& res) {
    Authorize(dataDir, req, res);
  });
  server.Get("/lumo/oauth2.0/m_me", &Me);
}

bool IssueLumoGrant(const std::string& dataDir, const std::string& appId, LumoGrantTokens* out, std::string* why,
                    const std::string& account) {
  if (!IsPlatformAppId(appId)) {
    *why = "no usable app id";
    return false;
  }
  std::vector<std::string> accounts = Accounts(dataDir + "/lumo_accounts.txt");
  if (accounts.empty()) {
    *why = "no account in lumo_accounts.txt";
    return false;
  }
  if (!account.empty()) {
    // The account a player signed in with on the page.
    if (std::find(accounts.begin(), accounts.end(), account) == accounts.end()) {
      *why = "no such account in lumo_accounts.txt";
      return false;
    }
    accounts = {account};
  }
  SsoState& s = Sso();
  std::lock_guard<std::mutex> lock(s.mutex);
  Grant g;
  g.appId = appId;
  g.openId = OpenIdOf(appId, accounts.front());
  g.access = "lumoat_" + RandomHex(s.rng, 32);
  g.pay = "lumopt_" + RandomHex(s.rng, 32);
  g.encrypted = "lumoet_" + RandomHex(s.rng, 32);
  for (const std::string* secret : {&g.access, &g.pay, &g.encrypted}) NoteIssuedSecret(*secret);
  g.expires = PlatformNow() + kLifetimeSeconds;
  while (s.grants.size() >= kMaxGrants) s.grants.erase(s.grants.begin());
  s.grants.push_back(g);
  *out = LumoGrantTokens{accounts.front(), g.openId, g.access, g.pay, g.encrypted, kLifetimeSeconds};
  return true;
}

bool LumoIssuedToken(const std::string& openId, const std::string& token) {
  if (token.empty() || token.size() > kMaxTokenBytes) return false;
  SsoState& s = Sso();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const Grant& g : s.grants)
    if (g.openId == openId && (g.access == token || g.pay == token) && g.expires >= PlatformNow()) return true;
  return false;
}

}  // namespace localserver

namespace localserver {

std::string LumoAccountOf(const std::string& openId, const std::string& dataDir) {
  std::string appId;
  {
    SsoState& s = Sso();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const Grant& g : s.grants)
      if (g.openId == openId) appId = g.appId;
  }
  if (appId.empty()) return "";
  for (const std::string& account : Accounts(dataDir + "/lumo_accounts.txt"))
    if (OpenIdOf(appId, account) == openId) return account;
  return "";
}

}  // namespace localserver
