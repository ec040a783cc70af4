// The SDKs' overlay views drawn on the game's UI layer.
//
// Each visible root of the overlay stack becomes a top-level window kept in
// front of every screen (in level order); each view becomes a control of
// that window, brought up to date every frame: frames, colours, pictures
// decoded by the game's image readers, texts in the game's fonts. A root
// that takes touches is modal; a button's control answers its view's
// action, and carries the view's name so scripts press it like any other.
// Headless runs draw it the same way.
#pragma once

#include <cstdint>

#include "platform/overlay_view.h"

namespace shell {

// What a page window's text may hold of glyph pages (half a megabyte
// each), its share of the window's budget (docs/SDK.md): they are the
// window's, not the game's, and go with it.
inline constexpr uint64_t kPageGlyphBytes = 32ull << 20;

class SdkOverlayHost : public lb::OverlayHost {
 public:
  static SdkOverlayHost& Get();
  lb::OverlaySize MeasureText(const std::string& text, double fontSize, double maxWidth, bool wrap) override;
  bool PictureSize(const std::string& path, lb::OverlaySize* size) override;
};

// Installs the host; the frame loop then calls UpdateSdkOverlay once per
// frame before the UI's update.
void InstallSdkOverlay();
void UpdateSdkOverlay(uint32_t nowMs);
// Forgets the windows (their UI manager is gone) and the screen shown.
void ResetSdkOverlay();
// The banner shows only on the screen of stage `stage` (the main page),
// which leaves it a free slot, and only while no modal window is up.
// SetShownScreen tells the stage on the screen; until both are told, the
// banner shows on any.
void SetBannerScreen(int stage);
void SetShownScreen(int stage);

}  // namespace shell
