// Any bytes as what reaches the push SDK from outside: the first byte's
// low bits choose a reply frame of the push service (its head's length
// check on every prefix, then the whole frame's headers), a remote
// notification's JSON payload (its "hv" entry, received while in front or
// opened), or the launch options the game was opened with. Whatever the
// bytes, the readers refuse or read, never read past the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/timers.h"
#include "sdk/push/hv_push.h"
#include "sdk/push/hv_wex_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  if (size == 0) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  const std::string text(bytes.begin(), bytes.end());
  switch (data[0] % 4) {
    case 0:
      for (size_t n = 0; n <= bytes.size() && n <= HVWex::kHeaderSize + 1; ++n)
        (void)HVWex::ReplyLength(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
      (void)HVWex::fromFullWexData(bytes);
      break;
    case 1:
      (void)HVPush::getBid(text);
      HVPush::SetApplicationActive(true);
      HVPush::handleReceiveNotification(text);
      break;
    case 2:
      (void)HVPush::getBid(text);
      HVPush::SetApplicationActive(false);
      HVPush::handleReceiveNotification(text);
      break;
    default:
      HVPush::handleLaunching(text);
      break;
  }
  lb::Timers::Main().Clear();
  return 0;
}
