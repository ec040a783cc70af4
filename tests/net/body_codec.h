// Packing and unpacking one body (or one sub-message of 300) at a version,
// and the round trip that every id of the tables must pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "tests/net/desc_sample.h"
#include "tests/net/wire_bytes.h"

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

inline void SetText(char* dst, size_t cap, const char* s) { std::snprintf(dst, cap, "%s", s); }

template <class T>
T& Body(MessageRecord& rec) {
  T* b = rec.Body<T>();
  EXPECT_NE(b, nullptr);
  return *b;
}

// A sub-message packed at a version: its expected code and body size (the
// sub id's four bytes not counted).
struct PackCase {
  const char* what;
  int32_t subId;
  std::function<void(MessageRecord&)> fill;
  int version;
  int rc;
  size_t bodyBytes;
};

inline void RunPackCases(const std::vector<PackCase>& cases) {
  for (const PackCase& c : cases) {
    MessageRecord rec = Zeroed(300, c.subId);
    if (c.fill) c.fill(rec);
    int rc = 0;
    Bytes bytes = PackBody(rec, c.version, &rc);
    EXPECT_EQ(rc, c.rc) << c.what;
    EXPECT_EQ(bytes.size(), 4 + c.bodyBytes) << c.what;
  }
}

// Sub-message bytes read at a version into `rec`: the code, and how many
// body bytes were read (the sub id not counted).
inline int ReadSub(MessageRecord& rec, int32_t subId, const Wire& body, int version, size_t* used = nullptr) {
  size_t all = 0;
  int rc = UnpackBody(rec, 300, SubBytes(subId, body.bytes()), version, &all);
  if (used) *used = all - 4;
  return rc;
}

// A fill that gives a vector list n zeroed items and the count n.
template <class T, class C, class V>
std::function<void(MessageRecord&)> Items(C T::*count, V T::*items, int n) {
  return [=](MessageRecord& r) {
    T& b = Body<T>(r);
    b.*count = static_cast<C>(n);
    (b.*items).resize(static_cast<size_t>(n));
  };
}

// A fill that sets one count (or presence byte) to n, with no items.
template <class T, class C>
std::function<void(MessageRecord&)> Count(C T::*count, int64_t n) {
  return [=](MessageRecord& r) { Body<T>(r).*count = static_cast<C>(n); };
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
