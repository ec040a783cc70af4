// Whole messages: the head, then the body that the message id selects
// (message 300: a sub id, then the sub-message it selects). Ids without a
// codec travel in a raw form of RawBody::kSize bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/message_record.h"
#include "net/protocol/codec.h"

namespace proto {

struct MessageInfo {
  int32_t id;
  const char* name;  // "MsgID_Login_Request"
  DescFn desc;
};

// The codec of a message id / a sub id, or null for the raw form.
const MessageInfo* FindMessage(int32_t msgId);
const MessageInfo* FindSubMessage(int32_t subId);
// The structure a body of that id has (RawBody for the raw form).
const StructDesc& BodyDesc(int32_t msgId, int32_t subId);
// First version at which a sub id exists (1: every version).
int SubMessageFirstVersion(int32_t subId);
// "MsgID_Login_Request", or "MsgID_300/431" style for ids without a name.
std::string MessageName(int32_t msgId, int32_t subId);

// A zeroed body of the structure that `msgId` (and `subId`) selects, on
// `rec`, for code that has only the numbers (dumps, fuzzing, tests that
// walk every id). Code that knows its body takes the typed form.
void* PrepareBody(MessageRecord& rec, int32_t msgId, int32_t subId = 0);
// A zeroed body of T on `rec`, under the id T carries.
template <MessageBodyType T>
T& PrepareBody(MessageRecord& rec) {
  rec.SetKeyId(T::kId);
  return rec.SetBody<T>();
}

// Head field offsets used when the message is patched after packing.
constexpr size_t kHeadVersionOffset = 0;
constexpr size_t kHeadMsgIdOffset = 10;
constexpr size_t kHeadBodyLengthOffset = 22;

}  // namespace proto

int PackMsgHead(const MessageHead& head, proto::PackBuffer& buf);
int UnpackMsgHead(MessageHead& head, proto::UnpackBuffer& buf);
int PackMsgBody(const MessageRecord& rec, proto::PackBuffer& buf, int version);
int UnpackMsgBody(MessageRecord& rec, proto::UnpackBuffer& buf, int version);
int PackSubMsg(const MessageRecord& rec, proto::PackBuffer& buf, int version);
int UnpackSubMsg(MessageRecord& rec, proto::UnpackBuffer& buf, int version);

// Packs the record with `version` (clamped; the wire version is always the
// clamped one, bodyLength is filled in). Returns 0 or a negative code.
int PackMsg(const MessageRecord& rec, proto::PackBuffer& buf, int version);
// Unpacks one message; bytes beyond the body are left unread.
int UnpackMsg(MessageRecord& rec, proto::UnpackBuffer& buf);

// Readable listing of a record (head, name, body at the head's version).
std::string DumpMsg(const MessageRecord& rec, bool showSecrets = false);
