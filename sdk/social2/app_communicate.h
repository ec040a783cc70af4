// Messages between the game and the NR app on pasteboards.
//
// A message is a dictionary of texts and data (AppCommunicateData) stored
// as a binary property list under the type "content", keyed by the game's
// NR app id (the key of both directions of the game's exchange):
//   - system above 6.9: the general board holds one dictionary with that
//     one entry; file bytes travel inside the message as "fileData";
//   - up to 6.9: the named board "natter_data" holds the entries of every
//     app, and "natter_file" the raw bytes of the current message's file.
// Reading consumes: the game's entry (and the file) is taken off the
// board, the other apps' entries stay.
//
// Main thread only.
//
// [SECTION] AppCommunicateData
// [SECTION] AppCommunicate
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/social2/nr_objects.h"

namespace lb {
class Pasteboard;
}

// [SECTION] AppCommunicateData

// Command codes.
enum : uint32_t {
  kNRCommandMediaMessage = 1010,
  kNRCommandTextMessage = 1020,
  kNRCommandAuthRequest = 1030,
  kNRCommandShowResp = 1070,
  kNRCommandGetMessageReq = 2000,
  kNRCommandShareRespWithLang = 2010,
  kNRCommandShareResp = 2020,
  kNRCommandAuthResp = 2030,
  kNRCommandLaunchReq = 2040,
};

class AppCommunicateData {
 public:
  // Largest accepted values: texts in UTF-16 code units, data in bytes.
  static constexpr size_t kMaxText = 10240;
  static constexpr size_t kMaxTitle = 512;
  static constexpr size_t kMaxDescription = 1024;
  static constexpr size_t kMaxThumbBytes = 32768;
  static constexpr size_t kMaxTagName = 64;
  static constexpr size_t kMaxExtOrAction = 2048;
  static constexpr size_t kMaxMediaUrl = 10240;
  static constexpr size_t kMaxExtInfo = 2048;
  static constexpr size_t kMaxFileExt = 64;
  static constexpr size_t kMaxFileBytes = 10485760;
  static constexpr size_t kMaxScopeOrState = 1024;

  // A message read from a received dictionary. Without "command": command
  // 0 and no dictionary. Nullopt (with a log line) when "command",
  // "result" or "scene" is no number or a known key holds a value of the
  // wrong kind.
  static std::optional<AppCommunicateData> initWithPropertList(const nlohmann::json& dictionary);

  // Starts a new dictionary for `command` with the common keys, from the
  // account, the return flag and the result set before.
  void initCommonField(uint32_t command);
  bool MakeCommand(uint32_t command);
  bool ReqToData(const BaseReq* request, const NRMediaInternalMessage* internal = nullptr);
  bool RespToData(const BaseResp* response);
  std::unique_ptr<BaseReq> DataToReq() const;
  std::unique_ptr<BaseResp> DataToResp() const;

  bool MakeAuthRequest(const SendAuthReq* request);
  bool MakeAuthResp(const SendAuthResp* response);
  bool MakeTextMessage(const std::string& text);
  bool MakeMediaMessage(const NRMediaMessage* message);
  bool MakeLinkObject(const NRMediaObject* object);
  bool MakeMediaInternalMessage(const NRMediaInternalMessage* message);

  // The parts of a received message; null when it holds none.
  std::unique_ptr<NRAuthInternal> authRequest() const;
  std::unique_ptr<SendAuthResp> authResp() const;
  std::optional<std::string> textMessage() const;
  std::shared_ptr<NRMediaMessage> mediaMessage() const;
  std::shared_ptr<NRMediaInternalMessage> mediaInternalMessage() const;

  uint32_t command() const { return command_; }
  // Null before a command started one.
  const nlohmann::json* propertList() const { return dictionary_ ? &*dictionary_ : nullptr; }

  std::vector<uint8_t> fileData;
  bool returnFromApp = false;
  std::optional<std::string> conversationAccount;
  int32_t result = 1;
  int32_t scene = 0;
  std::string openID, sdkVer, lang, country;

 private:
  void Put(const char* key, const std::string& value);
  void PutIfSet(const char* key, const std::string& value);
  void PutData(const char* key, const std::vector<uint8_t>& value);
  std::string Text(const char* key) const;
  std::vector<uint8_t> Bytes(const char* key) const;
  void PutFile(const std::vector<uint8_t>& bytes);

  uint32_t command_ = 0;
  std::optional<nlohmann::json> dictionary_;
};

// UTF-16 code units of a UTF-8 text: what the limits count.
size_t NRTextLength(const std::string& utf8);

// [SECTION] AppCommunicate

class AppCommunicate {
 public:
  static constexpr const char* kType = "content";

  static std::string getDataPasteboardName() { return "natter_data"; }
  static std::string getFilePasteboardName() { return "natter_file"; }
  // Created when missing, made persistent; null when it cannot be had.
  static lb::Pasteboard* getDataPasteboard();
  static lb::Pasteboard* getFilePasteboard();
  static lb::Pasteboard* getDataPasteboardForiOS7Plus();

  // Every app's entries; the board is emptied when they decode.
  static std::optional<nlohmann::json> propertyListForAllApp();
  static std::optional<nlohmann::json> propertyListForAllAppForiOS7Plus();
  // The entry of `appId`, taken off the board (the others stay).
  static std::optional<nlohmann::json> propertyListForAppID(const std::string& appId);
  static std::optional<nlohmann::json> propertyListForAppIDForiOS7Plus(const std::string& appId);
  static bool setPropertyList(const nlohmann::json* list, const std::string& appId);
  static bool setPropertyListForiOS7Plus(const nlohmann::json* list, const std::string& appId);
  static bool setFileData(const std::vector<uint8_t>* data, const std::string& appId);
  static std::optional<std::vector<uint8_t>> fileDataForAppID(const std::string& appId);

  static bool setAppCommunicateData(const AppCommunicateData* data, const std::string& appId);
  static std::optional<AppCommunicateData> appCommunicateDataForAppID(const std::string& appId);
  static std::optional<AppCommunicateData> appCommunicateDataForAppIDForiOS7Plus(const std::string& appId);
};
