// No test sleeps for a fixed time longer than 100 ms: a test waits for an
// event (a stage, a log line, a file, a process's end), polling at most
// every 100 ms, and its time-out is a limit, never a pace. A fixed sleep
// makes the suite slow on a quiet machine and wrong on a loaded one.
//
// The scan reads every C++ file under tests/ with comments and strings
// taken out, and looks at each call of usleep, sleep, nanosleep,
// SDL_Delay, std::this_thread::sleep_for and sleep_until. A call whose
// duration is a number (a literal, or std::chrono::milliseconds(N) and its
// kin, or a literal with a chrono suffix) may be at most 100 ms; a call
// whose duration is computed belongs in the named exceptions below, each
// with its reason, or is a fault.
#include <gtest/gtest.h>

#include "code/source_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kLongestMs = 100;

// Files whose computed sleeps are what they are about.
const std::map<std::string, std::string> kExceptions = {
    {"tests/support/process_logs.cpp",
     "the time-out report sleeps until just before CTest's own limit for the test"},
    {"tests/sdk/sdk_peer.h",
     "the stand-in SDK server holds an answer for the delay a test sets, to test the client's time-out"},
    {"tests/net/account_answers_test.cpp",
     "the kill test waits a random moment (at most 12 ms) before it kills the server mid-answer"},
    {"tests/platform/kill_during_saves_test.cpp",
     "the kill test waits a random moment before it kills the saving child mid-save"},
    {"tests/clock/stalled_play_road_test.cpp",
     "the stalls are the subject: the game is stopped at set moments after its first judgement, for set times"},
};

using codescan::Code;

// The argument text of the call whose "(" is at `open`, or "" when the
// brackets do not close.
std::string Argument(const std::string& code, size_t open) {
  int depth = 0;
  for (size_t k = open; k < code.size(); ++k) {
    if (code[k] == '(') ++depth;
    if (code[k] == ')' && --depth == 0) return code.substr(open + 1, k - open - 1);
  }
  return "";
}

std::string Trim(std::string s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '\'') out += c;
  return out;
}

// A plain integer literal (digits, an optional u/l suffix) as a number.
bool Number(const std::string& text, double& value) {
  size_t k = 0;
  while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
  if (k == 0) return false;
  for (size_t j = k; j < text.size(); ++j)
    if (std::tolower(static_cast<unsigned char>(text[j])) != 'u' && std::tolower(static_cast<unsigned char>(text[j])) != 'l')
      return false;
  value = std::stod(text.substr(0, k));
  return true;
}

// The milliseconds of a chrono duration written as a number, or false.
bool ChronoMs(const std::string& raw, double& ms) {
  std::string text = Trim(raw);
  if (text.rfind("std::chrono::", 0) == 0) text = text.substr(13);
  if (text.rfind("chrono::", 0) == 0) text = text.substr(8);
  const std::pair<const char*, double> units[] = {{"nanoseconds(", 1e-6}, {"microseconds(", 1e-3},
                                                  {"milliseconds(", 1},   {"seconds(", 1000},
                                                  {"minutes(", 60000}};
  for (const auto& [name, scale] : units) {
    const std::string n = name;
    if (text.rfind(n, 0) == 0 && text.back() == ')') {
      double v = 0;
      if (!Number(text.substr(n.size(), text.size() - n.size() - 1), v)) return false;
      ms = v * scale;
      return true;
    }
  }
  const std::pair<const char*, double> suffixes[] = {{"ns", 1e-6}, {"us", 1e-3}, {"ms", 1}, {"s", 1000}, {"min", 60000}};
  for (const auto& [suffix, scale] : suffixes) {
    const std::string sfx = suffix;
    if (text.size() > sfx.size() && text.compare(text.size() - sfx.size(), sfx.size(), sfx) == 0) {
      double v = 0;
      if (!Number(text.substr(0, text.size() - sfx.size()), v)) continue;
      ms = v * scale;
      return true;
    }
  }
  return false;
}

struct Finding {
  std::string where;  // file:line
  std::string what;
};

// Every sleep in `code` that breaks the rule.
std::vector<Finding> Scan(const std::string& rel, const std::string& code) {
  struct Call {
    const char* name;
    double toMs;  // what a literal argument counts in; 0: a chrono duration
  };
  const Call calls[] = {{"usleep", 1e-3}, {"sleep", 1000},  {"SDL_Delay", 1},
                        {"sleep_for", 0}, {"sleep_until", -1}, {"nanosleep", -1}};
  std::vector<Finding> out;
  for (const Call& call : calls) {
    const std::string name = call.name;
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + name.size())) {
      const bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_');
      size_t open = at + name.size();
      while (open < code.size() && code[open] == ' ') ++open;
      if (!wordStart || open >= code.size() || code[open] != '(') continue;
      const std::string arg = Argument(code, open);
      const int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(at), '\n'));
      const std::string where = rel + ":" + std::to_string(line);
      double ms = 0;
      bool known = false;
      if (call.toMs > 0) {
        double v = 0;
        known = Number(Trim(arg), v);
        ms = v * call.toMs;
      } else if (call.toMs == 0) {
        known = ChronoMs(arg, ms);
      }
      if (!known) {
        if (kExceptions.count(rel) == 0)
          out.push_back({where, name + "(" + Trim(arg) + "): a computed sleep; wait for an event instead, or name "
                                                         "the file among the exceptions with its reason"});
      } else if (ms > kLongestMs) {
        out.push_back({where, name + "(" + Trim(arg) + "): a fixed sleep of " + std::to_string(int(ms)) +
                                  " ms; wait for an event, polling at most every 100 ms"});
      }
    }
  }
  return out;
}

TEST(FixedSleeps, TheScanReadsDurationsAsTheyAreWritten) {
  struct Case {
    const char* code;
    size_t findings;
  };
  const Case cases[] = {
      {"::usleep(10000);", 0},
      {"::usleep(100000);", 0},
      {"::usleep(200000);", 1},
      {"usleep(1'500'000);", 1},
      {"sleep(1);", 1},
      {"sleep(0);", 0},
      {"std::this_thread::sleep_for(std::chrono::milliseconds(20));", 0},
      {"std::this_thread::sleep_for(std::chrono::milliseconds(250));", 1},
      {"std::this_thread::sleep_for(std::chrono::seconds(2));", 1},
      {"std::this_thread::sleep_for(5ms);", 0},
      {"std::this_thread::sleep_for(3s);", 1},
      {"std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));", 1},
      {"std::this_thread::sleep_until(deadline);", 1},
      {"// ::usleep(900000); in a comment\nx = \"sleep(5)\";", 0},
      {"bool TimeToSleep(int x); int sleepy(3);", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan("tests/x.cpp", Code(c.code)).size(), c.findings) << c.code;
}

TEST(FixedSleeps, NoTestSleepsLongerThanAHundredMilliseconds) {
  const fs::path root = fs::path(LANEBEAT_SOURCE_DIR);
  std::string report;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    // This file's own table of cases.
    if (rel == "tests/code/fixed_sleep_test.cpp") continue;
    ++files;
    for (const Finding& f : Scan(rel, Code(codescan::ReadAll(entry.path())))) report += "\n  " + f.where + ": " + f.what;
  }
  EXPECT_GT(files, 100);
  EXPECT_TRUE(report.empty()) << "fixed sleeps in the tests:" << report;
  // An exception whose file is gone is dropped from the list.
  for (const auto& [file, why] : kExceptions) EXPECT_TRUE(fs::exists(root / file)) << file << " (" << why << ")";
}

}  // namespace
