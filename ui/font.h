// Fonts: glyph pages, rasterisation, measuring and drawing of texts.
//
// Glyphs are rasterised on demand, one character at a time, into 512x512
// pages of 16-bit RGBA 4-4-4-4 pixels (white, alpha from coverage). Each
// font key (font index, size, style flag) has its own list of pages; a page
// is cut into square cells of twice the font size and only fills, so every
// page of a key but the last is full. The game's own texts keep their pages
// for the life of the process (FontImpl); a text that is not the game's (a
// page window's) draws from GlyphPages of its own owner, bounded in bytes
// and gone with the owner.
//
// A page keeps its pixels in memory until its GL texture is made; from then
// on it keeps only the glyph cells rasterised since the last refresh. The
// renderer that draws glyphs asks for the texture (GetTexture), which
// uploads what is pending and lets it go. Keeping GL out of rasterisation
// lets layout and measuring run without a context.
//
// Fonts are registered by name (the UI global configuration lists them)
// and resolved through fontconfig; a character the named font lacks is
// taken from a font that has it (CJK texts with a Latin UI font).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/texture.h"
#include "ui/geometry.h"

namespace MYUI {

struct FontDesc {
  uint8_t font = 0;
  int32_t size = 12;
  uint8_t style = 0;

  FontDesc() = default;
  FontDesc(uint8_t fontIndex, int32_t pixelSize, uint8_t styleFlag)
      : font(fontIndex), size(pixelSize), style(styleFlag) {}
  bool operator==(const FontDesc& o) const { return font == o.font && size == o.size && style == o.style; }
  bool operator!=(const FontDesc& o) const { return !(*this == o); }
  uint32_t GetKey() const {
    return uint32_t(font) << 24 | (uint32_t(size) & 0xFF) << 16 | uint32_t(style);
  }
};

struct FontStyle {
  enum : int32_t { kPlain = 0, kShadow = 1, kOutline = 2, kKindMask = 0x0F, kUnderline = 0x10 };

  int32_t effect = 0;
  int32_t spacing = 1;
  uint32_t textColor = 0xFFFFFFFF;
  uint32_t shadowColor = 0xFF000000;
  uint32_t outlineColor = 0xFF000000;

  FontStyle() = default;
  FontStyle(int32_t e, int32_t s, uint32_t text, uint32_t shadow, uint32_t outline)
      : effect(e), spacing(s), textColor(text), shadowColor(shadow), outlineColor(outline) {}
  bool operator==(const FontStyle&) const = default;
  bool operator!=(const FontStyle& o) const { return !(*this == o); }
};

// The style used wherever none is given.
const FontStyle& DefaultTextStyle();

class FontTexture;

struct Glyph {
  FontTexture* page = nullptr;
  int32_t character = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // pixels inside the page
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// Alignment kinds 0-8: horizontal = kind % 3 (left, centre, right),
// vertical = kind / 3 (top, middle, bottom); other kinds act as 0.
enum class HAlign { kLeft, kCentre, kRight };
enum class VAlign { kTop, kMiddle, kBottom };
HAlign HorizontalOf(int32_t alignKind);
VAlign VerticalOf(int32_t alignKind);

class FontCreator;

class FontTexture {
 public:
  static constexpr int32_t kPageSize = 512;

  FontTexture(const FontDesc& desc, FontCreator* creator);
  ~FontTexture();
  FontTexture(const FontTexture&) = delete;
  FontTexture& operator=(const FontTexture&) = delete;

  // The character's glyph, rasterising it into the next cell; null when the
  // page is full.
  Glyph* GetGlyph(int32_t character);
  Glyph* AddGlyph(int32_t character);
  // The character's glyph when the page has it, rasterising nothing.
  Glyph* FindGlyph(int32_t character) const;
  bool Full() const { return cursorY_ + cellHeight_ > kPageSize; }

  const FontDesc& Desc() const { return desc_; }
  int32_t CellSize() const { return cellWidth_; }
  size_t GlyphCount() const { return glyphs_.size(); }
  // The page's pixel, while it is still in memory: before the texture is
  // made, or in a cell rasterised since its last refresh; 0 otherwise.
  uint16_t PixelAt(int32_t x, int32_t y) const;

  // Glyphs whose character no font could draw (kept as empty cells).
  size_t FailedCount() const { return failed_; }
  // When its owner last drew from it (GlyphPages): the higher, the later.
  uint64_t lastTick = 0, lastPass = 0;

