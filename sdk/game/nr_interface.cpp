/*
 * Carries logins, wake-ups and shares between the game and the NR app. doAuth sends a request with
 * a random state kept in pendingState_; the reply URL must bring that state back before its code
 * is sent to the SDK server, and onResp then ends the pending authorisation. doHandleOpenURL keeps
 * each URL in openUrl_, from which onReq works out a wake-up's flag and extra values. The send
 * methods make their checks, wrap their content in a media message and pass it to sendNrRequest,
 * whose outcome arrives in onResp unless the request could not be handed over.
 */
#include "sdk/game/nr_interface.h"

#include <map>
#include <random>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/picture_codec.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

namespace {

// Null texts from the game become empty ones, since a std::string cannot be built from null.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// A fresh state for each authorisation: a reply that does not carry it
// answers no request of this game.
std::string RandomState() {
  // One device serves all calls, so it is opened once, on first use.
  static std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string out;
  while (out.size() < NRInterface::kAuthStateDigits) {
    // Each draw gives up to eight hex digits, lowest four bits first: 0x1234ABCD adds "dcba4321".
    // The inner length test cuts the last draw short when the wanted length is not a multiple of
    // eight.
    const unsigned bits = device();
    for (int i = 0; i < 8 && out.size() < NRInterface::kAuthStateDigits; ++i) out += digits[(bits >> (4 * i)) & 15];
  }
  return out;
}

// Null until the game has set an observer, so each use tests it first.
LQPlatformObserver* Observer() { return LQPlatform::GetInstance()->LQGetObserver(); }

}  // namespace

// [SECTION] object life

NRInterface::NRInterface() {
  // Must be set before doInit registers it with the NR API; IsAuthReply later builds its prefix
  // from the same value.
  appID = lb::AppInfo::StringOr("NRAppID", "");
  doInit();
}

NRInterface::~NRInterface() {
  openUrl_.clear();
  appID.clear();
}

void NRInterface::doInit() {
  OrvikLogf("%s*** appid = %s", "-[NRInterface doInit]", appID.c_str());
  NRApi::registerApp(appID);
}

// [SECTION] login

void NRInterface::doAuth(int) {
  // The permission argument is not used: an NR login asks for the fixed kAuthScope.
  const bool installed = NRApi::isNRAppInstalled();
  const bool supported = NRApi::isNRAppSupportApi();
  OrvikLogf("%s*** appid = %s, isNRAppInstalled = %d, isNRAppSupportApi = %d", "-[NRInterface doAuth:]",
            appID.c_str(), installed ? 1 : 0, supported ? 1 : 0);
  if (installed && supported) {
    SendAuthReq request;
    request.scope = kAuthScope;
    request.state = RandomState();
    // Stored before the request leaves, so a reply finds it however soon it comes. A second doAuth
    // replaces it, after which a reply to the first request is refused.
    pendingState_ = request.state;
    // True means only that the request was handed over. The login's outcome comes later, through
    // the reply URL and onResp.
    if (NRApi::sendReq(&request)) return;
    // No reply can be expected now. Left in place, the state would make onResp treat a stray
    // answer as one to this request.
    pendingState_.clear();
    OrvikLogf("%s*** the request did not reach the NR app", "-[NRInterface doAuth:]");
    if (LQPlatformObserver* observer = Observer()) {
      LoginRet ret;
      ret.flag = eFlag_NRLoginFailed;
      ret.platform = ePlatform_NR;
      observer->OnLoginNotify(ret);
    }
    return;
  }
  // Reached only when the app cannot be used: 2000 if it is not installed, 2001 if it is installed
  // but does not support the API. No state is pending in this case from this call.
  if (LQPlatformObserver* observer = Observer()) {
    LoginRet ret;
    ret.flag = installed ? eFlag_NRNotSupportApi : eFlag_NRNotInstalled;
    ret.platform = ePlatform_NR;
    observer->OnLoginNotify(ret);
  }
}

bool NRInterface::IsAuthReply(const std::string& url) const {
  const std::string prefix = appID + "://oauth";
  return !appID.empty() && url.compare(0, prefix.size(), prefix) == 0;
}

