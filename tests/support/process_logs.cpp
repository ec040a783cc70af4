/*
 * Keeps process-wide lists of the log files and secret files of running processes, each entry
 * tagged with its owner's address, all under one mutex. A process object registers its files while
 * it runs and forgets them when it ends; the values in a forgotten secret file move to a kept set.
 * A log is then searched for the kept values, those in the files still listed and the caller's
 * own. A detached thread prints the ends of the watched logs shortly before the test's time limit.
 */
#include "support/process_logs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <set>

#include "support/temp_dir.h"

namespace lbtest {

namespace {

// The owner is only compared, never dereferenced, so its address serves as a key.
struct Watched {
  const void* owner;
  std::string name;
  std::string path;
};

// Guards the lists and the kept set below. Their accessors take no lock, so each caller holds this
// one while it uses the reference.
std::mutex& WatchMutex() {
  static std::mutex m;
  return m;
}

std::vector<Watched>& WatchList() {
  static std::vector<Watched> list;
  return list;
}

struct SecretFile {
  const void* owner;
  std::string path;
};

std::vector<SecretFile>& SecretFiles() {
  static std::vector<SecretFile> files;
  return files;
}

// Those of servers that ended.
std::set<std::string>& KeptSecrets() {
  static std::set<std::string> kept;
  return kept;
}

// Empty lines add nothing, and a last line without a newline still counts: "a\n\nb" adds a and b.
void AddLines(const std::string& text, std::set<std::string>& out) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.insert(text.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

void WatchSecrets(const void* owner, const std::string& path) {
  std::lock_guard<std::mutex> lock(WatchMutex());
  SecretFiles().push_back({owner, path});
}

void ForgetSecrets(const void* owner) {
  std::lock_guard<std::mutex> lock(WatchMutex());
  auto& files = SecretFiles();
  // Counting down keeps the indexes still to visit valid after an erase.
  for (size_t i = files.size(); i-- > 0;) {
    if (files[i].owner != owner) continue;
    // The last read of this file, so it must still exist when the owner calls this.
    AddLines(ReadFile(files[i].path), KeptSecrets());
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string SecretsIn(const std::string& log, const std::vector<std::string>& extra) {
  // A set, so a secret known from several sources counts once. The total is of distinct secrets,
  // not of places in the log, and the one described is the first in sorted order.
  std::set<std::string> secrets(extra.begin(), extra.end());
  {
    std::lock_guard<std::mutex> lock(WatchMutex());
    secrets.insert(KeptSecrets().begin(), KeptSecrets().end());
    for (const SecretFile& f : SecretFiles()) AddLines(ReadFile(f.path), secrets);
  }
  size_t found = 0;
  std::string first;
  for (const std::string& secret : secrets) {
    // A value this short could stand in a log by chance.
    if (secret.size() < 8) continue;
    const size_t at = log.find(secret);
    if (at == std::string::npos) continue;
    if (found++ == 0) {
      const size_t line = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
      // At most 80 characters of context, from the same line: with the line at 50, a secret at 200
      // shows from 120, one at 100 from 50.
      const size_t from = at - line > 80 ? at - 80 : line;
      first = "a secret of " + std::to_string(secret.size()) + " bytes (" + secret.substr(0, 4) + "...) after \"" +
              log.substr(from, at - from) + "\"";
    }
  }
  return found == 0 ? std::string() : std::to_string(found) + " issued secrets in the log; " + first;
}

void ExpectNoSecrets(const std::string& what, const std::string& log, const std::vector<std::string>& extra) {
  const std::string found = SecretsIn(log, extra);
  if (!found.empty()) ADD_FAILURE() << "the " << what << "'s log: " << found;
}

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

// For "a\nb\nc\n" and 2 lines, the search starts at the closing newline (5), steps back to 3, then
// 1, and returns "b\nc\n". A text with fewer lines comes back whole.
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
    // Copied under the lock, so the slow file reads below hold up no process that starts or ends.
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
    // Unset or not a number gives 0, and then no report is armed.
    const int seconds = limit != nullptr ? std::atoi(limit) : 0;
    if (seconds <= 0) return;
    // A few seconds before CTest ends the test, or at nine tenths of a
    // short limit.
    const int reportAt = seconds > 50 ? seconds - 5 : seconds * 9 / 10;
    const auto when = std::chrono::steady_clock::now() + std::chrono::seconds(reportAt);
    // Detached, so a test that finishes early does not wait for the sleeper. The values are
    // captured by copy because this function has returned by then.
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
