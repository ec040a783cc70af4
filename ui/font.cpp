/*
 * Turns text into positioned glyph quads. A character goes from FontImpl to GlyphPages, which
 * finds it on a page of its font and size or has FontTexture add it, and the page asks the creator
 * (FreeType by default) for the picture. Measuring and drawing share the same lookup, so both may
 * rasterise and both spend the limits that GlyphPages::BeginPass resets. BreakLine decides the
 * line ends for height and drawing alike, which keeps the two in step. Glyphs belong to their
 * page, so a Glyph pointer lasts no longer than that page.
 */
#include "ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/frame_driver.h"
#include "platform/intake.h"
#include "platform/log.h"
#include "platform/sanitized.h"
#include "ui/font_scale.h"
#include "ui/renderer_iface.h"

#if defined(LB_ADDRESS_SANITIZED)
#include <sanitizer/lsan_interface.h>
#endif

namespace MYUI {

const FontStyle& DefaultTextStyle() {
  static const FontStyle style(0, 1, 0xFFFFFFFF, 0xFF000000, 0xFF000000);
  return style;
}

// The kinds form a grid of three by three, numbered row by row: 5 is column 5 % 3 = 2 and row 5 /
// 3 = 1. Values outside 0 to 8 fall back to left and top.
HAlign HorizontalOf(int32_t alignKind) {
  if (alignKind < 0 || alignKind > 8) return HAlign::kLeft;
  return static_cast<HAlign>(alignKind % 3);
}

VAlign VerticalOf(int32_t alignKind) {
  if (alignKind < 0 || alignKind > 8) return VAlign::kTop;
  return static_cast<VAlign>(alignKind / 3);
}

// ---------------------------------------------------------------------------
// Pages

FontTexture::FontTexture(const FontDesc& desc, FontCreator* creator)
    : desc_(desc),
      creator_(creator),
      cellWidth_(2 * desc.size),
      cellHeight_(2 * desc.size),
      pixels_(size_t(kPageSize) * kPageSize, 0) {}

FontTexture::~FontTexture() { ZRGL::Release(texture_); }

// The first call uploads the whole page; later calls send just the cells added since. Either way
// the dirty rectangle is emptied, so TakeDirtyRect has to be called earlier to see it.
ZRGL::CommonTexture* FontTexture::GetTexture() {
  if (!texture_) {
    texture_ = new ZRGL::CommonTexture(kPageSize, kPageSize, ZRGL::kFormatRGBA4444);
    texture_->Upload(pixels_.data());
    dirty_ = Rect{};
    // The driver holds the page now; half a megabyte a page need not stay.
    std::vector<uint16_t>().swap(pixels_);
    return texture_;
  }
  dirty_ = Rect{};
  for (const PendingCell& cell : pending_) {
    const int rect[4] = {cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom};
    texture_->UpdateRegion(rect, cell.pixels.data());
  }
  pending_.clear();
  return texture_;
}

// Readable in full only until the upload. Afterwards just the cells still waiting in pending_ can
// be read, and other places give 0.
uint16_t FontTexture::PixelAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= kPageSize || y >= kPageSize) return 0;
  if (!pixels_.empty()) return pixels_[size_t(y) * kPageSize + x];
  for (const PendingCell& cell : pending_) {
    const Rect& r = cell.rect;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return cell.pixels[size_t(y - r.top) * r.Width() + (x - r.left)];
  }
  return 0;
}

Glyph* FontTexture::GetGlyph(int32_t character) {
  auto it = glyphs_.find(character);
  if (it != glyphs_.end()) return it->second.get();
  return AddGlyph(character);
}

// Looks without rasterising, unlike GetGlyph, so a null here means the character is not on this
// page yet.
Glyph* FontTexture::FindGlyph(int32_t character) const {
  auto it = glyphs_.find(character);
  return it == glyphs_.end() ? nullptr : it->second.get();
}

