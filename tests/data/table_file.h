// Builds table files byte by byte, so tests can make sound and broken ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lbtest {

inline void PutI32(std::string& b, size_t at, int32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void PutU16(std::string& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void PutText(std::string& b, size_t at, const std::string& t) {
  if (b.size() < at + t.size()) b.resize(at + t.size());
  std::memcpy(&b[at], t.data(), t.size());
}

struct TableFile {
  int32_t version = 6;
  int32_t unit = 0;
  int32_t count = -1;        // -1: the number of rows given
  int32_t dataOffset = 140;  // versions 6 and 7
  int32_t buff = 0;          // version 7
  std::string name = "table";
  std::vector<std::string> rows;  // each padded or cut to `unit`
  std::string trailing;           // bytes after the rows

  static int32_t HeadLength(int32_t v, int32_t offset) {
    return v <= 3 ? 56 : v == 4 ? 96 : v == 5 ? 132 : offset;
  }

  std::string Bytes() const {
    const int32_t head = HeadLength(version, dataOffset);
    std::string b(static_cast<size_t>(head > 140 ? head : (version >= 6 ? head : head)), '\0');
    PutI32(b, 0, 0x5345534D);
    PutI32(b, 4, version);
    PutI32(b, 8, unit);
    PutI32(b, 12, count < 0 ? static_cast<int32_t>(rows.size()) : count);
    PutText(b, 16, name);
    if (version >= 6) PutI32(b, 132, dataOffset);
    if (version >= 7) PutI32(b, 136, buff);
    b.resize(static_cast<size_t>(head));
    for (const std::string& r : rows) {
      std::string row = r;
      row.resize(static_cast<size_t>(unit), '\0');
      b += row;
    }
    return b + trailing;
  }
};

// A row of `size` zero bytes.
inline std::string Row(size_t size) { return std::string(size, '\0'); }

}  // namespace lbtest
