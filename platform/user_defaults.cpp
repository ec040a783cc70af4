/*
 * Keeps a map of text settings in step with one XML file. The typed getters and setters convert to
 * and from text on top of GetString and SetString. GetString, SetString and Remove call
 * EnsureLoaded first, so the map is filled from the file before it is looked at or changed; a
 * change then puts the whole map back on disk through Save.
 */
#include "platform/user_defaults.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"

namespace lb {

UserDefaults& UserDefaults::Standard() {
  static UserDefaults store;
  return store;
}

std::string UserDefaults::Path() const { return DataDir() + "/Library/Preferences/defaults.xml"; }

// The old values stay in memory until EnsureLoaded replaces them at the next access.
void UserDefaults::Reload() { loaded_ = false; }

void UserDefaults::EnsureLoaded() {
  // A changed data folder is a different store.
  if (loaded_ && loadedFrom_ == Path()) return;
  // Set before the file is read, so a missing or unreadable file leaves an empty store instead of
  // being tried again at every access.
  loaded_ = true;
  loadedFrom_ = Path();
  values_.clear();
  if (!IsRegularFile(loadedFrom_)) return;
  TiXmlDocument doc;
  if (!LoadXmlPath(doc, loadedFrom_)) return;  // an unreadable file counts as empty
  const TiXmlElement* root = doc.RootElement();
  if (!root || root->ValueStr() != "Defaults") {
    LB_LOG("UserDefaults::Load %s has no Defaults root; starting empty", loadedFrom_.c_str());
    return;
  }
  for (const TiXmlElement* e = root->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item")) {
    const char* key = e->Attribute("key");
    if (!key) continue;
    const char* text = e->GetText();
    values_.emplace(key, text ? text : "");  // the first of a repeated key stands
  }
}

bool UserDefaults::Save() {
  std::string dir = DataDir() + "/Library/Preferences";
  LB_FAIL_IF(!MakeDirs(dir), false, "UserDefaults::Save cannot create %s", dir.c_str());
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("Defaults");
  doc.LinkEndChild(root);
  for (const auto& [key, value] : values_) {
    auto* item = new TiXmlElement("Item");
    item->SetAttribute("key", key);
    item->LinkEndChild(new TiXmlText(value));
    root->LinkEndChild(item);
  }
  // Goes to the path the values were read from. EnsureLoaded sets it, so it has to run before
  // Save.
  return SaveXmlFile(doc, loadedFrom_);
}

std::optional<std::string> UserDefaults::GetString(const std::string& key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int UserDefaults::GetInt(const std::string& key) {
  auto v = GetString(key);
  return v ? ParseLeadingInt(v->c_str()) : 0;
}

float UserDefaults::GetFloat(const std::string& key) {
  auto v = GetString(key);
  return v ? std::strtof(v->c_str(), nullptr) : 0.0f;
}

bool UserDefaults::GetBool(const std::string& key) { return GetInt(key) != 0; }

bool UserDefaults::Contains(const std::string& key) { return GetString(key).has_value(); }

bool UserDefaults::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  values_[key] = value;
  return Save();
}

bool UserDefaults::SetInt(const std::string& key, int value) { return SetString(key, std::to_string(value)); }

bool UserDefaults::SetFloat(const std::string& key, float value) {
  char text[32];
  // Nine significant digits let any finite float read back as the same value: 0.1f is stored as
  // 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return SetString(key, text);
}

bool UserDefaults::SetBool(const std::string& key, bool value) { return SetString(key, value ? "1" : "0"); }

bool UserDefaults::Remove(const std::string& key) {
  EnsureLoaded();
  // A key that is not there changes nothing, so the file is not written and the call counts as a
  // success.
  if (values_.erase(key) == 0) return true;
  return Save();
}

}  // namespace lb
