// Builds expected wire bytes by hand, independently of the codec engine.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nettest {

class Wire {
 public:
  Wire& u8(uint32_t v) { b_.push_back(static_cast<uint8_t>(v)); return *this; }
  Wire& u16(uint32_t v) { return u8(v >> 8).u8(v); }
  Wire& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  // Wire text: u32 length with the NUL, the characters, the NUL.
  Wire& str(const std::string& s) {
    u32(static_cast<uint32_t>(s.size() + 1));
    b_.insert(b_.end(), s.begin(), s.end());
    return u8(0);
  }
  Wire& raw(const void* p, size_t n) {
    auto* c = static_cast<const uint8_t*>(p);
    b_.insert(b_.end(), c, c + n);
    return *this;
  }
  Wire& zeros(size_t n) { b_.insert(b_.end(), n, 0); return *this; }
  Wire& append(const Wire& o) { return raw(o.b_.data(), o.b_.size()); }
  // A message head: version, three zero words around id and hash,
  // bodyLength, no extra bytes, platform, open id and open key.
  Wire& head(uint16_t version, uint32_t msgId, uint32_t hash, uint32_t bodyLength, uint8_t platform,
             const std::string& openId, const std::string& openKey) {
    u16(version).u32(0).u32(0).u32(msgId).u32(hash).u32(0).u32(bodyLength).u8(0).u8(platform);
    return str(openId).str(openKey);
  }
  const std::vector<uint8_t>& bytes() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace nettest
