/*
 * Holds a page as rows of four-byte RGBA pixels, draws on it, and moves it to and from picture
 * files. Drawing ends in Put, which drops pixels off the page, so shapes may hang over the edges.
 * Fill, Border, Disc and Glow replace what is there, while the rounded shapes and Blit blend
 * through Cover. Text gets its glyphs from FreeType and its font from fontconfig. RenderSvg runs
 * rsvg-convert and reads the resulting PNG back with ReadPng.
 */
#include "tools/spritepack/page_image.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/jpeg_writer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include FT_FREETYPE_H

namespace spritepack {
namespace {

// Returns the file of the font fontconfig considers closest to the name, which may be another font
// if that one is not installed. The result is empty when there is no configuration or no match.
std::string FindFont() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  // The string belongs to the match pattern, so it is copied before the pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

// Decodes UTF-8 into code points; a broken sequence gives U+FFFD and moves
// on by one byte.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t b = uint8_t(s[i]);
    // The top bits of the first byte give the length. 0 marks a byte that cannot start a sequence,
    // such as a stray continuation byte.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For C3 A9
    // this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

PageImage::PageImage(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4) {
  Fill(0, 0, width, height, fill);
}

// Outside the page it gives 0, a clear pixel, so callers need no bounds test of their own.
Rgba PageImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  return Rgba(p[0]) << 24 | Rgba(p[1]) << 16 | Rgba(p[2]) << 8 | p[3];
}

// Replaces the pixel, alpha included, and ignores positions off the page.
void PageImage::Put(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  p[0] = uint8_t(c >> 24);
  p[1] = uint8_t(c >> 16);
  p[2] = uint8_t(c >> 8);
  p[3] = uint8_t(c);
}

// Blends c over the pixel, with its alpha scaled by coverage. Colours are stored without alpha
// multiplied in, hence the division by the resulting alpha. Opaque red at coverage 0.5 gives
// #800000ff over opaque black, but #ff000080 over a clear pixel.
void PageImage::Cover(int x, int y, Rgba c, float coverage) {
  if (coverage <= 0.0f) return;
  coverage = std::min(coverage, 1.0f);
  const Rgba d = At(x, y);
  const float sa = float(c & 0xFF) / 255.0f * coverage, da = float(d & 0xFF) / 255.0f;
  const float oa = sa + da * (1.0f - sa);
  Rgba out = 0;
  for (int shift : {24, 16, 8}) {
    const float sc = float((c >> shift) & 0xFF), dc = float((d >> shift) & 0xFF);
    const float oc = oa > 0.0f ? (sc * sa + dc * da * (1.0f - sa)) / oa : 0.0f;
    out |= Rgba(oc + 0.5f) << shift;
  }
  Put(x, y, out | Rgba(oa * 255.0f + 0.5f));
}

namespace {

// Whether (px, py) lies in the rectangle whose corners are rounded by r.
bool InRoundRect(float px, float py, float x, float y, float w, float h, float r) {
  if (px < x || py < y || px >= x + w || py >= y + h) return false;
  // The nearest point of the rectangle shrunk by r on each side. Along the straight edges the
  // distance to it is at most r anyway, so only the corners lose points. r must not exceed half of
  // either side, or the clamp limits cross.
  const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
  const float dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy <= r * r;
}

// Goes from a at t = 0 to b at t = 1 in all four channels, alpha included. The 0.5 rounds to the
// nearest value.
Rgba Mix(Rgba a, Rgba b, float t) {
  Rgba out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    out |= Rgba(ca + (cb - ca) * t + 0.5f) << shift;
  }
  return out;
}

}  // namespace

