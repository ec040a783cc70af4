/*
 * Keeps the settings as one JSON object in memory, loads it lazily and writes the whole object
 * back after each change. Typed getters convert a copy from GetValue; typed setters go through
 * Put, which stores the value and calls Synchronize. Every access to the object first runs
 * EnsureLoaded under the mutex.
 */
#include "platform/defaults.h"

#include <cstdlib>

#include "platform/base64.h"
#include "platform/json_file.h"
#include "platform/paths.h"

namespace lb {

using nlohmann::json;

Defaults& Defaults::Standard() {
  static Defaults store;
  return store;
}

std::string Defaults::Path() const { return DataDir() + "/Library/Preferences/defaults.json"; }

void Defaults::Reload() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Only marks the store; the next access reads the file and replaces the values in memory,
  // including changes that could not be written.
  loaded_ = false;
}

// The caller holds mutex_.
void Defaults::EnsureLoaded() {
  // A changed data folder is a different store.
  if (loaded_ && loadedFrom_ == Path()) return;
  loaded_ = true;
  loadedFrom_ = Path();
  values_ = ReadJsonObjectFile(loadedFrom_, "Defaults");
}

// A key stored as JSON null counts as missing too.
bool Defaults::Contains(const std::string& key) { return !GetValue(key).is_null(); }

// The copy is taken under the lock, so the typed getters can convert it after the lock is
// released.
json Defaults::GetValue(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? json() : *it;
}

std::optional<std::string> Defaults::GetString(const std::string& key) {
  json v = GetValue(key);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

int64_t Defaults::GetInt64(const std::string& key) {
  json v = GetValue(key);
  if (v.is_number_integer()) return v.get<int64_t>();
  // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  // Reads leading digits only: "12abc" gives 12, a text without a number 0.
  if (v.is_string()) return std::strtoll(v.get_ref<const std::string&>().c_str(), nullptr, 10);
  return 0;
}

int Defaults::GetInt(const std::string& key) { return static_cast<int>(GetInt64(key)); }

float Defaults::GetFloat(const std::string& key) {
  json v = GetValue(key);
  if (v.is_number()) return v.get<float>();
  if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
  if (v.is_string()) return std::strtof(v.get_ref<const std::string&>().c_str(), nullptr);
  return 0.0f;
}

bool Defaults::GetBool(const std::string& key) {
  json v = GetValue(key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Exact, case-sensitive matches: "yes" and "2" are false, though the number 2 is true.
    return s == "YES" || s == "true" || s == "1";
  }
  return false;
}

// nullopt for a missing key, a value of another shape, or a text that is not valid base64.
std::optional<std::vector<uint8_t>> Defaults::GetData(const std::string& key) {
  json v = GetValue(key);
  if (!v.is_object() || !v.contains("$data") || !v["$data"].is_string()) return std::nullopt;
  return Base64Decode(v["$data"].get<std::string>());
}

// Synchronize locks mutex_ again while it is held here, which is why the mutex is recursive.
// Holding it throughout keeps another thread's change from falling between the store and the
// write.
bool Defaults::Put(const std::string& key, json value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  values_[key] = std::move(value);
  return Synchronize();
}

bool Defaults::SetString(const std::string& key, const std::string& value) { return Put(key, value); }
bool Defaults::SetInt(const std::string& key, int64_t value) { return Put(key, value); }
bool Defaults::SetFloat(const std::string& key, float value) { return Put(key, value); }
bool Defaults::SetBool(const std::string& key, bool value) { return Put(key, value); }
bool Defaults::SetData(const std::string& key, const std::vector<uint8_t>& value) {
  return Put(key, json{{"$data", Base64Encode(value)}});
}
bool Defaults::SetValue(const std::string& key, const json& value) { return Put(key, value); }

// Removing a missing key still writes the file, and the result tells of the write, not of whether
// the key was there.
bool Defaults::Remove(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  values_.erase(key);
  return Synchronize();
}

bool Defaults::Synchronize() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  // Writes to the path the values were loaded from, which EnsureLoaded has just matched to the
  // current data folder.
  return WriteJsonObjectFile(loadedFrom_, values_, "Defaults");
}

}  // namespace lb
