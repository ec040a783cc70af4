/*
 * Runs the player's login to Lumo and keeps what it yields, the tokens, expiry and open id that
 * later requests carry. A login is offered to the Lumo app first; if that fails, a web page opens
 * under a serial, and the outcome finds its waiting delegate in loginDict_ by that serial. If the
 * page brings no open id, one more call asks the platform for it before the delegate is told. For
 * plain logins this object is its own delegate and passes results on to the session delegate,
 * which may be gone by then. Timer and request callbacks that use this object test alive_ first,
 * as they can outlast it.
 */
#include "sdk/social1/karvane_oauth.h"

#include "platform/captions.h"
#include "platform/log.h"
#include "platform/notif.h"
#include "platform/note_center.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/lumo_sdk.h"
#include "sdk/social1/lumo_servers.h"
#include "sdk/social1/open_api.h"
#include "sdk/social1/url_escape.h"
#include "sdk/social1/rw_web_view_load_js.h"

namespace {

using Json = nlohmann::json;

}  // namespace

// [SECTION] KarvaneOAuth: creation

KarvaneOAuth::KarvaneOAuth(const std::string& appId, KarvaneSessionDelegate* delegate) {
  ZRAppidConvert convert;
  // On failure the constructor leaves early, with appId_ empty and no observer added. A later web
  // login sees the empty id and ends as not logged in.
  if (!convert.InitWithAppId(appId)) {
    LB_LOG("KarvaneOAuth: the app id is in neither form; the login object is not set up");
    return;
  }
  appId_ = convert.GetConnectionAppId().value_or("");
  // This registers appId_ with OpenApi, so the id must be set before it.
  setSessionDelegate(delegate);
  redirectURI_ = LumoServers::WebHost();
  userGetUserInfo_ = true;
  OpenApi::registerApp(appId_, delegate, this);
  LumoApi::registerLumoConnectAppId(appId_);
  LumoApi::registerPluginWithId(convert.GetMLumoAppId().value_or(""));
  ConfigManager* config = ConfigManager::GetInstance();
  config->setAppid(appId);
  config->requestConfig();
  RWDataReport::zedaStart(appId);
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  // The callback holds a bare this, so the destructor has to remove the observer. An id of 0 means
  // that none was added.
  activeObserver_ = lb::NoteCenter::Default().Add(lb::kNoteDidBecomeActive, [this](const std::string&) {
    appBecomeActive();
  });
}

// Cuts the roads by which a late call could return here: the timer, the login view's two
// delegates, the observer and the running request. Callbacks holding a weak pointer to alive_ ask
// whether the flag still exists, not what it says, and so stop once this object's share of it is
// gone.
KarvaneOAuth::~KarvaneOAuth() {
  *alive_ = false;
  StopNotifyNetWork();
  if (loginViewKit_) {
    loginViewKit_->setLoginDelegate(nullptr);
    loginViewKit_->setDelegate(nullptr);
  }
  RWWebViewLoadJs::clear();
  // A newer login object may have taken the road over already.
  if (OpenApi::registeredLogin() == this) OpenApi::clearParam();
  if (activeObserver_ != 0) lb::NoteCenter::Default().Remove(activeObserver_);
  if (request_) {
    // The delegate is detached before cancel, so that nothing reported while cancelling reaches
    // it.
    request_->setDelegate(nullptr);
    request_->cancel();
  }
}

void KarvaneOAuth::ShowNetworkAlert() {
  lb::Notif::ShowAlert(lb::CaptionText(lb::Caption::kNetworkError), lb::CaptionText(lb::Caption::kNoNetwork),
                       lb::CaptionText(lb::Caption::kGotIt));
}

void KarvaneOAuth::appBecomeActive() {
  // Back from the Lumo app without an answer: the launch is over.
  if (OpenApi::karvaneAuhorizeState() == OpenApi::kStateLumoApp) {
    LB_LOG("KarvaneOAuth::appBecomeActive: back without a reply from the Lumo app");
    OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  }
}

void KarvaneOAuth::setSessionDelegate(KarvaneSessionDelegate* delegate) {
  sessionDelegate_ = delegate;
  // OpenApi was handed the former delegate at registration, so it has to be told of each change as
  // well.
  OpenApi::registerApp(appId_, delegate, this);
}

