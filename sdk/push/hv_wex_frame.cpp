/*
 * Wraps a message body in the 17 header bytes of a push request and takes them off a reply again.
 * A receiver passes what it has gathered to ReplyLength until that gives a size, then hands the
 * whole reply to fromFullWexData. The only state is the source of the random header byte.
 */
#include "sdk/push/hv_wex_frame.h"

#include <random>

#include "platform/log.h"

namespace {

std::function<uint32_t()>& RandomOverride() {
  static std::function<uint32_t()> random;
  return random;
}

uint32_t RandomValue() {
  if (RandomOverride()) return RandomOverride()() % 5;
  // One engine per thread, so threads building frames at once need no lock for it.
  static thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<uint32_t>(0, 4)(engine);
}

uint32_t BigEndian32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would
  // overflow when shifted by 24.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

void HVWex::SetRandomForTesting(std::function<uint32_t()> random) { RandomOverride() = std::move(random); }

std::vector<uint8_t> HVWex::toFullWexData(const std::vector<uint8_t>& body, uint8_t cmd) {
  // The length field has room for 32 bits, but the service reads 16: a
  // larger frame says its length modulo 65536.
  const uint32_t length = static_cast<uint32_t>(kHeaderSize + body.size()) & 0xFFFFu;
  std::vector<uint8_t> frame;
  frame.reserve(kHeaderSize + body.size());
  const uint32_t r = RandomValue();
  // Offsets matter to the readers below: the length fills bytes 6 to 9, the command is byte 15 and
  // the result code byte 16. A 100-byte body gives length 117, written 00 00 00 75.
  frame.insert(frame.end(), {0x50, 0x0A, static_cast<uint8_t>(r), 0, 0, 0});
  frame.insert(frame.end(), {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                             static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  frame.insert(frame.end(), {0, 0, 0, 0, 1, static_cast<uint8_t>(cmd & 0x7F), 0});
  frame.insert(frame.end(), body.begin(), body.end());
  LB_LOG("[hvpush]package Size is %d", static_cast<int>(length));
  return frame;
}

int64_t HVWex::ReplyLength(const std::vector<uint8_t>& head) {
  // Zero asks for more input and is not an error; ten bytes are just enough to read the length
  // field.
  if (head.size() < 10) return 0;
  if (head[0] != 0x50 || head[1] != 0x0A) {
    LB_LOG("[hvpush error]reply begins %02X %02X, not a push frame", head[0], head[1]);
    return -1;
  }
  const uint32_t length = BigEndian32(head.data() + 6);
  if (length < kHeaderSize || length > kMaxReply) {
    LB_LOG("[hvpush error]reply length %u refused", length);
    return -1;
  }
  return length;
}

std::optional<std::vector<uint8_t>> HVWex::fromFullWexData(const std::vector<uint8_t>& reply) {
  if (reply.size() < kHeaderSize) {
    LB_LOG("[hvpush error]reply of %zu bytes is shorter than its headers", reply.size());
    return std::nullopt;
  }
  if (reply[0] != 0x50 || reply[1] != 0x0A) {
    LB_LOG("[hvpush error]reply begins %02X %02X, not a push frame", reply[0], reply[1]);
    return std::nullopt;
  }
  const int code = reply[16];
  if (code != 0) {
    LB_LOG("[hvpush warning!]rspCode is %d", code);
    return std::nullopt;
  }
  LB_LOG("[hvpush success]rspCode is 0");
  // The length field is not consulted here: everything after the headers becomes the body, so the
  // caller passes exactly one reply. A reply of 17 bytes gives an empty body, which is distinct
  // from nullopt.
  return std::vector<uint8_t>(reply.begin() + kHeaderSize, reply.end());
}
