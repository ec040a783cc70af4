// The pictures the SDK's views draw: a page's pictures, a notice's or an
// advertisement's, the bars' art. Each is read at the size it is drawn
// (never larger than its file, at most kMaxSide a side and kMaxPixels in
// all) on the page
// pictures' worker, never on the frame (a small one at once, within
// kInlinePixelsPerFrame), and held as a texture of the control that draws
// it (MYUI::OwnedImage), not in the game's process-long picture cache. The
// control lets it go when the control goes (its view or window left), when
// it was not drawn for kKeepFrames frames (its page changed, it scrolled
// away), or to make room in its page's budget: a page picture that finds
// no room in the budget's drawn half is drawn as its placeholder until it
// does. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/picture_codec.h"
#include "ui/image_ref.h"

namespace lb::page {
struct PictureBudget;
}

namespace shell {

class OverlayPictures {
 public:
  static constexpr int kMaxSide = 4096;
  // The most pixels one picture is read at (16 MB as a texture).
  static constexpr int64_t kMaxPixels = 2048 * 2048;
  static constexpr int kKeepFrames = 60;
  // Pictures this small are read on the spot (a button's art, a page's
  // icons), as long as the frame's allowance lasts.
  static constexpr int64_t kInlinePixels = 256 * 256;
  static constexpr int64_t kInlinePixelsPerFrame = 4 * kInlinePixels;
  // Pixels handed to textures in one frame; a frame past it leaves the
  // rest for the next (one picture always goes).
  static constexpr uint64_t kUploadBytesPerFrame = 16ull << 20;
  // New pictures taken up in one frame (the rest wait for the next).
  static constexpr int kNewPerFrame = 64;

  // Without a budget the pictures are bounded by their boxes alone (a
  // view's own picture).
  explicit OverlayPictures(std::shared_ptr<lb::page::PictureBudget> budget = nullptr);
  ~OverlayPictures();
  OverlayPictures(const OverlayPictures&) = delete;
  OverlayPictures& operator=(const OverlayPictures&) = delete;

  enum class State { kShown, kComing, kNone };
  // The picture file `path` for a box of width x height pixels; `native`
  // reads it at its own size (a stretched picture's caps are in its own
  // pixels). Empty while it is read or waits for room (kComing: draw the
  // placeholder) and when it does not decode (kNone).
  MYUI::ImageRef Get(const std::string& path, int width, int height, bool native, State* state = nullptr);
  // After a draw: lets go of what was not drawn for kKeepFrames frames.
  void Sweep();

  size_t Count() const { return entries_.size(); }
  const std::shared_ptr<lb::page::PictureBudget>& Budget() const { return budget_; }
  uint64_t Bytes() const;

  // A new frame (UpdateSdkOverlay, once a frame).
  static void NextFrame();
  // Pictures of every owner still being read (tests settle on none).
  static int Reading();

 private:
  struct Entry {
    std::unique_ptr<MYUI::OwnedImage> image;
    std::optional<lb::picture::Rgba> pixels;  // read, not yet a texture
    bool reading = false, failed = false;
    uint64_t held = 0;  // of the budget's drawn half
    uint64_t usedFrame = 0;
  };
  using Key = std::tuple<std::string, int, int>;
  // Takes `bytes` of the drawn half, letting go of pictures not drawn in
  // this frame, the longest unused first, to make room.
  bool Hold(uint64_t bytes);
  void Drop(Entry& e);
  void Upload(Entry& e);

  std::shared_ptr<lb::page::PictureBudget> budget_;
  std::map<Key, Entry> entries_;
  bool saidFull_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace shell
