/*
 * Loads web pages over HTTP or from the bundle, keeps their text, title, history and cookies, and
 * runs their scripts while telling a delegate how the load goes. A load runs from Begin through
 * Ask and Fetch to OnDone, or to ReadLater for a bundle page, and ends in Commit or Fail, with
 * Redirect leading back to Fetch. Commit makes the page current and then gathers its scripts,
 * which run together once the last has arrived. Evaluations that come too early wait in waiting_.
 * The free functions read titles and refresh tags out of HTML and resolve addresses.
 */
#include "platform/web_view.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/page/page_document.h"
#include "platform/page/page_script.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "platform/utf8.h"

namespace lb {

namespace {

constexpr int kMaxRedirects = 10;
// Evaluations waiting for a page; older ones go past this.
constexpr size_t kMaxWaitingEvaluations = 16;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The needle must already be lower case, as only the text is lowered. Lower keeps the length, so
// the position found is valid in the original text.
size_t FindNoCase(const std::string& text, const std::string& lowerNeedle, size_t from) {
  if (from >= text.size()) return std::string::npos;
  const size_t at = Lower(text.substr(from)).find(lowerNeedle);
  return at == std::string::npos ? std::string::npos : from + at;
}

// A colon counts only when a letter starts the text and just letters, digits, '+', '-' or '.' come
// before it, so "a/b:c" is a relative address.
bool HasScheme(const std::string& url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (char c : url) {
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// The scheme of an address for log lines (never its query: pages carry
// login parameters there).
std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  return HasScheme(url) && colon != std::string::npos ? Lower(url.substr(0, colon)) : std::string("(none)");
}

}  // namespace

// Also the key of the cookie jar in KeepCookie and CookieFor, so a change here changes which pages
// share cookies. The result runs from behind "://" to the first '/', '?' or '#' and so includes a
// port.
std::string HostForLog(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return SchemeOf(url);
  const size_t end = url.find_first_of("/?#", start + 3);
  return url.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

namespace {

// The Linux form: pages fetched over lb::http, one at a time.
class HttpWebView final : public WebView, public http::Listener, public page::PageScriptClient {
 public:
  ~HttpWebView() override {
    *alive_ = false;
    // Running transfers have this object as their listener, so they must not outlast it.
    // DropScripts does the same for the linked scripts.
    if (transfer_ != 0) http::Cancel(transfer_);
    DropScripts();
  }

  void Load(const std::string& url) override { Begin(url, WebNavigation::kOther, Step::kPush); }

  void OpenFromPage(const std::string& url, WebNavigation type) override {
    // A "javascript:" link is the page's own script, run in the page.
    if (SchemeOf(url) == "javascript") return RunLink(url);
    Begin(url, type, Step::kPush);
  }

  void SubmitForm(const std::string& url, const std::string& body, bool post) override {
    Begin(url, WebNavigation::kFormSubmitted, Step::kPush, post ? &body : nullptr);
  }

  void Stop() override {
    if (transfer_ != 0) http::Cancel(transfer_);
    transfer_ = 0;
    if (!loading_) return;
    // Cleared before waiting scripts and the delegate run, so a delegate that starts another load
    // from its callback finds the view idle.
    loading_ = false;
    RunWaiting();
    if (delegate_ != nullptr) delegate_->DidFailLoad(*this, "cancelled");
  }

  void Close() override {
    // Let go first, so closing reports no failed load, unlike Stop.
    delegate_ = nullptr;
    if (transfer_ != 0) http::Cancel(transfer_);
    transfer_ = 0;
    loading_ = false;
    asking_ = false;
    ++loadSerial_;  // a failure or a bundle page on its way never comes
    // Moved out and answered last: a callback may call back into the view, which by then is
    // already emptied.
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    DropScripts();
    bridge_.Clear();
    current_.clear();
    html_.clear();
    title_.clear();
    for (Waiting& w : waiting) Answer(std::move(w.done));
  }

  void Reload() override {
    // Without a shown page the address last asked for is used, so a first load that failed can be
    // tried again.
    const std::string url = current_.empty() ? asked_ : current_;
    if (!url.empty()) Begin(url, WebNavigation::kReload, Step::kStay);
  }

  bool CanGoBack() const override { return index_ > 0; }
  bool CanGoForward() const override { return index_ >= 0 && index_ + 1 < static_cast<int>(history_.size()); }
  void GoBack() override {
    // Commit is what moves index_, so a step back that fails or is refused leaves the place in the
    // history as it was. GoForward relies on the same.
    if (CanGoBack()) Begin(history_[index_ - 1], WebNavigation::kBackForward, Step::kBack);
  }
  void GoForward() override {
    if (CanGoForward()) Begin(history_[index_ + 1], WebNavigation::kBackForward, Step::kForward);
  }
  bool IsLoading() const override { return loading_; }
  bool HasRequest() const override { return !asked_.empty(); }
  std::string CurrentUrl() const override { return current_; }
  std::string Title() const override { return title_; }
  std::string Html() const override { return html_; }
  double Progress() const override {
    if (!loading_) return 1.0;
    // Starts at 0.1 and is held at 0.95 until the load ends. With half of the expected bytes here
    // it gives 0.1 + 0.85 * 0.5 = 0.525. An unknown length falls through to the fixed steps below.
    if (expected_ > 0) return std::min(0.95, 0.1 + 0.85 * static_cast<double>(body_.size()) / static_cast<double>(expected_));
    return body_.empty() ? 0.1 : 0.5;
  }

  void EvaluateScript(const std::string& script, std::function<void(const std::string&)> done) override {
    // asking_ counts as well: until the delegate has answered, it is open whether the shown page
    // stays.
    if (asking_ || loading_ || current_.empty()) {
      if (waiting_.size() >= kMaxWaitingEvaluations) {
        Log("WebView: an evaluation waiting for a page was dropped (%zu wait)", waiting_.size());
        // The oldest gets an empty answer instead of silence, so its caller still hears back.
        Answer(std::move(waiting_.front().done));
        waiting_.erase(waiting_.begin());
      }
      waiting_.push_back({script, std::move(done)});
      return;
    }
    Script().Evaluate(script, std::move(done));
  }

  void CallScriptHandler(const std::string& name, const std::string& data,
                         std::function<void(const std::string&)> done) override {
    // Without a script object nothing has run in the page yet, so the call is answered empty and
    // no object is made for it.
    if (!script_) {
      if (done) done(std::string());
      return;
    }
    script_->CallHandler(name, data, std::move(done));
  }

  // page::PageScriptClient
  void OnScriptDocument(const std::string& html, const std::string& title) override {
    html_ = html;
    title_ = title;
    if (delegate_ != nullptr) delegate_->DidChangeDocument(*this);
  }
  void OnScriptNavigate(const std::string& url, bool reload) override {
    if (current_.empty()) return;
    // A page that reloads or moves itself on in a loop gets a few
    // navigations, then one a second.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // 0 means that no script has asked for a navigation yet; the clock starts now and this first
    // call adds no tokens.
    if (navRefilledMs_ == 0) navRefilledMs_ = now;
    // Time fills the bucket up to the burst and each navigation takes one token. At a rate of one
    // a second, 500 ms add half a token, which is not yet enough to go on.
    navTokens_ = std::min<double>(kScriptNavigationBurst,
                                  navTokens_ + (now - navRefilledMs_) * kScriptNavigationsPerSecond / 1000.0);
    navRefilledMs_ = now;
    if (navTokens_ < 1) {
      // One line a second at most, so a page in a loop cannot flood the log.
      if (now - navRefusedLoggedMs_ >= 1000) {
        navRefusedLoggedMs_ = now;
        Log("WebView: a navigation asked by the scripts of %s was refused (more than %d a second)",
            HostForLog(current_).c_str(), kScriptNavigationsPerSecond);
      }
      return;
    }
    navTokens_ -= 1;
    if (reload) return Reload();
    OpenFromPage(ResolveUrl(current_, url), WebNavigation::kOther);
  }
  void OnScriptMessage(int call, const std::string& handler, const std::string& data) override {
    // Kept for comparison only and not used as a pointer after the handler has run. The call
    // number belongs to this script object, so an answer must not go to one that has taken its
    // place.
    page::PageScript* asked = script_.get();
    std::shared_ptr<bool> alive = alive_;
    const std::optional<std::string> answer = bridge_.Deliver(handler, data);
    // A handler may close the page (and its window) or load another.
    if (!*alive || script_.get() != asked || !script_) return;
    if (!answer) {
      pageLog_.Line("WebView: a bridge message for %s has no handler", handler.empty() ? "(the default)" : handler.c_str());
      script_->Answer(call, "no handler takes this message", true);
      return;
    }
    script_->Answer(call, *answer);
  }

  // http::Listener
  void OnResponse(int transfer, const http::Response& response) override {
    // The page and its linked scripts share this listener, and the id tells them apart. An id that
    // belongs to neither is ignored, here as in OnData and ScriptArrived.
    if (transfer != transfer_) {
      if (auto it = scriptFetches_.find(transfer); it != scriptFetches_.end()) it->second.status = response.status;
      return;
    }
    status_ = response.status;
    location_ = response.Header("Location");
    expected_ = response.contentLength;
    KeepCookie(response.Header("Set-Cookie"));
  }
  void OnData(int transfer, const char* data, size_t size) override {
    if (transfer != transfer_) {
      if (auto it = scriptFetches_.find(transfer); it != scriptFetches_.end()) it->second.bytes.append(data, size);
      return;
    }
    body_.append(data, size);
  }
  void OnDone(int transfer, bool ok, const std::string& error) override {
    if (transfer != transfer_) return ScriptArrived(transfer, ok, error);
    // Cleared before the outcome is handled, so a load begun from there does not take this
    // finished transfer for a running one.
    transfer_ = 0;
    if (!ok) return Fail("fetch failed: " + error);
    const bool redirect = status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308;
    if (redirect && !location_.empty()) return Redirect(ResolveUrl(pending_, location_));
    // The status is not looked at any further, so the body of a 404 becomes the shown page like
    // any other.
    Commit();
  }

 private:
  enum class Step { kPush, kBack, kForward, kStay };

  void Begin(const std::string& url, WebNavigation type, Step step, const std::string* postBody = nullptr) {
    if (url.empty()) return;
    // The running load is reported as cancelled before the delegate is asked about the new
    // address.
    if (loading_ || transfer_ != 0) Stop();
    asked_ = url;
    // The fields of the new load are set after this question, so a refusal leaves the shown page
    // and its history as they are.
    if (!Ask(url, type)) return;
    post_ = postBody != nullptr;
    postBody_ = postBody != nullptr ? *postBody : std::string();
    step_ = step;
    redirects_ = 0;
    loading_ = true;
    std::shared_ptr<bool> alive = alive_;
    if (delegate_ != nullptr) delegate_->DidStartLoad(*this);
    if (!*alive) return;
    Fetch(url);
  }

  // The delegate's word on an address; true without a delegate.
  bool Ask(const std::string& url, WebNavigation type) {
    if (delegate_ == nullptr) return true;
    std::shared_ptr<bool> alive = alive_;
    asking_ = true;
    const bool go = delegate_->ShouldStartLoad(*this, url, type);
    if (!*alive) return false;
    asking_ = false;
    if (!go) {
      // A page may lead there again and again: its lines share its budget.
      pageLog_.Line("WebView: a %s address on %s was not followed", SchemeOf(url).c_str(), HostForLog(url).c_str());
      // What was asked to run meanwhile runs where the view stays.
      if (!loading_) RunWaiting();
    }
    return go;
  }

  // Serves the first request and every redirect after it. What belongs to one response is reset
  // here, while redirects_ and step_ carry on for the whole load.
  void Fetch(const std::string& url) {
    pending_ = url;
    body_.clear();
    status_ = 0;
    location_.clear();
    expected_ = -1;
    if (const std::optional<std::string> file = BundleFileOfUrl(url)) return ReadLater(*file);
    if (!http::IsHttpUrl(url)) {
      Log("WebView: a %s address is not fetched", SchemeOf(url).c_str());
      return FailLater("only http and https pages are fetched");
    }
    http::Request request;
    request.url = url;
    request.idleTimeoutSeconds = kTimeoutSeconds;
    request.wholeTimeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxPageBytes;
    // Redirects are followed by OnDone instead, so that the delegate is asked about the next
    // address and cookies are kept and chosen for each host on the way.
    request.followRedirects = false;
    request.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    if (post_) {
      request.method = "POST";
      request.body = postBody_;
      request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    }
    const std::string cookie = CookieFor(url);
    if (!cookie.empty()) request.headers.push_back("Cookie: " + cookie);
    transfer_ = http::Start(request, this);
    if (transfer_ == 0) FailLater("the page could not be requested");
  }

  void Redirect(const std::string& next) {
    // Counted before the comparison: ten are followed and the eleventh fails. Refresh tags come
    // through here too, so a page that refreshes to itself also ends.
    if (++redirects_ > kMaxRedirects) return Fail("too many redirects");
    // What a form sent is not sent again to where it is redirected.
    post_ = false;
    postBody_.clear();
    if (!Ask(next, WebNavigation::kOther)) {
      if (loading_) Fail("redirect not followed");
      return;
    }
    Fetch(next);
  }

  void Commit() {
    // A page with a refresh target is treated as a redirect right away. It does not become
    // current_ and gets no place in the history.
    const std::string refresh = MetaRefreshTarget(body_);
    if (!refresh.empty()) {
      body_.clear();
      return Redirect(ResolveUrl(pending_, refresh));
    }
    current_ = pending_;
    pageLog_.SetSource("the page of " + HostForLog(current_));
    title_ = HtmlTitle(body_);
    html_ = std::move(body_);
    body_.clear();
    switch (step_) {
      case Step::kPush:
        // The page shown, asked again, is no new step back.
        if (index_ >= 0 && index_ < static_cast<int>(history_.size()) && history_[index_] == current_) break;
        // A new page drops the ones ahead of it: with A, B, C and index_ 0, loading D leaves A, D
        // and index_ 1.
        if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(index_ + 1);
        history_.push_back(current_);
        if (history_.size() > kMaxHistory) history_.erase(history_.begin());
        // Taken from the size instead of counted up, because the oldest entry may just have been
        // dropped.
        index_ = static_cast<int>(history_.size()) - 1;
        break;
      case Step::kBack: --index_; break;
      case Step::kForward: ++index_; break;
      case Step::kStay: break;
    }
    loading_ = false;
    // The page that was shown takes its scripts with it.
    DropScripts();
    const std::vector<page::PageScriptSource> sources = page::ExtractScripts(html_);
    // Has to follow DropScripts, which would throw the new object away. A page with no scripts
    // gets none until something is evaluated in it.
    if (!sources.empty() || !waiting_.empty()) Script();
    RunWaiting();
    std::shared_ptr<bool> alive = alive_;
    // The delegate may close the view or put another page in place, and DropScripts then raises
    // pageSerial_. A changed number means that these sources belong to a page that is gone.
    const uint64_t serial = pageSerial_;
    if (delegate_ != nullptr) delegate_->DidFinishLoad(*this);
    // The page is with its owner (and being laid out): its scripts now.
    if (*alive && serial == pageSerial_) FetchScripts(sources);
  }

  void Fail(const std::string& why) {
    body_.clear();
    // Stop or Close has already ended this load, so there is nothing left to report.
    if (!loading_) return;
    loading_ = false;
    RunWaiting();
    if (delegate_ != nullptr) delegate_->DidFailLoad(*this, why);
  }

  // ---- the page's scripts

  void RunLink(const std::string& url) {
    if (current_.empty() || url.size() > page::kMaxScriptBytes) return;
    std::string code;
    const std::string text = url.substr(url.find(':') + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      // Both digits are tested first, so std::stoi gets valid hex and cannot throw. "%41" becomes
      // 'A', and a '%' without two hex digits behind it stays as it is.
      if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        code += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        code += text[i];
      }
    }
    Script().Evaluate(code);
  }

  page::PageScript& Script() {
    // Made on first use from the page as it stands, so current_, html_ and title_ must be set
    // before. The object then serves the page until DropScripts.
    if (!script_) script_ = std::make_unique<page::PageScript>(this, current_, html_, title_);
    return *script_;
  }

  void DropScripts() {
    // Raised even when the page had no scripts, since Commit reads it to notice a change of page.
    ++pageSerial_;
    for (const auto& [id, fetch] : scriptFetches_) http::Cancel(id);
    scriptFetches_.clear();
    sources_.clear();
    script_.reset();
  }

  static void Answer(std::function<void(const std::string&)> done) {
    if (done) done(std::string());
  }

  // Evaluations that waited: into the shown page, or answered empty when
  // there is none.
  void RunWaiting() {
    if (waiting_.empty()) return;
    // Taken out of the member first, because a callback may queue more evaluations while this loop
    // runs.
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (Waiting& w : waiting) {
      if (current_.empty()) {
        Answer(std::move(w.done));
      } else {
        Script().Evaluate(w.script, std::move(w.done));
      }
    }
  }

  void FetchScripts(const std::vector<page::PageScriptSource>& sources) {
    if (sources.empty()) return;
    sources_.clear();
    for (size_t i = 0; i < sources.size(); ++i) {
      Source s;
      // Numbered by place in the page, inline and linked scripts together, starting at 1.
      s.name = "script " + std::to_string(i + 1);
      if (sources[i].src.empty()) {
        s.text = sources[i].text;
        s.ready = true;
      } else {
        s.url = ResolveUrl(current_, sources[i].src);
      }
      sources_.push_back(std::move(s));
    }
    // The list is complete before any transfer starts, because an entry's index is what ties a
    // transfer to it. A script that cannot be had is marked ready with no text, so it does not
    // hold up the others.
    for (size_t i = 0; i < sources_.size(); ++i) {
      Source& s = sources_[i];
      if (s.ready) continue;
      if (const std::optional<std::string> file = BundleFileOfUrl(s.url)) {
        if (!ReadWholeFile(*file, &s.text, page::kMaxScriptBytes)) {
          Log("WebView: a linked script of the bundle could not be read");
          s.text.clear();
        }
        s.ready = true;
        continue;
      }
      if (!http::IsHttpUrl(s.url)) {
        Log("WebView: a linked script of a %s address is not fetched", SchemeOf(s.url).c_str());
        s.ready = true;
        continue;
      }
      http::Request request;
      request.url = s.url;
      request.maxBodyBytes = page::kMaxScriptBytes;
      request.idleTimeoutSeconds = kTimeoutSeconds;
      request.wholeTimeoutSeconds = kTimeoutSeconds;
      const int id = http::Start(request, this);
      if (id == 0) {
        s.ready = true;
        continue;
      }
      scriptFetches_[id] = ScriptFetch{i, {}, 0};
    }
    RunScriptsWhenReady();
  }

  void ScriptArrived(int transfer, bool ok, const std::string& error) {
    auto it = scriptFetches_.find(transfer);
    if (it == scriptFetches_.end()) return;
    ScriptFetch fetch = std::move(it->second);
    // Erased before any script runs: a script may lead to DropScripts, which clears this map.
    scriptFetches_.erase(it);
    if (fetch.index >= sources_.size()) return;
    Source& s = sources_[fetch.index];
    // Set for a failed script as well; otherwise the scripts that did arrive would wait for it
    // forever.
    s.ready = true;
    if (!ok || fetch.status < 200 || fetch.status > 299) {
      Log("WebView: a linked script on %s did not arrive (%s)", HostForLog(s.url).c_str(),
          ok ? ("HTTP " + std::to_string(fetch.status)).c_str() : error.c_str());
    } else {
      s.text = std::move(fetch.bytes);
    }
    RunScriptsWhenReady();
  }

  void RunScriptsWhenReady() {
    // Scripts may arrive in any order but have to run in that of the page, so nothing runs until
    // the last one is ready.
    for (const Source& s : sources_)
      if (!s.ready) return;
    if (sources_.empty()) return;
    std::vector<page::PageScript::Source> run;
    for (Source& s : sources_)
      if (!s.text.empty()) run.push_back({s.name, std::move(s.text)});
    // Emptied before Run, so a further call of this method finds nothing to run a second time.
    sources_.clear();
    Script().Run(std::move(run));
  }

  // A failure found inside Load reaches the delegate from the next turn of
  // the main loop, as every other outcome does.
  void FailLater(const std::string& why) {
    // The timer may fire after the view is gone. The task therefore holds a weak reference and
    // touches no member before the lock shows the view is still there.
    std::weak_ptr<bool> alive = alive_;
    // Another delayed task or Close raises the number, which makes this task do nothing. ReadLater
    // shares the counter.
    const int load = ++loadSerial_;
    Timers::Main().After(0, [this, alive, load, why] {
      std::shared_ptr<bool> a = alive.lock();
      if (!a || !*a || load != loadSerial_) return;
      Fail(why);
    });
  }

  // A page of the bundle, read from the next turn of the main loop.
  void ReadLater(const std::string& path) {
    std::weak_ptr<bool> alive = alive_;
    const int load = ++loadSerial_;
    Timers::Main().After(0, [this, alive, load, path] {
      std::shared_ptr<bool> a = alive.lock();
      // loading_ is tested as well, because Stop ends a load without raising loadSerial_.
      if (!a || !*a || load != loadSerial_ || !loading_) return;
      std::string text;
      if (!ReadWholeFile(path, &text, kMaxPageBytes + 1) || text.size() > kMaxPageBytes)
        return Fail("the bundle's page could not be read");
      body_ = std::move(text);
      // No response came for a file, so the status that Fetch reset is filled in by hand.
      status_ = 200;
      Commit();
    });
  }

  // "name=value; Path=/..." kept for the host it came from (only the pair:
  // the pages here need no expiry or path rules).
  void KeepCookie(const std::string& header) {
    if (header.empty()) return;
    // "a=1; Path=/" is kept as a with the value 1. A pair without '=' or without a name is ignored
    // below.
    const std::string pair = header.substr(0, header.find(';'));
    const size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) return;
    // Filed under pending_, the address being fetched, and not current_: a cookie set by a
    // redirect belongs to the host that sent the redirect.
    auto& jar = cookies_[HostForLog(pending_)];
    // A host keeps at most 32 names. Beyond that new names are ignored, while known ones can still
    // change their value.
    if (jar.size() >= 32 && jar.count(pair.substr(0, eq)) == 0) return;
    jar[pair.substr(0, eq)] = pair.substr(eq + 1);
  }

  std::string CookieFor(const std::string& url) const {
    auto it = cookies_.find(HostForLog(url));
    if (it == cookies_.end()) return {};
    std::string out;
    // Two cookies come out as "a=1; b=2", in the order of their names.
    for (const auto& [name, value] : it->second) out += (out.empty() ? "" : "; ") + name + "=" + value;
    return out;
  }

  struct Waiting {
    std::string script;
    std::function<void(const std::string&)> done;
  };
  struct Source {
    std::string name, url, text;
    bool ready = false;
  };
  struct ScriptFetch {
    size_t index = 0;
    std::string bytes;
    long status = 0;
  };

  // Callers copy this pointer to the stack before calling out to code that may destroy the view.
  // The destructor sets the value to false, and the copy outlives the view to tell them so.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<page::PageScript> script_;
  std::vector<Waiting> waiting_;
  std::vector<Source> sources_;
  std::map<int, ScriptFetch> scriptFetches_;
  uint64_t pageSerial_ = 0;
  bool asking_ = false;
  int transfer_ = 0;
  int loadSerial_ = 0;
  bool loading_ = false;
  Step step_ = Step::kPush;
  int redirects_ = 0;
  // asked_ is the address last asked for, pending_ the one being fetched, which moves on with
  // redirects, and current_ the page shown. body_ collects the response and becomes html_ in
  // Commit.
  std::string asked_, pending_, current_, title_, body_, location_, html_, postBody_;
  bool post_ = false;
  int64_t expected_ = -1;
  std::map<std::string, std::map<std::string, std::string>> cookies_;
  long status_ = 0;
  std::vector<std::string> history_;
  // The place of the shown page in history_; -1 until the first page is committed.
  int index_ = -1;
  double navTokens_ = kScriptNavigationBurst;
  // The far negative start lets the first refusal through to the log whatever the clock says.
  int64_t navRefilledMs_ = 0, navRefusedLoggedMs_ = -1000000;
};

WebView::Factory& TestFactory() {
  static WebView::Factory factory;
  return factory;
}

}  // namespace

void WebScriptBridge::Clear() {
  default_ = nullptr;
  handlers_.clear();
}

std::optional<std::string> WebScriptBridge::Deliver(const std::string& name, const std::string& data) {
  // Run from a copy: a handler may close the page, which clears the
  // bridge under it.
  if (name.empty()) {
    if (!default_) return std::nullopt;
    const Handler handler = default_;
    return handler(data);
  }
  auto it = handlers_.find(name);
  if (it == handlers_.end() || !it->second) return std::nullopt;
  const Handler handler = it->second;
  return handler(data);
}

std::unique_ptr<WebView> WebView::Create() {
  // A factory that was set takes the place of the built-in view; setting an empty one brings the
  // built-in view back.
  if (TestFactory()) return TestFactory()();
  return std::make_unique<HttpWebView>();
}

void WebView::SetFactoryForTesting(Factory factory) { TestFactory() = std::move(factory); }

std::string HtmlTitle(const std::string& html) {
  size_t open = FindNoCase(html, "<title", 0);
  if (open == std::string::npos) return {};
  open = html.find('>', open);
  if (open == std::string::npos) return {};
  const size_t close = FindNoCase(html, "</title", open + 1);
  // Without a closing tag, everything to the end of the text counts as the title.
  const std::string raw = html.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}};
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (std::isspace(c)) {
      // A run of blanks is noted here and becomes one space when more text follows, so "  a \n b "
      // gives "a b".
      blank = !out.empty();
      ++i;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    bool replaced = false;
    if (c == '&') {
      // Reading goes on behind the entity, so its replacement is not decoded again: "&amp;lt;"
      // gives "&lt;".
      for (const auto& [entity, text] : kEntities) {
        const std::string e = entity;
        if (raw.compare(i, e.size(), e) == 0) {
          out += text;
          i += e.size();
          replaced = true;
          break;
        }
      }
    }
    if (replaced) continue;
    // A NUL reads as the replacement character, as in the page itself: a
    // title is passed on as a C string, which a NUL would cut short.
    if (c == 0) AppendUtf8(out, 0xFFFD);
    else out += raw[i];
    ++i;
  }
  return out;
}

