// Pages' local storage: one small key/value store per origin ("http://
// host:port"), kept in the data folder under Library/LocalStorage, one
// file per origin named by a digest of the origin (never by anything a
// page wrote).
//
// Bounded: a key of at most kMaxKeyBytes, a value of at most
// kMaxValueBytes, kMaxOriginBytes of keys and values per origin; a write
// past a bound is refused. At most kMaxOrigins origins are kept: a new one
// takes the place of the one used longest ago, never of an origin a page
// holds (Hold) while it is shown.
//
// Any text a page stores comes back as it was, lone surrogates too: keys
// and values that are not UTF-8 are kept in the file as hex.
//
// Writes are gathered: an origin's file is rewritten at most every
// kWriteGapMs (FlushDue), when its last page lets it go (Release), and at
// the end (FlushAll); a reader in this process always sees the newest.
//
// Any thread (the page-script worker writes, tests read).
#pragma once

#include <cstddef>
#include <cstdint>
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
  static constexpr int64_t kWriteGapMs = 500;

  enum class Write { kDone, kTooLarge, kFull, kNoRoom };

  // The origin of an address ("scheme://host[:port]", lower case; "file://"
  // for the bundle's pages); empty for an address that has none.
  static std::string OriginOf(const std::string& url);

  static std::optional<std::string> Get(const std::string& origin, const std::string& key);
  static Write Set(const std::string& origin, const std::string& key, const std::string& value);
  static void Remove(const std::string& origin, const std::string& key);
  static void Clear(const std::string& origin);
  static std::vector<std::string> Keys(const std::string& origin);

  // A page of the origin is shown: its storage is never evicted meanwhile.
  static void Hold(const std::string& origin);
  // The page went: its writes reach the file now.
  static void Release(const std::string& origin);
  // Writes the origins whose last write is kWriteGapMs old; the time until
  // the next is due (-1 when nothing waits).
  static int64_t FlushDue();
  static void FlushAll();
  // How many times an origin's file was written (tests).
  static uint64_t FileWrites();

  // Writes what waits and forgets what was read, so the next access reads
  // the files again (a test's stand-in for a restart).
  static void ForgetLoaded();
  // No files at all: what is written lives as long as the process (the
  // fuzz target).
  static void KeepInMemory(bool inMemory);
  // The file an origin is kept in.
  static std::string FileOf(const std::string& origin);
};

}  // namespace lb::page
