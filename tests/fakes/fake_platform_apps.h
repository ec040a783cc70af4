// A fake of the Lumo app's share road for the adapter's tests: while it
// lives it answers the probes "mlumo://" and "mlumoapi://" and keeps every
// URL the game opened in it (shares, group cards). Logins and the whole
// share exchange with replies go to the stand-in Lumo app of devapps/.
#pragma once

#include <string>
#include <vector>

#include "platform/url_router.h"

namespace lbtest {

class FakeLumoApp {
 public:
  FakeLumoApp() {
    for (const char* scheme : kSchemes)
      lb::UrlRouter::Register(scheme, [this](const std::string& url) { opened.push_back(url); });
  }
  ~FakeLumoApp() {
    for (const char* scheme : kSchemes) lb::UrlRouter::Register(scheme, nullptr);
  }
  FakeLumoApp(const FakeLumoApp&) = delete;
  FakeLumoApp& operator=(const FakeLumoApp&) = delete;

  std::vector<std::string> opened;

 private:
  static constexpr const char* kSchemes[] = {"mlumo", "mlumoapi"};
};

}  // namespace lbtest