std::string MetaRefreshTarget(const std::string& html) {
  // Only the head matters, and a page's refresh sits near its top.
  const std::string lower = Lower(html.substr(0, 64u << 10));
  for (size_t at = lower.find("<meta"); at != std::string::npos; at = lower.find("<meta", at + 5)) {
    const size_t end = lower.find('>', at);
    if (end == std::string::npos) break;
    // Tags are searched in the lower-case copy. Lower keeps every byte in its place, so at plus an
    // offset in tag also points into html.
    const std::string tag = lower.substr(at, end - at);
    const size_t equiv = tag.find("http-equiv");
    if (equiv == std::string::npos || tag.find("refresh", equiv) == std::string::npos) continue;
    const size_t content = tag.find("content");
    if (content == std::string::npos) continue;
    size_t v = tag.find('=', content);
    if (v == std::string::npos) continue;
    ++v;
    while (v < tag.size() && std::isspace(static_cast<unsigned char>(tag[v]))) ++v;
    char quote = 0;
    if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) quote = tag[v++];
    // A quoted value runs to the same kind of quote, so the other kind may stand inside it. An
    // unquoted one ends at the first blank.
    size_t stop = quote != 0 ? tag.find(quote, v) : tag.find_first_of(" \t\r\n", v);
    if (stop == std::string::npos) stop = tag.size();
    // The original text: the address keeps its case.
    const std::string value = html.substr(at + v, stop - v);
    const std::string lowerValue = tag.substr(v, stop - v);
    // A content of "0; URL='next.html'" gives next.html: the part behind '=' is taken and its own
    // quotes are removed. A content with just a delay names no address, and the search goes on to
    // the next tag.
    const size_t url = lowerValue.find("url");
    if (url == std::string::npos) continue;
    size_t u = lowerValue.find('=', url);
    if (u == std::string::npos) continue;
    ++u;
    while (u < value.size() && std::isspace(static_cast<unsigned char>(value[u]))) ++u;
    std::string target = value.substr(u);
    if (!target.empty() && (target[0] == '\'' || target[0] == '"')) {
      const char q = target[0];
      target = target.substr(1, target.find(q, 1) == std::string::npos ? std::string::npos : target.find(q, 1) - 1);
    }
    while (!target.empty() && std::isspace(static_cast<unsigned char>(target.back()))) target.pop_back();
    static const std::pair<const char*, const char*> kEntities[] = {{"&amp;", "&"}, {"&quot;", "\""}, {"&#39;", "'"}};
    for (const auto& [entity, text] : kEntities) {
      const std::string e = entity, t = text;
      // The search resumes behind the inserted text; otherwise the '&' put in for the start of
      // "&amp;amp;" would be matched once more.
      for (size_t p = target.find(e); p != std::string::npos; p = target.find(e, p + t.size())) target.replace(p, e.size(), t);
    }
    if (!target.empty()) return target;
  }
  return {};
}

