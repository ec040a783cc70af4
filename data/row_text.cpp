#include "data/row_text.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace GamePlay {
namespace {

// Small tables take one small block; large ones settle on blocks big enough
// that a 10,000-row table needs only a handful.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 256 * 1024;

}  // namespace

std::ostream& operator<<(std::ostream& out, const RowText& text) { return out << text.view(); }

void RowTextArena::NewBlock(size_t least) {
  const size_t grown = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
  const size_t size = std::max(grown, least);
  // Not zero-filled: every byte handed out is written first.
  blocks_.push_back({std::unique_ptr<char[]>(new char[size]), size});
  next_ = blocks_.back().bytes.get();
  left_ = size;
}

void RowTextArena::Clear() {
  blocks_.clear();
  next_ = nullptr;
  left_ = 0;
}

size_t RowTextArena::Capacity() const {
  size_t total = 0;
  for (const Block& b : blocks_) total += b.size;
  return total;
}

}  // namespace GamePlay
