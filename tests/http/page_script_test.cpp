// Pages' scripts through the platform web view and the page view, on
// fixture pages a peer serves: the title a script sets reaches the bar,
// elements it changes are laid out again, local storage lasts and is kept
// per origin and bounded, timers run on the game's clock, the bridge
// reaches the owner's handlers, and scripts that loop, recurse, grow,
// throw or flood are stopped or refused while the page stays usable.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "http_peer.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/page/page_engine.h"
#include "platform/page/page_loader.h"
#include "platform/page/page_script.h"
#include "platform/page/page_storage.h"
#include "platform/page/script_engine.h"
#include "platform/paths.h"
#include "platform/serial_queue.h"
#include "platform/timers.h"
#include "platform/web_view.h"
#include "support/busy_loop.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using lb::page::PageStorage;
using lb::page::ScriptEngine;

double OwnCpuSeconds();

// Pumps the main loop until `done` holds or the bound runs out. What is
// waited for is the page's own work (its layout, its scripts), so the
// bound is the processor time the process spends, which a busy machine or
// a slower build stretches on the wall clock without changing; the wall
// clock only ends a wait whose process hardly gets the processor (or has
// nothing left to do: a wait that fails), at four times the bound.
bool PumpUntil(const std::function<bool()>& done, int boundMs = 15000) {
  const double cpuEnd = OwnCpuSeconds() + boundMs / 1000.0;
  const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(4 * int64_t{boundMs});
  while (!done()) {
    if (OwnCpuSeconds() > cpuEnd || std::chrono::steady_clock::now() > wallEnd) return false;
    lb::http::Pump();
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Lets the page's runs given so far finish and their outcomes arrive.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    lb::page::PageScript::DrainForTesting();
    lb::Timers::Main().Run();
  }
}

std::string PageText(const lb::page::PageView& page) {
  std::string all;
  if (auto layout = page.layout())
    for (const auto& item : layout->items)
      if (item.kind == lb::page::PaintItem::kText) all += item.text + " ";
  return all;
}

// What a page window may hold on top of the process, whatever its page
// does (docs/SDK.md): its text and a few copies of it, the layout drawn
// and the one being made (most of it: a page of the largest size takes
// well over a hundred megabytes while it is laid out), its script context.
constexpr size_t kWindowHeapBound = 256u << 20;

// A bad script on a page with a link, then a script that sets the title.
struct BadScript {
  const char* name;
  const char* script;
  const char* logged;
  bool nextRuns;      // the page's next script still runs
  std::string body = {};  // markup after the page's link and lines
};

const BadScript kLoop{"loop", "for (;;) {}", "ran past its budget", false};
const BadScript kGrowth{"growth", "var s = 'x', keep = []; for (;;) { s = s + s; keep.push(s); }", "alloc failed",
                        true};

int64_t ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The busy loop a case runs beside, if any: its threads are not the page's.
lbtest::BusyLoop* g_busy = nullptr;

// The processor time of the whole process but the busy loop's: what a bad
// page cost, however busy the machine is (the loop is read first, so the
// difference never counts less than the page took).
double OwnCpuSeconds() {
  const double loop = g_busy != nullptr ? g_busy->CpuSeconds() : 0;
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9 - loop;
}

class PageScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDataDir = lb::DataDir();
    lb::SetDataDir(data.path());
    PageStorage::ForgetLoaded();
    for (lbtest::HttpPeer* peer : {&peer, &other}) {
      peer->server().Get(R"(/page/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto it = pages.find(req.matches[1]);
        res.set_content(it == pages.end() ? std::string("<title>none</title>") : it->second, "text/html");
      });
      peer->server().Get("/lib.js", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("var fromLib = 'linked';", "application/javascript");
      });
      ASSERT_TRUE(peer->Start());
    }
    MakeLoader();
  }
  void MakeLoader() {
    loader = std::make_unique<lb::page::PageLoader>(lb::OverlayRect{0, 0, 480, 300});
    loader->shouldStart = [this](const std::string& url, lb::WebNavigation type) {
      asked.push_back(url);
      types.push_back(type);
      return true;
    };
    loader->onFinish = [this] { ++finished; };
    loader->onChange = [this] { ++changed; };
    loader->web().bridge().SetDefaultHandler([this](const std::string& data) {
      messages.push_back(data);
      return std::string("Right back");
    });
  }
  void TearDown() override {
    // A test's clock reads its own locals, gone by now.
    lb::Timers::Main().SetClock(nullptr);
    loader.reset();
    Settle();
    PageStorage::ForgetLoaded();
    lb::SetDataDir(previousDataDir);
  }

  // Loads a page and waits until it is shown (a layout of its own, not the
  // last page's that stays until then); with `run`, until its scripts have
  // run and what they changed is laid out too. Without, its first layout is
  // enough: a page changed every frame always has its next layout waiting
  // out the re-layout gap, so waiting for a quiet moment would time the
  // test by luck.
  void Open(const std::string& name, lbtest::HttpPeer* from = nullptr, bool run = true) {
    const int before = finished;
    const std::shared_ptr<const lb::page::PageLayout> last = loader->page().layout();
    loader->Load((from != nullptr ? *from : peer).Url("/page/" + name));
    ASSERT_TRUE(PumpUntil([&] {
      return finished > before && loader->page().layout() != nullptr && loader->page().layout() != last;
    }));
    if (!run) return;
    Settle();
    ASSERT_TRUE(PumpUntil([&] { return !loader->page().IsLayingOut(); }));
  }

  std::string Title() { return loader->web().Title(); }

  // Opens the page of a bad script: it is shown and usable while (or after)
  // its scripts run, the line `logged` is written, the next script runs or
  // not, and the page spent little processor time, whatever the wall clock
  // says.
  void CheckBadScript(const BadScript& c, lbtest::BusyLoop* busy = nullptr) {
    SCOPED_TRACE(c.name);
    std::string tall = "<title>bad</title><p><a href='/page/next'>next page</a></p>";
    for (int i = 0; i < 40; ++i) tall += "<p>line " + std::to_string(i) + "</p>";
    pages[c.name] = tall + c.body + "<script>" + c.script + "</script><script>document.title = 'next ran';</script>";
    messages.clear();
    // A failed assertion on the way returns with the output still captured:
    // it is printed then, the failure's own message with it.
    struct Capture {
      bool taken = false;
      Capture() { testing::internal::CaptureStdout(); }
      std::string Take() {
        taken = true;
        return testing::internal::GetCapturedStdout();
      }
      ~Capture() {
        if (!taken) std::fputs(testing::internal::GetCapturedStdout().c_str(), stderr);
      }
    } capture;
    const auto start = std::chrono::steady_clock::now();
    const lbtest::ScopedValue<lbtest::BusyLoop*> loop(g_busy, busy);
    const double cpuStart = OwnCpuSeconds();
    Open(c.name, nullptr, false);
    loader->page().ScrollBy(200);
    EXPECT_GT(loader->page().offsetY(), 0);
    loader->page().ScrollTo(0);
    const size_t before = asked.size();
    const auto& links = loader->page().layout()->links;
    ASSERT_FALSE(links.empty());
    loader->page().Tap(links[0].box.x + 2, links[0].box.y + 2);
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_EQ(asked.back(), peer.Url("/page/next"));
    loader->web().Stop();
    const double cpuAtStop = OwnCpuSeconds() - cpuStart;
    Settle();
    // Every run has finished: what it changed is on its way to the main
    // loop, or nothing is.
    PumpUntil([&] { return Title() == "next ran"; }, c.nextRuns ? 15000 : 300);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = OwnCpuSeconds() - cpuStart;
    const std::string out = capture.Take();
    EXPECT_NE(out.find(c.logged), std::string::npos) << out;
    EXPECT_EQ(Title() == "next ran", c.nextRuns) << out;
    // A budget of a quarter second: the page, its layout and the peers
    // take a little more, never seconds (a page changed every frame is laid
    // out a few times a second, not every frame).
    EXPECT_LT(cpu, 3.0) << "wall clock " << seconds << " s, at the stop " << cpuAtStop << " s";
    std::printf("%s: %.2f s of processor time in %.1f s\n", c.name, cpu, seconds);
    // The bridge's rate: its burst, then its refill for as long as the
    // case took (a slow machine's page sends for longer).
    const double allowed =
        lb::page::PageScript::kBridgeBurst + lb::page::PageScript::kBridgePerSecond * seconds + 2;
    EXPECT_LE(static_cast<double>(messages.size()), allowed);
  }

  lbtest::TempDir data;
  std::string previousDataDir;
  lbtest::HttpPeer peer, other;
  std::map<std::string, std::string> pages;
  std::unique_ptr<lb::page::PageLoader> loader;
  std::vector<std::string> asked, messages;
  std::vector<lb::WebNavigation> types;
  int finished = 0, changed = 0;
};

