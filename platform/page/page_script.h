// A page's scripts: one bounded script context per page, made when the
// page is shown and dropped with it, run on the page-script worker (never
// on the frame), one run at a time per page, each under the engine's
// budget. A run that goes past it is stopped with a log line and the
// page's scripts are off from then on; the page itself stays.
//
// The object model is small and our own: `window`, `document.title` (the
// title follows), `document.domain` (only the page's own host or a parent
// of it), `document.getElementById(id)` with `textContent` / `innerText`
// and `style.display`, `location.href` (setting it is a navigation the
// owner puts to its should-start hook), `localStorage` (per origin, see
// page_storage.h), `setTimeout` / `clearTimeout` on the game's clock,
// `setInterval` / `clearInterval`, `requestAnimationFrame` on the game's
// frames, `location.reload()`,
// `console.log` (to the log, escaped and cut), and `sdkBridge`, the
// script bridge: `send(data, callback)`, `callHandler(name, data,
// callback)` (each answered once through the callback) and
// `registerHandler(name, function (data, respond))`. No network, no other
// DOM, no other origin's storage.
//
// What one page may spend is bounded: kMaxLogLinesPerSecond lines of the
// log (one more line says how many were left out), kCpuMsPerSecond of the
// script thread's processor time a second across its timers and animation
// frames (past it they wait for the next second), and its storage writes
// (page_storage.h). What a run changed reaches the owner once: a page that
// changes faster than the owner takes it hands over only the newest.
//
// Main thread for every call; what the scripts ask of the owner arrives
// through its client on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb::page {

class PageScriptClient {
 public:
  virtual ~PageScriptClient() = default;
  // A run changed the document: its text with the edits made, its title.
  virtual void OnScriptDocument(const std::string& html, const std::string& title) = 0;
  // `location.href` was set to `url` (as written); `reload`: the page
  // asked for itself again (`location.reload()`).
  virtual void OnScriptNavigate(const std::string& url, bool reload) = 0;
  // A bridge message (empty handler: the default one) with its data as
  // JSON text; answered through Answer with the same call.
  virtual void OnScriptMessage(int call, const std::string& handler, const std::string& data) = 0;
};

class PageScript {
 public:
  // The most bridge messages a page may send at once, and how many more
  // it may send each second; what goes past is dropped with a log line.
  static constexpr int kBridgeBurst = 30;
  static constexpr int kBridgePerSecond = 30;
  // The largest message data, and the most timers a page keeps waiting.
  static constexpr size_t kMaxMessageBytes = 16u << 10;
  static constexpr int kMaxTimers = 64;
  // The shortest interval, and the most animation frames waiting.
  static constexpr int kMinIntervalMs = 10;
  static constexpr int kMaxAnimationFrames = 64;
  static constexpr int kMaxLogLinesPerSecond = 20;
  static constexpr int kCpuMsPerSecond = 250;

  struct Source {
    std::string name;  // for log lines ("script 2")
    std::string text;
  };

  // Makes the page's context (on the worker) for the page at `url`.
  PageScript(PageScriptClient* client, const std::string& url, const std::string& html, const std::string& title);
  // Cancels its timers and drops the context after the runs already given.
  ~PageScript();
  PageScript(const PageScript&) = delete;
  PageScript& operator=(const PageScript&) = delete;

  // Runs the page's scripts, in the order given.
  void Run(std::vector<Source> sources);
  // Runs `code` in the page's context; `done` (when the page still has
  // this context) gets its value as text, "" for none or when it failed.
  void Evaluate(const std::string& code, std::function<void(const std::string&)> done = nullptr);
  // The answer to a bridge message; an error answer reaches the page's
  // callback as {error: text}.
  void Answer(int call, const std::string& text, bool error = false);
  // Calls a handler the page registered; `done` gets its response ("" when
  // it gave none or there is no such handler).
  void CallHandler(const std::string& name, const std::string& data,
                   std::function<void(const std::string&)> done = nullptr);
  // Whether the scripts were stopped (a run past its budget, a failed
  // context).
  bool Stopped() const;

  // The end of the process: what waits for the script thread (timers,
  // frames, answers, pages' own scripts) is left, evaluations asked before
  // still run, and every origin's storage is written.
  static void AbandonAll();
  // Tests: waits until every run given so far has finished.
  static void DrainForTesting();
  static void ResumeForTesting();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// A page's scripts run on the calling thread, at once, with every host
// function of the object model: its timers fire at once and its bridge
// messages are answered at once (a bounded number of each), a page
// handler it registered as "fromHost" is called once. The fuzz target's
// way in. One context serves up to kReuse pages (the globals a page added
// are taken away before the next), then a new one is made.
class PageScriptHarness {
 public:
  static constexpr int kReuse = 32;
  struct Result {
    std::string html, title;  // the document as the scripts left it
    bool stopped = false;
  };
  explicit PageScriptHarness(int budgetMs = 20, size_t heapBytes = 4u << 20);
  ~PageScriptHarness();
  PageScriptHarness(const PageScriptHarness&) = delete;
  PageScriptHarness& operator=(const PageScriptHarness&) = delete;
  Result RunPage(const std::string& url, const std::string& html, const std::vector<PageScript::Source>& sources);

 private:
  std::shared_ptr<PageScript::State> state_;
  std::string globals_;
  int uses_ = 0;
  int budgetMs_;
  size_t heapBytes_;
};

}  // namespace lb::page
