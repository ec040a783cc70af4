/*
 * Registers the game with the Lumo app, sends shares to it, and turns the URLs it calls back with
 * into delegate calls. Outgoing requests and responses pass through LumoApiInterface, which checks
 * their class and wraps the content in a LumoApiMessage; LumoApi::sendMessage then picks a route:
 * an app URL, the web share page, or a background preview download. Incoming URLs go the other
 * way, parsed into a message and dispatched by its type. Both classes are static, and the state
 * they share lives in the LumoApiDatastore singleton. registerPluginWithId fills in the scheme
 * there, without which the ordinary app route ends in kSchemeNotRegistered.
 */
#include "sdk/social1/lumo_api.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "sdk/social1/lumo_api_log.h"
#include "sdk/social1/lumo_api_url.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_web_share.h"

namespace {

constexpr size_t kMaxIconBytes = 1u << 20;

LumoApiDatastore& Store() { return *LumoApiDatastore::instance(); }

// Uses a dynamic_cast, so classes derived from LumoApiURLObject count as links too, unlike the
// isExactly tests in sendMessage. A null object is not a link.
bool IsLink(const LumoApiObject* o) { return dynamic_cast<const LumoApiURLObject*>(o) != nullptr; }

// The web share answers like the app would: 0 when the page opened, else
// "not installed" (what the player has to hear).
int WebShare(const LumoApiMessage* message) {
  return LumoWebViewKit::instance()->shareToFriend(message) ? LumoApiInterface::kSent
                                                           : LumoApiInterface::kNotInstalled;
}

// Opens the URL of a chat or group message, or the app's store page when
// it cannot be opened.
int OpenOrInstall(const LumoApiMessage* message) {
  std::optional<std::string> url = LumoApiMessageAndUrlConverter::urlWithMessage(message);
  // Covers both a message that gives no URL and a URL that fails to open. The result is kSent in
  // either case, so the caller does not learn that the store page was opened instead.
  if (!url || LumoOpenApiUtility::openURL(*url) != 0) LumoOpenApiUtility::openURL(LumoApi::getLumoInstallURL());
  return LumoApiInterface::kSent;
}

// The icon names of the information file: the first non-empty list.
std::vector<std::string> IconNames() {
  for (const char* key : {"CFBundleIconFiles", "Icon files"})
    if (std::optional<std::vector<std::string>> names = lb::AppInfo::Array(key); names && !names->empty())
      return *names;
  // Reached only when neither list key holds a non-empty list; a single name is then wrapped as a
  // list of one.
  for (const char* key : {"CFBundleIconFile", "Icon file"})
    if (std::optional<std::string> name = lb::AppInfo::String(key); name && !name->empty()) return {*name};
  return {};
}

// A file of the bundle's top folder; empty when missing or unreadable.
LumoBytes BundleFile(const std::string& name) {
  // Keeps the lookup in the top folder: a slash or ".." could lead out of it, while an empty name
  // or "." would mean the folder itself.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return {};
  std::ifstream in(GetBundlePath() + "/" + name, std::ios::binary);
  if (!in) return {};
  LumoBytes bytes;
  char buffer[16384];
  // The last read usually comes up short and sets the fail state, so gcount() is what lets its
  // bytes through. A file of 20000 bytes arrives as 16384 and then 3616, and the next read yields
  // 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // An oversized file is dropped whole rather than cut, since part of an icon would be of no
    // use. Exactly kMaxIconBytes still passes.
    if (bytes.size() > kMaxIconBytes) return {};
  }
  return bytes;
}

}  // namespace

// [SECTION] LumoApi

void LumoApi::registerLumoConnectOpenId(const std::string& openId) { Store().openId = openId; }
void LumoApi::registerLumoUin(const std::string& uin) { Store().uin = uin; }
void LumoApi::registerLumoConnectAppId(const std::string& appId) { Store().appId = appId; }

