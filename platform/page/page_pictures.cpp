/*
 * Turns fetched bytes into picture files and reads those files back for drawing. StorePicture
 * decodes, fits and encodes a picture, names it by a hash and hands it to PictureCache, which
 * counts a hold for the caller until Release; only files without holds are removed to make room.
 * ReadStoredPicture decodes on its own queue and delivers on the main thread. The cache's state is
 * guarded by one mutex, and the methods ending in Locked expect it to be held.
 */
#include "platform/page/page_pictures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/jpeg_writer.h"
#include "platform/log.h"
#include "platform/page/page_engine.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/serial_queue.h"
#include "platform/timers.h"

namespace lb::page {

namespace fs = std::filesystem;

namespace {

constexpr int kJpegQuality = 85;

// Takes the running hash, so several pieces can be chained into one value.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

bool ByteBudget::Take(uint64_t bytes) {
  uint64_t held = held_.load(std::memory_order_relaxed);
  do {
    // Written as a subtraction because held + bytes could wrap round; the first test keeps bound_
    // - bytes from going below zero. A failed exchange reloads `held`, so the bound is tested
    // again with the new value.
    if (bytes > bound_ || held > bound_ - bytes) return false;
  } while (!held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
  return true;
}

void ByteBudget::Give(uint64_t bytes) {
  uint64_t held = held_.load(std::memory_order_relaxed);
  // Giving back more than is held stops at zero instead of wrapping to a huge count.
  while (!held_.compare_exchange_weak(held, held - std::min(held, bytes), std::memory_order_relaxed)) {
  }
}

void OnPictureWorker(std::function<void()> block) {
  // Apart from the layouts' worker: a large picture never holds a layout
  // back, nor a long layout a picture.
  static SerialQueue queue("page pictures");
  queue.Async(std::move(block));
}

void ReadStoredPicture(const std::string& path, int fitWidth, int fitHeight, std::weak_ptr<void> wanted,
                       std::function<void(std::optional<picture::Rgba>)> done) {
  // A worker of their own: the pictures in view never wait behind the
  // decodes of every picture a page fetched.
  static SerialQueue queue("page pictures drawn");
  queue.Async([path, fitWidth, fitHeight, wanted, done = std::move(done)]() mutable {
    if (wanted.expired() || LayoutsAbandoned()) return;
    std::optional<picture::Rgba> pixels;
    std::vector<uint8_t> bytes;
    // The files are this folder's (fitted to a page) or the SDK's stored
    // pictures: a file past the fetch cap is no picture of theirs.
    if (ReadWholeFile(path, &bytes, 32u << 20)) {
      std::optional<picture::Fitted> fitted =
          picture::DecodeFitted(bytes.data(), bytes.size(), std::max(1, fitWidth), std::max(1, fitHeight),
                                kMaxPicturePixels, &LayoutsAbandoned);
      if (fitted) pixels = std::move(fitted->picture);
    }
    // A decode cut short by the exit also yields no pixels; returning here keeps it from being
    // reported as a broken picture.
    if (LayoutsAbandoned()) return;
    std::vector<uint8_t>().swap(bytes);
    // std::function needs a copyable closure, so the pixels travel behind a shared pointer and are
    // moved out once, not copied.
    auto shared = std::make_shared<std::optional<picture::Rgba>>(std::move(pixels));
    Timers::PostToMain([wanted, shared, done = std::move(done)] {
      // Asked again on the main thread, as the asker may have gone while the picture was decoded.
      if (!wanted.expired()) done(std::move(*shared));
    });
  });
}

PictureCache& PictureCache::Get() {
  // Never deleted, so a worker still running at exit does not meet a destroyed cache.
  static PictureCache* cache = new PictureCache();
  return *cache;
}

std::string PictureCache::Folder() { return GetCachesPath() + "/pages"; }

// Does its work once per folder. A changed data folder drops the old entries with their holds, and
// Release then ignores paths that lie in the old folder.
void PictureCache::ReadFolderLocked() {
  const std::string folder = Folder();
  if (folder == folder_) return;
  folder_ = folder;
  entries_.clear();
  total_ = 0;
  writeFailed_ = false;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    const std::string name = it->path().filename().string();
    // A write the process did not finish.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) {
      fs::remove(it->path(), e);
      continue;
    }
    const uint64_t bytes = it->file_size(e);
    if (e) continue;
    found.emplace_back(it->last_write_time(e), name);
    entries_[name].bytes = bytes;
    total_ += bytes;
  }
  std::sort(found.begin(), found.end());
  // File times only order what was found; from here on the clock ranks uses, so earlier files
  // count as older than anything used in this run.
  for (const auto& [when, name] : found) entries_[name].used = ++clock_;
  const uint64_t before = total_;
  MakeRoomLocked(0);
  if (before > total_)
    Log("page: the picture cache held %llu bytes of earlier runs; %llu are kept",
        static_cast<unsigned long long>(before), static_cast<unsigned long long>(total_));
}

// With 30 MB held and 5 MB asked for, the unheld files used longest ago go until at most 27 MB
// remain. When the rest are all held it returns false, and files already removed stay removed.
bool PictureCache::MakeRoomLocked(uint64_t room) {
  if (room > kBytes) return false;
  while (total_ + room > kBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.holds == 0 && (oldest == entries_.end() || it->second.used < oldest->second.used)) oldest = it;
    if (oldest == entries_.end()) return false;
    std::error_code ec;
    fs::remove(folder_ + "/" + oldest->first, ec);
    total_ -= std::min(total_, oldest->second.bytes);
    entries_.erase(oldest);
  }
  return true;
}

