#include "platform/xml_file.h"

#include <tinyxml.h>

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

namespace lb {

bool LoadXmlPath(TiXmlDocument& doc, const std::string& path) {
  TiXmlBase::SetCondenseWhiteSpace(false);
  if (doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) return true;
  LB_LOG("\nTiXmlDocument::LoadFile::Error!!!!FileName=%s.Desc=%s\n", path.c_str(), doc.ErrorDesc());
  return false;
}

bool LoadXmlFile(TiXmlDocument& doc, const std::string& name) {
  return LoadXmlPath(doc, ResolveResourcePath(name));
}

bool SaveXmlFile(const TiXmlDocument& doc, const std::string& path) {
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  LB_FAIL_IF(!f, false, "TiXmlDocument::SaveFile::Error!!!!FileName=%s.Desc=%s", path.c_str(), std::strerror(errno));
  bool ok = doc.SaveFile(f);
  ok = (std::fflush(f) == 0) && ok && !std::ferror(f);
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    LB_LOG("TiXmlDocument::SaveFile::Error!!!!FileName=%s.Desc=%s", path.c_str(), "write failed");
  }
  return ok;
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
