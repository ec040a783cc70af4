// No product file writes a message, sub-message, text or error number of
// its own: they are named once, in net/protocol/message_ids.h (MsgId,
// SubId; each body type also carries its id as T::kId), data/text_ids.h
// (TextId) and data/error_ids.h (ErrorId).
//
// How a new screen adds its ids: a text it shows gets its row in
// assets/tables/vireo_txt_client.csv and its name in data/text_ids.h (in
// the screen's section); a request it sends is prepared by its body type
// (`PrepareSub<FetchSomethingRequest>()`, `proto::PrepareBody<T>(record)`),
// and the answers it handles are registered and switched on by their
// MsgId/SubId names; a server result code it treats on its own path gets
// a name in data/error_ids.h.
//
// The scan looks only where ids are used, so sizes, coordinates and frame
// numbers never trip it: the case labels of a switch on a message's id,
// comparisons and assignments of `msgId`, `subId` or `KeyId()`, the ids a
// handler registers (`m_msgIds`, `WantMessage`), the arguments of the
// preparing calls, the arguments of the text and error look-ups, and
// comparisons of a `result` with a code of four digits. At those places an
// argument may not be a number, nor a constant that the file (or its own
// header) defines as a number; a name of the tables, a variable or a sum
// with an offset are fine.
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

const char* const kProductFolders[] = {"platform", "engine", "ui",     "app",  "data",   "net",
                                       "gameplay", "screens", "modes", "pvp",  "guild",  "ranks",
                                       "social",   "shop",   "sdk",    "shell", "bootstrap"};

// The tables themselves and the protocol's descriptions, which bind the
// numbers to the names.
bool IsTableFile(const std::string& rel) {
  return rel.rfind("net/protocol/", 0) == 0 || rel == "data/text_ids.h" || rel == "data/error_ids.h";
}

struct Token {
  enum Kind { kIdent, kNumber, kPunct } kind;
  std::string text;
  int line;
};

// Comments, strings and character literals go; what is left is cut into
// names, numbers and punctuation ("::", "==", "!=" and "->" are one token).
std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      i += 2;
    } else if (c == '"' || c == '\'') {
      // Raw strings are not used by the product; plain literals end at
      // their unescaped quote.
      ++i;
      while (i < n && s[i] != c) {
        if (s[i] == '\\') ++i;
        else if (s[i] == '\n') ++line;
        ++i;
      }
      ++i;
      out.push_back({Token::kPunct, "\"\"", line});
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      out.push_back({Token::kIdent, s.substr(i, j - i), line});
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == '\'')) ++j;
      out.push_back({Token::kNumber, s.substr(i, j - i), line});
      i = j;
    } else {
      static const char* const kPairs[] = {"::", "==", "!=", "->", "&&", "||"};
      std::string p(1, c);
      for (const char* pair : kPairs)
        if (i + 1 < n && s[i] == pair[0] && s[i + 1] == pair[1]) p = pair;
      out.push_back({Token::kPunct, p, line});
      i += p.size();
    }
  }
  return out;
}

bool IsDecimal(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
}

bool IsConstantName(const std::string& t) { return t.size() > 1 && t[0] == 'k' && std::isupper(static_cast<unsigned char>(t[1])); }

// Constants the file defines as numbers: `kName = 12` (also in a list of
// declarators or an enum) and `kName[] = {.., 12, ..}` with a number other
// than 0 (0 marks "none" in such tables).
std::map<std::string, long> LocalNumbers(const std::vector<Token>& t) {
  std::map<std::string, long> out;
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind != Token::kIdent || !IsConstantName(t[i].text)) continue;
    if (i > 0 && (t[i - 1].text == "::" || t[i - 1].text == "." || t[i - 1].text == "->")) continue;
    size_t j = i + 1;
    if (t[j].text == "[") {
      while (j < t.size() && t[j].text != "]") ++j;
      if (j + 2 >= t.size() || t[j + 1].text != "=" || t[j + 2].text != "{") continue;
      for (size_t k = j + 3; k < t.size() && t[k].text != "}"; ++k)
        if (t[k].kind == Token::kNumber && IsDecimal(t[k].text) && t[k].text != "0" && t[k - 1].text != "::") {
          out[t[i].text] = std::stol(t[k].text);
          break;
        }
      continue;
    }
    if (t[j].text != "=") continue;
    size_t k = j + 1;
    if (k < t.size() && t[k].text == "-") ++k;
    if (k < t.size() && t[k].kind == Token::kNumber && IsDecimal(t[k].text) &&
        (k + 1 >= t.size() || t[k + 1].text == ";" || t[k + 1].text == "," || t[k + 1].text == "}"))
      out[t[i].text] = std::stol(t[k].text);
  }
  return out;
}