// The caller must have checked that the character is absent: adding it twice would destroy the
// first Glyph while others may point to it. A character the creator cannot draw still takes a cell
// and an entry, so later lookups find it and do not try again.
Glyph* FontTexture::AddGlyph(int32_t character) {
  if (Full()) return nullptr;
  Rect cell{cursorX_, cursorY_, cursorX_ + cellWidth_, cursorY_ + cellHeight_};
  FontCreator::GlyphSize size;
  if (creator_) {
    const uint16_t* buffer = creator_->CreateGlyph(desc_, character);
    if (buffer) {
      UpdateRegion(cell, buffer);
      // Has to follow CreateGlyph at once, because the creator reports the size of the last glyph
      // it made.
      size = creator_->GetGlyphSize(desc_, character);
    } else {
      ++failed_;
    }
  }
  auto glyph = std::make_unique<Glyph>();
  glyph->page = this;
  glyph->character = character;
  glyph->left = cursorX_;
  glyph->top = cursorY_;
  // A glyph never covers more than its own cell.
  glyph->right = glyph->left + std::clamp<int32_t>(size.width, 0, cellWidth_);
  glyph->bottom = glyph->top + std::clamp<int32_t>(size.height, 0, cellHeight_);
  Glyph* out = glyph.get();
  glyphs_[character] = std::move(glyph);

  // The next cell would span cursorX_ + cellWidth_ to cursorX_ + 2 * cellWidth_. If that passes
  // the page's right edge, a new row starts. At size 20 the cells are 40 wide, so the last cursor
  // that may still move right is kPageSize - 80.
  if (cursorX_ > kPageSize - 2 * cellWidth_) {
    cursorX_ = 0;
    cursorY_ += cellHeight_;
  } else {
    cursorX_ += cellWidth_;
  }
  return out;
}

void FontTexture::UpdateRegion(const Rect& cell, const uint16_t* src) {
  Rect r = Intersect(cell, Rect{0, 0, kPageSize, kPageSize});
  if (r.IsEmpty()) return;
  // The source rows are as wide as the unclipped cell, so the stride comes from the cell and not
  // from the clipped rectangle.
  const int32_t stride = cell.Width();
  if (texture_) {
    // The pixels are copied because src is the creator's own buffer, which the next glyph may
    // overwrite before GetTexture sends this one.
    PendingCell& pending = pending_.emplace_back();
    pending.rect = r;
    pending.pixels.resize(size_t(r.Width()) * r.Height());
    for (int32_t y = r.top; y < r.bottom; ++y)
      std::memcpy(&pending.pixels[size_t(y - r.top) * r.Width()],
                  src + size_t(y - cell.top) * stride + (r.left - cell.left), size_t(r.Width()) * 2);
  } else {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const uint16_t* row = src + size_t(y - cell.top) * stride + (r.left - cell.left);
      std::memcpy(&pixels_[size_t(y) * kPageSize + r.left], row, size_t(r.Width()) * 2);
    }
  }
  if (dirty_.IsEmpty()) {
    dirty_ = r;
  } else {
    // Grows to the smallest rectangle around all changes, which may take in cells that did not
    // change.
    dirty_ = {std::min(dirty_.left, r.left), std::min(dirty_.top, r.top), std::max(dirty_.right, r.right),
              std::max(dirty_.bottom, r.bottom)};
  }
}

Rect FontTexture::TakeDirtyRect() {
  Rect r = dirty_;
  dirty_ = Rect{};
  return r;
}

// ---------------------------------------------------------------------------
// FreeType rasteriser

