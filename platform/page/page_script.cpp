/*
 * Runs a page's scripts on one worker thread, against a small object model written in JavaScript
 * whose calls land in host functions bound to the page's State. The constructor queues the making
 * of the engine, Run queues the sources and the load event, and timers, frames, answers and
 * handler calls enter later through `__lbDispatch`. What a run changes collects in State as edits,
 * a title or a navigation, and Flush hands it to the owner on the main thread. Jobs cross over by
 * Worker().Async and Timers::PostToMain and hold State, not the PageScript, so they may outlast
 * the page. The harness drives the same host functions synchronously.
 */
#include "platform/page/page_script.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "platform/json_file.h"
#include "platform/log.h"
#include "platform/page/page_document.h"
#include "platform/page/page_storage.h"
#include "platform/page/script_engine.h"
#include "platform/serial_queue.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "platform/web_view.h"

namespace lb::page {

namespace {

// One worker for every page's scripts, apart from the layout's: a page
// is laid out and shown whatever its scripts are doing.
SerialQueue& Worker() {
  // Made at the first use. The order of jobs carries meaning: a page's engine is queued first,
  // then its runs, and its release last.
  static SerialQueue queue("page-script");
  return queue;
}

// Bounds the titles that scripts set; the title given to the constructor is kept as it comes.
constexpr size_t kMaxTitleBytes = 1024;
// A longer address is ignored, not cut: a cut one would lead somewhere else.
constexpr size_t kMaxUrlBytes = 4096;
// Checked before each character is added, so a line can end slightly longer: 299 bytes, then a
// control byte as four characters, then the dots make 306.
constexpr size_t kMaxLogBytes = 300;
// One day, 86,400,000 ms. Longer delays are shortened to it, which also keeps an infinite one
// within the integer's range.
constexpr int64_t kLongestTimerMs = 24ll * 3600 * 1000;
// The most elements a page's scripts change (each text up to
// PageScript::kMaxMessageBytes): what a page keeps of its edits is bounded.
constexpr size_t kMaxEditedElements = 256;

// The page's object model, made of the host functions ("__lb_<name>",
// taken off the global object here so pages never see them).
constexpr const char* kPrelude = R"JS(
(function (g) {
  var h = {};
  var names = Object.getOwnPropertyNames(g);
  for (var i = 0; i < names.length; i++) {
    if (names[i].indexOf('__lb_') === 0) { h[names[i].substring(5)] = g[names[i]]; delete g[names[i]]; }
  }
  g.window = g;
  g.self = g;

  var elements = {};
  function Element(id) {
    var style = {};
    Object.defineProperty(style, 'display', {
      get: function () { return h.display_get(id); },
      set: function (v) { h.display_set(id, v == null ? '' : String(v)); }, enumerable: true });
    this.id = id;
    this.style = style;
  }
  var text = {
    get: function () { return h.text_get(this.id); },
    set: function (v) { h.text_set(this.id, v == null ? '' : String(v)); }, enumerable: true };
  Object.defineProperty(Element.prototype, 'textContent', text);
  Object.defineProperty(Element.prototype, 'innerText', text);

  var listeners = [];
  function listen(type, fn) {
    if ((type === 'load' || type === 'DOMContentLoaded') && typeof fn === 'function') listeners.push(fn);
  }
  var document = {
    getElementById: function (id) {
      id = String(id);
      if (!h.has(id)) return null;
      return elements[id] || (elements[id] = new Element(id));
    },
    addEventListener: listen
  };
  Object.defineProperty(document, 'title', {
    get: function () { return h.title_get(); },
    set: function (v) { h.title_set(String(v)); }, enumerable: true });
  Object.defineProperty(document, 'domain', {
    get: function () { return h.domain_get(); },
    set: function (v) { h.domain_set(String(v)); }, enumerable: true });
  g.document = document;
  g.addEventListener = listen;

  var location = {
    assign: function (u) { h.navigate(String(u)); },
    replace: function (u) { h.navigate(String(u)); },
    reload: function () { h.reload(); },
    toString: function () { return h.href_get(); }
  };
  Object.defineProperty(location, 'href', {
    get: function () { return h.href_get(); },
    set: function (v) { h.navigate(String(v)); }, enumerable: true });
  var locationProperty = { get: function () { return location; }, set: function (v) { h.navigate(String(v)); } };
  Object.defineProperty(g, 'location', locationProperty);
  Object.defineProperty(document, 'location', locationProperty);

  function keys() {
    var n = h.storage_count(), out = [];
    for (var i = 0; i < n; i++) { var k = h.storage_key(i); if (k !== undefined) out.push(k); }
    return out;
  }
  var store = {
    getItem: function (k) { var v = h.storage_get(String(k)); return v === undefined ? null : v; },
    setItem: function (k, v) { h.storage_set(String(k), String(v)); },
    removeItem: function (k) { h.storage_remove(String(k)); },
    clear: function () { h.storage_clear(); },
    key: function (i) { var ks = keys(); i = Number(i); return i >= 0 && i < ks.length ? ks[i] : null; }
  };
  Object.defineProperty(store, 'length', { get: function () { return keys().length; } });
  var own = { getItem: 1, setItem: 1, removeItem: 1, clear: 1, key: 1, length: 1 };
  g.localStorage = new Proxy(store, {
    get: function (t, k) {
      if (typeof k !== 'string' || own.hasOwnProperty(k)) return t[k];
      return h.storage_get(k);
    },
    set: function (t, k, v) {
      if (typeof k === 'string' && !own.hasOwnProperty(k)) h.storage_set(k, String(v));
      return true;
    },
    has: function (t, k) { return own.hasOwnProperty(k) || h.storage_get(String(k)) !== undefined; },
    deleteProperty: function (t, k) { h.storage_remove(String(k)); return true; },
    ownKeys: function () { return keys(); }
  });

  var timers = {}, nextTimer = 1;
  function schedule(fn, ms, args, every) {
    if (typeof fn !== 'function') { var code = String(fn); fn = function () { (0, eval)(code); }; }
    var id = nextTimer++;
    ms = Number(ms) || 0;
    if (every && !(ms >= MIN_INTERVAL)) ms = MIN_INTERVAL;
    if (!h.timer_set(id, ms)) return 0;
    timers[id] = { fn: fn, args: args, every: every ? ms : -1 };
    return id;
  }
  g.setTimeout = function (fn, ms) { return schedule(fn, ms, Array.prototype.slice.call(arguments, 2), false); };
  g.setInterval = function (fn, ms) { return schedule(fn, ms, Array.prototype.slice.call(arguments, 2), true); };
  g.clearTimeout = g.clearInterval = function (id) {
    if (timers.hasOwnProperty(id)) { delete timers[id]; h.timer_clear(Number(id)); }
  };

  // Animation frames run together at the game's next frame, each with the
  // frame's time.
  var frames = [], nextFrame = 1;
  g.requestAnimationFrame = function (fn) {
    if (typeof fn !== 'function' || frames.length >= MAX_FRAMES) return 0;
    var id = nextFrame++;
    frames.push({ id: id, fn: fn });
    if (frames.length === 1) h.frame_request();
    return id;
  };
  g.cancelAnimationFrame = function (id) {
    for (var i = 0; i < frames.length; i++) if (frames[i].id === id) { frames.splice(i, 1); return; }
  };
  var started = Date.now();
  g.performance = { now: function () { return Date.now() - started; } };

  function log() {
    var parts = [];
    for (var i = 0; i < arguments.length; i++) parts.push(String(arguments[i]));
    h.console(parts.join(' '));
  }
  g.console = { log: log, info: log, warn: log, error: log, debug: log };

  var calls = {}, nextCall = 1, handlers = {};
  function send(name, data, callback) {
    var json;
    try { json = JSON.stringify(data === undefined ? null : data); } catch (e) { json = undefined; }
    var id = nextCall++;
    if (typeof callback === 'function') calls[id] = callback;
    if (!h.send(id, name, typeof json === 'string' ? json : undefined)) delete calls[id];
  }
  g.sdkBridge = {
    send: function (data, callback) { send('', data, callback); },
    callHandler: function (name, data, callback) {
      if (typeof data === 'function' && callback === undefined) { callback = data; data = null; }
      send(String(name), data, callback);
    },
    registerHandler: function (name, fn) { if (typeof fn === 'function') handlers[String(name)] = fn; }
  };

  Object.defineProperty(g, '__lbForget', { value: function (keep) {
    var kept = {}, list = String(keep).split('\n');
    for (var i = 0; i < list.length; i++) kept[list[i]] = true;
    var now = Object.getOwnPropertyNames(g);
    for (var j = 0; j < now.length; j++) if (!kept[now[j]]) { try { delete g[now[j]]; } catch (e) {} }
    timers = {}; calls = {}; handlers = {}; listeners.length = 0; elements = {}; frames = [];
  } });
  Object.defineProperty(g, '__lbDispatch', { value: function (kind, id, payload, name) {
    id = Number(id);
    if (kind === 'timer') {
      var t = timers[id];
      if (!t) return;
      // An interval is set again first: the callback may clear it.
      if (t.every < 0 || !h.timer_set(id, t.every)) delete timers[id];
      t.fn.apply(g, t.args);
    } else if (kind === 'frame') {
      var due = frames, at = Number(payload);
      frames = [];
      for (var f = 0; f < due.length; f++) {
        try { due[f].fn.call(g, at); } catch (e) { h.console('an animation frame failed: ' + e); }
      }
    } else if (kind === 'answer' || kind === 'error') {
      var c = calls[id];
      delete calls[id];
      if (c) c(kind === 'answer' ? payload : { error: payload });
    } else if (kind === 'handler') {
      var fn = handlers[name];
      if (!fn) { h.respond(id, ''); return; }
      var answered = false;
      fn(JSON.parse(payload), function (r) {
        if (answered) return;
        answered = true;
        h.respond(id, typeof r === 'string' ? r : JSON.stringify(r === undefined ? null : r));
      });
    } else if (kind === 'load') {
      var all = listeners.slice();
      if (typeof g.onload === 'function') all.push(g.onload);
      for (var i = 0; i < all.length; i++) {
        try { all[i].call(g); } catch (e) { h.console('a load handler failed: ' + e); }
      }
    }
  } });
})(this);
)JS";

// The prelude with the page's bounds written in.
const std::string& Prelude() {
  // Built once, at the first call, and shared by every engine after that.
  static const std::string prelude = [] {
    std::string text = kPrelude;
    // Plain text replacement, so neither word may appear in the prelude with another meaning, not
    // even inside a longer name. The search goes on from the same place, which ends because digits
    // never contain the name.
    for (const auto& [name, value] : {std::pair<std::string, int>{"MIN_INTERVAL", PageScript::kMinIntervalMs},
                                      {"MAX_FRAMES", PageScript::kMaxAnimationFrames}})
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), std::to_string(value));
    return text;
  }();
  return prelude;
}