struct Finding {
  int line;
  std::string what;
};

class Scan {
 public:
  Scan(std::vector<Token> tokens, std::map<std::string, long> locals)
      : t_(std::move(tokens)), locals_(std::move(locals)) {}

  std::vector<Finding> Run() {
    for (size_t i = 0; i < t_.size(); ++i) {
      const std::string& w = t_[i].text;
      if (w == "switch") SwitchOnId(i);
      if (w == "msgId" || w == "subId" || (w == "KeyId" && Next(i, 1) == "(" && Next(i, 2) == ")")) IdComparison(i);
      if (w == "m_msgIds") HandlerIds(i);
      if (w == "WantMessage" || w == "SetKeyId" || w == "PushPacked") CallArgs(i, 0, "message id");
      if (w == "PrepareSub") CallArgs(SkipTemplate(i), 0, "message id");
      if (w == "PrepareBody") CallArgs(SkipTemplate(i), 1, "message id");
      if (kTextCalls.count(w)) CallArgs(i, 0, "text id");
      if (w == "result") ResultComparison(i);
      if (w == ":" && Next(i, 1) == "{") IdList(i);
    }
    return std::move(found_);
  }

 private:
  inline static const std::set<std::string> kTextCalls = {
      "GetTableText", "GetTableTextW", "TableText", "TableTextW", "TextA",
      "TextW",        "Text",          "GetErrorText", "ShowSystemAlert"};

  const std::string& Next(size_t i, size_t d) const {
    static const std::string kNone;
    return i + d < t_.size() ? t_[i + d].text : kNone;
  }

  size_t SkipTemplate(size_t i) const {
    if (Next(i, 1) != "<") return i;
    size_t j = i + 1;
    int depth = 0;
    for (; j < t_.size(); ++j) {
      if (t_[j].text == "<") ++depth;
      if (t_[j].text == ">" && --depth == 0) break;
    }
    return j;
  }

  // The index of the bracket that closes the one at `open`.
  size_t Closing(size_t open) const {
    int depth = 0;
    for (size_t j = open; j < t_.size(); ++j) {
      const std::string& w = t_[j].text;
      if (w == "(" || w == "[" || w == "{") ++depth;
      if (w == ")" || w == "]" || w == "}") {
        if (--depth == 0) return j;
      }
    }
    return t_.size() - 1;
  }

  // Checks one expression, [from, to): a branch (split at ?:) that is a
  // bare number, or any constant of the file's own numbers, is a finding.
  void Expression(size_t from, size_t to, const char* what) {
    std::vector<std::pair<size_t, size_t>> branches;
    size_t start = from;
    int depth = 0;
    for (size_t j = from; j < to; ++j) {
      const std::string& w = t_[j].text;
      if (w == "(" || w == "[" || w == "{") ++depth;
      if (w == ")" || w == "]" || w == "}") --depth;
      if (depth == 0 && (w == "?" || w == ":")) {
        branches.push_back({start, j});
        start = j + 1;
      }
    }
    branches.push_back({start, to});
    for (auto [a, b] : branches) {
      std::vector<size_t> core;
      for (size_t j = a; j < b; ++j) {
        const std::string& w = t_[j].text;
        if (w == "static_cast") {
          j = SkipTemplate(j);
          continue;
        }
        if (w == "(" || w == ")") continue;
        core.push_back(j);
      }
      // 0 is no id: the cleared value of an id field.
      if (core.size() == 1 && t_[core[0]].kind == Token::kNumber && t_[core[0]].text != "0")
        Report(core[0], what, t_[core[0]].text);
      for (size_t j : core)
        if (t_[j].kind == Token::kIdent && locals_.count(t_[j].text) &&
            (j == 0 || (t_[j - 1].text != "::" && t_[j - 1].text != "." && t_[j - 1].text != "->")))
          Report(j, what, t_[j].text);
    }
  }

