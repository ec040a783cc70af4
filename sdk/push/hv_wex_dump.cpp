/*
 * Turns a serialized Wex body into indented text in one pass from front to back. The methods share
 * the cursor at_: Fields loops over fields, Field prints one and recurses into lists, maps and
 * structs, and the small readers compare what they need with the bytes left before they load it.
 * The first failure appends an error line and its false travels up through the recursion, so the
 * text printed before it stays.
 */
#include "sdk/push/hv_wex_dump.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/log_text.h"
#include "platform/wex_wire.h"

namespace wex = lb::wex;

namespace {

// Bounds the recursion between Field and Fields, and so the stack that a nested body can use. A
// field at depth 32 still prints; one at depth 33 ends the dump.
constexpr int kMaxDepth = 32;

class Dumper {
 public:
  Dumper(const uint8_t* data, size_t size, std::string* out) : p_(data), size_(size), out_(out) {}

  // Fields until the end of the body (depth 0) or of a nested message.
  bool Fields(int depth) {
    while (at_ < size_) {
      // This head is only peeked at: at_ stays put unless it is a struct end, because Field
      // decodes the same head again and steps past it itself.
      wex::Head head;
      if (!wex::DecodeHead(p_ + at_, size_ - at_, &head)) return Fail("head cut short");
      if (head.type == wex::kStructEnd) {
        if (depth == 0) return Fail("struct end outside a struct");
        at_ += head.size;
        return true;
      }
      if (!Field(depth)) return false;
    }
    if (depth > 0) return Fail("struct without its end");
    return true;
  }

 private:
  bool Fail(const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "error: %s at byte %zu\n", what, at_);
    *out_ += line;
    return false;
  }

  void Line(int depth, const wex::Head& head, const std::string& what) {
    char lead[48];
    std::snprintf(lead, sizeof lead, "tag %d ", head.tag);
    *out_ += std::string(static_cast<size_t>(depth) * 2, ' ') + lead + what + "\n";
  }

  // Comparing n with the bytes left, instead of adding it to at_, keeps a huge n from wrapping
  // round. The subtraction relies on at_ not exceeding size_.
  bool Need(size_t n) { return n <= size_ - at_ || Fail("field runs past the end"); }

  bool Int(int64_t* v, int type) {
    const int width = wex::IntWidth(type);
    if (width < 0) return Fail("count is not an integer");
    if (!Need(static_cast<size_t>(width))) return false;
    *v = width ? wex::LoadSignedBE(p_ + at_, static_cast<size_t>(width)) : 0;
    at_ += static_cast<size_t>(width);
    return true;
  }

  // An integer field with tag 0 (counts and lengths).
  bool Count(int64_t* v) {
    wex::Head head;
    if (at_ >= size_ || !wex::DecodeHead(p_ + at_, size_ - at_, &head)) return Fail("count missing");
    at_ += head.size;
    if (!Int(v, head.type)) return false;
    // Callers convert the result to an unsigned type, where -1 would become an enormous length, so
    // negatives have to stop here.
    if (*v < 0) return Fail("negative count");
    return true;
  }

