#include "platform/xml_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/utf8.h"
#include "platform/utf8_xml.h"

namespace lb {

namespace {

// The deepest element nesting that `text` can make the parser recurse into.
// Counted the way the parser reads: comments, CDATA, declarations and
// quoted attribute values cannot open elements, an end tag closes one and
// a tag ending in "/>" closes itself. Stops counting once past `limit`.
size_t NestingDepth(std::string_view text, size_t limit) {
  const size_t n = text.size();
  size_t depth = 0, deepest = 0;
  auto skipPast = [&](size_t from, const char* end) {
    size_t at = text.find(end, from);
    return at == std::string::npos ? n : at + std::strlen(end);
  };
  for (size_t i = 0; i < n && deepest <= limit;) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      i = skipPast(i + 4, "-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      i = skipPast(i + 9, "]]>");
    } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      i = skipPast(i + 2, ">");
    } else if (text.compare(i, 2, "</") == 0) {
      if (depth > 0) --depth;
      i = skipPast(i + 2, ">");
    } else {
      size_t j = i + 1;
      char quote = 0;
      for (; j < n; ++j) {
        const char c = text[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (!(j < n && text[j - 1] == '/')) deepest = std::max(deepest, ++depth);
      i = j + 1;
    }
  }
  return deepest;
}

bool ParseGuarded(TiXmlDocument& doc, std::string_view text, const std::string& what, bool utf8);

// The file's bytes, at most one byte past the size bound (enough for the
// parse to refuse it by its size without reading all of a huge file).
bool ReadBounded(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  LB_FAIL_IF(!f, false, "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", path.c_str(), std::strerror(errno));
  char chunk[65536];
  size_t got = 0;
  while (text->size() <= kMaxXmlFileBytes && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, got);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  LB_FAIL_IF(readError, false, "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", path.c_str(), "read failed");
  return true;
}

}  // namespace

bool LoadXmlPath(TiXmlDocument& doc, const std::string& path) {
  // The parser recurses once per nesting level and reads whatever size it
  // is given: a file that arrived with an update must not be able to take
  // the stack or the memory.
  std::string text;
  return ReadBounded(path, &text) && ParseXmlText(doc, text, path);
}

bool LoadUtf8XmlPath(TiXmlDocument& doc, const std::string& path) {
  std::string text;
  return ReadBounded(path, &text) && ParseUtf8XmlText(doc, text, path);
}

bool ParseUtf8XmlText(TiXmlDocument& doc, std::string_view text, const std::string& what) {
  // Size first: the UTF-8 walk should not be the thing a huge text costs.
  LB_FAIL_IF(text.size() > kMaxXmlFileBytes, false,
             "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=larger than %zu bytes\n", what.c_str(),
             kMaxXmlFileBytes);
  LB_FAIL_IF(!IsUtf8(text), false, "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=not UTF-8\n",
             what.c_str());
  return ParseGuarded(doc, text, what, true);
}

bool ParseXmlText(TiXmlDocument& doc, const std::string& text, const std::string& what, bool utf8) {
  return ParseGuarded(doc, text, what, utf8);
}

namespace {

// This is the product's one way into the XML parser: the parser trusts its
// text to end in a zero after every sequence it starts and recurses once
// per level, so every caller gets the bounds, the line ends and the zero
// padding here (tests/code refuses a product file that parses XML itself).
bool ParseGuarded(TiXmlDocument& doc, std::string_view text, const std::string& what, bool utf8) {
  TiXmlBase::SetCondenseWhiteSpace(false);
  LB_FAIL_IF(text.size() > kMaxXmlFileBytes, false,
             "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=larger than %zu bytes\n", what.c_str(),
             kMaxXmlFileBytes);
  LB_FAIL_IF(NestingDepth(text, kMaxXmlDepth) > kMaxXmlDepth, false,
             "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=nested deeper than %zu\n", what.c_str(),
             kMaxXmlDepth);
  // Line ends as the parser's own file loader normalises them.
  std::string normal;
  normal.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      normal.push_back(text[i]);
    } else {
      normal.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  // The parser steps over a UTF-8 sequence by its lead byte's length even
  // when the text ends inside it, then reads on: zeros after the end keep
  // a file cut mid-sequence from taking it past the buffer.
  normal.append(8, '\0');
  doc.Clear();
  doc.ClearError();
  doc.SetValue(what.c_str());
  doc.Parse(normal.c_str(), nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN);
  if (doc.Error()) {
    LB_LOG("\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", what.c_str(), doc.ErrorDesc());
    return false;
  }
  // The parser takes a text that ends inside its declaration or in a
  // comment before the root as a whole document without a root: a file
  // cut there must not read as an empty one that a save would write back.
  int roots = 0;
  for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) roots += n->ToElement() != nullptr;
  LB_FAIL_IF(roots != 1, false, "\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", what.c_str(),
             roots == 0 ? "no root element" : "more than one root element");
  return true;
}

}  // namespace

