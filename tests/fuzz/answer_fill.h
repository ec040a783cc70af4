// Fills a described protocol structure from fuzz bytes read as its wire
// form, and never fails: the description decides the shape, the bytes only
// the values. Integers are big-endian as on the wire (0 past the end); a
// text's length word is held to 1..its member's room, its bytes stop at the
// first NUL; a list's count is held to 0..its limit. A valid wire body
// therefore fills exactly what the codec would unpack from it, so recorded
// answers are seeds as they are, and a mutated one still fills a body the
// codec packs again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/protocol/codec.h"

namespace lbfuzz {

class Filler {
 public:
  Filler(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Struct(const proto::StructDesc& d, void* obj, int version) {
    const int v = proto::ClampVersion(version, d.cut);
    auto* base = static_cast<uint8_t*>(obj);
    for (size_t i = 0; i < d.fieldCount; ++i) {
      const proto::FieldDesc& f = d.fields[i];
      if (!OnWire(f, v)) continue;
      Field(f, base, v);
    }
  }

 private:
  static bool OnWire(const proto::FieldDesc& f, int version) {
    return f.notVersion1 ? version != 1 : version >= f.since;
  }
  static int PassOn(const proto::FieldDesc& f, int version) {
    switch (f.pass) {
      case proto::Pass::Fixed: return f.passVersion;
      case proto::Pass::Min: return std::min<int>(version, f.passVersion);
      default: return version;
    }
  }
  static size_t Width(proto::Kind k) {
    switch (k) {
      case proto::Kind::U8: case proto::Kind::I8: return 1;
      case proto::Kind::U16: case proto::Kind::I16: return 2;
      default: return 4;
    }
  }

  uint32_t Take(size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v = v << 8 | (pos_ < size_ ? data_[pos_++] : 0);
    return v;
  }
  // The value as the member of that kind holds it, widened.
  int64_t Int(proto::Kind k, void* p) {
    const uint32_t wire = Take(Width(k));
    switch (k) {
      case proto::Kind::U8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(wire); return static_cast<uint8_t>(wire);
      case proto::Kind::I8: *static_cast<int8_t*>(p) = static_cast<int8_t>(wire); return static_cast<int8_t>(wire);
      case proto::Kind::U16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(wire); return static_cast<uint16_t>(wire);
      case proto::Kind::I16: *static_cast<int16_t*>(p) = static_cast<int16_t>(wire); return static_cast<int16_t>(wire);
      case proto::Kind::U32: *static_cast<uint32_t*>(p) = wire; return wire;
      default: *static_cast<int32_t*>(p) = static_cast<int32_t>(wire); return static_cast<int32_t>(wire);
    }
  }
  // As on the wire: the length word, then that many bytes (the last the
  // NUL); the member takes the bytes before the first NUL.
  void Text(char* s, size_t capacity) {
    const uint32_t length = std::clamp<uint32_t>(Take(4), 1, static_cast<uint32_t>(capacity));
    size_t n = 0;
    bool ended = false;
    for (uint32_t i = 0; i < length; ++i) {
      const uint8_t c = pos_ < size_ ? data_[pos_++] : 0;
      if (c == 0) ended = true;
      if (!ended && i + 1 < length) s[n++] = static_cast<char>(c);
    }
    s[n] = 0;
  }
  void Item(proto::Kind kind, const proto::FieldDesc& f, void* p, int version) {
    if (kind == proto::Kind::Struct) Struct(f.nested(), p, version);
    else if (kind == proto::Kind::Text) Text(static_cast<char*>(p), f.size);
    else Int(kind, p);
  }
  void Field(const proto::FieldDesc& f, uint8_t* obj, int version) {
    uint8_t* p = obj + f.offset;
    switch (f.kind) {
      case proto::Kind::Text: Text(reinterpret_cast<char*>(p), f.size); return;
      case proto::Kind::Bytes:
        for (uint32_t i = 0; i < f.size; ++i) p[i] = pos_ < size_ ? data_[pos_++] : 0;
        return;
      case proto::Kind::Struct: Struct(f.nested(), p, PassOn(f, version)); return;
      case proto::Kind::Array:
        for (uint32_t i = 0; i < f.size; ++i) Item(f.elem, f, p + size_t{i} * f.elemSize, PassOn(f, version));
        return;
      case proto::Kind::List: {
        uint8_t* countPtr = obj + f.countOffset;
        int64_t count = Int(f.countKind, countPtr);
        if (count < 0 || count > f.limit) {
          count = std::clamp<int64_t>(count, 0, f.limit);
          // The count member keeps the count the list holds.
          const uint32_t held = static_cast<uint32_t>(count);
          switch (Width(f.countKind)) {
            case 1: *countPtr = static_cast<uint8_t>(held); break;
            case 2: { const uint16_t v = static_cast<uint16_t>(held); std::memcpy(countPtr, &v, 2); break; }
            default: std::memcpy(countPtr, &held, 4); break;
          }
        }
        uint8_t* items = static_cast<uint8_t*>(f.ops->prepare(p, static_cast<size_t>(count)));
        for (int64_t i = 0; i < count; ++i) Item(f.elem, f, items + i * f.elemSize, PassOn(f, version));
        return;
      }
      default: Int(f.kind, p); return;
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline void FillFromBytes(const proto::StructDesc& d, void* obj, const uint8_t* data, size_t size, int version) {
  Filler(data, size).Struct(d, obj, version);
}

}  // namespace lbfuzz
