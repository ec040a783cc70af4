#include "shell/overlay_pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/image_loader.h"
#include "platform/glview.h"
#include "platform/intake.h"
#include "platform/log.h"
#include "platform/page/page_pictures.h"
#include "platform/paths.h"

namespace shell {

namespace {

uint64_t gFrame = 1;
int64_t gInlineLeft = OverlayPictures::kInlinePixelsPerFrame;
uint64_t gUploadLeft = OverlayPictures::kUploadBytesPerFrame;
int gNewLeft = OverlayPictures::kNewPerFrame;
int gReading = 0;

// The size DecodeFitted gives a w x h picture fitted into fitW x fitH.
void Fitted(int w, int h, int fitW, int fitH, int* outW, int* outH) {
  const double s = std::min({1.0, static_cast<double>(fitW) / w, static_cast<double>(fitH) / h});
  *outW = std::max(1, static_cast<int>(std::lround(w * s)));
  *outH = std::max(1, static_cast<int>(std::lround(h * s)));
}

}  // namespace

OverlayPictures::OverlayPictures(std::shared_ptr<lb::page::PictureBudget> budget) : budget_(std::move(budget)) {}

OverlayPictures::~OverlayPictures() {
  // Reads under way find their asker gone and hand nothing back.
  for (auto& [key, e] : entries_) {
    if (e.reading) --gReading;
    Drop(e);
  }
}

void OverlayPictures::NextFrame() {
  ++gFrame;
  gInlineLeft = kInlinePixelsPerFrame;
  gUploadLeft = kUploadBytesPerFrame;
  gNewLeft = kNewPerFrame;
}

int OverlayPictures::Reading() { return gReading; }

uint64_t OverlayPictures::Bytes() const {
  uint64_t n = 0;
  for (const auto& [key, e] : entries_)
    if (e.image) n += e.image->Bytes();
  return n;
}

void OverlayPictures::Drop(Entry& e) {
  e.image.reset();
  e.pixels.reset();
  if (budget_ && e.held > 0) budget_->drawn.Give(e.held);
  e.held = 0;
}

bool OverlayPictures::Hold(uint64_t bytes) {
  if (!budget_) return true;
  while (!budget_->drawn.Take(bytes)) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (!it->second.reading && it->second.held > 0 && it->second.usedFrame < gFrame &&
          (oldest == entries_.end() || it->second.usedFrame < oldest->second.usedFrame))
        oldest = it;
    if (oldest == entries_.end()) return false;
    Drop(oldest->second);
    entries_.erase(oldest);
  }
  return true;
}

void OverlayPictures::Upload(Entry& e) {
  const uint64_t bytes = static_cast<uint64_t>(e.pixels->width) * e.pixels->height * 4;
  // Pixels wait for the frame's draw (a GL context), and a frame hands
  // over a bounded amount (the first picture always goes).
  if (!lb::HasCurrentGLContext()) return;
  if (bytes > gUploadLeft && gUploadLeft < kUploadBytesPerFrame) return;
  gUploadLeft -= std::min(gUploadLeft, bytes);
  e.image = MYUI::OwnedImage::FromPixels(e.pixels->pixels.data(), e.pixels->width, e.pixels->height);
  e.pixels.reset();
  if (!e.image) {
    e.failed = true;
    Drop(e);
    return;
  }
  // A picture drawn for the first time: the frames are not yet steady.
  lb::NoteIntake();
}

