// Grows a vector without value-initialising the new elements: a decoder
// writes every pixel of its buffer, so zero-filling it first only costs
// time. The engine's decode buffers use it too (engine/pixel_buffer.h).
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace lb {

template <typename T>
struct UninitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitAllocator<U>;
  };
  UninitAllocator() = default;
  template <typename U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace lb
