// Unpacking a downloaded archive of the caches folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The most one archive may unpack to. The largest archive the game ships,
// the table update with every table, unpacks to about 100 KB, and a song
// package to a few MB; 32 MB leaves room for both to grow many times over
// while an archive made to fill the disk (a few MB that unpack to GBs) is
// refused before a byte of it is written.
constexpr uint64_t kMaxUnzippedBytes = uint64_t{32} << 20;

struct UnzipRules {
  uint64_t maxTotalBytes = kMaxUnzippedBytes;
  // Whether an entry (its name as stored; a folder ends in '/') is wanted;
  // unwanted ones are skipped with a log line. Empty: every entry.
  std::function<bool(const std::string& entry)> wanted;
};

// Why an archive did not unpack, so the player can be told the cause.
enum class UnzipFailure : int {
  kNone = 0,
  kRefusedPath,  // the folder or file argument is not a safe cache path
  kDamaged,      // missing, unreadable, a bad entry or CRC, an unsafe entry name or a link
  kTooLarge,     // it unpacks to more than the rules allow
  kNotWritten,   // a file or folder could not be written or moved into place
};

// Unpacks Library/Caches/<folder>/<file> into Library/Caches/<target>.
// Entries naming "..", absolute paths or links, and archives that unpack
// to more than the rules allow, refuse the whole archive; everything is
// unpacked into a temporary folder first and moved into place only when
// the whole archive came out. True on success; otherwise `failure`, when
// given, names the cause.
bool UnzipCachedFile(const char* folder, const char* file, const char* target, const UnzipRules& rules = {},
                     UnzipFailure* failure = nullptr);

// One file of an archive anywhere (the local server reads the packages it
// serves) into `out`: the entry named exactly `entry`, at most `maxBytes`
// long, its size and CRC checked. False, with a log line, when the archive
// cannot be opened, has no such entry, or the entry is damaged or larger.
bool ReadZipEntry(const std::string& archive, const std::string& entry, uint64_t maxBytes, std::string& out);
