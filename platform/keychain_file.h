// The platform keychain: items by identifier, each with text attributes
// and value bytes, in one JSON file <data>/Library/Keychains/keychain.json
// (0600 in a 0700 folder, written through a temporary file and a rename).
// Each operation can be made to fail (tests), as the phone's keychain may.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace lb {

struct KeychainItem {
  std::string identifier;
  std::map<std::string, std::string> attributes;
  std::vector<uint8_t> value;
};

enum class KeychainOp { kFind, kAdd, kUpdate, kDelete };

class KeychainFile {
 public:
  static KeychainFile& Standard();

  // False when missing.
  bool Find(const std::string& identifier, KeychainItem* out);
  // False when an item of that identifier exists.
  bool Add(const KeychainItem& item);
  // False when missing.
  bool Update(const KeychainItem& item);
  // False when missing.
  bool Delete(const std::string& identifier);

  // The mirror of items the keychain refused: a second private file
  // (<data>/Library/Keychains/mirror.json) the item wrappers fall back on.
  bool SaveMirror(const KeychainItem& item);
  bool GetMirror(const std::string& identifier, KeychainItem* out);
  bool ClearMirror(const std::string& identifier);
  std::string MirrorPath() const;

  // While set, every call of `op` fails without touching the file.
  void SetFailing(KeychainOp op, bool failing);
  std::string Path() const;

 private:
  KeychainFile() = default;
  bool Failing(KeychainOp op) const;

  std::mutex mutex_;
  std::map<KeychainOp, bool> failing_;
};

}  // namespace lb
