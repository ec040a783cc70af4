// Fills any described structure from its description: every field that is
// on the wire at a version gets a non-zero value, texts a few characters,
// lists min(limit, 2) items. Used to round-trip every id of the tables and
// to make seed frames, without writing a filler per body.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "net/protocol/codec.h"

namespace nettest {

namespace detail {

inline bool SampleOnWire(const proto::FieldDesc& f, int v) { return f.notVersion1 ? v != 1 : v >= f.since; }

inline int SamplePass(const proto::FieldDesc& f, int v) {
  switch (f.pass) {
    case proto::Pass::Fixed: return f.passVersion;
    case proto::Pass::Min: return std::min<int>(v, f.passVersion);
    default: return v;
  }
}

inline void SampleInt(proto::Kind k, void* p, uint32_t value) {
  switch (k) {
    case proto::Kind::U8: case proto::Kind::I8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(value); break;
    case proto::Kind::U16: case proto::Kind::I16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(value); break;
    default: *static_cast<uint32_t*>(p) = value; break;
  }
}

}  // namespace detail

// `seed` changes with every value so that neighbouring fields differ.
inline void FillSample(const proto::StructDesc& d, void* obj, int version, uint32_t& seed) {
  using proto::Kind;
  const int v = proto::ClampVersion(version, d.cut);
  auto* base = static_cast<uint8_t*>(obj);
  auto text = [&](char* p, size_t capacity) {
    char sample[16];
    std::snprintf(sample, sizeof sample, "t%u", ++seed);
    std::memset(p, 0, capacity);
    std::memcpy(p, sample, std::min<size_t>(std::strlen(sample), capacity - 1));
  };
  auto item = [&](Kind kind, const proto::FieldDesc& f, uint8_t* p, int iv) {
    if (kind == Kind::Struct) FillSample(f.nested(), p, iv, seed);
    else if (kind == Kind::Text) text(reinterpret_cast<char*>(p), f.size);
    else detail::SampleInt(kind, p, (++seed % 250) + 1);
  };
  for (size_t i = 0; i < d.fieldCount; ++i) {
    const proto::FieldDesc& f = d.fields[i];
    if (!detail::SampleOnWire(f, v)) continue;
    uint8_t* p = base + f.offset;
    const int iv = detail::SamplePass(f, v);
    switch (f.kind) {
      case Kind::Text: text(reinterpret_cast<char*>(p), f.size); break;
      case Kind::Bytes:
        for (uint32_t k = 0; k < f.size; ++k) p[k] = static_cast<uint8_t>(++seed);
        break;
      case Kind::Struct: FillSample(f.nested(), p, iv, seed); break;
      case Kind::Array:
        for (uint32_t k = 0; k < f.size; ++k) item(f.elem, f, p + size_t{k} * f.elemSize, iv);
        break;
      case Kind::List: {
        const uint32_t n = std::min<uint32_t>(f.limit, 2);
        detail::SampleInt(f.countKind, base + f.countOffset, n);
        auto* items = static_cast<uint8_t*>(f.ops->prepare(p, n));
        for (uint32_t k = 0; k < n; ++k) item(f.elem, f, items + size_t{k} * f.elemSize, iv);
        break;
      }
      default: detail::SampleInt(f.kind, p, (++seed % 250) + 1); break;
    }
  }
}

}  // namespace nettest
