// What the game SDK uses of the first social platform's SDK: the login
// object (karvane_oauth.h), the app-to-app message interface and the
// message objects.
//
// Messages reach the Lumo app through LumoAppLink, and until one is
// installed the SDK answers as on a phone without the app: not installed,
// every send "not installed", no URL a Lumo message reply. A stand-in app
// installs itself as the link; the link also reads its own reply URLs,
// whose form is the app's business. Logins do not go through the link:
// they take the single sign-on road (open_api.h).
//
// Main thread only.
//
// [SECTION] message objects
// [SECTION] the Lumo app
// [SECTION] LumoApi, LumoApiInterface
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/social1/karvane_oauth.h"

// [SECTION] message objects

// A share object of any kind; the message interface hands it to the app.
class LumoApiObject {
 public:
  virtual ~LumoApiObject() = default;
  // "news", "image", "audio", "addFriend" or "bindGroup".
  virtual const char* kind() const = 0;
};

// News and audio share the same fields: a page, its texts and a preview
// given as bytes or as an address.
class LumoApiURLObject : public LumoApiObject {
 public:
  std::string url, title, description;
  std::vector<uint8_t> previewImageData;
  std::string previewImageURL;
  int64_t cflag = 0;
  void setCflag(int64_t flag) { cflag = flag; }
};

class LumoApiNewsObject : public LumoApiURLObject {
 public:
  static std::unique_ptr<LumoApiNewsObject> objectWithURL(const std::string& url, const std::string& title,
                                                          const std::string& description,
                                                          const std::vector<uint8_t>& previewImageData);
  const char* kind() const override { return "news"; }
};

class LumoApiAudioObject : public LumoApiURLObject {
 public:
  static std::unique_ptr<LumoApiAudioObject> objectWithURL(const std::string& url, const std::string& title,
                                                           const std::string& description,
                                                           const std::vector<uint8_t>& previewImageData);
  static std::unique_ptr<LumoApiAudioObject> objectWithPreviewURL(const std::string& url, const std::string& title,
                                                                  const std::string& description,
                                                                  const std::string& previewImageURL);
  const char* kind() const override { return "audio"; }
  std::string flashURL;
  void setFlashURL(const std::string& url) { flashURL = url; }
};

class LumoApiImageObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiImageObject> objectWithData(const std::vector<uint8_t>& data,
                                                            const std::vector<uint8_t>& previewImageData,
                                                            const std::string& title, const std::string& description);
  const char* kind() const override { return "image"; }
  std::vector<uint8_t> data, previewImageData;
  std::string title, description;
  int64_t cflag = 0;
  void setCflag(int64_t flag) { cflag = flag; }
};

class LumoApiAddFriendObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiAddFriendObject> objecWithOpenID(const std::string& openId);
  const char* kind() const override { return "addFriend"; }
  void setRemark(const std::string& text) { remark = text; }
  void setDescription(const std::string& text) { description = text; }
  void setSubID(const std::string& text) { subId = text; }
  std::string openId, remark, description, subId;
};

class LumoApiGameBindingGroupObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiGameBindingGroupObject> objectWithGameConsortium(const std::string& consortium,
                                                                                 const std::string& unionId,
                                                                                 const std::string& zoneId,
                                                                                 const std::string& appDisplayName);
  const char* kind() const override { return "bindGroup"; }
  std::string consortium, unionId, zoneId, appDisplayName;
};

// A message for the Lumo app; an empty one (no object) is still sent.
class SendMessageToLumoReq {
 public:
  static SendMessageToLumoReq reqWithContent(std::unique_ptr<LumoApiObject> content);
  std::unique_ptr<LumoApiObject> content;
};

// What the app sends the game back.
class LumoApiResp {
 public:
  virtual ~LumoApiResp() = default;
  int type = 0;
};
// A share reply: type 2, result "0" sent, "-4" cancelled.
class SendMessageToLumoResp : public LumoApiResp {
 public:
  SendMessageToLumoResp() { type = 2; }
  std::string result;
};
class LumoApiReq {
 public:
  virtual ~LumoApiReq() = default;
  int type = 0;
};

// [SECTION] the Lumo app

class LumoAppLink {
 public:
  virtual ~LumoAppLink() = default;
  virtual bool installed() const = 0;
  virtual bool supportsApi() const = 0;
  // A message handed to the app: LumoApiInterface's send code.
  virtual int send(const SendMessageToLumoReq& request) = 0;
  // The app's reply URLs; none for a URL that is not one.
  virtual std::unique_ptr<LumoApiResp> readMessageReply(const std::string& url) = 0;
};

// The installed app (not owned), or none.
void SetLumoAppLink(LumoAppLink* app);
LumoAppLink* GetLumoAppLink();

// [SECTION] LumoApi, LumoApiInterface

class LumoApi {
 public:
  static bool isLumoInstalled();
  static bool isLumoSupportApi();
  // What the login object tells the share road about the game and the
  // player.
  static void registerLumoConnectAppId(const std::string& appId);
  static void registerPluginWithId(const std::string& scheme);
  static void registerLumoConnectOpenId(const std::string& openId);
  static void registerLumoUin(const std::string& uin);
};

class LumoApiInterfaceDelegate {
 public:
  virtual ~LumoApiInterfaceDelegate() = default;
  virtual void onReq(const LumoApiReq& request) = 0;
  virtual void onResp(const LumoApiResp& response) = 0;
};

class LumoApiInterface {
 public:
  // Send codes.
  static constexpr int kSent = 0;
  static constexpr int kNotInstalled = 1;
  static constexpr int kApiNotSupported = 2;
  static constexpr int kMessageTypeInvalid = 3;
  static constexpr int kContentMissing = 4;
  static constexpr int kContentInvalid = 5;
  static constexpr int kSchemeNotRegistered = 6;
  static constexpr int kSendingInBackground = 7;
  static constexpr int kAppNotOpened = -1;

  static int sendReq(const SendMessageToLumoReq& request);
  // Whether `url` was a Lumo message reply; `delegate` has then heard of it.
  static bool handleOpenURL(const std::string& url, LumoApiInterfaceDelegate* delegate);
};
