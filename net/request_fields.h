// Copies into the fixed members of a request. A text goes into an N-byte
// member as at most N - 1 bytes (the codec ends it at the last byte) and
// the rest is zeroed; a raw block takes at most N bytes. Nothing is read
// past the source's own length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/log.h"

namespace GamePlay {

inline void CopyText(char* dst, size_t size, const char* src, long length) {
  std::memset(dst, 0, size);
  if (src == nullptr || length <= 0 || size == 0) return;
  std::memcpy(dst, src, std::min(static_cast<size_t>(length), size - 1));
}

// A fixed text member of a decoded body: up to its terminator, never past
// the member (a peer may fill it to the last byte).
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void CopyText(char (&dst)[N], const char* src, long length) {
  CopyText(dst, N, src, length);
}

// A zero-terminated source, read no further than the member can hold.
template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
  CopyText(dst, N, src, src ? static_cast<long>(strnlen(src, N)) : 0);
}

template <size_t N>
void CopyText(char (&dst)[N], const std::string& src) {
  CopyText(dst, N, src.data(), static_cast<long>(src.size()));
}

template <size_t N>
void CopyBytes(uint8_t (&dst)[N], const std::string& src) {
  std::memset(dst, 0, N);
  std::memcpy(dst, src.data(), std::min(src.size(), N));
}

// The play requests have room for N item ids. A larger count is kept as
// asked, so the codec refuses the request instead of sending a cut
// selection; the copy never passes the room.
template <size_t N>
void FillPlayItems(uint16_t& count, uint16_t (&ids)[N], int asked, std::span<const uint16_t> selected,
                   const char* who) {
  count = static_cast<uint16_t>(std::max(asked, 0));
  if (asked > static_cast<int>(N)) LB_LOG("%s: %d items selected, at most %zu can be sent", who, asked, N);
  std::copy_n(selected.begin(), std::min({static_cast<size_t>(count), N, selected.size()}), ids);
}

}  // namespace GamePlay
