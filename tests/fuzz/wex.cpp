// Any bytes as the body of every push message, and through the body
// dumper. Whatever a message accepts must pack, and its packing must be
// stable: unpacking and packing it once more gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_wex_dump.h"

namespace {

template <class T>
void RoundTrip(const std::vector<uint8_t>& body) {
  std::shared_ptr<T> message = HVWexObject::fromData<T>(body);
  if (!message) return;
  const auto first = message->toData();
  if (!first) std::abort();
  std::shared_ptr<T> again = first->empty() ? T::object() : HVWexObject::fromData<T>(*first);
  if (!again) std::abort();
  const auto second = again->toData();
  if (!second || *second != *first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lb::SetLogMuted(true);
  const std::vector<uint8_t> body(data, data + size);
  RoundTrip<HVRuvoRegisterReq>(body);
  RoundTrip<HVRuvoReconnectReq>(body);
  RoundTrip<HVRuvoReconnectRsp>(body);
  RoundTrip<HVRuvoUnregisterReq>(body);
  RoundTrip<HVRuvoTokenTagReq>(body);
  RoundTrip<HVRuvoPushClickReq>(body);
  RoundTrip<HVRuvoPushClientReport>(body);
  RoundTrip<HVDeviceInfo>(body);
  std::string text;
  HVWexDump(data, size, &text);
  return 0;
}
