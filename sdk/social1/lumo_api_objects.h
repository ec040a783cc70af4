// What travels between the game and the Lumo app: the share objects, the
// message that wraps one of them, the requests and responses of the share
// interface, and their keyed archives.
//
// A keyed archive is a binary property list holding one dictionary: the
// archived class under "$class" and the class's keys beside it. A nested
// archive (a message's object, an array's items) is a data value holding
// its own archive. Reading never fails loudly: bytes that are no archive,
// or an archive of another class, give nothing and one log line.
//
// Strings are UTF-8; an empty string stands for "not set". Lengths that
// the Lumo app counts in characters are counted in UTF-16 units.
//
// Main thread only.
//
// [SECTION] keyed archives
// [SECTION] share objects
// [SECTION] advertisement item
// [SECTION] message
// [SECTION] requests and responses
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using LumoBytes = std::vector<uint8_t>;

// [SECTION] keyed archives

class LumoKeyedArchive {
 public:
  // The archive of `fields` (an object) as `className`; none (logged) for
  // fields no property list can hold.
  static std::optional<LumoBytes> Archive(const std::string& className, nlohmann::json fields);
  // The fields of an archive of `className`; none (logged) for bytes that
  // are no archive or one of another class.
  static std::optional<nlohmann::json> Unarchive(const LumoBytes& archive, const std::string& className);
  // The class an archive names; none for bytes that are no archive.
  static std::optional<std::string> ClassOf(const LumoBytes& archive);

  // Typed reads of one key: a missing key or one of another kind reads as
  // empty or 0.
  static std::string String(const nlohmann::json& fields, const char* key);
  static LumoBytes Data(const nlohmann::json& fields, const char* key);
  static int64_t Integer(const nlohmann::json& fields, const char* key);
};

// UTF-16 units of a UTF-8 text (what the share limits count).
size_t LumoUtf16Length(const std::string& utf8);
// The first `units` UTF-16 units of a UTF-8 text, never half a character.
std::string LumoUtf16Prefix(const std::string& utf8, size_t units);

// [SECTION] share objects

class LumoApiObject {
 public:
  virtual ~LumoApiObject() = default;
  // The class as the archives and the exact-class tests name it.
  virtual const char* className() const { return "LumoApiObject"; }
  bool isExactly(const char* name) const;

  void setTitle(const std::string& v) { title = v; }
  void setDescription(const std::string& v) { description = v; }
  void setCflag(uint64_t v) { cflag = v; }

  std::string title, description;
  uint64_t cflag = 0;  // passed on to the app as it is
};

class LumoApiTextObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiTextObject> objectWithText(const std::string& text);
  const char* className() const override { return "LumoApiTextObject"; }
  std::string text;
};

class LumoApiExtendObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiExtendObject> objectWithData(const LumoBytes& data, const LumoBytes& previewImageData,
                                                             const std::string& title,
                                                             const std::string& description);
  const char* className() const override { return "LumoApiExtendObject"; }
  LumoBytes data, previewImageData;
};

// `data` is the picture.
class LumoApiImageObject : public LumoApiExtendObject {
 public:
  static std::unique_ptr<LumoApiImageObject> objectWithData(const LumoBytes& data, const LumoBytes& previewImageData,
                                                            const std::string& title, const std::string& description);
  const char* className() const override { return "LumoApiImageObject"; }
};

// The link family. targetContentType: 0 plain link, 1 audio, 2 video, 3 news.
class LumoApiURLObject : public LumoApiObject {
 public:
  static constexpr int kPlain = 0, kAudio = 1, kVideo = 2, kNews = 3;

  static std::unique_ptr<LumoApiURLObject> objectWithURL(const std::string& url);
  static std::unique_ptr<LumoApiURLObject> objectWithURL(const std::string& url, const std::string& title,
                                                         const std::string& description,
                                                         const LumoBytes& previewImageData, int targetContentType);
  static std::unique_ptr<LumoApiURLObject> objectWithPreviewURL(const std::string& url, const std::string& title,
                                                                const std::string& description,
                                                                const std::string& previewImageURL,
                                                                int targetContentType);
  const char* className() const override { return "LumoApiURLObject"; }
  // The playable stream of audio and video; none for the others.
  virtual const std::string* flashURLField() const { return nullptr; }

