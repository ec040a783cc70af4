// Any bytes as a downloaded archive in the caches folder, unpacked the way
// downloads are. Whatever comes out must be plain files and folders inside
// the target folder; a refused archive leaves nothing behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/unzip.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    const std::string r = "/tmp/lanebeat_fuzz_zip_" + std::to_string(getpid());
    lb::SetLogMuted(true);
    lb::SetDataDir(r);
    lb::EnsureDataFolders();
    return r;
  }();
  const fs::path caches = GetCachesPath();
  FILE* f = std::fopen((caches / "a.zip").c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const bool ok = UnzipCachedFile("", "a.zip", "out");
  std::error_code ec;
  size_t entries = 0;
  for (auto it = fs::recursive_directory_iterator(caches, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (it->is_symlink()) __builtin_trap();
    const std::string rel = fs::relative(p, caches, ec).string();
    if (rel == "a.zip") continue;
    if (rel.rfind("out", 0) != 0) __builtin_trap();  // outside the target, or a leftover temporary folder
    ++entries;
  }
  if (!ok && entries > 0) __builtin_trap();
  fs::remove_all(caches / "out", ec);
  fs::remove(caches / "a.zip", ec);
  return 0;
}
