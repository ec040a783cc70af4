// The Lumo platform's OAuth page, as the game's web login meets it:
//   GET /lumo/oauth2.0/m_authorize (response_type "token", client_id,
//     redirect_uri, state, ...) checks its parameters and, by default,
//     grants the first account of DIR/lumo_accounts.txt (the same tokens
//     as the sign-on stand-in) with a 302 to
//     "<redirect_uri>#access_token=..&openid=..&expires_in=7776000&state=..".
//     A browser's page ("browser" 1, with "token_key" and "serial") gets
//     its token XOR-encoded with the token key, and the serial back.
// --lumo-page picks another answer for the in-app page: "deny" (an error
// redirect), "cancel" ("karvane<app id>://cancel"), "browser" (the page
// asks for the browser, "auth://browser?fall_to_wv=1"; the page asked
// again with "browser_error" 1 then grants as by default) or "page" (the
// login page itself: a form of account, password and "Allow"):
//   POST /lumo/oauth2.0/m_login (account, password, allow, and the page's
//     client_id, redirect_uri, state): a listed account with a password
//     given gets a 303 back to m_authorize with a one-use "code", which
//     grants that account as the default answer does (a code used twice,
//     or unknown, is refused). The stand-in checks no password: it only
//     needs one typed. A refusal shows the page again with its reason.
//
// One "lumo GET /lumo/oauth2.0/m_authorize ..." line per request; tokens
// and keys as lengths.
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include <httplib.h>

#include "platform/log.h"
#include "platform/strings.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

enum class Page { kGrant, kDeny, kCancel, kBrowser, kPage };
std::atomic<Page> gPage{Page::kGrant};

constexpr size_t kMaxParamBytes = 512;
constexpr size_t kMaxCodes = 64;
constexpr int64_t kCodeSeconds = 300;

// The codes the login form gave out, each good for one authorization.
struct Code {
  std::string appId, account, redirect, state;
  std::chrono::steady_clock::time_point expires;
};
struct Codes {
  std::mutex mutex;
  std::map<std::string, Code> byValue;
  std::mt19937_64 rng{std::random_device{}()};
};
Codes& IssuedCodes() {
  static Codes c;
  return c;
}

}  // namespace

namespace {

// Whether DIR/lumo_accounts.txt lists the account ("account <name>" lines).
bool Listed(const std::string& dataDir, const std::string& account) {
  std::ifstream in(dataDir + "/lumo_accounts.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "account " + account) return true;
  }
  return false;
}

// The login page: the app's request rides along in hidden fields.
std::string LoginPage(const std::string& appId, const std::string& redirect, const std::string& state,
                      const std::string& problem) {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Lumo sign-in</title><style>"
      "body { margin: 0; background-color: #f2f5f9; color: #1f2d3d; font-size: 18px; }"
      ".head { background-color: #1aad6e; color: #ffffff; padding: 10px 24px; font-size: 24px; }"
      ".form { margin: 16px 24px; padding: 12px 20px; background-color: #ffffff; border: 1px solid #cfd8e3; }"
      ".problem { color: #c0392b; }"
      "button { background-color: #1aad6e; color: #ffffff; font-size: 20px; padding: 6px 36px; border: 1px solid #138a57; }"
      "</style></head><body><div class=\"head\">Lumo sign-in</div><div class=\"form\">"
      "<p>Lanebeat asks to sign in with your Lumo account.</p>";
  if (!problem.empty()) html += "<p class=\"problem\">" + lb::EscapeHtml(problem) + "</p>";
  html += "<form method=\"post\" action=\"/lumo/oauth2.0/m_login\">"
          "<input type=\"hidden\" name=\"client_id\" value=\"" + lb::EscapeHtml(appId) + "\">"
          "<input type=\"hidden\" name=\"redirect_uri\" value=\"" + lb::EscapeHtml(redirect) + "\">"
          "<input type=\"hidden\" name=\"state\" value=\"" + lb::EscapeHtml(state) + "\">"
          "<p>Account <input type=\"text\" name=\"account\"></p>"
          "<p>Password <input type=\"password\" name=\"password\"></p>"
          "<p><button type=\"submit\" name=\"allow\" value=\"1\">Allow</button></p>"
          "</form><noscript><p>This page needs no scripts.</p></noscript></div></body></html>";
  return html;
}

// The token as the browser road carries it: each character XOR the
// repeating key, two hex digits a byte (the SDK's own transform for ASCII).
std::string Guard(const std::string& token, const std::string& key) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < token.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(token[i] ^ key[i % key.size()]);
    out += d[x >> 4];
    out += d[x & 15];
  }
  return out;
}