MYUI::ImageRef OverlayPictures::Get(const std::string& path, int width, int height, bool native, State* state) {
  State ignored;
  State& said = state != nullptr ? *state : ignored;
  said = State::kNone;
  if (path.empty() || width <= 0 || height <= 0) return {};
  const int fitW = native ? kMaxSide : std::clamp(width, 1, kMaxSide);
  const int fitH = native ? kMaxSide : std::clamp(height, 1, kMaxSide);
  const Key key{path, fitW, fitH};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // Each new picture reads its file's head here: a page of thousands
    // takes them a bounded number a frame.
    if (gNewLeft <= 0) {
      said = State::kComing;
      return {};
    }
    --gNewLeft;
    int w = 0, h = 0;
    if (!ZRGL::ImageLoader::GetInstance()->ReadImageSize(path, &w, &h) || w <= 0 || h <= 0 ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > lb::page::kMaxPicturePixels) {
      // Remembered, so a picture that does not decode is not read again
      // every frame.
      Entry failed;
      failed.failed = true;
      failed.usedFrame = gFrame;
      entries_.emplace(key, std::move(failed));
      LB_LOG("SdkOverlay: picture %s cannot be drawn", path.c_str());
      return {};
    }
    int drawnW = 0, drawnH = 0;
    Fitted(w, h, fitW, fitH, &drawnW, &drawnH);
    // A box far larger than the area that shows it is read at fewer
    // pixels (and drawn stretched), so any one picture fits the budget.
    int readW = fitW, readH = fitH;
    if (static_cast<int64_t>(drawnW) * drawnH > kMaxPixels) {
      const double s = std::sqrt(static_cast<double>(kMaxPixels) / (static_cast<double>(drawnW) * drawnH));
      readW = std::max(1, static_cast<int>(drawnW * s));
      readH = std::max(1, static_cast<int>(drawnH * s));
      Fitted(w, h, readW, readH, &drawnW, &drawnH);
    }
    const uint64_t bytes = static_cast<uint64_t>(drawnW) * drawnH * 4;
    if (!Hold(bytes)) {
      if (!saidFull_)
        LB_LOG("SdkOverlay: a page's pictures fill its %llu MB; the others are drawn as placeholders until there is room",
               static_cast<unsigned long long>(budget_->drawn.Bound() >> 20));
      saidFull_ = true;
      said = State::kComing;
      return {};
    }
    Entry e;
    e.held = budget_ ? bytes : 0;
    e.usedFrame = gFrame;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    if (pixels <= kInlinePixels && pixels <= gInlineLeft) {
      gInlineLeft -= pixels;
      std::vector<uint8_t> file;
      std::optional<lb::picture::Fitted> fitted;
      if (lb::ReadWholeFile(path, &file, 4u << 20))
        fitted = lb::picture::DecodeFitted(file.data(), file.size(), readW, readH, lb::page::kMaxPicturePixels);
      if (fitted) e.pixels = std::move(fitted->picture);
      else e.failed = true;
    } else {
      e.reading = true;
      ++gReading;
      std::weak_ptr<int> alive = alive_;
      lb::page::ReadStoredPicture(path, readW, readH, alive_, [this, alive, key](std::optional<lb::picture::Rgba> read) {
        if (alive.expired()) return;
        --gReading;
        auto found = entries_.find(key);
        if (found == entries_.end()) return;
        Entry& arrived = found->second;
        arrived.reading = false;
        if (!read) {
          arrived.failed = true;
          Drop(arrived);
          return;
        }
        // The estimate held gives way to what came.
        const uint64_t got = static_cast<uint64_t>(read->width) * read->height * 4;
        if (budget_ && arrived.held > got) {
          budget_->drawn.Give(arrived.held - got);
          arrived.held = got;
        }
        arrived.pixels = std::move(read);
      });
    }
    if (e.failed) {
      Drop(e);
      LB_LOG("SdkOverlay: picture %s does not decode", path.c_str());
    }
    it = entries_.emplace(key, std::move(e)).first;
  }
  Entry& e = it->second;
  e.usedFrame = gFrame;
  if (e.pixels) Upload(e);
  if (e.image) {
    said = State::kShown;
    return e.image->Image();
  }
  said = e.failed ? State::kNone : State::kComing;
  return {};
}

void OverlayPictures::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.reading || e.usedFrame + kKeepFrames > gFrame) {
      ++it;
      continue;
    }
    Drop(e);
    it = entries_.erase(it);
  }
}

}  // namespace shell
