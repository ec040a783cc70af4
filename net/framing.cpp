/*
 * Builds outgoing frames and cuts incoming ones, keeping no state between calls; the callers own
 * every buffer. BuildFrame packs the message behind the space for the head, through scratch when
 * encrypting, and writes the length once it is known. CutFrame consumes nothing, so its caller
 * drops the frame's bytes before cutting the next.
 */
#include "net/framing.h"

#include <cstring>

#include "net/protocol/message_codec.h"
#include "net/tea.h"

namespace proto {

int BuildFrame(const MessageRecord& record, int version, bool plain, const uint8_t* key, uint8_t* out,
               size_t capacity, uint8_t* scratch, size_t* frameLength) {
  const size_t head = FrameHeadSize(plain);
  const bool encrypt = key != nullptr && !plain;
  const size_t reserve = head + (encrypt ? kTeaMaxGrowth : 0);
  // Without this the unsigned subtraction below would wrap to a huge room.
  if (capacity < reserve) return kNoRoom;
  // The length word cannot count past 65535.
  const size_t room = (capacity > 0xFFFF ? 0xFFFF : capacity) - reserve;
  // Plain framing with capacity 70000 gives room 65533, so head and message together still fit the
  // u16 length.
  PackBuffer pack{encrypt ? scratch : out + head, 0, room};
  if (int rc = PackMsg(record, pack, version)) return rc;
  size_t messageLength = pack.used;
  if (encrypt) PacketEncrypt(scratch, pack.used, key, out + head, &messageLength);
  PutU16(out, static_cast<uint16_t>(messageLength + head));
  if (!plain) {
    out[2] = encrypt ? kFrameEncrypted : 0;
    out[3] = 0;
  }
  *frameLength = messageLength + head;
  return kOk;
}

ReceivedFrame CutFrame(const uint8_t* data, size_t available, bool plain, const uint8_t* key, uint8_t* plainOut,
                       size_t plainCapacity) {
  ReceivedFrame f;
  const size_t head = FrameHeadSize(plain);
  if (available < head) return f;
  f.length = GetU16(data);
  if (f.length < head) {
    // A frame shorter than its own head would stall or overrun the cut.
    f.status = ReceivedFrame::kBadLength;
    return f;
  }
  if (f.length > available) return f;
  f.message = data + head;
  f.messageLength = f.length - head;
  f.encrypted = !plain && (data[2] & kFrameEncrypted);
  f.status = ReceivedFrame::kWhole;
  if (f.encrypted) {
    size_t plainLength = plainCapacity;
    if (!key || !PacketDecrypt(f.message, f.messageLength, key, plainOut, &plainLength)) {
      // The length stays set, so the caller can skip this frame and go on at the next.
      f.status = ReceivedFrame::kUndecryptable;
      return f;
    }
    f.message = plainOut;
    f.messageLength = plainLength;
  }
  return f;
}

void StoreSessionKey(const uint8_t answerKey[16], uint8_t stored[16]) {
  // Bytes 0-3 land at 12-15; the order inside a group is kept.
  for (int g = 0; g < 4; ++g) std::memcpy(stored + 4 * (3 - g), answerKey + 4 * g, 4);
}

}  // namespace proto
