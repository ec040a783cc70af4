/*
 * Turns image files into PixelBuffer objects by choosing a format reader from a list. Load checks
 * the extension and opens the file, then Decode matches the first bytes against each reader's
 * Sniff, so the content decides which reader runs. The readers defined here check the header and
 * the sizes it claims against the bytes left in the file before they make pixel storage. Callers
 * get a buffer of their own to release, or null on failure. A mutex-guarded store of decoded
 * pictures, off by default, can answer repeated loads with copies.
 */
#include "engine/image_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/services.h"

namespace ZRGL {
namespace {

// The comparison is exact and includes the dot, so ".bmp" and ".BMP" match a reader that lists
// both, but ".Bmp" does not.
bool OneOf(const std::string& ext, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (ext == n) return true;
  return false;
}

// [SECTION] decoded pictures kept for tests

struct KeptPicture {
  // The file's size and modification time when it was loaded. Load reuses the picture only while
  // both still match, so a rewritten file is decoded again.
  int64_t size = 0, modifiedNs = 0;
  PixelBuffer* pixels = nullptr;
};
struct KeptPictures {
  // The map goes with the process's statics, before the leak check at exit
  // looks: the pictures go with it.
  ~KeptPictures() {
    for (auto& [path, k] : byPath) ZRGL::Release(k.pixels);
  }
  std::mutex mutex;
  bool keep = false;
  std::map<std::string, KeptPicture> byPath;
};
KeptPictures& Kept() {
  static KeptPictures kept;
  return kept;
}

// Copies the pixels, the level tables and the palette, so the kept picture and the caller's can be
// changed and released independently.
PixelBuffer* CopyOf(const PixelBuffer& p) {
  auto* copy = new PixelBuffer(0, 0, 0, 1, 1);
  copy->Reset(p.Width(), p.Height(), p.format, p.levelCount, p.layerCount);
  copy->data = p.data;
  copy->levelWidths = p.levelWidths;
  copy->levelHeights = p.levelHeights;
  copy->offsets = p.offsets;
  copy->bytesPerPixel = p.bytesPerPixel;
  if (p.palette) copy->palette = new ColorPalette(p.palette->kind, static_cast<int>(p.palette->entries.size()),
                                                   p.palette->entries.data());
  return copy;
}

// The file's size and time, or false when it cannot be read.
bool Stamp(const std::string& path, int64_t* size, int64_t* modifiedNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *size = st.st_size;
  *modifiedNs = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

// Switching off also releases all kept pictures, so a later test starts with an empty store.
// Buffers already handed out are copies and are not affected.
void ImageLoader::KeepDecodedForTesting(bool keep) {
  KeptPictures& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  kept.keep = keep;
  if (keep) return;
  for (auto& [path, k] : kept.byPath) ZRGL::Release(k.pixels);
  kept.byPath.clear();
}

// Starts from an empty buffer that ReadInto sizes. On failure the partly filled buffer is
// released, so callers see a complete picture or null.
PixelBuffer* ImageReader::Read(File& file) {
  auto* buffer = new PixelBuffer(0, 0, 0, 1, 1);
  if (!ReadInto(file, *buffer)) {
    ZRGL::Release(buffer);
    return nullptr;
  }
  return buffer;
}

// Rounds up to a power of two between 64 and 1024: 10 gives 64, 100 gives 128 and 1024 stays.
// Larger sides come back unchanged, so 1025 is not padded.
int PaddedTextureSide(int side) {
  if (side < 64) return 64;
  if (side > 1024) return side;
  int p = 64;
  while (p < side) p <<= 1;
  return p;
}

// ---------------------------------------------------------------------------
// BMP

int ImageReaderBMP::AcceptsExtension(const std::string& ext) { return OneOf(ext, {".bmp", ".BMP"}); }

bool ImageReaderBMP::Sniff(const uint8_t* h, size_t n) { return n >= 2 && h[0] == 'B' && h[1] == 'M'; }

// Leaves the file just past the 54 header bytes, where ReadInto goes on with the palette.
// bitsPerPixel, dataOffset, coloursUsed and topDown are kept in the reader for it.
int ImageReaderBMP::ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) {
  uint8_t h[54];
  LB_FAIL_IF(!file.ReadExact(h, sizeof h), 0, "ImageReaderBMP::ReadHeader short header");
  lb::ByteReader in(h, sizeof h);
  // 19778 is 0x4D42, the letters "BM" read as a little-endian number.
  LB_FAIL_IF(in.U16At(0) != 19778, 0, "ImageReaderBMP::ReadHeader not a BMP");
  const int32_t w = static_cast<int32_t>(in.U32At(18));
  const int32_t hgt = static_cast<int32_t>(in.U32At(22));
  bitsPerPixel = in.U16At(28);
  const uint32_t compression = in.U32At(30);
  dataOffset = static_cast<int32_t>(in.U32At(10));
  uint32_t used = in.U32At(46);
  LB_FAIL_IF(compression == 1 || compression == 2, 0, "ImageReaderBMP::ReadHeader run-length data");
  switch (bitsPerPixel) {
    case 32: format = kFormatRGBA8888; break;
    case 24: format = kFormatRGB888; break;
    case 8: format = kFormatIndex8; break;
    default: LB_FAIL_IF(true, 0, "ImageReaderBMP::ReadHeader %d bits per pixel", static_cast<int>(bitsPerPixel));
  }
  // A count of zero in an 8-bit image stands for the full 256 colours. Other depths may carry a
  // palette too, which ReadInto skips.
  if (bitsPerPixel == 8 && used == 0) used = 256;
  LB_FAIL_IF(bitsPerPixel == 8 && used > 256, 0, "ImageReaderBMP::ReadHeader %u colours", used);
  LB_FAIL_IF(used > 0x00FFFFFFu, 0, "ImageReaderBMP::ReadHeader %u colours", used);
  // INT32_MIN is tested first because it has no positive counterpart, and std::abs would overflow
  // on it.
  LB_FAIL_IF(hgt == INT32_MIN || w <= 0 || w > kMaxImageSide || hgt == 0 || std::abs(hgt) > kMaxImageSide, 0,
             "ImageReaderBMP::ReadHeader bad size %d x %d", w, hgt);
  coloursUsed = static_cast<int32_t>(used);
  // A negative height marks rows stored from the top down; the sign is kept here and the height
  // made positive.
  topDown = hgt < 0 ? 1 : 0;
  width = w;
  height = std::abs(hgt);
  layers = 1;
  hasMipmaps = 0;
  levelCount = 1;
  return 1;
}

int ImageReaderBMP::ReadInto(File& file, PixelBuffer& buffer) {
  int w, h, format, layers;
  uint8_t mips;
  if (!ReadHeader(file, w, h, format, layers, mips)) return 0;
  const size_t paletteBytes = static_cast<size_t>(coloursUsed) * 4;
  LB_FAIL_IF(paletteBytes > file.Remaining(), 0, "ImageReaderBMP::ReadInto palette beyond the file");
  // The rows the header claims must be in the file before their buffer is
  // made (index images keep no pixels).
  const int64_t gap = static_cast<int64_t>(dataOffset) - static_cast<int64_t>(paletteBytes) - 54;
  // Zero for index images, which makes rowBytes zero and bypasses the pixel size check, since only
  // their palette is read.
  const size_t bpp = format == kFormatIndex8 ? 0 : static_cast<size_t>(bitsPerPixel / 8);
  const size_t rowBytes = bpp * static_cast<size_t>(w);
  // Rows are padded to multiples of four bytes: 5 pixels of 24 bits take 15 bytes plus 1. The
  // outer % 4 turns a result of 4 into 0 for rows that already fit.
  const size_t padding = (4 - rowBytes % 4) % 4;
  if (bpp > 0) {
    // The last row's padding may be absent from the file, so it is not counted: a 5 x 2 image of
    // 24 bits needs 16 * 2 - 1 = 31 bytes.
    const size_t rows = (rowBytes + padding) * static_cast<size_t>(h) - padding;
    const size_t before = paletteBytes + static_cast<size_t>(std::max<int64_t>(gap, 0));
    // Testing `before` first keeps the subtraction from wrapping around below zero.
    LB_FAIL_IF(before > file.Remaining() || rows > file.Remaining() - before, 0,
               "ImageReaderBMP::ReadInto pixel rows beyond the file");
  }
  LB_FAIL_IF(!buffer.Reset(w, h, format, 1, 1), 0, "ImageReaderBMP::ReadInto image too large");
  if (format == kFormatIndex8) {
    std::vector<uint8_t> raw(paletteBytes);
    if (!file.ReadExact(raw.data(), raw.size())) return 0;
    // Zero-filled, so entries beyond coloursUsed stay zero in the 256-entry palette.
    uint32_t colours[256] = {};
    for (int i = 0; i < coloursUsed; ++i) {
      const uint8_t* e = &raw[i * 4];
      colours[i] = e[2] | (e[1] << 8) | (e[0] << 16) | (0xFFu << 24);  // B,G,R -> R,G,B,A
    }
    buffer.palette = new ColorPalette(0, 256, colours);
    return 1;  // index images keep only their palette
  }
  if (!file.Skip(paletteBytes)) return 0;
  // Space between palette and pixels is skipped: without a palette, a data offset of 70 leaves 70
  // - 54 = 16 bytes. A negative gap skips nothing.
  if (gap > 0 && !file.Skip(static_cast<size_t>(gap))) return 0;
  uint8_t* px = buffer.LevelData(0);
  for (int r = 0; r < h; ++r) {
    // In the usual bottom-up order the first stored row of a 4-row image goes to row 3, and the
    // last to row 0.
    const int dest = topDown ? r : h - 1 - r;
    uint8_t* row = px + static_cast<size_t>(dest) * rowBytes;
    if (!file.ReadExact(row, rowBytes)) return 0;
    // No skip after the last row, matching the size check above; a file that ends right there
    // still loads.
    if (r + 1 < h && !file.Skip(padding)) return 0;
    // Swaps blue and red in place. With 4 bytes per pixel the fourth byte stays where it is.
    for (size_t i = 0; i < rowBytes; i += bpp) std::swap(row[i], row[i + 2]);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// DDS

int ImageReaderDDS::AcceptsExtension(const std::string& ext) { return OneOf(ext, {".dds", ".DDS"}); }

bool ImageReaderDDS::Sniff(const uint8_t* h, size_t n) { return lb::ByteReader(h, n).U32At(0) == 0x20534444u; }

int ImageReaderDDS::ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) {
  uint8_t h[128];
  LB_FAIL_IF(!file.ReadExact(h, sizeof h), 0, "ImageReaderDDS::ReadHeader short header");
  lb::ByteReader in(h, sizeof h);
  LB_FAIL_IF(in.U32At(0) != 0x20534444u || in.U32At(4) != 124, 0, "ImageReaderDDS::ReadHeader not a DDS");
  const uint32_t flags = in.U32At(8);
  // Comparing with the whole mask demands all of its bits; a plain non-zero test would accept a
  // header with just one of them.
  LB_FAIL_IF((flags & 0x1007) != 0x1007, 0, "ImageReaderDDS::ReadHeader required flags missing");
  const uint32_t hgt = in.U32At(12), w = in.U32At(16), depth = in.U32At(24), mips = in.U32At(28);
  LB_FAIL_IF((flags & 0x800000) && depth != 0, 0, "ImageReaderDDS::ReadHeader volume texture");
  const uint32_t pfFlags = in.U32At(80);
  LB_FAIL_IF(pfFlags & 0x4, 0, "ImageReaderDDS::ReadHeader block-compressed data");
  LB_FAIL_IF(!(pfFlags & 0x40), 0, "ImageReaderDDS::ReadHeader not RGB data");
  switch (in.U32At(88)) {
    case 8: format = kFormatIndex8; break;
    case 16: format = kFormatRGBA4444; break;
    case 24: format = kFormatRGB888; break;
    case 32: format = kFormatRGBA8888; break;
    default: LB_FAIL_IF(true, 0, "ImageReaderDDS::ReadHeader %u bits per pixel", in.U32At(88));
  }
  const uint32_t caps = in.U32At(108), caps2 = in.U32At(112);
  LB_FAIL_IF(!(caps & 0x401008), 0, "ImageReaderDDS::ReadHeader no texture caps");
  LB_FAIL_IF(caps2 & 0x200000, 0, "ImageReaderDDS::ReadHeader volume texture");
  const bool cube = caps2 & 0x200;
  // A cube map must declare all six faces, because the layer count below is fixed at 6 and
  // ReadInto reads that many.
  LB_FAIL_IF(cube && (caps2 & 0xFC00) != 0xFC00, 0, "ImageReaderDDS::ReadHeader partial cube map");
  LB_FAIL_IF(w == 0 || hgt == 0 || w > kMaxImageSide || hgt > kMaxImageSide, 0,
             "ImageReaderDDS::ReadHeader bad size %u x %u", w, hgt);
  hasMipmaps = (caps & 0x400000) && (caps & 0x8) && mips != 1;
  // The clamp keeps a huge count from turning negative in the cast, so the check below still
  // rejects it.
  levelCount = hasMipmaps ? static_cast<int32_t>(std::min<uint32_t>(mips, 0x7FFFFFFF)) : 1;
  // A mipmapped file whose count is zero is taken to hold the full chain.
  if (levelCount == 0) levelCount = FullMipCount(static_cast<int>(w), static_cast<int>(hgt));
  LB_FAIL_IF(levelCount > FullMipCount(static_cast<int>(w), static_cast<int>(hgt)), 0,
             "ImageReaderDDS::ReadHeader %u levels for %u x %u", mips, w, hgt);
  width = static_cast<int>(w);
  height = static_cast<int>(hgt);
  layers = cube ? 6 : 1;
  return 1;
}

int ImageReaderDDS::ReadInto(File& file, PixelBuffer& buffer) {
  int w, h, format, layers;
  uint8_t mips;
  if (!ReadHeader(file, w, h, format, layers, mips)) return 0;
  // Compared with the bytes left before Reset, so a short file with a large claimed size fails
  // without the pixel storage being made.
  const size_t need = PixelBuffer::LayoutBytes(w, h, format, levelCount) * static_cast<size_t>(layers);
  LB_FAIL_IF(need > file.Remaining(), 0, "ImageReaderDDS::ReadInto %zu pixel bytes beyond the file", need);
  LB_FAIL_IF(!buffer.Reset(w, h, format, levelCount, layers), 0, "ImageReaderDDS::ReadInto image too large");
  // The file holds one face with all its levels, then the next face, so the layer loop has to be
  // the outer one.
  for (int layer = 0; layer < layers; ++layer)
    for (int level = 0; level < levelCount; ++level)
      if (!file.ReadExact(buffer.LevelData(level, layer), buffer.LevelSize(level))) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// PVR (legacy header)

int ImageReaderPVR::AcceptsExtension(const std::string& ext) { return OneOf(ext, {".pvr", ".PVR"}); }

bool ImageReaderPVR::Sniff(const uint8_t* h, size_t n) { return n >= 52 && lb::ByteReader(h, n).U32At(44) == 0x21525650u; }

int ImageReaderPVR::ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) {
  uint8_t h[52];
  LB_FAIL_IF(!file.ReadExact(h, sizeof h), 0, "ImageReaderPVR::ReadHeader short header");
  lb::ByteReader in(h, sizeof h);
  LB_FAIL_IF(in.U32At(44) != 0x21525650u, 0, "ImageReaderPVR::ReadHeader no tag");
  const uint32_t hgt = in.U32At(4), w = in.U32At(8), mips = in.U32At(12);
  // Only the low byte names the pixel type; the upper bits are ignored here. Types not listed
  // fail.
  switch (in.U32At(16) & 0xFF) {
    case 16: format = kFormatRGBA4444; break;
    case 17: format = kFormatRGBA5551; break;
    case 18: format = kFormatRGBA8888; break;
    case 19: format = kFormatRGB565; break;
    case 21: format = kFormatRGB888; break;
    default: LB_FAIL_IF(true, 0, "ImageReaderPVR::ReadHeader pixel type %u", in.U32At(16) & 0xFF);
  }
  LB_FAIL_IF(w == 0 || hgt == 0 || w > kMaxImageSide || hgt > kMaxImageSide, 0,
             "ImageReaderPVR::ReadHeader bad size %u x %u", w, hgt);
  // Checked while still unsigned, so a very large count cannot become negative in the cast below.
  LB_FAIL_IF(mips > static_cast<uint32_t>(FullMipCount(static_cast<int>(w), static_cast<int>(hgt))), 0,
             "ImageReaderPVR::ReadHeader %u levels for %u x %u", mips, w, hgt);
  // Counts of 0 and 1 both mean a single level; hasMipmaps is set from 2 upwards.
  levelCount = mips < 1 ? 1 : static_cast<int32_t>(mips);
  hasMipmaps = mips > 1;
  width = static_cast<int>(w);
  height = static_cast<int>(hgt);
  layers = 1;
  return 1;
}

int ImageReaderPVR::ReadInto(File& file, PixelBuffer& buffer) {
  int w, h, format, layers;
  uint8_t mips;
  if (!ReadHeader(file, w, h, format, layers, mips)) return 0;
  const size_t need = PixelBuffer::LayoutBytes(w, h, format, levelCount);
  LB_FAIL_IF(need > file.Remaining(), 0, "ImageReaderPVR::ReadInto %zu pixel bytes beyond the file", need);
  LB_FAIL_IF(!buffer.Reset(w, h, format, levelCount, 1), 0, "ImageReaderPVR::ReadInto image too large");
  for (int level = 0; level < levelCount; ++level) {
    // Recomputed for each level, because widths and row counts shrink along the chain.
    const size_t rowBytes = static_cast<size_t>(buffer.levelWidths[level]) * buffer.bytesPerPixel;
    const int rows = buffer.levelHeights[level];
    uint8_t* base = buffer.LevelData(level);
    // Stored bottom row first: flip while reading.
    for (int r = rows - 1; r >= 0; --r)
      if (!file.ReadExact(base + static_cast<size_t>(r) * rowBytes, rowBytes)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The loader

ImageLoader::ImageLoader() {
  // Decode asks the readers in this order and uses the first whose Sniff accepts the data.
  AddReader(new ImageReaderBMP());
  AddReader(new ImageReaderDDS());
  AddReader(new ImageReaderPNG());
  AddReader(new ImageReaderPVR());
  AddReader(new ImageReaderJPEG());
}

void ImageLoader::AddReader(ImageReader* reader) {
  // Null and a reader that is already listed are ignored. The test compares pointers, so two
  // objects of the same class would both be added.
  if (reader && std::find(readers_.begin(), readers_.end(), reader) == readers_.end()) readers_.push_back(reader);
}

// Tells only whether some reader takes the extension, not which one. A path without a dot answers
// 0.
int ImageLoader::FindReader(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return 0;
  const std::string ext = path.substr(dot);
  for (ImageReader* r : readers_)
    if (r->AcceptsExtension(ext)) return 1;
  return 0;
}

PixelBuffer* ImageLoader::Decode(File& file) {
  uint8_t head[64] = {};
  const size_t n = static_cast<size_t>(file.Read(head, sizeof head));
  // The readers parse from the first byte, so the bytes taken for sniffing have to be given back.
  if (file.Seek(0, File::kFromStart) != 0) return nullptr;
  // The first match is final: if its Read fails, the result is null and no other reader is tried.
  for (ImageReader* r : readers_)
    if (r->Sniff(head, n)) return r->Read(file);
  return nullptr;
}

PixelBuffer* ImageLoader::Load(const std::string& path) {
  if (!FindReader(path)) return nullptr;
  KeptPictures& kept = Kept();
  int64_t size = 0, modifiedNs = 0;
  bool keep = false;
  {
    // Held for the lookup and the copy but not for decoding, so one slow file does not block other
    // threads. Two threads may then decode the same file, and the later one replaces the kept
    // picture.
    std::lock_guard<std::mutex> lock(kept.mutex);
    // If the file cannot be stamped, `keep` becomes false and this load neither uses nor fills the
    // store.
    keep = kept.keep && Stamp(path, &size, &modifiedNs);
    const auto it = keep ? kept.byPath.find(path) : kept.byPath.end();
    if (it != kept.byPath.end() && it->second.size == size && it->second.modifiedNs == modifiedNs)
      return CopyOf(*it->second.pixels);
  }
  File file;
  if (!file.Open(path, File::kRead | File::kBinary)) return nullptr;
  PixelBuffer* result = Decode(file);
  file.Close();
  if (!result) {
    LB_LOG("ImageLoader::Load cannot decode %s", path.c_str());
    // An undecodable file in the resource cache is deleted, so later loads do not trip over it
    // again. Files elsewhere are left alone.
    if (path.find("Library/Caches/res") != std::string::npos) RemoveFile(path.c_str());
  }
  PixelBuffer* copy = keep && result ? CopyOf(*result) : nullptr;
  // Kept only if the copy's validity agrees with the original's; a copy that went wrong is
  // released and the caller still gets `result`.
  if (copy && copy->IsValid() == result->IsValid()) {
    std::lock_guard<std::mutex> lock(kept.mutex);
    KeptPicture& k = kept.byPath[path];
    // Gives back the picture of an older version of the file before the entry is overwritten.
    ZRGL::Release(k.pixels);
    k = {size, modifiedNs, copy};
  } else if (copy) {
    ZRGL::Release(copy);
  }
  return result;
}

// Finds the reader by content as Decode does, but stops after the header, so no pixels are read.
// The outputs are written only on success.
bool ImageLoader::ReadImageSize(const std::string& path, int* width, int* height) {
  File file;
  if (!FindReader(path) || !file.Open(path, File::kRead | File::kBinary)) return false;
  uint8_t head[64] = {};
  const size_t n = static_cast<size_t>(file.Read(head, sizeof head));
  if (file.Seek(0, File::kFromStart) != 0) return false;
  for (ImageReader* r : readers_) {
    if (!r->Sniff(head, n)) continue;
    int w = 0, h = 0, format = 0, layers = 0;
    uint8_t mips = 0;
    if (!r->ReadHeader(file, w, h, format, layers, mips)) return false;
    *width = w;
    *height = h;
    return true;
  }
  return false;
}

// There is no path here, so the content alone selects the reader, and the store of kept pictures
// is not involved.
PixelBuffer* ImageLoader::LoadMemory(const void* data, size_t size) {
  File file;
  if (!file.OpenMemory(data, size)) return nullptr;
  return Decode(file);
}

}  // namespace ZRGL