struct FontCreatorFt::Face {
  // Closed by the destructor. The faces_ map owns these objects, while fontFaces_ and fallback_
  // keep plain pointers to them.
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// FreeType and fontconfig cost the start-up a font cache scan and a
// library set-up: they open on the first glyph or font lookup, which comes
// after the first frame (the launch picture has no text), each logged once
// with its cost.
FontCreatorFt::FontCreatorFt() = default;

bool FontCreatorFt::OpenLibrary() {
  // Tried once: success and failure are both remembered, so a library that does not open costs one
  // attempt and one log line.
  if (library_ || libraryFailed_) return library_ != nullptr;
  const int64_t from = lb::MonotonicMicros();
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) {
    library_ = lib;
    LB_LOG("Font: FreeType opened in %lld ms", static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
  } else {
    libraryFailed_ = true;
    LB_LOG("Font: FreeType does not open; text is left out");
  }
  return library_ != nullptr;
}

namespace {
// fontconfig's configuration and cache are the process's: loaded once.
bool FontconfigReady() {
  // A function-local static, so threads that arrive together wait for one load and share its
  // result.
  static const bool ready = [] {
    const int64_t from = lb::MonotonicMicros();
#if defined(LB_ADDRESS_SANITIZED)
    // What the configuration's parse leaves behind is fontconfig's, kept
    // for the life of the process: the leak report leaves it out here,
    // where it is made, rather than by a stack unwound through the library
    // (a full unwind of every allocation costs the sanitized runs tenfold).
    __lsan_disable();
#endif
    const bool ok = FcInit() == FcTrue;
#if defined(LB_ADDRESS_SANITIZED)
    __lsan_enable();
#endif
    if (ok)
      LB_LOG("Font: fontconfig loaded in %lld ms", static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
    else
      LB_LOG("Font: fontconfig does not load; fonts are not found by name");
    return ok;
  }();
  return ready;
}
}  // namespace

FontCreatorFt::~FontCreatorFt() {
  // The faces must close before the library does: FT_Done_FreeType frees any faces still open, and
  // closing them afterwards would touch freed memory.
  faces_.clear();
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void FontCreatorFt::AddFont(const std::string& /*path*/, const std::string& name) {
  // Fonts are installed system fonts found by name; the configured file
  // path is not needed.
  if (std::find(names_.begin(), names_.end(), name) != names_.end()) return;
  // The position in this list is the index that FontDesc::font refers to, so names may be appended
  // but not reordered.
  names_.push_back(name);
}

uint16_t* FontCreatorFt::GetGlyphBuffer(const FontDesc& desc) {
  // One cell of 2 * size squared: size 20 needs 4 * 20 * 20 = 1600 values. The buffer only grows
  // and is shared by all glyphs, so its content lasts until the next one is drawn.
  const size_t cells = size_t(4) * size_t(std::clamp(desc.size, 1, 255)) * size_t(std::clamp(desc.size, 1, 255));
  if (buffer_.size() < cells) buffer_.assign(cells, 0);
  return buffer_.data();
}

// Gives "file#index", where the index picks a face within a font collection, or an empty string
// when the name is not known or its family is not installed.
std::string FontCreatorFt::ResolvedFile(uint8_t fontIndex) {
  if (fontIndex >= names_.size()) return {};
  const std::string& name = names_[fontIndex];
  if (!FontconfigReady()) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pattern) return {};
  // FcFontMatch expects a pattern that has been through both substitutions; a null configuration
  // means the current one.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};
  // fontconfig always offers some font; only a font of the asked family
  // counts as known.
  bool known = false;
  FcChar8* family = nullptr;
  // A font can carry several family names, for example one per language, so each is compared,
  // ignoring case.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name.c_str())) == 0) known = true;
  }
  std::string out;
  FcChar8* file = nullptr;
  int index = 0;
  if (known && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The file name belongs to the match, so it is copied before the match is destroyed.
    out = std::string(reinterpret_cast<const char*>(file)) + "#" + std::to_string(index);
  }
  FcPatternDestroy(match);
  return out;
}

FontCreatorFt::Face* FontCreatorFt::FaceForFile(const std::string& file, int index) {
  // Keyed by file and index, so two font names that resolve to the same file share one face.
  std::string key = file + "#" + std::to_string(index);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  lb::NoteIntake();
  auto face = std::make_unique<Face>();
  const int64_t from = lb::MonotonicMicros();
  // OpenLibrary must come first in this test, since library_ is null until it has run.
  if (!OpenLibrary() || FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), index, &face->face) != 0) {
    face->face = nullptr;
    LB_LOG("Font: face %s does not open", key.c_str());
  } else {
    LB_LOG("Font: face %s opened in %lld ms", key.c_str(),
           static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
  }
  Face* out = face->face ? face.get() : nullptr;
  faces_[key] = std::move(face);
  return out;
}

namespace {
bool SplitFileKey(const std::string& key, std::string* file, int* index) {
  // The last '#' is the separator, as a path may contain others: "a#b.ttf#0" gives "a#b.ttf" and
  // 0. An empty key has none and is refused.
  size_t hash = key.rfind('#');
  if (hash == std::string::npos) return false;
  *file = key.substr(0, hash);
  *index = atoi(key.c_str() + hash + 1);
  return true;
}
}  // namespace