  void Report(size_t j, const char* what, const std::string& token) {
    found_.push_back({t_[j].line, std::string(what) + " written as " + token});
  }

  // Each top-level argument of the call (or brace list) that opens after
  // `name`, from argument `first` on.
  void CallArgs(size_t name, size_t first, const char* what) {
    if (Next(name, 1) != "(" && Next(name, 1) != "{") return;
    const size_t open = name + 1, close = Closing(open);
    size_t start = open + 1, index = 0;
    int depth = 0;
    for (size_t j = open + 1; j <= close; ++j) {
      const std::string& w = t_[j].text;
      if (w == "(" || w == "[" || w == "{") ++depth;
      if ((w == ")" || w == "]" || w == "}") && j != close) --depth;
      if ((depth == 0 && w == ",") || j == close) {
        // A declaration's parameter list holds types, never constants.
        if (index >= first && start < j) Expression(start, j, what);
        start = j + 1;
        ++index;
      }
    }
  }

  void SwitchOnId(size_t i) {
    if (Next(i, 1) != "(") return;
    const size_t close = Closing(i + 1);
    bool onId = false;
    for (size_t j = i + 2; j < close; ++j)
      onId = onId || t_[j].text == "msgId" || t_[j].text == "subId" || t_[j].text == "KeyId";
    if (!onId || Next(close, 1) != "{") return;
    const size_t end = Closing(close + 1);
    int depth = 0;
    for (size_t j = close + 1; j < end; ++j) {
      const std::string& w = t_[j].text;
      if (w == "{") ++depth;
      if (w == "}") --depth;
      if (depth == 1 && w == "case") {
        size_t k = j + 1;
        while (k < end && t_[k].text != ":") ++k;
        Expression(j + 1, k, "message id");
      }
    }
  }

  // The operand beside `==` or `!=` next to an id member.
  void Operand(size_t op, bool right, const char* what) {
    if (right) {
      size_t k = op + 1;
      size_t end = k;
      if (Next(op, 1) == "static_cast") {
        end = Closing(SkipTemplate(op + 1) + 1) + 1;
      } else {
        while (end < t_.size() && (t_[end].kind != Token::kPunct || t_[end].text == "::")) ++end;
      }
      Expression(k, end, what);
    } else {
      size_t k = op;
      while (k > 0 && (t_[k - 1].kind != Token::kPunct || t_[k - 1].text == "::")) --k;
      Expression(k, op, what);
    }
  }

  void IdComparison(size_t i) {
    size_t after = t_[i].text == "KeyId" ? i + 3 : i + 1;
    if (Next(after, 0) == "==" || Next(after, 0) == "!=" || Next(after, 0) == "=") Operand(after, true, "message id");
    if (i >= 2 && (t_[i - 1].text == "." || t_[i - 1].text == "->")) {
      size_t k = i - 1;
      while (k > 0 && (t_[k - 1].kind == Token::kIdent || t_[k - 1].text == "." || t_[k - 1].text == "->")) --k;
      if (k > 0 && (t_[k - 1].text == "==" || t_[k - 1].text == "!=")) Operand(k - 1, false, "message id");
    }
  }

  void HandlerIds(size_t i) {
    if (Next(i, 1) == "=" && Next(i, 2) == "{") CallArgs(i + 1, 0, "message id");
    if (Next(i, 1) == "." && Next(i, 2) == "push_back") CallArgs(i + 2, 0, "message id");
  }

  // `for (int32_t id : {..}) WantMessage(id);` and the like.
  void IdList(size_t colon) {
    const size_t close = Closing(colon + 1);
    if (Next(close, 1) != ")") return;
    const std::string& target = Next(close, 2);
    if (target != "WantMessage" && target != "m_msgIds") return;
    CallArgs(colon, 0, "message id");
  }

  void ResultComparison(size_t i) {
    if (Next(i, 1) != "==" && Next(i, 1) != "!=") return;
    const std::string& v = Next(i, 2);
    const bool code = (IsDecimal(v) && v.size() >= 4) || (locals_.count(v) && locals_.at(v) >= 1000);
    if (code && Next(i, 1).size() == 2) Report(i + 2, "error code", v);
  }

