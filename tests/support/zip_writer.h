// Zip archives made in tests (minizip), including the hostile ones: entry
// names that leave their folder, links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lbtest {

struct ZipEntry {
  std::string name;
  std::string body;
  bool link = false;
  // Zero bytes written after the body, streamed: an entry that truly
  // unpacks to far more than the archive holds.
  uint64_t zeros = 0;
};

// Writes the archive (making its folder); false when minizip refused.
bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace lbtest
