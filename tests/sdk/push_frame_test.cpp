// Push frames: the request layout, the length field's 16 bits, and which
// replies count as a body, a failure or a broken peer.
#include <gtest/gtest.h>

#include <vector>

#include "sdk/push/hv_wex_frame.h"
#include "support/scoped_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a reply with a 17-byte header: the length in bytes 6 to 9, highest byte first, and the
// result in byte 16. The length is taken as given and not worked out from the body, so tests can
// claim any size.
Bytes Reply(uint32_t length, uint8_t result, Bytes body = {}) {
  Bytes r = {0x50, 0x0A, 0, 0, 0, 0, static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
             static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0, 0, 0, 0, 1, 4, result};
  for (uint8_t b : body) r.push_back(b);
  return r;
}

TEST(PushFrame, RequestLayout) {
  const Bytes body(100, 0xAB);
  // Byte 2 may be anything from 0 to 4, so several frames are built and that byte is left out of
  // the exact comparison.
  for (int i = 0; i < 20; ++i) {
    const Bytes frame = HVWex::toFullWexData(body, 4 | 0x80);
    ASSERT_EQ(frame.size(), 117u);
    EXPECT_EQ(frame[0], 0x50);
    EXPECT_EQ(frame[1], 0x0A);
    EXPECT_LE(frame[2], 4);
    // 0x75 is 117, the header of 17 and the body of 100. The command arrives as plain 4 in byte
    // 15, without the 0x80 passed in.
    EXPECT_EQ(Bytes(frame.begin() + 3, frame.begin() + 17),
              (Bytes{0, 0, 0, 0, 0, 0, 0x75, 0, 0, 0, 0, 1, 4, 0}));
    EXPECT_EQ(Bytes(frame.begin() + 17, frame.end()), body);
  }
  // Over 65535 bytes only the low 16 bits of the length are sent.
  const Bytes big = HVWex::toFullWexData(Bytes(70000, 1), 5);
  const uint32_t sent = (uint32_t{big[6]} << 24) | (uint32_t{big[7]} << 16) | (uint32_t{big[8]} << 8) | big[9];
  // 70017 minus 65536 leaves 4481, far less than the frame's real size.
  EXPECT_EQ(sent, (70000u + 17u) & 0xFFFFu);
}

TEST(PushFrame, Replies) {
  lbtest::ScopedLogMute mute;
  // A reply of just the header is a success with an empty body, which differs from the missing
  // value given for failures.
  EXPECT_EQ(HVWex::fromFullWexData(Reply(17, 0)), Bytes{});
  EXPECT_EQ(HVWex::fromFullWexData(Reply(19, 0, {0x0A, 0x0B})), (Bytes{0x0A, 0x0B}));
  EXPECT_EQ(HVWex::fromFullWexData(Reply(17, 3)), std::nullopt);
  Bytes shortReply = Reply(17, 0);
  // One byte less than the header, so the result byte is missing.
  shortReply.resize(16);
  EXPECT_EQ(HVWex::fromFullWexData(shortReply), std::nullopt);
  Bytes badMagic = Reply(17, 0);
  badMagic[1] = 0x0B;
  EXPECT_EQ(HVWex::fromFullWexData(badMagic), std::nullopt);
}

TEST(PushFrame, ReplyLengthGathersOrRefuses) {
  lbtest::ScopedLogMute mute;
  struct Case {
    Bytes head;
    int64_t want;
  };
  Bytes badMagic = Reply(17, 0);
  badMagic[0] = 0x51;
  // The answer 0 asks for more bytes, -1 refuses the peer, and any other value is the full length
  // to gather. The head alone is enough, so a length of 200 is reported before its body is there.
  // 65536 is the largest length accepted and 17 the smallest.
  const Case cases[] = {
      {Bytes{0x50, 0x0A, 0, 0}, 0},
      {Reply(17, 0), 17},
      {Reply(200, 0), 200},
      {Reply(65536, 0), 65536},
      {Reply(65537, 0), -1},
      {Reply(16, 0), -1},
      {Reply(0, 0), -1},
      {badMagic, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HVWex::ReplyLength(c.head), c.want) << c.head.size();
  }
}

}  // namespace
