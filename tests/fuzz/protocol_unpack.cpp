// Any bytes, any version, through the whole-message reader. Whatever it
// accepts must pack again at its own version, and that packing must be
// stable: unpacking and packing it once more gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/protocol/message_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageRecord rec;
  proto::UnpackBuffer in{data, 0, size};
  if (UnpackMsg(rec, in) != 0) return 0;

  std::vector<uint8_t> first(size + 64);
  proto::PackBuffer out{first.data(), 0, first.size()};
  if (PackMsg(rec, out, rec.head.version) != 0) std::abort();
  first.resize(out.used);

  MessageRecord again;
  proto::UnpackBuffer in2{first.data(), 0, first.size()};
  if (UnpackMsg(again, in2) != 0 || in2.pos != first.size()) std::abort();
  std::vector<uint8_t> second(first.size() + 64);
  proto::PackBuffer out2{second.data(), 0, second.size()};
  if (PackMsg(again, out2, again.head.version) != 0) std::abort();
  second.resize(out2.used);
  if (first != second) std::abort();
  return 0;
}
