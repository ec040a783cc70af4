// Hostile pages in the real game's page windows, a row each: what a page
// does (large pictures, many of them, a picture that never comes, a word
// of a million letters, a NUL, a store link again and again, a bridge
// flood, a notice that keeps ticking, texts that cost most to draw and lay
// out) never holds the exit, fills the disk, the memory or the log, stops
// the frames, or outlives its window; and what it shows is drawn.
//
// Memory is the game's resident set as the system gives it, read while the
// game waits at the script's marks (the game's clock paced to the real
// one, so a wait lasts); each bound is computed from what the row checks.
//
// The pages come from a peer of the test's own (on 127.0.0.1); the game
// logs in through the local server and opens them with `--dev-sdk
// open-page:URL` in the SDK's page window, or as the web-page notice the
// local server's SDK server hands out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http/http_peer.h"
#include "platform/glview.h"
#include "platform/jpeg_writer.h"
#include "platform/log_limits.h"
#include "platform/page/page_pictures.h"
#include "platform/page/page_view.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/utf8.h"
#include "platform/web_view.h"
#include "sdk/game/game_web_present_view_controller.h"
#include "support/frame_runs.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;

const char* kStore = "https://store.lanebeat.example/app/id1234567890";

// A 4096 x 4096 picture of coloured blocks under fine noise, about a
// megabyte of JPEG, as a camera's photo costs to decode: made once.
const std::string& BigJpeg() {
  static const std::string bytes = [] {
    constexpr int kSide = 4096;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint32_t block = ((y / 16) * 7919u + (x / 16) * 104729u) * 2654435761u;
        uint8_t* px = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
        for (int c = 0; c < 3; ++c) {
          seed = seed * 1103515245u + 12345u;
          const int v = static_cast<int>((block >> (8 * c)) & 255) + static_cast<int>((seed >> 16) % 17) - 8;
          px[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
        px[3] = 255;
      }
    std::vector<uint8_t> jpeg;
    lb::EncodeJpeg(rgba.data(), kSide, kSide, 75, &jpeg);
    return std::string(jpeg.begin(), jpeg.end());
  }();
  return bytes;
}

std::string SolidPng(int w, int h, uint32_t rgb) {
  lb::picture::Rgba p;
  p.width = w;
  p.height = h;
  p.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.pixels.size(); i += 4) {
    p.pixels[i] = static_cast<uint8_t>(rgb >> 16);
    p.pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
    p.pixels[i + 2] = static_cast<uint8_t>(rgb);
    p.pixels[i + 3] = 255;
  }
  const auto png = lb::picture::EncodePng(p);
  return std::string(png->begin(), png->end());
}

// Pixels of the shot within `tolerance` of a colour.
int Near(const lb::FrameImage& shot, uint32_t rgb, int tolerance) {
  int n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint32_t p = shot.PixelAt(x, y);
      const int dr = int(p >> 24) - int(rgb >> 16), dg = int(p >> 16 & 0xFF) - int(rgb >> 8 & 0xFF),
                db = int(p >> 8 & 0xFF) - int(rgb & 0xFF);
      n += std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance ? 1 : 0;
    }
  return n;
}

uint64_t FolderBytes(const std::string& folder, size_t* files) {
  uint64_t total = 0;
  *files = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    ++*files;
    total += it->file_size(e);
  }
  return total;
}

// The text after the first line holding `mark` (empty when there is none).
std::string After(const std::string& out, const std::string& mark) {
  const size_t at = out.find(mark);
  return at == std::string::npos ? std::string() : out.substr(at + mark.size());
}