std::optional<std::string> BundleFileOfUrl(const std::string& url) {
  if (Lower(url.substr(0, 5)) != "file:") return std::nullopt;
  std::string path = url.substr(5);
  if (path.rfind("//", 0) == 0) path = path.substr(2);
  const size_t cut = path.find_first_of("?#");
  if (cut != std::string::npos) path.resize(cut);
  // The bundle's folder as an absolute path (it may be given relative).
  std::string bundle = GetBundlePath();
  if (bundle.empty()) return std::nullopt;
  // With a null buffer realpath allocates the result, which is freed here. If it fails, the folder
  // is used as it was given.
  if (char* real = realpath(bundle.c_str(), nullptr)) {
    bundle = real;
    free(real);
  }
  // The byte behind the folder's name must be '/', or a neighbour with a longer name would match:
  // for a bundle at /app, /app2/x is refused. The folder itself is refused too, as some name has
  // to follow the slash.
  if (bundle.empty() || path.size() <= bundle.size() + 1 || path.compare(0, bundle.size(), bundle) != 0 ||
      path[bundle.size()] != '/' || !IsSafeRelativePath(path.substr(bundle.size() + 1)))
    return std::nullopt;
  return path;
}

namespace {

// "a/./b/../c" as "a/c", for the path of an address made from a relative
// one (a ".." never climbs above the root).
std::string WithoutDotSegments(const std::string& url) {
  const size_t sep = url.find("://");
  if (sep == std::string::npos) return url;
  const size_t pathStart = url.find('/', sep + 3);
  if (pathStart == std::string::npos) return url;
  // The query and fragment are set aside and put back unchanged, so dots in them are not taken for
  // path steps.
  const size_t tail = url.find_first_of("?#", pathStart);
  const std::string path = url.substr(pathStart, tail == std::string::npos ? std::string::npos : tail - pathStart);
  if (path.find("/.") == std::string::npos) return url;
  std::vector<std::string> parts;
  size_t at = 1;
  bool endsInDirectory = false;
  // With <=, a path that ends in '/' yields a last empty part, which keeps that slash in the
  // result.
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    // A last "." or ".." stands for a folder, so the result must end in '/': "/a/b/.." becomes
    // "/a/".
    endsInDirectory = slash == path.size() && (part == "." || part == "..");
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  if (endsInDirectory || out.empty()) out += "/";
  return url.substr(0, pathStart) + out + (tail == std::string::npos ? std::string() : url.substr(tail));
}

std::string ResolveRelative(const std::string& base, const std::string& location);

}  // namespace