// Decides whether an authorisation reply belongs to the pending request and, if so, sends its code
// on. The state is compared but not cleared, because onResp still needs it to accept the answer
// that follows.
bool NRInterface::AcceptAuthReply(const std::string& url) {
  static const char* kName = "-[NRInterface doHandleOpenURL:]";
  const size_t q = url.find('?');
  const std::map<std::string, std::string> params = NRApi::parseURLParams(q == std::string::npos ? "" : url.substr(q + 1));
  auto state = params.find("state");
  // The order matters: an empty pending state is ruled out first, or a reply with an empty
  // "state=" would match it, and the iterator is read only once it is known to point at an entry.
  // The log gets the reason, not the values.
  const char* why = pendingState_.empty()                         ? "no authorisation is pending"
                    : state == params.end()                        ? "it carries no state"
                    : state->second != pendingState_               ? "its state is not the request's"
                                                                   : nullptr;
  if (why != nullptr) {
    OrvikLogf("%s*** refused an authorisation reply: %s", kName, why);
    LB_LOG("NRInterface: refused an authorisation reply: %s", why);
    return false;
  }
  auto code = params.find("code");
  const size_t codeBytes = code == params.end() ? 0 : code->second.size();
  OrvikLogf("%s*** authorisation reply with a code of %zu bytes", kName, codeBytes);
  // "authdeny" stands in the code's place when the user refused, so it is not sent to the server.
  // Without an observer nobody would hear the login's result, and no query is made.
  if (codeBytes > 0 && code->second != "authdeny" && Observer() != nullptr) {
    OpenApiHttp::sharedInstance()->sendQueryNRFirstLoginInfoWithNRCode(code->second);
  }
  // True even without a usable code: the state matched, so the reply still has to reach onResp,
  // which reports a refusal to the game.
  return true;
}

bool NRInterface::doHandleOpenURL(const std::string& url) {
  // Kept before the URL is handled, because onReq gets only the request object and reads the query
  // values from here.
  openUrl_ = url;
  // A refused reply stops here and does not reach the NR API. Other URLs, such as wake-ups and
  // share replies, skip the state check.
  if (IsAuthReply(url) && !AcceptAuthReply(url)) return false;
  return NRApi::handleOpenURL(url, this);
}

void NRInterface::onResp(const BaseResp& response) {
  if (dynamic_cast<const SendMessageToNRResp*>(&response) != nullptr) {
    OrvikLogf("%s*** share errCode = %d", "-[NRInterface onResp:]", response.errCode);
    // Share errors are not told apart: each nonzero errCode, whether -1 or -2, is reported as
    // 2002.
    NotifyShare(ePlatform_NR, response.errCode == 0 ? eFlag_Succ : eFlag_NRUserCancel);
    return;
  }
  if (dynamic_cast<const SendAuthResp*>(&response) == nullptr) return;
  OrvikLogf("%s*** auth errCode = %d", "-[NRInterface onResp:]", response.errCode);
  // An answer on the pasteboard carries no state: it counts only while an
  // authorisation is pending, and ends it.
  if (pendingState_.empty()) {
    LB_LOG("NRInterface: refused an authorisation answer: no authorisation is pending");
    return;
  }
  // Cleared on success as well as failure, so one request accepts one answer; a repeated one fails
  // the test above.
  pendingState_.clear();
  // A granted authorisation goes on through the code in the URL.
  if (response.errCode == 0) return;
  // -2 becomes 2002 (cancelled), -4 becomes 2003 (denied), and other errors such as -1 become
  // 2004.
  const int flag = response.errCode == -2   ? eFlag_NRUserCancel
                   : response.errCode == -4 ? eFlag_NRUserDeny
                                            : eFlag_NRLoginFailed;
  // Reset before the observer is called, so a game that asks for the current platform inside the
  // callback sees none.
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_None);
  if (LQPlatformObserver* observer = Observer()) {
    LoginRet ret;
    ret.flag = flag;
    ret.platform = ePlatform_NR;
    observer->OnLoginNotify(ret);
  }
}

void NRInterface::onReq(const BaseReq& request) {
  // A wake-up is either a message being shown or a plain launch. Exactly one of the two pointers
  // is used from here on, and show is tested first each time.
  const auto* show = dynamic_cast<const ShowMessageFromNRReq*>(&request);
  const auto* launch = dynamic_cast<const LaunchFromNRReq*>(&request);
  if (show == nullptr && launch == nullptr) return;
  // parseUrl compares the URL's login with the game's state and gives the wake-up's flag; without
  // a URL the flag is 0.
  const int flag = openUrl_.empty() ? 0 : parseUrl(openUrl_);
  WakeupRet wakeup;
  wakeup.flag = flag;
  wakeup.platform = ePlatform_NR;
  // A reference to the request's own pointer, valid only during this call. It may hold null, so
  // each use below tests it.
  const std::shared_ptr<NRMediaMessage>& message = show ? show->message : launch->message;
  if (show != nullptr) {
    // The tag is read from the app object's extInfo, the field sendAppContent writes it to. A
    // missing message or another kind of media leaves the tag empty.
    if (auto* app = message ? dynamic_cast<const NRAppExtendObject*>(message->mediaObject.get()) : nullptr)
      wakeup.media_tag_name = app->extInfo;
  } else {
    wakeup.media_tag_name = kRecommendTag;
  }
  wakeup.open_id = show ? show->openID : launch->openID;
  wakeup.lang = show ? show->lang : launch->lang;
  wakeup.country = show ? show->country : launch->country;
  if (message) wakeup.messageExt = message->messageExt;
  if (!openUrl_.empty()) {
    const nlohmann::json query =
        LQCommonMethods::getKeyValueDictinonaryFromUrlString(openUrl_).value_or(nlohmann::json::object());
    wakeup.extInfo = LQCommonMethods::getVectorFromDict(query);
  }
  OrvikLogf("%s*** wake-up flag %d", "-[NRInterface onReq:]", flag);
  // While the URL's login is still being checked its flag is not final, so the wake-up is held
  // rather than delivered with an interim value.
  if (flag == kUrlLoginChecking) {
    HoldWakeupForUrlLoginCheck(wakeup, "NRShareCode");
  } else {
    DeliverOrParkWakeup(wakeup, "NRShareCode");
  }
}

