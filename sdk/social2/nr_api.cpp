/*
 * Carries requests and replies between the game and the NR app. Outgoing messages are put on the
 * pasteboard first and then announced by opening a URL, except that authorisation on newer systems
 * travels in the URL alone. Incoming URLs are either authorisation replies, read from their query,
 * or signals that a message waits on the pasteboard; both end in a call to the delegate.
 * registerApp must come first, because the app id it stores is the key for both directions. The
 * conversation account of the last received message is kept for the next outgoing one.
 */
#include "sdk/social2/nr_api.h"

#include "platform/log.h"
#include "platform/url_router.h"

namespace {

// Empty until registerApp succeeds past its own check; the URL builders then return nullopt and
// incoming URLs are refused.
std::string gAppId;
std::optional<std::string> gAccount;

// The query of a URL: what follows the first "?" (none: nullopt).
std::optional<std::string> QueryOf(const std::string& url) {
  const size_t q = url.find('?');
  if (q == std::string::npos) return std::nullopt;
  std::string query = url.substr(q + 1);
  // The fragment is cut off so that it does not end up in the last value: "?code=1#top" gives
  // "code=1".
  if (const size_t hash = query.find('#'); hash != std::string::npos) query.resize(hash);
  return query;
}

bool Open(const std::optional<std::string>& url) { return url && lb::UrlRouter::Open(*url); }

}  // namespace

const std::string& NRApi::RegisteredAppId() { return gAppId; }
const std::optional<std::string>& NRApi::ConversationAccount() { return gAccount; }

void NRApi::ResetForTesting() {
  gAppId.clear();
  gAccount.reset();
}

bool NRApi::registerApp(const std::string& appId) {
  if (appId.empty()) return false;
  // The id is stored before the board is written, so it stays in use even when the registration
  // below returns false.
  gAppId = appId;
  return GDApiRegister::registerApp(appId);
}

bool NRApi::registerApp(const std::string& appId, const std::string& description) {
  if (appId.empty()) return false;
  gAppId = appId;
  return GDApiRegister::registerApp(appId, description);
}

bool NRApi::isNRAppInstalled() {
  std::optional<std::string> base = NatterApiUtil::getNatterUrl(gAppId);
  return base && lb::UrlRouter::CanOpen(*base);
}

bool NRApi::isNRAppSupportApi() { return NatterApiUtil::isNRAppSupportApi(); }

bool NRApi::openNRApp() {
  // The account is dropped even if the app then fails to open, so a later message does not carry
  // it.
  gAccount.reset();
  return Open(NatterApiUtil::getNatterUrl(gAppId));
}

std::map<std::string, std::string> NRApi::parseURLParams(const std::string& query) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  // The last piece has no "&" after it, so `amp` becomes the size and `start` ends one past it,
  // which stops the loop. An empty query makes one pass and adds nothing.
  while (start <= query.size()) {
    size_t amp = query.find('&', start);
    if (amp == std::string::npos) amp = query.size();
    const std::string piece = query.substr(start, amp - start);
    if (!piece.empty()) {
      const size_t eq = piece.find('=');
      std::string value;
      if (eq != std::string::npos) {
        // A value ends at a second "=": in "a=b=c", eq is 1 and end is 3, so the value is the one
        // character "b". A piece without "=" gets an empty value.
        const size_t end = piece.find('=', eq + 1);
        value = piece.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
      }
      // Keys and values are stored without decoding percent escapes, and a repeated key keeps its
      // last value.
      out[piece.substr(0, eq)] = value;
    }
    start = amp + 1;
  }
  return out;
}

bool NRApi::handleAuthOpenUrl(const std::string& url, NRApiDelegate* delegate) {
  if (gAppId.empty()) return false;
  const std::string prefix = gAppId + "://oauth";
  if (url.compare(0, prefix.size(), prefix) != 0) return false;
  const std::map<std::string, std::string> params = parseURLParams(QueryOf(url).value_or(""));
  SendAuthResp response;
  auto code = params.find("code");
  // No code at all gives -1, the word "authdeny" gives -4, and another value is passed on as the
  // code with 0.
  if (code == params.end()) {
    response.errCode = -1;
  } else if (code->second == "authdeny") {
    response.errCode = -4;
  } else {
    response.errCode = 0;
    response.code = code->second;
  }
  auto take = [&](const char* key, std::string& field) {
    if (auto it = params.find(key); it != params.end()) field = it->second;
  };
  take("reason", response.errStr);
  take("state", response.state);
  take("lang", response.lang);
  take("country", response.country);
  // Only the length of the code goes to the log, not its text.
  LB_LOG("NRApi::handleAuthOpenUrl: an authorisation reply, errCode %d, code of %zu bytes", response.errCode,
         response.code.size());
  if (delegate != nullptr) delegate->onResp(response);
  return true;
}

