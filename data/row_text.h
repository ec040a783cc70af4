// The texts of loaded table rows. A table of 10,000 rows with a few texts
// each would otherwise cost one heap block per text; instead every text of a
// table is copied into a few large blocks that the table's slot owns and
// frees together with the records. A RowText is therefore only valid while
// its row is: it cannot be copied, so a caller that keeps a text past a table
// reload must take it as a std::string.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay {

class RowTextArena;

class RowText {
 public:
  RowText() = default;
  RowText(const RowText&) = delete;
  RowText& operator=(const RowText&) = delete;

  // Always NUL-terminated; "" when the field was empty.
  const char* c_str() const { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(data_, size_); }

  friend bool operator==(const RowText& a, std::string_view b) { return a.view() == b; }
  friend std::strong_ordering operator<=>(const RowText& a, std::string_view b) {
    return a.view().compare(b) <=> 0;
  }

 private:
  friend class RowTextArena;
  const char* data_ = "";
  size_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const RowText& text);

// Grows by blocks that never move, so texts already handed out stay put.
class RowTextArena {
 public:
  RowTextArena() = default;
  RowTextArena(const RowTextArena&) = delete;
  RowTextArena& operator=(const RowTextArena&) = delete;

  // Points `text` at a copy of the `n` bytes at `src`.
  void Assign(RowText& text, const char* src, size_t n) {
    if (n == 0) {
      text.data_ = "";
      text.size_ = 0;
      return;
    }
    if (left_ < n + 1) NewBlock(n + 1);
    std::memcpy(next_, src, n);
    next_[n] = '\0';
    text.data_ = next_;
    text.size_ = n;
    next_ += n + 1;
    left_ -= n + 1;
  }
  // Frees every block; texts assigned from them must be gone first.
  void Clear();
  // Bytes held in blocks (tests and benchmarks).
  size_t Capacity() const;

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size;
  };
  void NewBlock(size_t least);

  std::vector<Block> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

}  // namespace GamePlay