  std::vector<Token> t_;
  std::map<std::string, long> locals_;
  std::vector<Finding> found_;
};

using codescan::ReadAll;

std::vector<Finding> ScanText(const std::string& text, const std::string& ownHeader = std::string()) {
  std::vector<Token> tokens = Tokenize(text);
  std::map<std::string, long> locals = LocalNumbers(tokens);
  if (!ownHeader.empty())
    for (const auto& [k, v] : LocalNumbers(Tokenize(ownHeader))) locals.emplace(k, v);
  return Scan(std::move(tokens), std::move(locals)).Run();
}

// The scan itself, on small fixtures: what it must catch and what it must
// leave alone.
TEST(IdLiterals, TheScanCatchesIdsWrittenAsNumbersAndNothingElse) {
  struct Case {
    const char* code;
    size_t findings;
  } cases[] = {
      {"switch (record->head.msgId) { case 102: break; }", 1},
      {"switch (record->KeyId()) { case MsgId::kLoginResponse: case SubId::kReviveResponse: break; }", 0},
      {"constexpr int kAnswer = 108;\nswitch (r.subId) { case kAnswer: break; }", 1},
      {"if (record->head.msgId != static_cast<uint32_t>(kPlay)) return;\nconstexpr int kPlay = 108;", 1},
      {"if (record->subId == 388) {}", 1},
      {"if (a == b.msgId) {}", 0},
      {"m_msgIds = {300, MsgId::kLoginResponse};", 1},
      {"m_msgIds.push_back(MsgId::kLoginResponse);", 0},
      {"for (int32_t id : {110, 108}) WantMessage(id);", 2},
      {"WantMessage(MsgId::kSubMessage);", 0},
      {"PrepareSub<FetchItemsRequest>(418);", 1},
      {"proto::PrepareBody(r, 101);", 1},
      {"ShowMessageBox(\"\", TableText(1065), TableText(TextId::kMessageOk));", 1},
      {"constexpr int kOk = 1062;\nLabel->SetText(Text(kOk));", 1},
      {"constexpr int kTexts[3] = {0, 1231, 1232};\nTextA(kTexts[level]);", 1},
      {"constexpr int kTexts[3] = {0, TextId::kA, TextId::kB};\nTextA(kTexts[level]);", 0},
      {"TableText(p == kLumo ? 1142 : 1141);", 2},
      {"GetTableTextW(TextId::kFirstLoadingTip - 1 + r);", 0},
      {"services_->ShowSystemAlert(1058, 1059, 1062);", 3},
      {"if (answer.result == 1011) {}", 1},
      {"if (answer.result == 0 || result == 2) {}", 0},
      // Ordinary numbers where no id goes.
      {"panel->Position = {630, 20}; case 102: x = 558; Resize(1062, 640);", 0},
      {"switch (kind) { case 102: break; }", 0},
      {"std::string Text(int32_t id) { return GetTableText(id); }", 0},
  };
  for (const Case& c : cases) {
    std::vector<Finding> f = ScanText(c.code);
    EXPECT_EQ(f.size(), c.findings) << c.code;
  }
}

TEST(IdLiterals, NoProductFileWritesAMessageTextOrErrorNumber) {
  const fs::path root = LANEBEAT_SOURCE_DIR;
  std::vector<std::string> failures;
  size_t files = 0;
  for (const char* folder : kProductFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      const fs::path& p = entry.path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      const std::string rel = fs::relative(p, root).generic_string();
      if (IsTableFile(rel)) continue;
      ++files;
      fs::path header = p;
      header.replace_extension(".h");
      const std::string own = p.extension() == ".cpp" && fs::exists(header) ? ReadAll(header) : std::string();
      for (const Finding& f : ScanText(ReadAll(p), own))
        failures.push_back(rel + ":" + std::to_string(f.line) + ": " + f.what);
    }
  }
  EXPECT_GT(files, 300u);
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << "ids outside the id tables (net/protocol/message_ids.h, data/text_ids.h, "
                                   "data/error_ids.h):"
                                << list;
}

}  // namespace
