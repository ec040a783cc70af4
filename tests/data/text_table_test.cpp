// Every text and error number the game names has a row in the shipped
// tables. A number without a row shows an empty title, message or button
// (a prompt with no way to answer it), so a new screen cannot ship one.
//
// The numbers come from the sources at test time: the id tables
// (data/text_ids.h, data/error_ids.h) where they exist, integer constants
// named as texts, and look-ups written with a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace GamePlay {
namespace {

namespace fs = std::filesystem;

struct NamedIds {
  std::map<int32_t, std::string> texts, errors;
  void AddText(int32_t id, const std::string& where) { texts.emplace(id, where); }
  void AddError(int32_t id, const std::string& where) { errors.emplace(id, where); }
};

// Integer constants of one file: name to value. Several per line
// ("constexpr int kA = 1, kB = 2;") are taken.
using Constants = std::map<std::string, int32_t>;

const std::regex kIntConstantLine(R"(^\s*(?:inline\s+|static\s+)*constexpr\s+(?:int|int32_t|int16_t|uint16_t|uint32_t|int64_t|long|unsigned)\b)");
const std::regex kAssignment(R"(\b(k\w+)\s*=\s*(-?\d+)\b)");
// A text constant: kTextRetry, kOkText, kCancelTextId. kCenteredText is an
// alignment, not a text.
const std::regex kTextName(R"(^kText[A-Z0-9_]\w*$|^k\w*Text(Id)?$)");
// The start of a range of texts, or a distance between two: the rows are
// the ones it is added to.
const std::regex kRangeName(R"((Base|Offset)$)");
const std::regex kLiteralTextLookUp(R"(\b(?:GetTableText|GetTableTextW|TableText|TextA|TextW|Text)\(\s*(\d+)\s*\))");
// The system alert takes its title, message and button as text numbers.
const std::regex kSystemAlert(R"(\bShowSystemAlert\(\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\))");
const std::regex kErrorLookUp(R"(\bGetErrorText\(\s*(?:ErrorId::)?(\w+)\s*\))");

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Constants ConstantsOf(const std::vector<std::string>& lines, std::vector<std::pair<std::string, size_t>>* order) {
  Constants out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!std::regex_search(lines[i], kIntConstantLine)) continue;
    for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), kAssignment), end; m != end; ++m) {
      // Times and sizes past 32 bits are no ids.
      const long long value = std::stoll((*m)[2].str());
      if (value < INT32_MIN || value > INT32_MAX) continue;
      out.emplace((*m)[1].str(), static_cast<int32_t>(value));
      if (order) order->emplace_back((*m)[1].str(), i + 1);
    }
  }
  return out;
}

bool IsProductSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// Folders that hold no product code.
bool Skipped(const fs::path& dir) {
  const std::string name = dir.filename().string();
  return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "tests" || name == "tools" ||
         name == "bench" || name == "assets" || name == "scripts" || name == "cmake";
}

