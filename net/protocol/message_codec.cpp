/*
 * Packs, unpacks and lists whole messages: a head, then the body structure that the head's message
 * id selects, or that a sub id written ahead of the body selects when the message id is
 * kSubMessageId. Lookups go through an index built once from the id tables, and an id that finds
 * no row falls back to RawBody. Packing expects the record to hold the selected structure already,
 * while unpacking sets it up on the record.
 */
#include "net/protocol/message_codec.h"

#include <array>
#include <cstdio>
#include <span>

#include "net/protocol/describe.h"
#include "net/protocol/message_tables.h"

// The variable-length fields stay behind bodyLength, because PackMsg patches version at offset 0
// and bodyLength at offset 22 from the start of the head. Inserting or widening a field before
// bodyLength needs new offset constants in the header.
LB_DESCRIBE(MessageHead, proto::Plain(),
  LB_FIELD(version),
  LB_FIELD(word0),
  LB_FIELD(word1),
  LB_FIELD(msgId),
  LB_FIELD(openIdHash),
  LB_FIELD(word4),
  LB_FIELD(bodyLength),
  LB_LIST(extraLength, extra, 120),
  LB_FIELD(platform),
  LB_FIELD(openId),
  LB_FIELD(openKey, proto::Secret()))

LB_DESCRIBE(RawBody, proto::Plain(),
  LB_FIELD(bytes))

namespace proto {
namespace {

// The highest ids size the index arrays. FindMessage and FindSubMessage index without a range
// check of their own, so a new id above its bound needs the bound raised as well.
constexpr int32_t kMaxBodyId = MsgId::kYARNFetchPostResponse;
constexpr int32_t kFirstSubId = SubId::kFetchFloorInfoRequest;
constexpr int32_t kLastSubId = SubId::kReceiveListedRewardResponse;

// Every id of the tables, by id. A row is dropped with a log line when its
// id is of the wrong kind for its table or is bound twice (the tests walk
// the index, so either shows there).
struct Index {
  std::array<const MessageInfo*, kMaxBodyId + 1> bodies{};
  std::array<const MessageInfo*, kLastSubId + 1> subs{};

  template <size_t N>
  static void Add(std::array<const MessageInfo*, N>& slots, const MessageInfo& m, bool (*kind)(int32_t)) {
    // The sign and range tests come before the slot is read, since the id is the array index. For
    // an id bound twice the first row stays and the later one is dropped.
    if (!kind(m.id) || m.id < 0 || static_cast<size_t>(m.id) >= N || slots[static_cast<size_t>(m.id)]) {
      std::fprintf(stderr, "proto::Index: %s (%d) is not a free id of its table; dropped\n", m.name, m.id);
      return;
    }
    slots[static_cast<size_t>(m.id)] = &m;
  }