// Resolves a configured index to its face. For an index in the list the outcome is stored even
// when it is null, so fontconfig is searched once per font.
FontCreatorFt::Face* FontCreatorFt::FaceForFont(uint8_t fontIndex) {
  auto it = fontFaces_.find(fontIndex);
  if (it != fontFaces_.end()) return it->second;
  Face* face = nullptr;
  std::string file;
  int index = 0;
  if (SplitFileKey(ResolvedFile(fontIndex), &file, &index)) face = FaceForFile(file, index);
  if (fontIndex < names_.size()) fontFaces_[fontIndex] = face;  // unknown indexes may be added later
  return face;
}

// Looks for an installed font that has the character when the configured one lacks it. The answer
// is kept per character, null included, because the search is slow.
FontCreatorFt::Face* FontCreatorFt::FallbackFace(uint32_t codepoint) {
  auto it = fallback_.find(codepoint);
  if (it != fallback_.end()) return it->second;
  Face* face = nullptr;
  if (!FontconfigReady()) {
    fallback_[codepoint] = nullptr;
    return nullptr;
  }
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, codepoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The match is merely the nearest font, so its character set is checked before it is used.
    // Both the set and the file name belong to the match and are used before it is destroyed.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, codepoint) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = FaceForFile(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  fallback_[codepoint] = face;
  return face;
}

const uint16_t* FontCreatorFt::CreateGlyph(const FontDesc& desc, int32_t character) {
  // Cleared before any early return, so GetGlyphSize after a failure does not report the previous
  // glyph.
  last_ = GlyphSize{};
  if (desc.size < 1 || desc.size > 255) return nullptr;
  const uint32_t cp = uint32_t(character) & 0xFFFF;
  if (cp < 32) return nullptr;  // control characters have no picture
  Face* face = FaceForFont(desc.font);
  if (!face) return nullptr;
  FT_Face ft = face->face;
  // Index 0 is the font's missing-glyph picture. Without a fallback, ft stays on the configured
  // font and that picture is drawn.
  if (FT_Get_Char_Index(ft, cp) == 0) {
    Face* other = FallbackFace(cp);
    if (other) {
      ft = other->face;
    } else {
      // A page may bring any character; once a process is enough to tell
      // (the page worker's measurer meets the same ones as the frame's).
      static std::atomic<bool> saidMissing{false};
      if (!saidMissing.exchange(true))
        LB_LOG("Font: U+%04X is in no installed font; such characters are drawn as the font's empty box", cp);
    }
  }
  // Set for every glyph, because one face serves all sizes and may still hold another one. Width 0
  // means the same as the height.
  if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(desc.size)) != 0) return nullptr;
  if (FT_Load_Char(ft, cp, FT_LOAD_RENDER) != 0) return nullptr;
  FT_GlyphSlot slot = ft->glyph;
  // The copy below reads one byte of coverage per pixel. A glyph without rows, such as a space,
  // passes and leaves just its empty box.
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && slot->bitmap.rows > 0) return nullptr;

  // Must match the cell of FontTexture, which copies rows at this stride.
  const int32_t cell = 2 * desc.size;
  // The glyph's box: its advance wide, a line high; what falls outside the
  // box or the cell is cut.
  int32_t width = std::clamp<int32_t>(int32_t(slot->advance.x >> 6), 0, cell);
  int32_t height = std::clamp<int32_t>(int32_t(ft->size->metrics.height >> 6), 0, cell);
  // FreeType gives these metrics in 64ths of a pixel: an advance of 832 is 13 pixels.
  const int32_t ascender = int32_t(ft->size->metrics.ascender >> 6);

  uint16_t* buf = GetGlyphBuffer(desc);
  std::fill(buf, buf + size_t(cell) * cell, uint16_t(0));
  // The box starts as white with zero alpha in RGBA4444, so only the lowest four bits are left to
  // carry the glyph's shape.
  for (int32_t y = 0; y < height; ++y)
    std::fill(buf + size_t(y) * cell, buf + size_t(y) * cell + width, uint16_t(0xFFF0));
  const FT_Bitmap& bm = slot->bitmap;
  const int32_t x0 = slot->bitmap_left;
  // The baseline lies ascender rows below the top of the box. With an ascender of 18 and a
  // bitmap_top of 14 the picture starts at row 4.
  const int32_t y0 = ascender - slot->bitmap_top;
  for (int32_t r = 0; r < int32_t(bm.rows); ++r) {
    int32_t y = y0 + r;
    if (y < 0 || y >= height) continue;
    // Rows are stepped by the pitch, which can be larger than the width and may be negative.
    const uint8_t* row = bm.buffer + ptrdiff_t(r) * bm.pitch;
    for (int32_t c = 0; c < int32_t(bm.width); ++c) {
      int32_t x = x0 + c;
      if (x < 0 || x >= width) continue;
      // Eight bits of coverage become four bits of alpha: 200 >> 4 is 12, stored as 0xFFFC.
      buf[size_t(y) * cell + x] = uint16_t(0xFFF0 | (row[c] >> 4));
    }
  }
  last_.width = int16_t(width);
  last_.height = int16_t(height);
  return buf;
}

