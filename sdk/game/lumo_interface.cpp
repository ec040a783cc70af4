/*
 * Carries logins, shares, friend requests and group actions between the game and Lumo. doAuth
 * starts a login and the karvane callbacks end it: a success becomes a LoginRet that is stored and
 * followed by a server query, while a failure goes straight to the observer. A send method makes
 * its checks, copies the stored open id into the login object, builds one content object and hands
 * it to Send. Failures known at once are reported by handleSendResult, the rest by onResp when the
 * app answers. Logins and sends both use karvaneOAuth_, so doInit has to run before either.
 */
#include "sdk/game/lumo_interface.h"

#include <fstream>
#include <iterator>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/url_router.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

namespace {

// Bit 0 has no name; the others in bit order.
constexpr const char* kPermissionNames[] = {
    nullptr,          "get_user_info",  "get_simple_userinfo", "add_album",      "add_idol",
    "add_one_blog",   "add_pic_t",      "add_share",           "add_topic",      "check_page_fans",
    "del_idol",       "del_t",          "get_fanslist",        "get_idollist",   "get_info",
    "get_other_info", "get_repost_list", "list_album",         "upload_pic",     "get_vip_info",
    "get_vip_rich_info", "get_intimate_friends_brume", "match_nick_tips_brume", "get_app_friends",
};

// A picture file larger than this is not read into a preview.
constexpr size_t kMaxPreviewFileBytes = 10u << 20;

// The game passes C strings that may be null; constructing a std::string from null is undefined,
// so null becomes an empty text here.
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// Copies the caller's buffer, so the game may free it once the send method returns. A null pointer
// or a length of zero or less gives an empty picture.
std::vector<uint8_t> PictureBytes(const unsigned char* data, int length) {
  if (data == nullptr || length <= 0) return {};
  return std::vector<uint8_t>(data, data + length);
}

// Returns the whole file or nothing, never a cut-off picture: a missing, empty or oversized file
// all give an empty vector.
std::vector<uint8_t> ReadPreviewFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> data;
  char buffer[65536];
  // The last read is usually short and sets the fail state, yet its bytes count, hence the gcount
  // test. A file of 70,000 bytes comes as 65,536, then 4,464 with the stream failed, then 0, which
  // ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    data.insert(data.end(), buffer, buffer + in.gcount());
    // Checked after each chunk, so memory stays within one buffer of the limit however large the
    // file is. Exactly 10,485,760 bytes still pass; one more gives no preview.
    if (data.size() > kMaxPreviewFileBytes) {
      LB_LOG("LumoInterface: the picture file is over %zu bytes: no preview", kMaxPreviewFileBytes);
      return {};
    }
  }
  return data;
}

// Taken by value because the observer gets a non-const reference and may change it; the caller's
// record stays as it was. Without an observer the result is dropped.
void Deliver(LoginRet ret) {
  if (LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver()) observer->OnLoginNotify(ret);
}

}  // namespace

// [SECTION] object life

LumoInterface::LumoInterface() {
  // Read before doInit, which builds the login object from it.
  appID = lb::AppInfo::StringOr("LumoAppID", "");
  doInit();
}

LumoInterface::~LumoInterface() {
  appID.clear();
  // The login object was given this adapter as its delegate, so it goes while the adapter is still
  // whole.
  karvaneOAuth_.reset();
}

void LumoInterface::doInit() {
  OrvikLogf("%s*** appid = %s", "-[LumoInterface doInit]", appID.c_str());
  // Frees the old login object before the new one is built; assignment alone would build the new
  // one first. Calling this again discards the open id and tokens held in the old object, and
  // leaves any pointer got from LoginObject() dangling.
  karvaneOAuth_.reset();
  karvaneOAuth_ = std::make_unique<KarvaneOAuth>(appID, this);
}

// [SECTION] login