bool NRApi::handleOpenURL(const std::string& url, NRApiDelegate* delegate) {
  if (delegate == nullptr) return false;
  // Authorisation replies are tried first because they also start with "<id>://". Further down
  // they would be taken for a pasteboard signal, and reading the pasteboard removes the waiting
  // message.
  if (handleAuthOpenUrl(url, delegate)) return true;
  if (!NatterApiUtil::isAppOpenUrl(url, gAppId)) return false;
  std::optional<AppCommunicateData> data = AppCommunicate::appCommunicateDataForAppID(gAppId);
  if (!data) {
    LB_LOG("NRApi::handleOpenURL: no message from the NR app on the pasteboard");
    return false;
  }
  // Replaced by each message, also by none, so an account from an earlier conversation does not
  // linger. packReq and packResp send it back.
  gAccount = data->conversationAccount;
  const uint32_t command = data->command();
  switch (command) {
    case kNRCommandMediaMessage:
    case kNRCommandGetMessageReq:
    case kNRCommandLaunchReq: {
      std::unique_ptr<BaseReq> request = data->DataToReq();
      BaseReq* r = request.get();
      // The kind of the decoded request must agree with the command. A null request fails each
      // cast, so `fits` is false for it too.
      const bool fits = command == kNRCommandMediaMessage    ? dynamic_cast<ShowMessageFromNRReq*>(r) != nullptr
                        : command == kNRCommandGetMessageReq ? dynamic_cast<GetMessageFromNRReq*>(r) != nullptr
                                                             : dynamic_cast<LaunchFromNRReq*>(r) != nullptr;
      LB_FAIL_IF(!request || !fits, false, "NRApi::handleOpenURL: command %u carries no request the game reads",
                 command);
      // The request is destroyed when this method returns, so the delegate must copy what it wants
      // to keep.
      delegate->onReq(*request);
      return true;
    }
    case kNRCommandShareRespWithLang:
    case kNRCommandShareResp:
    case kNRCommandAuthResp: {
      std::unique_ptr<BaseResp> response = data->DataToResp();
      // An authorisation command needs a SendAuthResp; both share commands need a
      // SendMessageToNRResp.
      const bool fits = command == kNRCommandAuthResp ? dynamic_cast<SendAuthResp*>(response.get()) != nullptr
                                                      : dynamic_cast<SendMessageToNRResp*>(response.get()) != nullptr;
      LB_FAIL_IF(!response || !fits, false, "NRApi::handleOpenURL: command %u carries no response", command);
      delegate->onResp(*response);
      return true;
    }
    default:
      // The message is already off the pasteboard, so the URL counts as handled. A message without
      // a command arrives here as 0.
      LB_LOG("NRApi::handleOpenURL: command %u is read as nothing", command);
      return true;
  }
}

std::optional<std::string> NRApi::packReq(const BaseReq* request) {
  if (request == nullptr) return std::nullopt;
  AppCommunicateData data;
  // Set before ReqToData, because the common keys are written from the fields as they are at that
  // moment.
  data.conversationAccount = gAccount;
  LB_FAIL_IF(!data.ReqToData(request), std::nullopt, "NRApi::packReq: the request breaks a limit or has no kind");
  LB_FAIL_IF(!AppCommunicate::setAppCommunicateData(&data, gAppId), std::nullopt,
             "NRApi::packReq: the message could not be put on the pasteboard");
  // Cleared only once the message is on the pasteboard; after a failure above, the account is
  // still there for another try.
  gAccount.reset();
  return NatterApiUtil::getNatterUrl(gAppId, "sendreq/?");
}

std::optional<std::string> NRApi::packResp(const BaseResp* response) {
  if (response == nullptr) return std::nullopt;
  AppCommunicateData data;
  data.conversationAccount = gAccount;
  data.returnFromApp = true;
  // The account, the return flag and the result must all be in place before RespToData builds the
  // dictionary.
  data.result = response->errCode;
  LB_FAIL_IF(!data.RespToData(response), std::nullopt, "NRApi::packResp: the response breaks a limit or has no kind");
  LB_FAIL_IF(!AppCommunicate::setAppCommunicateData(&data, gAppId), std::nullopt,
             "NRApi::packResp: the message could not be put on the pasteboard");
  gAccount.reset();
  return NatterApiUtil::getNatterUrl(gAppId, "sendresp/?");
}

bool NRApi::auth(const SendAuthReq* request) {
  if (request == nullptr) return false;
  std::optional<std::string> url;
  if (NatterApiUtil::isiOS7plus()) {
    if (request->scope.empty()) return false;
    // Escaping keeps "&" and "=" inside the values from splitting the query: scope "a b" and state
    // "x&y" give "scope=a%20b&state=x%26y".
    const std::string extra = "auth/?scope=" + gtm_stringByEscapingForURLArgument(request->scope) +
                              "&state=" + gtm_stringByEscapingForURLArgument(request->state);
    gAccount.reset();
    url = NatterApiUtil::getNatterUrl(gAppId, extra);
  } else {
    url = packReq(request);
  }
  return Open(url);
}

bool NRApi::sendReq(const BaseReq* request) { return request != nullptr && Open(packReq(request)); }

bool NRApi::sendResp(const BaseResp* response) { return response != nullptr && Open(packResp(response)); }

bool NRApi::safeSendReq(const BaseReq* request) {
  // The cast gives null for a null request and for another kind, so only authorisation requests
  // are sent from here; the rest return false.
  auto* auth = dynamic_cast<const SendAuthReq*>(request);
  return auth != nullptr && NRApi::auth(auth);
}