int KarvaneOAuth::phoneLumoVersion() { return OpenApi::lumoVersion(); }
int KarvaneOAuth::authorizeState() { return OpenApi::karvaneAuhorizeState(); }
bool KarvaneOAuth::HandleOpenURL(const std::string& url) { return OpenApi::handleOpenURL(url); }

bool KarvaneOAuth::handleOpenURL(const std::string& url) {
  return loginViewKit_ != nullptr && loginViewKit_->handleOpenURL(url);
}

// [SECTION] KarvaneOAuth: authorisation

bool KarvaneOAuth::authorize(const std::vector<std::string>& permissions, bool inBrowser) {
  return authorize(permissions, "", inBrowser);
}

bool KarvaneOAuth::authorize(const std::vector<std::string>& permissions, const std::string& localAppId, bool) {
  localAppId_ = localAppId;
  permissions_ = permissions;
  userNick_.clear();
  // With this object as delegate, the outcome passes through karvaneDidLogin and its companions
  // below, which reset the authorise state before they tell the session delegate.
  return authorizeWithPermissions(permissions, nullptr, this, false);
}

// Asks for more permissions on top of the present token, so it needs one and returns false at once
// without it. permissions_ keeps its old list, unlike in reauthorizeWithPermissions.
bool KarvaneOAuth::incrAuthWithPermissions(const std::vector<std::string>& permissions) {
  if (permissions.empty() || accessToken_.empty()) return false;
  auto logic = std::make_shared<KarvaneIncrAuthLogic>(this);
  logic->setReportAction(std::string(kIncrAuthReportAction));
  const Json extra = {{"isadd", "1"}, {"access_token", accessToken_}};
  // The logic object is passed twice: as the delegate to call, and as a shared pointer that keeps
  // it alive. Delegates are held weakly, so without the second it would be gone when this function
  // returns.
  return authorizeWithPermissions(permissions, extra, logic.get(), false, logic);
}

// Starts afresh: the new list replaces permissions_ and no token is sent along. The short-lived
// logic object is kept alive in the same way as in incrAuthWithPermissions.
bool KarvaneOAuth::reauthorizeWithPermissions(const std::vector<std::string>& permissions) {
  permissions_ = permissions;
  userNick_.clear();
  auto logic = std::make_shared<KarvaneIncrAuthLogic>(this);
  return authorizeWithPermissions(permissions, nullptr, logic.get(), false, logic);
}

bool KarvaneOAuth::authorizeWithPermissions(const std::vector<std::string>& permissions, const Json& extraParams,
                                            KarvaneLoginDelegate* delegate, bool,
                                            std::shared_ptr<KarvaneLoginDelegate> keep) {
  std::vector<std::string> asked = permissions;
  if (delegate != nullptr) {
    // The delegate may swap the list before anything is sent; both the app and the web page then
    // get the replacement.
    if (std::optional<std::vector<std::string>> replaced = delegate->getAuthorizedPermissions(asked, extraParams))
      asked = std::move(*replaced);
  }
  bool firstCall = true;
  const Json& config = ConfigManager::GetInstance()->config();
  if (auto schema = config.find("CommonSSOFenwickSchema"); schema != config.end() && schema->is_string())
    firstCall = OpenApi::canParseURL(schema->get<std::string>() + "://sdk");
  if (OpenApi::authorizeWithPermission(asked, delegate, firstCall, keep)) {
    RWDataReport::reportData(0, std::string(kLaunchReportAction), appId_, std::nullopt);
    // appBecomeActive looks for this state to notice a player who came back without an answer.
    OpenApi::setKarvaneAuthorizeState(OpenApi::kStateLumoApp);
    LB_LOG("KarvaneOAuth::authorizeWithPermissions: the Lumo app asks the player (%s)", lumourl::JoinScope(asked).c_str());
    return true;
  }
  // The report action belongs to the road through the app, so it is dropped before the web page is
  // tried. For other delegates the cast gives null and nothing happens.
  if (auto* logic = dynamic_cast<KarvaneIncrAuthLogic*>(delegate)) logic->setReportAction(std::nullopt);
  if (authorizeWithKarvaneAppAuthInBrowser(false, asked, extraParams, delegate, keep))
    OpenApi::setKarvaneAuthorizeState(OpenApi::kStateWebPage);
  // True means that the outcome goes to the delegate, not that a page opened. Without a network
  // the delegate has already been told by the time this returns.
  return true;
}