// Ignores its arguments and answers for the last CreateGlyph call.
FontCreator::GlyphSize FontCreatorFt::GetGlyphSize(const FontDesc&, int32_t) { return last_; }

// ---------------------------------------------------------------------------
// Font registry: glyph lookup

GlyphPages::GlyphPages(uint64_t boundBytes, std::string owner) : bound_(boundBytes), owner_(std::move(owner)) {}

// Each message is logged once per flag; the two limits on new glyphs share saidBusy_, so one line
// covers both.
void GlyphPages::Say(bool& said, const char* what) {
  if (said) return;
  said = true;
  LB_LOG("Font: %s %s", owner_.c_str(), what);
}

void GlyphPages::BeginPass() {
  // A new number also makes the pages drawn from in earlier passes available to MakeRoom again.
  ++pass_;
  newCost_ = 0;
  newPages_ = 0;
}

// Destroys the pages and with them every Glyph handed out from them.
void GlyphPages::Clear() {
  pages_.clear();
  count_ = 0;
}

bool GlyphPages::MakeRoom() {
  // The page used longest ago, of those this pass has not drawn from.
  std::vector<std::unique_ptr<FontTexture>>* list = nullptr;
  size_t index = 0;
  uint64_t oldest = UINT64_MAX;
  for (auto& [key, pages] : pages_)
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->lastPass != pass_ && pages[i]->lastTick < oldest) {
        oldest = pages[i]->lastTick;
        list = &pages;
        index = i;
      }
  if (list == nullptr) return false;
  // Copied now, since the page that holds it is destroyed by the erase.
  const uint32_t key = (*list)[index]->Desc().GetKey();
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
  if (list->empty()) pages_.erase(key);
  --count_;
  return true;
}

// Finds the character on any page of its font and size, or adds it within the limits. A null can
// be temporary: a glyph refused by a pass limit may be accepted after the next BeginPass. A bound
// of 0 switches all limits off.
Glyph* GlyphPages::GetGlyph(const FontDesc& desc, int32_t character, FontCreator* creator) {
  if (desc.size < 1 || desc.size > 255) return nullptr;
  // Existing pages were drawn by the old creator and point to it, so none of them can be kept.
  if (creator != creator_) {
    Clear();
    creator_ = creator;
  }
  auto found = pages_.find(desc.GetKey());
  if (found != pages_.end())
    for (auto& page : found->second)
      if (Glyph* g = page->FindGlyph(character)) {
        page->lastTick = ++tick_;
        page->lastPass = pass_;
        return g;
      }
  const int64_t cost = int64_t(4) * desc.size * desc.size + kGlyphCost;
  // The first new glyph of a pass is let through at any cost; otherwise one dearer than the whole
  // allowance would never be drawn.
  if (bound_ != 0 && newCost_ > 0 && newCost_ + cost > kNewCostPerPass) {
    Say(saidBusy_, "has more new glyphs than a frame rasterises; the rest come in the frames after");
    return nullptr;
  }
  FontTexture* page = nullptr;
  // A page is added only once the last one is full, so the last is the only one that can have
  // room.
  if (found != pages_.end() && !found->second.empty() && !found->second.back()->Full()) page = found->second.back().get();
  if (page == nullptr) {
    if (bound_ != 0 && newPages_ >= kNewPagesPerPass) {
      Say(saidBusy_, "has more new glyphs than a frame rasterises; the rest come in the frames after");
      return nullptr;
    }
    if (bound_ != 0 && Bytes() + kPageBytes > bound_ && !MakeRoom()) {
      Say(saidFull_, "glyphs fill their pages; what else is in view is left out");
      return nullptr;
    }
    // Looked up afresh, because MakeRoom may have erased the entry that found points to.
    auto& list = pages_[desc.GetKey()];
    list.push_back(std::make_unique<FontTexture>(desc, creator));
    ++count_;
    ++newPages_;
    page = list.back().get();
  }
  newCost_ += cost;
  const size_t failed = page->FailedCount();
  Glyph* g = page->AddGlyph(character);
  // AddGlyph returns an entry even when nothing could be drawn; the raised failure count tells the
  // two apart. Control characters never have a picture, so they are not reported.
  if (g != nullptr && page->FailedCount() != failed && character >= 32 && bound_ != 0)
    Say(saidMissing_, "has characters no font draws; they are left out");
  page->lastTick = ++tick_;
  page->lastPass = pass_;
  return g;
}