// Common body of the three rounded shapes. Each pixel is tested at 16 points, and the share that
// lies inside becomes its coverage, which smooths the edge. inset 0 gives a solid shape, a larger
// one leaves only a rim of that width; colourOf gets the row counted from the top.
template <class ColourOf>
void PageImage::Shape(int x, int y, int w, int h, int radius, int inset, ColourOf colourOf) {
  constexpr int kSamples = 4;
  // The radius is limited to half the shorter side: 50 on a 40 x 20 shape becomes 10.
  const float r = float(std::clamp(radius, 0, std::min(w, h) / 2));
  // The hole's corners share their centres with the outer ones, so the rim keeps its width round
  // the bend: radius 10 and inset 3 give 7.
  const float ir = std::max(0.0f, r - float(inset));
  for (int j = y; j < y + h; ++j) {
    const Rgba colour = colourOf(j - y);
    for (int i = x; i < x + w; ++i) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = float(i) + (float(sx) + 0.5f) / kSamples, py = float(j) + (float(sy) + 0.5f) / kSamples;
          if (!InRoundRect(px, py, float(x), float(y), float(w), float(h), r)) continue;
          // When the rim is at least half as thick as the shape, the hole has no width or height
          // left, no point lies in it and the shape comes out solid.
          if (inset > 0 && InRoundRect(px, py, float(x + inset), float(y + inset), float(w - 2 * inset),
                                       float(h - 2 * inset), ir))
            continue;
          ++inside;
        }
      // In a 2 x 2 shape of radius 1, each pixel has 13 of its 16 points inside and gets coverage
      // 0.8125.
      Cover(i, j, colour, float(inside) / (kSamples * kSamples));
    }
  }
}

void PageImage::RoundRect(int x, int y, int w, int h, int radius, Rgba colour) {
  Shape(x, y, w, h, radius, 0, [colour](int) { return colour; });
}

void PageImage::Gradient(int x, int y, int w, int h, int radius, Rgba top, Rgba bottom) {
  // Dividing by h - 1 gives the last row exactly the bottom colour. A single row takes the top
  // colour, and the max avoids dividing by zero.
  const float span = float(std::max(1, h - 1));
  Shape(x, y, w, h, radius, 0, [=](int row) { return Mix(top, bottom, float(row) / span); });
}

void PageImage::RoundBorder(int x, int y, int w, int h, int radius, int thickness, Rgba colour) {
  // Without this test, thickness 0 would reach Shape as inset 0 and fill the whole shape.
  if (thickness <= 0) return;
  Shape(x, y, w, h, radius, thickness, [colour](int) { return colour; });
}

void PageImage::Fill(int x, int y, int w, int h, Rgba colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(i, j, colour);
}

// The four strips overlap at the corners. That does not show even with a translucent colour,
// because Fill replaces pixels instead of blending.
void PageImage::Border(int x, int y, int w, int h, int t, Rgba colour) {
  Fill(x, y, w, t, colour);
  Fill(x, y + h - t, w, t, colour);
  Fill(x, y, t, h, colour);
  Fill(x + w - t, y, t, h, colour);
}

// Hard-edged and 2r + 1 pixels across, so radius 0 still sets one pixel.
void PageImage::Disc(int cx, int cy, int r, Rgba colour) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r) Put(cx + i, cy + j, colour);
}

void PageImage::Glow(int cx, int cy, int r, Rgba centre, Rgba edge) {
  if (r <= 0) return;
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const float t = std::sqrt(float(i * i + j * j)) / float(r);
      // Pixels on or beyond the rim are left as they were; those inside are replaced.
      if (t >= 1.0f) continue;
      Rgba out = 0;
      for (int shift : {24, 16, 8}) {
        const float c = float((centre >> shift) & 0xFF), e = float((edge >> shift) & 0xFF);
        out |= Rgba(c + (e - c) * t + 0.5f) << shift;
      }
      // The two alphas blended along the radius, then eased out to the rim.
      const float ca = float(centre & 0xFF), ea = float(edge & 0xFF);
      // The second factor brings the alpha to 0 at the rim whatever the edge colour's own alpha.
      // With alphas 255 and 55, half way out gives 155 * 0.75 = 116.
      const float a = (ca + (ea - ca) * t) * (1.0f - t * t);
      Put(cx + i, cy + j, out | Rgba(a + 0.5f));
    }
}