bool KarvaneOAuth::authorizeWithKarvaneAppAuthInBrowser(bool, const std::vector<std::string>& permissions,
                                                        const Json& extraParams, KarvaneLoginDelegate* delegate,
                                                        std::shared_ptr<KarvaneLoginDelegate> keep) {
  KarvaneWeak<KarvaneLoginDelegate> d(delegate);
  // Starting the watch doubles as the reachability test, so a failure here means that no timer is
  // running and nothing has to be stopped.
  if (!StartNotifyNetWork()) {
    LB_LOG("KarvaneOAuth: no network for the Lumo web login");
    if (KarvaneLoginDelegate* live = d.get()) live->karvaneDidNotNetWork();
    return false;
  }
  bool opened = false;
  std::string serial;
  if (appId_.empty()) {
    LB_LOG("KarvaneOAuth: no app id for the Lumo web login");
  } else {
    // The view is reused between logins, so its old data is cleared before the new app id, address
    // and permissions go in.
    if (loginViewKit_) {
      loginViewKit_->clearData();
      loginViewKit_->setAuthorData(appId_, redirectURI_, permissions);
    } else {
      loginViewKit_ = std::make_unique<RWLoginViewKit>(appId_, redirectURI_, permissions, this);
    }
    // The serial ties the page's outcome to its loginDict_ entry and later to the open id call.
    // getOpenId refuses one that does not read as a nonzero number.
    serial = std::to_string(APIBase::getApiBaseSeq());
    loginViewKit_->setSerial(serial);
    loginViewKit_->setNewloginDelegate(delegate);
    loginViewKit_->setExtraParams(extraParams);
    opened = loginViewKit_->openWithExtraParams(extraParams);
  }
  if (opened) {
    // The entry holds a weak handle for calling and the shared pointer for keeping the delegate
    // alive. Without a delegate there is no entry, and the outcome functions then return before
    // they store or report anything.
    if (delegate != nullptr) loginDict_[serial] = WebLogin{d, keep};
    return true;
  }
  StopNotifyNetWork();
  // The page could not open: the login ends here, at the next frame, as a
  // closed page would end it.
  lb::Timers::Main().After(0, [d, keep] {
    if (KarvaneLoginDelegate* live = d.get()) live->karvaneDidNotLogin(false);
  });
  return false;
}

bool KarvaneOAuth::StartNotifyNetWork() {
  // Stopping first means that a second login replaces the running timer instead of adding another,
  // and that the alert flag starts cleared.
  StopNotifyNetWork();
  if (!IsServerReachable(LumoServers::OpenApiBase())) return false;
  std::weak_ptr<bool> alive = alive_;
  netTimer_ = lb::Timers::Main().Every(
      1000,
      [this, alive] {
        if (!alive.expired()) onTimer();
      },
      false);
  return true;
}

void KarvaneOAuth::StopNotifyNetWork() {
  // An id of 0 stands for no timer, so repeated calls do no more than clear the flag again.
  if (netTimer_ != 0) lb::Timers::Main().Cancel(netTimer_);
  netTimer_ = 0;
  netAlertShown_ = false;
}

// Checks once a second while the page is up. The readings reachable, away, away, reachable, away
// give two alerts. The timer only informs the player; it does not end the login.
void KarvaneOAuth::onTimer() {
  // One alert for each time the network goes away, not one a second.
  if (IsServerReachable(LumoServers::OpenApiBase())) {
    netAlertShown_ = false;
    return;
  }
  if (netAlertShown_) return;
  netAlertShown_ = true;
  LB_LOG("KarvaneOAuth: the network went away during the Lumo web login");
  ShowNetworkAlert();
}

// [SECTION] KarvaneOAuth: the web login's outcomes

