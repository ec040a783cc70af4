/*
 * Sends the game SDK's login, token, guest, device, push and advertisement requests as enciphered
 * POSTs and hands their outcomes on. Each sender builds an OrvikRequest with its own tag and a
 * JSON body, then passes both to sendQueryWithRequest, which enciphers the body, checks the
 * address and starts the transfer. From there the request lives in inFlight_ under its transfer
 * number; the transport's callbacks fill it in, and OnDone removes it and calls requestFinished or
 * requestFailed. Requests that can't be started reach requestFailed too, by way of a timer. Most
 * login senders read the stored login first, because it supplies the player's id and tokens.
 */
#include "sdk/game/openapi_http.h"

#include "platform/defaults.h"
#include "platform/timers.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

// [SECTION] requests

namespace {
// Not owned: whoever sets it keeps the client alive and sets it back to null before destroying it.
OpenApiHttp* gTestInstance = nullptr;
}  // namespace

OpenApiHttp* OpenApiHttp::sharedInstance() {
  if (gTestInstance != nullptr) return gTestInstance;
  // Created on first use and never deleted, so the pointer stays valid while static objects are
  // being destroyed at exit.
  static OpenApiHttp* instance = new OpenApiHttp();
  return instance;
}

void OpenApiHttp::SetInstanceForTesting(OpenApiHttp* client) { gTestInstance = client; }

OpenApiHttp::~OpenApiHttp() = default;

// Fills `ret` and returns the platform of the stored login. Some callers use only the filled
// record and name their platform themselves.
int OpenApiHttp::StoredLogin(LoginRet& ret) { return LQPlatform::GetInstance()->LQGetLoginRecord(ret); }

// Adds the fields shared by the login bodies. Without an application id it adds nothing at all,
// and the caller still goes on with the keys it sets itself.
void OpenApiHttp::setCommonRequestInfoOnDict(Json& dict, int platform) {
  std::optional<std::string> appId = OpenApiCommon::getAppIdByPlatform(platform);
  if (!appId || appId->empty()) {
    OrvikLogf("%s*** ~ appid 为空", "-[OpenApiHttp setCommonRequestInfoOnDict:andPlatform:]");
    return;
  }
  dict["appid"] = *appId;
  dict["channel"] = LQPlatform::GetInstance()->LQGetChannelId();
  // When "ORVIK_OfferId" is missing, getInfoValueWithKey answers with the Lumo application id, so
  // that id goes out as the offer id.
  dict["offerid"] = OpenApiCommon::getInfoValueWithKey("ORVIK_OfferId").value_or("");
  std::string name = lb::Defaults::Standard().GetString("LQ_PlatformId").value_or("");
  if (name.empty()) name = "desktop_m";
  LoginRet ret;
  // The suffix follows the stored login, not the `platform` argument: a stored NR login turns
  // "desktop_m" into "desktop_m_nr" even in a body built for another platform. Without a stored
  // login the name stays bare.
  switch (StoredLogin(ret)) {
    case ePlatform_NR: name += "_nr"; break;
    case ePlatform_Guest: name += "_guest"; break;
    case ePlatform_Lumo: name += "_lumo"; break;
    default: break;
  }
  dict["platform"] = name;
  dict["os"] = "iap";
}

