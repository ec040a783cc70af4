// The pictures the page areas draw, as files in Library/Caches/pages: each
// fetched picture decoded and scaled off the frame (on the pictures'
// worker, never the layouts'), kept at most as wide as the page area that
// shows it (and kMaxStoredHeight high), compressed in its own kind: a
// PNG as PNG (nothing of drawn art is lost), a JPEG as JPEG.
//
// The folder holds at most PictureCache::kBytes. Keeping a picture makes
// room by removing those used longest ago that no open page shows; one
// that finds no room even so (the open pages' own pictures fill the
// folder) is not kept, and is not drawn. What earlier runs left counts
// from the first use, the oldest first.
//
// What a page window's pictures hold in memory is one budget
// (PictureBudget): the bytes fetched and not yet decoded, and the pictures
// drawn (their pixels on the way to the screen and their textures). The
// window fetches no more while its fetched bytes fill their half, and a
// picture that finds no room in the drawn half is drawn as its
// placeholder. Files of this folder are read again for drawing, at the
// size they are drawn, on a worker of their own (ReadStoredPicture), one
// picture at a time for every page, never on the frame.
//
// At the end of the process (page::AbandonLayouts) waiting pictures are
// left and the one being decoded stops at its next row: a picture is
// never reported broken for that.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/page/page_paint.h"
#include "platform/picture_codec.h"

namespace lb::page {

inline constexpr int kMaxStoredHeight = 4096;
// The largest picture a page shows, in pixels (what lies past it is not
// decoded).
inline constexpr uint64_t kMaxPicturePixels = 4096ull * 4096ull;

// Bytes held against a bound, from any thread.
class ByteBudget {
 public:
  explicit ByteBudget(uint64_t bound) : bound_(bound) {}
  // Takes `bytes` when they fit under the bound; false takes nothing.
  bool Take(uint64_t bytes);
  void Give(uint64_t bytes);
  uint64_t Held() const { return held_.load(std::memory_order_relaxed); }
  uint64_t Bound() const { return bound_; }

 private:
  const uint64_t bound_;
  std::atomic<uint64_t> held_{0};
};

// One page window's pictures in memory, kBytes in all: `fetched` holds the
// bytes of pictures fetched (a fetch under way counts as the most it may
// bring) until they are decoded; `drawn` the pixels read for drawing and
// the textures made of them.
struct PictureBudget {
  static constexpr uint64_t kFetchedBytes = 32ull << 20;
  static constexpr uint64_t kDrawnBytes = 32ull << 20;
  static constexpr uint64_t kBytes = kFetchedBytes + kDrawnBytes;
  ByteBudget fetched{kFetchedBytes};
  ByteBudget drawn{kDrawnBytes};
};

class PictureCache {
 public:
  static constexpr uint64_t kBytes = 32ull << 20;

  static PictureCache& Get();
  // The folder of the current data folder.
  static std::string Folder();

  // Keeps `bytes` as the file `name` (a name of this folder) and holds it
  // for the caller; the file's path, or empty when it was not kept.
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes);
  // A page that held the file no longer shows it.
  void Release(const std::string& path);
  uint64_t TotalBytes();
  size_t Files();
  // The next use reads the folder again (tests, a new data folder).
  void ForgetForTesting();

 private:
  struct Entry {
    uint64_t bytes = 0;
    uint64_t used = 0;  // the higher, the more recently
    int holds = 0;
  };
  void ReadFolderLocked();
  // Removes files no page holds, used longest ago first, until `room`
  // more bytes fit; false when they cannot.
  bool MakeRoomLocked(uint64_t room);

  std::mutex mutex_;
  std::string folder_;  // the folder read; empty before the first use
  std::map<std::string, Entry> entries_;
  uint64_t total_ = 0;
  uint64_t clock_ = 0;
  bool writeFailed_ = false;
};

// The picture a page area draws for the fetched `bytes` of `url`, fitted
// to `areaWidth`: its own size for the layout and its file, held for the
// caller (empty when it does not decode or was not kept). `*stopped` is
// set when the end of the process cut the decode short.
PagePicture StorePicture(const std::string& url, const std::string& bytes, int areaWidth, bool* stopped);

// The worker the pages' pictures are decoded on (fetched ones and those
// read for drawing), one at a time.
void OnPictureWorker(std::function<void()> block);

// Reads the picture file `path` (PNG or JPEG, at most kMaxPicturePixels)
// fitted into fitWidth x fitHeight (never enlarged, its aspect kept) on
// the drawn pictures' worker; `done` then runs on the main thread with its
// pixels, or none when it does not decode. Nothing is read once `wanted`
// has expired (its asker is gone), and `done` is not called then.
void ReadStoredPicture(const std::string& path, int fitWidth, int fitHeight, std::weak_ptr<void> wanted,
                       std::function<void(std::optional<picture::Rgba>)> done);

}  // namespace lb::page