void KarvaneOAuth::loginViewKitDidSucceedLogin(RWLoginViewKit* kit, const std::string& serial) {
  StopNotifyNetWork();
  auto it = loginDict_.find(serial);
  // Nothing is stored unless the login is still waiting and the report comes from the view in use.
  // A late report therefore cannot overwrite the tokens of a newer login.
  if (serial.empty() || it == loginDict_.end() || kit != loginViewKit_.get()) return;
  accessToken_ = kit->accessToken();
  expirationDate_ = kit->expirationDate();
  setEncryToken(kit->encryToken());
  payToken_ = kit->payToken();
  passData_ = kit->passData();
  if (!kit->openId().empty()) {
    setOpenId(kit->openId());
    LB_LOG("KarvaneOAuth: the Lumo web login %s ends as %s", serial.c_str(), openId_.c_str());
    // One outcome a login: a late report of the same serial finds nothing.
    WebLogin login = std::move(it->second);
    loginDict_.erase(it);
    // The delegate is called last, since it may start another login and so change loginDict_. The
    // local entry keeps the delegate alive during the call.
    if (KarvaneLoginDelegate* d = login.delegate.get()) d->karvaneDidLogin();
    return;
  }
  LB_LOG("KarvaneOAuth: the Lumo web login %s gave no open id; asking the platform", serial.c_str());
  // The tokens must be stored by now, because getOpenId checks the session they make up. On
  // success the entry stays in loginDict_ for getOpenIdResponse to find; on failure the login ends
  // here.
  if (!getOpenId(serial)) {
    WebLogin login = std::move(it->second);
    loginDict_.erase(serial);
    if (KarvaneLoginDelegate* d = login.delegate.get()) d->karvaneDidNotLogin(false);
  }
}

void KarvaneOAuth::loginViewKitDidFailuredWithError(RWLoginViewKit* kit, const KarvaneError* error,
                                                    const std::string& serial) {
  StopNotifyNetWork();
  auto it = loginDict_.find(serial);
  if (serial.empty() || it == loginDict_.end()) return;
  WebLogin login = std::move(it->second);
  loginDict_.erase(it);
  // The entry is removed even when the report comes from a view no longer in use, but its delegate
  // is then not told.
  if (kit != loginViewKit_.get()) return;
  KarvaneLoginDelegate* d = login.delegate.get();
  // Code -1009 is treated as a missing network: the delegate hears that instead of a failed login,
  // and the player sees the alert.
  if (error != nullptr && error->code == -1009) {
    LB_LOG("KarvaneOAuth: the Lumo web login %s found no network", serial.c_str());
    if (d != nullptr) d->karvaneDidNotNetWork();
    ShowNetworkAlert();
    return;
  }
  LB_LOG("KarvaneOAuth: the Lumo web login %s ended %s", serial.c_str(), error == nullptr ? "by the player" : "in an error");
  // No error object means that the player closed the page, which counts as cancelled; any other
  // error counts as failed.
  if (d != nullptr) d->karvaneDidNotLogin(error == nullptr);
}

bool KarvaneOAuth::getOpenId(const std::string& serial) {
  // atoi gives 0 for an empty or non-numeric serial, so both are refused along with a missing or
  // expired session.
  if (!isSessionValid() || std::atoi(serial.c_str()) == 0) return false;
  KarvaneParams params;
  params["format"] = std::string("json");
  params["oauth_consumer_key"] = appId_;
  if (!userGetUserInfo_) return true;
  std::weak_ptr<bool> alive = alive_;
  auto request = std::make_unique<APIBase>(
      this,
      [this, alive, serial](const APIResponse& response) {
        if (!alive.expired()) getOpenIdResponse(response, serial);
      },
      "GET");
  // The bare pointer is taken before the move, which empties request. The map owns the call until
  // getOpenIdResponse releases it.
  APIBase* call = request.get();
  openIdRequests_[serial] = std::move(request);
  call->openUrl(LumoServers::OpenApiBase() + "/oauth2.0/m_me", accessToken_, std::nullopt, appId_, std::move(params));
  return true;
}

