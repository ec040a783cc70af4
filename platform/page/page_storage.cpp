/*
 * Keeps each origin's key/value pairs in a process-wide cache behind one mutex and mirrors them to
 * JSON files. The first access to an origin loads its file; from then on reads and changes work on
 * the copy in memory. A change marks the origin dirty and is written at once if the last write is
 * old enough; otherwise it waits for FlushDue, Release or FlushAll, so something has to keep
 * calling these. The helpers taking a Store expect the caller to hold its mutex, which is not
 * recursive, so they must not call public methods that lock it.
 */
#include "platform/page/page_storage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/json_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace lb::page {

namespace {

constexpr const char* kOwner = "page storage";

struct Origin {
  std::map<std::string, std::string> items;
  // The sum of key and value sizes in `items`. Each change to the map must adjust it, since Set
  // and Keep check the origin's limit against this number alone.
  size_t bytes = 0;
  bool dirty = false;
  // Far enough back that the first change is written at once even if the steady clock reads near
  // 0: 0 + 1000000 is past the 500 ms gap.
  int64_t writtenMs = -1000000;  // on the steady clock
  int64_t usedNs = 0;            // on the system clock (file times are too)
};

struct Store {
  std::mutex mutex;
  // A std::map, so a reference from Load stays valid while other origins are added or erased; Set
  // relies on this across MakeRoom.
  std::map<std::string, Origin> loaded;
  // Pages holding each origin, kept apart from `loaded` so that a hold needs no load and outlasts
  // ForgetLoaded.
  std::map<std::string, int> held;
  uint64_t writes = 0;
  bool inMemory = false;
};

Store& Shared() {
  static Store store;
  return store;
}

std::string Folder() { return DataDir() + "/Library/LocalStorage"; }

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t SystemNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Hex(const std::string& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, because a negative char would index before the digits. Byte 0xED gives "ed".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The reverse of Hex: "4a" gives 4 * 16 + 10 = 74. An odd length or anything but the lower-case
// digits Hex writes refuses the whole text.
std::optional<std::string> Unhex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    out += static_cast<char>(v);
  }
  return out;
}

// One pair read from a file, within the bounds.
void Keep(Origin& o, const std::string& key, const std::string& value) {
  // A pair past a bound or with a key already present is passed over and the rest still load. Load
  // reads "items" before "hex", so the former wins on a duplicate key.
  if (key.size() > PageStorage::kMaxKeyBytes || value.size() > PageStorage::kMaxValueBytes ||
      o.bytes + key.size() + value.size() > PageStorage::kMaxOriginBytes || o.items.count(key) != 0)
    return;
  o.bytes += key.size() + value.size();
  o.items[key] = value;
}

// The origin's file, read once.
Origin& Load(Store& s, const std::string& origin) {
  auto it = s.loaded.find(origin);
  if (it != s.loaded.end()) {
    it->second.usedNs = SystemNs();
    return it->second;
  }
  // The entry is made before the file is read, so an origin that turns out empty is remembered as
  // well and its file is not read again while the entry lives.
  Origin& o = s.loaded[origin];
  o.usedNs = SystemNs();
  if (s.inMemory) return o;
  const nlohmann::json file = ReadJsonObjectFile(PageStorage::FileOf(origin), kOwner);
  // Another origin whose name gives the same digest keeps its file.
  if (file.value("origin", std::string()) != origin) return o;
  const auto items = file.find("items");
  if (items != file.end() && items->is_object())
    for (const auto& [key, value] : items->items())
      if (value.is_string()) Keep(o, key, value.get<std::string>());
  // Texts that are not UTF-8 (a lone surrogate of the page's language).
  const auto hex = file.find("hex");
  if (hex != file.end() && hex->is_array())
    for (const auto& pair : *hex) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
      const std::optional<std::string> key = Unhex(pair[0].get<std::string>());
      const std::optional<std::string> value = Unhex(pair[1].get<std::string>());
      if (key && value) Keep(o, *key, *value);
    }
  return o;
}

