#include "engine/bsprite_format.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/scoped_state.h"

namespace {

// Two key frames over three hit rectangles and three module references, two
// animations, two texture pages: the shapes the reader has to hand out.
bsprite::File SampleFile() {
  bsprite::File f;
  f.spare0 = 7;
  f.spare1 = 0x01020304;
  f.modules = {{0, 0, 10, 20, 30, 40}, {0, 1, 0, 0, 64, 32}};
  f.moduleRefs = {{0, 5, 7, 0}, {1, -3, -4, 1}, {0, 100, 50, 3}};
  f.hitRects = {{0, 0, 10, 10}, {-5, -6, 20, 30}, {1, 2, 3, 4}};
  f.keyFrames = {{2, 0, 1, {0, 0, 40, 20}}, {1, 2, 2, {-10, -20, 5, 6}}};
  f.frameRefs = {{0, 3, 0, 0, 0}, {1, 2, 4, -4, 1}, {0, 5, 0, 0, 2}, {1, 1, 0, 0, 0}};
  f.animations = {{3, 0}, {1, 3}, {0, 0}};
  f.textures = {"abc", "pages/NewCommon_1"};
  return f;
}

std::vector<uint8_t> Bytes(const bsprite::File& f) {
  std::vector<uint8_t> out;
  std::string why;
  EXPECT_TRUE(bsprite::Write(f, &out, &why)) << why;
  return out;
}

TEST(BSpriteFormat, WriterOutputReadsBackTheSameFile) {
  const bsprite::File cases[] = {SampleFile(), bsprite::File(), [] {
                                   bsprite::File f;  // no references: frame section is one count
                                   f.modules = {{0, 0, 1, 2, 3, 4}};
                                   f.textures = {"t"};
                                   return f;
                                 }()};
  for (const bsprite::File& f : cases) {
    std::vector<uint8_t> bytes = Bytes(f);
    bsprite::File back;
    ASSERT_TRUE(bsprite::Parse(bytes.data(), bytes.size(), &back, "case"));
    EXPECT_EQ(back, f);
  }
}

TEST(BSpriteFormat, ByteLayoutOfTheSections) {
  bsprite::File f;
  f.modules = {{9, 0, 0x102, 3, 4, 5}};
  f.moduleRefs = {{0, -1, 2, 1}};
  f.keyFrames = {{1, 0, 0, {-2, 3, 4, 5}}};
  f.frameRefs = {{0, 3, 1, -1, 2}};
  f.animations = {{1, 0}};
  f.textures = {"abc"};
  const std::vector<uint8_t> expect = {
      0, 0, 0, 0, 0, 0, 1, 0,                  // header, M = 1
      9, 0, 2, 1, 3, 0, 4, 0, 5, 0,            // module
      1, 0, 0, 0, 0xFF, 0xFF, 2, 0, 1,         // R = 1, reference
      0, 0,                                    // H = 0
      1, 0, 1, 0, 0, 0, 0,                     // K = 1, key frame
      0xFE, 0xFF, 3, 0, 4, 0, 5, 0,            // its bounds
      1, 0, 0, 3, 1, 0, 0xFF, 0xFF, 2,         // F = 1, key-frame reference
      1, 0, 1, 0, 0, 0,                        // A = 1, animation
      1, 3, 0, 'a', 0, 'b', 0, 'c'};           // T = 1, "abc" as high-byte-first pairs
  EXPECT_EQ(Bytes(f), expect);
}

TEST(BSpriteFormat, ZeroReferenceCountEndsTheFrameSection) {
  // After R = 0 the next two bytes are the key-frame-reference count.
  const std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, 0, 0,  // M = 0
                                      0, 0,                    // R = 0
                                      0, 0,                    // F = 0
                                      2, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // A = 2, both empty
                                      0};                      // T = 0
  bsprite::File f;
  ASSERT_TRUE(bsprite::Parse(bytes.data(), bytes.size(), &f, "zero refs"));
  EXPECT_EQ(f.animations.size(), 2u);
  EXPECT_TRUE(f.keyFrames.empty());