TEST_F(PageScripts, WhatAScriptChangesReachesTheTitleAndTheLaidOutPage) {
  pages["doc"] = "<title>Before</title><p id='out'>waiting</p><p id='gone'>hidden soon</p>"
                 "<script src='/lib.js'></script>"
                 "<script>document.title = 'After ' + fromLib;"
                 "document.getElementById('out').textContent = 'done <b>' + (document.getElementById('none') === null);"
                 "document.getElementById('gone').style.display = 'none';</script>";
  Open("doc");
  ASSERT_TRUE(PumpUntil([&] {
    Settle();
    return Title() != "Before" && !loader->page().IsLayingOut();
  }));
  EXPECT_EQ(Title(), "After linked") << "the linked script ran before the inline one";
  EXPECT_GE(changed, 1);
  const std::string text = PageText(loader->page());
  EXPECT_NE(text.find("done <b>true"), std::string::npos) << text;
  EXPECT_EQ(text.find("waiting"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;

  std::string answer;
  loader->web().EvaluateScript("document.title + '/' + document.getElementById('out').textContent",
                               [&](const std::string& r) { answer = r; });
  ASSERT_TRUE(PumpUntil([&] { return !answer.empty(); }));
  EXPECT_EQ(answer, "After linked/done <b>true");
}

TEST_F(PageScripts, LocalStorageLastsAcrossReloadsAndRestartsApartPerOriginAndBounded) {
  pages["count"] =
      "<title>-</title><p id='q'>none</p><script>"
      "var n = Number(localStorage.getItem('count') || 0) + 1; localStorage['count'] = String(n);"
      "document.title = 'count ' + n + ' keys ' + localStorage.length;"
      "var refused = [];"
      "try { localStorage.big = new Array(PageStorage_kMaxValue + 2).join('x'); } catch (e) { refused.push(e.name); }"
      "try { localStorage.setItem(new Array(PageStorage_kMaxKey + 2).join('k'), '1'); } catch (e) { refused.push(e.name); }"
      "document.getElementById('q').textContent = refused.join(',');</script>";
  std::string& page = pages["count"];
  for (auto [name, value] : {std::pair<std::string, size_t>{"PageStorage_kMaxValue", PageStorage::kMaxValueBytes},
                             {"PageStorage_kMaxKey", PageStorage::kMaxKeyBytes}})
    page.replace(page.find(name), name.size(), std::to_string(value));
  Open("count");
  EXPECT_EQ(Title(), "count 1 keys 1");
  EXPECT_NE(PageText(loader->page()).find("QuotaExceededError,QuotaExceededError"), std::string::npos);
  Open("count");
  EXPECT_EQ(Title(), "count 2 keys 1") << "a reload reads what the page wrote";
  PageStorage::ForgetLoaded();  // as after a restart: only the file is left
  Open("count");
  EXPECT_EQ(Title(), "count 3 keys 1");
  Open("count", &other);
  EXPECT_EQ(Title(), "count 1 keys 1") << "another origin has its own storage";
  EXPECT_EQ(PageStorage::Get(PageStorage::OriginOf(peer.Url("/")), "count"), "3");
}

// The timers page authors expect: an interval runs until it is cleared
// (inside its own callback too), animation frames come with the game's
// frames and their time, and a page that reloads itself is asked again
// as a reload that adds no step back.
TEST_F(PageScripts, IntervalsAnimationFramesAndReloadsWork) {
  pages["timers"] =
      "<title>-</title><script>"
      "var ticks = 0, frames = 0, stamps = [];"
      "var iv = setInterval(function (what) { if (++ticks === 3) { clearInterval(iv);"
      "  document.title = what + ' ' + ticks + ' frames ' + frames; } }, 20, 'ticks');"
      "function f(t) { frames++; stamps.push(typeof t); if (frames < 3) requestAnimationFrame(f); }"
      "requestAnimationFrame(f); var gone = requestAnimationFrame(function () { frames = -100; });"
      "cancelAnimationFrame(gone);"
      "</script>";
  Open("timers");
  ASSERT_TRUE(PumpUntil([&] {
    Settle();
    return Title() != "-";
  }));
  EXPECT_EQ(Title(), "ticks 3 frames 3");
  PumpUntil([] { return false; }, 200);
  Settle();
  std::string answer;
  loader->web().EvaluateScript("ticks + ' ' + frames + ' ' + stamps.join(',')", [&](const std::string& r) { answer = r; });
  ASSERT_TRUE(PumpUntil([&] { return !answer.empty(); }));
  EXPECT_EQ(answer, "3 3 number,number,number") << "a cleared interval stays cleared";

  pages["again"] = "<title>-</title><script>var n = Number(localStorage.getItem('loads') || 0) + 1;"
                   "localStorage.setItem('loads', String(n)); document.title = 'load ' + n;"
                   "if (n < 3) location.reload();</script>";
  asked.clear();
  types.clear();
  Open("again");
  ASSERT_TRUE(PumpUntil([&] {
    Settle();
    return Title() == "load 3";
  }));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], peer.Url("/page/again"));
  EXPECT_EQ(types[1], lb::WebNavigation::kReload);
  EXPECT_EQ(types[2], lb::WebNavigation::kReload);
  EXPECT_TRUE(loader->web().CanGoBack()) << "the page before (timers)";
  loader->web().GoBack();
  ASSERT_TRUE(PumpUntil([&] { return Title() != "load 3"; }));
  EXPECT_FALSE(loader->web().CanGoBack()) << "the reloads added no steps";
}

