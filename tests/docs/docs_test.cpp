// The README and docs/ against what they describe: every option the game
// and the local server print in their help has its row in its page and
// every row names an option the help prints; every relative link and
// picture points at a file (and heading) that exists.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSource = LANEBEAT_SOURCE_DIR;
const std::string kBinary = LANEBEAT_BINARY_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a program prints for --help, standard error included.
std::string HelpOf(const std::string& program) {
  const std::string command = "'" + kBinary + "/" + program + "' --help 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> names;
  static const std::regex kOption(R"((^|[\s\[(])(--[a-z][a-z0-9-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2].str());
  return names;
}

// The options a page documents: the table rows whose first cell starts
// with one ("| `--frames N` | ...").
std::set<std::string> RowsOf(const std::string& page) {
  std::set<std::string> names;
  static const std::regex kRow(R"(^\| `(--[a-z][a-z0-9-]*))");
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kRow)) names.insert(m[1].str());
  }
  return names;
}

std::vector<std::string> Without(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::vector<std::string> out;
  for (const std::string& s : a)
    if (!b.count(s)) out.push_back(s);
  return out;
}

TEST(DocsTest, OptionsMatchTheirHelp) {
  struct Case {
    const char* program;
    const char* page;
  } cases[] = {{"lanebeat", "docs/OPTIONS.md"}, {"localserver", "docs/LOCAL_SERVER.md"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string help = HelpOf(c.program);
    const std::set<std::string> printed = OptionsIn(help);
    ASSERT_GT(printed.size(), 5u) << help;
    const std::set<std::string> rows = RowsOf(ReadText(kSource + "/" + c.page));
    EXPECT_EQ(Without(printed, rows), std::vector<std::string>{}) << "printed by --help, no row in " << c.page;
    EXPECT_EQ(Without(rows, printed), std::vector<std::string>{}) << "a row of " << c.page << ", not in --help";
  }
}

// A heading's anchor as the pages' indexes write it: lower case, letters,
// digits, spaces and hyphens kept, spaces made hyphens.
std::set<std::string> AnchorsOf(const std::string& page) {
  std::set<std::string> anchors;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '#') continue;
    size_t i = line.find_first_not_of('#');
    if (i == std::string::npos || line[i] != ' ') continue;
    std::string anchor;
    for (char ch : line.substr(i + 1)) {
      const unsigned char u = static_cast<unsigned char>(ch);
      if (std::isalnum(u) || ch == '-' || ch == '_') anchor += static_cast<char>(std::tolower(u));
      else if (ch == ' ') anchor += '-';
      else if (u >= 0x80) anchor += ch;
    }
    anchors.insert(anchor);
  }
  return anchors;
}

TEST(DocsTest, EveryRelativeLinkResolves) {
  std::vector<fs::path> pages = {fs::path(kSource) / "README.md"};
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(kSource) / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  ASSERT_GE(pages.size(), 7u);
  static const std::regex kLink(R"(\]\(([^)\s]+)\))");
  int links = 0;
  for (const fs::path& page : pages) {
    const std::string text = ReadText(page);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kLink); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) continue;
      ++links;
      const size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const fs::path resolved = file.empty() ? page : page.parent_path() / file;
      SCOPED_TRACE(page.string() + ": " + target);
      ASSERT_TRUE(fs::exists(resolved)) << resolved;
      if (hash != std::string::npos) {
        EXPECT_TRUE(AnchorsOf(ReadText(resolved)).count(target.substr(hash + 1))) << "no such heading";
      }
    }
  }
  EXPECT_GT(links, 20);
}

}  // namespace
