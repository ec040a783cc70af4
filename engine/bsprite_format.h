// The .bsprite container layout as plain data: one reader that checks every
// count, index and length against what remains, and the matching writer used
// by tools/spritepack and by tests.
//
// Layout (little-endian, no padding, no magic):
//   header        u16 spare, u32 spare, u16 module count M
//   M modules     u8 spare, u8 texture, u16 x, u16 y, u16 w, u16 h
//   u16 R         module references; when 0 the frame section ends here
//   R refs        u16 module, s16 x, s16 y, u8 flags
//   u16 H         hit rectangles: s16 x, s16 y, u16 w, u16 h
//   u16 K         key frames; when 0 the frame section ends here
//   K frames      u16 ref count n, u16 first ref f, u8 hit count h
//   K bounds      s16 x, s16 y, u16 w, u16 h
//   u16 F         key-frame references: u8 frame, u8 duration, s16 x, s16 y, u8 flags
//   u16 A         animations: u16 count n, u16 first f
//   u8 T          texture names: u8 c, then c pairs (skipped byte, char)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bsprite {

// Longest texture name the format carries (a 128-byte buffer with its end).
constexpr size_t kMaxTextureName = 127;

struct Module {
  uint8_t spare = 0;
  uint8_t texture = 0;
  uint16_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Module&) const = default;
};

struct ModuleRef {
  uint16_t module = 0;
  int16_t x = 0, y = 0;
  uint8_t flags = 0;
  bool operator==(const ModuleRef&) const = default;
};

// A rectangle as stored: origin and size.
struct Rect {
  int16_t x = 0, y = 0;
  uint16_t w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct KeyFrame {
  uint16_t refCount = 0;
  uint16_t firstRef = 0;
  uint8_t hitCount = 0;
  Rect bounds;
  bool operator==(const KeyFrame&) const = default;
};

struct FrameRef {
  uint8_t keyFrame = 0;
  uint8_t duration = 0;
  int16_t x = 0, y = 0;
  uint8_t flags = 0;
  bool operator==(const FrameRef&) const = default;
};

struct Animation {
  uint16_t refCount = 0;
  uint16_t firstRef = 0;
  bool operator==(const Animation&) const = default;
};

struct File {
  uint16_t spare0 = 0;
  uint32_t spare1 = 0;
  std::vector<Module> modules;
  std::vector<ModuleRef> moduleRefs;
  std::vector<Rect> hitRects;
  std::vector<KeyFrame> keyFrames;
  std::vector<FrameRef> frameRefs;
  std::vector<Animation> animations;
  std::vector<std::string> textures;
  bool operator==(const File&) const = default;
};

// Checks that every index and range of `file` stays inside its lists: module
// indices below M, reference ranges inside R and not shared, hit counts in
// total at most H, key-frame indices below K, animation ranges inside F and
// not shared, texture indices below T, names short and safe, counts within
// their field widths, and nothing carried that the layout cannot hold (hit
// rectangles or key frames without module references). On failure `why`
// says what is wrong.
bool Validate(const File& file, std::string* why);

// Reads a whole container from memory. False (with a log line naming
// `source`) when the data is cut short or inconsistent; `out` is then empty.
bool Parse(const uint8_t* data, size_t size, File* out, const char* source = "");

// Writes `file`; false when it does not validate (nothing is written).
bool Write(const File& file, std::vector<uint8_t>* out, std::string* why = nullptr);

}  // namespace bsprite