// The address stays empty when the platform has no key or id. That isn't reported here;
// sendQueryWithRequest turns it into a failure.
OrvikRequest OpenApiHttp::makeRequestWith(const std::string& path, int tag, int platform,
                                          const std::string& extInfo) {
  OrvikRequest request;
  request.tag = tag;
  request.timeoutSeconds = timeoutSeconds_;
  request.url = OpenApiCommon::createUrlByAction(path, platform);
  // createUrlByAction has already added a query, so a further field can always be joined with "&".
  if (request.url && !extInfo.empty())
    *request.url += "&orvikExtInfo=" + OpenApiCommon::EscapeQueryValue(extInfo);
  OrvikLogf("%s*** ~~url = %s", "-[OpenApiHttp makeRequestWith:CMD:andPlatform:extInfo:]",
            request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
  return request;
}

void OpenApiHttp::sendQueryWithRequest(OrvikRequest request, const Json& dict) {
  // The replace handler puts a substitute character in place of invalid UTF-8. With the default
  // handler dump would throw on such a byte, for instance one in a device name.
  const std::string text = dict.dump(-1, ' ', false, Json::error_handler_t::replace);
  sendQueryWithRequest(std::move(request), std::vector<uint8_t>(text.begin(), text.end()));
}

// The common end of every sender. Each reason for not starting goes to FailLater, so a caller sees
// one kind of outcome whether the transfer was refused here or failed on the way.
void OpenApiHttp::sendQueryWithRequest(OrvikRequest request, const std::vector<uint8_t>& data) {
  // Replaces any headers the request already had. They announce the cipher that cryptData applies
  // just below, so the two must change together.
  request.headers = {"Accept-Encrypt: orviktea", "Content-Encrypt: orviktea", "Accept-Encoding: orvikgzip"};
  std::optional<std::vector<uint8_t>> body = OpenApiCommon::cryptData(data);
  if (!body) return FailLater(std::move(request), kErrorUnbuildable, "the body key cannot encipher");
  request.body.assign(body->begin(), body->end());
  if (!request.url) return FailLater(std::move(request), kErrorUnbuildable, "no address");
  if (!OpenApiCommon::IsSafeServerUrl(*request.url)) {
    OrvikLogf("%s*** refused %s: bodies go over https, or plain http to this machine only",
              "-[OpenApiHttp sendQueryWithRequest:andData:]", DescribeUrlForLog(*request.url).c_str());
    return FailLater(std::move(request), kErrorUnbuildable, "not a safe address");
  }
  lb::http::Request http;
  http.url = *request.url;
  http.method = "POST";
  http.body = request.body;
  http.headers = request.headers;
  // The same limit covers silence and the whole transfer, so an answer that keeps trickling in is
  // still cut off after timeoutSeconds.
  http.idleTimeoutSeconds = request.timeoutSeconds;
  http.wholeTimeoutSeconds = request.timeoutSeconds;
  http.maxBodyBytes = kMaxAnswerBytes;
  const int transfer = lb::http::Start(http, this);
  if (transfer == 0) return FailLater(std::move(request), kErrorUnbuildable, "the transfer did not start");
  // Must come before the move on the next line, which empties `request`. The callbacks ignore
  // transfer numbers that aren't in inFlight_, so the entry has to be stored before the first of
  // them arrives.
  requestStarted(request);
  inFlight_[transfer] = std::move(request);
}

// Reports a request that never became a transfer. The zero delay lets the sender return before
// requestFailed runs, as it would with a real transfer.
void OpenApiHttp::FailLater(OrvikRequest request, int code, const std::string& why) {
  request.errorCode = code;
  request.error = why;
  // The timer holds its own copy of the request but only a plain pointer to the client, which
  // therefore has to be alive when the timer fires.
  lb::Timers::Main().After(0, [this, request] { requestFailed(request); });
}

void OpenApiHttp::OnResponse(int transfer, const lb::http::Response& response) {
  auto it = inFlight_.find(transfer);
  if (it == inFlight_.end()) return;
  it->second.status = response.status;
  it->second.responseHeaders = response.headers;
}

void OpenApiHttp::OnData(int transfer, const char* data, size_t size) {
  auto it = inFlight_.find(transfer);
  // Answers arrive in pieces and are joined in order; kMaxAnswerBytes, given to the transport at
  // the start, limits their total.
  if (it != inFlight_.end()) it->second.responseBody.append(data, size);
}

// Only records the kind of failure. The request stays in flight until OnDone, which adds the error
// text and reports it.
void OpenApiHttp::OnFailure(int transfer, lb::http::Failure failure) {
  auto it = inFlight_.find(transfer);
  if (it == inFlight_.end()) return;
  it->second.errorCode = failure == lb::http::Failure::kConnect   ? kErrorConnection
                         : failure == lb::http::Failure::kTimeout ? kErrorTimeout
                                                                  : kErrorOther;
}

void OpenApiHttp::OnDone(int transfer, bool ok, const std::string& error) {
  auto it = inFlight_.find(transfer);
  if (it == inFlight_.end()) return;
  // The request is taken out of the map before any handler runs, so a handler may start new
  // transfers, and change inFlight_, without disturbing this one.
  OrvikRequest request = std::move(it->second);
  inFlight_.erase(it);
  if (ok) {
    requestFinished(request);
  } else {
    // A code set by OnFailure is kept; 0 means that no kind of failure was recorded.
    if (request.errorCode == 0) request.errorCode = kErrorOther;
    request.error = error;
    requestFailed(request);
  }
}

std::string OpenApiHttp::GuestReqid() {
  // The login reads the key the registration made; it makes none.
  const std::string key = LQAuthRecord::HasGuestKey() ? LQAuthRecord::GetGuestKey().value_or("") : std::string();
  // The login sends the hash as plain decimal text inside the body, while sendGuestReg enciphers
  // the same number first. No key gives an empty text, which the caller leaves out.
  return key.empty() ? std::string() : std::to_string(OpenApiCommon::GuestKeyHash(key));
}

// [SECTION] login and token requests

namespace {

// The order of the stored tokens decides, not the order of `types`: with an NR token stored before
// a Lumo one, {Lumo, NR} still finds the NR token. The pointer refers into `ret` and is valid only
// as long as that record is.
const TokenRet* FirstToken(const LoginRet& ret, std::initializer_list<int> types) {
  for (const TokenRet& t : ret.token)
    for (int type : types)
      if (t.type == type) return &t;
  return nullptr;
}

void SetFirstToken(Json& body, const char* key, const LoginRet& ret, std::initializer_list<int> types) {
  // Without a matching token the key is left out of the body, not sent empty.
  if (const TokenRet* t = FirstToken(ret, types)) body[key] = t->value;
}

// Later tokens of a type replace earlier ones (the NR renewal's walk).
void SetNrTokens(Json& body, const LoginRet& ret) {
  for (const TokenRet& t : ret.token) {
    if (t.type == eToken_NRRefresh) body["refreshToken"] = t.value;
    if (t.type == eToken_NRAccess) body["accessToken"] = t.value;
  }
}

void AddDeviceInfo(Json& body) {
  Json device = LQCommonMethods::getDeviceInfo();
  if (device.is_object()) body["deviceInfo"] = device;
}

// The next device upload for the same player goes out again.
void ForgetReportedOpenId() {
  lb::Defaults::Standard().Remove("currentReportOpenId");
  lb::Defaults::Standard().Synchronize();
}

}  // namespace

void OpenApiHttp::sendQueryLumoLoginInfo() {
  static const char* kName = "-[OpenApiHttp sendQueryLumoLoginInfo]";
  LoginRet ret;
  StoredLogin(ret);
  OrvikRequest request = makeRequestWith("/auth/getlogin_info/", 6001, ePlatform_Lumo, "");
  Json body = Json::object();
  setCommonRequestInfoOnDict(body, ePlatform_Lumo);
  // Nothing has been sent yet, so returning here drops the request without a callback to the
  // handlers.
  if (ret.open_id.empty()) {
    OrvikLogf("%s*** r~~~~~et.open_id ==empty", kName);
    return;
  }
  body["userid"] = ret.open_id;
  SetFirstToken(body, "accessToken", ret, {eToken_LumoPay});
  body["flag"] = ePlatform_Lumo;
  AddDeviceInfo(body);
  OrvikLogf("%s*** sendQueryLumoLoginInfo%s", kName, DescribeKeysForLog(body).c_str());
  sendQueryWithRequest(std::move(request), body);
}

void OpenApiHttp::sendQueryNRFirstLoginInfoWithNRCode(const std::optional<std::string>& code) {
  static const char* kName = "-[OpenApiHttp sendQueryNRFirstLoginInfoWithNRCode:]";
  // Only a missing code stops the login; an empty one is sent.
  if (!code) {
    OrvikLogf("%s*** NRcode == nil 帕拉授权失败", kName);
    return;
  }
  OrvikRequest request = makeRequestWith("/auth/nrfirst_login/", 6002, ePlatform_NR, "");
  Json body = Json::object();
  setCommonRequestInfoOnDict(body, ePlatform_NR);
  body["code"] = *code;
  AddDeviceInfo(body);
  OrvikLogf("%s*** sendQueryNRFirstLoginInfoWithNRCode%s", kName, DescribeKeysForLog(body).c_str());
  sendQueryWithRequest(std::move(request), body);
}

void OpenApiHttp::sendQueryNRExpiredLoginInfo() {
  LoginRet ret;
  StoredLogin(ret);
  OrvikRequest request = makeRequestWith("/auth/nrexpired_login/", 6003, ePlatform_NR, "");
  Json body = Json::object();
  setCommonRequestInfoOnDict(body, ePlatform_NR);
  SetNrTokens(body, ret);
  // The reported id is forgotten as the renewal is sent, not when it succeeds.
  ForgetReportedOpenId();
  sendQueryWithRequest(std::move(request), body);
}

// Sends the same renewal as sendQueryNRExpiredLoginInfo, but under the caller's tag and with the
// device information added.
void OpenApiHttp::updateNRTokenWithRefresh(int tag) {
  LoginRet ret;
  StoredLogin(ret);
  OrvikRequest request = makeRequestWith("/auth/nrexpired_login/", tag, ePlatform_NR, "");
  Json body = Json::object();
  setCommonRequestInfoOnDict(body, ePlatform_NR);
  SetNrTokens(body, ret);
  OrvikLogf("%s*** dict == %s", "-[OpenApiHttp updateNRTokenWithRefresh:]", DescribeKeysForLog(body).c_str());
  // The tags 6015 and 6016 keep separate start times, so one renewal doesn't overwrite the
  // other's; RenewalStart reads them back by the same tag. Any other tag leaves both unchanged.
  if (tag == 6015) firstRenewalStart_ = OpenApiCommon::Now();
  if (tag == 6016) secondRenewalStart_ = OpenApiCommon::Now();
  ForgetReportedOpenId();
  AddDeviceInfo(body);
  sendQueryWithRequest(std::move(request), body);
}

int64_t OpenApiHttp::RenewalStart(int tag) const {
  // Tags without a recorded start give 0.
  return tag == 6015 ? firstRenewalStart_ : tag == 6016 ? secondRenewalStart_ : 0;
}

void OpenApiHttp::sendUpdatePfAndPfKeyQuery() {
  static const char* kName = "-[OpenApiHttp sendUpdatePfAndPfKeyQuery]";
  LoginRet ret;
  const int platform = StoredLogin(ret);
  if (platform == ePlatform_None) {
    OrvikLogf("%s*** 没有登录", kName);
    return;
  }
  // This request is signed for the platform of the stored login, unlike sendQueryLumoLoginInfo,
  // which uses the same path but is fixed to Lumo.
  OrvikRequest request = makeRequestWith("/auth/getlogin_info/", 6005, platform, "");
  Json body = Json::object();
  setCommonRequestInfoOnDict(body, platform);
  if (ret.open_id.empty()) {
    OrvikLogf("%s*** r~~~~~et.open_id ==empty", kName);
    return;
  }
  body["userid"] = ret.open_id;
  SetFirstToken(body, "accessToken", ret, {eToken_LumoPay, eToken_NRAccess, eToken_GuestAccess});
  body["flag"] = platform;
  sendQueryWithRequest(std::move(request), body);
}

// Registers a guest with a body that holds at most the reqid. True means the request was handed
// on, not that the server accepted it; the result comes through the handlers.
bool OpenApiHttp::sendGuestReg() {
  static const char* kName = "-[OpenApiHttp sendGuestReg]";
  OrvikRequest request = makeRequestWith("/auth/guest_register/", 6022, ePlatform_Guest, "");
  const std::string key = LQAuthRecord::GetGuestKey().value_or("");
  Json body = Json::object();
  if (!key.empty()) {
    const std::string decimal = std::to_string(OpenApiCommon::GuestKeyHash(key));
    const std::string appKey = OpenApiCommon::getAppKeyByPlatform(ePlatform_Guest).value_or("");
    // The reqid has a cipher of its own: the hash's decimal digits are enciphered under the guest
    // application key and written as hex, and the finished body is later enciphered again under
    // the body key. Because the padding is random, the hex differs between calls even for the same
    // guest key.
    std::optional<std::vector<uint8_t>> cipher =
        OpenApiCommon::cryptData(std::vector<uint8_t>(decimal.begin(), decimal.end()), appKey);
    if (!cipher) {
      // The guest key keys the cipher with its first 16 bytes.
      OrvikLogf("%s*** the guest application key has %zu bytes, under 16: reqid left out", kName, appKey.size());
    } else if (!cipher->empty()) {
      body["reqid"] = ToHexString(*cipher);
    }
  }
  sendQueryWithRequest(std::move(request), body);
  return true;
}

bool OpenApiHttp::sendGuestLogin() {
  const std::string guestId = LQAuthRecord::GetGuestID();
  // A guest without an id has nothing to log in with, so registration is sent instead, under tag
  // 6022 and not 6023.
  if (guestId.empty()) return sendGuestReg();
  LoginRet ret;
  StoredLogin(ret);
  OrvikRequest request = makeRequestWith("/auth/guest_login/", 6023, ePlatform_Guest, "");
  Json body = Json::object();
  if (std::string reqid = GuestReqid(); !reqid.empty()) body["reqid"] = reqid;
  body["guestid"] = guestId;
  SetFirstToken(body, "accessToken", ret, {eToken_GuestAccess});
  sendQueryWithRequest(std::move(request), body);
  return true;
}

// Builds the token check for a given login without sending it, so checkOrvikToken and
// checkUrlLoginToken share one body. Platforms other than NR and Lumo get no request.
std::optional<std::pair<OrvikRequest, Json>> OpenApiHttp::TokenCheck(const LoginRet& ret, int platform) {
  Json body = Json::object();
  SetFirstToken(body, "accessToken", ret, {eToken_LumoPay, eToken_NRAccess});
  body["flag"] = platform;
  std::optional<OrvikRequest> request;
  if (platform == ePlatform_NR) {
    body["userid"] = ret.open_id;
    setCommonRequestInfoOnDict(body, ePlatform_NR);
    body["isCheckToken"] = "1";
    // Runs after SetFirstToken and overwrites its accessToken: with NR access tokens "a" and "b"
    // stored in that order, the body first gets "a" and ends with "b".
    SetNrTokens(body, ret);
    request = makeRequestWith("/auth/nrexpired_login/", 6031, ePlatform_NR, "");
  } else if (platform == ePlatform_Lumo) {
    body["userid"] = ret.open_id;
    setCommonRequestInfoOnDict(body, ePlatform_Lumo);
    // accessToken already holds the first pay or NR token, so the Lumo access token needs a key of
    // its own. The two flags below ask for both tokens to be checked.
    SetFirstToken(body, "lumoAccessToken", ret, {eToken_LumoAccess});
    body["isCheckLumoToken"] = "1";
    body["isCheckPayToken"] = "1";
    request = makeRequestWith("/auth/getlogin_info/", 6032, ePlatform_Lumo, "");
  }
  AddDeviceInfo(body);
  OrvikLogf("%s*** checkOrvikToken%s", "-[OpenApiHttp checkOrvikToken]", DescribeKeysForLog(body).c_str());
  if (!request) return std::nullopt;
  return std::make_pair(std::move(*request), std::move(body));
}

void OpenApiHttp::checkOrvikToken() {
  LoginRet ret;
  const int platform = StoredLogin(ret);
  if (ret.open_id.empty()) {
    OrvikLogf("%s*** r~~~~~et.open_id ==empty", "-[OpenApiHttp checkOrvikToken]");
    return;
  }
  if (auto check = TokenCheck(ret, platform)) sendQueryWithRequest(std::move(check->first), check->second);
}

// Checks the login handed in, not the stored one. False means nothing was sent and the verdict was
// dropped without being called; with true it travels in the request.
bool OpenApiHttp::checkUrlLoginToken(const LoginRet& login, UrlLoginVerdict verdict) {
  if (login.open_id.empty() || !verdict) return false;
  std::optional<std::pair<OrvikRequest, Json>> check = TokenCheck(login, login.platform);
  // Tested here because sendQueryWithRequest would report a missing address only later through
  // requestFailed, when this method had already returned true.
  if (!check || !check->first.url) return false;
  check->first.urlVerdict = std::move(verdict);
  sendQueryWithRequest(std::move(check->first), check->second);
  return true;
}

// [SECTION] uploads, push statistics, advertisements

namespace {

// The push endpoint's requests: its address as it stands, no signing.
OrvikRequest PushRequest(int tag, int timeoutSeconds) {
  OrvikRequest request;
  request.tag = tag;
  request.timeoutSeconds = timeoutSeconds;
  request.url = OpenApiCommon::getPushServerUrlFromInfo();
  return request;
}

}  // namespace

void OpenApiHttp::sendDeviceInfoWithDict(const Json* dict) {
  static const char* kName = "-[OpenApiHttp sendDeviceInfoWithDict:]";
  if (dict == nullptr) {
    OrvikLogf("%s*** deviceinfo == nil", kName);
    return;
  }
  OrvikLogf("%s*** devieinfo = %s", kName, DescribeKeysForLog(*dict).c_str());
  OrvikRequest request;
  request.tag = 6004;
  request.timeoutSeconds = timeoutSeconds_;
  // Signed with the notice service's own id and key, so this upload needs neither a login nor a
  // platform key.
  request.url = OpenApiCommon::createOrvikPushUrlByAction(OpenApiCommon::NoticeAppId(), OpenApiCommon::NoticeKey());
  OrvikLogf("%s*** ~~url = %s", kName, request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
  sendQueryWithRequest(std::move(request), *dict);
}

void OpenApiHttp::sendPushDeviceInfoWithDict(const Json* dict) {
  static const char* kName = "-[OpenApiHttp sendPushDeviceInfoWithDict:]";
  if (dict == nullptr) {
    OrvikLogf("%s*** deviceinfo == nil", kName);
    return;
  }
  OrvikLogf("%s*** devieinfo = %s", kName, DescribeKeysForLog(*dict).c_str());
  OrvikRequest request = PushRequest(5990, timeoutSeconds_);
  OrvikLogf("%s*** ~~url = %s", kName, request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
  sendQueryWithRequest(std::move(request), *dict);
}

void OpenApiHttp::cleanAPNSBadgeNumber(const Json* dict) {
  OrvikRequest request = PushRequest(6020, timeoutSeconds_);
  OrvikLogf("%s*** ~~url = %s", "-[OpenApiHttp cleanAPNSBadgeNumber:]",
            request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
  // A null dictionary is allowed here and sends an empty object; the other push and upload senders
  // return without sending.
  sendQueryWithRequest(std::move(request), dict ? *dict : Json::object());
}

void OpenApiHttp::reportReceivedMsg(const Json* dict) {
  static const char* kName = "-[OpenApiHttp reportReceivedMsg:]";
  if (dict == nullptr) {
    OrvikLogf("%s*** reportReceivedMsg = nil", kName);
    return;
  }
  OrvikRequest request = PushRequest(6021, timeoutSeconds_);
  OrvikLogf("%s*** ~~url = %s", kName, request.url ? DescribeUrlForLog(*request.url).c_str() : "(none)");
  sendQueryWithRequest(std::move(request), *dict);
}

void OpenApiHttp::queryAdvertiseData(const Json* dict) {
  static const char* kName = "-[OpenApiHttp queryAdvertiseData:]";
  if (dict == nullptr) {
    OrvikLogf("%s*** queryAdvertiseData == nil", kName);
    return;
  }
  OrvikLogf("%s*** queryAdvertiseData =  %s", kName, DescribeKeysForLog(*dict).c_str());
  LoginRet ret;
  const int platform = StoredLogin(ret);
  // Uses the notice path but the stored login's platform for signing. If that platform has no key
  // or id there is no address, and the query ends in requestFailed.
  sendQueryWithRequest(makeRequestWith(OpenApiCommon::kNoticePath, 6035, platform, ""), *dict);
}
