// A laid-out page drawn into pixels, the way the page area shows it: its
// fills, its texts (through the fonts' glyphs), its pictures (read from
// the files the page view keeps), clipped as the page clips, from
// `offsetY` down, `width` x `height`. The page windows' share picture.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/page/page_fonts.h"
#include "platform/page/page_paint.h"
#include "platform/picture_codec.h"

namespace lb::page {

// `fieldTexts` are what the page view shows in its fields (by index).
picture::Rgba RenderPage(const PageLayout& layout, double offsetY, int width, int height, PageFonts& fonts,
                         const std::map<int, std::string>& fieldTexts = {}, uint32_t background = 0xFFFFFFFF);

}  // namespace lb::page