bool Save(Store& s, const std::string& origin, Origin& o) {
  // Both are set before the write, so a failed write is not tried again until another change marks
  // the origin dirty.
  o.dirty = false;
  o.writtenMs = SteadyMs();
  if (s.inMemory) return true;
  ++s.writes;
  // An emptied origin loses its file rather than keeping an empty one, which frees its place among
  // the kept origins.
  if (o.items.empty()) {
    std::remove(PageStorage::FileOf(origin).c_str());
    return true;
  }
  // JSON strings must be UTF-8, so if either half of a pair is not, both halves go to the hex
  // list.
  nlohmann::json items = nlohmann::json::object(), hex = nlohmann::json::array();
  for (const auto& [key, value] : o.items) {
    if (IsUtf8(key) && IsUtf8(value))
      items[key] = value;
    else
      hex.push_back({Hex(key), Hex(value)});
  }
  nlohmann::json file = {{"origin", origin}, {"items", std::move(items)}};
  if (!hex.empty()) file["hex"] = std::move(hex);
  const bool ok = MakeDirs(Folder()) && WriteJsonObjectFile(PageStorage::FileOf(origin), file, kOwner);
  if (!ok) Log("page: an origin's local storage could not be written");
  return ok;
}

// The write is due now, or waits for the gap since the last one.
void Written(Store& s, const std::string& origin, Origin& o) {
  o.dirty = true;
  // With a last write at 10000 ms, a change at 10300 waits, while one at 10500 is saved here.
  if (SteadyMs() - o.writtenMs >= PageStorage::kWriteGapMs) Save(s, origin, o);
}

// The origins kept (by their files' names), the one of `except` left out.
struct Kept {
  std::string file;
  std::string origin;  // when loaded
  int64_t usedNs = 0;
};

// Merges the files on disk with the loaded origins, keyed by path, so an origin found in both
// counts once and one not yet written still counts. The later of file time and last access is its
// time of use.
std::vector<Kept> KeptOrigins(Store& s) {
  std::map<std::string, Kept> byFile;
  if (!s.inMemory) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      struct stat st {};
      // Must come out the same as the text FileOf builds, or a loaded origin would be counted
      // apart from its own file.
      const std::string path = it->path().string();
      Kept k;
      k.file = path;
      // If stat fails the time stays 0, which makes the file the first candidate to be dropped.
      if (::stat(path.c_str(), &st) == 0) k.usedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      byFile[path] = k;
    }
  }
  for (const auto& [origin, o] : s.loaded) {
    const std::string file = PageStorage::FileOf(origin);
    auto it = byFile.find(file);
    // An origin read but empty takes no room.
    if (it == byFile.end() && o.items.empty()) continue;
    Kept& k = byFile[file];
    k.file = file;
    k.origin = origin;
    k.usedNs = std::max(k.usedNs, o.usedNs);
  }
  std::vector<Kept> out;
  for (auto& [file, k] : byFile) out.push_back(std::move(k));
  return out;
}

// Room for one more origin: the one used longest ago that no page holds
// goes. False when every other is held.
bool MakeRoom(Store& s, const std::string& origin) {
  std::vector<Kept> kept = KeptOrigins(s);
  if (kept.size() < PageStorage::kMaxOrigins) return true;
  std::set<std::string> heldFiles;
  for (const auto& [o, n] : s.held)
    if (n > 0) heldFiles.insert(PageStorage::FileOf(o));
  // Set has a reference to this origin's entry while it calls here, so the entry must not be
  // erased below.
  heldFiles.insert(PageStorage::FileOf(origin));
  // Stops one below the limit to leave a place for the newcomer: of 66 kept origins three go,
  // leaving 63.
  while (kept.size() >= PageStorage::kMaxOrigins) {
    auto oldest = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (heldFiles.count(it->file) == 0 && (oldest == kept.end() || it->usedNs < oldest->usedNs)) oldest = it;
    if (oldest == kept.end()) return false;
    if (!s.inMemory) std::remove(oldest->file.c_str());
    // The loaded copy must go with the file, or a later flush of its waiting changes would bring
    // the file back.
    for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it)
      if (PageStorage::FileOf(it->first) == oldest->file) {
        s.loaded.erase(it);
        break;
      }
    Log("page: the local storage of %s, used longest ago, was dropped to make room for another origin",
        oldest->origin.empty() ? "an earlier run's origin" : oldest->origin.c_str());
    kept.erase(oldest);
  }
  return true;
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
  // Strictly longer, so an authority that is just ":80" is not cut down to nothing.
  if (authority.size() > defaultPort.size() &&
      authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) == 0)
    authority.resize(authority.size() - defaultPort.size());
  return scheme + "://" + authority;
}