void LumoApi::registerPluginWithId(const std::string& scheme) {
  LumoPluginMetadata m;
  m.scheme = scheme;
  m.bundleIdentifier = lb::AppInfo::StringOr("CFBundleIdentifier", "");
  m.version = lb::AppInfo::StringOr("CFBundleVersion", "");
  m.displayName = lb::AppInfo::StringOr("CFBundleDisplayName", "");
  Store().appName = m.displayName;
  for (const std::string& name : IconNames()) {
    // Counts icons that were loaded, not names tried, so a missing file does not use up one of the
    // kMaxIcons places.
    if (m.iconFiles.size() >= kMaxIcons) break;
    const size_t dot = name.find('.');
    if (name.empty() || dot == std::string::npos) continue;
    // For "a.png.x" the dots are at 1 and 5, so the file read is "a.png", yet it is stored under
    // the full name. With a single dot, second is npos and substr keeps the whole name.
    const size_t second = name.find('.', dot + 1);
    const std::string resource = name.substr(0, second);  // the name and its first extension
    LumoBytes bytes = BundleFile(resource);
    if (!bytes.empty()) m.iconFiles[name] = std::move(bytes);
  }
  // Also taken when names were listed but none had a dot or a readable file.
  if (m.iconFiles.empty()) {
    LumoBytes bytes = BundleFile("icon.png");
    if (!bytes.empty()) m.iconFiles["icon.png"] = std::move(bytes);
  }
  Store().registerWithMetadata(&m);
  Store().scheme = scheme;
}

// The first failing test decides the logged reason, and limits are inclusive: a title of exactly
// kMaxTitle passes. An object that is not a link ends at "url is nil" if its title and description
// pass, because the cast gives null.
bool LumoApi::checkLumoApiURLMessage(const LumoApiMessage* message) {
  if (message == nullptr) return false;
  const auto* o = dynamic_cast<const LumoApiURLObject*>(message->object.get());
  const char* why = nullptr;
  if (message->object == nullptr) {
    why = "param error: object is nil";
  } else if (LumoUtf16Length(message->object->title) > LumoApiMessageAndUrlConverter::kMaxTitle) {
    why = "param error: title is too long";
  } else if (LumoUtf16Length(message->object->description) > LumoApiMessageAndUrlConverter::kMaxDescription) {
    why = "param error: description is too long";
  } else if (o != nullptr && o->previewImageData.size() > LumoApiMessageAndUrlConverter::kMaxPreviewBytes) {
    why = "param error: preview image data is too big";
  } else if (message->object->title.empty()) {
    why = "param error: title is nil";
  } else if (o == nullptr || o->url.empty()) {
    why = "param error: url is nil";
  } else if (LumoUtf16Length(o->url) > LumoApiMessageAndUrlConverter::kMaxUrl) {
    why = "param error: url is too long";
  }
  if (why == nullptr) return true;
  LUMO_API_LOG("%s", why);
  return false;
}