std::vector<std::string> LumoInterface::PermissionsForMask(int mask) {
  // Only the exact full mask becomes the single name "all". 0x00FFFFFE, which lacks just the
  // unnamed bit 0, is spelled out as 23 names instead.
  if (mask == kAllPermissions) return {"all"};
  std::vector<std::string> names;
  // Starts at 1 to skip the null entry, which cannot be made into a string. Mask 0x82 has bits 1
  // and 7 set and gives "get_user_info" and "add_share"; masks 0 and 1 give an empty list, and
  // bits above 23 are ignored.
  for (int bit = 1; bit < static_cast<int>(std::size(kPermissionNames)); ++bit) {
    if ((static_cast<unsigned>(mask) >> bit) & 1u) names.emplace_back(kPermissionNames[bit]);
  }
  return names;
}

void LumoInterface::doAuth(int permission) {
  OrvikLogf("%s*** appid = %s, isLumoInstalled = %d, isLumoSupportApi = %d", "-[LumoInterface doAuth:]",
            appID.c_str(), LumoApi::isLumoInstalled() ? 1 : 0, LumoApi::isLumoSupportApi() ? 1 : 0);
  // Whether the app is installed is only logged, not required, since a login can also go through
  // the web page. The outcome arrives later in one of the karvane callbacks.
  karvaneOAuth_->authorize(PermissionsForMask(permission), false);
}

void LumoInterface::karvaneDidLogin() {
  static const char* kName = "-[LumoInterface karvaneDidLogin]";
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_Lumo);
  LoginRet ret;
  ret.flag = eFlag_Unset;
  ret.platform = ePlatform_Lumo;
  // Success is judged by the token, not by the callback's name: a login that ends without an
  // access token is delivered as flag 1000 and nothing is stored.
  const std::string access = karvaneOAuth_->accessToken();
  if (access.empty()) {
    OrvikLogf("%s*** no access token: Lumo授权失败", kName);
    ret.flag = eFlag_LumoLoginFailed;
    ret.desc = "Lumo授权失败";
    Deliver(ret);
    return;
  }
  const int64_t now = OpenApiCommon::Now();
  ret.flag = eFlag_Succ;
  ret.desc = "Lumo授权成功";
  ret.open_id = karvaneOAuth_->openId();
  // Expirations are absolute, counted from this moment: with now at 1,700,000,000 the access token
  // is stored as ending at 1,707,689,600.
  ret.token.push_back({eToken_LumoAccess, access, now + kAccessTokenLifetime});
  // The pay token is added only when there is one, so a null from FindToken means the login
  // brought none.
  if (!karvaneOAuth_->payToken().empty()) {
    ret.token.push_back(
        {eToken_LumoPay, karvaneOAuth_->payToken(), now + lb::Defaults::Standard().GetInt64("paytokenExpiredTime")});
  }
  OrvikLogf("%s*** access token %zu bytes, pay token %zu bytes", kName, access.size(),
            karvaneOAuth_->payToken().size());
  // The game hears of the login through the SDK server's login-info answer.
  saveLoginInfo(&ret);
}

// Shared by the failure callbacks. The current platform is reset before the observer is told, so a
// game that asks for it inside OnLoginNotify no longer finds Lumo there.
void LumoInterface::NotifyLoginFailure(int flag) {
  LQPlatform::GetInstance()->SetCurrentPlatform(ePlatform_None);
  LoginRet ret;
  ret.flag = flag;
  ret.platform = ePlatform_Lumo;
  Deliver(ret);
}

void LumoInterface::karvaneDidNotLogin(bool cancelled) {
  OrvikLogf("%s*** cancelled = %d", "-[LumoInterface karvaneDidNotLogin:]", cancelled ? 1 : 0);
  NotifyLoginFailure(cancelled ? eFlag_LoginCancelled : eFlag_LoginFailed);
}

void LumoInterface::karvaneDidNotNetWork() {
  OrvikLogf("%s*** no network", "-[LumoInterface karvaneDidNotNetWork]");
  NotifyLoginFailure(eFlag_NetworkError);
}

