// A small stand-in for the Lumo app, installed into the Lumo SDK while it
// lives: installed/supported answers of the login, the URLs the share SDK
// opened in it ("mlumo", "mlumoapi"), and login reply URLs it reads back
// (through LQInterface::HandleOpenURL, as an app's answer comes). The NR
// adapter's tests use the stand-in NR app of devapps/ instead.
//
// Login reply URLs (the app's own form, nothing else reads it):
//   Lumo<id>://login?outcome=granted|cancelled|refused|network&uid=..&access=..[&pay=..]
// Temporary: the stand-in Lumo app replaces this.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/url_router.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/social1/lumo_sdk.h"

namespace lbtest {

inline nlohmann::json QueryOf(const std::string& url) {
  return LQCommonMethods::getKeyValueDictinonaryFromUrlString(url).value_or(nlohmann::json::object());
}
inline std::string Param(const nlohmann::json& q, const char* key) { return StringValue(q, key, "", 2); }

class FakeLumoApp : public LumoAppLink {
 public:
  explicit FakeLumoApp(std::string appId) : scheme_("lumo" + std::move(appId)) {
    SetLumoAppLink(this);
    for (const char* scheme : {"mlumo", "mlumoapi"})
      lb::UrlRouter::Register(scheme, [this](const std::string& url) { opened.push_back(url); });
  }
  ~FakeLumoApp() override {
    SetLumoAppLink(nullptr);
    for (const char* scheme : {"mlumo", "mlumoapi"}) lb::UrlRouter::Register(scheme, nullptr);
  }

  bool installed() const override { return isInstalled; }
  bool supportsApi() const override { return isSupported; }
  void authorize(const std::string&, const std::vector<std::string>& permissions) override {
    authorized.push_back(permissions);
  }
  std::optional<LumoLoginReply> readLoginReply(const std::string& url) override {
    if (!Ours(url, "login")) return std::nullopt;
    const nlohmann::json q = QueryOf(url);
    const std::string outcome = Param(q, "outcome");
    LumoLoginReply reply;
    reply.outcome = outcome == "granted"     ? LumoLoginReply::kGranted
                    : outcome == "cancelled" ? LumoLoginReply::kCancelled
                    : outcome == "network"   ? LumoLoginReply::kNoNetwork
                                             : LumoLoginReply::kRefused;
    reply.openId = Param(q, "uid");
    reply.accessToken = Param(q, "access");
    if (q.contains("pay")) reply.payToken = Param(q, "pay");
    return reply;
  }
  bool isInstalled = true;
  bool isSupported = true;
  std::vector<std::vector<std::string>> authorized;
  std::vector<std::string> opened;  // shares and group cards

 private:
  // "<scheme>://<host>?..." in any case of the scheme.
  bool Ours(const std::string& url, const std::string& host) const {
    return lb::UrlRouter::SchemeOf(url) == scheme_ && url.compare(scheme_.size(), 3 + host.size(), "://" + host) == 0;
  }
  std::string scheme_;
};

}  // namespace lbtest
