/*
 * Runs a login in one of two ways, in an embedded page or in an outside browser, and turns the
 * address that comes back into a token, an open id and an expiry time for the login delegate. In
 * the page, openWithExtraParams loads the authorize address, webViewKitShouldStartLoadWithRequest
 * catches the redirect, ReadRedirect stores a token or a refusal, and
 * webViewKitDidFinishedWithError reports it. In the browser, a pending entry with its own key and
 * state is kept under serial_, and handleOpenURL matches the reply to it and reports directly.
 * Both ways share the token fields, state_ and the flags, and isUseBrowser_ keeps the page
 * callbacks from reporting a login the browser now owns.
 */
#include "sdk/social1/rw_login_view_kit.h"

#include <cctype>
#include <utility>

#include "platform/captions.h"
#include "platform/log.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/social1/karvane_request.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/open_api.h"
#include "sdk/social1/url_escape.h"

namespace {

using Json = nlohmann::json;

// A later entry of the same name replaces the earlier one where it stands.
void Set(RwParams& params, const std::string& name, const std::string& value) {
  for (auto& [n, v] : params) {
    if (n == name) {
      v = value;
      return;
    }
  }
  // A new name goes to the end, so PageParams decides both the order and which value wins by the
  // order of its calls.
  params.emplace_back(name, value);
}

// A missing key and a value that is not text both read as empty; callers for whom absence matters
// ask Has first.
std::string TextOf(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Has(const Json& object, const char* key) { return object.is_object() && object.contains(key); }

// A lifetime in whole seconds: digits only, at most 18 of them.
std::optional<int64_t> Seconds(const std::string& text) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so stoll cannot overflow and
  // throw. "7200" reads as 7200, while "-1", "1.5" and "" give none.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoll(text);
}

// A page function the reply may name: a plain (dotted) identifier, so
// that the name can never be more script than a call.
bool PlainName(const std::string& name) {
  // "app.onLogin" passes; "1a" fails on its first character and "f(1)" on the bracket. The caller
  // appends the bracket and the arguments itself.
  if (name.empty() || name.size() > 64) return false;
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
  return true;
}

// The part of an address after the first `mark`, up to a "#" for a query.
std::string After(const std::string& url, char mark) {
  // For "x?a=1#b=2", '?' gives "a=1" and '#' gives "b=2". Without the mark the answer is empty,
  // which callers use to try the other part.
  const size_t at = url.find(mark);
  if (at == std::string::npos) return {};
  const size_t end = mark == '?' ? url.find('#', at + 1) : std::string::npos;
  return url.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] RWLoginViewKit

RWLoginViewKit::RWLoginViewKit() { setDelegate(this); }

RWLoginViewKit::RWLoginViewKit(const std::string& appId, const std::string& redirectURI,
                               const std::vector<std::string>& permissions, RWLoginViewDelegate* loginDelegate)
    : appId_(appId), redirectURI_(redirectURI), permissions_(permissions), loginDelegate_(loginDelegate) {
  setDelegate(this);
}

// Delayed calls and the checks after delegate calls hold weak pointers to alive_ and test whether
// it has expired, so it is the release of alive_ along with the members that stops them.
RWLoginViewKit::~RWLoginViewKit() {
  *alive_ = false;
  isUseBrowser_ = false;
  isBrowserError_ = false;
}

bool RWLoginViewKit::openWithAppId(const std::string& appId, const std::string& redirectURI,
                                   const std::vector<std::string>& permissions, RWLoginViewDelegate* loginDelegate) {
  appId_ = appId;
  redirectURI_ = redirectURI;
  permissions_ = permissions;
  loginDelegate_ = loginDelegate;
  return open();
}

bool RWLoginViewKit::open() { return openWithExtraParams(nullptr); }

std::string RWLoginViewKit::StrippedRedirect() {
  if (redirectURI_.empty()) redirectURI_ = "http://" + LumoServers::WebHost();
  const size_t scheme = redirectURI_.find("://");
  if (scheme != std::string::npos) redirectURI_ = redirectURI_.substr(scheme + 3);
  return redirectURI_;
}

// Later entries win: an extra parameter replaces a built-in one of the same name, and non-empty
// permissions_ replace even a "scope" given among the extras.
RwParams RWLoginViewKit::PageParams(const Json& extraParams, bool browser, const std::string& tokenKey) const {
  RwParams p;
  Set(p, "response_type", "token");
  Set(p, "client_id", appId_);
  Set(p, "redirect_uri", browser ? getOwnBaseUrl() : "auth://" + redirectURI_);
  Set(p, "display", "mobile");
  Set(p, "state", state_);
  Set(p, "switch", "1");
  if (browser) {
    Set(p, "browser", "1");
    Set(p, "token_key", tokenKey);
    Set(p, "serial", serial_);
  }
  for (const auto& [name, value] : RwApiTool::SDKInfo()) Set(p, name, value);
  if (extraParams.is_object()) {
    // A value that is not text is sent as its JSON text, so 5 becomes "5" and true becomes "true".
    for (auto it = extraParams.begin(); it != extraParams.end(); ++it)
      Set(p, it.key(), it->is_string() ? it->get<std::string>() : it->dump());
  }
  if (!permissions_.empty()) Set(p, "scope", lumourl::JoinScope(permissions_));
  return p;
}

// isBrowserError_ serves one opening only: the browser branch of the page callback sets it, this
// call passes it on as "browser_error", and it is cleared on the early return as well as after the
// address is built.
bool RWLoginViewKit::openWithExtraParams(const Json& extraParams) {
  isUseBrowser_ = false;
  if (appId_.empty()) {
    isBrowserError_ = false;
    LB_LOG("RWLoginViewKit::openWithExtraParams: no app id");
    return false;
  }
  StrippedRedirect();
  // A new state for every page login, so a redirect made for an earlier one fails the comparison
  // in ReadRedirect. The outcome flags below are cleared for the same reason: what an earlier
  // login left must not be reported for this one.
  state_ = RwApiTool::random16Str();
  refusal_.reset();
  reported_ = false;
  isUserCancel_ = false;
  RwParams params = PageParams(extraParams, false, "");
  if (isBrowserError_) Set(params, "browser_error", "1");
  const std::string url = generateUrlString(LumoServers::OpenApiBase() + "/oauth2.0/m_authorize", params);
  isBrowserError_ = false;
  // The page hands its token to whoever answers this address.
  if (!LumoServers::IsSafeForCredentials(url)) {
    LB_LOG("RWLoginViewKit::openWithExtraParams: refused: the login page is neither https nor on this machine");
    return false;
  }
  LB_LOG("RWLoginViewKit::openWithExtraParams: the login page for app %s (%zu parameters%s)", appId_.c_str(),
         params.size(), params.back().first == "browser_error" ? ", after the browser failed" : "");
  loadURL(url, std::string(), this);
  return true;
}

bool RWLoginViewKit::openWithBrowser() { return openWithBrowserAndExtraParams(nullptr); }

// Needs serial_ set beforehand, because the reply is matched by it. False means the login was not
// handed to a browser.
bool RWLoginViewKit::openWithBrowserAndExtraParams(const Json& extraParams) {
  if (appId_.empty()) return false;
  StrippedRedirect();
  const std::string tokenKey = RwApiTool::random16Str();
  if (serial_.empty()) return false;
  Pending pending;
  pending.tokenKey = tokenKey;
  // A state already in use is kept, so a page that asks for the browser can still finish with its
  // own redirect. The entry holds a copy, so a later page login that changes state_ does not spoil
  // this reply.
  pending.state = state_.empty() ? (state_ = RwApiTool::random16Str()) : state_;
  pending.newLoginDel = newloginDelegate_;
  // A second try under the same serial replaces the entry, so only a reply made with the latest
  // token key can be decoded.
  loginDict_[serial_] = std::move(pending);
  const RwParams params = PageParams(extraParams, true, tokenKey);
  // The browser hands its reply back through this scheme; undeclared, the system could not bring
  // the answer to the application.
  if (!RwApiTool::isRegistSchemeInfoPlistFile("karvane" + appId_)) {
    LB_LOG("RWLoginViewKit::openWithBrowser: the game's scheme karvane%s is not declared", appId_.c_str());
    return false;
  }
  KarvaneParams query;
  for (const auto& [name, value] : params) query[name] = value;
  const std::string url = KarvaneRequest::serializeURL(LumoServers::OpenApiBase() + "/oauth2.0/m_authorize", query);
  // Once set, the page's closing or failing to load is no longer reported as a failed login; the
  // outcome comes through handleOpenURL.
  isUseBrowser_ = lb::UrlRouter::CanOpen(url) && lb::UrlRouter::Open(url);
  LB_LOG("RWLoginViewKit::openWithBrowser: login %s %s", serial_.c_str(),
         isUseBrowser_ ? "handed to the browser" : "not taken by any browser");
  return isUseBrowser_;
}

// Reuses the window when there is one, otherwise prepares the address and title and opens one. The
// delegate argument is ignored, since this object must receive the page's events to catch the
// redirect.
void RWLoginViewKit::loadURL(const std::string& url, const std::optional<std::string>& title,
                             RWWebViewKitDelegate*) {
  if (window()) {
    RWWebViewKit::loadURL(url, title, this);
    return;
  }
  setRequestUrl(url);
  setWebTitle(title);
  setDelegate(this);
  RWWebViewKit::open();
}

// The old token is dropped first; otherwise closing this page would be reported as a successful
// login.
void RWLoginViewKit::openWithUrl(const std::string& url, const std::optional<std::string>& title,
                                 RWWebViewKitDelegate*) {
  cleanUp();
  setRequestUrl(url);
  setWebTitle(title);
  setDelegate(this);
  RWWebViewKit::open();
}

// Serves both as the browser's redirect_uri and as a prefix handleOpenURL accepts, so the two must
// change together. It expects redirectURI_ without its scheme.
std::string RWLoginViewKit::getOwnBaseUrl() const { return "karvane" + appId_ + "://" + redirectURI_; }

std::string RWLoginViewKit::generateUrlString(const std::string& base, const std::optional<RwParams>& params) {
  if (!params) return base;
  std::string pairs;
  for (const auto& [name, value] : *params) {
    if (!pairs.empty()) pairs += "&";
    // Decoding before escaping keeps an already escaped value from being escaped twice: "a%20b"
    // does not turn into "a%2520b". A value that does not decode is escaped as it stands. Names
    // are not escaped.
    pairs += name + "=" + lumourl::EscapeStrict(lumourl::Unescape(value).value_or(value));
  }
  return base + "?" + pairs;
}

// Pieces without "=" are skipped, a value ends at a second "=" ("k=a=b" gives "a"), and a later
// name replaces an earlier one. An empty query gives an empty object, which ReadRedirect relies on
// to fall back to the query part.
Json RWLoginViewKit::parseURLParams(const std::string& query) {
  Json out = Json::object();
  size_t i = 0;
  while (i <= query.size()) {
    size_t amp = query.find('&', i);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(i, amp - i);
    i = amp + 1;
    const size_t eq = piece.find('=');
    if (eq == std::string::npos) continue;
    const size_t second = piece.find('=', eq + 1);
    const std::string raw = piece.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
    // A value that is not text (a broken escape, bytes that are not
    // UTF-8) stays as it came.
    out[piece.substr(0, eq)] = lumourl::Unescape(raw).value_or(raw);
  }
  return out;
}

// The script must run before the close, while the page is still there. Without a page only the
// close remains.
void RWLoginViewKit::doJsFun(const std::string& script) {
  if (lb::WebView* page = webview()) page->EvaluateScript(script);
  doClose();
}

void RWLoginViewKit::setAuthorData(const std::string& appId, const std::string& redirectURI,
                                   const std::vector<std::string>& permissions) {
  appId_ = appId;
  redirectURI_ = redirectURI;
  permissions_ = permissions;
}

// Unlike cleanUp, this also forgets the redirect address and the permissions, so a later open
// falls back to the default web host unless setAuthorData or openWithAppId supplies them again.
// The app id stays.
void RWLoginViewKit::clearData() {
  accessToken_.clear();
  openId_.clear();
  errorUrl_.clear();
  expirationDate_ = 0;
  newloginDelegate_.reset();
  permissions_.clear();
  redirectURI_.clear();
}

// With an empty token and a zero expiry, the closing page can no longer count as a success.
void RWLoginViewKit::cleanUp() {
  accessToken_.clear();
  openId_.clear();
  expirationDate_ = 0;
}

// Runs the call at the next turn of the main timers and drops it if this object is gone by then,
// so callers may capture a bare `this`.
void RWLoginViewKit::Later(std::function<void()> call) {
  std::weak_ptr<bool> alive = alive_;
  lb::Timers::Main().After(0, [alive, call = std::move(call)] {
    if (!alive.expired()) call();
  });
}

// Only records the refusal; webViewKitDidFinishedWithError passes it on when the page ends. Any
// token held from before is dropped too.
void RWLoginViewKit::Refuse(const char* why) {
  LB_LOG("RWLoginViewKit: refused the login page's answer: %s; nothing stored", why);
  cleanUp();
  KarvaneError e;
  e.domain = KarvaneError::kKarvaneDomain;
  e.code = kRefusedAnswer;
  e.description = why;
  refusal_ = e;
}

// A null error stands for a cancelled login. A given error is often a local of the caller, so a
// delegate that needs it later must copy it.
void RWLoginViewKit::ReportFailure(const KarvaneError* error) {
  if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidFailuredWithError(this, error, serial_);
}

// The redirect that carries the token, in its fragment or its query.
void RWLoginViewKit::ReadRedirect(const std::string& url) {
  // The fragment comes first; the query is read only when the fragment yields no pairs.
  Json p = parseURLParams(After(url, '#'));
  if (p.empty()) p = parseURLParams(After(url, '?'));
  // Checked before anything is stored. An empty state_ is refused outright, or a redirect without
  // a state would match it.
  if (state_.empty() || TextOf(p, "state") != state_) return Refuse("its state is not this login's");
  // An absent lifetime counts as 0 and expires at once, but one that is present and unreadable is
  // refused. handleOpenURL is stricter and refuses both, and 0 as well.
  std::optional<int64_t> lifetime = int64_t{0};
  if (Has(p, "expires_in")) lifetime = Seconds(TextOf(p, "expires_in"));
  if (!lifetime) return Refuse("its lifetime is not a number of seconds");
  if (TextOf(p, "access_token").empty()) return Refuse("its token is empty");
  accessToken_ = TextOf(p, "access_token");
  openId_ = TextOf(p, "openid");
  expirationDate_ = OpenApi::Now() + *lifetime;
  if (Has(p, "encrytoken")) encryToken_ = TextOf(p, "encrytoken");
  if (Has(p, "pay_token")) payToken_ = TextOf(p, "pay_token");
  // What remains after the known fields are removed is kept as passData_, so this must come after
  // they have been read.
  for (const char* key : {"access_token", "openid", "expires_in", "encrytoken", "pay_token", "page_type", "auth_time",
                          "state"})
    p.erase(key);
  passData_ = std::move(p);
  LB_LOG("RWLoginViewKit: the page's redirect carries a token of %zu bytes%s", accessToken_.size(),
         openId_.empty() ? " without an open id" : "");
}

// True lets the page load the address, false stops it. Most tests search anywhere in the address,
// so their order matters, and the address this kit itself requested passes before them.
bool RWLoginViewKit::webViewKitShouldStartLoadWithRequest(RWWebViewKit*, const std::string& u, lb::WebNavigation) {
  if (u.empty()) return false;
  if (webViewController() != nullptr && u == webViewController()->requestURLStr) return true;
  if (u.find("auth://" + redirectURI_) != std::string::npos && !redirectURI_.empty()) {
    // A redirect without a token just closes the page, and the login then ends as a failure or
    // cancellation rather than a refusal.
    if (u.find("access_token") != std::string::npos) ReadRedirect(u);
    doClose();
    return false;
  }
  // The page may also answer in the form a browser reply takes. It is never loaded, whether or not
  // handleOpenURL accepts it.
  if (!appId_.empty() && u.find("karvane" + appId_ + "://" + kAuthHost + "/") != std::string::npos) {
    handleOpenURL(u);
    return false;
  }
  if (!appId_.empty() && u == "karvane" + appId_ + "://cancel") {
    LB_LOG("RWLoginViewKit: the player cancelled on the login page");
    // Cleared so that the close is reported; isUserCancel_ then turns the report into one with a
    // null error.
    isUseBrowser_ = false;
    isUserCancel_ = true;
    doClose();
    return false;
  }
  // The page asks for the browser. If none takes the login, "fall_to_wv=1" reopens the login page
  // with "browser_error"; otherwise the error address, if one is known, is shown.
  if (u.find("auth://browser") != std::string::npos) {
    const Json p = parseURLParams(After(u, '?'));
    if (u.find("redir") != std::string::npos) errorUrl_ = TextOf(p, "redir");
    if (openWithBrowserAndExtraParams(extraParams_)) return true;
    if (TextOf(p, "fall_to_wv") == "1") {
      isBrowserError_ = true;
      // Not from inside the page's own question: the page is asked again
      // at the next turn of the loop.
      Later([this] { openWithExtraParams(extraParams_); });
      return false;
    }
    if (errorUrl_.empty()) return true;
    Later([this] { loadURL(errorUrl_, lb::CaptionText(lb::Caption::kError), this); });
    return false;
  }
  return true;
}

// A refusal outranks a stored token, and a token outranks the failure report. A failure already
// reported by webViewKitDidLoadWithNetworkError is not reported again.
void RWLoginViewKit::webViewKitDidFinishedWithError(RWWebViewKit*, const KarvaneError* error) {
  std::weak_ptr<bool> alive = alive_;
  if (refusal_) {
    // Copied and reset before the delegate is called, since the delegate may start another login
    // or destroy this object.
    const KarvaneError refused = *refusal_;
    refusal_.reset();
    ReportFailure(&refused);
  } else if (!accessToken_.empty() && expirationDate_ != 0) {
    // handleOpenURL reports a browser login's success itself, so only the flag is cleared here.
    if (isUseBrowser_) {
      isUseBrowser_ = false;
      return;
    }
    if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidSucceedLogin(this, serial_);
  } else if (!isUseBrowser_ && !reported_) {
    if (isUserCancel_) {
      isUserCancel_ = false;
      error = nullptr;
    }
    ReportFailure(error);
  }
  // The delegate may have destroyed this object; past this point its members could not be touched.
  if (alive.expired()) return;
  doClose();
}

void RWLoginViewKit::webViewKitDidLoadWithNetworkError(RWWebViewKit*, const KarvaneError& error) {
  if (isUseBrowser_ || reported_) return;
  LB_LOG("RWLoginViewKit: the login page failed to load (%s %d); the login ends", error.domain.c_str(), error.code);
  // Set before the delegate is called, so that a close made from inside that call does not report
  // the failure a second time.
  reported_ = true;
  std::weak_ptr<bool> alive = alive_;
  ReportFailure(&error);
  if (alive.expired()) return;
  doClose();
}

// True means the address was the reply to a pending login, even a failed or unreadable one; false
// means it was not taken, and the pending logins stay as they were.
bool RWLoginViewKit::handleOpenURL(const std::string& url) {
  static const char* kName = "RWLoginViewKit::handleOpenURL";
  if (appId_.empty()) return false;
  const std::string callback = "karvane" + appId_ + "://" + kAuthHost;
  if (url.rfind(callback, 0) != 0 && url.rfind(getOwnBaseUrl(), 0) != 0) return false;
  LB_FAIL_IF(url.size() > kMaxReplyBytes, false, "%s: refused a reply of %zu bytes", kName, url.size());
  if (loginDict_.empty()) return false;
  const std::string fragment = After(url, '#');
  const Json p = parseURLParams(fragment.empty() ? After(url, '?') : fragment);
  const std::string serial = TextOf(p, "serial");
  auto it = loginDict_.find(serial);
  if (it == loginDict_.end() || it->second.tokenKey.empty()) {
    LB_LOG("%s: a reply for no pending login", kName);
    return false;
  }
  // A reply with another state was not made for this login: the login
  // waits on for its own.
  LB_FAIL_IF(TextOf(p, "state") != it->second.state, false, "%s: refused a reply whose state is not its login's",
             kName);
  const std::string tokenKey = it->second.tokenKey;
  // Removed before any callback, so one reply is used once and a retry can put a new entry under
  // the same serial. The token key is copied first because the entry goes with it.
  loginDict_.erase(it);
  std::weak_ptr<bool> alive = alive_;

  if (Has(p, "cb")) {
    const std::string cb = TextOf(p, "cb");
    if (PlainName(cb)) {
      // The page gets the reply as it came, with the token still encoded. Escaping to ASCII and
      // replacing bad bytes keep a value that is not UTF-8 from making the dump throw. With cb
      // "app.done" the script begins app.done({.
      const std::string script = cb + "(" + p.dump(-1, ' ', true, Json::error_handler_t::replace) + ")";
      LB_LOG("%s: calls the page function %s", kName, cb.c_str());
      // Put off to the next turn, so the delegate hears the outcome below before the page function
      // runs and the page closes.
      Later([this, script] { doJsFun(script); });
    } else {
      LB_LOG("%s: ignored a page function that is not a plain name", kName);
      doClose();
    }
  } else {
    doClose();
  }
  if (alive.expired()) return true;

  if (Has(p, "access_token")) {
    std::optional<int64_t> lifetime;
    if (Has(p, "expires_in")) lifetime = Seconds(TextOf(p, "expires_in"));
    const std::optional<std::string> token = RwApiTool::decodeAccessToken(TextOf(p, "access_token"), tokenKey);
    if (!token || token->empty() || !lifetime || *lifetime == 0) {
      LB_LOG("%s: refused a reply whose token or lifetime does not read; nothing stored", kName);
      KarvaneError e;
      e.domain = KarvaneError::kKarvaneDomain;
      e.code = kRefusedAnswer;
      e.description = "the reply's token or lifetime does not read";
      // Reports the reply's own serial rather than serial_, because the reply may belong to a
      // login started earlier.
      if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidFailuredWithError(this, &e, serial);
      return true;
    }
    accessToken_ = *token;
    if (Has(p, "pay_token")) payToken_ = TextOf(p, "pay_token");
    if (Has(p, "openid")) openId_ = TextOf(p, "openid");
    expirationDate_ = OpenApi::Now() + *lifetime;
    LB_LOG("%s: login %s has a token of %zu bytes", kName, serial.c_str(), accessToken_.size());
    if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidSucceedLogin(this, serial);
    return true;
  }
  // Without a token there are three endings. "access_denied" with no error_code, or no error at
  // all, is a cancellation and reports null; the same text with an error_code is a failure and
  // reports an error with code 0 and no domain.
  const std::string e = TextOf(p, "error");
  const bool hasCode = Has(p, "error_code");
  if (e == "service_disabled_use_browser") {
    // openWithBrowser files its pending entry under serial_, so the reply's serial is lent to it
    // and the current one restored. The new try thus answers to the same serial.
    const std::string kept = serial_;
    serial_ = serial;
    openWithBrowser();
    serial_ = kept;
  } else if (!hasCode && (!Has(p, "error") || e == "access_denied")) {
    LB_LOG("%s: login %s cancelled in the browser", kName, serial.c_str());
    if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidFailuredWithError(this, nullptr, serial);
  } else {
    LB_LOG("%s: login %s failed in the browser", kName, serial.c_str());
    KarvaneError empty;
    if (RWLoginViewDelegate* d = loginDelegate_.get()) d->loginViewKitDidFailuredWithError(this, &empty, serial);
  }
  return true;
}