NamedIds ScanSources(const fs::path& root) {
  NamedIds ids;
  const fs::path textIds = root / "data" / "text_ids.h", errorIds = root / "data" / "error_ids.h";
  Constants errorTable;
  if (fs::exists(textIds)) {
    std::vector<std::pair<std::string, size_t>> order;
    const Constants all = ConstantsOf(Lines(textIds), &order);
    for (const auto& [name, line] : order)
      if (!std::regex_search(name, kRangeName)) ids.AddText(all.at(name), "data/text_ids.h:" + std::to_string(line));
  }
  // The error table names the codes the game acts on; only those it shows
  // need a row, and they are found at their look-ups below.
  if (fs::exists(errorIds)) errorTable = ConstantsOf(Lines(errorIds), nullptr);

  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      if (Skipped(it->path())) it.disable_recursion_pending();
      continue;
    }
    if (!IsProductSource(it->path()) || it->path() == textIds || it->path() == errorIds) continue;
    const std::string rel = fs::relative(it->path(), root).string();
    const std::vector<std::string> lines = Lines(it->path());
    std::vector<std::pair<std::string, size_t>> order;
    const Constants constants = ConstantsOf(lines, &order);
    for (const auto& [name, line] : order) {
      if (name == "kCenteredText" || !std::regex_match(name, kTextName) || std::regex_search(name, kRangeName)) continue;
      ids.AddText(constants.at(name), rel + ":" + std::to_string(line));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string where = rel + ":" + std::to_string(i + 1);
      for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), kLiteralTextLookUp), end; m != end; ++m)
        ids.AddText(std::stoi((*m)[1].str()), where);
      for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), kSystemAlert), end; m != end; ++m)
        for (int part = 1; part <= 3; ++part)
          if (const int32_t id = std::stoi((*m)[part].str()); id >= 0) ids.AddText(id, where);
      for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), kErrorLookUp), end; m != end; ++m) {
        const std::string arg = (*m)[1].str();
        if (std::isdigit(static_cast<unsigned char>(arg[0]))) {
          ids.AddError(std::stoi(arg), where);
        } else if (auto c = constants.find(arg); c != constants.end()) {
          ids.AddError(c->second, where);
        } else if (auto e = errorTable.find(arg); e != errorTable.end()) {
          ids.AddError(e->second, where);
        }  // else a code the server sent: its row is the server's business
      }
    }
  }
  return ids;
}

bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// "text 521 (net/recon_process.cpp:23)" for every named number whose row is
// missing, empty or only spaces in the loaded tables.
std::vector<std::string> Missing(const NamedIds& ids) {
  GameConfig* config = GameConfig::GetInstance();
  std::vector<std::string> out;
  for (const auto& [id, where] : ids.texts)
    if (Blank(config->GetTableText(id))) out.push_back("text " + std::to_string(id) + " (" + where + ")");
  for (const auto& [id, where] : ids.errors)
    if (Blank(config->GetErrorRowText(id))) out.push_back("error " + std::to_string(id) + " (" + where + ")");
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(TextTable, EveryNamedTextAndErrorHasARow) {
  const NamedIds ids = ScanSources(LANEBEAT_SOURCE_DIR);
  // The prompt of a lost connection, and the code a closed floor shows.
  for (int32_t id : {517, 519, 520, 521, 522, 605, 1054}) EXPECT_TRUE(ids.texts.count(id)) << "text " << id << " not found";
  EXPECT_TRUE(ids.errors.count(1166));

  lbtest::TempDir data;
  lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, data.path());
  TableReader reader;
  reader.LoadTable(kTableText);
  reader.LoadTable(kTableError);
  const std::vector<std::string> missing = Missing(ids);
  EXPECT_TRUE(missing.empty()) << "named without a row in assets/tables:\n" << Joined(missing);
}

// The check itself: the shipped text table without row 521 and with 520
// made of spaces fails on exactly those two.
TEST(TextTable, ARemovedOrBlankRowIsMissing) {
  const std::string source = lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_txt_client.csv");
  std::vector<std::vector<std::string>> rows;
  std::string error;
  ASSERT_TRUE(tablepack::ParseCsv(source, rows, error)) << error;
  ASSERT_FALSE(rows.empty());
  rows.erase(rows.begin());  // the header
  const size_t before = rows.size();
  rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return r.at(0) == "521"; }), rows.end());
  ASSERT_EQ(rows.size(), before - 1);
  for (auto& r : rows)
    if (r.at(0) == "520") r.at(1) = "   ";
  std::string packed;
  ASSERT_TRUE(tablepack::PackTable(kTableText, rows, packed, error)) << error;

  lbtest::TempDir bundle, data;
  bundle.Write("Table/vireo_txt_client.bin", packed);
  lbtest::ScopedFolders folders(bundle.path(), data.path());
  TableReader reader;
  reader.LoadTable(kTableText);

  NamedIds ids;
  for (int32_t id : {519, 520, 521, 522}) ids.AddText(id, "here");
  EXPECT_EQ(Missing(ids), (std::vector<std::string>{"text 520 (here)", "text 521 (here)"}));
}

