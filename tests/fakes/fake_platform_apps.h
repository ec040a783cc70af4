// A small stand-in for the Lumo app's message road, installed into the
// Lumo SDK while it lives: installed/supported answers, a record of what
// the adapter sent it, the send code to answer, and reply URLs it reads
// back (through LQInterface::HandleOpenURL, as an app's answer comes).
// Logins go to the stand-in Lumo app of devapps/ instead.
//
// Reply URLs (the app's own form, nothing else reads it):
//   Lumo<id>://share?result=0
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
    lb::UrlRouter::Register("mlumoapi", [this](const std::string& url) { opened.push_back(url); });
  }
  ~FakeLumoApp() override {
    SetLumoAppLink(nullptr);
    lb::UrlRouter::Register("mlumoapi", nullptr);
  }

  bool installed() const override { return isInstalled; }
  bool supportsApi() const override { return isSupported; }
  int send(const SendMessageToLumoReq& request) override {
    Sent s;
    if (request.content) {
      s.kind = request.content->kind();
      if (auto* o = dynamic_cast<const LumoApiURLObject*>(request.content.get())) {
        s.cflag = o->cflag;
        s.previewBytes = o->previewImageData.size();
        s.previewUrl = o->previewImageURL;
        s.url = o->url;
      }
      if (auto* o = dynamic_cast<const LumoApiImageObject*>(request.content.get())) {
        s.cflag = o->cflag;
        s.dataBytes = o->data.size();
      }
    }
    sent.push_back(s);
    return sendCode;
  }
  std::unique_ptr<LumoApiResp> readMessageReply(const std::string& url) override {
    if (!Ours(url, "share")) return nullptr;
    auto resp = std::make_unique<SendMessageToLumoResp>();
    resp->result = Param(QueryOf(url), "result");
    return resp;
  }

  struct Sent {
    std::string kind;  // empty: an empty request
    int64_t cflag = 0;
    size_t previewBytes = 0;
    size_t dataBytes = 0;
    std::string previewUrl, url;
  };
  bool isInstalled = true;
  bool isSupported = true;
  int sendCode = 0;
  std::vector<Sent> sent;
  std::vector<std::string> opened;  // group cards

 private:
  // "<scheme>://<host>?..." in any case of the scheme.
  bool Ours(const std::string& url, const std::string& host) const {
    return lb::UrlRouter::SchemeOf(url) == scheme_ && url.compare(scheme_.size(), 3 + host.size(), "://" + host) == 0;
  }
  std::string scheme_;
};

}  // namespace lbtest