// Local storage keeps whatever a page gave it, lone surrogates and NUL
// and "../" included, in its own files only; writes are gathered (a page
// writing without pause rewrites its file a few times a second at most,
// and the newest is what is read); a new origin past the bound takes the
// place of the one used longest ago, never of one a page holds.
TEST_F(PageScripts, StorageKeepsAnyTextGathersWritesAndMakesRoomByTheOldest) {
  pages["odd"] = "<title>-</title><script>"
                 "if (localStorage.getItem('\\uD800') === null) {"
                 "  localStorage.setItem('\\uD800', 'x\\uDC00y'); localStorage.setItem('a\\u0000b', '\\u0000');"
                 "  localStorage.setItem('../../escape', 'k'); document.title = 'written';"
                 "} else {"
                 "  document.title = (localStorage.getItem('\\uD800') === 'x\\uDC00y') + ' ' +"
                 "    (localStorage.getItem('a\\u0000b') === '\\u0000') + ' ' + localStorage.length + ' ' +"
                 "    (localStorage.key(0) + localStorage.key(1) + localStorage.key(2)).length;"
                 "}</script>";
  Open("odd");
  ASSERT_EQ(Title(), "written");
  PageStorage::ForgetLoaded();  // a restart: only the files are left
  Open("odd");
  EXPECT_EQ(Title(), "true true 3 16") << "every text as it was written";
  // Nothing outside the storage folder, and no file named by a key.
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(entry.path().parent_path().filename(), "LocalStorage") << entry.path();
  }
  EXPECT_EQ(files, 1u);
  const std::string origin = PageStorage::OriginOf(peer.Url("/"));
  EXPECT_EQ(PageStorage::Set(origin, std::string(1u << 20, 'k'), "v"), PageStorage::Write::kTooLarge);

  // Gathered: a burst of writes is one or two files, the newest kept.
  const uint64_t before = PageStorage::FileWrites();
  for (int i = 0; i < 200; ++i) PageStorage::Set(origin, "burst", std::to_string(i));
  EXPECT_LE(PageStorage::FileWrites() - before, 2u);
  PageStorage::ForgetLoaded();
  EXPECT_EQ(PageStorage::Get(origin, "burst"), "199");

  // The bound of origins: the oldest goes, unless a page holds it.
  const auto site = [](int i) { return "http://site" + std::to_string(i) + ".test"; };
  // The page's origin and 63 more: the bound.
  for (int i = 0; i + 1 < static_cast<int>(PageStorage::kMaxOrigins); ++i)
    ASSERT_EQ(PageStorage::Set(site(i), "k", "v"), PageStorage::Write::kDone) << i;
  PageStorage::ForgetLoaded();  // earlier runs' files, ordered by when they were written
  PageStorage::Hold(origin);    // the oldest of all, in use
  EXPECT_EQ(PageStorage::Set(site(1000), "k", "v"), PageStorage::Write::kDone);
  EXPECT_EQ(PageStorage::Get(origin, "burst"), "199") << "held: never evicted";
  EXPECT_EQ(PageStorage::Get(site(0), "k"), std::nullopt) << "the oldest not held went";
  EXPECT_EQ(PageStorage::Get(site(1), "k"), "v");
  EXPECT_EQ(PageStorage::Get(site(1000), "k"), "v");
  PageStorage::Release(origin);
  // Every other origin held: no room, nothing dropped.
  for (int i = 1; i < static_cast<int>(PageStorage::kMaxOrigins) - 1; ++i) PageStorage::Hold(site(i));
  PageStorage::Hold(site(1000));
  PageStorage::Hold(origin);
  EXPECT_EQ(PageStorage::Set(site(2000), "k", "v"), PageStorage::Write::kNoRoom);
  for (int i = 1; i < static_cast<int>(PageStorage::kMaxOrigins) - 1; ++i) PageStorage::Release(site(i));
  PageStorage::Release(site(1000));
  PageStorage::Release(origin);
}

