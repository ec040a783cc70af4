// Zip archives made in tests (minizip), including the hostile ones: entry
// names that leave their folder, links.
#pragma once

#include <string>
#include <vector>

namespace lbtest {

struct ZipEntry {
  std::string name;
  std::string body;
  bool link = false;
};

// Writes the archive (making its folder); false when minizip refused.
bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace lbtest
