// Any bytes as a URL handed to the game (what "--open-url" and the
// desktop's scheme handler pass on): the entry that picks the platform
// adapter by the URL's parts, the wake-up and URL-login readings of the
// adapters, the parked wake-up and the stored defaults. The first byte
// says whether an observer is registered.
#include <cstdint>
#include <string>

#include "sdk/game/lq_interface.h"
#include "sdk_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsdk::Sdk sdk;
  if (size == 0) return 0;
  LQPlatform::GetInstance()->LQSetObserver(data[0] & 1 ? &sdk.observer : nullptr);
  const std::string url(reinterpret_cast<const char*>(data) + 1, size - 1);
  LQInterface::HandleOpenURL(url);
  // A URL login waiting for the server's verdict gets one either way.
  while (!sdk.server.checks.empty()) sdk.server.Answer(data[0] & 2);
  sdk.Settle();
  return 0;
}