// A hidden page that hands a value to its site's storage is often dropped
// the moment it loads, before the script thread has got to it.
TEST_F(PageScripts, AnEvaluationAskedBeforeThePageIsDroppedStillRuns) {
  const std::string url = peer.Url("/page/handed");
  {
    // Holds the script thread, so the next page is dropped before its
    // context is made.
    lb::page::PageScript busy(nullptr, url, "<title>busy</title>", "busy");
    busy.Evaluate("var t = Date.now(); while (Date.now() - t < 150) {}");
    lb::page::PageScript handed(nullptr, url, "<title>handed</title>", "handed");
    handed.Evaluate("localStorage['token'] = 'kept';");
  }
  Settle();
  EXPECT_EQ(PageStorage::Get(PageStorage::OriginOf(url), "token"), "kept");
}

TEST_F(PageScripts, TimersRunOnTheGamesClock) {
  int64_t now = 1000000;
  lb::Timers::Main().SetClock([&] { return now; });
  pages["later"] = "<title>early</title><script>"
                   "setTimeout(function (a) { document.title = 'later ' + a; }, 5000, 'on time');"
                   "var gone = setTimeout(function () { document.title = 'cleared'; }, 100); clearTimeout(gone);"
                   "</script>";
  Open("later");
  now += 4990;
  PumpUntil([] { return false; }, 100);
  Settle();
  EXPECT_EQ(Title(), "early") << "10 ms of the game's clock still to go";
  now += 10;
  ASSERT_TRUE(PumpUntil([&] {
    Settle();
    return Title() != "early";
  }));
  EXPECT_EQ(Title(), "later on time");
}

TEST_F(PageScripts, TheBridgeReachesTheOwnersHandlersAndTheirAnswersComeBack) {
  loader->web().bridge().RegisterHandler("named", [](const std::string& data) { return "named got " + data; });
  pages["bridge"] =
      "<title>-</title><p id='a'>.</p><p id='b'>.</p><p id='c'>.</p><p id='d'>.</p><script>"
      "function show(id) { return function (r) {"
      "  document.getElementById(id).textContent = typeof r === 'string' ? r : 'error: ' + r.error; }; }"
      "sdkBridge.send({hello: 1}, show('a'));"
      "sdkBridge.callHandler('named', [1, 2], show('b'));"
      "sdkBridge.callHandler('nobody', null, show('c'));"
      "var loop = {}; loop.self = loop; sdkBridge.send(loop, show('d'));"
      "sdkBridge.registerHandler('fromHost', function (data, respond) { respond('page saw ' + (data && data.n)); });"
      "</script>";
  Open("bridge");
  ASSERT_TRUE(PumpUntil([&] {
    Settle();
    return PageText(loader->page()).find("page saw") == std::string::npos &&
           PageText(loader->page()).find("named got") != std::string::npos &&
           PageText(loader->page()).find("no handler") != std::string::npos;
  }));
  const std::string text = PageText(loader->page());
  EXPECT_NE(text.find("Right back"), std::string::npos) << text;
  EXPECT_NE(text.find("named got [1,2]"), std::string::npos) << text;
  EXPECT_NE(text.find("error: no handler takes this message"), std::string::npos) << text;
  EXPECT_NE(text.find("error: the message is not valid data"), std::string::npos) << text;
  EXPECT_EQ(messages, std::vector<std::string>{"{\"hello\":1}"});

  std::string response;
  loader->web().CallScriptHandler("fromHost", "{\"n\":7}", [&](const std::string& r) { response = r; });
  ASSERT_TRUE(PumpUntil([&] { return !response.empty(); }));
  EXPECT_EQ(response, "page saw 7");
  // What the owner hands over past the bound is never parsed: the page
  // gets nothing of it.
  response.clear();
  loader->web().CallScriptHandler("fromHost", "{\"n\":\"" + std::string(10u << 20, 'x') + "\"}",
                                  [&](const std::string& r) { response = r; });
  ASSERT_TRUE(PumpUntil([&] { return !response.empty(); }));
  EXPECT_EQ(response, "page saw null");
}

