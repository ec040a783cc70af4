// A page window's plainest form: a web view loading into a page view. For
// windows that only show an address (a notice's page): links and forms
// load in place, each address put first to the window's hook.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/page/page_view.h"
#include "platform/web_view.h"

namespace lb::page {

// What a page area says when its page failed: "The page could not be
// loaded:" and the web view's reason.
std::string FailureText(const std::string& error);

class PageLoader : public WebViewDelegate {
 public:
  explicit PageLoader(OverlayRect frame);
  ~PageLoader() override;
  PageLoader(const PageLoader&) = delete;
  PageLoader& operator=(const PageLoader&) = delete;

  PageView& page() { return *page_; }
  WebView& web() { return *web_; }
  void Load(const std::string& url);
  // The last address again (the first when none has loaded).
  void Reload();
  // Whether the last load failed (none has started since).
  bool Failed() const { return failed_; }

  // The window's word on an address (absent: every address goes).
  std::function<bool(const std::string& url, WebNavigation type)> shouldStart;
  std::function<void()> onStart, onFinish;
  // The page's scripts changed it (its title may be new).
  std::function<void()> onChange;
  // A failed load (not a stopped one; "redirect not followed" for a
  // redirect the window turned away, which leaves the page as it was);
  // absent: the page's retry state, with its reason.
  std::function<void(const std::string& error)> onFail;

  bool ShouldStartLoad(WebView& view, const std::string& url, WebNavigation type) override;
  void DidStartLoad(WebView& view) override;
  void DidFinishLoad(WebView& view) override;
  void DidFailLoad(WebView& view, const std::string& error) override;
  void DidChangeDocument(WebView& view) override;

 private:
  std::unique_ptr<WebView> web_;
  std::unique_ptr<PageView> page_;
  std::string first_;
  bool failed_ = false;
};

}  // namespace lb::page