bool LoadXmlFile(TiXmlDocument& doc, const std::string& name) {
  const std::string path = ResolveResourcePath(name);
  if (LoadXmlPath(doc, path)) return true;
  // A damaged update must not stop the game: the shipped copy still works.
  if (path == name || path != GetUpgradePath(name)) return false;
  const std::string shipped = BundleDir() + "/" + name;
  if (!IsRegularFile(shipped)) return false;
  LB_LOG("LoadXmlFile: %s refused, using the bundle's copy", path.c_str());
  return LoadXmlPath(doc, shipped);
}

bool SaveXmlFile(const TiXmlDocument& doc, const std::string& path) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  LB_FAIL_IF(!f, false, "TiXmlDocument::SaveFile::Error!!!!FileName=%s.Desc=%s", path.c_str(), std::strerror(errno));
  errno = 0;
  int err = 0;
  if (!doc.SaveFile(f) || std::fflush(f) != 0 || std::ferror(f)) err = errno ? errno : EIO;
  // The bytes reach the disk before the name moves to them, so a power
  // loss just after the rename cannot leave the settings empty. A file
  // made where there was none has nothing older to protect: lost, it is
  // what a fresh folder holds (the readers make it again), so it is not
  // waited for. A fresh start makes seven such files before its first
  // frame, and each wait costs 1 to 13 ms on a disk.
  const bool replaces = IsRegularFile(path);
  if (!err && replaces && ::fsync(::fileno(f)) != 0) err = errno;
  if (std::fclose(f) != 0 && !err) err = errno;
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    LB_LOG("TiXmlDocument::SaveFile::Error!!!!FileName=%s.Desc=%s", path.c_str(), std::strerror(err));
    return false;
  }
  return true;
}

bool IsXmlRoot(const TiXmlDocument& doc, const char* name) {
  const TiXmlElement* root = doc.RootElement();
  return root && name && std::strcmp(root->Value(), name) == 0;
}

bool CreateXmlWithRoot(const std::string& path, const char* root) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  doc.LinkEndChild(new TiXmlElement(root));
  return SaveXmlFile(doc, path);
}

int32_t ParseLeadingInt(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool neg = false;
  if (*text == '+' || *text == '-') neg = (*text++ == '-');
  int64_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    v = v * 10 + (*text - '0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) v = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

const TiXmlElement* FindXmlChild(const TiXmlElement* parent, const char* name) {
  if (!parent || !name) return nullptr;
  return parent->FirstChildElement(name);
}

namespace {

// The child and its text; text is null when the child has none.
const TiXmlElement* ChildText(const TiXmlElement* parent, const char* name, const char** text) {
  const TiXmlElement* child = FindXmlChild(parent, name);
  *text = child ? child->GetText() : nullptr;
  return child;
}

// atoi's reading, wrapped to 32 bits instead of left undefined on overflow.
int32_t AtoiWrapped(const char* text) {
  return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
}

}  // namespace

const TiXmlElement* ReadXmlBool(const TiXmlElement* parent, const char* name, bool& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (!t) return child;
  for (const char* w : {"True", "true", "TRUE", "1", "0x1"})
    if (std::strcmp(t, w) == 0) value = true;
  for (const char* w : {"False", "false", "FALSE", "0", "0x0"})
    if (std::strcmp(t, w) == 0) value = false;
  return child;
}

const TiXmlElement* ReadXmlByte(const TiXmlElement* parent, const char* name, uint8_t& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (!t) return child;
  const long long v = std::strstr(t, "0x") ? std::strtoll(t, nullptr, 16) : AtoiWrapped(t);
  value = static_cast<uint8_t>(v & 0xFF);
  return child;
}

const TiXmlElement* ReadXmlShort(const TiXmlElement* parent, const char* name, int16_t& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (t) value = static_cast<int16_t>(AtoiWrapped(t));
  return child;
}

const TiXmlElement* ReadXmlInt(const TiXmlElement* parent, const char* name, int32_t& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (t) value = AtoiWrapped(t);
  return child;
}

const TiXmlElement* ReadXmlUInt(const TiXmlElement* parent, const char* name, uint32_t& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (t) value = static_cast<uint32_t>(AtoiWrapped(t));
  return child;
}

const TiXmlElement* ReadXmlFloat(const TiXmlElement* parent, const char* name, float& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (t) value = static_cast<float>(std::atof(t));
  return child;
}

const TiXmlElement* ReadXmlString(const TiXmlElement* parent, const char* name, std::string& value) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (t) value = t;
  return child;
}

const TiXmlElement* ReadXmlVector2(const TiXmlElement* parent, const char* name, float& x, float& y) {
  const char* t;
  const TiXmlElement* child = ChildText(parent, name, &t);
  if (!t) return child;
  std::vector<std::string> items;
  SplitString(items, t, ',');
  if (items.size() < 2) return child;
  x = static_cast<float>(std::atof(items[0].c_str()));
  y = static_cast<float>(std::atof(items[1].c_str()));
  return child;
}

}  // namespace lb