  std::string url;
  LumoBytes previewImageData;
  std::string previewImageURL;
  int32_t targetContentType = kPlain;

 protected:
  void Fill(const std::string& u, const std::string& t, const std::string& d, int type) {
    url = u;
    title = t;
    description = d;
    targetContentType = type;
  }
};

// The typed link objects: one template for audio, video and news, which
// differ only in their class name, content type and stream.
template <typename Self, int kType>
class LumoApiTypedURLObject : public LumoApiURLObject {
 public:
  static std::unique_ptr<Self> objectWithURL(const std::string& url, const std::string& title,
                                             const std::string& description, const LumoBytes& previewImageData) {
    auto o = std::make_unique<Self>();
    o->Fill(url, title, description, kType);
    o->previewImageData = previewImageData;
    return o;
  }
  static std::unique_ptr<Self> objectWithPreviewURL(const std::string& url, const std::string& title,
                                                    const std::string& description,
                                                    const std::string& previewImageURL) {
    auto o = std::make_unique<Self>();
    o->Fill(url, title, description, kType);
    o->previewImageURL = previewImageURL;
    return o;
  }
  LumoApiTypedURLObject() { targetContentType = kType; }
};

class LumoApiAudioObject : public LumoApiTypedURLObject<LumoApiAudioObject, LumoApiURLObject::kAudio> {
 public:
  const char* className() const override { return "LumoApiAudioObject"; }
  const std::string* flashURLField() const override { return &flashURL; }
  void setFlashURL(const std::string& v) { flashURL = v; }
  std::string flashURL;
};

class LumoApiVideoObject : public LumoApiTypedURLObject<LumoApiVideoObject, LumoApiURLObject::kVideo> {
 public:
  const char* className() const override { return "LumoApiVideoObject"; }
  const std::string* flashURLField() const override { return &flashURL; }
  void setFlashURL(const std::string& v) { flashURL = v; }
  std::string flashURL;
};

class LumoApiNewsObject : public LumoApiTypedURLObject<LumoApiNewsObject, LumoApiURLObject::kNews> {
 public:
  const char* className() const override { return "LumoApiNewsObject"; }
};

class LumoApiCommonContentObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiCommonContentObject> objectWithLayoutType(uint32_t layoutType,
                                                                          const std::vector<std::string>& textArray,
                                                                          const std::vector<LumoBytes>& pictureArray,
                                                                          const LumoBytes& previewImageData);
  // The dictionary form: "textArray", "pictureArray", "layoutType",
  // "previewimageData". None when both arrays are missing or a key holds
  // a value of another kind.
  static std::unique_ptr<LumoApiCommonContentObject> objectWithDictionary(const nlohmann::json& dictionary);
  nlohmann::json toDictionary() const;
  const char* className() const override { return "LumoApiCommonContentObject"; }

  uint32_t layoutType = 0;
  std::vector<std::string> textArray;
  std::vector<LumoBytes> pictureDataArray;
  LumoBytes previewImageData;
};

class LumoApiWPAObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiWPAObject> objectWithUin(const std::string& uin);
  const char* className() const override { return "LumoApiWPAObject"; }
  std::string uin;
};

class LumoApiAddFriendObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiAddFriendObject> objecWithOpenID(const std::string& openID);
  const char* className() const override { return "LumoApiAddFriendObject"; }
  void setRemark(const std::string& v) { remark = v; }
  void setSubID(const std::string& v) { subID = v; }
  std::string openID, subID, remark;
};

class LumoApiGameBindingGroupObject : public LumoApiObject {
 public:
  static std::unique_ptr<LumoApiGameBindingGroupObject> objectWithGameConsortium(const std::string& signature,
                                                                                 const std::string& unionid,
                                                                                 const std::string& zoneID,
                                                                                 const std::string& appDisplayName);
  const char* className() const override { return "LumoApiGameBindingGroupObject"; }
  std::string signature, unionid, zoneID, appDisplayName;
};

class LumoApiResultObject : public LumoApiObject {
 public:
  const char* className() const override { return "LumoApiResultObject"; }
  std::string error;  // "0" for success
  std::string errorDescription, extendInfo;
};

