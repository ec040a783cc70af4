// One way into the XML parser: platform/xml_file.cpp pads the text with
// zeros (the parser steps over a UTF-8 sequence by its lead byte's length,
// past the end of a text cut inside one), bounds its size and depth and
// normalises line ends. A product file that hands text to the parser itself
// skips all of that, so this scan refuses:
//   - a member call `.Parse(` / `->Parse(` / `.LoadFile(` / `->LoadFile(`
//     in a file that names the parser's types (`TiXml...`, `TIXML_...`),
//     outside platform/xml_file.cpp;
//   - the stream reader `>>` into a parser node in such a file;
//   - an include of another XML parser.
// How to read XML instead: lb::LoadXmlFile / LoadXmlPath / ParseXmlText, and
// for outside text that must be UTF-8 lb::ParseUtf8XmlText / LoadUtf8XmlPath
// (platform/xml_file.h, platform/utf8_xml.h).
#include <gtest/gtest.h>

#include "code/source_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kProductFolders[] = {"platform", "engine", "ui",    "app",   "data",    "net",      "gameplay",
                                       "screens",  "modes",  "pvp",   "guild", "ranks",   "social",   "shop",
                                       "sdk",      "shell",  "bootstrap", "devapps"};

const char* const kReader = "platform/xml_file.cpp";

using codescan::Code;
using codescan::LineOf;
using codescan::ReadAll;

// Faults of one file, "path:line: what".
std::vector<std::string> Scan(const std::string& rel, const std::string& text) {
  std::vector<std::string> faults;
  static const std::regex otherParser(
      R"(#\s*include\s*[<"](tinyxml2\.h|libxml/|expat\.h|pugixml\.hpp|rapidxml|xercesc/|QtXml|QXml))");
  for (std::sregex_iterator it(text.begin(), text.end(), otherParser), end; it != end; ++it)
    faults.push_back(rel + ":" + std::to_string(LineOf(text, it->position())) + ": includes another XML parser");
  if (rel == kReader) return faults;
  const std::string code = Code(text);
  static const std::regex parserTypes(R"(\bTiXml\w+|\bTIXML_\w+)");
  if (!std::regex_search(code, parserTypes)) return faults;
  static const std::regex call(R"((\.|->)\s*(Parse|LoadFile)\s*\()");
  for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it)
    faults.push_back(rel + ":" + std::to_string(LineOf(code, it->position())) + ": parses XML itself (" +
                     (*it)[2].str() + ")");
  // Names declared with a parser type, then `>> name` into one of them.
  static const std::regex declared(R"(\bTiXml\w+\s*[&*]?\s*(\w+)\s*[;,)=({])");
  std::set<std::string> names;
  for (std::sregex_iterator it(code.begin(), code.end(), declared), end; it != end; ++it) names.insert((*it)[1].str());
  for (const std::string& name : names) {
    const std::regex stream(">>\\s*\\*?\\s*" + name + "\\b");
    for (std::sregex_iterator s(code.begin(), code.end(), stream), send; s != send; ++s)
      faults.push_back(rel + ":" + std::to_string(LineOf(code, s->position())) + ": streams text into an XML node");
  }
  return faults;
}

TEST(XmlReaderScan, NoProductFileParsesXmlOutsideTheGuardedReader) {
  const fs::path root = LANEBEAT_SOURCE_DIR;
  std::vector<std::string> faults;
  size_t scanned = 0;
  for (const char* folder : kProductFolders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      ++scanned;
      const std::string rel = fs::relative(p, root).generic_string();
      for (std::string& f : Scan(rel, ReadAll(p))) faults.push_back(std::move(f));
    }
  }
  EXPECT_GT(scanned, 100u);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The scan itself: what it must catch and what it must let pass.
TEST(XmlReaderScan, CatchesDirectParsesAndOtherParsers) {
  struct Case {
    const char* rel;
    const char* text;
    size_t faults;
  };
  const Case cases[] = {
      {"sdk/x.cpp", "#include <tinyxml.h>\nvoid f(){ TiXmlDocument d; d.Parse(t.c_str()); }", 1},
      {"sdk/x.cpp", "#include <tinyxml.h>\nvoid f(TiXmlDocument* d){ d -> LoadFile(p); }", 1},
      {"sdk/x.cpp", "void f(){ TiXmlDocument d; std::cin >> d; }", 1},
      {"sdk/x.cpp", "#include <tinyxml2.h>\n", 1},
      {"sdk/x.cpp", "#include <libxml/parser.h>\n", 1},
      // Only a file that names the parser's types; comments and texts do not count.
      {"bootstrap/x.cpp", "void f(){ script.LoadFile(path, &why); }", 0},
      {"sdk/x.cpp", "// TiXmlDocument d; d.Parse(t)\nvoid f(){ lb::ParseXmlText(doc, t, \"x\"); }", 0},
      {"sdk/x.cpp", "#include <tinyxml.h>\nvoid f(){ const char* s = \"d.Parse(x)\"; }", 0},
      {"platform/xml_file.cpp", "#include <tinyxml.h>\nvoid f(){ TiXmlDocument d; d.Parse(t); }", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.rel, c.text).size(), c.faults) << c.text;
}

}  // namespace