int LumoApi::sendMessage(const std::shared_ptr<LumoApiMessage>& message) {
  if (message == nullptr) return LumoApiInterface::kContentMissing;
  const LumoApiObject* o = message->object.get();
  const auto is = [o](const char* name) { return o != nullptr && o->isExactly(name); };

  // These two kinds go out before the isLumoInstalled probe, because OpenOrInstall has its own
  // fallback to the store page. They also skip the scheme and message type checks below.
  if (is("LumoApiWPAObject")) return OpenOrInstall(message.get());
  if (is("LumoApiGameBindingGroupObject")) {
    if (!isLumoSupportApiForGameConsortiumBindingGroup()) return LumoApiInterface::kApiNotSupported;
    return OpenOrInstall(message.get());
  }
  // Only links have a web fallback, here and when the app lacks the API. That path returns before
  // the scheme, type and content checks further down.
  if (!isLumoInstalled()) return IsLink(o) ? WebShare(message.get()) : LumoApiInterface::kNotInstalled;
  // Friend requests depend on their own probe instead of the general API one, so they can go out
  // even where isLumoSupportApi is false.
  if (is("LumoApiAddFriendObject")) {
    if (!isLumoSupportAddFriend()) return LumoApiInterface::kApiNotSupported;
  } else if (!isLumoSupportApi()) {
    return IsLink(o) ? WebShare(message.get()) : LumoApiInterface::kApiNotSupported;
  }
  if (Store().scheme.empty()) return LumoApiInterface::kSchemeNotRegistered;
  if (message->type != LumoApiMessage::kShowResponse && message->type != LumoApiMessage::kGetResponse &&
      message->type != LumoApiMessage::kSend) {
    LUMO_API_LOG("parame error: illegal message type");
    return LumoApiInterface::kMessageTypeInvalid;
  }
  if (o == nullptr) {
    LUMO_API_LOG("param error: nil object");
    return LumoApiInterface::kContentMissing;
  }
  if (!is("LumoApiTextObject") && !is("LumoApiExtendObject") && !is("LumoApiImageObject") &&
      !is("LumoApiAddFriendObject") && !IsLink(o) && !is("LumoApiCommonContentObject")) {
    LUMO_API_LOG("param error: illegal object type");
    return LumoApiInterface::kContentInvalid;
  }
  if (const auto* link = dynamic_cast<const LumoApiURLObject*>(o)) {
    if (!checkLumoApiURLMessage(message.get())) return LumoApiInterface::kContentInvalid;
    // The link names a preview picture but does not carry its bytes, so a task holding the message
    // fetches them first. A message already associated with a task skips this and goes on even
    // without a picture, which prevents a second download from starting.
    if (!message->isAssociatedWithTask() && !link->previewImageURL.empty() && link->previewImageData.empty()) {
      LumoApiTaskDownloadURLObjectPreviewData::initWithURLMessage(message)->postOnMainThread();
      return LumoApiInterface::kSendingInBackground;
    }
  }
  // The converter sees this object only while the URL is built. The pointer is raw and owned by
  // the message, so it is cleared straight afterwards, before the failure return, and cannot
  // outlive the message.
  LumoApiMessageAndUrlConverter::SetCurrentShareObject(o);
  std::optional<std::string> url = LumoApiMessageUtil::URLWithMessage(message.get());
  LumoApiMessageAndUrlConverter::SetCurrentShareObject(nullptr);
  if (!url) {
    LUMO_API_LOG("param error: illegal object param");
    return LumoApiInterface::kContentInvalid;
  }
  return LumoOpenApiUtility::openURL(*url) == 0 ? LumoApiInterface::kSent : LumoApiInterface::kAppNotOpened;
}

std::shared_ptr<LumoApiMessage> LumoApi::handleOpenURL(const std::string& url) {
  return LumoApiMessageUtil::messageWithURL(url);
}

std::optional<std::vector<LumoApiAdItem>> LumoApi::getAdItemArray() { return Store().getAdItemArray(); }

bool LumoApi::isLumoInstalled() { return LumoOpenApiUtility::canOpenURL("mlumo://"); }
bool LumoApi::isLumoSupportApi() { return LumoOpenApiUtility::canOpenURL("mlumoapi://"); }
bool LumoApi::isLumoSupportAddFriend() { return LumoOpenApiUtility::canOpenURL("mlumoopensdkfriend://"); }
bool LumoApi::isLumoSupportApiForWPA() { return LumoOpenApiUtility::canOpenURL("mlumowpa://"); }
bool LumoApi::isLumoSupportApiForGameConsortiumBindingGroup() {
  return LumoOpenApiUtility::canOpenURL("mlumogamebindinggroup://");
}

std::string LumoApi::getLumoInstallURL() { return lb::AppInfo::StringOr("LumoInstallURL", ""); }

bool LumoApi::openLumoApp() { return LumoOpenApiUtility::openURL("mlumo://sourceScheme=" + Store().scheme) == 0; }

// [SECTION] LumoApiInterface

int LumoApiInterface::sendReq(const LumoBaseReq* request) {
  if (request == nullptr || request->type != 1) return kAppNotOpened;
  return sendMessageToLumoWithReq(request);
}