  Index() {
    for (auto& t : {std::span(kCoreMessages, kCoreMessageCount), std::span(kBodies116Messages, kBodies116MessageCount),
                    std::span(kBodies161Messages, kBodies161MessageCount), std::span(kPostMessages, kPostMessageCount)})
      for (const MessageInfo& m : t) Add(bodies, m, &MsgId::IsMessage);
    for (auto& t : {std::span(kCoreSubMessages, kCoreSubMessageCount), std::span(kSubs308Messages, kSubs308MessageCount),
                    std::span(kSubs349Messages, kSubs349MessageCount), std::span(kSubs391Messages, kSubs391MessageCount),
                    std::span(kSubs418Messages, kSubs418MessageCount), std::span(kSubs451Messages, kSubs451MessageCount),
                    std::span(kSubs488Messages, kSubs488MessageCount), std::span(kSubs526Messages, kSubs526MessageCount)})
      for (const MessageInfo& m : t) Add(subs, m, &SubId::IsSub);
  }
};

// Built on the first lookup, and only once even with concurrent callers.
const Index& TheIndex() {
  static const Index index;
  return index;
}

// Which ids a codec may ever claim; the rest is raw whatever is registered.
bool IsCodecBodyId(int32_t id) { return MsgId::IsMessage(id) && id != MsgId::kRawMessage146; }
bool IsCodecSubId(int32_t id) {
  return SubId::IsSub(id) && id != SubId::kRawSub331 && id != SubId::kRawSub459 && id != SubId::kRawSub460;
}

struct SubGate {
  int16_t first, last, version;
};
// Inclusive, disjoint ranges of sub ids, so the order of the scan does not affect the answer. Sub
// id 445 lies in 440 to 446 and starts at version 78; 459 and 460 lie in no range and get 1.
constexpr SubGate kSubGates[] = {
    {418, 419, 58},  {420, 426, 63},  {427, 432, 66},  {433, 433, 69},  {434, 437, 74},
    {438, 439, 76},  {440, 446, 78},  {447, 447, 79},  {448, 449, 81},  {450, 456, 82},
    {457, 458, 83},  {461, 466, 83},  {467, 467, 87},  {468, 471, 90},  {472, 472, 91},
    {473, 473, 92},  {474, 475, 93},  {476, 477, 95},  {478, 479, 110}, {480, 481, 112},
    {482, 483, 116}, {484, 485, 121}, {486, 487, 123}, {488, 489, 124}, {490, 494, 126},
    {495, 498, 127}, {499, 500, 130}, {501, 501, 132}, {502, 527, 140}, {528, 533, 141},
    {534, 537, 142}, {538, 542, 145}, {543, 550, 147}, {551, 551, 152}, {552, 556, 153},
    {557, 562, 154},
};

}  // namespace

const MessageInfo* FindMessage(int32_t msgId) {
  if (!IsCodecBodyId(msgId)) return nullptr;
  return TheIndex().bodies[static_cast<size_t>(msgId)];
}

const MessageInfo* FindSubMessage(int32_t subId) {
  if (!IsCodecSubId(subId)) return nullptr;
  return TheIndex().subs[static_cast<size_t>(subId)];
}

// subId counts only under kSubMessageId. A type's Desc returns the same static object on every
// call, which lets PackSelected compare structures by address.
const StructDesc& BodyDesc(int32_t msgId, int32_t subId) {
  const MessageInfo* m = msgId == static_cast<int32_t>(kSubMessageId) ? FindSubMessage(subId) : FindMessage(msgId);
  return m ? m->desc() : RawBody::Desc();
}

int SubMessageFirstVersion(int32_t subId) {
  for (const SubGate& g : kSubGates)
    if (subId >= g.first && subId <= g.last) return g.version;
  return 1;
}

std::string MessageName(int32_t msgId, int32_t subId) {
  bool sub = msgId == static_cast<int32_t>(kSubMessageId);
  const MessageInfo* m = sub ? FindSubMessage(subId) : FindMessage(msgId);
  if (m) return m->name;
  char buf[48];
  if (sub)
    std::snprintf(buf, sizeof buf, "MsgID_300/%d", subId);
  else
    std::snprintf(buf, sizeof buf, "MsgID_%d", msgId);
  return buf;
}

// Ids and body change together, since PackSelected later accepts only the structure that these ids
// select.
void* PrepareBody(MessageRecord& rec, int32_t msgId, int32_t subId) {
  rec.head.msgId = static_cast<uint32_t>(msgId);
  rec.subId = subId;
  rec.body.Reset();
  return rec.body.Ensure(BodyDesc(msgId, subId));
}

}  // namespace proto

using namespace proto;

int PackMsgHead(const MessageHead& head, PackBuffer& buf) { return PackStruct(MessageHead::Desc(), &head, buf, 0); }

int UnpackMsgHead(MessageHead& head, UnpackBuffer& buf) { return UnpackStruct(MessageHead::Desc(), &head, buf, 0); }

namespace {

// The body member must be the structure its id selects; anything else
// (or nothing) is a missing member.
int PackSelected(const MessageRecord& rec, const StructDesc& d, PackBuffer& buf, int v) {
  if (rec.body.Desc() != &d) return kMissing;
  return PackStruct(d, rec.body.Data(), buf, v);
}

int UnpackSelected(MessageRecord& rec, const StructDesc& d, UnpackBuffer& buf, int v) {
  return UnpackStruct(d, rec.body.Ensure(d), buf, v);
}

int PackSubMsgBody(const MessageRecord& rec, PackBuffer& buf, int version) {
  int v = ClampVersion(version);
  // Below its first version a sub-message is just its sub id, and the body is not even checked.
  // Sub id 433 starts at 69, so at version 68 PackMsg records a body length of 4.
  if (v < SubMessageFirstVersion(rec.subId)) return kOk;
  return PackSelected(rec, BodyDesc(static_cast<int32_t>(kSubMessageId), rec.subId), buf, v);
}

int UnpackSubMsgBody(MessageRecord& rec, UnpackBuffer& buf, int version) {
  int v = ClampVersion(version);
  const StructDesc& d = BodyDesc(static_cast<int32_t>(kSubMessageId), rec.subId);
  if (v < SubMessageFirstVersion(rec.subId)) {
    // No body bytes are read here, so the body is set to its defaults; a reused record would
    // otherwise show values of an earlier message.
    d.reset(rec.body.Ensure(d));
    return kOk;
  }
  return UnpackSelected(rec, d, buf, v);
}

}  // namespace

