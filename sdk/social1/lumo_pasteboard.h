// What the game and the Lumo app leave each other on pasteboards, and the
// one store through which the share SDK reaches them and keeps its
// registration values.
//
// Boards (named, persistent, so the Lumo app reads them from its own
// process; the one item is stored under a type equal to the board's name):
//   "com.karvane.mlumo.api.registerAppPlugin"  array: one LumoPluginMetadata per app
//   "com.karvane.mlumo.api.aditems"            array: LumoApiAdItem
//   "com.karvane.mlumo.api.apiMessage"         object: one LumoApiMessage
//   "com.karvane.mlumo.api.apiLargeData"       object: a share's large data, on the
//       general board instead (same type) when the app answers "mlumoopensdkapiV2://"
// Every value is a keyed archive (lumo_api_objects.h). Bytes another app
// left that do not read give nothing and a log line, never a crash.
//
// Main thread only.
//
// [SECTION] pasteboard wrappers
// [SECTION] LumoDataArray
// [SECTION] LumoPluginMetadata
// [SECTION] LumoApiDatastore
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/social1/lumo_api_objects.h"

namespace lb {
class Pasteboard;
}

// [SECTION] pasteboard wrappers

class LumoPasteboard {
 public:
  explicit LumoPasteboard(std::string name) : name_(std::move(name)) {}
  virtual ~LumoPasteboard() = default;
  virtual bool isArrayBoard() const = 0;
  const std::string& name() const { return name_; }
  // Removes the data of this board's type here and on the general board.
  void clear();

 protected:
  // The named board, made persistent before each use; null when the name
  // cannot be a board (logged).
  lb::Pasteboard* Board();
  std::optional<LumoBytes> Read();
  void Write(const LumoBytes& archive);

 private:
  std::string name_;
};

// One archived object.
class LumoObjectPasteboard : public LumoPasteboard {
 public:
  using LumoPasteboard::LumoPasteboard;
  bool isArrayBoard() const override { return false; }
  // None removes the data.
  void setObject(const std::optional<LumoBytes>& archive);
  void setObjectByGeneralPastboard(const std::optional<LumoBytes>& archive);
  std::optional<LumoBytes> object();
  std::optional<LumoBytes> objectFromGeneralPastboard();
};

// Items held as archives; an item that cannot be read is none at its place.
using LumoArchiveList = std::vector<std::optional<LumoBytes>>;

// One archived LumoDataArray.
class LumoArrayPasteboard : public LumoPasteboard {
 public:
  using LumoPasteboard::LumoPasteboard;
  bool isArrayBoard() const override { return true; }
  void addObject(const std::optional<LumoBytes>& archive);
  void replaceObjectAtIndex(long index, const std::optional<LumoBytes>& archive);
  bool removeObjectAtIndex(long index);
  // None when there is no data or it does not read.
  std::optional<LumoArchiveList> objectArray();
};

class LumoPasteboardMgr {
 public:
  static LumoPasteboardMgr* instance();
  // Null for an empty name, or when a board of that name is of the other kind.
  LumoObjectPasteboard* getObjectPasteboardByName(const std::string& name);
  LumoArrayPasteboard* getArrayPasteboardByName(const std::string& name);
  static void ResetForTesting();

 private:
  template <typename T>
  T* Get(const std::string& name);
  std::vector<std::unique_ptr<LumoPasteboard>> boards_;
};

// [SECTION] LumoDataArray

class LumoDataArray {
 public:
  static constexpr const char* kNullMarker = "$null";

  LumoDataArray() = default;
  explicit LumoDataArray(LumoArchiveList items) : dataArray_(std::move(items)) {}

  const LumoArchiveList& objectArray() const { return dataArray_; }
  size_t count() const { return dataArray_.size(); }
  void addObject(const std::optional<LumoBytes>& archive) { dataArray_.push_back(archive); }
  bool replaceObjectAtIndex(long index, const std::optional<LumoBytes>& archive);
  bool removeObjectAtIndex(long index);
  void removeAllObjects() { dataArray_.clear(); }

  std::optional<LumoBytes> encodeWithCoder() const;
  // None for bytes that are no LumoDataArray; an element of another kind
  // becomes none at its place (logged).
  static std::optional<LumoDataArray> initWithCoder(const LumoBytes& archive);

 private:
  LumoArchiveList dataArray_;
};

// [SECTION] LumoPluginMetadata

// One app's entry in the registry the Lumo app reads.
class LumoPluginMetadata {
 public:
  int32_t ApiVersion = 1;
  std::string scheme, displayName, bundleIdentifier, version;
  std::map<std::string, LumoBytes> iconFiles;  // file name -> bytes

  std::optional<LumoBytes> encodeWithCoder() const;
  static std::optional<LumoPluginMetadata> initWithCoder(const LumoBytes& archive);
  std::string description() const;
};

// [SECTION] LumoApiDatastore

class LumoApiDatastore {
 public:
  static constexpr const char* kRegistryBoard = "com.karvane.mlumo.api.registerAppPlugin";
  static constexpr const char* kAdItemsBoard = "com.karvane.mlumo.api.aditems";
  static constexpr const char* kApiMessageBoard = "com.karvane.mlumo.api.apiMessage";
  static constexpr const char* kLargeDataBoard = "com.karvane.mlumo.api.apiLargeData";
  // The large data's keys.
  static constexpr const char* kPreviewKey = "previewimagedata";
  static constexpr const char* kFileKey = "file_data";

  static LumoApiDatastore* instance();
  static void ResetForTesting();

  // 0 done, -1 no board could be had.
  int registerWithMetadata(const LumoPluginMetadata* metadata);
  std::vector<LumoPluginMetadata> registeredPlugins();
  int setAdItemArray(const std::vector<LumoApiAdItem>& items);
  std::optional<std::vector<LumoApiAdItem>> getAdItemArray();
  int setApiMessage(const LumoApiMessage* message);
  std::shared_ptr<LumoApiMessage> getApiMessage();
  void clearApiMessage();
  // Large data: a dictionary of data values (and the arrays of a common
  // content dictionary). None clears.
  int setApiLargeData(const std::optional<nlohmann::json>& dictionary);
  std::optional<nlohmann::json> getApiLargeData();
  std::optional<nlohmann::json> getApiLargeDataByGeneralPastboard();
  void clearApiLargeData();
  static bool isLumoSupportApiGeneralPastboard();

  // A dictionary as a keyed archive (large data, the common content's file).
  static std::optional<LumoBytes> ArchiveDictionary(const nlohmann::json& dictionary);
  static std::optional<nlohmann::json> UnarchiveDictionary(const LumoBytes& archive);

  std::string scheme, appId, openId, appName, uin;
};