size_t GlyphPages::PageCount(const FontDesc& desc) const {
  auto it = pages_.find(desc.GetKey());
  return it == pages_.end() ? 0 : it->second.size();
}

// Null when the font has no pages. The list belongs to this object and goes away when its last
// page is evicted or Clear runs.
const std::vector<std::unique_ptr<FontTexture>>* GlyphPages::Pages(const FontDesc& desc) const {
  auto it = pages_.find(desc.GetKey());
  return it == pages_.end() ? nullptr : &it->second;
}

// The FreeType creator is made on first use, unless SetCreator has supplied another.
FontCreator* FontImpl::GetCreator() {
  if (!creator_) creator_ = std::make_unique<FontCreatorFt>();
  return creator_.get();
}

void FontImpl::SetCreator(std::unique_ptr<FontCreator> creator) {
  // The pages hold a plain pointer to the old creator, so they go before it is destroyed.
  pages_.Clear();
  creator_ = std::move(creator);
}

Glyph* FontImpl::GetGlyph(const FontDesc& desc, int32_t character) {
  if (desc.size < 1 || desc.size > 255) return nullptr;
  return pages_.GetGlyph(desc, character, GetCreator());
}

int32_t FontImpl::Advance(const FontDesc& desc, const FontStyle& style, int32_t character) {
  Glyph* g = GetGlyph(desc, character);
  // A glyph that is not available takes no width and no spacing, just as DrawTextLine skips it, so
  // measured and drawn widths agree.
  return g ? g->Width() + style.spacing : 0;
}

// ---------------------------------------------------------------------------
// Measuring

int32_t FontImpl::GetTextWidth(std::wstring_view text, const FontDesc& desc, const FontStyle& style) {
  int32_t w = 0;
  for (wchar_t c : text) {
    // Spacing is added after the last character too: three glyphs of 10 with spacing 1 measure 33.
    if (int32_t(c) >= 32) w += Advance(desc, style, int32_t(c));
  }
  return w;
}