// The end of the process: what waits on the script thread is left.
std::atomic<bool> gAbandoned{false};

// Processor time of the calling thread, so waiting is not counted. Two readings can be compared
// only when both were taken on the same thread.
int64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// For measuring gaps only: the steady clock does not jump when the device's date is changed.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Page text for a log line: control bytes as \xNN, cut.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= kMaxLogBytes) {
      out += "...";
      break;
    }
    // The backslash is escaped too, so that a page writing the four characters \x0a itself cannot
    // be mistaken for a real line break in the log.
    if (c < 0x20 || c == 0x7F || c == '\\') {
      // Needs five bytes: backslash, x, two digits and the closing NUL.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string HtmlTitleOf(const std::string& html) { return HtmlTitle(html); }

// The host without scheme and port: an origin ending in `a.b.c:8080` gives `a.b.c`. An origin
// without "://" gives an empty host, which then matches no document.domain.
std::string HostOf(const std::string& url) {
  const std::string origin = PageStorage::OriginOf(url);
  const size_t sep = origin.find("://");
  if (sep == std::string::npos) return {};
  std::string host = origin.substr(sep + 3);
  // A bracketed host holds colons of its own, so it is cut after the bracket and not at the first
  // colon. With no closing bracket, npos + 1 wraps to 0 and the host is empty.
  if (!host.empty() && host[0] == '[') return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

// A rough test, digits and dots or a leading bracket, that serves document.domain: a numeric
// address has no parent domains, though its tail, such as `2.1`, would look like one.
bool IsIpAddress(const std::string& host) {
  if (!host.empty() && host[0] == '[') return true;
  return !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

// Everything one page's scripts need, shared by the PageScript and the jobs queued for it. The
// fields are grouped by the thread that may touch them; outside the atomics and the document under
// its mutex, a field of one group must not be used from the other thread.
struct PageScript::State {
  // Main thread.
  PageScriptClient* client = nullptr;
  std::map<int, int> timers;  // the page's timer id -> the main timers' id
  // Replies still owed to CallHandler's callers, by call number. An entry is taken out before it
  // is called, so a second reply to the same number finds nothing.
  std::map<int, std::function<void(const std::string&)>> handlerCalls;
  int nextHandlerCall = 1;
  // Both.
  std::atomic<bool> closed{false}, stopped{false};
  // The worker.
  std::unique_ptr<ScriptEngine> engine;
  // `html` stays as the page was given: edits are laid over it and `spans` point into it, so
  // replacing it means clearing both.
  std::string url, origin, host, domain, html, title;
  // Grows over the page's whole life, since each new document is built from the original html and
  // all edits so far, not from the last document.
  DocumentEdits edits;
  // Set by a changed title, text or display; Flush builds a new document only when it is set.
  bool dirty = false;
  // Where the page asked to go during the current run. A later request replaces an earlier one.
  std::optional<std::string> navigation;
  bool reload = false;
  // Timers set and not yet run, and the authority on whether one is still wanted: a main timer may
  // have fired already when the page clears it.
  std::set<int> waitingTimers;
  // True from the request until the frame's callbacks start, so at most one request is under way.
  bool frameAsked = false;
  // The log lines of the current second, and those left out.
  int64_t logSecondMs = 0;
  int logLines = 0, logDropped = 0;
  // The processor time timers and frames took in the current second.
  int64_t cpuSecondMs = 0, cpuNs = 0;
  // Keeps the notice about waiting timers to one per second's window.
  bool cpuWaitLogged = false;
  // Bridge messages the page may still send now. Starts full, so a page can send a burst as it
  // loads.
  double tokens = kBridgeBurst;
  // Zero until the first message, which starts the clock.
  int64_t refilledMs = 0;
  // Messages dropped since the last log line about them.
  int dropped = 0;
  int64_t droppedLoggedMs = 0;
  std::map<std::string, std::optional<ElementSpan>> spans;  // of the page's own text, by id
  // The harness (fuzzing): everything on the calling thread, at once.
  bool sync = false;
  // In the harness, timers are noted here and RunPage fires them itself, whatever their delay.
  std::vector<int> syncTimers;
  std::vector<std::pair<int, std::string>> syncAnswers;  // call, error ("" answers)
  std::string syncHtml, syncTitle;
  // The newest document for the owner, handed over once it takes it.
  std::mutex documentMutex;
  // Holds a value exactly while a post to the owner is under way; Flush relies on that to decide
  // whether to post.
  std::optional<std::pair<std::string, std::string>> document;  // html, title
};

namespace {

using State = PageScript::State;
constexpr size_t kMaxMessageBytes = PageScript::kMaxMessageBytes;
constexpr int kMaxTimers = PageScript::kMaxTimers;
constexpr int kBridgeBurst = PageScript::kBridgeBurst;
constexpr int kBridgePerSecond = PageScript::kBridgePerSecond;

// Runs `call` on the main thread if the page is still there. The check is made there and not here,
// because the page may go while the post waits; the destructor clears `client` on that same
// thread.
void Post(const std::shared_ptr<State>& s, std::function<void(State&)> call) {
  Timers::PostToMain([s, call = std::move(call)] {
    if (!s->closed && s->client != nullptr) call(*s);
  });
}

// A line of the log on behalf of a page: at most kMaxLogLinesPerSecond a
// second, then one line with how many were left out.
void PageLog(State& s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Called as a new second opens and from the destructor's job, so the count of a page's last second
// is not lost. It uses Log directly: PageLog would count this line against the page.
void SayLeftOut(State& s) {
  if (s.logDropped > 0)
    Log("page: %d log lines of %s were left out (more than %d a second)", s.logDropped, s.origin.c_str(),
        PageScript::kMaxLogLinesPerSecond);
  s.logDropped = 0;
}

// The second starts with the first line after the previous one ran out, not at a clock's tick.
// Lines over the limit are only counted, and the count is told by the next call that opens a new
// second.
void PageLog(State& s, const char* fmt, ...) {
  const int64_t now = SteadyMs();
  if (now - s.logSecondMs >= 1000) {
    SayLeftOut(s);
    s.logSecondMs = now;
    s.logLines = 0;
  }
  if (s.logLines >= PageScript::kMaxLogLinesPerSecond) {
    ++s.logDropped;
    return;
  }
  ++s.logLines;
  va_list args;
  va_start(args, fmt);
  LogV(fmt, args);
  va_end(args);
}

// Storage writes wait for their gap: one flush is asked of the script
// thread when the next is due (asked again when the main timers lost it).
std::atomic<int64_t> gFlushAskedMs{0};
// Declared ahead because the two call each other: a flush that is not yet due asks for a later
// one, which flushes again.
void FlushStorageLater(int64_t waitMs);

// Writes what may be written now. A result of zero or more is the wait until the next write is
// due; a negative one asks for nothing further.
void FlushStorage() {
  const int64_t wait = PageStorage::FlushDue();
  if (wait >= 0) FlushStorageLater(wait);
}

// Turns the scripts off where there is no usable context. Without an engine it does nothing, so
// the line is logged once.
void Stop(State& s, const char* why) {
  if (!s.engine) return;
  s.engine.reset();
  s.stopped = true;
  Log("page: the scripts of %s are off (%s)", s.origin.c_str(), why);
}

// Deals with the outcome of a run. An error is logged and the page's scripts go on; a run over its
// budget costs the page its engine. Callers must therefore look at `engine` again after this.
void Handle(State& s, const ScriptEngine::Outcome& o, const std::string& what) {
  switch (o.kind) {
    case ScriptEngine::Outcome::kError:
      PageLog(s, "page: %s of %s failed: %s", what.c_str(), s.origin.c_str(), Escaped(o.error).c_str());
      break;
    case ScriptEngine::Outcome::kStopped: {
      // Read before the reset, as the engine that knows its budget is gone afterwards.
      const int budget = s.engine ? s.engine->budgetMs() : ScriptEngine::kDefaultBudgetMs;
      s.engine.reset();
      s.stopped = true;
      Log("page: %s of %s ran past its budget of %d ms and was stopped; its scripts are off", what.c_str(),
          s.origin.c_str(), budget);
      break;
    }
    default: break;
  }
}

// What a run changed reaches the owner once, after the run.
void Flush(const std::shared_ptr<State>& s) {
  // The harness has no owner: the document is kept for its result and a navigation is dropped.
  if (s->sync) {
    if (s->dirty) s->syncHtml = ApplyEdits(s->html, s->edits);
    s->dirty = false;
    s->syncTitle = s->title;
    s->navigation.reset();
    return;
  }
  if (s->dirty) {
    s->dirty = false;
    // Built before the lock is taken, so the main thread is not held up while the edits are
    // applied.
    std::pair<std::string, std::string> document{ApplyEdits(s->html, s->edits), s->title};
    bool post = false;
    {
      std::lock_guard<std::mutex> lock(s->documentMutex);
      // A value in the slot means a post is already on its way and will find the newer document.
      // With three runs before the main thread gets to it, the first posts, the others replace the
      // value, and the owner hears once, with the third.
      post = !s->document.has_value();
      s->document = std::move(document);
    }
    // The owner takes the newest when it comes to it: a page that changes
    // every run keeps one copy waiting, not one a run.
    if (post)
      Post(s, [](State& st) {
        std::optional<std::pair<std::string, std::string>> newest;
        {
          // The lock covers only the taking out; the owner is called after it, so the worker can
          // store the next document meanwhile.
          std::lock_guard<std::mutex> lock(st.documentMutex);
          newest = std::move(st.document);
          // A moved-from optional still counts as holding a value. Without the reset the next
          // Flush would see a post under way and send none.
          st.document.reset();
        }
        if (newest) st.client->OnScriptDocument(newest->first, newest->second);
      });
  }
  if (s->navigation) {
    // Taken out of State, or the next run would ask for the same navigation again.
    std::string url = std::move(*s->navigation);
    const bool reload = s->reload;
    s->navigation.reset();
    s->reload = false;
    Post(s, [url = std::move(url), reload](State& st) { st.client->OnScriptNavigate(url, reload); });
  }
}

// Looks an element up once and remembers the answer, a miss included, which holds because the html
// does not change under a page. The reference points into the map and is good until a later lookup
// empties it.
const std::optional<ElementSpan>& SpanOf(State& s, const std::string& id) {
  static const std::optional<ElementSpan> kNone;
  if (id.empty() || id.size() > 256) return kNone;  // no page names an element so
  auto it = s.spans.find(id);
  if (it != s.spans.end()) return it->second;
  // Ids asked for are few; a page asking for endless new ones gets no
  // more room than this.
  if (s.spans.size() >= 1024) s.spans.clear();
  return s.spans[id] = FindElementById(s.html, id);
}

// A missing argument reads as empty text, so host functions need not check how many they were
// given.
std::string Arg(const std::vector<HostArg>& args, size_t i) { return i < args.size() ? args[i].text : std::string(); }

// Enters the page's JavaScript with four texts in a fixed order: kind, id, payload and name. The
// prelude finds the callback by them. Does nothing once the scripts are off, so callers need no
// check of their own.
void Dispatch(const std::shared_ptr<State>& s, const std::vector<std::string>& args, const char* what) {
  if (!s->engine) return;
  Handle(*s, s->engine->Call("__lbDispatch", args), what);
  Flush(s);
}

// A timer's or a frame's run, counted against the page's second.
void Timed(const std::shared_ptr<State>& s, const std::vector<std::string>& args, const char* what) {
  // Counted after the run, so one long callback may pass the second's allowance; the next one then
  // waits. The time Flush takes to build the document is included.
  const int64_t before = ThreadCpuNs();
  Dispatch(s, args, what);
  s->cpuNs += ThreadCpuNs() - before;
}

// Whether the page's timers and frames have had their processor time of
// this second; if so `retry` runs (on the script thread) when it is over.
bool Postpone(const std::shared_ptr<State>& s, std::function<void(const std::shared_ptr<State>&)> retry) {
  // The window opens at the first timer or frame after the last one ran out.
  const int64_t now = SteadyMs();
  if (now - s->cpuSecondMs >= 1000) {
    s->cpuSecondMs = now;
    s->cpuNs = 0;
    s->cpuWaitLogged = false;
  }
  if (s->cpuNs < int64_t(PageScript::kCpuMsPerSecond) * 1000000) return false;
  // What is left of the window: opened 400 ms ago, the wait is 600 ms.
  const int64_t wait = std::max<int64_t>(1, 1000 - (now - s->cpuSecondMs));
  if (!s->cpuWaitLogged) {
    s->cpuWaitLogged = true;
    PageLog(*s, "page: the timers of %s wait %lld ms (they took %d ms of processor time in this second)",
            s->origin.c_str(), static_cast<long long>(wait), PageScript::kCpuMsPerSecond);
  }
  // Goes by way of the main thread, where the timers live, and back to the worker. Weak references
  // keep a waiting retry from holding a page that has gone. The retry asks Postpone again and may
  // have to wait once more.
  std::weak_ptr<State> weak = s;
  Timers::PostToMain([weak, wait, retry = std::move(retry)] {
    std::shared_ptr<State> st = weak.lock();
    if (!st || st->closed) return;
    Timers::Main().After(wait, [weak, retry] {
      std::shared_ptr<State> later = weak.lock();
      if (!later || later->closed) return;
      Worker().Async([later, retry] {
        if (!gAbandoned) retry(later);
      });
    });
  });
  return true;
}

// On the script thread: a timer of the page is due.
void TimerDue(const std::shared_ptr<State>& s, int id) {
  if (gAbandoned || s->closed || s->waitingTimers.count(id) == 0) return;  // cleared meanwhile
  // While postponed the id stays in `waitingTimers`: the page can still clear the timer, and it
  // still counts towards the limit.
  if (Postpone(s, [id](const std::shared_ptr<State>& st) { TimerDue(st, id); })) return;
  // Before the run, because an interval sets the same id again from inside it; erasing afterwards
  // would lose the interval.
  s->waitingTimers.erase(id);
  Timed(s, {"timer", std::to_string(id), "", ""}, "a timer");
  FlushStorage();
}

// On the script thread: the game drew a frame since the page asked for one.
void FrameDue(const std::shared_ptr<State>& s, int64_t at) {
  if (gAbandoned || s->closed) return;
  if (Postpone(s, [at](const std::shared_ptr<State>& st) { FrameDue(st, at); })) return;
  // Before the run, so that a callback can ask for the next frame. While the frame is postponed
  // the flag stays set, and callbacks added meanwhile join the same run.
  s->frameAsked = false;
  Timed(s, {"frame", "0", std::to_string(at), ""}, "an animation frame");
  FlushStorage();
}

void FlushStorageLater(int64_t waitMs) {
  const int64_t now = SteadyMs(), asked = gFlushAskedMs.load();
  // A flush is already asked for, unless it is so late that it must be lost. Asked at 10,000 ms, a
  // wait of 2,000 holds off further requests until 17,000.
  if (asked != 0 && now - asked < waitMs + 5000) return;
  gFlushAskedMs = now;
  Timers::PostToMain([waitMs] {
    Timers::Main().After(waitMs, [] {
      Worker().Async([] {
        // Cleared first: FlushStorage may ask for another flush and would be turned away by the
        // old mark.
        gFlushAskedMs = 0;
        FlushStorage();
      });
    });
  });
}

// Binds the `__lb_` functions to the page. It must run before the prelude, which collects them and
// deletes their names. The functions hold a bare pointer because State owns the engine they live
// in, and a shared one would keep both alive for good. What leaves the worker's thread takes the
// weak reference.
void DefineHost(const std::shared_ptr<State>& shared) {
  State* s = shared.get();
  std::weak_ptr<State> weak = shared;
  ScriptEngine& e = *s->engine;
  e.Define("__lb_title_get", [s](const std::vector<HostArg>&) { return HostValue::String(s->title); });
  e.Define("__lb_title_set", [s](const std::vector<HostArg>& a) {
    std::string t;
    // The bar reads a NUL as the page does: the replacement character.
    for (char c : Arg(a, 0)) {
      if (c == '\0') AppendUtf8(t, 0xFFFD);
      else t += c;
    }
    if (t.size() > kMaxTitleBytes) CutUtf8(t, kMaxTitleBytes);
    // Setting the same title again does not make a new document.
    if (t != s->title) {
      s->title = std::move(t);
      s->dirty = true;
    }
    return HostValue::Undefined();
  });
  e.Define("__lb_domain_get", [s](const std::vector<HostArg>&) { return HostValue::String(s->domain); });
  e.Define("__lb_domain_set", [s](const std::vector<HostArg>& a) {
    std::string d = Arg(a, 0);
    // Lower case first, as the comparison below is byte by byte.
    for (char& c : d) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string& host = s->host;
    const bool same = !d.empty() && d == host;
    // For the host `play.example.org`, `example.org` passes: it is shorter, ends the host and has
    // a dot before it. `ample.org` fails on the character before it and `org` has no dot. The size
    // test must come before the subtractions, which would wrap below zero.
    const bool parent = !IsIpAddress(host) && d.find('.') != std::string::npos && host.size() > d.size() &&
                        host.compare(host.size() - d.size(), d.size(), d) == 0 && host[host.size() - d.size() - 1] == '.';
    if (!same && !parent) {
      Log("page: a script of %s asked for document.domain \"%s\": refused (not its host or a parent of it)",
          s->origin.c_str(), Escaped(d).c_str());
      return HostValue::Throw("SecurityError", "document.domain may only be this page's host or a parent of it");
    }
    // Only what the page reads back. The next request is again measured against the host, so a
    // page can return to it, and storage stays with the origin.
    s->domain = d;
    return HostValue::Undefined();
  });
  e.Define("__lb_href_get", [s](const std::vector<HostArg>&) { return HostValue::String(s->url); });
  e.Define("__lb_navigate", [s](const std::vector<HostArg>& a) {
    std::string url = Arg(a, 0);
    if (url.empty() || url.size() > kMaxUrlBytes) return HostValue::Undefined();
    // Only noted here; Flush passes it on when the run ends, so the rest of the script still runs.
    s->navigation = std::move(url);
    // A navigation after a reload in the same run replaces it.
    s->reload = false;
    return HostValue::Undefined();
  });
  e.Define("__lb_reload", [s](const std::vector<HostArg>&) {
    // A reload travels as a navigation to the page's own address, with the flag telling the two
    // apart.
    s->navigation = s->url;
    s->reload = true;
    return HostValue::Undefined();
  });
  e.Define("__lb_has", [s](const std::vector<HostArg>& a) { return HostValue::Bool(SpanOf(*s, Arg(a, 0)).has_value()); });
  e.Define("__lb_text_get", [s](const std::vector<HostArg>& a) {
    const std::string id = Arg(a, 0);
    // Text that a script has set is returned as it was kept; otherwise the text is read from the
    // original html.
    auto edit = s->edits.find(id);
    if (edit != s->edits.end() && edit->second.text) return HostValue::String(*edit->second.text);
    const std::optional<ElementSpan>& span = SpanOf(*s, id);
    return HostValue::String(span ? TextOfElement(s->html, *span) : std::string());
  });
  e.Define("__lb_text_set", [s](const std::vector<HostArg>& a) {
    const std::string id = Arg(a, 0);
    if (!SpanOf(*s, id)) return HostValue::Undefined();
    // The limit is on elements, not changes: with 256 edited, those can still be changed, while a
    // first edit of another is ignored. Text and display of one element share an entry.
    if (s->edits.count(id) == 0 && s->edits.size() >= kMaxEditedElements) return HostValue::Undefined();
    std::string t = Arg(a, 1);
    if (t.size() > kMaxMessageBytes) t.resize(kMaxMessageBytes);
    s->edits[id].text = std::move(t);
    s->dirty = true;
    return HostValue::Undefined();
  });
  e.Define("__lb_display_get", [s](const std::vector<HostArg>& a) {
    // Knows only what scripts have set. An element styled by the page itself reads as empty text.
    auto edit = s->edits.find(Arg(a, 0));
    return HostValue::String(edit != s->edits.end() && edit->second.display ? *edit->second.display : std::string());
  });
  e.Define("__lb_display_set", [s](const std::vector<HostArg>& a) {
    const std::string id = Arg(a, 0);
    if (!SpanOf(*s, id)) return HostValue::Undefined();
    if (s->edits.count(id) == 0 && s->edits.size() >= kMaxEditedElements) return HostValue::Undefined();
    std::string v = Arg(a, 1);
    // An overlong value becomes empty instead of being cut into some other word.
    if (v.size() > 32) v.clear();
    s->edits[id].display = std::move(v);
    s->dirty = true;
    return HostValue::Undefined();
  });
  // Logs the refused write and throws inside the page's script, where it can be caught.
  auto refuse = [s](const char* why) {
    PageLog(*s, "page: a local storage write of %s was refused (%s)", s->origin.c_str(), why);
    return HostValue::Throw("QuotaExceededError", why);
  };
  e.Define("__lb_storage_get", [s](const std::vector<HostArg>& a) {
    const std::optional<std::string> v = PageStorage::Get(s->origin, Arg(a, 0));
    // Undefined, not empty text, for a missing key: the prelude turns it into null for getItem,
    // and a stored empty text stays distinct.
    return v ? HostValue::String(*v) : HostValue::Undefined();
  });
  e.Define("__lb_storage_set", [s, refuse](const std::vector<HostArg>& a) {
    switch (PageStorage::Set(s->origin, Arg(a, 0), Arg(a, 1))) {
      case PageStorage::Write::kTooLarge: return refuse("a key or value over the bound");
      case PageStorage::Write::kFull: return refuse("the origin's storage is full");
      case PageStorage::Write::kNoRoom: return refuse("no room for another origin");
      default: return HostValue::Undefined();
    }
  });
  e.Define("__lb_storage_remove", [s](const std::vector<HostArg>& a) {
    PageStorage::Remove(s->origin, Arg(a, 0));
    return HostValue::Undefined();
  });
  e.Define("__lb_storage_clear", [s](const std::vector<HostArg>&) {
    PageStorage::Clear(s->origin);
    return HostValue::Undefined();
  });
  // Keys one by one, as they were stored (a key need not be UTF-8).
  e.Define("__lb_storage_count", [s](const std::vector<HostArg>&) {
    return HostValue::Number(static_cast<double>(PageStorage::Keys(s->origin).size()));
  });
  e.Define("__lb_storage_key", [s](const std::vector<HostArg>& a) {
    const std::vector<std::string> keys = PageStorage::Keys(s->origin);
    const double i = a.empty() ? -1 : a[0].number;
    // Written so that NaN is refused too, and before the cast, which needs a number in range.
    if (!(i >= 0) || i >= static_cast<double>(keys.size())) return HostValue::Undefined();
    return HostValue::String(keys[static_cast<size_t>(i)]);
  });
  e.Define("__lb_console", [s](const std::vector<HostArg>& a) {
    // Passed as an argument and not as the format, so percent signs in the page's text mean
    // nothing.
    PageLog(*s, "page: console of %s: %s", s->origin.c_str(), Escaped(Arg(a, 0)).c_str());
    return HostValue::Undefined();
  });
  e.Define("__lb_timer_set", [s, weak](const std::vector<HostArg>& a) {
    const int id = a.empty() ? 0 : static_cast<int>(a[0].number);
    // An interval being set again has room: TimerDue has just taken its id out, and the prelude
    // sets it before calling the page's function. On a refusal setTimeout and setInterval return
    // 0.
    if (static_cast<int>(s->waitingTimers.size()) >= kMaxTimers) {
      PageLog(*s, "page: a timer of %s was refused (%d are waiting)", s->origin.c_str(), kMaxTimers);
      return HostValue::Bool(false);
    }
    double ms = a.size() > 1 && a[1].isNumber ? a[1].number : 0;
    // Catches NaN as well as negative delays.
    if (!(ms >= 0)) ms = 0;
    const int64_t delay = ms > static_cast<double>(kLongestTimerMs) ? kLongestTimerMs : static_cast<int64_t>(ms);
    // Entered on the worker before the main timer exists, so a clear later in the same script
    // already finds it.
    s->waitingTimers.insert(id);
    if (s->sync) {
      s->syncTimers.push_back(id);
      return HostValue::Bool(true);
    }
    Timers::PostToMain([weak, id, delay] {
      std::shared_ptr<State> st = weak.lock();
      if (!st || st->closed) return;
      // The main timers' id is kept so that a clear or the destructor can cancel it.
      st->timers[id] = Timers::Main().After(delay, [weak, id] {
        std::shared_ptr<State> fired = weak.lock();
        if (!fired || fired->closed) return;
        fired->timers.erase(id);
        Worker().Async([fired, id] { TimerDue(fired, id); });
      });
    });
    return HostValue::Bool(true);
  });
  e.Define("__lb_timer_clear", [s, weak](const std::vector<HostArg>& a) {
    const int id = a.empty() ? 0 : static_cast<int>(a[0].number);
    // Taking the id out is enough to stop the callback, since TimerDue checks for it. The post
    // below only frees the main timer. An id that has run or was never set has nothing to cancel.
    if (s->waitingTimers.erase(id) == 0 || s->sync) return HostValue::Undefined();
    Timers::PostToMain([weak, id] {
      std::shared_ptr<State> st = weak.lock();
      if (!st) return;
      auto it = st->timers.find(id);
      if (it == st->timers.end()) return;
      Timers::Main().Cancel(it->second);
      st->timers.erase(it);
    });
    return HostValue::Undefined();
  });
  e.Define("__lb_send", [s, weak](const std::vector<HostArg>& a) {
    const int call = a.empty() ? 0 : static_cast<int>(a[0].number);
    const int64_t now = SteadyMs();
    if (s->refilledMs == 0) s->refilledMs = now;
    // Refills by the time passed, up to the burst. Fractions are kept, so short gaps add up: at 20
    // a second, for example, a gap of 25 ms adds half a message.
    s->tokens = std::min<double>(kBridgeBurst, s->tokens + (now - s->refilledMs) * kBridgePerSecond / 1000.0);
    s->refilledMs = now;
    // The prelude forgets the callback when this returns false, so the page hears nothing of a
    // dropped message.
    if (s->tokens < 1) {
      ++s->dropped;
      if (now - s->droppedLoggedMs >= 1000) {
        PageLog(*s, "page: %d bridge messages of %s dropped (more than %d a second)", s->dropped, s->origin.c_str(),
                kBridgePerSecond);
        s->dropped = 0;
        s->droppedLoggedMs = now;
      }
      return HostValue::Bool(false);
    }
    s->tokens -= 1;
    const std::string handler = Arg(a, 1);
    const bool isText = a.size() > 2 && a[2].isString;
    const std::string data = Arg(a, 2);
    std::string error;
    // The size first: a large message is never parsed.
    if (handler.size() > 64) error = "the handler name is too long";
    else if (data.size() > kMaxMessageBytes) error = "the message is too large";
    else if (!isText || ParseJson(data).is_discarded()) error = "the message is not valid data";
    if (s->sync) {
      if (s->syncAnswers.size() < 64) s->syncAnswers.emplace_back(call, error);
      return HostValue::Bool(true);
    }
    if (!error.empty()) {
      PageLog(*s, "page: a bridge message of %s was refused (%s)", s->origin.c_str(), error.c_str());
      std::shared_ptr<State> st = weak.lock();
      // A refused message is still answered, by a job of its own: the callback runs after the
      // current script, as with a real answer, and not in the middle of send.
      Worker().Async([st, call, error] { if (st) Dispatch(st, {"error", std::to_string(call), error, ""}, "a bridge answer"); });
      return HostValue::Bool(true);
    }
    // The owner replies through Answer with the same call number.
    Post(weak.lock(), [call, handler, data](State& st) { st.client->OnScriptMessage(call, handler, data); });
    return HostValue::Bool(true);
  });
  e.Define("__lb_frame_request", [s, weak](const std::vector<HostArg>&) {
    // Callbacks added before the frame comes share the one request.
    if (s->frameAsked) return HostValue::Undefined();
    s->frameAsked = true;
    if (s->sync) return HostValue::Undefined();
    // The frame after the one under way: the main timers run once a frame.
    Timers::PostToMain([weak] {
      std::shared_ptr<State> st = weak.lock();
      if (!st || st->closed) return;
      // Read on the main thread and handed to every callback of this frame, so they agree on the
      // time.
      const int64_t at = Timers::Main().Now();
      Worker().Async([st, at] { FrameDue(st, at); });
    });
    return HostValue::Undefined();
  });
  e.Define("__lb_respond", [s, weak](const std::vector<HostArg>& a) {
    if (s->sync) return HostValue::Undefined();
    const int call = a.empty() ? 0 : static_cast<int>(a[0].number);
    std::string text = Arg(a, 1);
    if (text.size() > kMaxMessageBytes) text.resize(kMaxMessageBytes);
    Timers::PostToMain([weak, call, text] {
      std::shared_ptr<State> st = weak.lock();
      if (!st || st->closed) return;
      auto it = st->handlerCalls.find(call);
      if (it == st->handlerCalls.end()) return;
      // Moved out and erased before it is called, because the callee may change the map by calling
      // another handler.
      auto done = std::move(it->second);
      st->handlerCalls.erase(it);
      if (done) done(text);
    });
    return HostValue::Undefined();
  });
}

}  // namespace

// Fills State before the first job is queued, so the worker sees it complete. The engine itself is
// made on the worker, where it is used and destroyed.
PageScript::PageScript(PageScriptClient* client, const std::string& url, const std::string& html,
                       const std::string& title)
    : state_(std::make_shared<State>()) {
  state_->client = client;
  state_->url = url;
  state_->origin = PageStorage::OriginOf(url);
  state_->host = HostOf(url);
  state_->domain = state_->host;
  state_->html = html;
  state_->title = title;
  // Made even when the page is already gone: what was asked of it before
  // it went (a token written into its storage as it closes) still runs,
  // and the destructor's reset, queued after, ends it.
  PageStorage::Hold(state_->origin);
  Worker().Async([s = state_] {
    s->engine = std::make_unique<ScriptEngine>();
    // From here on the page has no engine, and later jobs find that out for themselves.
    if (!s->engine->Alive()) return Stop(*s, "no context");
    DefineHost(s);
    Handle(*s, s->engine->Run(Prelude(), "prelude"), "the object model");
    // Asked again because the prelude's run may itself have used up the context.
    if (s->engine && !s->engine->Alive()) Stop(*s, "no context");
  });
}

// Must run on the main thread, like the other users of `client` and the timers. `closed` is set
// first, so that jobs already queued see it when their turn comes. Replies still owed to
// CallHandler are dropped without a call.
PageScript::~PageScript() {
  state_->closed = true;
  state_->client = nullptr;
  for (const auto& [id, timer] : state_->timers) Timers::Main().Cancel(timer);
  state_->timers.clear();
  state_->handlerCalls.clear();
  // The context goes on the thread it was made on, after what is queued;
  // what the page stored reaches its file.
  Worker().Async([s = state_] {
    // Releases what the constructor's Hold took, once the engine that could still write is gone.
    s->engine.reset();
    SayLeftOut(*s);
    PageStorage::Release(s->origin);
  });
}

void PageScript::Run(std::vector<Source> sources) {
  Worker().Async([s = state_, sources = std::move(sources)] {
    // A page that went before its scripts' turn does not run them.
    if (s->closed || gAbandoned) return;
    // In the order given. A source that fails does not keep the next from running; one that is
    // stopped for its budget does. Each is flushed by itself, so its changes can show before the
    // next has finished.
    for (const Source& source : sources) {
      if (!s->engine) break;
      Handle(*s, s->engine->Run(source.text, source.name), source.name);
      Flush(s);
    }
    // Comes after the last source, so listeners added by any of them are called, and also when
    // there are no sources.
    Dispatch(s, {"load", "0", "", ""}, "a load handler");
    FlushStorage();
  });
}

// Not skipped for a closed page, unlike Run, so a last write into storage is still made. `done`
// goes through Post, though, and is not called once the page has gone.
void PageScript::Evaluate(const std::string& code, std::function<void(const std::string&)> done) {
  Worker().Async([s = state_, code, done = std::move(done)] {
    // Stays empty when the code fails, is stopped or cannot run; the caller cannot tell that from
    // an empty result.
    std::string result;
    if (s->engine) {
      const ScriptEngine::Outcome o = s->engine->Run(code, "evaluation");
      Handle(*s, o, "an evaluation");
      if (o.kind == ScriptEngine::Outcome::kDone) result = o.result;
      Flush(s);
      FlushStorage();
    } else {
      Log("page: an evaluation in %s was not run (its scripts are off)", s->origin.c_str());
    }
    if (done) Post(s, [done, result](State&) { done(result); });
  });
}

// Ends a call that reached the owner by OnScriptMessage. The page's callback gets the text itself,
// or an object with an `error` field. The prelude forgets the callback before calling it, so a
// second answer to the same number does nothing.
void PageScript::Answer(int call, const std::string& text, bool error) {
  Worker().Async([s = state_, call, text, error] {
    if (s->closed || gAbandoned) return;
    Dispatch(s, {error ? "error" : "answer", std::to_string(call), text, ""}, "a bridge answer");
    FlushStorage();
  });
}

// Calls a function the page registered by name. Data that is too large or cannot be parsed arrives
// as null. `done` gets empty text when the scripts are off or no such handler exists; if the
// handler never replies, it is not called.
void PageScript::CallHandler(const std::string& name, const std::string& data,
                             std::function<void(const std::string&)> done) {
  const int call = state_->nextHandlerCall++;
  // Kept in State and not sent along with the job, because it has to be called on the main thread.
  state_->handlerCalls[call] = std::move(done);
  // The size first: a large message is never parsed.
  const std::string json =
      data.size() > kMaxMessageBytes || ParseJson(data).is_discarded() ? std::string("null") : data;
  Worker().Async([s = state_, call, name, json] {
    if (!s->engine) {
      Timers::PostToMain([s, call] {
        // Needs no check of `closed`: the destructor empties the map, so nothing is found.
        auto it = s->handlerCalls.find(call);
        if (it == s->handlerCalls.end()) return;
        auto d = std::move(it->second);
        s->handlerCalls.erase(it);
        if (d) d(std::string());
      });
      return;
    }
    if (s->closed || gAbandoned) return;
    Dispatch(s, {"handler", std::to_string(call), json, name}, "a page handler");
    FlushStorage();
  });
}

// May turn true some time after the call that caused it, as the runs happen on the worker.
bool PageScript::Stopped() const { return state_->stopped; }

void PageScript::AbandonAll() {
  // Set before the flush is queued: jobs ahead of it that check the flag return at once, and the
  // storage is written without waiting for their scripts.
  gAbandoned = true;
  Worker().Async([] { PageStorage::FlushAll(); });
}

void PageScript::DrainForTesting() { Worker().Drain(); }

void PageScript::ResumeForTesting() { gAbandoned = false; }

PageScriptHarness::PageScriptHarness(int budgetMs, size_t heapBytes) : budgetMs_(budgetMs), heapBytes_(heapBytes) {}

PageScriptHarness::~PageScriptHarness() = default;

PageScriptHarness::Result PageScriptHarness::RunPage(const std::string& url, const std::string& html,
                                                     const std::vector<PageScript::Source>& sources) {
  Result result;
  std::shared_ptr<State>& s = state_;
  // A context serves up to kReuse pages, which saves building the prelude each time. A stopped
  // page has lost its engine, so the next one begins with a new State.
  if (!s || !s->engine || uses_ >= kReuse) {
    s = std::make_shared<State>();
    s->sync = true;
    uses_ = 0;
    s->engine = std::make_unique<ScriptEngine>(heapBytes_, budgetMs_);
    if (s->engine->Alive()) {
      DefineHost(s);
      Handle(*s, s->engine->Run(Prelude(), "prelude"), "the object model");
      // What the prelude left on the global object is all a page starts with.
      if (s->engine) {
        // Includes `__lbDispatch` and `__lbForget`, which are not enumerable but are own
        // properties. The names are joined by line breaks because `__lbForget` splits its list
        // there.
        const ScriptEngine::Outcome names = s->engine->Run("Object.getOwnPropertyNames(this).join('\\n')", "names");
        globals_ = names.result;
      }
    }
  }
  ++uses_;
  result.title = HtmlTitleOf(html);
  if (!s->engine) {
    result.stopped = true;
    return result;
  }
  // The host functions read State at each call, so changing its fields turns the same functions
  // over to the new page.
  s->url = url;
  s->origin = PageStorage::OriginOf(url);
  s->host = HostOf(url);
  s->domain = s->host;
  s->html = html;
  s->title = result.title;
  s->edits.clear();
  s->spans.clear();
  s->waitingTimers.clear();
  s->syncTimers.clear();
  s->syncAnswers.clear();
  // The result when no script changes anything.
  s->syncHtml = html;
  s->syncTitle = s->title;
  s->dirty = false;
  for (const PageScript::Source& source : sources) {
    if (!s->engine) break;
    Handle(*s, s->engine->Run(source.text, source.name), source.name);
    Flush(s);
  }
  Dispatch(s, {"load", "0", "", ""}, "a load handler");
  // Timers fire and messages are answered at once, a bounded number.
  for (int round = 0; round < 4 && s->engine && (!s->syncTimers.empty() || !s->syncAnswers.empty() || s->frameAsked);
       ++round) {
    if (s->frameAsked) {
      // Cleared first, so a frame asked for by a callback belongs to the next round.
      s->frameAsked = false;
      Dispatch(s, {"frame", "0", "0", ""}, "an animation frame");
    }
    // Taken out before anything is fired: what the callbacks add goes into the next round. A timer
    // that sets itself again thus runs at most four times, once a round.
    std::vector<int> timers = std::move(s->syncTimers);
    std::vector<std::pair<int, std::string>> answers = std::move(s->syncAnswers);
    // A moved-from vector has no promised content, so it is emptied outright.
    s->syncTimers.clear();
    s->syncAnswers.clear();
    for (size_t i = 0; i < timers.size() && i < 16 && s->engine; ++i) {
      // A clear in the harness only takes the id out of `waitingTimers`, leaving it in this list;
      // such timers are skipped here.
      if (s->waitingTimers.erase(timers[i]) == 0) continue;
      Dispatch(s, {"timer", std::to_string(timers[i]), "", ""}, "a timer");
    }
    for (size_t i = 0; i < answers.size() && i < 16 && s->engine; ++i) {
      const auto& [call, error] = answers[i];
      Dispatch(s, {error.empty() ? "answer" : "error", std::to_string(call), error.empty() ? "Right back atcha" : error, ""},
               "a bridge answer");
    }
  }
  if (s->engine) Dispatch(s, {"handler", "1", "{\"n\":1}", "fromHost"}, "a page handler");
  // The next page starts from the prelude's globals only (the handler may
  // have been the run that was stopped).
  if (s->engine) Handle(*s, s->engine->Call("__lbForget", {globals_}), "forgetting a page");
  // What the page made is freed now, not during a later page's run: each
  // page leaves the context as it found it.
  if (s->engine) s->engine->CollectGarbage();
  result.html = s->syncHtml;
  result.title = s->syncTitle;
  // Covers a stop at any point above, the handler's call and the clearing up included.
  result.stopped = !s->engine;
  return result;
}

}  // namespace lb::page