// The name must stay the same from run to run: with other constants or another format, files
// already stored would no longer be found. KeptOrigins also depends on the ".json" ending.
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
  Origin& o = Load(s, origin);
  // An origin emptied in memory whose file is still there already has its place, so nothing is
  // evicted for it.
  const bool known = !o.items.empty() || (!s.inMemory && IsRegularFile(FileOf(origin)));
  if (!known && !MakeRoom(s, origin)) return Write::kNoRoom;
  auto it = o.items.find(key);
  // What the pair being replaced takes up now. With 65000 bytes stored, changing a 10-byte key's
  // value from 1000 to 1500 bytes gives 65000 - 1010 + 1510 = 65500, which fits in 65536.
  const size_t before = it == o.items.end() ? 0 : key.size() + it->second.size();
  if (o.bytes - before + key.size() + value.size() > kMaxOriginBytes) return Write::kFull;
  // Storing the same value again causes no file write.
  if (it != o.items.end() && it->second == value) return Write::kDone;
  o.bytes = o.bytes - before + key.size() + value.size();
  o.items[key] = value;
  Written(s, origin, o);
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
  Written(s, origin, o);
}

void PageStorage::Clear(const std::string& origin) {
  if (origin.empty()) return;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  Origin& o = Load(s, origin);
  if (o.items.empty() && !o.dirty) return;
  o.items.clear();
  o.bytes = 0;
  Written(s, origin, o);
}

std::vector<std::string> PageStorage::Keys(const std::string& origin) {
  std::vector<std::string> keys;
  if (origin.empty()) return keys;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Keys come in the map's byte order, not the order they were stored in.
  for (const auto& [key, value] : Load(s, origin).items) keys.push_back(key);
  return keys;
}

void PageStorage::Hold(const std::string& origin) {
  if (origin.empty()) return;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.held[origin];
}

void PageStorage::Release(const std::string& origin) {
  if (origin.empty()) return;
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto h = s.held.find(origin);
  // Two pages of one origin need two releases before it can be evicted; a release without a hold
  // changes no count.
  if (h != s.held.end() && --h->second <= 0) s.held.erase(h);
  auto it = s.loaded.find(origin);
  // Ignores the write gap, and also runs while other pages still hold the origin.
  if (it != s.loaded.end() && it->second.dirty) Save(s, origin, it->second);
}

int64_t PageStorage::FlushDue() {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  const int64_t now = SteadyMs();
  int64_t next = -1;
  for (auto& [origin, o] : s.loaded) {
    if (!o.dirty) continue;
    // Written at 10000 with now at 10300 leaves 200 ms; zero or less is due. The smallest wait
    // left is returned.
    const int64_t wait = o.writtenMs + kWriteGapMs - now;
    if (wait <= 0) {
      Save(s, origin, o);
    } else if (next < 0 || wait < next) {
      next = wait;
    }
  }
  return next;
}

void PageStorage::FlushAll() {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& [origin, o] : s.loaded)
    if (o.dirty) Save(s, origin, o);
}

uint64_t PageStorage::FileWrites() {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.writes;
}

void PageStorage::KeepInMemory(bool inMemory) {
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.inMemory = inMemory;
  // Changes still waiting are dropped unwritten; holds and the write count stay.
  s.loaded.clear();
}

void PageStorage::ForgetLoaded() {
  // Called before the lock is taken, because FlushAll locks the same mutex itself.
  FlushAll();
  Store& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded.clear();
}

}  // namespace lb::page
