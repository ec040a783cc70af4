// The web view every SDK page uses: it loads pages, the page library
// (platform/page) draws them. The Linux form fetches http and https pages
// over lb::http, and files of the application bundle ("file:" addresses
// inside it, never outside), follows redirects itself so that its delegate
// is asked about every address it would go to (any scheme: store links and
// app schemes are seen by the delegate and never fetched), keeps the
// cookies its pages set (its own, per view), and takes the title from the
// page's <title>. A page whose <meta http-equiv="refresh"> names an
// address moves on to it at once, as a redirect (counted with them).
//
// A shown page's scripts run in its own bounded context
// (platform/page/page_script.h): inline and linked ones (http, https or
// the bundle's), in document order, once the page has been handed to the
// delegate; what they change of the document (its title, an element's
// text or display) comes back through DidChangeDocument, a `location.href`
// they set is a navigation put to ShouldStartLoad (a `location.reload()` a
// reload, which adds no page to the history; so does a load of the
// address shown), and their bridge
// messages reach bridge()'s handlers, whose answers go back to the page.
// EvaluateScript runs in the shown page; asked while a load is being
// decided or is under way, or before any page, it waits for the coming
// page and runs there first, before that page's own scripts.
//
// Main thread only; outcomes arrive through the delegate from lb::http's
// pump, never from inside Load itself.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/log_limits.h"

namespace lb {

// Why a load starts, numbered as the SDK's pages expect.
enum class WebNavigation : int {
  kLinkClicked = 0,
  kFormSubmitted = 1,
  kBackForward = 2,
  kReload = 3,
  kFormResubmitted = 4,
  kOther = 5,
};

class WebView;

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // False: the address is neither fetched nor opened.
  virtual bool ShouldStartLoad(WebView& view, const std::string& url, WebNavigation type) {
    (void)view, (void)url, (void)type;
    return true;
  }
  virtual void DidStartLoad(WebView& view) { (void)view; }
  virtual void DidFinishLoad(WebView& view) { (void)view; }
  virtual void DidFailLoad(WebView& view, const std::string& error) { (void)view, (void)error; }
  // The page's scripts changed its document: Html() and Title() are new.
  virtual void DidChangeDocument(WebView& view) { (void)view; }
};

// Messages a page's scripts send to the program, by handler name, each
// answered with one text.
class WebScriptBridge {
 public:
  using Handler = std::function<std::string(const std::string& data)>;
  // For messages without a handler name.
  void SetDefaultHandler(Handler handler) { default_ = std::move(handler); }
  void RegisterHandler(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
  void RemoveHandler(const std::string& name) { handlers_.erase(name); }
  void Clear();
  bool HasHandler(const std::string& name) const { return handlers_.count(name) != 0; }
  // A message from the page (empty name: the default handler): the
  // handler's answer, none when no handler takes it.
  std::optional<std::string> Deliver(const std::string& name, const std::string& data);

 private:
  Handler default_;
  std::map<std::string, Handler> handlers_;
};

class WebView {
 public:
  static constexpr int kTimeoutSeconds = 30;
  static constexpr size_t kMaxPageBytes = 1u << 20;
  // The most pages kept for back and forward (the oldest go first), and
  // the navigations a page's scripts may start: a few at once, then one a
  // second (what goes past is refused with a log line).
  static constexpr size_t kMaxHistory = 50;
  static constexpr int kScriptNavigationBurst = 3;
  static constexpr int kScriptNavigationsPerSecond = 1;

  virtual ~WebView() = default;

  // Not owned; null detaches.
  void SetDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
  WebViewDelegate* delegate() const { return delegate_; }
  WebScriptBridge& bridge() { return bridge_; }
  // Lines written on the page's behalf from the main thread (its bridge
  // messages, by the view and by the handlers) share this budget.
  LogThrottle& pageLog() { return pageLog_; }
  static constexpr int kPageLinesPerSecond = 5;

  // Starts loading (the cache is never used); a load under way stops.
  virtual void Load(const std::string& url) = 0;
  virtual void Stop() = 0;
  // The page ends for good, whoever still holds the view: its load, its
  // scripts (their timers and frames with them) and the bridge's handlers
  // go, and the delegate is let go. A later Load starts from nothing.
  virtual void Close() {
    delegate_ = nullptr;
    Stop();
    bridge_.Clear();
  }
  virtual void Reload() = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual bool IsLoading() const = 0;
  // Whether anything was ever asked to load.
  virtual bool HasRequest() const = 0;
  // The address of the page shown (after redirects); empty before one.
  virtual std::string CurrentUrl() const = 0;
  virtual std::string Title() const = 0;
  // Runs `script` in the page's context; `done` gets its value as text
  // ("" for none, for an error, or when the page's scripts are off).
  virtual void EvaluateScript(const std::string& script, std::function<void(const std::string&)> done = nullptr) = 0;
  // Calls a handler the page registered with its bridge; `done` gets the
  // page's response ("" when there is none).
  virtual void CallScriptHandler(const std::string& name, const std::string& data,
                                 std::function<void(const std::string&)> done) {
    (void)name, (void)data;
    if (done) done(std::string());
  }
  // The text of the page shown, as its scripts left it (empty before one,
  // and for test doubles).
  virtual std::string Html() const { return {}; }
  // How far the load under way is, 0 to 1 (1 when none is).
  virtual double Progress() const { return IsLoading() ? 0.0 : 1.0; }
  // An address the page itself goes to (a tapped link), asked of the
  // delegate with its reason.
  virtual void OpenFromPage(const std::string& url, WebNavigation type) {
    (void)type;
    Load(url);
  }
  // A form sent from the page: a POST of `body` (form-encoded), or a GET of
  // the address; asked of the delegate as a form submission.
  virtual void SubmitForm(const std::string& url, const std::string& body, bool post) {
    (void)body, (void)post;
    Load(url);
  }

  // The platform's web view, or the test factory's.
  static std::unique_ptr<WebView> Create();
  using Factory = std::function<std::unique_ptr<WebView>()>;
  // Tests: a factory in place of the platform's; empty restores it.
  static void SetFactoryForTesting(Factory factory);

 protected:
  WebViewDelegate* delegate_ = nullptr;
  WebScriptBridge bridge_;
  LogThrottle pageLog_{kPageLinesPerSecond};
};

// The title of an HTML page: the text of its first <title>, entities of
// the common five decoded, runs of white space made one blank, trimmed.
std::string HtmlTitle(const std::string& html);
// The address of a page's <meta http-equiv="refresh" content="N; url=…">
// (quoted or not, any case); empty when it names none.
std::string MetaRefreshTarget(const std::string& html);
// The file of the application bundle a "file:" address names; none for
// any other address and for a path that leaves the bundle.
std::optional<std::string> BundleFileOfUrl(const std::string& url);
// A redirect's target against the address it came from (absolute, scheme-
// relative, host-relative or path-relative).
std::string ResolveUrl(const std::string& base, const std::string& location);
// The host of an address as log lines name it (never its path or query:
// pages carry login parameters there); for an address without "://", its
// scheme in lower case, or "(none)". The web view keeps cookies by it too.
std::string HostForLog(const std::string& url);

}  // namespace lb