void KarvaneOAuth::getOpenIdResponse(const APIResponse& response, const std::string& serial) {
  // The call is inside its own report: it goes at the next turn.
  if (auto done = openIdRequests_.find(serial); done != openIdRequests_.end()) {
    // Destroying the call here would free it while its own callback is still running. The empty
    // timer lambda holds it instead, through a shared pointer because a lambda with a unique one
    // could not be copied.
    std::shared_ptr<APIBase> last(done->second.release());
    openIdRequests_.erase(done);
    lb::Timers::Main().After(0, [last] {});
  }
  Json answer = response.jsonResponse;
  // When the response has no parsed JSON, its raw text is tried, which may be wrapped in a
  // callback.
  if ((answer.is_null() || answer.empty()) && !response.message.empty()) {
    if (std::optional<Json> parsed = ParseOpenIdAnswer(response.message)) answer = *parsed;
  }
  auto it = loginDict_.find(serial);
  // The finished call is put away above even when the login has already ended; only the reporting
  // stops here.
  if (it == loginDict_.end()) return;
  WebLogin login = std::move(it->second);
  loginDict_.erase(it);
  KarvaneLoginDelegate* d = login.delegate.get();
  if (!answer.is_object() || answer.empty()) {
    LB_LOG("KarvaneOAuth: no answer naming the owner of the web login's token; not logged in");
    if (d != nullptr) d->karvaneDidNotLogin(false);
    return;
  }
  // The type is checked first because reading a non-string value as a string throws. An answer
  // such as {"openid": 5} counts as naming nobody.
  const std::string openid = answer.contains("openid") && answer["openid"].is_string() ? answer["openid"].get<std::string>() : "";
  if (openid.empty()) {
    LB_LOG("KarvaneOAuth: the platform named no owner of the web login's token; not logged in");
    if (d != nullptr) d->karvaneDidNotLogin(false);
    return;
  }
  // The id is stored before the delegate is told, since karvaneDidLogin reads openId_ for the
  // account report.
  setOpenId(openid);
  LB_LOG("KarvaneOAuth: the web login's token belongs to %s", openId_.c_str());
  if (d != nullptr) d->karvaneDidLogin();
}

void KarvaneOAuth::setEncryToken(const std::string& v) {
  encryToken_ = v;
  // An empty token still replaces the old one, but loads no script.
  if (!v.empty()) RWWebViewLoadJs::getInstance()->loadJS(appId_, openId_, v);
}

// [SECTION] KarvaneOAuth: tokens and session

void KarvaneOAuth::setOpenId(const std::string& v) {
  openId_ = v;
  // An empty id clears the field here without being registered.
  if (!v.empty()) LumoApi::registerLumoConnectOpenId(v);
}

void KarvaneOAuth::setUin(const std::string& v) {
  uin_ = v;
  if (!v.empty()) LumoApi::registerLumoUin(v);
}

// Either of two proofs is enough: skey_ with uin_, which has no expiry here, or an access token
// whose expiry lies ahead. An expiry of 0 counts as none, and one equal to the present moment as
// already past.
bool KarvaneOAuth::isSessionValid() const {
  if (!skey_.empty() && !uin_.empty()) return true;
  return !accessToken_.empty() && expirationDate_ != 0 && expirationDate_ > OpenApi::Now();
}

bool KarvaneOAuth::isOpenIdValid() const {
  if (!skey_.empty() && !uin_.empty()) return true;
  return !openId_.empty();
}

// Drops the token, open id, expiry and permissions before anyone is told, so a delegate that looks
// sees them gone. The delegate passed in is only a fallback: it is told when the session delegate
// no longer exists, never in addition to it.
void KarvaneOAuth::logout(KarvaneSessionDelegate* delegate) {
  accessToken_.clear();
  openId_.clear();
  expirationDate_ = 0;
  permissions_.clear();
  OpenApi::clearParam();
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) {
    session->karvaneDidLogout();
  } else if (delegate != nullptr) {
    delegate->karvaneDidLogout();
  }
}

std::string KarvaneOAuth::getOwnBaseUrl() const { return "karvane" + appId_ + "://" + redirectURI_; }

// [SECTION] KarvaneOAuth: requests