bool PlainParam(const std::string& value) {
  if (value.empty() || value.size() > kMaxParamBytes) return false;
  for (char c : value)
    if (static_cast<unsigned char>(c) < 0x21 || c == '#' || c == '&' || c == '?') return false;
  return true;
}

bool HexKey(const std::string& key) {
  if (key.size() < 2 || key.size() > 16) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void Authorize(const std::string& dataDir, const httplib::Request& req, httplib::Response& res) {
  const std::string line = DescribeLumoRequest(req);
  const std::string appId = req.get_param_value("client_id");
  const std::string redirect = req.get_param_value("redirect_uri");
  const std::string state = req.get_param_value("state");
  const bool browser = req.get_param_value("browser") == "1";
  const std::string ownScheme = "karvane" + appId + "://";
  auto refuse = [&](const char* why) {
    res.status = 400;
    res.set_content(std::string("<html><head><title>Sign-in failed</title></head><body>") + why + "</body></html>",
                    "text/html; charset=utf-8");
    lb::Log("localserver: %s: %s -> 400\n", line.c_str(), why);
  };
  if (req.get_param_value("response_type") != "token") return refuse("response_type is not token");
  if (!IsPlatformAppId(appId)) return refuse("no usable client_id");
  if (!PlainParam(state)) return refuse("no usable state");
  const bool inApp = redirect.rfind("auth://", 0) == 0 && !browser;
  const bool own = redirect.rfind(ownScheme, 0) == 0 && browser;
  if ((!inApp && !own) || !PlainParam(redirect)) return refuse("redirect_uri is neither the page's nor the app's");
  const std::string key = req.get_param_value("token_key");
  const std::string serial = req.get_param_value("serial");
  if (browser && (!HexKey(key) || !PlainParam(serial))) return refuse("a browser page without its token key or serial");

  // A code from the login form: used once, for the request it was made for.
  std::string account;
  if (req.has_param("code")) {
    Codes& codes = IssuedCodes();
    std::lock_guard<std::mutex> lock(codes.mutex);
    auto it = codes.byValue.find(req.get_param_value("code"));
    const bool good = it != codes.byValue.end() && it->second.appId == appId && it->second.redirect == redirect &&
                      it->second.state == state && std::chrono::steady_clock::now() < it->second.expires;
    if (it != codes.byValue.end()) {
      account = it->second.account;
      codes.byValue.erase(it);
    }
    if (!good) return refuse("the code is unknown or was used");
  }
  const Page answer = !account.empty() ? Page::kGrant
                      : inApp && req.get_param_value("browser_error") != "1" ? gPage.load()
                                                                              : Page::kGrant;
  std::string to;
  if (answer == Page::kPage) {
    res.set_content(LoginPage(appId, redirect, state, ""), "text/html; charset=utf-8");
    lb::Log("localserver: %s: the page waits for the player -> 200\n", line.c_str());
    return;
  }
  if (answer == Page::kDeny) {
    to = redirect + "#error=access_denied&error_description=denied&state=" + state;
    lb::Log("localserver: %s: the player denies -> 302 error\n", line.c_str());
  } else if (answer == Page::kCancel) {
    to = ownScheme + "cancel";
    lb::Log("localserver: %s: the player cancels -> 302 cancel\n", line.c_str());
  } else if (answer == Page::kBrowser) {
    to = "auth://browser?fall_to_wv=1";
    lb::Log("localserver: %s: the page asks for the browser -> 302 browser\n", line.c_str());
  } else {
    LumoGrantTokens grant;
    std::string why;
    if (!IssueLumoGrant(dataDir, appId, &grant, &why, account)) {
      res.status = 403;
      lb::Log("localserver: %s: %s -> 403\n", line.c_str(), why.c_str());
      return;
    }
    const std::string token = browser ? Guard(grant.access, key) : grant.access;
    NoteIssuedSecret(token);
    to = redirect + (browser ? "?" : "#") + "access_token=" + token + "&openid=" + grant.openId +
         "&expires_in=" + std::to_string(grant.lifetime) + "&pay_token=" + grant.pay + "&state=" + state +
         (browser ? "&serial=" + serial : std::string());
    lb::Log("localserver: %s: account %s openid %s access %zu bytes%s -> 302\n", line.c_str(), grant.account.c_str(),
            grant.openId.c_str(), grant.access.size(), browser ? " guarded for the browser" : "");
  }
  res.status = 302;
  res.set_header("Location", to);
}

}  // namespace

