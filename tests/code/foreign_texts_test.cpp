// Every text a player reads is in the locale's language: a text written in
// another language straight into the code would show to an English player
// as it stands. Such texts live in the captions table (platform/captions),
// which holds each in English and in Chinese.
//
// The scan reads the C++ files of the game's code with comments taken out
// and looks at each string literal that holds a character beyond ASCII
// (written out or as a \x escape). Such a literal is allowed:
// - in a log line (an argument of one of the log calls): log texts are the
//   system's own;
// - as data of the SDK's answers that no screen draws: an answer's
//   description, error message or the gender of a profile, and the
//   failure descriptions its callbacks hand to the game;
// - in the named exceptions below, each with its reason.
// Any other is a fault: it belongs in the captions table.
#include <gtest/gtest.h>

#include "code/source_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kFolders[] = {"app", "bootstrap", "modes", "platform", "screens", "sdk", "shell", "ui"};

// The calls whose texts are log lines.
const std::set<std::string> kLogCalls = {"OrvikLogf", "LB_LOG", "Log", "Logf", "Missing"};
// The calls whose texts are the SDK's answers to the game, never drawn.
const std::set<std::string> kAnswerCalls = {"locationFailedCallBack", "feedbackFailedCallBack", "NotifyShare"};
// Fields of the SDK's answers, never drawn.
const std::set<std::string> kAnswerFields = {"desc", "errorMsg", "gender"};

// Whole files, with the reason.
const std::map<std::string, std::string> kFiles = {
    {"platform/captions.cpp", "the captions table itself"},
    {"sdk/social1/rw_api_tool.cpp", "the open SDK's error descriptions: data of its answers, never drawn"},
};
// Single texts by file and text, with the reason.
struct Exception {
  const char* file;
  const char* text;
  const char* reason;
};
const Exception kTexts[] = {
    {"sdk/game/lq_records.h", "Orvik\xE6\x95\xB0\xE6\x8D\xAE\xE5\xA4\xB1\xE8\xB4\xA5",
     "the SDK server's failure description, matched against an answer's description"},
    {"sdk/game/push_helper.cpp",
     "\xE4\xBD\xBF\xE7\x94\xA8\xE7\x9A\x84ORVIK\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\x9C\xB0\xE5\x9D\x80"
     "\xE4\xB8\xBA\xEF\xBC\x9A\n",
     "the server addresses note of a test build, composed for its log line only"},
    {"sdk/game/push_helper.cpp",
     "\n\xE4\xBD\xBF\xE7\x94\xA8\xE7\x9A\x84\xE6\x8E\xA8\xE9\x80\x81\xE6\xB5\x8B\xE8\xAF\x95\xE6\x9C\x8D\xE5\x8A"
     "\xA1\xE5\x99\xA8\xE5\x9C\xB0\xE5\x9D\x80\xE4\xB8\xBA:\n",
     "the same note's push server line"},
    {"sdk/social1/lumo_api_url.cpp", "\xE8\xBF\x94\xE5\x9B\x9E",
     "the fallback of the display name sent to the other app, which the shipped Info file always gives"},
    {"shell/my_lq.cpp", "\xE5\x8D\xA1\xE7\x99\xBB\xE4\xBD\x90",
     "the game's name on the messages a player sends to friends, read by the friend in the other app"},
    {"shell/my_lq.cpp",
     "\xE5\xBF\xAB\xE5\x92\x8C\xE6\x88\x91\xE4\xB8\x80\xE8\xB5\xB7\xE6\x9D\xA5\xE7\x8E\xA9\xE5\x8D\xA1\xE7\x99\xBB\xE4"
     "\xBD\x90\xE5\x90\xA7\xEF\xBC\x8C\xE4\xBD\xA0\xE5\xB0\xB1\xE6\x98\xAF\xE6\x9C\x80\xE7\x82\xAB\xE6\x9C\x80\xE9\x85"
     "\xB7\xE7\x9A\x84\xE9\x9F\xB3\xE4\xB9\x90\xE8\xBE\xBE\xE4\xBA\xBA\xEF\xBC\x81",
     "the invitation a player sends to friends, read by the friend in the other app"},
};

using codescan::Literal;
using codescan::ReadAll;
using codescan::Scan;
using codescan::Scanned;

// A text in some language beyond English: valid UTF-8 with a character
// beyond ASCII other than punctuation (an ellipsis is no language). Bytes
// that are no UTF-8 (a file signature) are data, not text.
bool Foreign(const std::string& text) {
  bool foreign = false;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const int more = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return false;
    uint32_t point = c & (0x3F >> more);
    for (int m = 1; m <= more; ++m) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(m)]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    if (point < 0x2000 || point > 0x206F) foreign = true;
    i += static_cast<size_t>(more) + 1;
  }
  return foreign;
}