  bool Field(int depth) {
    if (depth > kMaxDepth) return Fail("nested deeper than 32");
    wex::Head head;
    if (!wex::DecodeHead(p_ + at_, size_ - at_, &head)) return Fail("head cut short");
    at_ += head.size;
    char text[64];
    switch (head.type) {
      case wex::kInt1:
      case wex::kInt2:
      case wex::kInt4:
      case wex::kInt8:
      case wex::kZero: {
        int64_t v;
        if (!Int(&v, head.type)) return false;
        // The shift relies on the integer types being numbered 0 to 3 by width: type 2 gives 8 <<
        // 2 = 32 and prints as int32.
        if (head.type == wex::kZero) std::snprintf(text, sizeof text, "zero: 0");
        else std::snprintf(text, sizeof text, "int%d: %" PRId64, 8 << head.type, v);
        Line(depth, head, text);
        return true;
      }
      case wex::kFloat:
      case wex::kDouble: {
        const size_t width = head.type == wex::kFloat ? 4 : 8;
        if (!Need(width)) return false;
        const double v = width == 4 ? wex::LoadFloatBE(p_ + at_) : wex::LoadDoubleBE(p_ + at_);
        at_ += width;
        // Seventeen significant digits identify a double exactly. A float is widened first, so one
        // holding 0.1 prints as 0.10000000149011612.
        std::snprintf(text, sizeof text, "%s: %.17g", width == 4 ? "float" : "double", v);
        Line(depth, head, text);
        return true;
      }
      case wex::kString1:
      case wex::kString4: {
        const size_t lengthBytes = head.type == wex::kString1 ? 1 : 4;
        if (!Need(lengthBytes)) return false;
        const uint64_t length = wex::LoadBE(p_ + at_, lengthBytes);
        at_ += lengthBytes;
        if (length > wex::kMaxStringBytes) return Fail("string longer than 100 MiB");
        if (!Need(length)) return false;
        const std::string_view bytes(reinterpret_cast<const char*>(p_ + at_), length);
        at_ += length;
        std::snprintf(text, sizeof text, "string(%" PRIu64 "): \"", length);
        Line(depth, head, text + lb::EscapeLogText(bytes, '"') + "\"");
        return true;
      }
      case wex::kBytes: {
        // A byte block has its own element head, then a count field, then the raw bytes without
        // heads. Count has already refused negatives when the length is cast for Need.
        wex::Head inner;
        if (at_ >= size_ || !wex::DecodeHead(p_ + at_, size_ - at_, &inner)) return Fail("byte list cut short");
        if (inner.type != wex::kInt1 || inner.tag != 0) return Fail("byte list inner head is not type 0");
        at_ += inner.size;
        int64_t length;
        if (!Count(&length) || !Need(static_cast<size_t>(length))) return false;
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (int64_t i = 0; i < length; ++i) {
          hex += kHex[p_[at_ + i] >> 4];
          hex += kHex[p_[at_ + i] & 15];
        }
        at_ += static_cast<size_t>(length);
        std::snprintf(text, sizeof text, "bytes(%" PRId64 "): ", length);
        Line(depth, head, text + hex);
        return true;
      }
      case wex::kList:
      case wex::kMap: {
        const bool list = head.type == wex::kList;
        int64_t count;
        if (!Count(&count)) return false;
        // Each element starts with a head, so a count above the bytes left cannot be met. Checking
        // before the doubling below also keeps count * 2 from overflowing; a map that passes here
        // may still run out in the loop.
        if (static_cast<uint64_t>(count) > size_ - at_) return Fail("count beyond the body");
        std::snprintf(text, sizeof text, "%s(%" PRId64 ") %s", list ? "list" : "map", count, list ? "[" : "{");
        Line(depth, head, text);
        const int64_t fields = list ? count : count * 2;
        for (int64_t i = 0; i < fields; ++i) {
          if (at_ >= size_) return Fail("list or map cut short");
          if (!Field(depth + 1)) return false;
        }
        *out_ += std::string(static_cast<size_t>(depth) * 2, ' ') + (list ? "]\n" : "}\n");
        return true;
      }
      case wex::kStructBegin: {
        Line(depth, head, "struct {");
        if (!Fields(depth + 1)) return false;
        *out_ += std::string(static_cast<size_t>(depth) * 2, ' ') + "}\n";
        return true;
      }
      default:
        // Steps back over the head so that the reported offset is where the unknown field starts.
        // A struct end standing in place of a list or map element also lands here, since only
        // Fields accepts one.
        at_ -= head.size;
        std::snprintf(text, sizeof text, "unknown type %d", head.type);
        return Fail(text);
    }
  }

  const uint8_t* p_;
  size_t size_;
  size_t at_ = 0;
  std::string* out_;
};

}  // namespace

// The dump is appended to whatever *text already holds, and text must not be null. An empty body
// adds nothing and gives true.
bool HVWexDump(const uint8_t* data, size_t size, std::string* text) {
  Dumper dumper(data, size, text);
  return dumper.Fields(0);
}