TEST_F(PageScripts, AScriptSetsLocationAndTheOwnerIsAskedFirst) {
  pages["go"] = "<title>go</title><script>location.href = '/page/there?x=1';</script>";
  pages["there"] = "<title>There</title>";
  Open("go");
  ASSERT_TRUE(PumpUntil([&] { return Title() == "There"; }));
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked.back(), peer.Url("/page/there?x=1"));
  EXPECT_EQ(types.back(), lb::WebNavigation::kOther);
}

// Each bad script is stopped or refused with a log line, the page is shown,
// and the script after it (or the page's links and scrolling) still work.
TEST_F(PageScripts, BadScriptsAreStoppedOrRefusedAndThePageStaysUsable) {
  const BadScript cases[] = {
      kLoop,
      {"recursion", "function f() { return f() + 1; } f();", "RangeError", true},
      kGrowth,
      {"throw", "throw new Error('broken on purpose');", "Error: broken on purpose", true},
      // Ten times the burst: far more than the bridge lets through in the
      // moment the loop takes, and few enough to stay inside the run's
      // processor budget however slow the build's script engine is (a
      // sanitized one spent the budget on 3,000 and was stopped).
      {"flood", "for (var i = 0; i < 300; i++) sdkBridge.send({i: i});", "bridge messages of", true},
      {"domain", "document.domain = 'lanebeat.example';", "document.domain \"lanebeat.example\": refused", true},
      {"engine", "Duktape.gc();", "ReferenceError", true},
      // Bad input: whatever a page hands over is measured before it is used.
      {"bridge", "var s = 'x'; while (s.length < (1 << 20)) s += s; sdkBridge.send(s);",
       "was refused (the message is too large)", true},
      // Ten megabytes and their JSON text do not fit the page's heap.
      {"bridge10mb", "var s = 'x'; while (s.length < (8 << 20)) s += s; sdkBridge.send(s + s.substring(0, 2 << 20));",
       "alloc failed", true},
      {"storagekey", "var k = 'k'; while (k.length < (1 << 20)) k += k; localStorage.setItem(k, 'v');",
       "was refused (a key or value over the bound)", true},
      {"nested",
       "var n = 0; function f() { document.getElementById('deep').textContent = 'frame ' + (++n);"
       " requestAnimationFrame(f); } requestAnimationFrame(f);",
       "nested too deep", true, [] {
         std::string deep;
         for (int i = 0; i < 10000; ++i) deep += "<div>";
         deep += "<span id='deep'>bottom</span>";
         for (int i = 0; i < 10000; ++i) deep += "</div>";
         return deep;
       }()},
  };
  for (const BadScript& c : cases) CheckBadScript(c);
}

// A busy machine slows a page's scripts down but never changes what
// stops them: the endless loop by its budget, the growth by the heap cap
// (never by time), and the page's context is made whatever the load.
class LoadedPageScripts : public PageScripts {};

TEST_F(LoadedPageScripts, GrowthAndLoopHoldUnderABusyLoopOnEveryCore) {
  lbtest::BusyLoop busy;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const BadScript& c : {kGrowth, kLoop}) CheckBadScript(c, &busy);
  }
}

// The engine on its own: the budget cuts a run wherever it is, the heap
// cap holds, and a context made afterwards on the same thread runs.
TEST(ScriptEngine, TheBudgetAndTheHeapCapHoldAndTheThreadGoesOn) {
  const bool muted = lb::SetLogMuted(true);
  for (const char* endless : {"for (;;) {}", "var d = 0; for (;;) { d += new Date(2020, 1, 1).getTime(); }",
                              "var s = ''; for (;;) { s = JSON.stringify({a: [s.length]}); }"}) {
    SCOPED_TRACE(endless);
    ScriptEngine engine(1u << 20, 50);
    // The budget is this thread's processor time: a busy machine stretches
    // the run on the wall clock, never past its budget on this one.
    const int64_t before = ThreadCpuMs();
    EXPECT_EQ(engine.Run(endless, "endless").kind, ScriptEngine::Outcome::kStopped);
    EXPECT_LT(ThreadCpuMs() - before, 500);
    EXPECT_FALSE(engine.Alive());
    EXPECT_EQ(engine.Run("1", "after").kind, ScriptEngine::Outcome::kDead);
  }
  ScriptEngine small(1u << 20, 2000);
  const ScriptEngine::Outcome grown = small.Run("var a = []; for (var i = 0; i < 1e7; i++) a.push('x' + i);", "grow");
  EXPECT_EQ(grown.kind, ScriptEngine::Outcome::kError);
  EXPECT_LE(small.HeapUsed(), 1u << 20);
  ScriptEngine fresh;
  EXPECT_EQ(fresh.Run("encodeURIComponent('a b') + typeof Duktape", "fresh").result, "a%20bundefined");
  lb::SetLogMuted(muted);
}