std::shared_ptr<KarvaneRequest> KarvaneOAuth::openUrl(const std::string& url, KarvaneParams params,
                                                      const std::string& httpMethod, KarvaneRequestDelegate* delegate) {
  // The address is checked before the token and open id are added, and a refusal returns null.
  // Callers have to expect that, as karvaneDialogLogin does.
  if (!LumoServers::IsSafeForCredentials(url)) {
    LB_LOG("KarvaneOAuth::openUrl: refused: the address may not carry a token");
    return nullptr;
  }
  params["format"] = std::string("json");
  params["oauth_consumer_key"] = appId_;
  // While the session is valid, the stored token replaces one the caller put in. Otherwise the
  // caller's own token stays in the parameters.
  if (isSessionValid()) params["access_token"] = accessToken_;
  if (isOpenIdValid()) params["openid"] = openId_;
  // Only the latest request keeps a delegate; an earlier one still under way is silenced here, not
  // cancelled.
  if (request_) request_->setDelegate(nullptr);
  request_ = KarvaneRequest::getRequestWithParams(std::move(params), httpMethod, delegate, url);
  request_->connect();
  return request_;
}

std::shared_ptr<KarvaneRequest> KarvaneOAuth::requestWithGraphPath(const std::string& path, KarvaneParams params,
                                                                   KarvaneRequestDelegate* delegate,
                                                                   const std::string& httpMethod) {
  return openUrl(LumoServers::OpenApiBase() + "/oauth2.0/" + path, std::move(params), httpMethod, delegate);
}

std::shared_ptr<KarvaneRequest> KarvaneOAuth::requestWithParams(KarvaneParams params,
                                                                KarvaneRequestDelegate* delegate) {
  auto method = params.find("method");
  if (method == params.end() || !std::holds_alternative<std::string>(method->second)) return nullptr;
  // The name is copied out before the erase, which destroys the stored text. It then becomes the
  // last part of the address instead of a parameter.
  const std::string name = std::get<std::string>(method->second);
  params.erase(method);
  return requestWithMethodName(name, std::move(params), "GET", delegate);
}

std::shared_ptr<KarvaneRequest> KarvaneOAuth::requestWithMethodName(const std::string& method, KarvaneParams params,
                                                                    const std::string& httpMethod,
                                                                    KarvaneRequestDelegate* delegate) {
  return openUrl(LumoServers::OpenApiBase() + "/" + method, std::move(params), httpMethod, delegate);
}

