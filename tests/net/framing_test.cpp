// The frames both peers use: what a built frame holds and what cutting
// received bytes answers.
#include "net/framing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/message_codec.h"
#include "tests/net/loopback_peer.h"

namespace {

using proto::ReceivedFrame;
using Bytes = std::vector<uint8_t>;

using nettest::Request;

// The build is checked with EXPECT, since ASSERT cannot be used in a function that returns a
// value; a failed build is reported and the test goes on. Both buffers have 4096 bytes, and the
// frame is then cut to the length BuildFrame reports. A null key with plain false makes a clear
// game frame.
Bytes Build(const MessageRecord& r, bool plain, const uint8_t* key) {
  Bytes frame(4096), scratch(4096);
  size_t length = 0;
  EXPECT_EQ(proto::BuildFrame(r, proto::kNewestVersion, plain, key, frame.data(), frame.size(), scratch.data(),
                              &length),
            0);
  frame.resize(length);
  return frame;
}

TEST(Framing, BuiltFramesCutBackToTheirMessageOnBothConnections) {
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const uint8_t other[16] = {};
  struct Case {
    const char* what;
    bool plain;
    const uint8_t* sendKey;
    const uint8_t* readKey;
    ReceivedFrame::Status status;
  };
  // The frame itself tells whether it is encrypted: the clear game frame comes out whole although
  // the reader holds a key. In the last row the sender passes a key too, but plain overrides it,
  // so a reader without one still gets the message.
  const Case cases[] = {
      {"game, clear", false, nullptr, key, ReceivedFrame::kWhole},
      {"game, encrypted", false, key, key, ReceivedFrame::kWhole},
      {"game, encrypted, another key", false, key, other, ReceivedFrame::kUndecryptable},
      {"game, encrypted, no key yet", false, key, nullptr, ReceivedFrame::kUndecryptable},
      {"notify: never encrypted", true, key, nullptr, ReceivedFrame::kWhole},
  };
  const MessageRecord sent = Request(167);
  for (const Case& c : cases) {
    Bytes frame = Build(sent, c.plain, c.sendKey);
    // A notify frame's head is the two length bytes alone. A game frame's head has four, and its
    // third byte is 1 when the message is encrypted, 0 when clear.
    const size_t head = c.plain ? 2 : 4;
    ASSERT_GT(frame.size(), head) << c.what;
    EXPECT_EQ(proto::GetU16(frame.data()), frame.size()) << c.what << ": the length counts the head";
    if (!c.plain) {
      EXPECT_EQ(frame[2], c.sendKey ? 1 : 0) << c.what;
    }

    Bytes received = frame;
    received.push_back(0xAA);  // the start of the next frame
    Bytes plainOut(4096);
    ReceivedFrame f =
        proto::CutFrame(received.data(), received.size(), c.plain, c.readKey, plainOut.data(), plainOut.size());
    EXPECT_EQ(f.status, c.status) << c.what;
    // The length is checked for undecryptable frames as well, and it must leave out the extra
    // 0xAA, because a reader uses it to find where the next frame starts.
    EXPECT_EQ(f.length, frame.size()) << c.what;
    if (f.status != ReceivedFrame::kWhole) continue;
    MessageRecord got;
    proto::UnpackBuffer in{f.message, 0, f.messageLength};
    ASSERT_EQ(UnpackMsg(got, in), 0) << c.what;
    EXPECT_EQ(got.head.msgId, 167u) << c.what;
    EXPECT_STREQ(got.head.openId, "OPENID42") << c.what;
  }
}

TEST(Framing, PartOfAFrameWaitsAndALengthShorterThanTheHeadIsRefused) {
  const Bytes frame = Build(Request(101), false, nullptr);
  // With 0 or 1 bytes the length itself is incomplete, with 3 the head is, and with one byte less
  // than the frame only the message's end is missing.
  for (size_t n : {size_t{0}, size_t{1}, size_t{3}, frame.size() - 1})
    EXPECT_EQ(proto::CutFrame(frame.data(), n, false, nullptr, nullptr, 0).status, ReceivedFrame::kNeedMore) << n;
  for (uint16_t length : {0, 1, 3}) {
    // Eight bytes are more than a game head, so waiting cannot be the answer: the stated length,
    // below the head's 4, decides. The length's high byte comes first.
    Bytes bad = {0, static_cast<uint8_t>(length), 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(proto::CutFrame(bad.data(), bad.size(), false, nullptr, nullptr, 0).status, ReceivedFrame::kBadLength)
        << length;
  }
  Bytes headOnly = {0, 2};
  EXPECT_EQ(proto::CutFrame(headOnly.data(), 2, true, nullptr, nullptr, 0).status, ReceivedFrame::kWhole)
      << "an empty notify frame is a frame";
}

TEST(Framing, AFrameTheRoomCannotHoldIsRefusedAndTheSessionKeyIsKeptGroupsReversed) {
  Bytes small(16), scratch(16);
  size_t length = 0;
  EXPECT_NE(proto::BuildFrame(Request(167), proto::kNewestVersion, false, nullptr, small.data(), small.size(),
                              scratch.data(), &length),
            0);
  const uint8_t answer[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  uint8_t stored[16];
  proto::StoreSessionKey(answer, stored);
  // The four groups of four bytes change places, last first, while the bytes inside a group keep
  // their order: 12 to 15 move to the front as they are.
  const uint8_t expected[16] = {12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(std::memcmp(stored, expected, 16), 0);
}

}  // namespace
