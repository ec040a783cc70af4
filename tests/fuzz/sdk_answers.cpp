// Any bytes as an answer of the game SDK's server, routed as the HTTP
// client hands answers over: the first byte chooses the request's tag,
// whether the status is 200 and whether the body comes enciphered (the
// rest of the input enciphered with the body key, so the JSON readers see
// the bytes themselves) or marked but as it stands (the deciphering sees
// them). The login, token, pf and guest answers fill the stored records;
// whatever the bytes, nothing may fault.
#include <cstdint>
#include <string>

#include "sdk/game/openapi_http.h"
#include "sdk/game/sdk_tea.h"
#include "sdk_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsdk::Sdk sdk;
  static const int kTags[] = {5990, 6001, 6002, 6003, 6004, 6005, 6015, 6016,
                              6020, 6021, 6022, 6023, 6031, 6032, 6035, 6036};
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  OrvikRequest request;
  request.tag = kTags[choice & 15];
  request.status = choice & 0x10 ? 500 : 200;
  // Half the inputs go to the observer, half find none.
  LQPlatform::GetInstance()->LQSetObserver(choice & 0x80 ? &sdk.observer : nullptr);
  if (choice & 0x20) {
    request.responseHeaders["content-encrypt"] = "orviktea";
    if (choice & 0x40) {
      request.responseBody = body;
    } else {
      const std::string key = SdkBodyKey();
      std::string sealed(TeaEncryptedLength(body.size()), '\0');
      size_t length = sealed.size();
      TeaEncrypt(reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                 reinterpret_cast<const uint8_t*>(key.data()), reinterpret_cast<uint8_t*>(sealed.data()), &length);
      sealed.resize(length);
      request.responseBody = sealed;
    }
  } else {
    request.responseBody = body;
  }
  sdk.server.requestFinished(request);
  sdk.Settle();
  return 0;
}