  // K = 0 ends it too, with no bounds records: F and A follow at once.
  const std::vector<uint8_t> noFrames = {0, 0, 0, 0, 0, 0, 1, 0,        // M = 1
                                         0, 0, 0, 0, 0, 0, 1, 0, 1, 0,  // module
                                         1, 0, 0, 0, 0, 0, 0, 0, 0,     // R = 1, reference
                                         1, 0, 0, 0, 0, 0, 2, 0, 2, 0,  // H = 1, rectangle
                                         0, 0,                          // K = 0
                                         0, 0,                          // F = 0
                                         1, 0, 0, 0, 0, 0,              // A = 1, empty
                                         1, 1, 0, 'p'};                 // T = 1, "p"
  ASSERT_TRUE(bsprite::Parse(noFrames.data(), noFrames.size(), &f, "zero frames"));
  EXPECT_TRUE(f.keyFrames.empty());
  EXPECT_EQ(f.hitRects.size(), 1u);
  EXPECT_EQ(f.animations.size(), 1u);
  EXPECT_EQ(f.textures, (std::vector<std::string>{"p"}));
}

TEST(BSpriteFormat, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> bytes = Bytes(SampleFile());
  lbtest::ScopedLogMute mute;
  for (size_t n = 0; n < bytes.size(); ++n) {
    bsprite::File f = SampleFile();
    EXPECT_FALSE(bsprite::Parse(bytes.data(), n, &f, "cut")) << "length " << n;
    EXPECT_EQ(f, bsprite::File()) << "length " << n;
  }
  // Bytes after the texture section are not read.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0xAA);
  bsprite::File f;
  EXPECT_TRUE(bsprite::Parse(longer.data(), longer.size(), &f, "tail"));
}

TEST(BSpriteFormat, InconsistentFilesAreRejected) {
  struct Case {
    const char* what;
    void (*spoil)(bsprite::File*);
  };
  const Case cases[] = {
      {"texture index past the pages", [](bsprite::File* f) { f->modules[1].texture = 2; }},
      {"module index past the modules", [](bsprite::File* f) { f->moduleRefs[2].module = 2; }},
      {"reference range past R", [](bsprite::File* f) { f->keyFrames[1].refCount = 2; }},
      {"overlapping reference ranges", [](bsprite::File* f) { f->keyFrames[1].firstRef = 1; }},
      {"more hit rectangles than H", [](bsprite::File* f) { f->keyFrames[1].hitCount = 3; }},
      {"key-frame index past K", [](bsprite::File* f) { f->frameRefs[3].keyFrame = 2; }},
      {"animation range past F", [](bsprite::File* f) { f->animations[1].refCount = 2; }},
      {"overlapping animation ranges", [](bsprite::File* f) { f->animations[1].firstRef = 2; }},
      {"name leaving its folder", [](bsprite::File* f) { f->textures[0] = "../../etc/x"; }},
      {"absolute name", [](bsprite::File* f) { f->textures[0] = "/tmp/x"; }},
      {"name of 128 characters", [](bsprite::File* f) { f->textures[0] = std::string(128, 'a'); }},
  };
  lbtest::ScopedLogMute mute;
  for (const Case& c : cases) {
    bsprite::File bad = SampleFile();
    c.spoil(&bad);
    std::vector<uint8_t> none;
    EXPECT_FALSE(bsprite::Write(bad, &none)) << c.what;
    EXPECT_TRUE(none.empty()) << c.what;
  }
  // The reader applies the same checks to bytes on disk.
  std::vector<uint8_t> bytes = Bytes(SampleFile());
  bytes[9] = 5;  // module 0's texture index -> 5 of 2
  bsprite::File f;
  EXPECT_FALSE(bsprite::Parse(bytes.data(), bytes.size(), &f, "bad texture"));
  std::string why;
  bsprite::File longest = SampleFile();
  longest.textures[0] = std::string(127, 'a');
  EXPECT_TRUE(bsprite::Validate(longest, &why)) << why;
}

}  // namespace
