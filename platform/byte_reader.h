// Little-endian bytes of the game's own files (tables, charts, sprite
// containers, image headers): one bounded reader and its writer.
//
// Every read of the reader is checked against the range. The first read
// that does not fit fails the reader: it returns 0 (and every later read
// returns 0 too), so a decoder may read a whole section and check ok()
// once. Reads "At" an offset leave the position alone and fail the reader
// the same way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace lb {

// Unsigned little-endian value of `width` bytes (1 to 8) at `p`. The caller
// has bounded the bytes; decoders use ByteReader.
inline uint64_t LoadLE(const uint8_t* p, size_t width) {
  // Table loaders read millions of these; the common widths load in one go.
  if constexpr (std::endian::native == std::endian::little) {
    auto load = [p](auto v) -> uint64_t {
      std::memcpy(&v, p, sizeof v);
      return v;
    };
    switch (width) {
      case 2: return load(uint16_t{});
      case 4: return load(uint32_t{});
      case 8: return load(uint64_t{});
      default: break;
    }
  }
  uint64_t v = 0;
  for (size_t i = width; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// The low `width` bytes (1 to 8) of `v` at `p`, little-endian.
inline void StoreLE(uint8_t* p, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

class ByteReader {
 public:
  ByteReader(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

  bool ok() const { return ok_; }
  size_t size() const { return size_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return ok_ ? size_ - pos_ : 0; }

  // True when `n` more bytes can be read; otherwise the reader fails.
  bool Has(size_t n) {
    if (ok_ && n > size_ - pos_) ok_ = false;
    return ok_;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }
  // The next `n` bytes in place, or null (the reader fails) when fewer
  // remain.
  const uint8_t* Take(size_t n) {
    if (!Has(n)) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Copy(void* out, size_t n) {
    const uint8_t* p = Take(n);
    if (p && n) std::memcpy(out, p, n);
    return p != nullptr;
  }

  // An integer of `width` bytes (1 to 8), zero-extended.
  uint64_t UInt(size_t width) {
    const uint8_t* p = Take(width);
    return p ? LoadLE(p, width) : 0;
  }
  template <class T>
  T Get() {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    const uint64_t bits = UInt(sizeof(T));
    return FromBits<T>(bits);
  }
  uint8_t U8() { return Get<uint8_t>(); }
  int8_t I8() { return Get<int8_t>(); }
  uint16_t U16() { return Get<uint16_t>(); }
  int16_t I16() { return Get<int16_t>(); }
  uint32_t U32() { return Get<uint32_t>(); }
  int32_t I32() { return Get<int32_t>(); }
  uint64_t U64() { return Get<uint64_t>(); }
  double F64() { return Get<double>(); }

  // The same at `offset` from the start of the range.
  uint64_t UIntAt(size_t offset, size_t width) {
    if (ok_ && (offset > size_ || width > size_ - offset)) ok_ = false;
    return ok_ ? LoadLE(data_ + offset, width) : 0;
  }
  template <class T>
  T GetAt(size_t offset) {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    return FromBits<T>(UIntAt(offset, sizeof(T)));
  }
  uint16_t U16At(size_t offset) { return GetAt<uint16_t>(offset); }
  uint32_t U32At(size_t offset) { return GetAt<uint32_t>(offset); }
  int32_t I32At(size_t offset) { return GetAt<int32_t>(offset); }

 private:
  template <class T>
  static T FromBits(uint64_t bits) {
    if constexpr (std::is_floating_point_v<T>) {
      static_assert(sizeof(T) == 8 || sizeof(T) == 4);
      using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
      const U u = static_cast<U>(bits);
      T v;
      std::memcpy(&v, &u, sizeof v);
      return v;
    } else {
      // Two's complement: the value's bits, whatever the signedness.
      return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends little-endian values, the reader's counterpart for the tools and
// tests that make files.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>* out) : out_(out) {}
  void UInt(uint64_t v, size_t width) {
    const size_t at = out_->size();
    out_->resize(at + width);
    StoreLE(out_->data() + at, v, width);
  }
  template <class T>
  void Put(T v) {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    if constexpr (std::is_floating_point_v<T>) {
      using U = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
      U u;
      std::memcpy(&u, &v, sizeof u);
      UInt(u, sizeof u);
    } else {
      UInt(static_cast<std::make_unsigned_t<T>>(v), sizeof(T));
    }
  }
  void U8(uint8_t v) { Put(v); }
  void U16(uint16_t v) { Put(v); }
  void I16(int16_t v) { Put(v); }
  void U32(uint32_t v) { Put(v); }
  void I32(int32_t v) { Put(v); }
  void F64(double v) { Put(v); }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_->insert(out_->end(), b, b + n);
  }

 private:
  std::vector<uint8_t>* out_;
};

}  // namespace lb