int PackSubMsg(const MessageRecord& rec, PackBuffer& buf, int version) {
  if (buf.capacity - buf.used < 4) return kNoRoom;
  PutU32(buf.data + buf.used, static_cast<uint32_t>(rec.subId));
  buf.used += 4;
  return PackSubMsgBody(rec, buf, version);
}

int UnpackSubMsg(MessageRecord& rec, UnpackBuffer& buf, int version) {
  if (buf.Left() < 4) return kShort;
  // Stored before the body is read, because UnpackSubMsgBody selects the structure by rec.subId.
  rec.subId = static_cast<int32_t>(GetU32(buf.data + buf.pos));
  buf.pos += 4;
  return UnpackSubMsgBody(rec, buf, version);
}

int PackMsgBody(const MessageRecord& rec, PackBuffer& buf, int version) {
  int v = ClampVersion(version);
  int32_t id = static_cast<int32_t>(rec.head.msgId);
  if (rec.head.msgId == kSubMessageId) return PackSubMsg(rec, buf, v);
  return PackSelected(rec, BodyDesc(id, 0), buf, v);
}

int UnpackMsgBody(MessageRecord& rec, UnpackBuffer& buf, int version) {
  int v = ClampVersion(version);
  int32_t id = static_cast<int32_t>(rec.head.msgId);
  if (rec.head.msgId == kSubMessageId) return UnpackSubMsg(rec, buf, v);
  return UnpackSelected(rec, BodyDesc(id, 0), buf, v);
}

int PackMsg(const MessageRecord& rec, PackBuffer& buf, int version) {
  int v = ClampVersion(version);
  size_t start = buf.used;
  if (int rc = PackMsgHead(rec.head, buf)) return rc;
  size_t bodyStart = buf.used;
  if (int rc = PackMsgBody(rec, buf, v)) return rc;
  // The length is known only now. Offsets count from start because the buffer may already hold
  // other data: with start 100, bodyStart 160 and used 200, the length 40 goes to offset 122 and
  // the version to 100. Only the buffer is patched; rec.head keeps its own values.
  PutU32(buf.data + start + kHeadBodyLengthOffset, static_cast<uint32_t>(buf.used - bodyStart));
  PutU16(buf.data + start + kHeadVersionOffset, static_cast<uint16_t>(v));
  return kOk;
}

int UnpackMsg(MessageRecord& rec, UnpackBuffer& buf) {
  if (buf.Left() < 2) return kShort;
  // Peeked without moving pos, since UnpackMsgHead reads the version again as the head's first
  // field. Unlike packing, an out-of-range version is refused, not clamped.
  int version = GetU16(buf.data + buf.pos);
  if (version < 1 || version > kNewestVersion) return kBadVersion;
  if (int rc = UnpackMsgHead(rec.head, buf)) return rc;
  if (buf.Left() < rec.head.bodyLength) return kShort;
  return UnpackMsgBody(rec, buf, version);
}

std::string DumpMsg(const MessageRecord& rec, bool showSecrets) {
  std::string out;
  int32_t id = static_cast<int32_t>(rec.head.msgId);
  out += MessageName(id, rec.subId);
  out += "\n";
  DumpStruct(MessageHead::Desc(), &rec.head, 0, 2, out, showSecrets);
  if (rec.head.msgId == kSubMessageId) out += "  subId " + std::to_string(rec.subId) + "\n";
  if (rec.body.Desc()) {
    out += std::string("  body (") + rec.body.Desc()->name + ")\n";
    int v = ClampVersion(rec.head.version);
    // A sub-message below its first version has no body on the wire, so none is listed.
    if (rec.head.msgId != kSubMessageId || v >= SubMessageFirstVersion(rec.subId))
      DumpStruct(*rec.body.Desc(), rec.body.Data(), v, 4, out, showSecrets);
  }
  return out;
}
