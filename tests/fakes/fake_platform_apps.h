// Small stand-ins for the Lumo and NR apps, installed into the social
// SDKs while they live: installed/supported answers, a record of what the
// adapters sent them, the send code to answer, and reply URLs they read
// back (through LQInterface::HandleOpenURL, as an app's answer comes).
//
// Reply URLs (the apps' own form, nothing else reads it):
//   Lumo<id>://login?outcome=granted|cancelled|refused|network&uid=..&access=..[&pay=..]
//   Lumo<id>://share?result=0
//   <nr id>://oauth?code=..     (the authorisation's answer: granted, or
//                                denied for "authdeny")
//   <nr id>://resp?kind=auth|share&errCode=-2
//   <nr id>://req?kind=show|launch|get&openid=..&lang=..&country=..&ext=..&tag=..
// Temporary: the stand-in apps of the platform SDKs replace these.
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
#include "sdk/social2/nr_api.h"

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
  void authorize(const std::string&, const std::vector<std::string>& permissions) override {
    authorized.push_back(permissions);
  }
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
  std::vector<std::vector<std::string>> authorized;
  std::vector<Sent> sent;
  std::vector<std::string> opened;  // group cards

 private:
  // "<scheme>://<host>?..." in any case of the scheme.
  bool Ours(const std::string& url, const std::string& host) const {
    return lb::UrlRouter::SchemeOf(url) == scheme_ && url.compare(scheme_.size(), 3 + host.size(), "://" + host) == 0;
  }
  std::string scheme_;
};

class FakeNRApp : public NRAppLink {
 public:
  explicit FakeNRApp(std::string appId) : scheme_(std::move(appId)) { SetNRAppLink(this); }
  ~FakeNRApp() override { SetNRAppLink(nullptr); }

  bool installed() const override { return isInstalled; }
  bool supportsApi() const override { return isSupported; }
  bool send(const NRBaseReq& request) override {
    if (auto* auth = dynamic_cast<const SendAuthReq*>(&request)) authRequests.push_back(*auth);
    if (auto* message = dynamic_cast<const SendMessageToNRReq*>(&request)) messages.push_back(*message);
    return true;
  }
  bool handleOpenURL(const std::string& url, NRApiDelegate* delegate) override {
    if (lb::UrlRouter::SchemeOf(url) != scheme_) return false;
    const nlohmann::json q = QueryOf(url);
    const std::string kind = Param(q, "kind");
    const bool isResp = url.find("://resp") != std::string::npos;
    if (delegate == nullptr) return true;
    if (url.find("://oauth") != std::string::npos) {
      SendAuthResp resp;
      resp.errCode = Param(q, "code") == "authdeny" ? -4 : 0;
      delegate->onResp(resp);
      return true;
    }
    if (isResp) {
      std::unique_ptr<NRBaseResp> resp;
      if (kind == "auth") resp = std::make_unique<SendAuthResp>();
      if (kind == "share") resp = std::make_unique<SendMessageToNRResp>();
      if (!resp) return false;
      resp->errCode = IntValue(q, "errCode", 0);
      delegate->onResp(*resp);
      return true;
    }
    if (url.find("://req") == std::string::npos) return false;
    auto message = NRMediaMessage::message();
    auto object = NRAppExtendObject::object();
    object->extInfo = Param(q, "tag");
    message->mediaObject = object;
    message->messageExt = Param(q, "ext");
    if (kind == "show") {
      ShowMessageFromNRReq req;
      req.message = message;
      req.openID = Param(q, "openid");
      req.lang = Param(q, "lang");
      req.country = Param(q, "country");
      delegate->onReq(req);
    } else if (kind == "launch") {
      LaunchFromNRReq req;
      req.message = message;
      req.openID = Param(q, "openid");
      req.lang = Param(q, "lang");
      req.country = Param(q, "country");
      delegate->onReq(req);
    } else {
      delegate->onReq(GetMessageFromNRReq());
    }
    return true;
  }

  bool isInstalled = true;
  bool isSupported = true;
  std::vector<SendAuthReq> authRequests;
  std::vector<SendMessageToNRReq> messages;

 private:
  std::string scheme_;
};

}  // namespace lbtest
