/*
 * Puts a login's key into the web site's local storage through a hidden web view. loadJS keeps the
 * values, drops any page still loading and starts a new one; the view then calls ShouldStartLoad,
 * which hands it Script(), and a finished or failed load ends in Drop. The single shared instance
 * is made on demand, and deleted by clear.
 */
#include "sdk/social1/rw_web_view_load_js.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/timers.h"
#include "sdk/social1/lumo_servers.h"

namespace {

// Never destroyed by the exit handlers: login objects that outlive main()
// clear it from their own destructors, whatever the order of the statics.
RWWebViewLoadJs*& Shared() {
  static RWWebViewLoadJs* shared = nullptr;
  return shared;
}

std::string Literal(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

RWWebViewLoadJs* RWWebViewLoadJs::getInstance() {
  if (Shared() == nullptr) Shared() = new RWWebViewLoadJs();
  return Shared();
}

void RWWebViewLoadJs::clear() {
  RWWebViewLoadJs* last = Shared();
  Shared() = nullptr;
  delete last;
}

RWWebViewLoadJs::~RWWebViewLoadJs() {
  if (webView_) webView_->SetDelegate(nullptr);
}

void RWWebViewLoadJs::loadJS(const std::string& appId, const std::string& openId, const std::string& key) {
  if (appId.empty() || openId.empty() || key.empty()) return;
  appId_ = appId;
  openId_ = openId;
  key_ = key;
  // Dropped before the address is worked out, so a refused load leaves no earlier page running.
  Drop();
  const std::string site = LumoServers::WebHost();
  // From host:8080/a this takes host, for document.domain, while origin keeps host:8080 for the
  // address.
  host_ = site.substr(0, site.find_first_of(":/"));
  const std::string origin = site.substr(0, site.find('/'));
  // https, unless the site is on this machine (the local stand-in).
  std::string url = "http://" + origin + "/";
  if (!LumoServers::IsSafeForCredentials(url)) url = "https://" + origin + "/";
  if (origin.empty() || host_.empty()) {
    LB_LOG("RWWebViewLoadJs::loadJS: the web site is neither https nor on this machine; the token stays here");
    return;
  }
  webView_ = lb::WebView::Create();
  webView_->SetDelegate(this);
  LB_LOG("RWWebViewLoadJs::loadJS: hands a token of %zu bytes to the web site of %s", key.size(), host_.c_str());
  webView_->Load(url);
}

std::string RWWebViewLoadJs::Script() const {
  return "if(!!window.localStorage){try{document.domain = " + Literal(host_) + ";localStorage[" +
         Literal(openId_ + "_" + appId_) + "] = encodeURIComponent(" + Literal(key_) + ");}catch(e){}}";
}

bool RWWebViewLoadJs::ShouldStartLoad(lb::WebView& view, const std::string&, lb::WebNavigation) {
  view.EvaluateScript(Script());
  return true;
}

void RWWebViewLoadJs::DidFinishLoad(lb::WebView&) { Drop(); }

void RWWebViewLoadJs::DidFailLoad(lb::WebView&, const std::string&) { Drop(); }

void RWWebViewLoadJs::Drop() {
  if (!webView_) return;
  webView_->SetDelegate(nullptr);
  // The page may be in the middle of telling us something.
  std::shared_ptr<lb::WebView> last(webView_.release());
  // The timer's closure is the last owner, so the view is destroyed only after its own callback
  // has returned.
  lb::Timers::Main().After(0, [last] {});
}