// Draws the words with y as the baseline and adds each inked pixel to *inked if it is given. A
// character that FreeType cannot load is skipped without moving the pen.
bool PageImage::Text(int x, int y, int size, Rgba colour, const std::string& utf8,
                     std::string* why, bool centreOnX, InkBox* inked) {
  // Looked up once per run of the program, since loading the font configuration for each text
  // would be slow.
  static const std::string font = FindFont();
  if (font.empty()) {
    *why = "no font found for \"DejaVu Sans\"";
    return false;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    *why = "FreeType did not start";
    return false;
  }
  FT_Face face = nullptr;
  bool ok = FT_New_Face(lib, font.c_str(), 0, &face) == 0 &&
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) == 0;
  if (!ok) *why = "cannot open font " + font;
  int penX = x;
  if (ok && centreOnX) {
    // The inked columns, not the advances, so a word whose last letter
    // leaves no room after it still sits in the middle of its plate.
    int left = INT_MAX, right = INT_MIN, pen = 0;
    for (uint32_t cp : CodePoints(utf8)) {
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      if (g->bitmap.width > 0) {
        left = std::min(left, pen + g->bitmap_left);
        right = std::max(right, pen + g->bitmap_left + int(g->bitmap.width));
      }
      // FreeType gives advances in 1/64 pixel, so the shift yields whole pixels. The drawing loop
      // moves its pen the same way, which keeps this measurement true.
      pen += int(g->advance.x >> 6);
    }
    // Ink from 1 to 21 around x = 100 gives 100 - 11 = 89, so it is drawn from 90 to 110. Words
    // without ink leave left above right, and the pen stays at x.
    if (left <= right) penX = x - (left + right) / 2;
  }
  for (uint32_t cp : ok ? CodePoints(utf8) : std::vector<uint32_t>()) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row) {
      for (unsigned col = 0; col < bm.width; ++col) {
        const unsigned cover = bm.buffer[row * bm.pitch + col];
        if (cover == 0) continue;
        // bitmap_top counts upwards from the baseline while page rows count downwards, hence the
        // subtraction.
        const int px = penX + g->bitmap_left + int(col), py = y - g->bitmap_top + int(row);
        // Ink beyond the page edge is counted too, although Put drops it, so the box gives the
        // full extent of the words.
        if (inked) inked->Add(px, py);
        const Rgba under = At(px, py);
        const unsigned srcA = (colour & 0xFF) * cover / 255;
        auto mix = [&](int shift) {
          const unsigned s = (colour >> shift) & 0xFF, d = (under >> shift) & 0xFF;
          return Rgba((s * srcA + d * (255 - srcA)) / 255) << shift;
        };
        const unsigned outA = srcA + (under & 0xFF) * (255 - srcA) / 255;
        Put(px, py, mix(24) | mix(16) | mix(8) | outA);
      }
    }
    penX += int(g->advance.x >> 6);
  }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return ok;
}

bool PageImage::WritePng(const std::string& path, std::string* why) const {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    *why = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // If png could not be created info is null as well, so one test covers both. Later libpng errors
  // jump back to setjmp and take the same branch.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *why = "PNG encoding failed for " + path;
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png, const_cast<png_bytep>(&pixels_[size_t(y) * width_ * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool PageImage::WriteJpeg(const std::string& path, int quality, std::string* why) const {
  std::vector<uint8_t> bytes;
  // Encoding comes before the file is opened, so a failure here leaves an existing picture
  // untouched.
  if (!lb::EncodeJpeg(pixels_.data(), width_, height_, quality, &bytes)) {
    *why = "cannot encode " + path;
    return false;
  }
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
    *why = "cannot write " + path;
    return false;
  }
  return true;
}

// Decodes into a separate buffer and takes it over only at the end, so a failed read leaves the
// image unchanged.
bool PageImage::ReadPng(const std::string& path, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *why = "cannot read PNG " + path + ": " + image.message;
    return false;
  }
  // Has to be set before PNG_IMAGE_SIZE, which depends on it. libpng converts whatever the file
  // holds to four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    *why = "cannot decode PNG " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width_ = int(image.width);
  height_ = int(image.height);
  pixels_ = std::move(pixels);
  return true;
}

void PageImage::Blit(const PageImage& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) {
      const Rgba c = src.At(i, j);
      if ((c & 0xFF) != 0) Cover(x + i, y + j, c, 1.0f);
    }
}

