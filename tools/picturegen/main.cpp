// picturegen DESCRIPTION PAGE OUT [PAGE OUT...]
//
// Draws the named pages of the sprite description (the language of
// tools/spritepack) and writes each PAGE as its OUT: a PNG when OUT ends in
// ".png", a JPEG (quality 90, no alpha) when it ends in ".jpg". The other
// pages of the description are not drawn.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/spritepack/description.h"

namespace {

// The size test must come first: for a shorter s the subtraction would wrap around. "a.png"
// compares 4 characters from index 1. Case matters, so ".PNG" does not match.
bool EndsWith(const std::string& s, const char* e) {
  const std::string t = e;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Writes to path.tmp and renames at the end, so path never holds a half-written picture.
bool WriteJpeg(const spritepack::PageImage& page, const std::string& path) {
  FILE* f = std::fopen((path + ".tmp").c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(page.width());
  cinfo.image_height = static_cast<JDIMENSION>(page.height());
  // The colour space must be set before jpeg_set_defaults, which chooses its settings from it.
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(page.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = page.pixels().data() + static_cast<size_t>(cinfo.next_scanline) * page.width() * 4;
    for (int x = 0; x < page.width(); ++x)
      for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = src[x * 4 + c];
    JSAMPROW p = row.data();
    // Advances next_scanline, which is what moves the loop on.
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered bytes may only reach the disk here, so a failed close must prevent the rename.
  if (std::fclose(f) != 0) return false;
  return std::rename((path + ".tmp").c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Program name, description and whole pairs make argc even: 4 for one pair, 6 for two.
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: picturegen DESCRIPTION PAGE OUT.png|OUT.jpg [PAGE OUT...]\n");
    return 2;
  }
  const std::string source = argv[1];
  std::vector<std::pair<std::string, std::string>> wanted;
  // Tells the parser which pages to draw. Repeats collapse here but stay in wanted, so one page
  // can be written as both PNG and JPEG.
  std::set<std::string> names;
  for (int i = 2; i + 1 < argc; i += 2) {
    wanted.emplace_back(argv[i], argv[i + 1]);
    names.insert(argv[i]);
  }
  std::ifstream in(source);
  if (!in) {
    std::fprintf(stderr, "picturegen: cannot read %s\n", source.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t slash = source.rfind('/');
  spritepack::Sheet sheet;
  std::string why;
  if (!spritepack::ParseDescription(text, slash == std::string::npos ? "." : source.substr(0, slash), &sheet, &why,
                                    &names)) {
    std::fprintf(stderr, "picturegen: %s: %s\n", source.c_str(), why.c_str());
    return 1;
  }
  // Outputs are written in argument order; the first failure ends the run and leaves earlier ones
  // in place.
  for (const auto& [pageName, out] : wanted) {
    const spritepack::Page* page = nullptr;
    for (const spritepack::Page& p : sheet.pages)
      if (p.name == pageName) page = &p;
    if (page == nullptr) {
      std::fprintf(stderr, "picturegen: %s has no page %s\n", source.c_str(), pageName.c_str());
      return 1;
    }
    bool ok = false;
    if (EndsWith(out, ".png")) ok = page->image.WritePng(out, &why);
    else if (EndsWith(out, ".jpg")) ok = WriteJpeg(page->image, out);
    else why = "OUT must end in .png or .jpg";
    if (!ok) {
      std::fprintf(stderr, "picturegen: %s: %s\n", out.c_str(), why.c_str());
      return 1;
    }
  }
  return 0;
}