// The one keyed form of every share object. Only the classes the Lumo app
// reads have their own form; the others travel as a plain object with
// their title and description.
class LumoApiObjectCoderImpl {
 public:
  explicit LumoApiObjectCoderImpl(std::shared_ptr<LumoApiObject> object) : obj(std::move(object)) {}
  // None when there is no object.
  std::optional<LumoBytes> encodeWithCoder() const;
  // An unreadable archive or an unknown "objectType" gives no object.
  static LumoApiObjectCoderImpl initWithCoder(const LumoBytes& archive);

  std::shared_ptr<LumoApiObject> obj;
};

// [SECTION] advertisement item

class LumoApiAdItem {
 public:
  LumoBytes encodeWithCoder() const;
  // Fields are read only from an archive of "version" 1.
  static std::optional<LumoApiAdItem> initWithCoder(const LumoBytes& archive);

  std::string title, description;
  LumoBytes imageData;
  std::string target;
};

// [SECTION] message

class LumoApiTask;

class LumoApiMessage {
 public:
  // Message types.
  static constexpr uint32_t kShowRequest = 1, kShowResponse = 2, kGetRequest = 3, kGetResponse = 4, kSend = 5,
                            kSendResponse = 6;

  static std::shared_ptr<LumoApiMessage> messageWithObject(std::shared_ptr<LumoApiObject> object,
                                                           uint32_t type = kSend);
  LumoBytes encodeWithCoder() const;
  // An archive of "ApiVersion" 0 or less gives an empty message; bytes that
  // are no message archive give none.
  static std::shared_ptr<LumoApiMessage> initWithCoder(const LumoBytes& archive);

  void setAssociatedTask(LumoApiTask* task) { task_ = task; }
  bool isAssociatedWithTask() const { return task_ != nullptr; }

  std::shared_ptr<LumoApiObject> object;
  uint32_t type = 0;

 private:
  LumoApiTask* task_ = nullptr;  // not owned: the task that already fetched for it
};

// [SECTION] requests and responses

class LumoBaseReq {
 public:
  virtual ~LumoBaseReq() = default;
  virtual const char* className() const = 0;
  bool isExactly(const char* name) const { return std::strcmp(className(), name) == 0; }
  int32_t type = 0;
};

class GetMessageFromLumoReq : public LumoBaseReq {
 public:
  static std::unique_ptr<GetMessageFromLumoReq> req();
  const char* className() const override { return "GetMessageFromLumoReq"; }
};

class SendMessageToLumoReq : public LumoBaseReq {
 public:
  static std::unique_ptr<SendMessageToLumoReq> reqWithContent(std::shared_ptr<LumoApiObject> message);
  const char* className() const override { return "SendMessageToLumoReq"; }
  std::shared_ptr<LumoApiObject> message;
};

class ShowMessageFromLumoReq : public LumoBaseReq {
 public:
  static std::unique_ptr<ShowMessageFromLumoReq> reqWithContent(std::shared_ptr<LumoApiObject> message);
  const char* className() const override { return "ShowMessageFromLumoReq"; }
  std::shared_ptr<LumoApiObject> message;
};

class LumoBaseResp {
 public:
  virtual ~LumoBaseResp() = default;
  virtual const char* className() const = 0;
  bool isExactly(const char* name) const { return std::strcmp(className(), name) == 0; }
  std::string result, errorDescription;
  int32_t type = 0;
  std::string extendInfo;
};

class GetMessageFromLumoResp : public LumoBaseResp {
 public:
  static std::unique_ptr<GetMessageFromLumoResp> respWithContent(std::shared_ptr<LumoApiObject> message);
  const char* className() const override { return "GetMessageFromLumoResp"; }
  std::shared_ptr<LumoApiObject> message;
};

// A share reply: result "0" sent, "-4" cancelled by the player.
class SendMessageToLumoResp : public LumoBaseResp {
 public:
  SendMessageToLumoResp() { type = 2; }
  static std::unique_ptr<SendMessageToLumoResp> respWithResult(const std::string& result,
                                                              const std::string& errorDescription,
                                                              const std::string& extendInfo);
  const char* className() const override { return "SendMessageToLumoResp"; }
};

class ShowMessageFromLumoResp : public LumoBaseResp {
 public:
  static std::unique_ptr<ShowMessageFromLumoResp> respWithResult(const std::string& result,
                                                                const std::string& errorDescription);
  const char* className() const override { return "ShowMessageFromLumoResp"; }
};