// Numbers given twice: a text id on two rows of the table, or a number
// written twice in the id header (a second name there is written as the
// first name, so one number means one text).
std::vector<std::string> DuplicateIds(const std::vector<std::vector<std::string>>& rows,
                                      const std::vector<std::string>& header) {
  std::vector<std::string> out;
  std::map<std::string, size_t> rowOf;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    if (r.empty() || r[0].empty() || !std::isdigit(static_cast<unsigned char>(r[0][0]))) continue;
    if (!rowOf.emplace(r[0], i).second) out.push_back("text " + r[0] + " on two rows of the table");
  }
  std::map<int32_t, std::string> named;
  std::vector<std::pair<std::string, size_t>> order;
  const Constants constants = ConstantsOf(header, &order);
  for (const auto& [name, line] : order)
    if (auto [it, fresh] = named.emplace(constants.at(name), name); !fresh)
      out.push_back("text " + std::to_string(it->first) + " named " + it->second + " and " + name +
                    " in data/text_ids.h:" + std::to_string(line));
  return out;
}

std::vector<std::vector<std::string>> ShippedTextRows() {
  const std::string source = lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_txt_client.csv");
  std::vector<std::vector<std::string>> rows;
  std::string error;
  EXPECT_TRUE(tablepack::ParseCsv(source, rows, error)) << error;
  return rows;
}

TEST(TextTable, EveryTextIdIsDefinedAndNamedOnce) {
  const auto header = Lines(fs::path(LANEBEAT_SOURCE_DIR) / "data" / "text_ids.h");
  ASSERT_GT(header.size(), 100u);
  EXPECT_EQ(Joined(DuplicateIds(ShippedTextRows(), header)), "");
}

// The check itself: a planted second row of text 86 and a second number
// 86 in the header are both found; a second name written as the first
// name is not.
TEST(TextTable, APlantedDuplicateIdIsFound) {
  auto rows = ShippedTextRows();
  rows.push_back({"86", "Another buy"});
  auto header = Lines(fs::path(LANEBEAT_SOURCE_DIR) / "data" / "text_ids.h");
  header.push_back("inline constexpr int32_t kPlantedAlias = kBuy;");
  header.push_back("inline constexpr int32_t kPlantedBuy = 86;");
  const std::string line = std::to_string(header.size());
  EXPECT_EQ(DuplicateIds(rows, header), (std::vector<std::string>{"text 86 on two rows of the table",
                                                                  "text 86 named kBuy and kPlantedBuy in "
                                                                  "data/text_ids.h:" + line}));
}

// What the player reads: a sign-in platform by the name its button
// shows, never by the short code the program uses for it; no doubled
// space inside a sentence; no "(s)" plural.
TEST(TextTable, ShippedTextsReadAsSentences) {
  const std::string source = lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_txt_client.csv");
  std::vector<std::vector<std::string>> rows;
  std::string error;
  ASSERT_TRUE(tablepack::ParseCsv(source, rows, error)) << error;
  const std::regex platformCode(R"(\bNR\b)");
  size_t read = 0;
  for (const auto& r : rows) {
    if (r.size() < 2 || r[0].empty() || r[0][0] == '#' || r[0] == "id") continue;
    ++read;
    EXPECT_FALSE(std::regex_search(r[1], platformCode)) << r[0] << ": " << r[1];
    EXPECT_EQ(r[1].find("(s)"), std::string::npos) << r[0] << ": " << r[1];
    const size_t first = r[1].find_first_not_of(' '), last = r[1].find_last_not_of(' ');
    if (first != std::string::npos) {
      EXPECT_EQ(r[1].substr(first, last - first + 1).find("  "), std::string::npos) << r[0] << ": " << r[1];
    }
  }
  EXPECT_GT(read, 500u);
}

}  // namespace
}  // namespace GamePlay
