// Pages' local storage: one small key/value store per origin ("http://
// host:port"), kept in the data folder under Library/LocalStorage, one
// file per origin named by a digest of the origin (never by anything a
// page wrote), rewritten whole on every change.
//
// Bounded: a key of at most kMaxKeyBytes, a value of at most
// kMaxValueBytes, kMaxOriginBytes of keys and values per origin, and at
// most kMaxOrigins origins kept; a write past a bound is refused.
//
// Any thread (the page-script worker writes, tests read).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lb::page {

class PageStorage {
 public:
  static constexpr size_t kMaxKeyBytes = 512;
  static constexpr size_t kMaxValueBytes = 16u << 10;
  static constexpr size_t kMaxOriginBytes = 64u << 10;
  static constexpr size_t kMaxOrigins = 64;

  enum class Write { kDone, kTooLarge, kFull, kNoRoom };

  // The origin of an address ("scheme://host[:port]", lower case; "file://"
  // for the bundle's pages); empty for an address that has none.
  static std::string OriginOf(const std::string& url);

  static std::optional<std::string> Get(const std::string& origin, const std::string& key);
  static Write Set(const std::string& origin, const std::string& key, const std::string& value);
  static void Remove(const std::string& origin, const std::string& key);
  static void Clear(const std::string& origin);
  static std::vector<std::string> Keys(const std::string& origin);

  // Forgets what was read, so the next access reads the files again (a
  // test's stand-in for a restart).
  static void ForgetLoaded();
  // No files at all: what is written lives as long as the process (the
  // fuzz target).
  static void KeepInMemory(bool inMemory);
  // The file an origin is kept in.
  static std::string FileOf(const std::string& origin);
};

}  // namespace lb::page
