// Any bytes as an answer of the Lumo open API, read the way the Lumo SDK
// reads every answer: the text check (UTF-8, else the GB 18030
// conversion), the JSON reading with its depth bound and the error
// convention; then, when the first byte is odd, as the answer to the
// token's owner ("m_me", a JSON object or a "callback(...);" wrapper)
// that ends a login. Whatever the bytes, nothing may fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/karvane_request.h"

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
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  KarvaneError error;
  std::optional<nlohmann::json> result = KarvaneRequest::parseJsonResponse(body, &error);
  if (std::optional<std::string> text = KarvaneRequest::DecodeText(body)) (void)KarvaneOAuth::ParseOpenIdAnswer(*text);
  if (data[0] & 1) {
    login->requestDidLoad(nullptr, result ? &*result : nullptr, body);
    login->setOpenId("");
  }
  return 0;
}