std::string PictureCache::Put(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  ReadFolderLocked();
  const std::string path = folder_ + "/" + name;
  int holds = 0;
  if (auto it = entries_.find(name); it != entries_.end()) {
    if (IsRegularFile(path)) {
      // The same picture of the same page again (its name says so).
      ++it->second.holds;
      it->second.used = ++clock_;
      return path;
    }
    // Taken away behind the cache's back: written again.
    holds = it->second.holds;
    total_ -= std::min(total_, it->second.bytes);
    entries_.erase(it);
  }
  if (!MakeRoomLocked(bytes.size())) return {};
  if (!MakeDirs(folder_) || !WriteWholeFile(path, bytes.data(), bytes.size())) {
    // Logged for the first failure of a run of them; a successful write arms the message again.
    if (!writeFailed_) Log("page: pictures cannot be kept in %s; they are not drawn", folder_.c_str());
    writeFailed_ = true;
    return {};
  }
  writeFailed_ = false;
  Entry& e = entries_[name];
  e.bytes = bytes.size();
  e.used = ++clock_;
  e.holds = holds + 1;
  total_ += e.bytes;
  return path;
}

void PictureCache::Release(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a path inside the folder last read can name an entry; an empty path, from a picture that
  // was not kept, ends here too.
  if (folder_.empty() || path.size() <= folder_.size() + 1 || path.compare(0, folder_.size() + 1, folder_ + "/") != 0)
    return;
  auto it = entries_.find(path.substr(folder_.size() + 1));
  if (it == entries_.end()) return;
  it->second.holds = std::max(0, it->second.holds - 1);
  // Letting go counts as a use, so a picture just left is among the last to be removed.
  it->second.used = ++clock_;
}

uint64_t PictureCache::TotalBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  ReadFolderLocked();
  return total_;
}

size_t PictureCache::Files() {
  std::lock_guard<std::mutex> lock(mutex_);
  ReadFolderLocked();
  return entries_.size();
}

void PictureCache::ForgetForTesting() {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_.clear();
  entries_.clear();
  total_ = 0;
}

PagePicture StorePicture(const std::string& url, const std::string& bytes, int areaWidth, bool* stopped) {
  *stopped = false;
  PagePicture p;
  const int fitWidth = std::max(1, areaWidth);
  std::optional<picture::Fitted> fitted =
      picture::DecodeFitted(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), fitWidth, kMaxStoredHeight,
                            kMaxPicturePixels, &LayoutsAbandoned);
  if (!fitted) {
    *stopped = LayoutsAbandoned();
    return p;
  }
  // The source's size, not the fitted one, goes to the layout. It is returned even when encoding
  // or keeping fails, with an empty path.
  p.width = fitted->sourceWidth;
  p.height = fitted->sourceHeight;
  std::vector<uint8_t> file;
  // Kept in its own kind: a PNG (drawn art, see-through pixels) loses
  // nothing, a photo sent as JPEG stays one.
  const bool jpeg = !picture::IsPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (jpeg) {
    if (!EncodeJpeg(fitted->picture.pixels.data(), fitted->picture.width, fitted->picture.height, kJpegQuality, &file))
      return p;
  } else if (std::optional<std::vector<uint8_t>> png = picture::EncodePng(fitted->picture)) {
    file = std::move(*png);
  } else {
    return p;
  }
  // Named by what it shows: the same picture of the same address at the
  // same width is one file, a changed one another.
  uint64_t hash = Fnv(1469598103934665603ull, url.data(), url.size());
  hash = Fnv(hash, bytes.data(), bytes.size());
  // The width is part of the name because the same bytes fitted to another width make a different
  // file.
  hash = Fnv(hash, &fitWidth, sizeof fitWidth);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.%s", static_cast<unsigned long long>(hash), jpeg ? "jpg" : "png");
  p.path = PictureCache::Get().Put(name, file);
  return p;
}

}  // namespace lb::page