namespace {

bool IsSpace(int32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces: any two of their characters may be parted.
bool IsWide(int32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Closing marks stay with the character before them.
bool NeverStartsALine(int32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF1A: case 0xFF1B: case 0xFF1F:
      return true;
    default:
      return false;
  }
}

// Needs i of at least 1, since it reads the character before. A line never breaks before a space:
// in "ab cd" the one place is before the "c".
bool CanBreakBefore(const std::wstring& text, size_t i) {
  const int32_t prev = int32_t(text[i - 1]), c = int32_t(text[i]);
  if (IsSpace(c) || NeverStartsALine(c)) return false;
  return IsSpace(prev) || IsWide(prev) || IsWide(c);
}

}  // namespace

// Fits as much text as room allows and reports where the line ends and where the next starts. With
// glyphs 10 wide and room 50, "abc defg" overflows at the "e" and goes back to the break before
// "d": the line is characters 0 to 3, 30 wide, and the next starts at 4.
bool FontImpl::BreakLine(const std::wstring& text, size_t begin, const FontDesc& desc, const FontStyle& style,
                         int32_t room, bool indented, TextLine* line) {
  const size_t n = text.size();
  // The last place the line may end, as it would be drawn (trailing spaces
  // dropped), and where the following line would start. An indented line
  // continues text drawn before it, so it may also stay empty.
  size_t breakEnd = indented ? begin : std::string::npos, breakNext = begin;
  int32_t breakWidth = 0;
  size_t inkEnd = begin;
  int32_t width = 0, inkWidth = 0;
  size_t i = begin;
  for (; i < n; ++i) {
    const int32_t c = int32_t(text[i]);
    if (c == 0) break;
    if (c == 10) {
      *line = TextLine{begin, i, i + 1, width, false};
      return true;
    }
    // Done before the width test, so the character that overflows can itself begin the next line.
    if (i > begin && CanBreakBefore(text, i)) {
      breakEnd = inkEnd;
      breakWidth = inkWidth;
      breakNext = i;
    }
    const int32_t adv = Advance(desc, style, c);
    if (width + adv > room) {
      // Spaces that do not fit are swallowed, so the next line does not start with them.
      if (IsSpace(c) && (i > begin || indented)) {
        size_t next = i;
        while (next < n && IsSpace(int32_t(text[next]))) ++next;
        if (next < n && text[next] == 10) ++next;  // the wrap already ends this line
        *line = TextLine{begin, inkEnd, next, inkWidth, next >= n};
        return true;
      }
      // For an indented line this may be the empty break at begin, which moves the whole first
      // word down to a full-width line.
      if (breakEnd != std::string::npos) {
        *line = TextLine{begin, breakEnd, breakNext, breakWidth, false};
        return true;
      }
      if (i > begin) {  // one word longer than the line: part it where it overflows
        *line = TextLine{begin, i, i, width, false};
        return true;
      }
      // Not even one character fits. No progress is possible, so callers must stop instead of
      // asking again.
      return false;
    }
    width += adv;
    // Tracks the end of the visible text, so a wrapped line is measured and aligned without its
    // trailing spaces.
    if (!IsSpace(c)) {
      inkEnd = i + 1;
      inkWidth = width;
    }
  }
  *line = TextLine{begin, i, i, width, true};
  return true;
}

int32_t FontImpl::GetTextHeight(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                                const Rect& box, bool singleLine) {
  if (box.IsEmpty()) return 0;
  if (singleLine) return desc.size + 1;
  int32_t lines = 0;
  TextLine line;
  for (size_t pos = 0; pos < text.size() && text[pos] != 0; pos = line.next) {
    if (!BreakLine(text, pos, desc, style, box.Width(), false, &line)) break;  // the rest is not laid out
    ++lines;
    if (line.last) break;
  }
  // Each line counts one pixel more than the font size: three lines at size 20 are 63 high.
  return (desc.size + 1) * lines;
}

Rect FontImpl::MeasureText(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                           const Rect& box, bool singleLine, int32_t alignKind) {
  Rect r;
  if (singleLine) {
    int32_t w = GetTextWidth(text, desc, style);
    r = {box.left, box.top, box.left + w, box.top + desc.size + 1};
    switch (HorizontalOf(alignKind)) {
      // Text wider than the box gives a negative offset: 120 in a box of 100 starts 10 to the left
      // of it.
      case HAlign::kCentre: r.left = box.left + (box.Width() - w) / 2; break;
      case HAlign::kRight: r.left = box.right - w; break;
      case HAlign::kLeft: break;
    }
    r.right = r.left + w;
  } else {
    if (box.IsEmpty()) return Rect{};
    int32_t h = GetTextHeight(text, desc, style, box, false);
    // Wrapped text keeps the full width of the box, as DrawText aligns each line within it.
    r = {box.left, box.top, box.right, box.top + h};
  }
  const int32_t textHeight = r.Height();
  switch (VerticalOf(alignKind)) {
    case VAlign::kMiddle: {
      int32_t d = (box.Height() - textHeight) / 2;
      r.top += d;
      r.bottom += d;
      break;
    }
    case VAlign::kBottom:
      r.top = box.top + box.Height() - textHeight;
      r.bottom = box.top + box.Height();
      break;
    case VAlign::kTop: break;
  }
  return r;
}

int32_t FontImpl::GetCharCountAtWidth(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                                      int32_t x) {
  if (x < 0 || text.empty()) return 0;
  int32_t pen = 0, count = 0;
  for (wchar_t c : text) {
    // Line feeds are not counted, so with several lines the result is not an index into the text.
    if (c == 10) continue;
    int32_t next = pen + Advance(desc, style, int32_t(c));
    // Stops at the character that covers x: with glyphs 10 wide, x = 25 lies in the third and
    // gives 2. An x past the end counts them all.
    if (pen <= x && x < next) break;
    ++count;
    pen = next;
  }
  return count;
}

// ---------------------------------------------------------------------------
// Drawing

Point FontImpl::DrawText(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                         const Rect& rect, bool singleLine, bool useStart, const Rect& start,
                         int32_t lineSpacing, int32_t alignKind) {
  if (text.empty()) return {start.left, start.top};
  Point pen = useStart ? Point{start.left, start.top} : Point{rect.left, rect.top};
  // alignKind has no effect on a single line: the caller passes a rectangle already placed, such
  // as the one from MeasureText.
  if (singleLine) return DrawTextLine(text, desc, style, pen);

  const int32_t width = rect.Width();
  const HAlign h = HorizontalOf(alignKind);
  // Only the first line may start inside the box, where earlier text ended.
  int32_t indent = pen.x - rect.left;
  TextLine line;
  for (size_t pos = 0; pos < text.size() && text[pos] != 0; pos = line.next) {
    if (!BreakLine(text, pos, desc, style, width - indent, indent > 0, &line)) return pen;
    int32_t x = pen.x;
    const int32_t lineWidth = indent + line.width;
    if (h == HAlign::kCentre) x = rect.left + (width - lineWidth) / 2;
    else if (h == HAlign::kRight) x = rect.left + width - lineWidth;
    Point end = DrawTextLine(text.substr(line.begin, line.end - line.begin), desc, style, {x, pen.y});
    // The end of the last line is returned so that a following run can continue from it through
    // start.
    if (line.last) return end;
    pen.x = rect.left;
    pen.y += desc.size + lineSpacing;
    indent = 0;
  }
  // Reached when the last line ended without being marked last, for example at a closing line
  // feed; the pen then stands at the start of the line below.
  return pen;
}

Point FontImpl::DrawTextLine(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                             const Point& pos) {
  IRenderer* r = GetActiveRenderer();
  const int32_t kind = style.effect & FontStyle::kKindMask;
  int32_t x = pos.x;
  const int32_t y = pos.y;
  // The letters' pictures at the screen's own size, when it is smaller.
  FontDesc screenDesc = desc;
  // Just the picture shrinks: size 20 at scale 0.5 is rasterised at 10 and drawn into the
  // rectangle of the size 20 glyph, so the layout does not change.
  if (const float scale = FontScreenScale(); scale < 1.0f)
    screenDesc.size = std::max(1, int32_t(std::lround(desc.size * scale)));
  for (wchar_t wc : text) {
    Glyph* g = GetGlyph(desc, int32_t(wc));
    if (!g) continue;
    const int32_t w = g->Width(), h = g->Height();
    Glyph* drawn = g;
    if (screenDesc.size != desc.size) {
      // May be null when the pass limits are reached, and then the full-size picture is used. This
      // lookup cannot evict the page of g, which the first one marked as used in this pass.
      Glyph* small = GetGlyph(screenDesc, int32_t(wc));
      if (small && small->Width() > 0 && small->Height() > 0) drawn = small;
    }
    auto put = [&](int32_t gx, int32_t gy, uint32_t colour) {
      // Without an active renderer nothing is drawn, but the pen still advances and the returned
      // position is the same.
      if (r) r->DrawGlyph(Rect{gx, gy, gx + w, gy + h}, colour, *drawn);
    };
    if (kind == FontStyle::kPlain) {
      put(x, y, style.textColor);
    } else if (kind == FontStyle::kShadow) {
      // Shadow and outline copies go first so that the text itself lies on top.
      put(x + 1, y + 1, style.shadowColor);
      put(x + 2, y + 2, style.shadowColor);
      put(x, y, style.textColor);
    } else if (kind == FontStyle::kOutline) {
      static const int32_t kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
      for (const auto& d : kAround) put(x + d[0], y + d[1], style.outlineColor);
      put(x, y, style.textColor);
    }
    x += w + style.spacing;
  }
  if ((style.effect & FontStyle::kUnderline) && r) {
    // Runs from the first glyph to the final pen position, so it also covers the spacing after the
    // last one.
    r->FillRect(Rect{pos.x, y + desc.size, x, y + desc.size + 1}, style.textColor);
  }
  return {x, y};
}

namespace {
float gScreenScale = 1.0f;
}  // namespace

// Values from 1 up, or at 0.05 and below, mean no reduction; so does NaN, which fails both
// comparisons.
void SetFontScreenScale(float scale) { gScreenScale = scale > 0.05f && scale < 1.0f ? scale : 1.0f; }
float FontScreenScale() { return gScreenScale; }

}  // namespace MYUI
