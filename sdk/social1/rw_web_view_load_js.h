// Hands a login's encrypted token to the platform's web site: one page of
// the site is loaded out of sight and a small script stores the token in
// the site's local storage under "<open id>_<app id>".
//
// The page is the site's own and reached only over https or on this
// machine; the values enter the script as JSON literals, never spliced
// into quotes. The script is handed to the web view each time a load is
// about to start: it runs in the page that comes (before the page's own
// scripts), so the token lands in that origin's local storage. Finishing
// or failing drops the hidden page; the page's script context finishes
// what it was given first.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/web_view.h"

class RWWebViewLoadJs : public lb::WebViewDelegate {
 public:
  static RWWebViewLoadJs* getInstance();
  static void clear();

  // Nothing unless all three are given; a call replaces any page of an
  // earlier one.
  void loadJS(const std::string& appId, const std::string& openId, const std::string& key);
  // The script for the current values.
  std::string Script() const;
  lb::WebView* webView() const { return webView_.get(); }

  bool ShouldStartLoad(lb::WebView& view, const std::string& url, lb::WebNavigation type) override;
  void DidFinishLoad(lb::WebView& view) override;
  void DidFailLoad(lb::WebView& view, const std::string& error) override;

  ~RWWebViewLoadJs() override;

 private:
  void Drop();
  std::string key_, openId_, appId_, host_;
  std::unique_ptr<lb::WebView> webView_;
};
