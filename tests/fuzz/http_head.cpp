// Any bytes as the head of a download's answer, cut into lines the way
// libcurl hands them over, through the reader that checks lengths, ranges
// and the suggested file name; the first byte chooses the range asked for
// and the cap. A head it accepts must hold what it promised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/http_head.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int64_t rangeFrom = choice & 1 ? -1 : (choice >> 1) & 7;
  const uint64_t cap = choice & 0x80 ? 1000 : uint64_t{64} << 20;
  lb::http::HeadReader head(rangeFrom, cap);
  size_t at = 0;
  bool ok = true;
  while (at < text.size() && ok) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    ok = head.Line(text.substr(at, end - at));
    at = end;
  }
  if (ok && head.Final()) {
    if (head.Length() >= 0 && static_cast<uint64_t>(head.Length()) > cap) __builtin_trap();
    if (head.Status() == 206 && rangeFrom < 0) __builtin_trap();
  }
  // The value readers on their own, over the whole text.
  int64_t length = 0;
  if (lb::http::ParseContentLength(text, &length) && length < 0) __builtin_trap();
  lb::http::ContentRange range;
  if (lb::http::ParseContentRange(text, &range) &&
      (range.first < 0 || range.last < range.first || (range.total >= 0 && range.last >= range.total)))
    __builtin_trap();
  (void)lb::http::DispositionFileName(text);
  return 0;
}
