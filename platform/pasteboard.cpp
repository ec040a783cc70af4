/*
 * Boards hold items either in memory or in one file each, and every read goes through Load and
 * every write of items through Store, both of which branch on `persistent_`. A persistent board
 * keeps nothing in `items_`, so its file is the only copy. SetPersistent moves the items from one
 * place to the other. Named boards sit in a process-wide map that owns them, with no lock around
 * it.
 */
#include "platform/pasteboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/property_list.h"

namespace lb {
namespace {

// The map owns the boards: a pointer handed out by Named stays good as others are added, until
// Remove or ResetForTesting destroys its board.
std::map<std::string, std::unique_ptr<Pasteboard>>& Boards() {
  static std::map<std::string, std::unique_ptr<Pasteboard>> boards;
  return boards;
}

// The whole file through a 0600 temporary file renamed over the old one.
bool WritePrivate(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  // The mode counts only when open creates the file, so the fchmod below sets it on a leftover
  // temporary file too.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LB_LOG("Pasteboard: cannot write %s: %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0600);
  size_t done = 0;
  // A write may take less than asked: if 6 of 10 bytes go out, the next round asks for 4 from
  // offset 6. An error leaves `done` short, and the old file stays in place.
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool whole = done == bytes.size();
  ::close(fd);
  if (!whole || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    LB_LOG("Pasteboard: writing %s failed", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

Pasteboard& Pasteboard::General() {
  static Pasteboard general("general");
  return general;
}

std::string Pasteboard::Folder() { return DataDir() + "/Pasteboards"; }

std::string Pasteboard::FilePath() const { return Folder() + "/" + name_ + ".pasteboard"; }

Pasteboard* Pasteboard::Named(const std::string& name, bool create) {
  // The name becomes a file name.
  LB_FAIL_IF(!IsSafeComponent(name) || name.size() > 200, nullptr, "Pasteboard::Named: refused the name '%.64s'",
             name.c_str());
  auto& boards = Boards();
  auto it = boards.find(name);
  // A board already in the map wins without a look at the disk.
  if (it != boards.end()) return it->second.get();
  auto board = std::make_unique<Pasteboard>(name);
  // Only the file's presence is checked here; its contents are first parsed by Load.
  if (IsRegularFile(board->FilePath())) {
    board->persistent_ = true;
  } else if (!create) {
    return nullptr;
  }
  return boards.emplace(name, std::move(board)).first->second.get();
}

void Pasteboard::Remove(const std::string& name) {
  if (!IsSafeComponent(name)) return;
  Boards().erase(name);
  Pasteboard probe(name);
  ::unlink(probe.FilePath().c_str());
}

void Pasteboard::ResetForTesting() {
  Boards().clear();
  General().items_.clear();
  General().changeCount_ = 0;
}

bool Pasteboard::SetPersistent(bool persistent) {
  if (persistent == persistent_) return true;
  if (!persistent) {
    // Load must run while the flag is still set and the file still exists; with the flag cleared
    // it would return the empty `items_`.
    items_ = Load();
    persistent_ = false;
    ::unlink(FilePath().c_str());
    return true;
  }
  // Store writes a file only when the flag is set, so it goes up first and comes back down on
  // failure, with `items_` untouched.
  persistent_ = true;
  if (Store(items_)) {
    items_.clear();
    return true;
  }
  persistent_ = false;
  return false;
}

std::vector<Pasteboard::Item> Pasteboard::Load() {
  if (!persistent_) return items_;
  std::vector<uint8_t> bytes;
  const std::string path = FilePath();
  // A missing file is an empty board: a peer may have removed it.
  if (!IsRegularFile(path)) return {};
  if (!ReadWholeFile(path, &bytes, kMaxFileBytes)) {
    LB_LOG("Pasteboard::Load: %s unreadable or over %zu bytes; the board reads empty", path.c_str(), kMaxFileBytes);
    return {};
  }
  std::optional<nlohmann::json> list = PropertyList::Read(bytes);
  // This points into `list`, which must outlive the loop below. Null covers both unparsable bytes
  // and a wrong shape.
  const nlohmann::json* items = nullptr;
  if (list && list->is_object()) {
    auto it = list->find("items");
    if (it != list->end() && it->is_array()) items = &*it;
  }
  if (items == nullptr) {
    LB_LOG("Pasteboard::Load: %s is no board file; the board reads empty", path.c_str());
    return {};
  }
  std::vector<Item> out;
  for (const nlohmann::json& entry : *items) {
    if (!entry.is_object()) continue;
    Item item;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      // A value that gives no bytes is left out, but its item is kept, even if it ends up empty.
      if (std::optional<std::vector<uint8_t>> value = PropertyList::BytesOf(it.value())) item[it.key()] = *value;
    }
    out.push_back(std::move(item));
  }
  return out;
}

bool Pasteboard::Store(const std::vector<Item>& items) {
  if (!persistent_) {
    items_ = items;
    return true;
  }
  const std::string folder = Folder();
  if (!MakeDirs(folder)) {
    LB_LOG("Pasteboard::Store: cannot create %s", folder.c_str());
    return false;
  }
  ::chmod(folder.c_str(), 0700);
  nlohmann::json list = nlohmann::json::object();
  list["name"] = name_;
  list["items"] = nlohmann::json::array();
  for (const Item& item : items) {
    nlohmann::json entry = nlohmann::json::object();
    for (const auto& [type, value] : item) entry[type] = PropertyList::Data(value);
    list["items"].push_back(std::move(entry));
  }
  std::optional<std::vector<uint8_t>> bytes = PropertyList::WriteBinary(list);
  // When encoding fails, the existing file is not touched.
  return bytes && WritePrivate(FilePath(), *bytes);
}

// With items {a} and {a, b}, "a" comes from the first and "b" from the second. Each call on a
// persistent board reads the file again.
std::optional<std::vector<uint8_t>> Pasteboard::DataForType(const std::string& type) {
  for (const Item& item : Load()) {
    auto it = item.find(type);
    if (it != item.end()) return it->second;
  }
  return std::nullopt;
}

bool Pasteboard::SetData(const std::vector<uint8_t>& data, const std::string& type) {
  return SetItems({Item{{type, data}}});
}

std::vector<Pasteboard::Item> Pasteboard::Items() { return Load(); }

bool Pasteboard::SetItems(std::vector<Item> items) {
  // The count rises before the store, so a failed write moves it too; SetPersistent leaves it
  // alone.
  ++changeCount_;
  return Store(items);
}

}  // namespace lb
