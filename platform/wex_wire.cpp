/*
 * Writes and reads the byte forms of Wex field heads and numbers. The Append functions grow the
 * caller's vector, head first and then the payload, high byte first; the Load functions turn such
 * payloads back into values. DecodeHead checks how many bytes it has, but the Load functions take
 * no length, so their caller must first make sure the whole payload is there.
 */
#include "platform/wex_wire.h"

#include <cstring>

namespace lb::wex {

void AppendHead(std::vector<uint8_t>& out, int tag, int type) {
  const uint8_t low = static_cast<uint8_t>(type & 0x0F);
  // Tag 15 already takes the long form, because 15 in the high bits marks it: tag 3 with type 1
  // gives 0x31, tag 20 gives 0xF1 0x14.
  if (tag >= 0 && tag < 15) {
    out.push_back(static_cast<uint8_t>((tag << 4) | low));
  } else {
    out.push_back(static_cast<uint8_t>(0xF0 | low));
    out.push_back(static_cast<uint8_t>(tag));
  }
}

void AppendBE(std::vector<uint8_t>& out, uint64_t v, size_t width) {
  for (size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int IntTypeFor(int64_t v) {
  if (v == 0) return kZero;
  if (v >= -128 && v <= 127) return kInt1;
  if (v >= -32768 && v <= 32767) return kInt2;
  if (v >= INT32_MIN && v <= INT32_MAX) return kInt4;
  return kInt8;
}

int IntWidth(int type) {
  switch (type) {
    case kInt1: return 1;
    case kInt2: return 2;
    case kInt4: return 4;
    case kInt8: return 8;
    case kZero: return 0;
    default: return -1;
  }
}

void AppendInt(std::vector<uint8_t>& out, int64_t v, int tag) {
  const int type = IntTypeFor(v);
  AppendHead(out, tag, type);
  // The cast keeps the two's complement bits, so the low bytes are right for negatives too. Zero
  // has width 0 and adds nothing; 300 with tag 2 becomes 0x21 0x01 0x2C.
  AppendBE(out, static_cast<uint64_t>(v), static_cast<size_t>(IntWidth(type)));
}

void AppendFloat(std::vector<uint8_t>& out, float v, int tag) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendHead(out, tag, kFloat);
  AppendBE(out, bits, 4);
}

void AppendDouble(std::vector<uint8_t>& out, double v, int tag) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendHead(out, tag, kDouble);
  AppendBE(out, bits, 8);
}

void AppendStringHead(std::vector<uint8_t>& out, size_t length, int tag) {
  if (length < kShortStringLimit) {
    AppendHead(out, tag, kString1);
    out.push_back(static_cast<uint8_t>(length));
  } else {
    AppendHead(out, tag, kString4);
    AppendBE(out, length, 4);
  }
}

bool DecodeHead(const uint8_t* p, size_t n, Head* head) {
  if (n < 1) return false;
  head->type = p[0] & 0x0F;
  head->tag = p[0] >> 4;
  head->size = 1;
  if (head->tag == 15) {
    // The head is partly filled by now, so its fields count only when the result is true.
    if (n < 2) return false;
    head->tag = p[1];
    head->size = 2;
  }
  return true;
}

uint64_t LoadBE(const uint8_t* p, size_t width) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

int64_t LoadSignedBE(const uint8_t* p, size_t width) {
  const uint64_t v = LoadBE(p, width);
  if (width >= 8) return static_cast<int64_t>(v);
  // Moves the value's sign bit to bit 63, so that shifting back copies it down: 0xFE with width 1
  // shifts by 56 and gives -2. Width 0 must not come here, since a shift by 64 is undefined.
  const unsigned shift = static_cast<unsigned>(64 - 8 * width);
  return static_cast<int64_t>(v << shift) >> shift;
}

float LoadFloatBE(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(LoadBE(p, 4));
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double LoadDoubleBE(const uint8_t* p) {
  const uint64_t bits = LoadBE(p, 8);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace lb::wex
