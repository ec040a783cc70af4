// The push service's frames: a 10-byte outer header (two fixed bytes, a
// small random value, the frame's length), a 7-byte command header (the
// command number and a result code), then one message's Wex bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class HVWex {
 public:
  static constexpr size_t kHeaderSize = 17;
  // Replies are gathered up to their length field; nothing the service
  // sends is anywhere near this, so a larger claim is a broken peer.
  static constexpr size_t kMaxReply = 64 * 1024;

  // The request frame of `body` under `cmd`; logs "package Size is %d".
  static std::vector<uint8_t> toFullWexData(const std::vector<uint8_t>& body, uint8_t cmd);
  // The body of a successful reply (maybe empty); nil for a failure code, a
  // reply shorter than both headers, or a wrong magic.
  static std::optional<std::vector<uint8_t>> fromFullWexData(const std::vector<uint8_t>& reply);
  // How many bytes the reply starting with `head` holds: 0 while fewer than
  // the outer header have come, -1 (logged) for a length field below both
  // headers or beyond kMaxReply, or for a wrong magic.
  static int64_t ReplyLength(const std::vector<uint8_t>& head);

  // The random value's source (0 to 4), for tests; null restores the real one.
  static void SetRandomForTesting(std::function<uint32_t()> random);
};
