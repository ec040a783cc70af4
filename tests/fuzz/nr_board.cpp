// Feeds arbitrary bytes to the NR SDK as the board the NR app wrote: the
// property-list reader, the message's checks and its conversion into a
// request or response must refuse or read, never read past the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/log.h"
#include "platform/pasteboard.h"
#include "sdk/social2/nr_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  lb::Pasteboard::General().SetData(std::vector<uint8_t>(data, data + size), "content");
  std::optional<AppCommunicateData> message = AppCommunicate::appCommunicateDataForAppIDForiOS7Plus("nrfuzz");
  if (message) {
    message->DataToReq();
    message->DataToResp();
    message->mediaInternalMessage();
    message->authRequest();
  }
  return 0;
}
