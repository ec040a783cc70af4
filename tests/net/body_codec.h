// Packing and unpacking one body (or one sub-message of 300) at a version,
// and the round trip that every id of the tables must pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "tests/net/desc_sample.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;

// The body bytes of `rec` (for message 300: the sub id, then the sub-message)
// packed at `version`; the code goes to `rc`, or must be 0 without it.
inline Bytes PackBody(const MessageRecord& rec, int version, int* rc = nullptr) {
  Bytes out(200000);
  proto::PackBuffer b{out.data(), 0, out.size()};
  int r = PackMsgBody(rec, b, version);
  if (rc) *rc = r;
  else EXPECT_EQ(r, 0) << proto::MessageName(static_cast<int32_t>(rec.head.msgId), rec.subId);
  out.resize(b.used);
  return out;
}

// Unpacks `bytes` as the body of `msgId` at `version`; `used` gets the bytes read.
inline int UnpackBody(MessageRecord& rec, int32_t msgId, const Bytes& bytes, int version, size_t* used = nullptr) {
  rec.head.msgId = static_cast<uint32_t>(msgId);
  proto::UnpackBuffer b{bytes.data(), 0, bytes.size()};
  int rc = UnpackMsgBody(rec, b, version);
  if (used) *used = b.pos;
  return rc;
}

inline MessageRecord Zeroed(int32_t msgId, int32_t subId = 0) {
  MessageRecord rec;
  proto::PrepareBody(rec, msgId, subId);
  return rec;
}

inline Bytes SubBytes(int32_t subId, const Bytes& body) {
  Bytes out(4 + body.size());
  proto::PutU32(out.data(), static_cast<uint32_t>(subId));
  std::copy(body.begin(), body.end(), out.begin() + 4);
  return out;
}

// Zeroed and filled at `version`: packs, unpacks with nothing left over,
// packs again to the same bytes, and dumps under its own name.
inline void ExpectRoundTrip(int32_t msgId, int32_t subId, int version) {
  const std::string what = proto::MessageName(msgId, subId) + " at " + std::to_string(version);
  for (bool filled : {false, true}) {
    MessageRecord rec = Zeroed(msgId, subId);
    if (filled) {
      uint32_t seed = static_cast<uint32_t>(msgId + subId);
      FillSample(*rec.body.Desc(), rec.body.Data(), version, seed);
    }
    const Bytes bytes = PackBody(rec, version);
    MessageRecord got;
    size_t used = 0;
    ASSERT_EQ(UnpackBody(got, msgId, bytes, version, &used), 0) << what;
    EXPECT_EQ(used, bytes.size()) << what;
    EXPECT_EQ(PackBody(got, version), bytes) << what;

    got.head.version = static_cast<uint16_t>(version);
    const std::string dump = DumpMsg(got);
    EXPECT_EQ(dump.rfind("MsgID_", 0), 0u) << dump;
    EXPECT_EQ(dump.find("MsgID_" + std::to_string(msgId) + "\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("MsgID_300/"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("RawBody"), std::string::npos) << what;
  }
}

}  // namespace nettest