// The bytes the process's allocator holds now.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A page's text padded to about `bytes` with plain lines, a changing
// element first.
std::string Padded(const std::string& head, size_t bytes) {
  std::string html = "<title>hostile</title><p id='c'>start</p>" + head;
  for (int i = 0; html.size() < bytes; ++i)
    html += "<p>line " + std::to_string(i) + " of a long page that someone wrote</p>";
  return html;
}

// A page's text of `part` `times` over, after a changing element.
std::string Repeated(const std::string& part, int times) {
  std::string html = "<title>hostile</title><p id='c'>start</p>";
  html.reserve(html.size() + part.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) html += part;
  return html;
}

// Pages that spend without end: each is drawn (what it changes too), and
// what it makes the window spend stays under the window's bounds however
// long it runs: the waiting work, the memory, the log, the disk, the
// reloads; and the end of the process leaves it at once, busy as it is.
TEST_F(PageScripts, HostilePagesAreDrawnBoundedAndNeverHoldTheExit) {
  using lb::page::PageScript;
  using lb::page::PageStorage;
  const std::string everyFrame =
      "<script>var n = 0; function tick() { document.getElementById('c').textContent = 'changed ' + (++n);"
      " requestAnimationFrame(tick); } requestAnimationFrame(tick);</script>";
  struct Case {
    const char* name;
    std::string html;
    const char* drawn;  // text the page shows once its scripts ran
  };
  const Case cases[] = {
      {"framesmall", Padded(everyFrame, 107u << 10), "changed "},
      {"framelarge", Padded(everyFrame, 900u << 10), "changed "},
      {"counter",
       Padded("<script>var n = 0; setInterval(function () {"
              " document.getElementById('c').textContent = 'changed ' + (++n); }, 1000);</script>",
              900u << 10),
       "changed 1"},
      {"console",
       Padded("<script>function f() { for (var i = 0; i < 500; i++) console.log('line ' + i); setTimeout(f, 0); }"
              " f(); document.getElementById('c').textContent = 'changed';</script>",
              4096),
       "changed"},
      {"storage",
       Padded("<script>var n = 0; function f() { for (var i = 0; i < 50; i++)"
              " localStorage.setItem('k' + (n++ % 40), new Array(1000).join('x') + n); setTimeout(f, 0); }"
              " f(); document.getElementById('c').textContent = 'changed';</script>",
              4096),
       "changed"},
      {"reload", Padded("<script>location.reload();</script>", 4096), "start"},
      {"timers",
       Padded("<script>document.getElementById('c').textContent = 'changed';"
              " setInterval(function () { var t = Date.now(); while (Date.now() - t < 40) {} }, 0);"
              " for (var i = 0; i < 20000; i++) setTimeout(function () {}, 0);</script>",
              4096),
       "changed"},
      // The largest layouts a page of under 1 MB makes: cut to the window's
      // budget, and left at once at the end.
      {"breaks", Repeated("x<br>", 200000), "x"},
      {"words", Repeated("w ", 499950), "w"},
      {"inputs", Repeated("<input>", 30000), "start"},
      {"deepframe",
       [&] {
         std::string deep = "<title>hostile</title><p id='c'>start</p>";
         for (int i = 0; i < 10000; ++i) deep += "<div>";
         deep += "bottom";
         for (int i = 0; i < 10000; ++i) deep += "</div>";
         return deep + everyFrame;
       }(),
       "changed "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages[c.name] = c.html;
    const size_t heapBefore = HeapInUse();
    const uint64_t writesBefore = PageStorage::FileWrites();
    const size_t servedBefore = Count([&] {
      std::string all;
      for (const auto& seen : peer.seen()) all += seen.path + "\n";
      return all;
    }(), std::string("/page/") + c.name + "\n");
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    size_t mostWaiting = 0, heapPeak = 0;
    const auto watch = [&] {
      mostWaiting = std::max(mostWaiting, lb::SerialQueue::PendingBlocks());
      heapPeak = std::max(heapPeak, HeapInUse());
    };
    // Shown: its first layout is drawn however busy the page keeps the
    // next ones.
    const int before = finished;
    loader->Load(peer.Url("/page/" + std::string(c.name)));
    const bool shownAtAll = PumpUntil([&] {
      watch();
      return finished > before && loader->page().layout() != nullptr;
    }, 60000);
    // Drawn: what its scripts changed is laid out and shown.
    const auto drawFrom = std::chrono::steady_clock::now();
    const bool drawn = PumpUntil([&] {
      watch();
      return PageText(loader->page()).find(c.drawn) != std::string::npos;
    }, 60000);
    const double drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - drawFrom).count();
    const std::string shown = PageText(loader->page()).substr(0, 200);
    // A while of it: the bounds hold however long it goes on.
    const uint64_t layoutsBefore = loader->page().LayoutsStarted();
    const auto busyFrom = std::chrono::steady_clock::now();
    const double busyCpuFrom = OwnCpuSeconds();
    PumpUntil([&] {
      watch();
      return std::chrono::steady_clock::now() - busyFrom > std::chrono::milliseconds(1500);
    });
    const double busySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - busyFrom).count();
    const double busyCpu = OwnCpuSeconds() - busyCpuFrom;
    // A page that changes every frame is laid out anew: on a busy machine
    // one layout of the large page can outlast the while above.
    const bool drawnAnew = c.drawn != std::string("changed ") || PumpUntil([&] {
      watch();
      return loader->page().LayoutsStarted() > layoutsBefore;
    }, 60000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The end of the process with the page still busy: the work waiting
    // is left, so the drain costs at most what is under way.
    const double cpuBefore = OwnCpuSeconds();
    lb::Timers::Main().Clear();
    lb::page::AbandonLayouts();
    PageScript::AbandonAll();
    lb::SerialQueue::DrainAll();
    const double exitCpu = OwnCpuSeconds() - cpuBefore;
    const std::string out = testing::internal::GetCapturedStdout();
    loader.reset();
    Settle();
    lb::page::ResumeLayoutsForTesting();
    PageScript::ResumeForTesting();
    MakeLoader();

    EXPECT_TRUE(shownAtAll);
    EXPECT_TRUE(drawn) << shown;
    EXPECT_TRUE(drawnAnew) << "no layout after " << layoutsBefore;
    // A sanitized build lays out a few times slower: the layout under way
    // still bounds the drain.
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(exitCpu, 4.0);
#else
    EXPECT_LT(exitCpu, 1.0);
#endif
    // Timers that would take a core get their share of a second.
    if (c.name == std::string("timers")) {
      EXPECT_LT(busyCpu, busySeconds * (PageScript::kCpuMsPerSecond / 1000.0 + 0.3) + 0.3);
    }
    // One layout under way and one waiting, the page's timers that fell
    // due together: never a queue of every change.
    EXPECT_LE(mostWaiting, static_cast<size_t>(PageScript::kMaxTimers) + 8);
    EXPECT_LT(heapPeak - std::min(heapPeak, heapBefore), size_t(kWindowHeapBound)) << "bytes";
    std::printf("%s: drawn in %.1f s, %.1f s, %zu waiting at most, heap +%.1f MB, exit %.2f s of processor time\n", c.name, drawSeconds, seconds,
                mostWaiting, (heapPeak - std::min(heapPeak, heapBefore)) / 1048576.0, exitCpu);
    const double allowedLines = PageScript::kMaxLogLinesPerSecond * (seconds + 1) + seconds + 1;
    EXPECT_LE(static_cast<double>(Count(out, "page: console of")), allowedLines);
    EXPECT_LE(static_cast<double>(Count(out, "page: ")), 3 * allowedLines) << out.substr(0, 4000);
    const double allowedWrites = seconds * 1000.0 / PageStorage::kWriteGapMs + 2;
    EXPECT_LE(static_cast<double>(PageStorage::FileWrites() - writesBefore), allowedWrites);
    std::string served;
    for (const auto& seen : peer.seen()) served += seen.path + "\n";
    const size_t loads = Count(served, std::string("/page/") + c.name + "\n") - servedBefore;
    EXPECT_LE(static_cast<double>(loads),
              1 + lb::WebView::kScriptNavigationBurst + lb::WebView::kScriptNavigationsPerSecond * seconds + 1);
  }
}

}  // namespace
