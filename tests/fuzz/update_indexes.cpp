// Any bytes as one of the index files an update brings into the caches
// folder, the first byte choosing which: the songs' digest list
// "MD5List.xml" (its version check and its reading) or a table index
// "TableIdxNew.xml" (its version and the tables it marks). Whatever they
// hold must be read or refused without fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

struct Folders {
  std::string root = "/tmp/lanebeat_fuzz_indexes_" + std::to_string(getpid());
  Folders() {
    lb::SetLogMuted(true);
    lb::SetDataDir(root);
    lb::EnsureDataFolders();
    lb::MakeDirs(GetCachesPath() + "/res");
  }
  void Write(const std::string& name, const uint8_t* data, size_t size) const {
    FILE* f = std::fopen((GetCachesPath() + "/res/" + name).c_str(), "wb");
    if (!f) return;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  static GamePlay::TableReader reader(nullptr);
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  if (choice & 1) {
    folders.Write("MD5List.xml", data, size);
    GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    config->CheckMD5List(choice >> 1);
    config->ReadMD5List();
    volatile bool sink = config->IsTextEqual("first_light.mp3", "0123") || config->IsTextEqual("_md5version_", "1");
    (void)sink;
    // An outdated list queued its download: nothing is fetched here.
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
  } else {
    folders.Write("TableIdxNew.xml", data, size);
    int32_t version = -1;
    reader.ReadTableIndex(GetCachesPath() + "/res/TableIdxNew.xml", version);
    volatile int sink = 0;
    for (int32_t i = 0; i < GamePlay::kTableCount; ++i) sink = sink + (reader.IsWebPrior(i) ? 1 : 0);
  }
  return 0;
}