// Local state comes first: the record, the defaults and the login object all hold the new account
// before the server query and the push calls start, so none of these can pick up the previous
// account from there.
void LumoInterface::saveLoginInfo(LoginRet* ret) {
  if (ret == nullptr) return;
  LQAuthRecord::SaveLoginRecord(*ret);
  lb::Defaults& defaults = lb::Defaults::Standard();
  defaults.SetInt("currentPlatformType", ret->platform);
  defaults.SetString("current_openid", ret->open_id);
  defaults.Synchronize();
  updateLumoAuthInfo(*ret);
  LQInterfaceImpl::UploadDeviceInfo(ret->open_id);
  OpenApiHttp::sharedInstance()->sendQueryLumoLoginInfo();
  PushHelper::sharedInstance()->sendDeviceAndUserInfo(ret->open_id);
  PushHelper::sharedInstance()->sendPushDeviceInfoWithopenId(ret->open_id);
  LQInterfaceImpl::saveLoginInfo(ret);
}

// Sets open id, token and expiration together or not at all, so an incomplete record leaves the
// login object unchanged. After a fresh login this also replaces the object's own expiration with
// the one karvaneDidLogin worked out.
void LumoInterface::updateLumoAuthInfo(const LoginRet& ret) {
  const TokenRet* access = FindToken(ret, eToken_LumoAccess);
  if (ret.open_id.empty() || access == nullptr || access->value.empty()) return;
  karvaneOAuth_->setOpenId(ret.open_id);
  karvaneOAuth_->setAccessToken(access->value);
  karvaneOAuth_->setExpirationDate(access->expiration);
}

// Called before each send, so that the login object carries the open id of the stored login even
// if that was saved after the object was built. Only the id is copied; the tokens stay as they
// are.
void LumoInterface::alertOpenIdToKarvaneOauth() {
  LoginRet record;
  LQPlatform::GetInstance()->LQGetLoginRecord(record);
  OrvikLogf("%s*** openid = %s", "-[LumoInterface alertOpenIdToKarvaneOauth]", record.open_id.c_str());
  karvaneOAuth_->setOpenId(record.open_id);
}

// [SECTION] URLs

bool LumoInterface::doHandleOpenURL(const std::string& url) {
  // The base class sees each URL, but its answer does not decide the result. The app's replies are
  // tried next, with this object as the delegate that gets onReq and onResp, and what they do not
  // take is offered to the login object's handler.
  LQInterfaceImpl::doHandleOpenURL(url);
  if (LumoApiInterface::handleOpenURL(url, this)) return true;
  return KarvaneOAuth::HandleOpenURL(url);
}

// Fills in a login from a wake-up URL. Without an access token in the query the record is left
// untouched. The flag, platform and open id are not set here, so they stay as the caller had them.
void LumoInterface::generateLoginInfoByUrl(LoginRet* ret, const std::string& url) {
  if (ret == nullptr || url.empty()) return;
  const nlohmann::json query = LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(nlohmann::json{});
  const std::string atoken = StringValue(query, "atoken", "", 2);
  if (atoken.empty()) return;
  const int64_t now = OpenApiCommon::Now();
  ret->pf_key = StringValue(query, "pfkey", "", 2);
  ret->user_id.clear();
  ret->desc = "Lumo授权成功";
  // Tokens are appended, and FindToken returns the first of a type: a record that already held an
  // access token would go on yielding the old one.
  ret->token.push_back({eToken_LumoAccess, atoken, now + kAccessTokenLifetime});
  const std::string ptoken = StringValue(query, "ptoken", "", 2);
  if (!ptoken.empty())
    ret->token.push_back({eToken_LumoPay, ptoken, now + lb::Defaults::Standard().GetInt64("paytokenExpiredTime")});
}

void LumoInterface::onReq(const LumoBaseReq& request) {
  OrvikLogf("%s*** type = %d", "-[LumoInterface onReq:]", request.type);
}

void LumoInterface::onResp(const LumoBaseResp& response) {
  // The pointer form of dynamic_cast gives null for another kind of reply instead of throwing, so
  // replies that are not share results are passed over.
  const auto* share = dynamic_cast<const SendMessageToLumoResp*>(&response);
  if (response.type != 2 || share == nullptr) return;
  // The result is text, not a number: "0" is success, "-4" is the user cancelling (1001), and
  // anything else, an empty text included, is reported as 1003.
  const int flag = share->result == "0" ? eFlag_Succ : share->result == "-4" ? eFlag_LoginCancelled : eFlag_NetworkError;
  OrvikLogf("%s*** result flag = %d", "-[LumoInterface onResp:]", flag);
  NotifyShare(ePlatform_Lumo, flag);
}