void NRInterface::saveLoginInfo(LoginRet* ret) {
  if (ret == nullptr) return;
  LQInterfaceImpl::saveLoginInfo(ret);
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", ePlatform_NR);
  defaults.SetString("current_openid", ret->open_id);
  defaults.SetString("LQ_PF", ret->pf);
  defaults.SetString("LQ_PfKey", ret->pf_key);
  defaults.Synchronize();
  LQInterfaceImpl::UploadDeviceInfo(ret->open_id);
  // The old record must be read before SaveLoginRecord replaces it; afterwards the new login would
  // be compared with itself and an account change would go unnoticed.
  LoginRet stored;
  LQPlatform::GetInstance()->LQGetLoginRecord(stored);
  const bool sameAccount = LQAuthRecord::IsSameAccount(stored, *ret);
  LQAuthRecord::SaveLoginRecord(*ret);
  PushHelper::sharedInstance()->sendDeviceAndUserInfo(ret->open_id);
  PushHelper::sharedInstance()->sendPushDeviceInfoWithopenId(ret->open_id);
  // Asks the server for new values when either one is missing or the account changed. A repeated
  // login of the same account that brings both sends no query.
  if (ret->pf.empty() || ret->pf_key.empty() || !sameAccount) OpenApiHttp::sharedInstance()->sendUpdatePfAndPfKeyQuery();
}

void NRInterface::generateLoginInfoByUrl(LoginRet* ret, const std::string& url) {
  if (ret == nullptr) return;
  const nlohmann::json query =
      LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(nlohmann::json::object());
  // The code is added even when it is empty, with expiration 0, so the record holds a code entry
  // whether or not the URL has one.
  ret->token.push_back({eToken_NRCode, StringValue(query, "code", "", 2), 0});
  const std::string atoken = StringValue(query, "atoken", "", 2);
  // Without an access token the record gets the code alone; the refresh token, pf and pfkey are
  // not read.
  if (atoken.empty()) return;
  const int64_t now = OpenApiCommon::Now();
  // "expired" is a lifetime in seconds, and 600 are taken off so the token counts as ended ten
  // minutes early. With now at 1,700,000,000 and a lifetime of 7,200 it is stored as
  // 1,700,006,600; a missing lifetime gives a time already past.
  ret->token.push_back({eToken_NRAccess, atoken, now + LongLongValue(query, "expired", 0) - 600});
  ret->token.push_back({eToken_NRRefresh, StringValue(query, "refreshToken", "", 2), now + kRefreshTokenLifetime});
  ret->pf = StringValue(query, "pf", "", 2);
  ret->pf_key = StringValue(query, "pfkey", "", 2);
}

// [SECTION] sending

bool NRInterface::checkNrSupportOrNot() {
  // Also chooses the flag below, so the game can tell a missing app (2000) from one that does not
  // support the API (2001).
  const bool installed = NRApi::isNRAppInstalled();
  if (installed && NRApi::isNRAppSupportApi()) return true;
  NotifyShare(ePlatform_NR, installed ? eFlag_NRNotSupportApi : eFlag_NRNotInstalled);
  return false;
}

// The last step of each NR share. The request lives on the stack, so its address is good only for
// the sendReq call; the message is shared, not copied.
void NRInterface::sendNrRequest(const std::shared_ptr<NRMediaMessage>& message, int scene) {
  SendMessageToNRReq request;
  request.bText = false;
  request.message = message;
  request.scene = scene;
  LoginRet record;
  // The open id is filled in only when the stored login is an NR one; the id of another platform
  // would mean nothing to the NR app.
  if (LQAuthRecord::LoadLoginRecord(record) == ePlatform_NR) request.openID = record.open_id;
  // The reply comes through onResp.
  if (!NRApi::sendReq(&request)) NotifyShare(ePlatform_NR, eFlag_Unset, "分享失败");
}

