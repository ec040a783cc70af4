// Any bytes as one of the JSON files the game keeps under its data folder
// and reads back on start: the first byte's low bits choose the keychain
// ("keychain.json"), its mirror ("mirror.json") or the user defaults
// ("defaults.json"). The bytes are written as that file, then read through
// the store's own calls. A file that does not read counts as empty or is
// refused; nothing may fault or read past the data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/defaults.h"
#include "platform/keychain_file.h"
#include "platform/log.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    lb::SetLogMuted(true);
    lb::SetDataDir("/tmp/lanebeat_fuzz_stored_json_" + std::to_string(getpid()));
    lb::EnsureDataFolders();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  lb::KeychainFile& keychain = lb::KeychainFile::Standard();
  lb::Defaults& defaults = lb::Defaults::Standard();
  const int which = data[0] % 3;
  const std::string path = which == 0 ? keychain.Path() : which == 1 ? keychain.MirrorPath() : defaults.Path();
  lb::MakeDirs(path.substr(0, path.rfind('/')));
  lb::WriteWholeFile(path, body.data(), body.size());
  lb::KeychainItem item;
  if (which == 0) {
    keychain.Find("LQGuestID", &item);
    keychain.Find("", &item);
    item.identifier = "fuzz";
    item.value = {1, 2, 3};
    keychain.Add(item);
    keychain.Update(item);
    keychain.Delete("fuzz");
  } else if (which == 1) {
    keychain.GetMirror("LQGuestID", &item);
    keychain.ClearMirror("LQGuestID");
  } else {
    defaults.Reload();
    (void)defaults.GetString("LQ_PF");
    (void)defaults.GetInt64("paytokenExpiredTime");
    (void)defaults.GetBool("LQLocalLogReport");
    (void)defaults.GetValue("kUrlLoginInfo");
    defaults.SetInt("currentPlatformType", 0);
    defaults.Synchronize();
  }
  std::remove(keychain.Path().c_str());
  std::remove(keychain.MirrorPath().c_str());
  std::remove(defaults.Path().c_str());
  defaults.Reload();
  return 0;
}