std::string ResolveUrl(const std::string& base, const std::string& location) {
  // An address with a scheme of its own is returned untouched, dot segments included.
  if (HasScheme(location)) return location;
  return WithoutDotSegments(ResolveRelative(base, location));
}

namespace {

// Against a base whose path is /a/b?q, "c" gives /a/c, "/c" gives /c and "?x" gives /a/b?x. A
// location that starts with "//" brings its own host and takes just the scheme from the base.
std::string ResolveRelative(const std::string& base, const std::string& location) {
  const size_t sep = base.find("://");
  if (sep == std::string::npos) return location;
  const std::string scheme = base.substr(0, sep);
  if (location.rfind("//", 0) == 0) return scheme + ":" + location;
  const size_t pathStart = base.find_first_of("/?#", sep + 3);
  const std::string origin = base.substr(0, pathStart);
  if (!location.empty() && location[0] == '/') return origin + location;
  const size_t queryStart = base.find_first_of("?#", sep + 3);
  const std::string path = base.substr(0, queryStart);
  if (!location.empty() && location[0] == '?') return path + location;
  const size_t slash = path.rfind('/');
  // In a base without a path the last '/' is the one in "://", so the slash between host and
  // location is added here.
  if (slash == std::string::npos || slash < sep + 3) return origin + "/" + location;
  return path.substr(0, slash + 1) + location;
}

}  // namespace

}  // namespace lb
