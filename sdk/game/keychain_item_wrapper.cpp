/*
 * Keeps one keychain item in memory as a map and writes the whole item back whenever a field
 * changes. The constructor loads it from the keychain, or else from the mirror, or else starts
 * with empty fields; reads are then answered from the map alone. FromItem and ToItem convert
 * between the map and the stored form, moving the value bytes in and out of kValueData. KVClass is
 * separate: a pair of texts that goes to JSON and back.
 */
#include "sdk/game/keychain_item_wrapper.h"

#include "platform/json_file.h"
#include "sdk/game/orvik_logger.h"

KeychainItemWrapper::KeychainItemWrapper(const std::string& identifier, const std::optional<std::string>& accessGroup)
    : identifier_(identifier) {
  lb::KeychainFile& keychain = lb::KeychainFile::Standard();
  lb::KeychainItem found;
  if (keychain.Find(identifier, &found)) {
    FromItem(found);
  } else {
    // hasData_ is still false here, so this only fills in the empty fields and deletes nothing.
    getDefaultData();
    lb::KeychainItem mirror;
    if (keychain.GetMirror(identifier, &mirror)) {
      OrvikLogf("-[KeychainItemWrapper initWithIdentifier:accessGroup:]*** getDictFromDefault:%s", identifier.c_str());
      // Cleared so that the mirror's content replaces the empty defaults instead of mixing with
      // them.
      data_.clear();
      FromItem(mirror);
    }
    // Set after the mirror is read, so the identifier and group given now win over mirrored ones.
    // Nothing is written until setObject changes a field.
    data_[kGeneric] = identifier;
    if (accessGroup) data_[kAccessGroup] = *accessGroup;
  }
}

void KeychainItemWrapper::FromItem(const lb::KeychainItem& item) {
  for (const auto& [k, v] : item.attributes) data_[k] = v;
  data_[kValueData] = std::string(item.value.begin(), item.value.end());
  hasData_ = true;
}

lb::KeychainItem KeychainItemWrapper::ToItem() const {
  lb::KeychainItem item;
  item.identifier = identifier_;
  for (const auto& [k, v] : data_) {
    if (k == kValueData)
      item.value.assign(v.begin(), v.end());
    else
      item.attributes[k] = v;
  }
  return item;
}

void KeychainItemWrapper::getDefaultData() {
  // True after any construction, so a reset deletes the stored item.
  if (hasData_) lb::KeychainFile::Standard().Delete(identifier_);
  hasData_ = true;
  for (const char* k : {kAccount, kLabel, kDescription, kValueData}) data_[k] = "";
}

void KeychainItemWrapper::setObject(const std::optional<std::string>& value, const std::string& key) {
  if (!value) return;
  auto it = data_.find(key);
  // An equal value costs no write. After a reset, setting the account to "" changes nothing and so
  // does not bring the item back.
  if (it != data_.end() && it->second == *value) return;
  data_[key] = *value;
  writeToKeychain();
}

std::optional<std::string> KeychainItemWrapper::objectForKey(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

void KeychainItemWrapper::writeToKeychain() {
  ++writes_;
  lb::KeychainFile& keychain = lb::KeychainFile::Standard();
  lb::KeychainItem found;
  const lb::KeychainItem item = ToItem();
  // Looked up on each write, since the item may have been deleted by a reset: an existing one is
  // updated, a missing one added.
  const bool ok = keychain.Find(identifier_, &found) ? keychain.Update(item) : keychain.Add(item);
  if (!ok) {
    OrvikLogf("-[KeychainItemWrapper saveToDefault:]*** saveToDefault:%s", identifier_.c_str());
    keychain.SaveMirror(item);
  }
}

void KeychainItemWrapper::resetKeychainItem() {
  // The empty fields stay in memory and are not written; the generic and access group entries keep
  // their values for the next write.
  getDefaultData();
  lb::KeychainFile::Standard().ClearMirror(identifier_);
}

// A null pointer becomes an empty text, since building a std::string from null is undefined.
KVClass::KVClass(const char* k, const char* v) : key(k ? k : ""), value(v ? v : "") {}

std::string KVClass::Archive() const {
  return lb::DumpJson(nlohmann::json{{"class", "KVClass"}, {"key", key}, {"value", value}});
}

std::optional<KVClass> KVClass::Unarchive(const std::string& archive) {
  nlohmann::json j = lb::ParseJson(archive);
  // Text that does not parse gives a discarded value, which is ruled out before its members are
  // read.
  if (j.is_discarded() || !j.is_object() || j.value("class", "") != "KVClass") return std::nullopt;
  if (!j.contains("key") || !j["key"].is_string() || !j.contains("value") || !j["value"].is_string()) return std::nullopt;
  return KVClass(j["key"].get<std::string>().c_str(), j["value"].get<std::string>().c_str());
}
