#include "support/contact_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lbtest {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The test sources, read once, with where each picture name is first
// mentioned: a picture is traced to the first test whose body names it.
// Every process that saved a picture writes the sheet again, so the names
// are indexed once rather than searched for picture by picture.
struct Source {
  std::string file, text;
  // The first position of `SaveScreen("name")`, of `"name"` (a literal
  // that is the whole name), of `"name.png"` (the whole name with its
  // ending) and of `name.png` inside a longer name, as a search would find
  // it.
  std::unordered_map<std::string, size_t> saved, quoted, wholePng, png;
  // Where each literal starts, for names built from a prefix.
  std::vector<size_t> literals;
};

void Index(Source& s) {
  const std::string& t = s.text;
  for (size_t at = t.find('"'); at != std::string::npos; at = t.find('"', at + 1)) {
    s.literals.push_back(at);
    const size_t end = t.find_first_of("\"\n", at + 1);
    if (end == std::string::npos || t[end] != '"') continue;
    s.quoted.emplace(t.substr(at + 1, end - at - 1), at);
    static constexpr std::string_view kSave = "SaveScreen(";
    if (at >= kSave.size() && t.compare(at - kSave.size(), kSave.size(), kSave) == 0)
      s.saved.emplace(t.substr(at + 1, end - at - 1), at);
  }
  for (size_t dot = t.find(".png"); dot != std::string::npos; dot = t.find(".png", dot + 1)) {
    // Every ending of the name before ".png" is a name that would be found there.
    size_t from = dot;
    for (; from > 0 && dot - from < 128 && t[from - 1] != '"' && t[from - 1] != '\n'; --from)
      s.png.emplace(t.substr(from - 1, dot - from + 1), from - 1);
    if (from > 0 && t[from - 1] == '"') s.wholePng.emplace(t.substr(from, dot - from), from - 1);
  }
}

const std::vector<Source>& TestSources() {
  static const std::vector<Source> sources = [] {
    std::vector<Source> out;
    const fs::path root = fs::path(LANEBEAT_SOURCE_DIR) / "tests";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".cpp") continue;
      out.push_back({fs::relative(it->path(), LANEBEAT_SOURCE_DIR).string(), ReadAll(it->path()), {}, {}, {}});
      Index(out.back());
    }
    return out;
  }();
  return sources;
}

// The test whose opening comes last before `at` in `s`.
std::string TestAround(const Source& s, size_t at) {
  size_t open = std::string::npos;
  for (const char* macro : {"TEST_F(", "TEST(", "TEST_P("}) {
    const size_t m = s.text.rfind(macro, at);
    if (m != std::string::npos && (open == std::string::npos || m > open)) open = m;
  }
  if (open == std::string::npos) return s.file;
  const size_t args = s.text.find('(', open) + 1;
  const size_t close = s.text.find(')', args);
  std::string name = s.text.substr(args, close - args);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  std::replace(name.begin(), name.end(), ',', '.');
  return name + " (" + s.file + ")";
}

std::string TracedTest(const std::string& stem) {
  // A picture saved under that name, then the whole name in any source
  // before the end of a longer one ("game_over" is not
  // "songs_trial_game_over"), then a name that starts so (one built from a
  // prefix and a number).
  for (auto index : {&Source::saved, &Source::wholePng, &Source::quoted, &Source::png})
    for (const Source& s : TestSources())
      if (const auto q = (s.*index).find(stem); q != (s.*index).end()) return TestAround(s, q->second);
  for (const Source& s : TestSources())
    for (size_t at : s.literals)
      if (s.text.compare(at + 1, stem.size(), stem) == 0) return TestAround(s, at);
  return "";
}

// What the drawn-text check wrote beside a picture: the windows it showed
// and its findings ("clean" or the faults).
struct CheckReport {
  bool found = false;
  std::vector<std::string> windows;
  std::vector<std::string> lines;
  std::vector<std::string> notChecked;  // what it could not weigh
  bool Clean() const { return found && lines.size() == 1 && lines[0] == "clean"; }
};

CheckReport ReadCheckReport(const fs::path& picture) {
  CheckReport r;
  std::istringstream in(ReadAll(picture.string() + ".check"));
  std::string line;
  while (std::getline(in, line)) {
    if (!r.found) {
      r.found = true;
      if (line.rfind("windows:", 0) == 0) {
        std::istringstream names(line.substr(8));
        for (std::string w; names >> w;) r.windows.push_back(w);
        continue;
      }
    }
    if (line.rfind("not checked:", 0) == 0) r.notChecked.push_back(line);
    else if (!line.empty()) r.lines.push_back(line);
  }
  return r;
}

}  // namespace