// Builds the part that app, link and music shares have in common; the caller must still set
// mediaObject. Photo shares build their own message, as their thumbnail is made from the picture.
std::shared_ptr<NRMediaMessage> NRInterface::Message(const char* title, const char* desc, const char* mediaTagName,
                                                     const unsigned char* imgData, int imgDataLen,
                                                     const char* messageExt) {
  auto message = NRMediaMessage::message();
  message->title = Text(title);
  message->description = Text(desc);
  message->mediaTagName = Text(mediaTagName);
  message->messageExt = Text(messageExt);
  // The limit itself is excluded. A thumbnail that is too large is left out and logged while the
  // share goes on without it; a null or empty one is left out silently.
  if (imgData != nullptr && imgDataLen > 0 && imgDataLen < kMaxThumbBytes) {
    message->setThumbImage(std::vector<uint8_t>(imgData, imgData + imgDataLen));
  } else if (imgData != nullptr && imgDataLen > 0) {
    OrvikLogf("%s*** a thumbnail of %d bytes is left out", "-[NRInterface sendNrRequest:scene:]", imgDataLen);
  }
  return message;
}

bool NRInterface::sendAppContent(int scene, const char* title, const char* desc, const char* url,
                                 const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                                 const char* messageExt) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaver") || !checkNrSupportOrNot())
    return false;
  auto object = NRAppExtendObject::object();
  // The tag goes into the app object as well as the message, because onReq reads it from extInfo
  // when the message is opened.
  object->extInfo = Text(mediaTagName);
  object->url = Text(url);
  auto message = Message(title, desc, mediaTagName, imgData, imgDataLen, messageExt);
  message->mediaObject = object;
  sendNrRequest(message, scene);
  return true;
}

bool NRInterface::sendShareUrlContent(int scene, const char* title, const char* desc, const char* url,
                                      const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                                      const char* messageExt) {
  // Needs no named permission, unlike the app, photo and music shares.
  if (!handleShareWhenGuest() || !checkNrSupportOrNot()) return false;
  auto object = NRWebpageObject::object();
  object->webpageUrl = Text(url);
  auto message = Message(title, desc, mediaTagName, imgData, imgDataLen, messageExt);
  message->mediaObject = object;
  sendNrRequest(message, scene);
  return true;
}

bool NRInterface::sendPhotoContent(int scene, const char* mediaTagName, const unsigned char* imgData, int imgDataLen,
                                   const char* messageExt, const char* messageAction) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaverWithPhoto") ||
      !checkNrSupportOrNot())
    return false;
  // Here the picture is the content, so a missing or oversized one fails the whole share with a
  // result, where Message would only drop a thumbnail.
  if (imgData == nullptr || imgDataLen <= 0 || imgDataLen >= kMaxPictureBytes) {
    OrvikLogf("%s*** a picture of %d bytes is not sent", "-[NRInterface sendPhotoContent:...]", imgDataLen);
    NotifyShare(ePlatform_NR, eFlag_Unset, "分享失败");
    return false;
  }
  auto object = NRImageObject::object();
  // Copies the bytes, so the caller's buffer is not needed after this call.
  object->imageData.assign(imgData, imgData + imgDataLen);
  auto message = NRMediaMessage::message();
  message->mediaObject = object;
  message->messageExt = Text(messageExt);
  message->messageAction = Text(messageAction);
  message->mediaTagName = Text(mediaTagName);
  // Works from the caller's original bytes. If no scaled picture comes back, the photo is still
  // sent, only without a thumbnail.
  if (std::optional<std::vector<uint8_t>> thumb =
          lb::picture::ScaledPng(imgData, static_cast<size_t>(imgDataLen), kPictureThumbScale, kMaxPictureThumbSource)) {
    message->setThumbImage(*thumb);
  }
  sendNrRequest(message, scene);
  return true;
}

bool NRInterface::sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                   const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                                   const char* mediaTagName, const char* messageExt) {
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToPalaver") || !checkNrSupportOrNot())
    return false;
  // Carries two addresses, the page to open and the sound itself; null for either becomes an empty
  // text and does not stop the share.
  auto object = NRMusicObject::object();
  object->musicUrl = Text(musicUrl);
  object->musicDataUrl = Text(musicDataUrl);
  auto message = Message(title, desc, mediaTagName, imgData, imgDataLen, messageExt);
  message->mediaObject = object;
  sendNrRequest(message, scene);
  return true;
}
