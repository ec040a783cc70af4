// A rasteriser with fixed, readable metrics: 'i' is 4 pixels wide, 'W' 12,
// every other character 8; glyphs are as high as the font size. U+2588
// claims a glyph far larger than its cell; U+0001 fails to rasterise, and
// so does U+E000, a character no font has.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/font.h"

namespace lbtest {

class FakeFontCreator : public MYUI::FontCreator {
 public:
  static constexpr int32_t kOversize = 0x2588;
  static constexpr int32_t kFails = 0x0001;
  static constexpr int32_t kMissing = 0xE000;

  static int32_t WidthOf(int32_t c) { return c == 'i' ? 4 : c == 'W' ? 12 : 8; }

  void AddFont(const std::string&, const std::string& name) override {
    for (const auto& n : names)
      if (n == name) return;
    names.push_back(name);
  }
  uint16_t* GetGlyphBuffer(const MYUI::FontDesc& desc) override {
    auto& b = buffers[desc.GetKey()];
    if (b.empty()) b.assign(size_t(4) * desc.size * desc.size, 0);
    return b.data();
  }
  const uint16_t* CreateGlyph(const MYUI::FontDesc& desc, int32_t c) override {
    ++rasterised;
    if (c == kFails || c == kMissing) {
      last = {};
      return nullptr;
    }
    uint16_t* b = GetGlyphBuffer(desc);
    std::fill(b, b + size_t(4) * desc.size * desc.size, uint16_t(0xFFFF));
    last.width = int16_t(c == kOversize ? 100 : WidthOf(c));
    last.height = int16_t(c == kOversize ? 100 : desc.size);
    return b;
  }
  GlyphSize GetGlyphSize(const MYUI::FontDesc&, int32_t) override { return last; }

  std::vector<std::string> names;
  std::map<uint32_t, std::vector<uint16_t>> buffers;
  GlyphSize last;
  int rasterised = 0;
};

}  // namespace lbtest
