#include "sdk/social1/lumo_sdk.h"

#include "platform/log.h"

namespace {

LumoAppLink* gApp = nullptr;
// What the login object registered for the share road.
struct Registered {
  std::string appId, scheme, openId, uin;
};
Registered gRegistered;

}  // namespace

void SetLumoAppLink(LumoAppLink* app) { gApp = app; }
LumoAppLink* GetLumoAppLink() { return gApp; }

// [SECTION] message objects

std::unique_ptr<LumoApiNewsObject> LumoApiNewsObject::objectWithURL(const std::string& url, const std::string& title,
                                                                    const std::string& description,
                                                                    const std::vector<uint8_t>& previewImageData) {
  auto o = std::make_unique<LumoApiNewsObject>();
  o->url = url;
  o->title = title;
  o->description = description;
  o->previewImageData = previewImageData;
  return o;
}

std::unique_ptr<LumoApiAudioObject> LumoApiAudioObject::objectWithURL(const std::string& url, const std::string& title,
                                                                      const std::string& description,
                                                                      const std::vector<uint8_t>& previewImageData) {
  auto o = std::make_unique<LumoApiAudioObject>();
  o->url = url;
  o->title = title;
  o->description = description;
  o->previewImageData = previewImageData;
  return o;
}

std::unique_ptr<LumoApiAudioObject> LumoApiAudioObject::objectWithPreviewURL(const std::string& url,
                                                                             const std::string& title,
                                                                             const std::string& description,
                                                                             const std::string& previewImageURL) {
  auto o = std::make_unique<LumoApiAudioObject>();
  o->url = url;
  o->title = title;
  o->description = description;
  o->previewImageURL = previewImageURL;
  return o;
}

std::unique_ptr<LumoApiImageObject> LumoApiImageObject::objectWithData(const std::vector<uint8_t>& data,
                                                                      const std::vector<uint8_t>& previewImageData,
                                                                      const std::string& title,
                                                                      const std::string& description) {
  auto o = std::make_unique<LumoApiImageObject>();
  o->data = data;
  o->previewImageData = previewImageData;
  o->title = title;
  o->description = description;
  return o;
}

std::unique_ptr<LumoApiAddFriendObject> LumoApiAddFriendObject::objecWithOpenID(const std::string& openId) {
  auto o = std::make_unique<LumoApiAddFriendObject>();
  o->openId = openId;
  return o;
}

std::unique_ptr<LumoApiGameBindingGroupObject> LumoApiGameBindingGroupObject::objectWithGameConsortium(
    const std::string& consortium, const std::string& unionId, const std::string& zoneId,
    const std::string& appDisplayName) {
  auto o = std::make_unique<LumoApiGameBindingGroupObject>();
  o->consortium = consortium;
  o->unionId = unionId;
  o->zoneId = zoneId;
  o->appDisplayName = appDisplayName;
  return o;
}

SendMessageToLumoReq SendMessageToLumoReq::reqWithContent(std::unique_ptr<LumoApiObject> content) {
  SendMessageToLumoReq req;
  req.content = std::move(content);
  return req;
}

// [SECTION] LumoApi, LumoApiInterface

bool LumoApi::isLumoInstalled() { return gApp != nullptr && gApp->installed(); }
bool LumoApi::isLumoSupportApi() { return isLumoInstalled() && gApp->supportsApi(); }
void LumoApi::registerLumoConnectAppId(const std::string& appId) { gRegistered.appId = appId; }
void LumoApi::registerPluginWithId(const std::string& scheme) { gRegistered.scheme = scheme; }
void LumoApi::registerLumoConnectOpenId(const std::string& openId) { gRegistered.openId = openId; }
void LumoApi::registerLumoUin(const std::string& uin) { gRegistered.uin = uin; }

int LumoApiInterface::sendReq(const SendMessageToLumoReq& request) {
  if (!LumoApi::isLumoInstalled()) return kNotInstalled;
  if (!gApp->supportsApi()) return kApiNotSupported;
  return gApp->send(request);
}

bool LumoApiInterface::handleOpenURL(const std::string& url, LumoApiInterfaceDelegate* delegate) {
  if (gApp == nullptr) return false;
  std::unique_ptr<LumoApiResp> response = gApp->readMessageReply(url);
  if (!response) return false;
  if (delegate != nullptr) delegate->onResp(*response);
  return true;
}