// [SECTION] sending

bool LumoInterface::checkLumoSupportOrNot() {
  // Kept in a variable because it also picks the flag below: 1004 when the app is missing, 1005
  // when it is there but does not support the API.
  const bool installed = LumoApi::isLumoInstalled();
  if (installed && LumoApi::isLumoSupportApi()) return true;
  NotifyShare(ePlatform_Lumo, installed ? eFlag_LumoNotSupportApi : eFlag_LumoNotInstalled);
  return false;
}

void LumoInterface::handleSendResult(int code) {
  int flag = 0;
  switch (code) {
    case LumoApiInterface::kAppNotOpened: flag = eFlag_NetworkError; break;
    case LumoApiInterface::kNotInstalled: flag = eFlag_LumoNotInstalled; break;
    case LumoApiInterface::kApiNotSupported: flag = eFlag_LumoNotSupportApi; break;
    case LumoApiInterface::kMessageTypeInvalid: flag = eFlag_LumoMessageTypeInvalid; break;
    case LumoApiInterface::kContentMissing: flag = eFlag_LumoMessageContentEmpty; break;
    case LumoApiInterface::kContentInvalid: flag = eFlag_LumoMessageContentInvalid; break;
    case LumoApiInterface::kSchemeNotRegistered: flag = eFlag_LumoAppNotRegistered; break;
    default:
      // Sent, or still sending: the reply tells.
      OrvikLogf("%s*** send code %d: the reply will tell", "-[LumoInterface handleSendResult:]", code);
      // No result is given here, as onResp gives one when the reply comes; reporting now would
      // tell the game twice about one share.
      return;
  }
  OrvikLogf("%s*** send code %d -> flag %d", "-[LumoInterface handleSendResult:]", code, flag);
  NotifyShare(ePlatform_Lumo, flag);
}

// Takes ownership of the content. The request is a temporary that lives until this statement ends,
// so it is valid for the whole sendReq call.
void LumoInterface::Send(std::unique_ptr<LumoApiObject> object) {
  handleSendResult(LumoApiInterface::sendReq(SendMessageToLumoReq::reqWithContent(std::move(object)).get()));
}

bool LumoInterface::sendAppContent(int scene, const char* title, const char* desc, const char* url,
                                   const unsigned char* imgData, int imgDataLen) {
  // There is no check for the app here, unlike in the photo and audio sends: a missing app shows
  // up in the send code and reaches the game through handleSendResult. True therefore means that a
  // send was tried, not that it succeeded.
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToLumo")) return false;
  alertOpenIdToKarvaneOauth();
  auto news = LumoApiNewsObject::objectWithURL(Text(url), Text(title), Text(desc), PictureBytes(imgData, imgDataLen));
  news->setCflag(scene);
  Send(std::move(news));
  return true;
}

bool LumoInterface::sendShareUrlContent(int, const char*, const char*, const char*, const char*,
                                        const unsigned char*, int, const char*) {
  // The guest check still comes first, so 1009 is reported only for a share that it lets through.
  if (!handleShareWhenGuest()) return false;
  OrvikLogf("%s*** Lumo has no link message: not sent", "-[LumoInterface sendShareUrlContent:...]");
  NotifyShare(ePlatform_Lumo, eFlag_LumoMessageTypeInvalid);
  return false;
}

bool LumoInterface::sendPhotoContent(int scene, const char*, const unsigned char* imgData, int imgDataLen) {
  if (!handleShareWhenGuest() || !checkLumoSupportOrNot()) return false;
  alertOpenIdToKarvaneOauth();
  auto image = LumoApiImageObject::objectWithData(PictureBytes(imgData, imgDataLen), {}, "", "");
  image->setCflag(scene);
  Send(std::move(image));
  return true;
}

