// One keychain item as a dictionary of text attributes, the value bytes
// held as a text under kValueData. A write the keychain refuses goes to
// the keychain layer's private mirror file, which a later wrapper of the
// same identifier reads back. Lines name the identifier only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/keychain_file.h"

class KeychainItemWrapper {
 public:
  static constexpr const char* kAccount = "account";
  static constexpr const char* kLabel = "label";
  static constexpr const char* kDescription = "description";
  static constexpr const char* kValueData = "valueData";
  static constexpr const char* kGeneric = "generic";
  static constexpr const char* kService = "service";
  static constexpr const char* kAccessGroup = "accessGroup";

  KeychainItemWrapper(const std::string& identifier, const std::optional<std::string>& accessGroup);

  // Nothing for nullopt or an unchanged value; otherwise written at once.
  void setObject(const std::optional<std::string>& value, const std::string& key);
  std::optional<std::string> objectForKey(const std::string& key) const;
  // Deletes the item, empties the four standard fields, drops the mirror.
  void resetKeychainItem();

  int writeCount() const { return writes_; }
  const std::string& keychainIdentifier() const { return identifier_; }

 private:
  void getDefaultData();
  void writeToKeychain();
  lb::KeychainItem ToItem() const;
  void FromItem(const lb::KeychainItem& item);

  std::string identifier_;
  std::map<std::string, std::string> data_;
  bool hasData_ = false;
  int writes_ = 0;
};

// A key/value pair of texts, archived as {"class": "KVClass", "key", "value"}.
class KVClass {
 public:
  KVClass(const char* key, const char* value);
  std::string key;
  std::string value;

  std::string Archive() const;
  // nullopt for anything but a KVClass archive with two texts.
  static std::optional<KVClass> Unarchive(const std::string& archive);
  std::string description() const { return "key=" + key + ",value=" + value; }
};
