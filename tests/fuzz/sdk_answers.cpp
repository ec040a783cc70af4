// Any bytes as an answer of the game SDK's server, routed as the HTTP
// client hands answers over, for every tag the client routes: the first
// byte chooses whether the status is 200, whether the body comes
// enciphered (the rest of the input enciphered with the body key, so the
// JSON readers see the bytes themselves) or marked but as it stands (the
// deciphering sees them) and whether an observer listens; the second byte
// chooses the request's tag. The login, token, pf and guest answers fill
// the stored records; the relation, share, location and feedback answers
// reach the observer; whatever the bytes, nothing may fault.
#include <cstdint>
#include <string>

#include "sdk/game/openapi_http.h"
#include "sdk/game/sdk_tea.h"
#include "sdk_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsdk::Sdk sdk;
  static const int kTags[] = {5990, 6001, 6002, 6003, 6004, 6005, 6015, 6016, 6020, 6021,
                              6022, 6023, 6031, 6032, 6035, 6036, 6006, 6007, 6008, 6009,
                              6010, 6011, 6012, 6014, 6017, 6018, 6019, 6025};
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  OrvikRequest request;
  request.tag = kTags[data[1] % (sizeof kTags / sizeof kTags[0])];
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
