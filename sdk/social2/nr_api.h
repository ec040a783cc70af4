// What the game SDK uses of the second social platform's SDK: the API
// object, the requests and replies exchanged with the NR app and the
// message objects.
//
// The NR app does not exist on this system. The SDK reaches it through
// NRAppLink; until one is installed the app is not installed, the API
// version is "0", a send goes nowhere and no URL is an NR message. A
// stand-in app installs itself as the link and reads its own URLs.
//
// Main thread only.
//
// [SECTION] media objects and the message
// [SECTION] requests and replies
// [SECTION] the NR app
// [SECTION] NRApi
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// [SECTION] media objects and the message

class NRMediaObject {
 public:
  virtual ~NRMediaObject() = default;
  // The text the app reads a wake-up's game data from; empty for media
  // without one.
  virtual std::string extInfoText() const { return std::string(); }
};

class NRAppExtendObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRAppExtendObject> object() { return std::make_shared<NRAppExtendObject>(); }
  std::string extInfoText() const override { return extInfo; }
  std::string extInfo, url;
  std::vector<uint8_t> fileData;
};

class NRWebpageObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRWebpageObject> object() { return std::make_shared<NRWebpageObject>(); }
  std::string webpageUrl;
};

class NRImageObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRImageObject> object() { return std::make_shared<NRImageObject>(); }
  std::vector<uint8_t> imageData;
};

class NRMusicObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRMusicObject> object() { return std::make_shared<NRMusicObject>(); }
  std::string musicUrl, musicDataUrl;
};

class NRMediaMessage {
 public:
  static std::shared_ptr<NRMediaMessage> message() { return std::make_shared<NRMediaMessage>(); }
  // The picture's encoded bytes (PNG or JPEG).
  void setThumbImage(const std::vector<uint8_t>& picture) { thumbData = picture; }
  std::string title, description;
  std::vector<uint8_t> thumbData;
  std::shared_ptr<NRMediaObject> mediaObject;
  std::string mediaTagName, messageExt, messageAction;
};

// [SECTION] requests and replies

class NRBaseReq {
 public:
  virtual ~NRBaseReq() = default;
};

class SendAuthReq : public NRBaseReq {
 public:
  std::string scope, state;
};

class SendMessageToNRReq : public NRBaseReq {
 public:
  bool bText = false;
  std::shared_ptr<NRMediaMessage> message;
  int scene = 0;
  std::string openID;
};

// Requests the NR app sends the game.
class GetMessageFromNRReq : public NRBaseReq {};
class ShowMessageFromNRReq : public NRBaseReq {
 public:
  std::shared_ptr<NRMediaMessage> message;
  std::string openID, lang, country;
};
class LaunchFromNRReq : public NRBaseReq {
 public:
  std::shared_ptr<NRMediaMessage> message;
  std::string openID, lang, country;
};

class NRBaseResp {
 public:
  virtual ~NRBaseResp() = default;
  int errCode = 0;
  std::string errStr;
};
// errCode: 0 granted, -2 cancelled, -4 denied.
class SendAuthResp : public NRBaseResp {};
class SendMessageToNRResp : public NRBaseResp {};

class NRApiDelegate {
 public:
  virtual ~NRApiDelegate() = default;
  virtual void onReq(const NRBaseReq& request) = 0;
  virtual void onResp(const NRBaseResp& response) = 0;
};

// [SECTION] the NR app

class NRAppLink {
 public:
  virtual ~NRAppLink() = default;
  virtual bool installed() const = 0;
  virtual bool supportsApi() const = 0;
  virtual std::string apiVersion() const { return "0"; }
  // A request handed to the app (authorisation or message); it answers
  // later with a URL, or never.
  virtual bool send(const NRBaseReq& request) = 0;
  // One of the app's URLs: true when it was, after telling `delegate`.
  virtual bool handleOpenURL(const std::string& url, NRApiDelegate* delegate) = 0;
};

// The installed app (not owned), or none.
void SetNRAppLink(NRAppLink* app);
NRAppLink* GetNRAppLink();

// [SECTION] NRApi

class NRApi {
 public:
  static bool registerApp(const std::string& appId);
  static bool isNRAppInstalled();
  static bool isNRAppSupportApi();
  static std::string getApiVersion();
  static bool sendReq(const NRBaseReq& request);
  static bool handleOpenURL(const std::string& url, NRApiDelegate* delegate);
};