  // The region changed since the last call (empty when none), and clears it.
  Rect TakeDirtyRect();
  // The page's GL texture (RGBA 4-4-4-4), made on first use and brought up
  // to date with the changed region; call only with a current GL context.
  ZRGL::CommonTexture* GetTexture();

 private:
  void UpdateRegion(const Rect& cell, const uint16_t* src);

  // A cell rasterised after the texture was made, waiting for its upload.
  struct PendingCell {
    Rect rect;
    std::vector<uint16_t> pixels;  // rect's width by its height
  };

  FontDesc desc_;
  FontCreator* creator_;
  int32_t cellWidth_, cellHeight_;
  int32_t cursorX_ = 0, cursorY_ = 0;
  std::map<int32_t, std::unique_ptr<Glyph>> glyphs_;
  std::vector<uint16_t> pixels_;  // the whole page, until the texture is made
  std::vector<PendingCell> pending_;
  Rect dirty_;
  ZRGL::CommonTexture* texture_ = nullptr;  // owned
  size_t failed_ = 0;
};

// Rasteriser of single characters into cell buffers.
class FontCreator {
 public:
  struct GlyphSize {
    int16_t width = 0;
    int16_t height = 0;
  };

  virtual ~FontCreator() = default;
  // Registers a font name; an existing name keeps its index.
  virtual void AddFont(const std::string& path, const std::string& name) = 0;
  // The cell buffer of a key: 2*size rows of 2*size pixels.
  virtual uint16_t* GetGlyphBuffer(const FontDesc& desc) = 0;
  // Rasterises into the key's cell buffer; null when the font or the
  // character cannot be drawn.
  virtual const uint16_t* CreateGlyph(const FontDesc& desc, int32_t character) = 0;
  // The size of the glyph rasterised last, clipped to its cell.
  virtual GlyphSize GetGlyphSize(const FontDesc& desc, int32_t character) = 0;
};

// FreeType rasteriser with fontconfig name resolution.
class FontCreatorFt : public FontCreator {
 public:
  FontCreatorFt();
  ~FontCreatorFt() override;

  void AddFont(const std::string& path, const std::string& name) override;
  uint16_t* GetGlyphBuffer(const FontDesc& desc) override;
  const uint16_t* CreateGlyph(const FontDesc& desc, int32_t character) override;
  GlyphSize GetGlyphSize(const FontDesc& desc, int32_t character) override;

  const std::vector<std::string>& FontNames() const { return names_; }
  // The file fontconfig resolves a registered font to; empty when the name
  // is not an installed font family.
  std::string ResolvedFile(uint8_t fontIndex);

 private:
  struct Face;
  Face* FaceForFile(const std::string& file, int index);
  Face* FaceForFont(uint8_t fontIndex);
  Face* FallbackFace(uint32_t codepoint);
  // FreeType opens with the first face; false when it does not.
  bool OpenLibrary();

  void* library_ = nullptr;  // FT_Library
  bool libraryFailed_ = false;
  std::vector<std::string> names_;
  // One cell buffer for every key, as large as the largest cell asked for:
  // a buffer a key would hold 44 MB for the sizes 1-255, for good.
  std::vector<uint16_t> buffer_;
  std::map<std::string, std::unique_ptr<Face>> faces_;  // by "file#index"
  std::map<uint8_t, Face*> fontFaces_;                  // resolved names
  std::map<uint32_t, Face*> fallback_;                  // by codepoint
  GlyphSize last_;
};

// The glyph pages of one owner, per font key as above. Unbounded (a bound
// of 0) they only grow, as the game's own do. With a bound in bytes, a new
// page first makes room by dropping the pages used longest ago, never one
// used since the owner's last BeginPass (its glyphs may be on their way to
// the screen); a glyph that finds no room, or comes after the pass's share
// of new glyphs is spent, is left out (null) for that pass, said once.
// Main thread (pages become GL textures).
class GlyphPages {
 public:
  static constexpr uint64_t kPageBytes = uint64_t(FontTexture::kPageSize) * FontTexture::kPageSize * 2;
  // What a bounded owner may rasterise in one pass, counted as cell pixels
  // with kGlyphCost more for each glyph (what a glyph costs beyond its
  // pixels): a screen of the largest glyphs, some hundreds of small ones,
  // so a pass of new text costs a frame a few milliseconds; the rest comes
  // in the passes after.
  static constexpr int64_t kGlyphCost = 4096;
  static constexpr int64_t kNewCostPerPass = 2 << 20;
  // New pages a bounded owner makes in one pass: making a page's texture
  // costs the driver milliseconds of the frame, and at the largest sizes a
  // page holds only a few glyphs.
  static constexpr int kNewPagesPerPass = 1;

