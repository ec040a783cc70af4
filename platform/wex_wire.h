// The Wex tag encoding's bytes, shared by every Wex codec (the push
// service's streams, the analytics uploads): field heads and integers.
//
// A field starts with a head: the low 4 bits are the type (0-13), the high
// 4 bits the tag when it is below 15; tags 15-255 take a second byte after
// 0xF0 | type. Integers are big-endian two's complement in the shortest of
// 1, 2, 4 or 8 bytes, and 0 is a bare head of its own type. The codecs
// differ above this layer (map order, skipping lower tags, limits), so only
// what they must agree on byte for byte lives here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lb::wex {

enum Type : int {
  kInt1 = 0,
  kInt2 = 1,
  kInt4 = 2,
  kInt8 = 3,
  kFloat = 4,
  kDouble = 5,
  kString1 = 6,
  kString4 = 7,
  kMap = 8,
  kList = 9,
  kStructBegin = 10,
  kStructEnd = 11,
  kZero = 12,
  kBytes = 13,
};

// The longest string either codec accepts: 100 MiB.
constexpr uint32_t kMaxStringBytes = 104857600;
// Strings below this many bytes take the 1-byte length.
constexpr size_t kShortStringLimit = 256;

void AppendHead(std::vector<uint8_t>& out, int tag, int type);
// Big-endian, the low `width` bytes of `v`.
void AppendBE(std::vector<uint8_t>& out, uint64_t v, size_t width);
// An integer field in its shortest form.
void AppendInt(std::vector<uint8_t>& out, int64_t v, int tag);
void AppendFloat(std::vector<uint8_t>& out, float v, int tag);
void AppendDouble(std::vector<uint8_t>& out, double v, int tag);
// The head and length of a string field of `length` bytes (type 6 or 7);
// the caller appends the bytes.
void AppendStringHead(std::vector<uint8_t>& out, size_t length, int tag);

// The type whose payload holds `v` in the shortest form (kZero for 0).
int IntTypeFor(int64_t v);
// Payload bytes of an integer type (0-3, 12): 1, 2, 4, 8, 0; -1 otherwise.
int IntWidth(int type);

struct Head {
  int type = 0;
  int tag = 0;
  size_t size = 0;  // 1, or 2 for the long-tag form
};
// Decodes the head at `p` (`n` bytes available). False when the bytes end
// before the head does.
bool DecodeHead(const uint8_t* p, size_t n, Head* head);
// Big-endian signed value of `width` bytes (1, 2, 4, 8), sign-extended.
int64_t LoadSignedBE(const uint8_t* p, size_t width);
uint64_t LoadBE(const uint8_t* p, size_t width);
float LoadFloatBE(const uint8_t* p);
double LoadDoubleBE(const uint8_t* p);

}  // namespace lb::wex
