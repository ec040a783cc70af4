// The value objects the game and the NR app exchange: requests, responses,
// the media message with its seven kinds of media object, and the internal
// forms the receiving side reads a message into.
//
// A new object has every number 0, every flag false and every text and
// object empty. Texts and data the sender leaves empty count as absent.
//
// [SECTION] media objects
// [SECTION] media message and internal forms
// [SECTION] requests and responses
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// [SECTION] media objects

class NRMediaObject {
 public:
  virtual ~NRMediaObject() = default;
};

class NRImageObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRImageObject> object() { return std::make_shared<NRImageObject>(); }
  std::vector<uint8_t> imageData;
  std::string imageUrl;
};

class NRMusicObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRMusicObject> object() { return std::make_shared<NRMusicObject>(); }
  std::string musicUrl, musicLowBandUrl, musicDataUrl, musicLowBandDataUrl;
};

class NRVideoObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRVideoObject> object() { return std::make_shared<NRVideoObject>(); }
  std::string videoUrl, videoLowBandUrl;
};

class NRWebpageObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRWebpageObject> object() { return std::make_shared<NRWebpageObject>(); }
  std::string webpageUrl;
};

class NRFileObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRFileObject> object() { return std::make_shared<NRFileObject>(); }
  std::string fileExtension;
  std::vector<uint8_t> fileData;
};

class NRAppExtendObject : public NRMediaObject {
 public:
  static std::shared_ptr<NRAppExtendObject> object() { return std::make_shared<NRAppExtendObject>(); }
  std::string url, extInfo;
  std::vector<uint8_t> fileData;
};

class NREmoticonObject : public NRMediaObject {
 public:
  static std::shared_ptr<NREmoticonObject> object() { return std::make_shared<NREmoticonObject>(); }
  std::vector<uint8_t> emoticonData;
};

// [SECTION] media message and internal forms

class NRMediaMessage {
 public:
  static std::shared_ptr<NRMediaMessage> message() { return std::make_shared<NRMediaMessage>(); }
  // The picture (PNG or JPEG bytes) as a JPEG of quality 0.6; empty bytes,
  // or bytes that are no picture, leave an earlier thumbnail in place.
  void setThumbImage(const std::vector<uint8_t>& picture);

  std::string title, description;
  std::vector<uint8_t> thumbData;
  std::string mediaTagName;
  std::shared_ptr<NRMediaObject> mediaObject;
  std::string messageExt, messageAction;
};

// A media message flattened to the keys of a pasteboard message.
class NRMediaInternalMessage {
 public:
  static std::shared_ptr<NRMediaInternalMessage> message() { return std::make_shared<NRMediaInternalMessage>(); }
  std::string title, description;
  std::vector<uint8_t> thumbData;
  std::string mediaTagName;
  uint32_t objectType = 0;
  std::string extInfo, fileExt;
  std::vector<uint8_t> fileData;
  std::string mediaUrl, mediaLowBandUrl, mediaDataUrl, mediaLowBandDataUrl;
  std::string messageExt, messageAction;
};

class NRAuthInternal {
 public:
  std::string scope, state;
};

// [SECTION] requests and responses

class BaseReq {
 public:
  virtual ~BaseReq() = default;
  int32_t type = 0;
  std::string openID;
};

class BaseResp {
 public:
  virtual ~BaseResp() = default;
  // 0 success, -1 an authorisation reply without code, -2 cancelled by the
  // player, -4 an authorisation refused; otherwise what the app put in.
  int32_t errCode = 0;
  std::string errStr;
  int32_t type = 0;
};

class SendAuthReq : public BaseReq {
 public:
  std::string scope, state;
};

class SendAuthResp : public BaseResp {
 public:
  std::string code, state, lang, country;
};

class SendMessageToNRReq : public BaseReq {
 public:
  bool bText = false;
  std::string text;
  std::shared_ptr<NRMediaMessage> message;
  int32_t scene = 0;
};

class SendMessageToNRResp : public BaseResp {
 public:
  std::string lang, country;
};

class GetMessageFromNRReq : public BaseReq {
 public:
  std::string lang, country;
};

class GetMessageFromNRResp : public BaseResp {
 public:
  bool bText = false;
  std::string text;
  std::shared_ptr<NRMediaMessage> message;
};

class ShowMessageFromNRReq : public BaseReq {
 public:
  std::shared_ptr<NRMediaMessage> message;
  std::string country, lang;
};

class ShowMessageFromNRResp : public BaseResp {};

class LaunchFromNRReq : public BaseReq {
 public:
  std::string lang, country;
  std::shared_ptr<NRMediaMessage> message;
};
