// Settings per account name in "UserConfig.xml": read at start-up,
// written back when the game object ends. Every value is kept as the text
// that was read and written back as it was.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UserSetting {
 public:
  enum Kind : int32_t { kInteger = 0, kFloat = 1, kText = 2 };

  UserSetting(std::string name, int32_t integer, float real, int32_t kind);

  std::string name;
  std::string text = "0000";
  int32_t integerValue = 0;
  float floatValue = 0;
  int32_t kind = kInteger;

  // The "value" written back for this setting's kind.
  std::string ValueText() const;
};

class UserConfig {
 public:
  static constexpr const char* kFileName = "UserConfig.xml";

  static UserConfig* GetInstance();
  // Saves and destroys the instance; nothing without one.
  static void Release();

  bool Load();
  // Writes the accounts into Documents/Upgrade/UserConfig.xml (the file
  // the opening rule reads first), keeping the loaded root's name.
  bool Save();
  bool Create();

  const std::map<std::string, std::vector<UserSetting>>& Accounts() const { return accounts_; }
  std::map<std::string, std::vector<UserSetting>>& Accounts() { return accounts_; }

  ~UserConfig();

 private:
  UserConfig() = default;
  std::string SavePath() const;
  // Whether there is a file to read, an update's or the bundle's.
  bool Exists() const;
  // False when a damaged file could not be moved aside.
  bool KeepDamagedFile();

  std::map<std::string, std::vector<UserSetting>> accounts_;
  std::string rootName_ = "UserConfig";
  // A damaged file that could not be kept aside is never written over.
  bool frozen_ = false;
  // Only what Load read (or the file it made) is ever saved back.
  bool loaded_ = false;
};
