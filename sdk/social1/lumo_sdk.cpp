/*
 * Runs the one current Lumo login. A KarvaneOAuth registers itself in gLogin when built, authorize
 * hands the request to the app through gApp, and the app's reply comes back by HandleOpenURL,
 * which passes it to Answer of whichever object is registered by then. Answer stores the tokens
 * and tells the delegate. SetLumoAppLink has to come first: without an installed app, authorize
 * answers the delegate from a timer instead.
 */
#include "sdk/social1/lumo_sdk.h"

#include "platform/log.h"
#include "platform/timers.h"
#include "sdk/social1/lumo_policy.h"
#include "sdk/social1/lumo_servers.h"

namespace {

LumoAppLink* gApp = nullptr;
// The login object that answers replies, and a count that tells a
// replaced object's pending answer from the current one's.
KarvaneOAuth* gLogin = nullptr;
uint64_t gLoginGeneration = 0;

}  // namespace

// The link is not owned: nothing here deletes it, so it must outlive its use or be reset with
// nullptr.
void SetLumoAppLink(LumoAppLink* app) { gApp = app; }
LumoAppLink* GetLumoAppLink() { return gApp; }

// [SECTION] KarvaneOAuth

KarvaneOAuth::KarvaneOAuth(const std::string& appId, KarvaneOAuthDelegate* delegate) {
  gLogin = this;
  ++gLoginGeneration;
  ZRAppidConvert convert;
  if (!convert.InitWithAppId(appId)) {
    LB_LOG("KarvaneOAuth: the app id is in neither form; the login object is not set up");
    return;
  }
  appId_ = convert.GetConnectionAppId().value_or("");
  delegate_ = delegate;
  redirectURI_ = LumoServers::WebHost();
  ConfigManager* config = ConfigManager::GetInstance();
  config->setAppid(appId);
  config->requestConfig();
  RWDataReport::zedaStart(appId);
}

bool KarvaneOAuth::karvaneNeedPerformIncrAuth(KarvaneOAuth* login, const std::vector<std::string>& permissions) {
  (void)login;
  if (permissions.empty() || delegate_ == nullptr) return true;
  // A delegate that gives no answer counts as true.
  return delegate_->karvaneNeedPerformIncrAuth(this, permissions).value_or(true);
}

// An older object destroyed after a newer one was built must leave the newer one registered, hence
// the check.
KarvaneOAuth::~KarvaneOAuth() {
  if (gLogin == this) {
    gLogin = nullptr;
    ++gLoginGeneration;
  }
}

bool KarvaneOAuth::authorize(const std::vector<std::string>& permissions, bool) {
  if (gApp != nullptr && gApp->installed()) {
    gApp->authorize(appId_, permissions);
    return true;
  }
  // No app and no web login here: the authorisation ends unanswered.
  LB_LOG("KarvaneOAuth::authorize: no Lumo app on this system, not logged in");
  // The first object makes the count 1; if a second replaces it before the timer runs, the count
  // is 2 and this answer is dropped.
  const uint64_t generation = gLoginGeneration;
  lb::Timers::Main().After(0, [generation] {
    if (gLogin == nullptr || generation != gLoginGeneration || gLogin->delegate_ == nullptr) return;
    gLogin->delegate_->karvaneDidNotLogin(false);
  });
  return true;
}

bool KarvaneOAuth::HandleOpenURL(const std::string& url) {
  if (gApp == nullptr || gLogin == nullptr) return false;
  std::optional<LumoLoginReply> reply = gApp->readLoginReply(url);
  if (!reply) return false;
  gLogin->Answer(*reply);
  return true;
}

void KarvaneOAuth::Answer(const LumoLoginReply& reply) {
  // Only a grant overwrites the stored tokens, and it does so before the delegate is called, so
  // karvaneDidLogin can already read them.
  if (reply.outcome == LumoLoginReply::kGranted) {
    openId_ = reply.openId;
    accessToken_ = reply.accessToken;
    expirationDate_ = reply.expirationDate;
    payToken_ = reply.payToken;
  }
  if (delegate_ == nullptr) return;
  switch (reply.outcome) {
    case LumoLoginReply::kGranted: delegate_->karvaneDidLogin(); break;
    case LumoLoginReply::kCancelled: delegate_->karvaneDidNotLogin(true); break;
    case LumoLoginReply::kRefused: delegate_->karvaneDidNotLogin(false); break;
    case LumoLoginReply::kNoNetwork: delegate_->karvaneDidNotNetWork(); break;
  }
}

int KarvaneOAuth::phoneLumoVersion() { return gApp != nullptr && gApp->installed() ? gApp->version() : 0; }
std::string KarvaneOAuth::sdkVersion() { return "0"; }
std::string KarvaneOAuth::sdkSubVersion() { return "0"; }
