/*
 * Checks the length helper of the stream base class on an in-memory stream, then the file class on
 * a ten-byte temporary file: its mode strings, seek origins, reads and failures.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/stream.h"
#include "support/temp_dir.h"

namespace {

// A stream over a string, to check the base class's length helper.
class StringStream : public ::Stream {
 public:
  explicit StringStream(std::string s) : data_(std::move(s)) {}
  int Read(void* buf, int n) override {
    // Cuts a read near the end down to the bytes left, so the caller gets a short count.
    n = std::min<int>(n, static_cast<int>(data_.size()) - pos_);
    std::memcpy(buf, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  int Write(const void*, int) override { return 0; }
  int Seek(int off, int whence) override {
    // Origin 0 counts from the start, 1 from the current position and anything else from the end.
    pos_ = (whence == 0 ? 0 : whence == 1 ? pos_ : static_cast<int>(data_.size())) + off;
    return 0;
  }
  int Tell() override { return pos_; }

 private:
  std::string data_;
  int pos_ = 0;
};

TEST(Stream, LengthKeepsThePosition) {
  StringStream s("hello world");
  char b[4];
  // Moves off the start first, since a length helper that forgot to seek back would go unnoticed
  // at position 0.
  s.Read(b, 4);
  EXPECT_EQ(s.GetLength(), 11);
  EXPECT_EQ(s.Tell(), 4);
}

TEST(File, ModesAndSeekOrigins) {
  struct Case {
    int flags;
    const char* mode;
  };
  for (const Case c : {Case{9, "rb"}, Case{3, "rw"}, Case{1, "r"}, Case{2 | 8, "wb"}, Case{4, "a"}})
    EXPECT_EQ(ZRGL::File::ModeString(c.flags), c.mode) << c.flags;

  lbtest::TempDir dir;
  const std::string path = dir.Write("f.bin", "0123456789");
  ZRGL::File f;
  EXPECT_EQ(f.Seek(0, 1), 0) << "no file open";
  ASSERT_EQ(f.Open(path, 9), 1);
  EXPECT_EQ(f.Seek(0, ZRGL::File::kFromEnd), 0);
  EXPECT_EQ(f.Tell(), 10);
  EXPECT_EQ(f.Seek(3, ZRGL::File::kFromStart), 0);
  // 3 from the start plus 2 lands on 5, which leaves 5 of the 10 bytes and makes '5' the next one
  // read.
  EXPECT_EQ(f.Seek(2, ZRGL::File::kFromCurrent), 0);
  EXPECT_EQ(f.Remaining(), 5u);
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, '5');
  EXPECT_NE(f.Seek(0, 7), 0) << "unknown origin";
  EXPECT_FALSE(f.Skip(5)) << "only 4 bytes remain";
  // A failed open also leaves the object closed, although it held an open file before.
  EXPECT_EQ(f.Open(dir.path() + "/missing", 9), 0);
  EXPECT_FALSE(f.IsOpen());
}

}  // namespace
