#include "platform/xml_file.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <unistd.h>

#include "platform/log.h"
#include "platform/paths.h"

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

TiXmlElement* ReadXmlInt(TiXmlElement* parent, const char* key, int32_t& out) {
  TiXmlElement* child = parent ? parent->FirstChildElement(key) : nullptr;
  if (child && child->GetText()) out = ParseLeadingInt(child->GetText());
  return child;
}

TiXmlElement* ReadXmlString(TiXmlElement* parent, const char* key, std::string& out) {
  TiXmlElement* child = parent ? parent->FirstChildElement(key) : nullptr;
  if (child && child->GetText()) out = child->GetText();
  return child;
}

bool ParseXmlBoolWord(const char* text, bool& out) {
  if (!text) return false;
  for (const char* t : {"True", "true", "TRUE", "1", "0x1"})
    if (std::strcmp(text, t) == 0) return out = true, true;
  for (const char* f : {"False", "false", "FALSE", "0", "0x0"})
    if (std::strcmp(text, f) == 0) return out = false, true;
  return false;
}

TiXmlElement* ReadXmlBool(TiXmlElement* parent, const char* key, bool& out) {
  TiXmlElement* child = parent ? parent->FirstChildElement(key) : nullptr;
  if (child) ParseXmlBoolWord(child->GetText(), out);
  return child;
}

TiXmlElement* ReadXmlUInt(TiXmlElement* parent, const char* key, uint32_t& out) {
  TiXmlElement* child = parent ? parent->FirstChildElement(key) : nullptr;
  if (child) {
    const char* t = child->GetText();
    char* end = nullptr;
    unsigned long v = t ? std::strtoul(t, &end, 10) : 0;
    out = (t && end != t && v <= std::numeric_limits<uint32_t>::max()) ? static_cast<uint32_t>(v) : 0;
  }
  return child;
}

}  // namespace lb