bool WriteContactSheet(const std::string& folder) {
  struct Entry {
    std::string file, test;
    CheckReport check;
  };
  std::error_code ec;
  // Grouped by the screen a picture shows: the window under all the others.
  std::map<std::string, std::vector<Entry>> byScreen;
  size_t faulty = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".png") continue;
    // The test that wrote the picture says so in its note; a note older
    // than the picture is another run's, and the sources tell.
    const std::string note = it->path().string() + ".test";
    std::error_code tec;
    const bool noteCurrent = fs::exists(note, tec) && fs::last_write_time(note, tec) >= fs::last_write_time(it->path(), tec);
    Entry e{it->path().filename().string(), noteCurrent ? ReadAll(note) : std::string(), ReadCheckReport(it->path())};
    if (e.test.empty()) e.test = TracedTest(it->path().stem().string());
    if (e.test.empty()) e.test = ReadAll(note);
    if (e.test.empty()) e.test = "(no test names it)";
    if (e.check.found && !e.check.Clean()) ++faulty;
    // A checked picture is never filed as unchecked: one whose screen
    // showed no window (the stage's drawing alone) has a group of its own.
    const std::string screen =
        !e.check.found ? "(not checked)" : e.check.windows.empty() ? "(no window)" : e.check.windows.front();
    byScreen[screen].push_back(std::move(e));
  }
  if (ec) return false;
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Screens</title>\n"
          "<style>body{background:#222;color:#eee;font-family:sans-serif}"
          "figure{display:inline-flex;gap:8px;margin:6px;vertical-align:top}"
          "img{width:480px;border:1px solid #555}h2{font-size:15px;margin:18px 6px 2px}"
          "figcaption{width:300px;font-size:12px}pre{white-space:pre-wrap;font-size:11px}"
          ".clean{color:#8c8}.faults{color:#f88}.unchecked{color:#cc8}</style></head><body>\n"
       << "<h1>Every picture the tests saved, by screen</h1>\n<p>" << faulty
       << " pictures with findings of the drawn-text check.</p>\n";
  for (auto& [screen, entries] : byScreen) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.file < b.file; });
    page << "<h2>" << Escaped(screen) << "</h2>\n";
    for (const Entry& e : entries) {
      page << "<figure><a href=\"" << Escaped(e.file) << "\"><img src=\"" << Escaped(e.file)
           << "\" loading=\"lazy\"></a><figcaption><b>" << Escaped(e.file) << "</b><br>" << Escaped(e.test);
      if (!e.check.windows.empty()) {
        page << "<br>windows:";
        for (const std::string& w : e.check.windows) page << " " << Escaped(w);
      }
      if (!e.check.found) {
        page << "<pre>not checked</pre>";
      } else {
        page << "<pre class=\"" << (e.check.Clean() ? "clean" : "faults") << "\">";
        for (const std::string& l : e.check.lines) page << Escaped(l) << "\n";
        page << "</pre>";
        if (!e.check.notChecked.empty()) {
          page << "<pre class=\"unchecked\">";
          for (const std::string& l : e.check.notChecked) page << Escaped(l) << "\n";
          page << "</pre>";
        }
      }
      page << "</figcaption></figure>\n";
    }
  }
  page << "</body></html>\n";
  const std::string tmp = folder + "/.index." + std::to_string(getpid()) + ".html";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << page.str();
    if (!out) return false;
  }
  fs::rename(tmp, folder + "/index.html", ec);
  return !ec;
}

namespace {

std::string ScreensFolder() { return std::string(LANEBEAT_BINARY_DIR) + "/screens"; }

class SheetListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { start_ = fs::file_time_type::clock::now(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::error_code ec;
    for (auto it = fs::directory_iterator(ScreensFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (it->path().extension() != ".png") continue;
      std::error_code tec;
      if (fs::last_write_time(it->path(), tec) < start_ || tec) continue;
      std::ofstream note(it->path().string() + ".test", std::ios::binary | std::ios::trunc);
      note << info.test_suite_name() << "." << info.name();
      wrote_ = true;
    }
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    if (wrote_) WriteContactSheet(ScreensFolder());
  }
  fs::file_time_type start_;
  bool wrote_ = false;
};

}  // namespace

void InstallContactSheetListener() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new SheetListener);
}

}  // namespace lbtest
