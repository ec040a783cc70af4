// Any bytes as a property-list text: given to lb::ParsePlistText, and
// written as the bundle's "Info.xml" for lb::ReadPlistFile, lb::AppInfo's
// key reads and the Lumo SDK's scheme look-up (RwApiTool). Each must read
// or refuse with a log line, never read past the text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/plist_file.h"
#include "sdk/social1/rw_api_tool.h"

namespace {

struct Folders {
  std::string root = "/tmp/lanebeat_fuzz_plist_" + std::to_string(getpid());
  Folders() {
    lb::SetLogMuted(true);
    lb::SetBundleDir(root + "/bundle");
    lb::SetDataDir(root + "/data");
    lb::EnsureDataFolders();
    lb::MakeDirs(root + "/bundle");
  }
  std::string Write(const uint8_t* data, size_t size) const {
    const std::string path = root + "/bundle/Info.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      if (size > 0) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    return path;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  const std::string text(reinterpret_cast<const char*>(data), size);
  lb::ParsePlistText(text, "fuzz");
  const std::string path = folders.Write(data, size);
  lb::ReadPlistFile(path);
  lb::AppInfo::String("LQLocation");
  lb::AppInfo::Bool("LQDebug");
  lb::AppInfo::Array("LSApplicationQueriesSchemes");
  RwApiTool::isRegistSchemeInfoPlistFile(std::string("karvane100000001"));
  return 0;
}
