// The frames both peers put around a message, written once for the client's
// connection manager and for the local server.
//
// A frame is a big-endian u16 length that counts the whole frame, then on
// the game connection a flag byte (bit 0: the message is TEA-encrypted with
// the session key) and a spare byte; the notify connection ("plain"
// framing) has the length only. Then the packed message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/message_record.h"

namespace proto {

constexpr size_t kGameFrameHead = 4;   // length, flags, spare
constexpr size_t kPlainFrameHead = 2;  // length
constexpr uint8_t kFrameEncrypted = 0x01;

inline size_t FrameHeadSize(bool plain) { return plain ? kPlainFrameHead : kGameFrameHead; }

// Packs `record` at `version` into one frame at `out` (room `capacity`).
// With a `key` (game framing only) the message is packed into `scratch`
// (room `capacity`) and encrypted into the frame; room for the cipher's
// growth is kept so an encrypted frame always fits. Returns 0 and sets
// *frameLength, or the packer's error code.
int BuildFrame(const MessageRecord& record, int version, bool plain, const uint8_t* key, uint8_t* out,
               size_t capacity, uint8_t* scratch, size_t* frameLength);

// The first frame of received bytes.
struct ReceivedFrame {
  enum Status {
    kNeedMore,    // the frame is not whole yet
    kBadLength,   // the length is shorter than the head: not a frame
    kWhole,       // `message` holds the message
    kUndecryptable,  // whole, flagged encrypted, but it does not decrypt
  };
  Status status = kNeedMore;
  size_t length = 0;  // of the whole frame, to drop once handled
  bool encrypted = false;
  const uint8_t* message = nullptr;  // inside the received bytes or `plainOut`
  size_t messageLength = 0;
};

// Looks at the frame at the start of `data`. An encrypted message is
// decrypted with `key` into `plainOut` (room `plainCapacity`); without a key
// it counts as undecryptable.
ReceivedFrame CutFrame(const uint8_t* data, size_t available, bool plain, const uint8_t* key, uint8_t* plainOut,
                       size_t plainCapacity);

// The session key of a login answer as both peers keep it: its four 4-byte
// groups in reverse order.
void StoreSessionKey(const uint8_t answerKey[16], uint8_t stored[16]);

}  // namespace proto
