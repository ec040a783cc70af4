// The head-picture screen's geometry and its picture work, as pure
// functions so that every number the player's crop depends on can be
// checked without a screen.
//
// The screen is laid out in a 320-point-wide portrait space (the square
// frame is 320 wide, its inner cut 318); pictures are RGBA pixels, one
// pixel a point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture_codec.h"

struct ImgRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// How the picture starts under the frame.
struct ImgZoom {
  double displayWidth = 0, displayHeight = 0;  // at the minimum zoom
  double minimum = 0, maximum = 0;
  double offsetX = 0, offsetY = 0;  // the scroll view's first content offset
};

class Img {
 public:
  static constexpr double kShortSide = 320;  // the frame's side
  static constexpr double kCutSide = 318;    // inside the frame's 1-point lines
  static constexpr double kRedrawSide = 640;
  static constexpr uint64_t kReduceAbovePixels = 4194304;
  static constexpr double kReducedLongSide = 2048;
  // No larger than the platform takes as a head picture: a larger one is
  // refused there anyway, and would only take memory here.
  static constexpr uint64_t kMaxDecodedPixels = lb::picture::kMaxPhotoPixels;

  // PNG or JPEG bytes as pixels; none for bytes that do not decode, or a
  // picture of no size or over kMaxDecodedPixels.
  static std::optional<lb::picture::Rgba> PictureOf(const std::vector<uint8_t>& bytes);

  // The size a picture is shown at: its own up to kReduceAbovePixels,
  // else its longer side 2048 and the other in proportion.
  static ImgRect ReducedSize(double width, double height);
  // The picture at that size (itself when it needs no reduction).
  static lb::picture::Rgba Reduce(const lb::picture::Rgba& picture);
  // The size at which the shorter side is 320.
  static ImgRect ajustDisplaySize(double width, double height);
  // Minimum and maximum zoom and the first offset, for a top band of
  // `topBand` points; all zero for a picture without size.
  static ImgZoom ZoomFor(double width, double height, double topBand);
  // The part of the picture under the frame at zoom `zoom`, content offset
  // (`offsetX`, `offsetY`) and top band `topBand`.
  static ImgRect CropRect(double zoom, double offsetX, double offsetY, double topBand);
  // The fallback: a square of half the shorter side from the quarter point.
  static ImgRect CentreCut(int width, int height);

  // The pixels of `rect` (widened to whole pixels, cut to the picture);
  // none when nothing of it lies on the picture.
  static std::optional<lb::picture::Rgba> getSubImage(const lb::picture::Rgba& picture, const ImgRect& rect);
  static lb::picture::Rgba imageWithImage(const lb::picture::Rgba& picture, int width, int height);
  // getSubImage, redrawn at 640 x 640 when `rect` is wider than 640.
  static std::optional<lb::picture::Rgba> CutOut(const lb::picture::Rgba& picture, const ImgRect& rect);

  // The text cut to a budget in which characters up to U+00FF cost 1 and
  // the others 2: at the first that does not fit, it and the one before
  // it go and "…" follows. A text that fits is returned unchanged.
  static std::string stringByRWOSDKTruncateWithDotAtLimit(int limit, const std::string& text);
};