// The rows reach the fixture's parts: a table of small functions.
class HostilePageRoad : public ::testing::TestWithParam<std::string> {
 public:
  void SetUp() override {
    // Pages by name; "/page/<name>" serves them.
    peer_.server().Get(R"(/page/([\w-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      auto it = pages_.find(req.matches[1]);
      if (it == pages_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "text/html");
    });
    // The same large photo under as many addresses as a page names.
    peer_.server().Get(R"(/big/([\w-]+)\.jpg)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(BigJpeg(), "image/jpeg");
    });
    // Small pictures under as many addresses as a page names.
    peer_.server().Get(R"(/small/([\w-]+)\.png)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(SolidPng(200, 120, 0x3070B0), "image/png");
    });
    // A picture of 1 x 4096.
    peer_.server().Get("/thread.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(SolidPng(1, 4096, 0xC02060), "image/png");
    });
    peer_.server().Get("/red.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(SolidPng(200, 120, 0xD02020), "image/png");
    });
    peer_.server().Get("/blue.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(SolidPng(200, 120, 0x2040D0), "image/png");
    });
    peer_.server().Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
      // Longer than any row waits, bounded so the peer can stop.
      for (int i = 0; i < 9000 && !released_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(SolidPng(200, 120, 0x20A040), "image/png");
    });
    ASSERT_TRUE(peer_.Start());
  }
  void TearDown() override { released_ = true; }

  std::string Page(const std::string& name) const { return peer_.Url("/page/" + name); }
  size_t Served(const std::string& prefix) {
    size_t n = 0;
    for (const auto& seen : peer_.seen()) n += seen.path.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // The game on the main page with `page` in the SDK's page window, driven
  // by `script` (after the main page is up); its output once it ended.
  std::string OnPage(const std::string& page, const std::string& script, lbtest::GameProcess** game = nullptr,
                     const std::string& dataDir = "") {
    Start(page, script, dataDir);
    if (game != nullptr) *game = game_.get();
    EXPECT_TRUE(game_->WaitForExit(180000)) << game_->Output();
    return game_->Output();
  }

  // The same, started and left running: `paced` keeps the game's clock to
  // the real one (a row that reads the memory while the game waits);
  // `serverArgs` go to the local server, `executable` runs instead of the
  // game (its counted build).
  void Start(const std::string& page, const std::string& script, const std::string& dataDir = "", bool paced = false,
             const std::vector<std::string>& serverArgs = {}, const std::string& executable = "") {
    const std::string data = dataDir.empty() ? lbtest::TutorialSeen(dir_) : dataDir;
    server_ = std::make_unique<lbtest::LocalServerProcess>(serverArgs);
    EXPECT_TRUE(server_->Ready()) << server_->Output();
    std::vector<std::string> args{"--dev-login", "hostile-reader", "--dev-sdk", "open-page:" + Page(page), "--script",
                                  dir_.Write("page.script", "wait-stage 25 60000\n" + script)};
    if (paced) args.insert(args.end(), {"--dev-frame-step", "16", "--dev-frame-paced"});
    game_ = std::make_unique<lbtest::GameProcess>(args, server_->GamePort(), server_->NotifyPort(),
                                                  server_->HttpPort(), data, "", executable);
  }

  // Follows the running game to its end: while the output holds `marks[i]`
  // and not yet `marks[i + 1]`, the resident sets read go to phase i (the
  // lowest and the highest kept). The output at the end.
  struct Phase {
    int64_t lowKiB = INT64_MAX, highKiB = 0;
    int reads = 0;
  };
  // A line of the output, met once it is there `nth` times.
  struct Mark {
    Mark(const char* text) : text(text) {}
    Mark(std::string text, size_t nth = 1) : text(std::move(text)), nth(nth) {}
    std::string text;
    size_t nth = 1;
  };
  std::string Follow(const std::vector<Mark>& marks, std::vector<Phase>* phases) {
    phases->assign(marks.size(), Phase{});
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (game_->Running() && std::chrono::steady_clock::now() < end) {
      const int64_t kib = ResidentKiB(game_->Pid(), "VmRSS:");
      const std::string out = game_->Output();
      int at = -1;
      for (size_t i = 0; i < marks.size(); ++i)
        if (Count(out, marks[i].text) >= marks[i].nth) at = static_cast<int>(i);
      if (at >= 0 && kib > 0) {
        Phase& p = (*phases)[static_cast<size_t>(at)];
        p.lowKiB = std::min(p.lowKiB, kib);
        p.highKiB = std::max(p.highKiB, kib);
        ++p.reads;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    EXPECT_TRUE(game_->WaitForExit(10000)) << game_->Output();
    return game_->Output();
  }

  // A line of /proc/PID/status in KiB ("VmRSS:", "VmHWM:"); 0 when gone.
  static int64_t ResidentKiB(pid_t pid, const std::string& key) {
    if (pid <= 0) return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size());
    return 0;
  }

  // A first guest run stores the SDK server's one notice, a web page of
  // the peer's; the second shows it over the main page and runs `script`.
  std::string OnNotice(const std::string& page, const std::string& script) {
    std::string notices = lbtest::BuiltServerFile("sdk_notice_page.json");
    const std::string stock = "@HTTP@pages/web_notice.html";
    notices.replace(notices.find(stock), stock.size(), Page(page));
    lbtest::ServerDataWith(serverData_, "sdk_notice_page.json", notices);
    server_ = std::make_unique<lbtest::LocalServerProcess>(
        std::vector<std::string>{"--data", serverData_.path(), "--sdk-notice-page"});
    EXPECT_TRUE(server_->Ready()) << server_->Output();
    const std::string data = dir_.path() + "/notice-data";
    lbtest::GameProcess first({"--script", dir_.Write("first.script",
                                                      "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\n"
                                                      "tap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
                                                      "wait 900\npress Click\nwait 1500\npress BtnGuestMask\n"
                                                      "wait-stage 11 60000\nwait 20000\nquit\n")},
                              server_->GamePort(), server_->NotifyPort(), server_->HttpPort(), data);
    EXPECT_TRUE(first.WaitForExit(150000)) << first.Output();
    EXPECT_TRUE(Has(server_->Output(), "notices 1")) << server_->Output();
    game_ = std::make_unique<lbtest::GameProcess>(
        std::vector<std::string>{"--dev-sdk", "show-notices:1:12", "--script",
                                 dir_.Write("notice.script", "wait-stage 0 30000\nwait 1500\npress BtnGuestMask\n"
                                                             "wait-stage 25 60000\nwait-shown btnNoticeClose 10000\n" +
                                                                 script)},
        server_->GamePort(), server_->NotifyPort(), server_->HttpPort(), data);
    EXPECT_TRUE(game_->WaitForExit(150000)) << game_->Output();
    return game_->Output();
  }

  int ExitStatus() { return game_ ? game_->Stop() : -1; }

  lbtest::HttpPeer peer_;
  lbtest::TempDir dir_, serverData_;
  std::map<std::string, std::string> pages_;
  std::atomic<bool> released_{false};
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  std::unique_ptr<lbtest::GameProcess> game_;
};

// Ten large photos; the game quits as soon as the page is shown, while
// they come in and are decoded: it leaves at once, and none of them is
// called broken for it.
void BigPicturesNeverHoldTheExit(HostilePageRoad& t) {
  ASSERT_LT(BigJpeg().size(), lb::page::PageView::kMaxPictureBytes);
  std::string html = "<title>Photos</title><p><a href='more.html'>more</a></p>";
  for (int i = 0; i < 10; ++i) html += "<img src='/big/exit-" + std::to_string(i) + ".jpg'>";
  t.pages_["photos"] = html;
  const std::string out = t.OnPage("photos", "wait-shown pageHref:more.html 30000\nwait 100\nquit\n");
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  std::smatch left;
  ASSERT_TRUE(std::regex_search(out, left, std::regex(R"(lanebeat: left in (\d+) ms \((\d+) ms of processor time\))")))
      << out;
  // The processor time is what the leaving cost, however busy the
  // machine; the wall clock only has to rule out a hold of many seconds.
  std::printf("left in %s ms (%s ms of processor time) with %zu photos fetched\n", left[1].str().c_str(),
              left[2].str().c_str(), t.Served("/big/"));
  EXPECT_LT(std::stol(left[2]), 1000) << out;
  EXPECT_LT(std::stol(left[1]), 8000) << out;
  EXPECT_FALSE(Has(out, "does not decode")) << out;
  EXPECT_GE(t.Served("/big/"), 1u);
}

// Twenty pages of ten large photos each, one after another: the pictures'
// folder stays under its bound, the oldest pictures making room.
void TheCacheStaysUnderItsBound(HostilePageRoad& t) {
  ASSERT_LT(BigJpeg().size(), lb::page::PageView::kMaxPictureBytes);
  constexpr int kPages = 20;
  for (int k = 1; k <= kPages; ++k) {
    std::string html = "<title>Album " + std::to_string(k) + "</title><p>page " + std::to_string(k) + "</p>";
    for (int i = 0; i < 10; ++i)
      html += "<img src='/big/album" + std::to_string(k) + "-" + std::to_string(i) + ".jpg' width=300>";
    const std::string next = k == kPages ? "done" : "album" + std::to_string(k + 1);
    // Again and again: a page's scripts move it on at most once a second,
    // and the game's clock may run ahead of that.
    html += "<script>setInterval(function () { location.href = '/page/" + next + "'; }, 1500);</script>";
    t.pages_["album" + std::to_string(k)] = html;
  }
  t.pages_["done"] = "<title>Done</title><p><a href='album-again.html'>again</a></p>";
  lbtest::GameProcess* game = nullptr;
  const std::string out = t.OnPage("album1", "wait-shown pageHref:album-again.html 180000\nquit\n", &game);
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  EXPECT_EQ(t.Served("/big/album"), static_cast<size_t>(kPages) * 10) << "every photo was fetched";
  size_t files = 0;
  const uint64_t kept = FolderBytes(game->DataDir() + "/Library/Caches/pages", &files);
  std::printf("picture cache: %zu files, %llu bytes\n", files, static_cast<unsigned long long>(kept));
  EXPECT_LE(kept, lb::page::PictureCache::kBytes);
  EXPECT_LT(files, static_cast<size_t>(kPages) * 10) << "older pictures made room";
  EXPECT_GT(kept, lb::page::PictureCache::kBytes / 2) << "the folder filled before it let any go";
}

// A notice page that keeps a timer, logs and calls the bridge, and closes
// its own alert: once the alert is gone, nothing of its page runs.
void ADismissedNoticeStops(HostilePageRoad& t) {
  t.pages_["ticking"] =
      "<title>Ticking</title><p>A notice that keeps ticking</p>"
      "<script>var n = 0; setInterval(function () { n++; console.log('notice tick ' + n);"
      " sdkBridge.send({tick: n}, function () {});"
      " if (n >= 6) sdkBridge.callHandler('closeAlert', {tick: n}, function () {}); }, 300);</script>";
  const std::string out = t.OnNotice("ticking", "wait 6000\nquit\n");
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  ASSERT_TRUE(Has(out, "notice tick 6")) << out;
  const std::string after = After(out, "AHAlertView: nAHAlertViewDismissed posted");
  ASSERT_FALSE(after.empty()) << out;
  // A tick already running on the script thread when the page ended may
  // still finish its line; no timer fires after it.
  EXPECT_LE(Count(after, "notice tick"), 1u) << after;
  EXPECT_EQ(Count(after, "Received message from javascript"), 0u) << after;
  EXPECT_EQ(Count(after, "the page asked to close the alert"), 0u) << after;
}

// A notice page sets a store link straight, then a load of it fails: the
// failure shows the retry overlay, not the page as it was.
void AStoreLinkThenAFailedLoadShowsTheRetry(HostilePageRoad& t) {
  const std::string gone = "http://127.0.0.1:" + std::to_string(lbtest::RefusedPort()) + "/gone.html";
  t.pages_["store-then-gone"] =
      "<title>To the store</title><p>This notice leads to the store</p>"
      "<script>setTimeout(function () { location.href = '" + std::string(kStore) + "'; }, 500);"
      " setTimeout(function () { location.href = '" + gone + "'; }, 1500);</script>";
  const std::string shot = ScreenPath("hostile_notice_retry.png");
  std::remove(shot.c_str());
  const std::string out = t.OnNotice("store-then-gone", "wait-shown btnNoticeRetry 30000\nwait 300\nscreenshot " + shot +
                                                             "\nquit\n");
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  EXPECT_TRUE(Has(out, "CustomizeView: an application store link is handed to the desktop")) << out;
  EXPECT_TRUE(Has(out, "CustomizeView: the notice's page did not load")) << out;
  EXPECT_FALSE(Has(out, "the load after a store link failed")) << out;
  EXPECT_TRUE(lb::IsRegularFile(shot));
}

// The desktop's opener takes its time: the frames go on meanwhile (the
// game gets to its quit long before the opener is done), and a page that
// asks again and again hands the link on once within the gap.
void ASlowOpenerNeverStopsTheFrames(HostilePageRoad& t) {
  const std::string marks = t.dir_.path() + "/opener";
  ASSERT_TRUE(lb::MakeDirs(marks));
  // It notes what it holds open (its own script aside) as it starts.
  const std::string opener = t.dir_.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + marks +
                                                              "/opened'\nls -l /proc/$$/fd > '" + marks +
                                                              "/held'\nsleep 10\necho done >> '" + marks +
                                                              "/done'\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  t.pages_["shop"] = "<title>Shop</title><p><a href='" + std::string(kStore) + "'>Get the app</a></p>";
  // The game's environment: a desktop, whose opener is ours.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const char* display = std::getenv("DISPLAY");
  const std::string wasDisplay = display != nullptr ? display : "";
  ::setenv("PATH", (t.dir_.path() + "/bin:" + path).c_str(), 1);
  ::setenv("DISPLAY", ":lanebeat-test", 1);
  ::unsetenv("LANEBEAT_HEADLESS");
  const std::string press = "press pageHref:" + std::string(kStore) + "\n";
  const std::string out =
      t.OnPage("shop", "wait-shown pageHref:" + std::string(kStore) + " 30000\nwait 500\n" + press + "wait 300\n" +
                           press + "wait 300\n" + press + "wait 500\nquit\n");
  ::setenv("PATH", path.c_str(), 1);
  if (display != nullptr) ::setenv("DISPLAY", wasDisplay.c_str(), 1);
  else ::unsetenv("DISPLAY");
  ::setenv("LANEBEAT_HEADLESS", "1", 1);
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  EXPECT_FALSE(lb::IsRegularFile(marks + "/done")) << "the game ended while the opener still ran";
  EXPECT_EQ(lbtest::ReadFile(marks + "/opened"), std::string(kStore) + "\n");
  EXPECT_EQ(Count(out, "a store link is handed to the desktop"), 1u) << out;
  EXPECT_EQ(Count(out, "not handed on"), 1u) << out;
  // Nothing of the game's: no connection, no file of its data or bundle.
  // What it holds past the standard streams is its shell's: its script,
  // and copies of the streams it keeps aside.
  const std::string held = lbtest::ReadFile(marks + "/held");
  ASSERT_FALSE(held.empty());
  std::map<int, std::string> fds;
  std::istringstream lines(held);
  for (std::string line; std::getline(lines, line);) {
    std::smatch fd;
    if (std::regex_search(line, fd, std::regex(R"( (\d+) -> (.*)$)"))) fds[std::stoi(fd[1])] = fd[2];
  }
  ASSERT_TRUE(fds.count(1)) << held;
  for (const auto& [fd, target] : fds) {
    if (fd <= 2) continue;
    const bool streams = target == fds[0] || target == fds[1] || target == fds[2] || target == "/dev/null";
    EXPECT_TRUE(streams || target == opener) << "the opener holds " << fd << " -> " << target << "\n" << held;
    EXPECT_EQ(target.find("socket:"), std::string::npos) << held;
  }
}

// A page floods the bridge for a minute: its lines are held to the page's
// budget, and the SDK's log (nearly full when the run starts) moves aside
// once and stays under its cap.
void ABridgeFloodKeepsTheLogBounded(HostilePageRoad& t) {
  const std::string data = lbtest::TutorialSeen(t.dir_);
  const std::string log = data + "/Library/Caches/orvik.log";
  std::string old;
  while (old.size() + 200 < lb::LogFiles::kMaxBytes - 1024) old += std::string(120, 'o') + " an earlier run's line\n";
  t.dir_.Write("data/Library/Caches/orvik.log", old);
  t.pages_["flood"] =
      "<title>Flood</title><p><a href='more.html'>more</a></p>"
      "<script>setInterval(function () { for (var i = 0; i < 10; i++) {"
      " sdkBridge.send({n: i}, function () {}); sdkBridge.callHandler('nobody', {n: i}, function () {}); } }, 20);"
      "</script>";
  const auto start = std::chrono::steady_clock::now();
  const std::string out = t.OnPage("flood", "wait-shown pageHref:more.html 30000\nwait 60000\nquit\n", nullptr, data);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(t.ExitStatus(), 0) << out.substr(0, 4000);
  const std::string now = lbtest::ReadFile(log), before = lbtest::ReadFile(log + ".1");
  EXPECT_LE(now.size(), lb::LogFiles::kMaxBytes);
  EXPECT_LE(before.size(), lb::LogFiles::kMaxBytes);
  EXPECT_EQ(before.rfind(std::string(120, 'o'), 0), 0u) << "the full file moved aside whole";
  const size_t received = Count(now + before, "Received message from javascript");
  const double allowed = lb::WebView::kPageLinesPerSecond * (seconds + 2);
  EXPECT_GT(received, 0u);
  EXPECT_LE(static_cast<double>(received + Count(out, "has no handler")), allowed) << seconds << " s";
  EXPECT_TRUE(Has(out, "were left out")) << "the lines left out are counted";
}

// A NUL in the page: what comes after it is drawn, in the body and in the
// title alike.
void ANulIsReadAsAReplacementCharacter(HostilePageRoad& t) {
  t.pages_["nul"] = std::string("<title>N") + std::string(1, '\0') + "ul</title><p>before the NUL</p>" +
                    std::string(1, '\0') + "<p><a href='after-nul.html'>after the NUL</a></p>";
  const std::string shot = ScreenPath("hostile_page_nul.png");
  std::remove(shot.c_str());
  const std::string out = t.OnPage("nul", "wait-shown pageHref:after-nul.html 30000\nwait 300\nscreenshot " + shot +
                                              "\nquit\n");
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  EXPECT_TRUE(lb::IsRegularFile(shot));
  EXPECT_TRUE(Has(out, "page \"N\xEF\xBF\xBDul\" loaded")) << out;
}

// One picture that never comes: the others are drawn all the same.
void AHeldPictureHidesNoneOfTheOthers(HostilePageRoad& t) {
  t.pages_["held"] =
      "<title>Three pictures</title><p><a href='more.html'>more</a></p>"
      "<img src='/red.png'> <img src='/held.png'> <img src='/blue.png'>";
  const std::string shot = ScreenPath("hostile_page_held_picture.png");
  std::remove(shot.c_str());
  const std::string out = t.OnPage("held", "wait-shown pageHref:more.html 30000\nwait 3000\nscreenshot " + shot +
                                               "\nquit\n");
  EXPECT_EQ(t.ExitStatus(), 0) << out;
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0xD02020, 24), 200 * 120 * 8 / 10) << "the red picture";
  EXPECT_GT(Near(page, 0x2040D0, 24), 200 * 120 * 8 / 10) << "the blue picture";
  EXPECT_EQ(Near(page, 0x20A040, 24), 0) << "the held one is not there yet";
}

