// Feeds arbitrary bytes to the Lumo SDK as a reply of the Lumo app while a
// login waits for one: the reply address and the board it names. The
// address's checks, the property-list reader and the reply's checks must
// refuse or read, never read past the data.
//
// Input: one byte (odd: the general board), one byte n, n bytes of the
// address after "karvane100000001://fwapp", then the board's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/pasteboard.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/open_api.h"

namespace {

class Quiet : public KarvaneSessionDelegate {
 public:
  void karvaneDidLogin() override {}
  void karvaneDidNotLogin(bool) override {}
  void karvaneDidNotNetWork() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  static Quiet delegate;
  static KarvaneOAuth* login = new KarvaneOAuth("100000001", &delegate);
  (void)muted;
  if (size < 2) return 0;
  const bool general = (data[0] & 1) != 0;
  const size_t n = data[1];
  if (size - 2 < n) return 0;
  const std::string url = "karvane100000001://fwapp" + std::string(reinterpret_cast<const char*>(data + 2), n);
  const std::vector<uint8_t> board(data + 2 + n, data + size);
  if (general) {
    lb::Pasteboard::General().SetData(board, "com.karvane.karvane100000001");
  } else if (lb::Pasteboard* named = lb::Pasteboard::Named("com.karvane.pasteboard.fuzz", true)) {
    named->SetData(board, "fwappDataType");
    OpenApi::saveDictionary(nlohmann::json::object(), named);
    named->SetData(board, "fwappDataType");
  }
  OpenApi::setKarvaneAuthorizeState(OpenApi::kStateLumoApp);
  OpenApi::handleOpenURL(url);
  login->setOpenId("");
  login->setAccessToken("");
  return 0;
}