std::optional<Json> KarvaneOAuth::JSONValue(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // With exceptions switched off, bad text gives a discarded value, returned as none. The text
  // "null" is valid and returns a JSON null, which is not the same as none.
  Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

std::optional<std::string> KarvaneOAuth::stringByRWOSDKReplacingHtmlEscapes(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // The order matters. The newline escape is handled first, so "&#92;n" ends as a backslash and an
  // n and is not turned into a line break.
  static const std::pair<const char*, const char*> kEscapes[] = {
      {"\\n", "\n"}, {"&#92;", "\\"}, {"&#39;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}};
  std::string out = *text;
  for (const auto& [from, to] : kEscapes) {
    const std::string f = from, t = to;
    // The search resumes after the inserted text, so a replacement is not examined again for the
    // same escape.
    for (size_t at = out.find(f); at != std::string::npos; at = out.find(f, at + t.size())) out.replace(at, f.size(), t);
  }
  return out;
}

// Takes bare JSON or JSON wrapped as a callback, and returns none unless the result is an object.
// Callers can therefore look up keys without checking its type again.
std::optional<Json> KarvaneOAuth::ParseOpenIdAnswer(const std::string& text) {
  static const std::string kOpen = "callback(";
  static const std::string kClose = ");";
  std::string body = text;
  // Only a whole wrapper is taken off; anything else beginning "callback"
  // is not an answer.
  if (body.compare(0, 8, "callback") == 0) {
    size_t end = body.find_last_not_of(" \t\r\n");
    // The length tests stand before the last comparison so that its unsigned subtraction cannot
    // wrap on a short text.
    if (end == std::string::npos || body.size() < kOpen.size() + kClose.size() ||
        body.compare(0, kOpen.size(), kOpen) != 0 || end + 1 < kOpen.size() + kClose.size() ||
        body.compare(end + 1 - kClose.size(), kClose.size(), kClose) != 0)
      return std::nullopt;
    // For callback({"openid":"A"}); the last character is at index 24, so 14 characters from index
    // 9 are kept, which is exactly the object.
    body = body.substr(kOpen.size(), end + 1 - kClose.size() - kOpen.size());
  }
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// Takes a token obtained elsewhere and asks the platform who owns it, with this object as the
// request's delegate. requestDidLoad finishes the login, so the token is already stored while the
// open id is still to come.
void KarvaneOAuth::karvaneDialogLogin(const std::string& token, int64_t expirationDate) {
  accessToken_ = token;
  expirationDate_ = expirationDate;
  KarvaneParams params;
  params["access_token"] = token;
  // Null means that openUrl refused the address; no reply will follow, so the failure is reported
  // at once.
  if (!requestWithGraphPath("m_me", std::move(params), this)) {
    if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneDidNotLogin(false);
  }
}

void KarvaneOAuth::requestDidLoad(KarvaneRequest*, const Json* result, const std::string& data) {
  std::optional<Json> answer;
  // A parsed object is taken as it is; otherwise the raw bytes are decoded and read like the web
  // login's answer. Both ways failing leaves answer empty, which ends below as no owner named.
  if (result != nullptr && result->is_object()) {
    answer = *result;
  } else if (std::optional<std::string> text = KarvaneRequest::DecodeText(data)) {
    answer = ParseOpenIdAnswer(*text);
  }
  KarvaneSessionDelegate* session = sessionDelegate_.get();
  const std::string openid = answer && answer->contains("openid") && (*answer)["openid"].is_string()
                                 ? (*answer)["openid"].get<std::string>()
                                 : std::string();
  if (openid.empty()) {
    LB_LOG("KarvaneOAuth: the platform named no owner of the token; not logged in");
    if (session != nullptr) session->karvaneDidNotLogin(false);
    return;
  }
  setOpenId(openid);
  LB_LOG("KarvaneOAuth: the token belongs to %s", openId_.c_str());
  if (session != nullptr) session->karvaneDidLogin();
}

void KarvaneOAuth::requestDidFailWithError(KarvaneRequest*, const KarvaneError&) {}

// [SECTION] KarvaneOAuth: as its own login delegate

void KarvaneOAuth::karvaneDidLogin() {
  // The state goes idle before the delegate is told. A delegate that starts a new login from this
  // call sets a new state, which a later reset would wipe out.
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneDidLogin();
  if (!openId_.empty()) RWDataReport::zedaSetAccount(openId_);
}

void KarvaneOAuth::karvaneDidNotLogin(bool cancelled) {
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneDidNotLogin(cancelled);
}

void KarvaneOAuth::karvaneDidNotNetWork() {
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneDidNotNetWork();
}

void KarvaneOAuth::karvaneDidUpdate(KarvaneOAuth*) {
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateIdle);
  // The session delegate is given this object, whatever login object was passed in.
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneDidUpdate(this);
}

void KarvaneOAuth::karvaneFailedUpdate(int reason) {
  if (KarvaneSessionDelegate* session = sessionDelegate_.get()) session->karvaneFailedUpdate(reason);
}

// Leans towards asking the player: an empty list, a missing session delegate and a delegate
// without an opinion all give true. Only an explicit false from the delegate stops it.
std::optional<bool> KarvaneOAuth::karvaneNeedPerformIncrAuth(KarvaneOAuth*,
                                                             const std::vector<std::string>& permissions) {
  if (permissions.empty()) return true;
  KarvaneSessionDelegate* session = sessionDelegate_.get();
  if (session == nullptr) return true;
  return session->karvaneNeedPerformIncrAuth(this, permissions).value_or(true);
}

std::optional<bool> KarvaneOAuth::karvaneNeedPerformReAuth(KarvaneOAuth*) {
  KarvaneSessionDelegate* session = sessionDelegate_.get();
  if (session == nullptr) return true;
  // The result holds a value in both branches, so a caller gets yes or no here and not the
  // delegate's "no opinion".
  return session->karvaneNeedPerformReAuth(this).value_or(true);
}
