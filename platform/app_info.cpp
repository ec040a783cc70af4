#include "platform/app_info.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8_xml.h"

namespace lb {

namespace {

// The files are read again on every call: a key given twice is logged once
// per file and run, not on every read.
bool FirstTimeTwice(const std::string& path, const std::string& key) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> logged;
  std::lock_guard<std::mutex> lock(mutex);
  return logged.emplace(path, key).second;
}

// The value element that follows <key>name</key> in the top <dict>; null
// when the file, the dict or the key is missing (logged for the file).
const TiXmlElement* FindValue(TiXmlDocument& doc, const std::string& file, const std::string& key) {
  const std::string path = AppInfo::PathOf(file);
  if (!LoadUtf8XmlPath(doc, path)) {
    LB_LOG("AppInfo: %s unreadable; every key counts as absent", path.c_str());
    return nullptr;
  }
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* dict = root == nullptr                                   ? nullptr
                             : std::strcmp(root->Value(), "dict") == 0         ? root
                                                                               : root->FirstChildElement("dict");
  if (dict == nullptr) {
    LB_LOG("AppInfo: %s has no <dict>; every key counts as absent", path.c_str());
    return nullptr;
  }
  // A key given twice takes its last value, as a property list does where
  // an override is appended to the file.
  const TiXmlElement* found = nullptr;
  int times = 0;
  for (const TiXmlElement* e = dict->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "key") != 0) continue;
    const char* text = e->GetText();
    if (key != (text ? text : "")) continue;
    found = e->NextSiblingElement();
    ++times;
  }
  if (times > 1 && FirstTimeTwice(path, key))
    LB_LOG("AppInfo: %s gives key %s %d times; the last value counts", path.c_str(), key.c_str(), times);
  return found;
}

std::optional<std::string> ScalarText(const TiXmlElement* v) {
  if (v == nullptr) return std::nullopt;
  const std::string kind = v->Value();
  if (kind != "string" && kind != "integer" && kind != "real") return std::nullopt;
  const char* text = v->GetText();
  return std::string(text ? text : "");
}

}  // namespace

namespace {
std::string& RunSystemVersion() {
  static std::string version;
  return version;
}
}  // namespace

double AppInfo::SystemVersion() {
  const std::string text =
      RunSystemVersion().empty() ? StringOr(kSystemVersionKey, kDefaultSystemVersion) : RunSystemVersion();
  return std::atof(text.c_str());
}

void AppInfo::SetSystemVersionForRun(const std::string& version) { RunSystemVersion() = version; }

std::string AppInfo::PathOf(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  // A copy in Documents/Upgrade wins, as for every file the game parses: a
  // test on other ports points the game at its own servers this way.
  if (!DataDir().empty()) {
    const std::string upgraded = GetUpgradePath(file);
    if (IsRegularFile(upgraded)) return upgraded;
  }
  return BundleDir().empty() ? file : BundleDir() + "/" + file;
}

std::optional<std::string> AppInfo::String(const std::string& key, const std::string& file) {
  TiXmlDocument doc;
  return ScalarText(FindValue(doc, file, key));
}

std::string AppInfo::StringOr(const std::string& key, const std::string& fallback, const std::string& file) {
  return String(key, file).value_or(fallback);
}

std::optional<bool> AppInfo::Bool(const std::string& key, const std::string& file) {
  TiXmlDocument doc;
  const TiXmlElement* v = FindValue(doc, file, key);
  if (v == nullptr) return std::nullopt;
  const std::string kind = v->Value();
  if (kind == "true") return true;
  if (kind == "false") return false;
  std::optional<std::string> text = ScalarText(v);
  if (!text) return std::nullopt;
  if (*text == "YES" || *text == "true" || *text == "1") return true;
  if (*text == "NO" || *text == "false" || *text == "0") return false;
  return std::nullopt;
}

std::optional<long long> AppInfo::Integer(const std::string& key, const std::string& file) {
  std::optional<std::string> text = String(key, file);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(text->c_str(), &end, 10);
  if (errno != 0 || end == text->c_str() || *end != '\0') return std::nullopt;
  return n;
}

std::optional<std::vector<std::string>> AppInfo::Array(const std::string& key, const std::string& file) {
  TiXmlDocument doc;
  const TiXmlElement* v = FindValue(doc, file, key);
  if (v == nullptr || std::strcmp(v->Value(), "array") != 0) return std::nullopt;
  std::vector<std::string> out;
  for (const TiXmlElement* e = v->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    if (std::optional<std::string> text = ScalarText(e)) out.push_back(*text);
  }
  return out;
}

}  // namespace lb