// Eight pages of ten large photos (shown 160 px wide), then the window
// closed: the game's memory comes back to within a bound of the same walk
// with small pictures. Then the activity page (ten windows opened and
// closed in a row) with photos, a picture of 1 x 4096 and pictures that
// change every 16 ms: each drawn, and the memory back after the last close.
void PicturesAreLetGoWithTheirPages(HostilePageRoad& t) {
  constexpr int kPages = 8;
  std::string script;
  for (const std::string walk : {"small", "photos"}) {
    const std::string first = "pageHref:/page/" + walk + "1";
    if (walk == "photos") script += "wait-shown " + first + " 30000\nwait 4000\npress " + first + "\n";
    for (int k = 1; k <= kPages; ++k) {
      std::string html = "<title>" + walk + " " + std::to_string(k) + "</title><p><a href='/page/" + walk +
                         std::to_string(k + 1) + "'>next</a></p>";
      // Ten in view, five a row.
      for (int i = 0; i < 10; ++i)
        html += walk == "small"
                    ? "<img src='/small/walk" + std::to_string(k) + "-" + std::to_string(i) + ".png' width=160>"
                    : "<img src='/big/walk" + std::to_string(k) + "-" + std::to_string(i) + ".jpg' width=160>";
      t.pages_[walk + std::to_string(k)] = html;
      // A page of photos is drawn (its photos fetched, decoded and drawn:
      // no new one for 90 frames) before the next.
      const std::string next = "pageHref:/page/" + walk + std::to_string(k + 1);
      script += "wait-shown " + next + " 30000\n" + (walk == "small" ? "wait 300" : "wait-quiet 90 30000") + "\npress " +
                next + "\n";
    }
  }
  t.pages_["small9"] = "<title>Small walked</title><p><a href='/page/photos1'>photos</a></p>";
  t.pages_["photos9"] = "<title>Photos walked</title><p><a href='again.html'>again</a></p>";
  script += "wait-shown pageHref:again.html 30000\nwait 1000\npress btnClose\nwait 5000\n";
  // The activity page, ten times.
  std::string gallery = "<title>Gallery</title><p><a href='rules.html'>rules</a></p><img src='" +
                        t.peer_.Url("/thread.png") + "' width=200 height=300>";
  for (int i = 0; i < 20; ++i)
    gallery += "<span id='flip" + std::to_string(i) + "' style='display:none'><img src='" +
               t.peer_.Url("/small/flip-" + std::to_string(i) + ".png") + "' width=100></span>";
  for (int i = 0; i < 6; ++i)
    gallery += "<img src='" + t.peer_.Url("/big/gallery-" + std::to_string(i) + ".jpg") + "' width=300>";
  gallery += "<script>var n = 0; setInterval(function () {"
             " document.getElementById('flip' + (n % 20)).style.display = 'none'; n++;"
             " document.getElementById('flip' + (n % 20)).style.display = 'block'; }, 16);</script>";
  // The main page's ticker holds one notice, so it stands still under the
  // window when the gallery's picture is taken.
  std::string mainPage = lbtest::BuiltServerFile("main_page.txt");
  mainPage = std::regex_replace(mainPage, std::regex("\nnotice [^\n]*"), "") + "notice 0 - Pages\n";
  lbtest::ServerDataWith(t.serverData_, {{"http/fete/gac/activity.html", gallery}, {"main_page.txt", mainPage}});
  const std::string shot = ScreenPath("hostile_page_gallery.png"), after = ScreenPath("hostile_page_windows_closed.png");
  std::remove(shot.c_str());
  std::remove(after.c_str());
  // The activity list stays open under the page window.
  script += "press ButtonActivity 10000\nwait 500\n";
  for (int i = 0; i < 10; ++i)
    script += "press BtnFete 10000\nwait-shown pageHref:rules.html 30000\nwait " +
              std::string(i == 9 ? "2500\nscreenshot " + shot + "\n" : "1200\n") + "press btnClose\nwait 500\n";
  script += "wait 500\nscreenshot " + after + "\nwait 5000\nquit\n";

  t.Start("small1", script, "", true, {"--data", t.serverData_.path()});
  std::vector<HostilePageRoad::Phase> phases;
  const std::string out = t.Follow({"page \"Small walked\" loaded", "press pageHref:/page/photos1", "press btnClose",
                                    "press ButtonActivity", "screenshot " + after},
                                   &phases);
  EXPECT_EQ(t.ExitStatus(), 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
  for (const HostilePageRoad::Phase& p : phases) ASSERT_GT(p.reads, 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
  const int64_t small = phases[0].lowKiB, closed = phases[2].lowKiB, tenth = phases[4].lowKiB;
  std::printf("resident: after the small walk %lld KiB, at most %lld KiB during the photos (%zu fetched), %lld KiB "
              "after closing; at most %lld KiB during ten windows, %lld KiB after the last\n",
              static_cast<long long>(small), static_cast<long long>(phases[1].highKiB), t.Served("/big/walk"),
              static_cast<long long>(closed), static_cast<long long>(phases[3].highKiB), static_cast<long long>(tenth));
  // A machine busy enough to hold a photo's decode past the wait moves on
  // without it: most are fetched all the same.
  EXPECT_GE(t.Served("/big/walk"), static_cast<size_t>(kPages) * 10 * 7 / 8) << "the photos were fetched";
  EXPECT_TRUE(lb::IsRegularFile(after));
  EXPECT_EQ(Count(out, "page \"Gallery\" loaded"), 10u) << out;
  // The photos' walk leaves behind what the heap keeps of its own growth
  // and the fonts' pages: 40 MB, where pictures kept for the process came
  // to hundreds.
  constexpr int64_t kLeftKiB = 40 << 10;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer keeps what is freed (its quarantine, hundreds of
  // megabytes) and a shadow of the heap: the resident figures are its own,
  // and its game runs several times slower.
  const bool unsanitized = false;
#else
  const bool unsanitized = true;
#endif
  if (unsanitized) {
    EXPECT_LE(closed, small + kLeftKiB);
    EXPECT_LE(tenth, small + kLeftKiB);
  }
  // While pictures are shown: the page's budget on top, and the decode
  // under way (a photo of 4096 x 4096 read at a quarter of its size).
  const int64_t shown = small + static_cast<int64_t>(lb::page::PictureBudget::kBytes >> 10) + kLeftKiB;
  if (unsanitized) {
    EXPECT_LE(phases[1].highKiB, shown);
    EXPECT_LE(phases[3].highKiB, shown);
  }
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0xC02060, 24), 200 * 300 * 9 / 10) << "the picture of 1 x 4096 over 200 x 300";
  // A flipped picture is in sight while the big ones are still coming; a
  // sanitized game takes several times longer to fetch and decode, and by
  // the picture the big ones have pushed it out of sight.
  if (unsanitized) {
    EXPECT_GT(Near(page, 0x3070B0, 24), 100 * 60 / 2) << "a flipped picture";
  }
  EXPECT_FALSE(Has(out, "does not decode")) << out;
}

// A page of a thousand different large photos shown 20 px wide stays
// within the page's budget (fetching waits for decoding); then a word of a
// million letters is drawn in bounded frames, and once its window is
// closed the frames are back to what the main page's cost before (the
// main thread's processor time a frame, as the game's counted build
// records it: whatever the machine's load) within a second, and the
// memory is back.
void ManyPicturesAndALongWordKeepTheirBounds(HostilePageRoad& t) {
  const std::string counted = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat_counted";
  if (::access(counted.c_str(), X_OK) != 0) GTEST_SKIP() << counted << " is not built (it comes with the benchmarks)";
  t.pages_["start"] = "<title>Start</title><p><a href='/page/thousand'>photos</a></p>";
  std::string thousand = "<title>Thousand</title><p><a href='/page/word'>word</a></p>";
  for (int i = 0; i < 1000; ++i) thousand += "<img src='/big/many-" + std::to_string(i) + ".jpg' width=20>";
  t.pages_["thousand"] = thousand;
  t.pages_["word"] = "<title>Word</title><p><a href='top.html'>top</a></p><p>" + std::string(1000000, 'w') + "</p>";
  const std::string shot = ScreenPath("hostile_page_long_word.png");
  std::remove(shot.c_str());
  const std::string script =
      "wait-shown pageHref:/page/thousand 30000\nwait-quiet 60 30000\nwait 3000\npress pageHref:/page/thousand\n"
      "wait-shown pageHref:/page/word 30000\nwait 20000\npress pageHref:/page/word\n"
      "wait-shown pageHref:top.html 60000\nwait 1000\nscreenshot " + shot + "\npress btnClose\nwait 3000\nquit\n";
  const std::string stats = t.dir_.path() + "/frames.txt";
  ::setenv("LANEBEAT_FRAME_STATS", stats.c_str(), 1);
  t.Start("start", script, "", true, {}, counted);
  std::vector<HostilePageRoad::Phase> phases;
  const std::string out = t.Follow(
      {"quiet from game ms", "press pageHref:/page/thousand", "press pageHref:/page/word", "press btnClose"}, &phases);
  ::unsetenv("LANEBEAT_FRAME_STATS");
  EXPECT_EQ(t.ExitStatus(), 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
  for (const HostilePageRoad::Phase& p : phases) ASSERT_GT(p.reads, 0) << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
  const int64_t before = phases[0].lowKiB;
  std::printf("resident: %lld KiB before, at most %lld KiB with a thousand photos (%zu fetched), at most %lld KiB with "
              "the word, %lld KiB after closing\n",
              static_cast<long long>(before), static_cast<long long>(phases[1].highKiB), t.Served("/big/many"),
              static_cast<long long>(phases[2].highKiB), static_cast<long long>(phases[3].lowKiB));
  // The photos: their budget, the decode under way (a photo read at an
  // eighth) and what the layouts of a thousand pictures and the heap's
  // growth take: 40 MB.
  constexpr int64_t kLeftKiB = 40 << 10;
  EXPECT_LE(phases[1].highKiB, before + static_cast<int64_t>(lb::page::PictureBudget::kBytes >> 10) + kLeftKiB);
  EXPECT_GT(t.Served("/big/many"), 8u) << "photos were fetched";
  EXPECT_TRUE(Has(out, "wait for those fetched to be decoded")) << "the fetches waited";
  // The word: its text kept as far as the page shows it.
  EXPECT_LE(phases[2].highKiB, before + kLeftKiB + 100 * 1024) << "a page of the largest size laid out";
  EXPECT_LE(phases[3].lowKiB, before + kLeftKiB) << "the memory back after the close";

  // The frames: the main page's with the first page shown, and those from
  // a second after the close (the close was 3 s of the game's clock
  // before the quit) to the end.
  std::smatch quiet;
  ASSERT_TRUE(std::regex_search(out, quiet, std::regex(R"(quiet from game ms (\d+))"))) << out;
  const uint32_t quietMs = static_cast<uint32_t>(std::stoul(quiet[1]));
  const std::vector<lbtest::CountedFrame> frames = lbtest::ReadCountedFrames(stats);
  ASSERT_FALSE(frames.empty());
  const uint32_t endMs = frames.back().ms;
  // A frame's cost is the main thread's processor time, the GL driver's
  // included (a buffer grown for a page and orphaned whole every frame
  // after it costs there).
  const auto cost = [](const lbtest::CountedFrame& f) { return f.gameUs + f.driverUs; };
  std::vector<int64_t> usual, after;
  for (const lbtest::CountedFrame& f : frames) {
    if (f.ms >= quietMs && f.ms < quietMs + 2000) usual.push_back(cost(f));
    if (f.ms + 2000 >= endMs && f.ms + 100 < endMs) after.push_back(cost(f));
  }
  ASSERT_GE(usual.size(), 60u);
  ASSERT_GE(after.size(), 60u);
  const auto median = [](std::vector<int64_t> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  // The frames with the word (its first among them: it was shown 1 s
  // before the close) and the worst of the run, a screenshot's frame (which
  // draws and writes a picture) aside.
  int64_t worst = 0, worstWord = 0;
  std::vector<int64_t> word;
  for (const lbtest::CountedFrame& f : frames) {
    if (f.draws != 0) continue;
    if (f.ms >= quietMs) worst = std::max(worst, cost(f));
    if (f.ms + 4300 >= endMs && f.ms + 3050 < endMs) {
      word.push_back(cost(f));
      worstWord = std::max(worstWord, cost(f));
    }
  }
  ASSERT_FALSE(word.empty());
  std::printf("frames: %lld us usual, %lld us with the word shown (at most %lld us), %lld us from a second after the "
              "close; the worst from the first page on %lld us\n",
              static_cast<long long>(median(usual)), static_cast<long long>(median(word)),
              static_cast<long long>(worstWord), static_cast<long long>(median(after)), static_cast<long long>(worst));
  EXPECT_LE(median(after), median(usual) * 3 / 2 + 1000) << "the closed page left nothing running";
  // A frame's own processor time, never the seconds one frame of the
  // whole word took.
  EXPECT_LE(worstWord, 250000);
  lb::FrameImage page;
  ASSERT_TRUE(lb::ReadPng(shot, &page)) << out;
  EXPECT_GT(Near(page, 0x000000, 80), 500) << "the word's letters are drawn";
}

// The pages whose text costs most, each opened from the activity list in a
// page window of its own, held, and closed: new large characters written
// by a script every 20 ms, thousands of large characters scrolled through,
// 200,000 line breaks, 500,000 words, 30,000 form fields, and a deep
// document changed every frame. While each is open the game holds at most
// a page window's budget more than after a small page, and 8 s after its
// window closed it is back within 60 MB of that; no frame of the run takes
// the main thread 50 ms of processor time (the counted build's records:
// whatever the machine's load); and the game quits during a layout of the
// line breaks without waiting for it.
void TheCostliestTextsKeepTheWindowsBounds(HostilePageRoad& t) {
  const std::string counted = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat_counted";
  if (::access(counted.c_str(), X_OK) != 0) GTEST_SKIP() << counted << " is not built (it comes with the benchmarks)";
  const auto top = [](const std::string& name) {
    return "<title>" + name + "</title><p><a href='top-" + name + ".html'>top</a></p>";
  };
  std::string cjk;
  for (uint32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) lb::AppendUtf8(cjk, c);
  std::string breaks = top("breaks"), words = top("words"), inputs = top("inputs"), deep = top("deep");
  for (int i = 0; i < 200000; ++i) breaks += "x<br>";
  for (int i = 0; i < 499950; ++i) words += "w ";
  for (int i = 0; i < 30000; ++i) inputs += "<input>";
  for (int i = 0; i < 10000; ++i) deep += "<div>";
  deep += "<span id='c'>bottom</span>";
  for (int i = 0; i < 10000; ++i) deep += "</div>";
  deep += "<script>var n = 0; function f() { document.getElementById('c').textContent = 'frame ' + (++n);"
          " requestAnimationFrame(f); } requestAnimationFrame(f);</script>";
  struct Hostile {
    std::string name, html, hold;
  };
  const std::vector<Hostile> hostile = {
      {"glyphs",
       top("glyphs") + "<p id='c' style='font-size:200px'>start</p><script>var n = 0; setInterval(function () {"
                       " var s = ''; for (var i = 0; i < 12; i++) s += String.fromCharCode(0x4E00 + (n++ % 20000));"
                       " document.getElementById('c').textContent = s; }, 20);</script>",
       "wait 8000\n"},
      {"scrolled", top("scrolled") + "<p style='font-size:120px'>" + cjk + "</p>",
       [] {
         std::string drags;
         for (int i = 0; i < 24; ++i) drags += "drag 480 560 480 160 300\nwait 150\n";
         // Back up a little: the bars come back.
         return drags + "drag 480 200 480 400 300\nwait 800\n";
       }()},
      {"breaks", breaks, "wait 3000\n"},
      {"words", words, "wait 3000\n"},
      {"inputs", inputs, "drag 480 560 480 160 300\nwait 2000\ndrag 480 200 480 400 300\nwait 1000\n"},
      {"deep", deep, "wait 5000\n"},
  };
  std::string menu = "<title>Pages</title>";
  for (const Hostile& h : hostile) {
    t.pages_[h.name] = h.html;
    menu += "<p><a href='" + t.Page(h.name) + "'>" + h.name + "</a></p>";
  }
  lbtest::ServerDataWith(t.serverData_, "http/fete/gac/activity.html", menu);
  const std::string link = "pageHref:" + t.Page(hostile[0].name);
  // Small pages first, the window's own and the activity list's: the
  // measure of the rest.
  t.pages_["start"] = top("start");
  std::string script = "wait-shown pageHref:top-start.html 30000\nwait 1000\npress btnClose\nwait 1000\n"
                       "press ButtonActivity 10000\nwait 500\nwait-quiet 30 30000\npress BtnFete 10000\n"
                       "wait-shown " + link + " 30000\nwait 2000\npress btnClose\nwait 8000\n";
  std::vector<HostilePageRoad::Mark> marks = {{"press btnClose", 2}};
  for (size_t i = 0; i < hostile.size(); ++i) {
    const Hostile& h = hostile[i];
    const std::string open = "pageHref:" + t.Page(h.name);
    // Each page's frames are told by the game's clock from its press to 8 s
    // after its close (a wait for one quiet frame logs when it was).
    script += "press BtnFete 10000\nwait-shown " + open + " 30000\npress " + open + "\nwait-quiet 1 30000\nwait-shown pageHref:top-" +
              h.name + ".html 60000\n" + h.hold + "press btnClose\nwait 8000\nwait-quiet 1 30000\n";
    marks.push_back({"press " + open, 1});
    marks.push_back({"press btnClose", i + 3});
  }
  // Quit during a layout of the line breaks.
  script += "press BtnFete 10000\nwait-shown pageHref:" + t.Page("breaks") + " 30000\npress pageHref:" +
            t.Page("breaks") + "\nwait 200\nquit\n";
  const std::string stats = t.dir_.path() + "/frames.txt";
  ::setenv("LANEBEAT_FRAME_STATS", stats.c_str(), 1);
  t.Start("start", script, "", true, {"--data", t.serverData_.path()}, counted);
  std::vector<HostilePageRoad::Phase> phases;
  const std::string out = t.Follow(marks, &phases);
  ::unsetenv("LANEBEAT_FRAME_STATS");
  const std::string tail = out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
  EXPECT_EQ(t.ExitStatus(), 0) << tail;
  for (const HostilePageRoad::Phase& p : phases) ASSERT_GT(p.reads, 0) << tail;

  // A page window holds at most its budget on top (docs/SDK.md).
  constexpr int64_t kWindowKiB = 256 << 10, kBackKiB = 60 << 10;
  const int64_t small = phases[0].lowKiB;
  std::printf("resident after the small page %lld KiB\n", static_cast<long long>(small));
  for (size_t i = 0; i < hostile.size(); ++i) {
    const HostilePageRoad::Phase &open = phases[1 + 2 * i], &closed = phases[2 + 2 * i];
    std::printf("%s: at most %lld KiB open (+%lld), %lld KiB after its close (+%lld)\n", hostile[i].name.c_str(),
                static_cast<long long>(open.highKiB), static_cast<long long>(open.highKiB - small),
                static_cast<long long>(closed.lowKiB), static_cast<long long>(closed.lowKiB - small));
    EXPECT_LE(open.highKiB, small + kWindowKiB) << hostile[i].name;
    EXPECT_LE(closed.lowKiB, small + kBackKiB) << hostile[i].name;
  }
  EXPECT_TRUE(Has(out, "was cut to be shown")) << "the large pages were cut to the budget";
  EXPECT_LE(Count(out, "was cut to be shown"), hostile.size() + 1) << "once a page";

  // The frames of each page's making, from its press to 8 s after its
  // close; and, told apart, the worst of the whole run from the activity
  // list on (the list's own window opening among them).
  std::vector<uint32_t> quiet;
  const std::regex quietLine(R"(quiet from game ms (\d+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), quietLine); it != std::sregex_iterator(); ++it)
    quiet.push_back(static_cast<uint32_t>(std::stoul((*it)[1])));
  ASSERT_EQ(quiet.size(), 1 + 2 * hostile.size()) << tail;
  const std::vector<lbtest::CountedFrame> frames = lbtest::ReadCountedFrames(stats);
  const auto cost = [](const lbtest::CountedFrame& f) { return f.gameUs + f.driverUs; };
  int64_t worstOfAll = 0;
  for (const lbtest::CountedFrame& f : frames)
    if (f.ms >= quiet[0]) worstOfAll = std::max(worstOfAll, cost(f));
  std::printf("the worst frame from the activity list on: %lld us of the main thread's processor time\n",
              static_cast<long long>(worstOfAll));
  for (size_t i = 0; i < hostile.size(); ++i) {
    int64_t worst = 0;
    for (const lbtest::CountedFrame& f : frames)
      if (f.ms >= quiet[1 + 2 * i] && f.ms < quiet[2 + 2 * i]) worst = std::max(worst, cost(f));
    std::printf("%s: the worst frame %lld us of the main thread's processor time\n", hostile[i].name.c_str(),
                static_cast<long long>(worst));
    EXPECT_LT(worst, 50000) << hostile[i].name;
  }

  std::smatch left;
  ASSERT_TRUE(std::regex_search(out, left, std::regex(R"(lanebeat: left in (\d+) ms \((\d+) ms of processor time\))")))
      << tail;
  std::printf("left in %s ms (%s ms of processor time) during a layout\n", left[1].str().c_str(), left[2].str().c_str());
  EXPECT_LT(std::stol(left[2]), 1000) << tail;
}

const std::map<std::string, std::function<void(HostilePageRoad&)>>& Rows() {
  static const std::map<std::string, std::function<void(HostilePageRoad&)>> rows = {
      {"big_pictures_exit", BigPicturesNeverHoldTheExit},
      {"cache_after_twenty_pages", TheCacheStaysUnderItsBound},
      {"dismissed_notice", ADismissedNoticeStops},
      {"store_link_then_failure", AStoreLinkThenAFailedLoadShowsTheRetry},
      {"slow_opener", ASlowOpenerNeverStopsTheFrames},
      {"bridge_flood", ABridgeFloodKeepsTheLogBounded},
      {"nul", ANulIsReadAsAReplacementCharacter},
      {"held_picture", AHeldPictureHidesNoneOfTheOthers},
      {"pictures_let_go", PicturesAreLetGoWithTheirPages},
      {"many_pictures_and_a_long_word", ManyPicturesAndALongWordKeepTheirBounds},
      {"costliest_texts", TheCostliestTextsKeepTheWindowsBounds},
  };
  return rows;
}

TEST_P(HostilePageRoad, Row) { Rows().at(GetParam())(*this); }

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageRoad,
                         ::testing::Values("big_pictures_exit", "cache_after_twenty_pages", "dismissed_notice",
                                           "store_link_then_failure", "slow_opener", "bridge_flood", "nul",
                                           "held_picture", "pictures_let_go",
                                           "many_pictures_and_a_long_word", "costliest_texts"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
