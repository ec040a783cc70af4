// One protocol message in memory: the head and the body that its message id
// (and, for message 300, its sub id) selects.
//
// The body lives on the heap and holds exactly the structure selected, so a
// record is small however large the biggest message is; copying a record
// copies its body. Handlers read the body through Body<T>(), which is null
// when the record holds another structure.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "net/protocol/codec.h"
#include "net/protocol/message_ids.h"

struct MessageHead {
  uint16_t version = 0;
  uint32_t word0 = 0;
  uint32_t word1 = 0;
  uint32_t msgId = 0;
  uint32_t openIdHash = 0;
  uint32_t word4 = 0;
  uint32_t bodyLength = 0;
  uint8_t extraLength = 0;
  uint8_t extra[120] = {};
  uint8_t platform = 0;
  char openId[64] = {};
  char openKey[256] = {};
  LB_PROTO_STRUCT;
};

// The message id that wraps a sub-message chosen by the record's sub id.
constexpr uint32_t kSubMessageId = MsgId::kSubMessage;

// A body type: a described struct bound to its message or sub id.
template <class T>
concept MessageBodyType = requires {
  { T::kId } -> std::convertible_to<int32_t>;
  T::Desc();
}
&&(MsgId::IsMessage(T::kId) || SubId::IsSub(T::kId));
template <class T>
concept SubBodyType = MessageBodyType<T> && SubId::IsSub(T::kId);

// The body of ids without a codec: a fixed block copied as it is.
struct RawBody {
  static constexpr size_t kSize = 32000;
  uint8_t bytes[kSize] = {};
  LB_PROTO_STRUCT;
};

class MessageBody {
 public:
  MessageBody() = default;
  MessageBody(const MessageBody& o) : desc_(o.desc_), ptr_(o.ptr_ ? o.desc_->clone(o.ptr_) : nullptr) {}
  MessageBody(MessageBody&& o) noexcept : desc_(std::exchange(o.desc_, nullptr)), ptr_(std::exchange(o.ptr_, nullptr)) {}
  MessageBody& operator=(MessageBody o) noexcept {
    std::swap(desc_, o.desc_);
    std::swap(ptr_, o.ptr_);
    return *this;
  }
  ~MessageBody() { Reset(); }

  const proto::StructDesc* Desc() const { return desc_; }
  const void* Data() const { return ptr_; }
  void* Data() { return ptr_; }

  template <class T>
  T* As() { return desc_ == &T::Desc() ? static_cast<T*>(ptr_) : nullptr; }
  template <class T>
  const T* As() const { return desc_ == &T::Desc() ? static_cast<const T*>(ptr_) : nullptr; }

  // A zeroed body of the given structure (the old one is kept, and its
  // contents left as they are, when it already is that structure).
  void* Ensure(const proto::StructDesc& d) {
    if (desc_ != &d) {
      Reset();
      ptr_ = d.create();
      desc_ = &d;
    }
    return ptr_;
  }
  void Reset() {
    if (ptr_) desc_->destroy(ptr_);
    ptr_ = nullptr;
    desc_ = nullptr;
  }

 private:
  const proto::StructDesc* desc_ = nullptr;
  void* ptr_ = nullptr;
};

struct MessageRecord {
  MessageHead head;
  int32_t subId = 0;  // meaningful when head.msgId is kSubMessageId
  MessageBody body;

  template <class T>
  const T* Body() const { return body.As<T>(); }
  template <class T>
  T* Body() { return body.As<T>(); }
  // Starts a fresh, zeroed body of T; returns it for filling. The ids stay
  // as they are (proto::PrepareBody<T> sets them from T).
  template <class T>
  T& SetBody() {
    body.Reset();
    return *static_cast<T*>(body.Ensure(T::Desc()));
  }
  // The bytes the record takes in memory, its body's lists included.
  size_t Footprint() const {
    return sizeof(MessageRecord) + (body.Desc() ? proto::Footprint(*body.Desc(), body.Data()) : 0);
  }
  // The id that names the message: the sub id inside message 300.
  int32_t KeyId() const { return head.msgId == kSubMessageId ? subId : static_cast<int32_t>(head.msgId); }
  // The reverse: a sub id goes inside message 300, a message id to the head.
  void SetKeyId(int32_t id) {
    const bool sub = SubId::IsSub(id);
    head.msgId = sub ? kSubMessageId : static_cast<uint32_t>(id);
    subId = sub ? id : 0;
  }
};