int LumoApiInterface::sendMessageToLumoWithReq(const LumoBaseReq* request) {
  const auto* send = dynamic_cast<const SendMessageToLumoReq*>(request);
  // The cast gives access to the message field, while isExactly also refuses classes derived from
  // the request. The same pair guards sendGetMessageFromLumoResp.
  if (send == nullptr || !request->isExactly("SendMessageToLumoReq")) return kAppNotOpened;
  return SendMessageToLumoRequest(LumoApiMessage::messageWithObject(send->message, LumoApiMessage::kSend));
}

int LumoApiInterface::SendMessageToLumoRequest(const std::shared_ptr<LumoApiMessage>& message) {
  return LumoApi::sendMessage(message);
}

int LumoApiInterface::sendResp(const LumoBaseResp* response) {
  if (response == nullptr) return kAppNotOpened;
  // The type only selects the handler; each handler checks the class again, so a response whose
  // type and class disagree ends in kAppNotOpened.
  if (response->type == 0) return sendShowMessageFromLumoResp(response);
  if (response->type == 1) return sendGetMessageFromLumoResp(response);
  return kAppNotOpened;
}

int LumoApiInterface::sendGetMessageFromLumoResp(const LumoBaseResp* response) {
  const auto* get = dynamic_cast<const GetMessageFromLumoResp*>(response);
  if (get == nullptr || !response->isExactly("GetMessageFromLumoResp")) return kAppNotOpened;
  return LumoApi::sendMessage(LumoApiMessage::messageWithObject(get->message, LumoApiMessage::kGetResponse));
}

int LumoApiInterface::sendShowMessageFromLumoResp(const LumoBaseResp* response) {
  if (response == nullptr || !response->isExactly("ShowMessageFromLumoResp")) return kAppNotOpened;
  // A show response has no content of its own, so its code and description travel in a result
  // object, the same class that responseToSendMessageToLumo unpacks on the way in.
  auto result = std::make_shared<LumoApiResultObject>();
  result->error = response->result;
  result->errorDescription = response->errorDescription;
  return LumoApi::sendMessage(LumoApiMessage::messageWithObject(result, LumoApiMessage::kShowResponse));
}

bool LumoApiInterface::handleOpenURL(const std::string& url, LumoApiInterfaceDelegate* delegate) {
  std::shared_ptr<LumoApiMessage> message = LumoApi::handleOpenURL(url);
  if (message == nullptr) return false;
  // Only types that the app sends to the game are taken. A URL that parses to one of the game's
  // own outgoing types, such as kSend, returns false and the delegate hears nothing.
  switch (message->type) {
    case LumoApiMessage::kShowRequest: showMessageRequestFromLumo(message->object, delegate); return true;
    case LumoApiMessage::kGetRequest: getMessageRequestFromLumo(delegate); return true;
    case LumoApiMessage::kSendResponse: return responseToSendMessageToLumo(message->object.get(), delegate);
    default: return false;
  }
}

void LumoApiInterface::showMessageRequestFromLumo(std::shared_ptr<LumoApiObject> object,
                                                  LumoApiInterfaceDelegate* delegate) {
  // Without a delegate the request is dropped, yet handleOpenURL still reports the URL as handled.
  if (delegate != nullptr) delegate->onReq(*ShowMessageFromLumoReq::reqWithContent(std::move(object)));
}

void LumoApiInterface::getMessageRequestFromLumo(LumoApiInterfaceDelegate* delegate) {
  if (delegate != nullptr) delegate->onReq(*GetMessageFromLumoReq::req());
}

bool LumoApiInterface::responseToSendMessageToLumo(const LumoApiObject* object, LumoApiInterfaceDelegate* delegate) {
  if (object == nullptr || !object->isExactly("LumoApiResultObject")) return false;
  // The static_cast relies on the exact class test above; keep the two together.
  const auto& r = static_cast<const LumoApiResultObject&>(*object);
  if (delegate != nullptr)
    delegate->onResp(*SendMessageToLumoResp::respWithResult(r.error, r.errorDescription, r.extendInfo));
  return true;
}
