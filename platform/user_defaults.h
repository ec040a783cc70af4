// The game's small store of named settings that outlive a run (the phone's
// "user defaults"): text values by key, kept in one XML file under the data
// folder and written through at every change, so a crash loses nothing.
//
// Keys and values are byte strings; numbers are stored as their decimal
// text. The store is read lazily on first use and after SetPathForTesting.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace lb {

class UserDefaults {
 public:
  // The store of the current data folder: <data>/Library/Preferences/defaults.xml.
  static UserDefaults& Standard();

  std::optional<std::string> GetString(const std::string& key);
  // 0 / 0.0 / false when the key is missing or not a number.
  int GetInt(const std::string& key);
  float GetFloat(const std::string& key);
  bool GetBool(const std::string& key);
  bool Contains(const std::string& key);

  // Each write saves the file at once; false (with a log line) when it
  // could not be written. The value stays set in memory either way.
  bool SetString(const std::string& key, const std::string& value);
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetBool(const std::string& key, bool value);
  bool Remove(const std::string& key);

  // The file the store reads and writes.
  std::string Path() const;
  // Forgets what was read, so the next access reads the file again
  // (a new data folder, or a test that rewrote the file).
  void Reload();

 private:
  void EnsureLoaded();
  bool Save();

  bool loaded_ = false;
  std::string loadedFrom_;
  std::map<std::string, std::string> values_;
};

}  // namespace lb