bool LumoInterface::sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                     const char* musicDataUrl, const char* imgUrl) {
  // The app check stands last because it reports a failed share itself; a call already refused by
  // an earlier check does not reach it.
  if (!handleShareWhenGuest() || !LQAuthRecord::CheckPermission("LQSendToLumo") || !checkLumoSupportOrNot())
    return false;
  alertOpenIdToKarvaneOauth();
  std::vector<uint8_t> previewData;
  std::string previewUrl;
  const std::string picture = Text(imgUrl);
  // One parameter serves for both a local path and a web address: if a file of that name exists
  // its bytes become the preview, otherwise the text is used as the preview's URL. An existing
  // file that is empty or too large leaves both empty.
  if (!picture.empty() && FileExists(picture.c_str())) {
    previewData = ReadPreviewFile(picture);
  } else {
    previewUrl = picture;
  }
  std::unique_ptr<LumoApiAudioObject> audio;
  if (!previewUrl.empty()) {
    audio = LumoApiAudioObject::objectWithPreviewURL(Text(musicUrl), Text(title), Text(desc), previewUrl);
  } else if (!previewData.empty()) {
    audio = LumoApiAudioObject::objectWithURL(Text(musicUrl), Text(title), Text(desc), previewData);
  }
  // Without a picture the request goes out empty: its send code tells.
  if (audio) {
    // The page address and the address of the sound itself are separate: musicUrl went into the
    // object when it was built, musicDataUrl is added here.
    audio->setFlashURL(Text(musicDataUrl));
    audio->setCflag(scene);
  }
  Send(std::move(audio));
  return true;
}

bool LumoInterface::sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                     const char* musicDataUrl, const unsigned char* imgData, int imgDataLen) {
  if (!handleShareWhenGuest() || !checkLumoSupportOrNot()) return false;
  alertOpenIdToKarvaneOauth();
  auto audio =
      LumoApiAudioObject::objectWithURL(Text(musicUrl), Text(title), Text(desc), PictureBytes(imgData, imgDataLen));
  audio->setFlashURL(Text(musicDataUrl));
  audio->setCflag(scene);
  Send(std::move(audio));
  return true;
}

bool LumoInterface::sendAudioContent(int scene, const char* title, const char* desc, const char* musicUrl,
                                     const char* musicDataUrl, const unsigned char* imgData, int imgDataLen,
                                     const char*, const char*) {
  // The Lumo audio object is given no media tag or extra message, so both are dropped and the
  // shorter overload does the work.
  return sendAudioContent(scene, title, desc, musicUrl, musicDataUrl, imgData, imgDataLen);
}

void LumoInterface::bindGroup(const char* gameConsortium, const char* unionId, const char* zoneId,
                              const char* appDisplayName) {
  // Nothing is returned, so the game learns of a missing app only through the failed share result
  // that this check sends.
  if (!checkLumoSupportOrNot()) return;
  alertOpenIdToKarvaneOauth();
  Send(LumoApiGameBindingGroupObject::objectWithGameConsortium(Text(gameConsortium), Text(unionId), Text(zoneId),
                                                               Text(appDisplayName)));
}

void LumoInterface::addFriend(const char* fopenid, const char* remark, const char* description, const char* subId) {
  if (!checkLumoSupportOrNot()) return;
  alertOpenIdToKarvaneOauth();
  // The texts are copied into the object, with null turned into empty, so the caller's strings
  // need not outlive the call.
  auto friendObject = LumoApiAddFriendObject::objecWithOpenID(Text(fopenid));
  friendObject->setRemark(Text(remark));
  friendObject->setDescription(Text(description));
  friendObject->setSubID(Text(subId));
  Send(std::move(friendObject));
}

bool LumoInterface::joinGroup(const char* key) {
  // The key goes into the card's address as one query value: escaped, it
  // cannot add parameters or change where the address leads.
  const std::string url = std::string(kGroupCardScheme) +
                          "://card/show_pslcard?src_type=internal&version=1&key=" +
                          OpenApiCommon::EscapeQueryValue(Text(key)) + "&card_type=group&source=external";
  // A failure here is told by the return value alone; no share result is sent, as joining a group
  // is not a share.
  if (!lb::UrlRouter::CanOpen(url)) {
    OrvikLogf("%s*** the group card cannot be opened", "-[LumoInterface joinGroup:]");
    return false;
  }
  return lb::UrlRouter::Open(url);
}
