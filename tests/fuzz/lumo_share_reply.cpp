// Any bytes as an address the Lumo app hands the game back after a share
// (or a request of its own), behind the game's own scheme: the address's
// checks, its query's items and their base64 texts must refuse or read,
// never read past the data; the first byte chooses whether the delegate
// layer or the message reader sees it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "sdk/social1/lumo_api.h"

namespace {

class Quiet : public LumoApiInterfaceDelegate {
 public:
  void onReq(const LumoBaseReq&) override {}
  void onResp(const LumoBaseResp&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    lb::SetLogMuted(true);
    LumoApi::registerLumoConnectAppId("100000001");
    LumoApi::registerPluginWithId("Lumo05F5E101");
    return true;
  }();
  static Quiet delegate;
  (void)registered;
  if (size == 0) return 0;
  const std::string url = "Lumo05F5E101://" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    LumoApiInterface::handleOpenURL(url, &delegate);
  } else {
    (void)LumoApi::handleOpenURL(url);
  }
  return 0;
}
