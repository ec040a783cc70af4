#include "platform/keychain_file.h"

#include "platform/base64.h"
#include "platform/json_file.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace lb {

using nlohmann::json;

namespace {
constexpr const char* kOwner = "KeychainFile";

json ToJson(const KeychainItem& item) {
  return json{{"attributes", item.attributes}, {"value", Base64Encode(item.value)}};
}

bool FromJson(const std::string& id, const json& j, KeychainItem* out) {
  if (!j.is_object()) return false;
  out->identifier = id;
  out->attributes.clear();
  if (j.contains("attributes") && j["attributes"].is_object()) {
    for (auto& [k, v] : j["attributes"].items()) {
      if (v.is_string()) out->attributes[k] = v.get<std::string>();
    }
  }
  out->value.clear();
  if (j.contains("value") && j["value"].is_string()) {
    if (auto bytes = Base64Decode(j["value"].get<std::string>())) out->value = *bytes;
  }
  return true;
}
}  // namespace

KeychainFile& KeychainFile::Standard() {
  static KeychainFile keychain;
  return keychain;
}

std::string KeychainFile::Path() const { return DataDir() + "/Library/Keychains/keychain.json"; }

void KeychainFile::SetFailing(KeychainOp op, bool failing) {
  std::lock_guard<std::mutex> lock(mutex_);
  failing_[op] = failing;
}

bool KeychainFile::Failing(KeychainOp op) const {
  auto it = failing_.find(op);
  return it != failing_.end() && it->second;
}

bool KeychainFile::Find(const std::string& identifier, KeychainItem* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Failing(KeychainOp::kFind)) return false;
  json items = ReadJsonObjectFile(Path(), kOwner);
  auto it = items.find(identifier);
  return it != items.end() && FromJson(identifier, *it, out);
}

bool KeychainFile::Add(const KeychainItem& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Failing(KeychainOp::kAdd) || item.identifier.empty()) return false;
  json items = ReadJsonObjectFile(Path(), kOwner);
  if (items.contains(item.identifier)) return false;
  items[item.identifier] = ToJson(item);
  return WriteJsonObjectFile(Path(), items, kOwner);
}

bool KeychainFile::Update(const KeychainItem& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Failing(KeychainOp::kUpdate)) return false;
  json items = ReadJsonObjectFile(Path(), kOwner);
  if (!items.contains(item.identifier)) return false;
  items[item.identifier] = ToJson(item);
  return WriteJsonObjectFile(Path(), items, kOwner);
}

bool KeychainFile::Delete(const std::string& identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Failing(KeychainOp::kDelete)) return false;
  json items = ReadJsonObjectFile(Path(), kOwner);
  if (items.erase(identifier) == 0) return false;
  return WriteJsonObjectFile(Path(), items, kOwner);
}

std::string KeychainFile::MirrorPath() const { return DataDir() + "/Library/Keychains/mirror.json"; }

bool KeychainFile::SaveMirror(const KeychainItem& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (item.identifier.empty()) return false;
  json items = ReadJsonObjectFile(MirrorPath(), kOwner);
  items[item.identifier] = ToJson(item);
  LB_LOG("KeychainFile: item %s kept in the mirror", item.identifier.c_str());
  return WriteJsonObjectFile(MirrorPath(), items, kOwner);
}

bool KeychainFile::GetMirror(const std::string& identifier, KeychainItem* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  json items = ReadJsonObjectFile(MirrorPath(), kOwner);
  auto it = items.find(identifier);
  return it != items.end() && FromJson(identifier, *it, out);
}

bool KeychainFile::ClearMirror(const std::string& identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  json items = ReadJsonObjectFile(MirrorPath(), kOwner);
  if (items.erase(identifier) == 0) return true;
  return WriteJsonObjectFile(MirrorPath(), items, kOwner);
}

}  // namespace lb