  // `owner` names the owner in the log lines.
  explicit GlyphPages(uint64_t boundBytes = 0, std::string owner = "");
  GlyphPages(const GlyphPages&) = delete;
  GlyphPages& operator=(const GlyphPages&) = delete;

  // Null for sizes outside 1-255 (no page can hold them and the key cannot
  // tell them apart), or when a bounded owner has no room for it now. A
  // rasteriser other than the last one's drops the pages first (they
  // would rasterise through the old one).
  Glyph* GetGlyph(const FontDesc& desc, int32_t character, FontCreator* creator);
  // A new drawing pass: what the last one used may make room again, and
  // the pass's share of new glyphs starts anew.
  void BeginPass();
  // Drops every page (a new rasteriser).
  void Clear();

  uint64_t Bytes() const { return uint64_t(count_) * kPageBytes; }
  uint64_t Bound() const { return bound_; }
  size_t PageCount() const { return count_; }
  size_t PageCount(const FontDesc& desc) const;
  const std::vector<std::unique_ptr<FontTexture>>* Pages(const FontDesc& desc) const;

 private:
  // Makes room for one page; false when every page was used this pass.
  bool MakeRoom();
  // Said once an owner: glyphs left out, characters no font draws.
  void Say(bool& said, const char* what);

  uint64_t bound_;
  std::string owner_;
  std::map<uint32_t, std::vector<std::unique_ptr<FontTexture>>> pages_;
  FontCreator* creator_ = nullptr;
  size_t count_ = 0;
  uint64_t tick_ = 0, pass_ = 1;
  int64_t newCost_ = 0;
  int newPages_ = 0;
  bool saidFull_ = false, saidBusy_ = false, saidMissing_ = false;
};

class FontImpl : public ZRGL::ObjectRef, public ZRGL::Singleton<FontImpl> {
 public:
  using ZRGL::Singleton<FontImpl>::GetInstance;

  // Made on first use; the global UI configuration registers its fonts here.
  FontCreator* GetCreator();
  // Replaces the rasteriser (tests use a deterministic one); drops every
  // page, since their glyphs came from the old one.
  void SetCreator(std::unique_ptr<FontCreator> creator);

  // Never null for sizes 1-255; null for sizes outside (no page can hold
  // them and the key cannot tell them apart), which measure as empty.
  Glyph* GetGlyph(const FontDesc& desc, int32_t character);

  int32_t GetTextWidth(std::wstring_view text, const FontDesc& desc, const FontStyle& style);
  int32_t GetTextHeight(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                        const Rect& box, bool singleLine);
  Rect MeasureText(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                   const Rect& box, bool singleLine, int32_t alignKind);
  int32_t GetCharCountAtWidth(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                              int32_t x);
  Point DrawText(const std::wstring& text, const FontDesc& desc, const FontStyle& style, const Rect& rect,
                 bool singleLine, bool useStart, const Rect& start, int32_t lineSpacing,
                 int32_t alignKind);
  Point DrawTextLine(const std::wstring& text, const FontDesc& desc, const FontStyle& style,
                     const Point& pos);

  size_t PageCount(const FontDesc& desc) const { return pages_.PageCount(desc); }
  const std::vector<std::unique_ptr<FontTexture>>* Pages(const FontDesc& desc) const { return pages_.Pages(desc); }
  // Every page of the game's own texts.
  size_t PageCount() const { return pages_.PageCount(); }

 private:
  friend class ZRGL::Singleton<FontImpl>;
  FontImpl() = default;
  int32_t Advance(const FontDesc& desc, const FontStyle& style, int32_t character);

  // One line of a wrapped text: characters [begin, end) are drawn, `width`
  // pixels wide; the following line starts at `next`. `last` when no line
  // follows.
  struct TextLine {
    size_t begin = 0, end = 0, next = 0;
    int32_t width = 0;
    bool last = true;
  };
  // Lays out the line starting at `begin` in `room` pixels: words stay
  // whole where the text has spaces, scripts without spaces part anywhere,
  // and a word longer than the line parts where it overflows. False when
  // not even one character fits on a fresh line.
  bool BreakLine(const std::wstring& text, size_t begin, const FontDesc& desc, const FontStyle& style,
                 int32_t room, bool indented, TextLine* line);

  GlyphPages pages_;
  std::unique_ptr<FontCreator> creator_;
};

}  // namespace MYUI
