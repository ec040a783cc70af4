#include "support/process_logs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace lbtest {

namespace {

struct Watched {
  const void* owner;
  std::string name;
  std::string path;
};

std::mutex& WatchMutex() {
  static std::mutex m;
  return m;
}

std::vector<Watched>& WatchList() {
  static std::vector<Watched> list;
  return list;
}

}  // namespace

void WatchLog(const void* owner, const std::string& name, const std::string& path) {
  std::lock_guard<std::mutex> lock(WatchMutex());
  WatchList().push_back({owner, name, path});
}

void ForgetLog(const void* owner) {
  std::lock_guard<std::mutex> lock(WatchMutex());
  auto& list = WatchList();
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].owner == owner) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string TailOf(const std::string& text, int lines) {
  size_t at = text.size();
  if (at > 0 && text[at - 1] == '\n') --at;
  for (int n = 0; n < lines && at > 0; ++n) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
  }
  return at == 0 ? text : text.substr(at + 1);
}

std::string LogTails(int lines) {
  std::vector<Watched> list;
  {
    std::lock_guard<std::mutex> lock(WatchMutex());
    list = WatchList();
  }
  if (list.empty()) return "(no game or server running)\n";
  std::string out;
  for (const Watched& w : list) {
    std::string tail = TailOf(ReadFile(w.path), lines);
    if (!tail.empty() && tail.back() != '\n') tail += '\n';
    out += "--- the last " + std::to_string(lines) + " lines of the " + w.name + "'s log (" + w.path + "):\n" + tail;
  }
  return out;
}

void ArmTimeoutReport() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* limit = std::getenv("LANEBEAT_TEST_TIMEOUT");
    const int seconds = limit != nullptr ? std::atoi(limit) : 0;
    if (seconds <= 0) return;
    // A few seconds before CTest ends the test, or at nine tenths of a
    // short limit.
    const int reportAt = seconds > 50 ? seconds - 5 : seconds * 9 / 10;
    const auto when = std::chrono::steady_clock::now() + std::chrono::seconds(reportAt);
    std::thread([when, seconds] {
      std::this_thread::sleep_until(when);
      const std::string tails = LogTails(40);
      std::fprintf(stderr, "\nTEST TIME-OUT: this test is about to reach its limit of %d s; how the processes it "
                           "started end:\n%s", seconds, tails.c_str());
      std::fflush(stderr);
    }).detach();
  });
}

}  // namespace lbtest
