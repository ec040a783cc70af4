// A scripted double of lb::WebView: loads are recorded and end only when
// the test says how (FinishLoad, FailLoad), a page's link is followed with
// Navigate, and a page's script message is sent with PageMessage. The
// delegate hears what a real web view would tell it, in the same order.
//
// Install() makes WebView::Create hand out these views until the guard
// goes; Last() is the newest one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web_view.h"

namespace lbtest {

class ScriptedWebView : public lb::WebView {
 public:
  struct Guard {
    ~Guard() {
      lb::WebView::SetFactoryForTesting(nullptr);
      Views().clear();
    }
  };
  [[nodiscard]] static std::unique_ptr<Guard> Install() {
    Views().clear();
    lb::WebView::SetFactoryForTesting([] {
      auto view = std::make_unique<ScriptedWebView>();
      Views().push_back(view.get());
      return view;
    });
    return std::make_unique<Guard>();
  }
  static std::vector<ScriptedWebView*>& Views() {
    static std::vector<ScriptedWebView*> views;
    return views;
  }
  static ScriptedWebView* Last() { return Views().empty() ? nullptr : Views().back(); }

  ~ScriptedWebView() override {
    auto& v = Views();
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (*it == this) {
        v.erase(it);
        break;
      }
    }
  }

  // What was asked, in order: every address Load started.
  std::vector<std::string> loads;
  std::vector<std::string> scripts;
  int stops = 0;
  int reloads = 0;

  void Load(const std::string& url) override { Start(url, lb::WebNavigation::kOther); }
  void Stop() override {
    ++stops;
    if (!loading_) return;
    loading_ = false;
    if (delegate_ != nullptr) delegate_->DidFailLoad(*this, "cancelled");
  }
  void Reload() override {
    ++reloads;
    if (!current_.empty()) Start(current_, lb::WebNavigation::kReload);
  }
  bool CanGoBack() const override { return canGoBack; }
  bool CanGoForward() const override { return canGoForward; }
  void GoBack() override { backs++; }
  void GoForward() override { forwards++; }
  bool IsLoading() const override { return loading_; }
  bool HasRequest() const override { return !loads.empty(); }
  std::string CurrentUrl() const override { return current_; }
  std::string Title() const override { return title_; }
  void EvaluateScript(const std::string& script, std::function<void(const std::string&)> done) override {
    scripts.push_back(script);
    if (done) done(script == "document.title" ? title_ : std::string());
  }

  // The page being loaded arrives with this title.
  void FinishLoad(const std::string& title) {
    loading_ = false;
    current_ = pending_;
    title_ = title;
    if (delegate_ != nullptr) delegate_->DidFinishLoad(*this);
  }
  void FailLoad(const std::string& error) {
    loading_ = false;
    if (delegate_ != nullptr) delegate_->DidFailLoad(*this, error);
  }
  // A link or form of the page (or a redirect, with kOther): false when
  // the delegate turned it away.
  bool Navigate(const std::string& url, lb::WebNavigation type) { return Start(url, type, false); }
  // A message from the page's script.
  std::optional<std::string> PageMessage(const std::string& handler, const std::string& data) {
    return bridge_.Deliver(handler, data);
  }

  bool canGoBack = false, canGoForward = false;
  int backs = 0, forwards = 0;

 private:
  bool Start(const std::string& url, lb::WebNavigation type, bool record = true) {
    if (record) loads.push_back(url);
    if (delegate_ != nullptr && !delegate_->ShouldStartLoad(*this, url, type)) return false;
    pending_ = url;
    loading_ = true;
    if (delegate_ != nullptr) delegate_->DidStartLoad(*this);
    return true;
  }
  bool loading_ = false;
  std::string pending_, current_, title_;
};

}  // namespace lbtest
