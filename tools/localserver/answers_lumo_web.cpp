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
// page itself, waiting for a player nobody plays: it stays until closed).
//
// One "lumo GET /lumo/oauth2.0/m_authorize ..." line per request; tokens
// and keys as lengths.
#include <atomic>
#include <string>

#include <httplib.h>

#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

enum class Page { kGrant, kDeny, kCancel, kBrowser, kPage };
std::atomic<Page> gPage{Page::kGrant};

constexpr size_t kMaxParamBytes = 512;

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
    res.set_content(std::string("<html><head><title>授权失败</title></head><body>") + why + "</body></html>",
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

  const Page answer = inApp && req.get_param_value("browser_error") != "1" ? gPage.load() : Page::kGrant;
  std::string to;
  if (answer == Page::kPage) {
    res.set_content("<html><head><title>Lumo 帐号授权</title></head><body>请在此页登录 Lumo 帐号并授权。</body></html>",
                    "text/html; charset=utf-8");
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
    if (!IssueLumoGrant(dataDir, appId, &grant, &why)) {
      res.status = 403;
      lb::Log("localserver: %s: %s -> 403\n", line.c_str(), why.c_str());
      return;
    }
    const std::string token = browser ? Guard(grant.access, key) : grant.access;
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

void AddLumoWebAnswers(httplib::Server& server, const std::string& dataDir) {
  server.Get("/lumo/oauth2.0/m_authorize", [dataDir](const httplib::Request& req, httplib::Response& res) {
    Authorize(dataDir, req, res);
  });
}

}  // namespace localserver