std::string WordBefore(const std::string& code, size_t end) {
  size_t k = end;
  while (k > 0 && std::isspace(static_cast<unsigned char>(code[k - 1]))) --k;
  const size_t stop = k;
  while (k > 0 && (std::isalnum(static_cast<unsigned char>(code[k - 1])) || code[k - 1] == '_')) --k;
  return code.substr(k, stop - k);
}

// The innermost call whose argument the literal at `at` is and the field
// it is assigned to (either may be empty), and whether a log call or an
// answer call holds it at any depth (a log call around a formatted text).
struct Where {
  std::string call, field;
  bool logOrAnswer = false;
};

Where Context(const std::string& code, size_t at) {
  static const std::set<std::string> kKeywords = {"if", "while", "for", "switch", "return", "sizeof"};
  Where w;
  bool callFound = false;
  int depth = 0;
  for (size_t k = at; k > 0; --k) {
    const char c = code[k - 1];
    if (c == ')' || c == ']' || c == '}') {
      ++depth;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth > 0) {
        --depth;
        continue;
      }
      if (c != '(') {
        if (c == '{') return w;  // a block: the statement began after it
        continue;
      }
      std::string word = WordBefore(code, k - 1);
      if (kKeywords.count(word) != 0) word.clear();
      if (!callFound) {
        w.call = word;
        callFound = true;
      }
      if (kLogCalls.count(word) != 0 || kAnswerCalls.count(word) != 0) w.logOrAnswer = true;
    } else if (depth == 0 && c == ';') {
      return w;
    } else if (depth == 0 && c == '=' && w.field.empty() && !callFound && k >= 2 &&
               std::string("=!<>+-*/").find(code[k - 2]) == std::string::npos &&
               (k >= code.size() || code[k] != '=')) {
      w.field = WordBefore(code, k - 1);
    }
  }
  return w;
}

bool Allowed(const Where& w) { return w.logOrAnswer || kAnswerFields.count(w.field) != 0; }

TEST(ForeignTexts, EveryTextAPlayerReadsComesFromTheCaptionsTable) {
  const fs::path root = LANEBEAT_SOURCE_DIR;
  std::vector<std::string> faults;
  std::set<std::string> exceptionsUsed;
  size_t files = 0;
  for (const char* folder : kFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      ++files;
      if (kFiles.count(rel) != 0) continue;
      const std::string source = ReadAll(entry.path());
      const Scanned scanned = Scan(source);
      for (const Literal& literal : scanned.literals) {
        if (!Foreign(literal.text)) continue;
        const Where where = Context(scanned.blank, literal.at);
        if (Allowed(where)) continue;
        bool excepted = false;
        for (const Exception& e : kTexts) {
          if (rel == e.file && literal.text == e.text) {
            excepted = true;
            exceptionsUsed.insert(std::string(e.file) + "|" + e.text);
          }
        }
        if (excepted) continue;
        const size_t line = 1 + static_cast<size_t>(std::count(source.begin(), source.begin() + literal.at, '\n'));
        faults.push_back(rel + ":" + std::to_string(line) + ": \"" + literal.text + "\"" +
                         (where.call.empty() ? "" : " (in " + where.call + ")"));
      }
    }
  }
  EXPECT_GT(files, 200u) << "the scan found the code";
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "texts in another language than English outside the captions table:" << list;
  for (const Exception& e : kTexts)
    EXPECT_EQ(exceptionsUsed.count(std::string(e.file) + "|" + e.text), 1u)
        << e.file << ": an exception no text needs any more: " << e.reason;
}

// The scan itself: a planted caption is found, log lines and answer data
// are not, and a text in a comment is no text.
TEST(ForeignTexts, TheScanTellsCaptionsFromLogLinesAndAnswerData) {
  const std::string code =
      "// \"\xE5\x85\xB3\"\n"
      "void F() {\n"
      "  button->title = \"\xE5\x85\xB3\xE9\x97\xAD\";\n"
      "  OrvikLogf(\"%s*** \xE5\x85\xB3\", Name(\"x\"));\n"
      "  LB_LOG(\"a %s\", Describe(\"\\xE5\\x85\\xB3\").c_str());\n"
      "  ret.desc = flag ? \"\xE5\x85\xB3\" : \"b\";\n"
      "  Show(\"\\xE5\\x85\\xB3\", 1);\n"
      "  if (x == \"\xE5\x85\xB3\") return;\n"
      "  if (Missing({a, b}, \"f*** \xE5\x85\xB3\")) return;\n"
      "  Starts(\"\\x89PNG\", 4) || Starts(\"\\xFF\\xD8\\xFF\", 3);\n"
      "  name = head + \"\xE2\x80\xA6\";\n"
      "}\n";
  const Scanned scanned = Scan(code);
  std::vector<std::string> faults;
  for (const Literal& literal : scanned.literals) {
    if (!Foreign(literal.text)) continue;
    const Where where = Context(scanned.blank, literal.at);
    if (Allowed(where)) continue;
    faults.push_back(where.call + "|" + where.field);
  }
  EXPECT_EQ(faults, (std::vector<std::string>{"|title", "Show|", "|"}));
}

}  // namespace