namespace {

// The width and height the root element of an SVG file gives (numbers,
// "px" allowed); false when either is missing.
bool SvgSize(const std::string& path, double* w, double* h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Only the first 4096 bytes are searched, so the root element has to begin within them.
  std::string head(4096, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  const size_t root = head.find("<svg");
  if (root == std::string::npos) return false;
  const size_t end = head.find('>', root);
  const std::string tag = head.substr(root, end == std::string::npos ? std::string::npos : end - root);
  auto number = [&tag](const char* name, double* out) {
    // The leading space keeps "stroke-width" from matching "width".
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return false;
    char* stop = nullptr;
    const char* begin = tag.c_str() + at + key.size();
    *out = std::strtod(begin, &stop);
    // "120" and "120px" pass; "50%", "10mm" and zero do not.
    return stop != begin && (*stop == '"' || std::strncmp(stop, "px\"", 3) == 0) && *out > 0;
  };
  return number("width", w) && number("height", h);
}

}  // namespace

// Replaces the image with the rendered picture. With cover, it calls itself once without cover for
// a larger picture and cuts the middle out of it.
bool PageImage::RenderSvg(const std::string& path, int w, int h, std::string* why, bool cover) {
  if (cover) {
    double iw = 0, ih = 0;
    if (w <= 0 || h <= 0 || !SvgSize(path, &iw, &ih)) {
      *why = "SVG " + path + " has no width and height to crop from";
      return false;
    }
    // The larger ratio fills both directions: 200 x 100 into 50 x 50 scales by 0.5 to 100 x 50,
    // and 25 columns go on each side.
    const double scale = std::max(w / iw, h / ih);
    // Subtracting 0.01 keeps a rounding error just above a whole number from adding a pixel, and
    // the max keeps the result from falling below the wanted size.
    const int rw = std::max(w, static_cast<int>(std::ceil(iw * scale - 0.01)));
    const int rh = std::max(h, static_cast<int>(std::ceil(ih * scale - 0.01)));
    PageImage whole;
    if (!whole.RenderSvg(path, rw, rh, why)) return false;
    *this = PageImage(w, h, 0);
    const int left = (whole.width() - w) / 2, top = (whole.height() - h) / 2;
    for (int y = 0; y < h; ++y)
      std::copy_n(whole.pixels_.begin() + (static_cast<ptrdiff_t>(y + top) * whole.width() + left) * 4, w * 4,
                  pixels_.begin() + static_cast<ptrdiff_t>(y) * w * 4);
    return true;
  }
  // rsvg-convert is run without a shell, writing to a file of our own, so
  // a path never reaches a command line as text.
  char tmpl[] = "/tmp/spritepack-svg-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) {
    *why = "cannot make a temporary file for " + path;
    return false;
  }
  // Only the name is needed, because rsvg-convert opens the file itself. From here on each way out
  // has to remove it.
  close(fd);
  const std::string out = tmpl;
  std::vector<std::string> args = {"rsvg-convert", "--format", "png", "--output", out};
  if (w > 0 && h > 0) {
    args.insert(args.end(), {"--width", std::to_string(w), "--height", std::to_string(h)});
  }
  args.push_back(path);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change between here and the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Sends the program's error output to /dev/null; the caller gets one message through *why
  // instead.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "rsvg-convert", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0) {
    std::remove(out.c_str());
    *why = "cannot run rsvg-convert for " + path + " (install librsvg2-bin)";
    return false;
  }
  // A signal can interrupt the wait before the program has ended, in which case it is repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string readWhy;
  // The PNG is read before the file is removed. The reason in readWhy is dropped, as it would name
  // the temporary file and not the SVG.
  if (ok) ok = ReadPng(out, &readWhy);
  std::remove(out.c_str());
  if (!ok) {
    *why = "SVG " + path + " does not render";
    return false;
  }
  return true;
}

}  // namespace spritepack
