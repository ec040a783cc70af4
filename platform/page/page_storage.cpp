#include "platform/page/page_storage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/json_file.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace lb::page {

namespace {

constexpr const char* kOwner = "page storage";

struct Origin {
  std::map<std::string, std::string> items;
  size_t bytes = 0;
};

struct Store {
  std::mutex mutex;
  std::map<std::string, Origin> loaded;
  bool inMemory = false;
};

Store& Shared() {
  static Store store;
  return store;
}

std::string Folder() { return DataDir() + "/Library/LocalStorage"; }

// The origin's file, read once; origins beyond the bound are not read.
Origin& Load(Store& s, const std::string& origin) {
  auto it = s.loaded.find(origin);
  if (it != s.loaded.end()) return it->second;
  Origin& o = s.loaded[origin];
  if (s.inMemory) return o;
  const nlohmann::json file = ReadJsonObjectFile(PageStorage::FileOf(origin), kOwner);
  // Another origin whose name gives the same digest keeps its file.
  if (file.value("origin", std::string()) != origin) return o;
  const auto items = file.find("items");
  if (items == file.end() || !items->is_object()) return o;
  for (const auto& [key, value] : items->items()) {
    if (!value.is_string()) continue;
    const std::string text = value.get<std::string>();
    if (key.size() > PageStorage::kMaxKeyBytes || text.size() > PageStorage::kMaxValueBytes ||
        o.bytes + key.size() + text.size() > PageStorage::kMaxOriginBytes)
      continue;
    o.bytes += key.size() + text.size();
    o.items[key] = text;
  }
  return o;
}

bool Save(Store& s, const std::string& origin, const Origin& o) {
  if (s.inMemory) return true;
  nlohmann::json items = nlohmann::json::object();
  for (const auto& [key, value] : o.items) items[key] = value;
  nlohmann::json file = {{"origin", origin}, {"items", std::move(items)}};
  return WriteJsonObjectFile(PageStorage::FileOf(origin), file, kOwner);
}

// Origins kept so far: the files of earlier runs and those of this one.
size_t KeptOrigins() {
  size_t n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && ++n > PageStorage::kMaxOrigins) break;
  return n;
}

}  // namespace

std::string PageStorage::OriginOf(const std::string& url) {
  const size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return {};
  std::string scheme = url.substr(0, sep);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "file") return "file://";
  if (scheme != "http" && scheme != "https") return {};
  const size_t end = url.find_first_of("/?#", sep + 3);
  std::string authority = url.substr(sep + 3, end == std::string::npos ? std::string::npos : end - sep - 3);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  for (char& c : authority) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (authority.empty()) return {};
  // The scheme's own port is no part of the name.
  const std::string defaultPort = scheme == "http" ? ":80" : ":443";
  if (authority.size() > defaultPort.size() &&
      authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) == 0)
    authority.resize(authority.size() - defaultPort.size());
  return scheme + "://" + authority;
}

std::string PageStorage::FileOf(const std::string& origin) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : origin) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.json", static_cast<unsigned long long>(hash));
  return Folder() + "/" + name;
}

std::optional<std::string> PageStorage::Get(const std::string& origin, const std::string& key) {
  if (origin.empty()) return std::nullopt;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  const Origin& o = Load(s, origin);
  auto it = o.items.find(key);
  if (it == o.items.end()) return std::nullopt;
  return it->second;
}

PageStorage::Write PageStorage::Set(const std::string& origin, const std::string& key, const std::string& value) {
  if (origin.empty()) return Write::kNoRoom;
  if (key.size() > kMaxKeyBytes || value.size() > kMaxValueBytes) return Write::kTooLarge;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto loaded = s.loaded.find(origin);
  const bool known = (loaded != s.loaded.end() && !loaded->second.items.empty()) ||
                     (!s.inMemory && IsRegularFile(FileOf(origin)));
  if (!known && (s.inMemory ? s.loaded.size() > kMaxOrigins : KeptOrigins() >= kMaxOrigins)) return Write::kNoRoom;
  Origin& o = Load(s, origin);
  auto it = o.items.find(key);
  const size_t before = it == o.items.end() ? 0 : key.size() + it->second.size();
  if (o.bytes - before + key.size() + value.size() > kMaxOriginBytes) return Write::kFull;
  o.bytes = o.bytes - before + key.size() + value.size();
  o.items[key] = value;
  if ((!s.inMemory && !MakeDirs(Folder())) || !Save(s, origin, o)) Log("page: an origin's local storage could not be written");
  return Write::kDone;
}

void PageStorage::Remove(const std::string& origin, const std::string& key) {
  if (origin.empty()) return;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  Origin& o = Load(s, origin);
  auto it = o.items.find(key);
  if (it == o.items.end()) return;
  o.bytes -= key.size() + it->second.size();
  o.items.erase(it);
  if (!Save(s, origin, o)) Log("page: an origin's local storage could not be written");
}

void PageStorage::Clear(const std::string& origin) {
  if (origin.empty()) return;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  Origin& o = Load(s, origin);
  if (o.items.empty()) return;
  o.items.clear();
  o.bytes = 0;
  if (!s.inMemory) std::remove(FileOf(origin).c_str());
}

std::vector<std::string> PageStorage::Keys(const std::string& origin) {
  std::vector<std::string> keys;
  if (origin.empty()) return keys;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const auto& [key, value] : Load(s, origin).items) keys.push_back(key);
  return keys;
}

void PageStorage::KeepInMemory(bool inMemory) {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.inMemory = inMemory;
  s.loaded.clear();
}

void PageStorage::ForgetLoaded() {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded.clear();
}

}  // namespace lb::page
