#include "data/user_config.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/set_aside.h"
#include "platform/xml_file.h"

namespace {
UserConfig* gUserConfig = nullptr;
}  // namespace

UserSetting::UserSetting(std::string n, int32_t integer, float real, int32_t k)
    : name(std::move(n)), integerValue(integer), floatValue(real), kind(k) {}

std::string UserSetting::ValueText() const {
  if (kind == kText) return text;
  char buf[64];
  if (kind == kFloat) std::snprintf(buf, sizeof buf, "%g", static_cast<double>(floatValue));
  else std::snprintf(buf, sizeof buf, "%d", integerValue);
  return buf;
}

UserConfig* UserConfig::GetInstance() {
  if (!gUserConfig) gUserConfig = new UserConfig();
  return gUserConfig;
}

void UserConfig::Release() {
  delete gUserConfig;
  gUserConfig = nullptr;
}

UserConfig::~UserConfig() {
  Save();
  accounts_.clear();
}

// Updated files live under Documents/Upgrade; the bundle is never written.
std::string UserConfig::SavePath() const { return GetUpgradePath(kFileName); }

// The file comes with the first save: a first start has none, which is
// not an error.
bool UserConfig::Exists() const { return lb::IsRegularFile(ResolveResourcePath(kFileName)); }

bool UserConfig::Create() {
  lb::MakeDirs(GetDocumentsPath() + "/Upgrade");
  return lb::CreateXmlWithRoot(SavePath(), "UserConfig");
}

// A damaged file still holds the player's accounts: it is moved aside
// rather than overwritten by the empty one made in its place.
bool UserConfig::KeepDamagedFile() {
  return lb::SetAsideUnlessWhole(SavePath(), nullptr, "UserConfig::Load");
}

bool UserConfig::Load() {
  if (!KeepDamagedFile()) {
    frozen_ = true;
    return false;
  }
  TiXmlDocument doc;
  if (!Exists()) {
    LB_LOG("UserConfig::Load no %s yet: starting with no accounts", kFileName);
    return loaded_ = Create();
  }
  if (!lb::LoadXmlFile(doc, kFileName)) return loaded_ = Create();
  loaded_ = true;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return true;
  rootName_ = root->ValueStr();
  for (const TiXmlElement* a = root->FirstChildElement("Account"); a; a = a->NextSiblingElement()) {
    const char* name = a->Attribute("Name");
    if (!name) continue;
    std::vector<UserSetting> settings;
    for (const TiXmlElement* e = a->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const char* value = e->Attribute("value");
      char* end = nullptr;
      const long integer = value ? std::strtol(value, &end, 10) : 0;
      const bool isInt = value && end != value;
      const double real = value ? std::strtod(value, &end) : 0;
      UserSetting s(e->ValueStr(), isInt ? static_cast<int32_t>(integer) : 1,
                    value && end != value ? static_cast<float>(real) : 0.0f, UserSetting::kText);
      // Kept as the text that was read, whole, so a save writes it back
      // unchanged instead of its integer reading.
      if (value) s.text = value;
      settings.push_back(std::move(s));
    }
    accounts_.emplace(name, std::move(settings));  // the first account of a name stands
  }
  return true;
}

bool UserConfig::Save() {
  LB_FAIL_IF(frozen_, false, "UserConfig::Save %s is damaged and could not be kept aside: not overwritten",
             SavePath().c_str());
  // Accounts that were never read would replace the player's with none.
  LB_FAIL_IF(!loaded_, false, "UserConfig::Save %s was not read: not overwritten", SavePath().c_str());
  TiXmlDocument doc;
  if (!Exists() || !lb::LoadXmlFile(doc, kFileName)) {
    Create();
    doc = TiXmlDocument();
    lb::LoadXmlPath(doc, SavePath());
  }
  TiXmlElement* root = doc.RootElement();
  if (root) {
    root->Clear();
    for (const auto& [name, settings] : accounts_) {
      TiXmlElement account("Account");
      account.SetAttribute("Name", name.c_str());
      for (const UserSetting& s : settings) {
        TiXmlElement e(s.name.c_str());
        e.SetAttribute("value", s.ValueText().c_str());
        account.InsertEndChild(e);
      }
      root->InsertEndChild(account);
    }
  }
  lb::MakeDirs(GetDocumentsPath() + "/Upgrade");
  LB_FAIL_IF(!lb::SaveXmlFile(doc, SavePath()), false, "UserConfig::Save %s could not be saved", SavePath().c_str());
  return true;
}
