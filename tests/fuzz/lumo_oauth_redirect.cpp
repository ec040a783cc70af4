// Any bytes as the redirect of the Lumo OAuth page: its fragment (or
// query) split into parameters, and the coded token it carries decoded
// with a key, the first byte choosing the key's length (0 to 31 bytes of
// a fixed key). Whatever the bytes, the readers refuse or read, never
// read past the data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "sdk/social1/rw_api_tool.h"
#include "sdk/social1/rw_login_view_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  if (size == 0) return 0;
  static const std::string kKey = "0123456789abcdef0123456789abcdef";
  const std::string key = kKey.substr(0, data[0] & 31);
  const std::string fragment(reinterpret_cast<const char*>(data) + 1, size - 1);
  const nlohmann::json p = RWLoginViewKit::parseURLParams(fragment);
  if (p.is_object() && p.contains("access_token") && p["access_token"].is_string())
    (void)RwApiTool::decodeAccessToken(p["access_token"].get<std::string>(), key);
  // The whole input as a coded token too.
  (void)RwApiTool::decodeAccessToken(fragment, key);
  return 0;
}