bool SetLumoPage(const std::string& mode) {
  if (mode == "deny") gPage = Page::kDeny;
  else if (mode == "cancel") gPage = Page::kCancel;
  else if (mode == "browser") gPage = Page::kBrowser;
  else if (mode == "page") gPage = Page::kPage;
  else return false;
  return true;
}

namespace {

// The login form sent: the password is checked for presence only, and
// never logged.
void Login(const std::string& dataDir, const httplib::Request& req, httplib::Response& res) {
  const std::string appId = req.get_param_value("client_id");
  const std::string redirect = req.get_param_value("redirect_uri");
  const std::string state = req.get_param_value("state");
  const std::string account = req.get_param_value("account");
  const bool password = !req.get_param_value("password").empty();
  const bool allow = req.get_param_value("allow") == "1";
  auto again = [&](const char* why) {
    res.set_content(LoginPage(appId, redirect, state, why), "text/html; charset=utf-8");
    lb::Log("localserver: lumo POST /lumo/oauth2.0/m_login account \"%s\": %s -> 200 page again\n",
            PlainParam(account) ? account.c_str() : "(unusable)", why);
  };
  if (!IsPlatformAppId(appId) || !PlainParam(state) || !PlainParam(redirect) || redirect.rfind("auth://", 0) != 0) {
    res.status = 400;
    res.set_content("<html><head><title>Sign-in failed</title></head><body>bad request</body></html>",
                    "text/html; charset=utf-8");
    lb::Log("localserver: lumo POST /lumo/oauth2.0/m_login: the page's request is not usable -> 400\n");
    return;
  }
  if (!allow) return again("Press \"Allow\" to sign in.");
  if (!PlainParam(account) || !password) return again("Enter your account and password.");
  if (!Listed(dataDir, account)) return again("The account or password is not right.");
  std::string code;
  {
    Codes& codes = IssuedCodes();
    std::lock_guard<std::mutex> lock(codes.mutex);
    static const char* d = "0123456789abcdef";
    for (int i = 0; i < 24; ++i) code += d[codes.rng() & 15];
    NoteIssuedSecret(code);
    while (codes.byValue.size() >= kMaxCodes) codes.byValue.erase(codes.byValue.begin());
    codes.byValue[code] = Code{appId, account, redirect, state,
                               std::chrono::steady_clock::now() + std::chrono::seconds(kCodeSeconds)};
  }
  res.status = 303;
  res.set_header("Location", "/lumo/oauth2.0/m_authorize?response_type=token&client_id=" + lb::PercentEscape(appId) +
                                 "&redirect_uri=" + lb::PercentEscape(redirect) + "&state=" + lb::PercentEscape(state) +
                                 "&code=" + code);
  lb::Log("localserver: lumo POST /lumo/oauth2.0/m_login account \"%s\" allows: code %zu bytes -> 303\n",
          account.c_str(), code.size());
}

}  // namespace

void AddLumoWebAnswers(httplib::Server& server, const std::string& dataDir) {
  server.Get("/lumo/oauth2.0/m_authorize", [dataDir](const httplib::Request& req, httplib::Response& res) {
    Authorize(dataDir, req, res);
  });
  server.Post("/lumo/oauth2.0/m_login", [dataDir](const httplib::Request& req, httplib::Response& res) {
    Login(dataDir, req, res);
  });
}

}  // namespace localserver
