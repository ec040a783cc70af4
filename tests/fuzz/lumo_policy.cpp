// Any bytes as the Lumo SDK's policy settings, from either side: the first
// byte's low bit chooses the open-API server's policy answer (the bytes as
// its JSON text) or the cached "RWSdkConfig.plist" in the Documents folder
// (the bytes as the file, read when the settings are made). A file that is
// no dictionary is moved aside; an answer of the wrong kinds is skipped
// item by item; nothing may fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/rw_api_tool.h"
#include "sdk_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsdk::Sdk sdk;
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = GetDocumentsPath() + "/" + ConfigManager::kFileName;
  if (data[0] & 1) {
    ConfigManager::ResetForTesting();
    std::remove(path.c_str());
    APIResponse response;
    response.jsonResponse = nlohmann::json::parse(body, nullptr, false);
    if (response.jsonResponse.is_discarded()) response.jsonResponse = nullptr;
    response.message = body;
    ConfigManager::GetInstance()->requestConfigResponse(response);
  } else {
    lb::WriteWholeFile(path, body.data(), body.size());
    ConfigManager::ResetForTesting();
    (void)ConfigManager::GetInstance()->isDataReportEnable();
  }
  ConfigManager::ResetForTesting();
  std::remove(path.c_str());
  std::remove((path + ".bad").c_str());
  sdk.Settle();
  return 0;
}
