/*
 * Maintains the game's entry in a dictionary that several apps share on one named pasteboard.
 * Registering reads the whole dictionary, builds a fresh entry from the bundle's information and
 * the previous entry, replaces that one key and writes everything back; without the read, the
 * other apps' entries would be lost. The icon lookup feeds the entry builder. The URL text helpers
 * stand apart from registration and only turn one string into another.
 */
#include "sdk/social2/gd_api_register.h"

#include <ctime>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "platform/strings.h"
#include "sdk/social2/app_communicate.h"
#include "sdk/social2/natter_api_util.h"

namespace {

using nlohmann::json;

long gNowForTesting = 0;

long Now() { return gNowForTesting != 0 ? gNowForTesting : static_cast<long>(std::time(nullptr)); }

// An icon file larger than this is not read.
constexpr size_t kMaxIconBytes = 1u << 20;

// Percent escapes decoded; a "%" without two hex digits stays as it is.
std::string Unescape(const std::string& text) {
  // A decoded byte is not scanned again, so "%2541" becomes "%41" and not "A". The bound lets
  // "%41" at the very end decode (0 + 2 < 3), while a trailing "%4" is copied unchanged.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && lb::HexDigitValue(text[i + 1]) >= 0 &&
        lb::HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(lb::HexDigitValue(text[i + 1]) * 16 + lb::HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PlusAsSpace(std::string text) {
  for (char& c : text) {
    if (c == '+') c = ' ';
  }
  return text;
}

std::optional<std::vector<uint8_t>> ReadIcon(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!lb::ReadWholeFile(path, &bytes, kMaxIconBytes)) return std::nullopt;
  return bytes;
}

}  // namespace

std::string gtm_stringByEscapingForURLArgument(const std::string& text) { return lb::PercentEscape(text); }

std::string gtm_stringByEscapingForURLArgumentOnly(const std::string& text) {
  return lb::PercentEscape(text, ";/?:@=&$-_.+!*'(),%~");
}

// Pluses are replaced before the escapes are decoded, so an escaped plus survives: "a+b%2Bc" gives
// "a b+c". The other order would turn both into spaces.
std::string gtm_stringByUnescapingFromURLArgument(const std::string& text) { return Unescape(PlusAsSpace(text)); }

std::string gtm_stringByEncodeByJsonAndUrlEncode(const std::string& text) {
  std::string spaced = PlusAsSpace(text), marked;
  for (size_t i = 0; i < spaced.size(); ++i) {
    // "\x41" becomes "%41" here and "A" in the final Unescape. A backslash before another
    // character, or at the end of the text, is copied as it is.
    if (spaced[i] == '\\' && i + 1 < spaced.size() && (spaced[i + 1] == 'x' || spaced[i + 1] == 'X')) {
      marked += '%';
      ++i;
    } else {
      marked += spaced[i];
    }
  }
  return Unescape(marked);
}

void GDApiRegister::SetNowForTesting(long seconds) { gNowForTesting = seconds; }

std::optional<json> GDApiRegister::getRegisterDictionary(lb::Pasteboard* board) {
  if (board == nullptr) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = board->DataForType(AppCommunicate::kType);
  std::optional<json> list = data ? NatterApiUtil::propertyListFromData(&*data) : std::nullopt;
  // registerApp indexes the result by app id, which nlohmann::json allows on an object but not on
  // an array or a number.
  if (!list || !list->is_object()) return std::nullopt;
  return list;
}

std::optional<std::string> GDApiRegister::getIconString() {
  const std::string info = lb::AppInfo::PathOf(lb::AppInfo::kMainFile);
  if (!lb::IsRegularFile(info)) return std::nullopt;
  const bool doubled = NatterApiUtil::is2xScreen();
  std::string name;
  if (std::optional<std::vector<std::string>> files = lb::AppInfo::Array("CFBundleIconFiles")) {
    for (const std::string& f : *files) {
      if ((f.find("@2x") != std::string::npos) == doubled) {
        name = f;
        break;
      }
    }
    if (name.empty() && !files->empty()) name = files->back();
  } else {
    name = lb::AppInfo::StringOr("CFBundleIconFile", "");
  }
  if (name.empty()) name = doubled ? "Icon@2x.png" : "Icon.png";
  return lb::BundleDir() + "/" + name;
}

json GDApiRegister::buildAppDictionary(const std::string& appId, const json* oldEntry) {
  json entry = json::object();
  if (std::optional<std::string> icon = getIconString()) {
    std::optional<std::vector<uint8_t>> bytes = ReadIcon(*icon);
    // getIconString does not check that the icon itself exists, so a failed read tries the plain
    // icon. If that fails too, the entry simply has no "appIcon".
    if (!bytes) bytes = ReadIcon(lb::BundleDir() + "/Icon.png");
    if (bytes) entry["appIcon"] = lb::PropertyList::Data(std::move(*bytes));
  }
  if (std::optional<std::string> id = lb::AppInfo::String("CFBundleIdentifier")) entry["appIdentifier"] = *id;
  const std::string display = lb::AppInfo::StringOr("CFBundleDisplayName", "");
  if (!display.empty()) {
    entry["appName"] = display;
  } else if (std::optional<std::string> name = lb::AppInfo::String("CFBundleName")) {
    entry["appName"] = *name;
  }
  const std::string now = std::to_string(Now());
  std::string first = now;
  // Only the first launch time is carried over, and only when it is text; otherwise this launch
  // counts as the first. A description has to be passed again at each registration to stay in the
  // entry.
  if (oldEntry != nullptr && oldEntry->is_object()) {
    auto it = oldEntry->find("firstLaunchTime");
    if (it != oldEntry->end() && it->is_string()) first = it->get<std::string>();
  }
  entry["firstLaunchTime"] = first;
  entry["laststLaunchTime"] = now;
  entry["appID"] = appId;
  return entry;
}

bool GDApiRegister::registerApp(const std::string& appId) { return registerApp(appId, std::string()); }

bool GDApiRegister::registerApp(const std::string& appId, const std::string& description) {
  if (appId.empty()) return false;
  lb::Pasteboard* board = lb::Pasteboard::Named(getRegisterPasteboardName(), true);
  if (board != nullptr && !board->persistent()) board->SetPersistent(true);
  LB_FAIL_IF(board == nullptr, false, "GDApiRegister::registerApp: the registration board cannot be had");
  json all = getRegisterDictionary(board).value_or(json::object());
  // The old entry is read through a pointer into `all`, so the new one must be complete before it
  // is moved over that key.
  auto old = all.find(appId);
  json entry = buildAppDictionary(appId, old != all.end() ? &*old : nullptr);
  // A description of 0 or 1025 units is dropped without failing the registration; 1 to 1024 units
  // are stored.
  const size_t length = NRTextLength(description);
  if (length >= 1 && length <= kMaxDescription) entry["appDescriptionSDK"] = description;
  all[appId] = std::move(entry);
  std::optional<std::vector<uint8_t>> bytes = NatterApiUtil::dataFromPropertyList(&all);
  LB_FAIL_IF(!bytes, false, "GDApiRegister::registerApp: the registration does not encode");
  return board->SetData(*bytes, AppCommunicate::kType);
}
