// The process's one store of named settings that outlive a run (the
// phone's "user defaults"): typed values by key in one JSON object file,
// <data>/Library/Preferences/defaults.json (0600 in a 0700 folder).
//
// Values are texts, integers, floats, booleans or bytes (kept as
// {"$data": base64}). Every change is written through at once (temporary
// file, then rename), so a crash loses nothing; Synchronize writes again.
// Any thread may use the store: one mutex guards it. The file is read on
// first use and after Reload, or when the data folder changes.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lb {

class Defaults {
 public:
  static Defaults& Standard();

  bool Contains(const std::string& key);
  // A text value; numbers and booleans are not texts.
  std::optional<std::string> GetString(const std::string& key);
  // Numbers as they are, a text's leading number, a boolean as 0/1; 0 for
  // anything else.
  int64_t GetInt64(const std::string& key);
  int GetInt(const std::string& key);
  float GetFloat(const std::string& key);
  // A boolean, a non-zero number, or a text "YES"/"true"/"1"; missing: false.
  bool GetBool(const std::string& key);
  std::optional<std::vector<uint8_t>> GetData(const std::string& key);
  // A copy of the raw value (null when missing), for stored dictionaries.
  nlohmann::json GetValue(const std::string& key);

  // Each write saves the file at once; false (with a log line) when it
  // could not be written. The value stays set in memory either way.
  bool SetString(const std::string& key, const std::string& value);
  bool SetInt(const std::string& key, int64_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetBool(const std::string& key, bool value);
  bool SetData(const std::string& key, const std::vector<uint8_t>& value);
  bool SetValue(const std::string& key, const nlohmann::json& value);
  bool Remove(const std::string& key);
  bool Synchronize();

  std::string Path() const;
  void Reload();

 private:
  Defaults() = default;
  void EnsureLoaded();
  bool Put(const std::string& key, nlohmann::json value);

  std::recursive_mutex mutex_;
  bool loaded_ = false;
  std::string loadedFrom_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace lb
