/*
 * Encodes values into a tagged binary body and reads such a body back. A field is a head with its
 * tag and type, then a payload; lists, maps and messages nest through writeAnything and
 * readAnything, which pick the method from a value's kind or from a description. Writes make room
 * with grow and then set cursor_ from the buffer's size. Reads go through present, which looks at
 * a head before taking it, and need, which guards the payload. Failure sticks: afterwards a writer
 * adds nothing and a reader gives zeros, empties or nils, so only failed() tells those from sent
 * values.
 */
#include "sdk/push/hv_wex_stream.h"

#include <climits>
#include <cstring>
#include <string>

#include "platform/utf8.h"
#include "platform/wex_wire.h"
#include "sdk/push/hv_wex_object.h"
#include "sdk/push/hv_wex_report.h"

namespace wex = lb::wex;

namespace {

// Groups of four bytes are set apart by a space: 01 02 03 04 05 gives "<01020304 05>", and no
// bytes give "<>". With n 0 the pointer is not read, so it may be null.
std::string Hex(const uint8_t* p, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string text = "<";
  for (size_t i = 0; i < n; ++i) {
    if (i && i % 4 == 0) text += ' ';
    text += kHex[p[i] >> 4];
    text += kHex[p[i] & 15];
  }
  return text + ">";
}

}  // namespace

std::string HVWexStream::description() const {
  const auto bytes = data();
  const std::vector<uint8_t> origin = bytes ? *bytes : std::vector<uint8_t>{};
  size_t at = static_cast<size_t>(cursor_ < 0 ? 0 : cursor_);
  // An output stream that failed has nil data but keeps its old cursor, so the cursor can lie past
  // the empty bytes. Clamping it keeps the subtraction below from wrapping around.
  if (HV_WEX_REPORT_IF(at > origin.size(), "-[HVWexStream description]", "_cursor <= originData.length")) {
    at = origin.size();
  }
  return Hex(origin.data(), at) + " ^cursor " + Hex(origin.data() + at, origin.size() - at);
}

// [SECTION] Output stream

HVWexOutputStream::HVWexOutputStream(int32_t bufferSize) {
  // The capacity must start at 1 or more because grow only ever doubles it.
  streamSize_ = bufferSize > 0 ? bufferSize : 1;
  bytes_.reserve(static_cast<size_t>(streamSize_));
}

std::unique_ptr<HVWexOutputStream> HVWexOutputStream::stream() { return std::make_unique<HVWexOutputStream>(); }

std::unique_ptr<HVWexOutputStream> HVWexOutputStream::streamWithCapability(int32_t n) {
  // Added in 64 bits so that an n near INT32_MAX is capped instead of overflowing. An n of 10
  // gives 74; an n of -100 gives -36, which the constructor turns into 1.
  const int64_t capacity = static_cast<int64_t>(n) + 64;
  return std::make_unique<HVWexOutputStream>(capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity));
}

// Called before each append; on false the caller must write nothing. With capacity 4096, 4090
// bytes written and n 10, wanted is 4100 and the capacity becomes 8192. Starting from 4096 the
// doubling reaches 2^30 and its next step, 2^31, is over INT32_MAX, so a body of more than 2^30
// bytes fails the stream.
bool HVWexOutputStream::grow(size_t n) {
  static const char* kOperation = "-[HVWexOutputStream reserve:]";
  if (failed_) return false;
  // Doubling 0 stays 0, and the loop below would never end.
  if (HV_WEX_REPORT_IF(streamSize_ == 0, kOperation, "_streamSize != 0")) streamSize_ = 1;
  int64_t capacity = streamSize_;
  const int64_t wanted = static_cast<int64_t>(bytes_.size()) + static_cast<int64_t>(n);
  while (capacity < wanted && capacity <= INT32_MAX) capacity *= 2;
  // The cursor is a 32-bit count: a body beyond it cannot be sent.
  if (HV_WEX_REPORT_IF(capacity > INT32_MAX, kOperation, "_streamBuffer")) {
    failed_ = true;
    return false;
  }
  streamSize_ = static_cast<int32_t>(capacity);
  bytes_.reserve(static_cast<size_t>(capacity));
  return true;
}

// Bytes written before the failure are withheld too, so a cut body cannot be taken for a whole
// one.
std::optional<std::vector<uint8_t>> HVWexOutputStream::data() const {
  if (failed_) return std::nullopt;
  return bytes_;
}

void HVWexOutputStream::writeTag(int tag, int type) {
  // Two bytes is the longest head. A short one uses less, which is why the cursor is taken from
  // the buffer's size and not advanced by a fixed amount.
  if (!grow(2)) return;
  wex::AppendHead(bytes_, tag, type);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

// The fixed-width writers put down a payload without a head. The unsigned cast keeps the bit
// pattern, so -2 given to writeInt2 goes out as ff fe.
void HVWexOutputStream::writeInt1(int8_t v) {
  if (!grow(1)) return;
  wex::AppendBE(bytes_, static_cast<uint8_t>(v), 1);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeInt2(int16_t v) {
  if (!grow(2)) return;
  wex::AppendBE(bytes_, static_cast<uint16_t>(v), 2);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeInt4(int32_t v) {
  if (!grow(4)) return;
  wex::AppendBE(bytes_, static_cast<uint32_t>(v), 4);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeInt8(int64_t v) {
  if (!grow(8)) return;
  wex::AppendBE(bytes_, static_cast<uint64_t>(v), 8);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeBytes(const void* bytes, size_t size) {
  // Size 0 returns before the pointer is used, so an empty block may come with a null one. For
  // other sizes the bytes must not lie in this stream's own buffer, since grow may move it.
  if (!size || !grow(size)) return;
  const auto* p = static_cast<const uint8_t*>(bytes);
  bytes_.insert(bytes_.end(), p, p + size);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::fillWithZero(size_t n) {
  if (!n || !grow(n)) return;
  bytes_.insert(bytes_.end(), n, 0);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeInt(int64_t v, int tag) {
  // Room for the largest case, a two-byte head and an eight-byte payload; a smaller encoding just
  // leaves the rest unused.
  if (!grow(10)) return;
  wex::AppendInt(bytes_, v, tag);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeFloat(float v, int tag) {
  if (!grow(6)) return;
  wex::AppendFloat(bytes_, v, tag);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeDouble(double v, int tag) {
  if (!grow(10)) return;
  wex::AppendDouble(bytes_, v, tag);
  cursor_ = static_cast<int32_t>(bytes_.size());
}

// The other typed writers follow the same pattern: a nil writes nothing at all, so the reader
// finds the field absent, and it is reported only when required. A value of the wrong kind is
// reported and left out, without failing the stream.
void HVWexOutputStream::writeString(const WexValue& string, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeString:tag:required:]";
  if (string.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(string.kind != WexValue::Kind::kString, kOperation, "[string isKindOfClass:[NSString class]]")) {
    return;
  }
  if (!grow(7 + string.bytes.size())) return;
  wex::AppendStringHead(bytes_, string.bytes.size(), tag);
  bytes_.insert(bytes_.end(), string.bytes.begin(), string.bytes.end());
  cursor_ = static_cast<int32_t>(bytes_.size());
}

void HVWexOutputStream::writeData(const WexValue& data, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeData:tag:required:]";
  if (data.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(data.kind != WexValue::Kind::kData, kOperation, "[data isKindOfClass:[NSData class]]")) return;
  // A byte block is an outer head with the field's tag, a second head of type kInt1 and tag 0 for
  // its elements, the length as an integer of tag 0, then the raw bytes. readData and
  // skipToStructEnd both check the second head, so the three must change together. If one of these
  // writes fails, failed_ makes the later ones do nothing.
  writeTag(tag, wex::kBytes);
  writeTag(0, wex::kInt1);
  writeInt(static_cast<int64_t>(data.bytes.size()), 0);
  writeBytes(data.bytes.data(), data.bytes.size());
}

void HVWexOutputStream::writeArray(const WexValue& array, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeArray:tag:required:]";
  if (array.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(array.kind != WexValue::Kind::kList, kOperation, "[array isKindOfClass:[NSArray class]]")) return;
  writeTag(tag, wex::kList);
  // A list has no end mark, so its count goes first. The items carry tag 0, the tag readArray asks
  // for.
  writeInt(static_cast<int64_t>(array.items.size()), 0);
  for (const WexValue& item : array.items) writeAnything(item, 0, true);
}

void HVWexOutputStream::writeDictionary(const WexValue& dictionary, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeDictionary:tag:required:]";
  if (dictionary.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(dictionary.kind != WexValue::Kind::kMap, kOperation,
                       "[dictionary isKindOfClass:[NSDictionary class]]")) {
    return;
  }
  writeTag(tag, wex::kMap);
  writeInt(static_cast<int64_t>(dictionary.entries.size()), 0);
  for (const WexEntry& entry : dictionary.entries) {
    // Keys go out under tag 0 and values under tag 1, which is how readDictionary tells the two
    // halves of an entry apart.
    writeAnything(entry.first, 0, true);
    writeAnything(entry.second, 1, true);
  }
}

void HVWexOutputStream::writeNumber(const WexValue& number, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeNumber:tag:required:]";
  if (number.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(number.kind != WexValue::Kind::kNumber, kOperation,
                       "[number isKindOfClass:[NSNumber class]]")) {
    return;
  }
  // Only 'd' and 'f' take the value from the floating member d; any other letter means an integer
  // held in i.
  if (number.numberKind == 'd') writeDouble(number.d, tag);
  else if (number.numberKind == 'f') writeFloat(static_cast<float>(number.d), tag);
  else writeInt(number.i, tag);
}

void HVWexOutputStream::writeObject(const WexValue& object, int tag, bool required) {
  static const char* kOperation = "-[HVWexOutputStream writeObject:tag:required:]";
  if (object.isNil()) {
    HV_WEX_REPORT_IF(required, kOperation, "required == __objc_no");
    return;
  }
  if (HV_WEX_REPORT_IF(object.kind != WexValue::Kind::kObject, kOperation,
                       "[object isKindOfClass:[HVWexObject class]]")) {
    return;
  }
  // The message is packed into a stream of its own first. If that fails, this stream is marked
  // failed before a struct begin is written, and no half message is copied in.
  HVWexOutputStream nested;
  object.object->wexPack(nested);
  if (nested.failed()) {
    failed_ = true;
    return;
  }
  writeTag(tag, wex::kStructBegin);
  writeBytes(nested.bytes_.data(), nested.bytes_.size());
  writeTag(0, wex::kStructEnd);
}

// The tag and the required flag are handed on unchanged. A nil has no kind to choose a writer by,
// so it is reported here even when it is not required, and nothing is written.
void HVWexOutputStream::writeAnything(const WexValue& value, int tag, bool required) {
  switch (value.kind) {
    case WexValue::Kind::kMap: writeDictionary(value, tag, required); return;
    case WexValue::Kind::kList: writeArray(value, tag, required); return;
    case WexValue::Kind::kNumber: writeNumber(value, tag, required); return;
    case WexValue::Kind::kObject: writeObject(value, tag, required); return;
    case WexValue::Kind::kString: writeString(value, tag, required); return;
    case WexValue::Kind::kData: writeData(value, tag, required); return;
    case WexValue::Kind::kNil: break;
  }
  HVWexReport("-[HVWexOutputStream writeAnything:tag:required:]", __LINE__, "0");
}

// [SECTION] Input stream

HVWexInputStream::HVWexInputStream(const uint8_t* bytes, size_t size) : bytes_(bytes) {
  // A body is at most what a 32-bit cursor counts.
  streamSize_ = bytes ? static_cast<int32_t>(size > INT32_MAX ? INT32_MAX : size) : 0;
}

// The stream borrows the vector's storage, so the vector must not be resized or changed while the
// stream reads.
std::unique_ptr<HVWexInputStream> HVWexInputStream::streamWithData(const std::vector<uint8_t>* data) {
  if (!data) return nullptr;
  return std::make_unique<HVWexInputStream>(data->data(), data->size());
}

// Copies the whole body, the part already read included. Unlike the output stream's data, it is
// still there after a failure.
std::optional<std::vector<uint8_t>> HVWexInputStream::data() const {
  return std::vector<uint8_t>(bytes_, bytes_ + streamSize_);
}

// A negative n is refused like one that is too large, while 0 passes even at the end of the input.
// Only the first shortage is reported, since a failed stream returns at once. With 3 bytes left,
// asking for 4 fails the stream and leaves remaining() at 0.
bool HVWexInputStream::need(int64_t n, const char* operation) {
  if (failed_) return false;
  if (n >= 0 && n <= remaining()) return true;
  HVWexReport(operation, __LINE__, "_cursor + length <= _streamSize");
  failed_ = true;
  cursor_ = streamSize_;
  return false;
}

// Leaves the cursor alone, so calling it twice gives the same head. The end of the input gives
// false without a report or a failure, because a top-level message simply stops there; callers
// that must have a head follow up with need(1). After false, headType_ and headTag_ still hold the
// previous head.
bool HVWexInputStream::peakHead() {
  if (failed_ || cursor_ >= streamSize_) return false;
  wex::Head head;
  if (!wex::DecodeHead(bytes_ + cursor_, static_cast<size_t>(remaining()), &head)) {
    // Called for its effect and not its answer: with a single byte left of a two-byte head it
    // reports, marks the stream failed and moves to the end.
    need(2, "-[HVWexInputStream peakHead]");
    return false;
  }
  // Types 14 and 15 belong to no field: nothing after them can be
  // trusted to line up.
  if (head.type > wex::kBytes) {
    HVWexReport("-[HVWexInputStream peakHead]", __LINE__, "0");
    failed_ = true;
    return false;
  }
  headType_ = head.type;
  headTag_ = head.tag;
  headSize_ = static_cast<int32_t>(head.size);
  return true;
}

bool HVWexInputStream::readHead() {
  if (!peakHead()) return false;
  // A peer may use the two-byte form for any tag, small ones included.
  cursor_ += headSize_;
  return true;
}

// The reads without a tag take a bare payload, for a caller that has already passed the head. A
// shortage gives 0, the same as a sent zero, so the caller has to look at failed_.
int8_t HVWexInputStream::readInt1() {
  if (!need(1, "-[HVWexInputStream readInt1]")) return 0;
  return static_cast<int8_t>(wex::LoadSignedBE(bytes_ + (cursor_++), 1));
}

int16_t HVWexInputStream::readInt2() {
  if (!need(2, "-[HVWexInputStream readInt2]")) return 0;
  const auto v = static_cast<int16_t>(wex::LoadSignedBE(bytes_ + cursor_, 2));
  cursor_ += 2;
  return v;
}

int32_t HVWexInputStream::readInt4() {
  if (!need(4, "-[HVWexInputStream readInt4]")) return 0;
  const auto v = static_cast<int32_t>(wex::LoadSignedBE(bytes_ + cursor_, 4));
  cursor_ += 4;
  return v;
}

int64_t HVWexInputStream::readInt8() {
  if (!need(8, "-[HVWexInputStream readInt8]")) return 0;
  const int64_t v = wex::LoadSignedBE(bytes_ + cursor_, 8);
  cursor_ += 8;
  return v;
}

float HVWexInputStream::readFloat() {
  if (!need(4, "-[HVWexInputStream readFloat]")) return 0;
  const float v = wex::LoadFloatBE(bytes_ + cursor_);
  cursor_ += 4;
  return v;
}

double HVWexInputStream::readDouble() {
  if (!need(8, "-[HVWexInputStream readDouble]")) return 0;
  const double v = wex::LoadDoubleBE(bytes_ + cursor_);
  cursor_ += 8;
  return v;
}

int64_t HVWexInputStream::readInt(int tag) {
  static const char* kOperation = "-[HVWexInputStream readInt:]";
  if (!readHead()) {
    // Running out of input is not yet a failure after readHead; this makes it one. On a stream
    // that has already failed it adds no second report.
    need(1, kOperation);
    return 0;
  }
  // Another tag is only reported and the value is still read. The counts of lists and maps and the
  // length of byte blocks come through here with tag 0.
  HV_WEX_REPORT_IF(headTag_ != tag, kOperation, "_headTag == tag");
  switch (headType_) {
    case wex::kInt1: return readInt1();
    case wex::kInt2: return readInt2();
    case wex::kInt4: return readInt4();
    case wex::kInt8: return readInt8();
    // A zero is all head: no payload follows, so nothing more is consumed.
    case wex::kZero: return 0;
    default: HVWexReport(kOperation, __LINE__, "0"); return 0;
  }
}

float HVWexInputStream::readFloat(int tag) {
  static const char* kOperation = "-[HVWexInputStream readFloat:]";
  // As in readInt, a missing head is a failure here, not an absent field.
  if (!readHead()) {
    need(1, kOperation);
    return 0;
  }
  HV_WEX_REPORT_IF(headTag_ != tag, kOperation, "_headTag == tag");
  HV_WEX_REPORT_IF(headType_ != wex::kFloat, kOperation, "_headType == (4)");
  return readFloat();
}

double HVWexInputStream::readDouble(int tag) {
  static const char* kOperation = "-[HVWexInputStream readDouble:]";
  if (!readHead()) {
    need(1, kOperation);
    return 0;
  }
  HV_WEX_REPORT_IF(headTag_ != tag, kOperation, "_headTag == tag");
  HV_WEX_REPORT_IF(headType_ != wex::kDouble, kOperation, "_headType == (5)");
  return readDouble();
}

std::vector<uint8_t> HVWexInputStream::readBytes(int64_t n) {
  // Gives all n bytes or none: a shortage returns an empty vector, not the part that was left. An
  // n of 0 or less returns empty without failing the stream.
  if (n <= 0 || !need(n, "-[HVWexInputStream readBytes:]")) return {};
  std::vector<uint8_t> out(bytes_ + cursor_, bytes_ + cursor_ + n);
  cursor_ += static_cast<int32_t>(n);
  return out;
}

// Stops at the end without failing: 9 with 5 bytes left moves 5. Where a shortage has to count as
// a failure, skipToStructEnd calls need first.
void HVWexInputStream::skip(int64_t n) {
  if (n <= 0 || failed_) return;
  cursor_ = n > remaining() ? streamSize_ : cursor_ + static_cast<int32_t>(n);
}

// Nothing is skipped in search of a tag, so fields must be asked for in the order they were
// written. With tags 1 and 3 in the body, asking for 2 after 1 sees the head of 3, gives false and
// leaves it for the next call. On true the head has been consumed and headType_ tells which
// payload follows.
bool HVWexInputStream::present(int tag, bool required, const char* operation) {
  // A struct end is never a field, whatever its tag says.
  if (!peakHead() || headTag_ != tag || headType_ == wex::kStructEnd) {
    HV_WEX_REPORT_IF(required, operation, "required == __objc_no");
    return false;
  }
  return readHead();
}

WexValue HVWexInputStream::readNumber(int tag, bool required) {
  static const char* kOperation = "-[HVWexInputStream readNumber:required:]";
  if (!present(tag, required, kOperation)) return {};
  switch (headType_) {
    case wex::kInt1: {
      const int8_t v = readInt1();
      // A cut payload has already been turned into 0 by readInt1, so failed_ decides between nil
      // and a number. The other widths do the same. The letter follows the size that was on the
      // wire, not the size of the value.
      return failed_ ? WexValue{} : WexValue::Int(v, 'c');
    }
    case wex::kInt2: {
      const int16_t v = readInt2();
      return failed_ ? WexValue{} : WexValue::Int(v, 's');
    }
    case wex::kInt4: {
      const int32_t v = readInt4();
      return failed_ ? WexValue{} : WexValue::Int(v, 'i');
    }
    case wex::kInt8: {
      const int64_t v = readInt8();
      return failed_ ? WexValue{} : WexValue::Int(v, 'q');
    }
    case wex::kFloat: {
      const float v = readFloat();
      return failed_ ? WexValue{} : WexValue::Float(v);
    }
    case wex::kDouble: {
      const double v = readDouble();
      return failed_ ? WexValue{} : WexValue::Double(v);
    }
    case wex::kZero: return WexValue::Int(0, 'c');
    default: HVWexReport(kOperation, __LINE__, "0"); return {};
  }
}

// Shared by both string forms, with the cursor just after the length. The limit is tested before
// need, so it also holds for a body large enough to contain such a string.
WexValue HVWexInputStream::stringOfLength(int64_t length, const char* operation) {
  if (HV_WEX_REPORT_IF(length > wex::kMaxStringBytes, operation, "length <= 104857600")) {
    failed_ = true;
    return {};
  }
  if (!need(length, operation)) return {};
  const uint8_t* p = bytes_ + cursor_;
  // Moved before the text is checked, so a string that is not UTF-8 still uses up its bytes and
  // the next field lines up.
  cursor_ += static_cast<int32_t>(length);
  const size_t n = static_cast<size_t>(length);
  const std::string_view text(reinterpret_cast<const char*>(p), n);
  // A peer's string that is not text reads as "".
  return WexValue::String(lb::IsUtf8(text) ? std::string(text) : std::string());
}

WexValue HVWexInputStream::readString(int tag, bool required) {
  static const char* kOperation = "-[HVWexInputStream readString:required:]";
  if (!present(tag, required, kOperation)) return {};
  if (headType_ == wex::kString1) {
    if (!need(1, kOperation)) return {};
    // The length byte is unsigned: c8 means 200, not -56.
    return stringOfLength(bytes_[cursor_++], kOperation);
  }
  if (headType_ == wex::kString4) {
    if (!need(4, kOperation)) return {};
    // Loaded unsigned into 64 bits: ff ff ff ff becomes 4294967295 and is refused by the limit,
    // where a signed load would give -1.
    const int64_t length = static_cast<int64_t>(wex::LoadBE(bytes_ + cursor_, 4));
    cursor_ += 4;
    return stringOfLength(length, kOperation);
  }
  HVWexReport(kOperation, __LINE__, "0");
  return {};
}

WexValue HVWexInputStream::readData(int tag, bool required) {
  static const char* kOperation = "-[HVWexInputStream readData:required:]";
  if (!present(tag, required, kOperation)) return {};
  if (HV_WEX_REPORT_IF(headType_ != wex::kBytes, kOperation, "_headType == (13)")) return {};
  // From here on a mismatch fails the stream: the block has been entered, and without a proper
  // second head its length cannot be found.
  if (!readHead() || HV_WEX_REPORT_IF(headType_ != wex::kInt1 || headTag_ != 0, kOperation,
                                      "_headType == (0) && _headTag == 0")) {
    failed_ = true;
    return {};
  }
  // If the length itself is cut off, this is 0 with failed_ set, and the need below turns that
  // into nil instead of an empty block.
  const int64_t length = readInt(0);
  if (HV_WEX_REPORT_IF(length < 0, kOperation, "length >= 0")) {
    failed_ = true;
    return {};
  }
  // Checked before anything is allocated: the length is the peer's word.
  if (!need(length, kOperation)) return {};
  const std::vector<uint8_t> raw = readBytes(length);
  return WexValue::Data(std::string(raw.begin(), raw.end()));
}

WexValue HVWexInputStream::readObject(int tag, bool required, const HVWexClass& cls) {
  static const char* kOperation = "-[HVWexInputStream readObject:required:description:]";
  if (!present(tag, required, kOperation)) return {};
  if (HV_WEX_REPORT_IF(headType_ != wex::kStructBegin, kOperation, "_headType == (10)")) return {};
  // Without a maker there is no object to unpack into, and the struct begin has already been
  // consumed, so the stream cannot go on.
  if (HV_WEX_REPORT_IF(!cls.make, kOperation, "[obj respondsToSelector:@selector(__unpack:)]")) {
    failed_ = true;
    return {};
  }
  // depth_ counts the messages, lists and maps now open in the read methods, so the recursion
  // through wexUnpack and readAnything is bounded by the peer's nesting only up to kMaxDepth.
  if (HV_WEX_REPORT_IF(depth_ >= kMaxDepth, kOperation, "depth <= 32")) {
    failed_ = true;
    return {};
  }
  std::shared_ptr<HVWexObject> obj = cls.make();
  // An empty message ends right here. wexUnpack is not run, so the object stays as make() left it.
  if (peakHead() && headTag_ == 0 && headType_ == wex::kStructEnd) {
    readHead();
    return WexValue::Object(obj);
  }
  ++depth_;
  obj->wexUnpack(*this);
  // Passes over fields that wexUnpack did not ask for, such as tags this class does not know, so
  // that the enclosing message continues right after this one. depth_ is lowered only afterwards,
  // because skipToStructEnd adds it to its own count.
  skipToStructEnd();
  --depth_;
  // An object filled only in part is dropped, not handed out.
  if (failed_) return {};
  HV_WEX_REPORT_IF(headType_ != wex::kStructEnd, kOperation, "_headType == (11)");
  return WexValue::Object(obj);
}

void HVWexInputStream::skipToStructEnd() {
  static const char* kOperation = "-[HVWexInputStream skipToStructEnd]";
  // A counter replaces recursion. It starts at 1 for the message being left: a nested struct begin
  // makes it 2, that one's end brings it back to 1, and the message's own end makes it 0 and stops
  // the loop.
  int depth = 1;
  while (depth > 0 && !failed_) {
    if (!readHead()) {
      // A message that ends before its struct end.
      need(1, kOperation);
      return;
    }
    switch (headType_) {
      // need comes before skip in these cases because skip alone would stop quietly at the end; a
      // failed need ends the loop through failed_.
      case wex::kInt1: if (need(1, kOperation)) skip(1);
        break;
      case wex::kInt2: if (need(2, kOperation)) skip(2);
        break;
      case wex::kInt4:
      case wex::kFloat: if (need(4, kOperation)) skip(4);
        break;
      case wex::kInt8:
      case wex::kDouble: if (need(8, kOperation)) skip(8);
        break;
      case wex::kString1:
        if (need(1, kOperation)) {
          const int64_t length = bytes_[cursor_++];
          if (need(length, kOperation)) skip(length);
        }
        break;
      case wex::kString4:
        if (need(4, kOperation)) {
          const int64_t length = static_cast<int64_t>(wex::LoadBE(bytes_ + cursor_, 4));
          cursor_ += 4;
          if (need(length, kOperation)) skip(length);
        }
        break;
      case wex::kMap:
      // Only the count is consumed and its value is not used. The elements have heads of their
      // own, so the loop passes them like ordinary fields; a list of two numbers costs two more
      // rounds.
      case wex::kList: readInt(0); break;
      case wex::kStructBegin:
        ++depth;
        if (HV_WEX_REPORT_IF(depth_ + depth > kMaxDepth, kOperation, "depth <= 32")) failed_ = true;
        break;
      case wex::kStructEnd: --depth; break;
      case wex::kZero: break;
      case wex::kBytes: {
        if (!readHead() || HV_WEX_REPORT_IF(headType_ != wex::kInt1 || headTag_ != 0, kOperation,
                                            "_headType == (0) && _headTag == 0")) {
          failed_ = true;
          break;
        }
        const int64_t length = readInt(0);
        // need also refuses a negative length, and a length that could not be read, since readInt
        // has then set failed_.
        if (need(length, kOperation)) skip(length);
        break;
      }
      default:
        HVWexReport(kOperation, __LINE__, "0");
        failed_ = true;
        break;
    }
  }
}

WexValue HVWexInputStream::readArray(int tag, bool required, const WexDescription& element) {
  static const char* kOperation = "-[HVWexInputStream readArray:required:description:]";
  if (!present(tag, required, kOperation)) return {};
  if (HV_WEX_REPORT_IF(headType_ != wex::kList, kOperation, "_headType == (9)")) return {};
  const int64_t count = readInt(0);
  // Without this test a count that was cut off would read as 0 and pass for an empty list.
  if (failed_) return {};
  // Every element takes at least one byte: a count beyond what remains
  // is a lie, refused before anything is allocated.
  if (HV_WEX_REPORT_IF(count < 0 || count > remaining(), kOperation, "0 <= count <= remaining")) {
    failed_ = true;
    return {};
  }
  if (HV_WEX_REPORT_IF(depth_ >= kMaxDepth, kOperation, "depth <= 32")) {
    failed_ = true;
    return {};
  }
  ++depth_;
  std::vector<WexValue> items;
  // The check above bounds this by the bytes left: with 5 remaining, a count of 6 never gets here.
  items.reserve(static_cast<size_t>(count));
  for (int64_t n = 0; n < count && !failed_; ++n) {
    WexValue item = readAnything(0, true, element);
    // A list that loses an element cannot stand for what was sent.
    if (item.isNil()) failed_ = true;
    else items.push_back(std::move(item));
  }
  --depth_;
  if (failed_) return {};
  return WexValue::List(std::move(items));
}

WexValue HVWexInputStream::readDictionary(int tag, bool required, const HVWexPair& pair) {
  static const char* kOperation = "-[HVWexInputStream readDictionary:required:description:]";
  if (!present(tag, required, kOperation)) return {};
  if (HV_WEX_REPORT_IF(headType_ != wex::kMap, kOperation, "_headType == (8)")) return {};
  const int64_t count = readInt(0);
  if (failed_) return {};
  // An entry needs at least a head for its key and one for its value, hence the half: 5 bytes left
  // allow 2 entries at most.
  if (HV_WEX_REPORT_IF(count < 0 || count > remaining() / 2, kOperation, "0 <= count <= remaining / 2")) {
    failed_ = true;
    return {};
  }
  if (HV_WEX_REPORT_IF(depth_ >= kMaxDepth, kOperation, "depth <= 32")) {
    failed_ = true;
    return {};
  }
  ++depth_;
  std::vector<WexEntry> entries;
  for (int64_t n = 0; n < count && !failed_; ++n) {
    WexValue key = readAnything(0, true, pair.key);
    if (key.isNil()) {
      failed_ = true;
      break;
    }
    WexValue value = readAnything(1, true, pair.value);
    if (value.isNil()) continue;
    bool replaced = false;
    // A repeated key keeps its first position and takes the last value: a=1, b=2, a=3 gives a=3,
    // b=2. The search is linear, so the cost grows with the square of the number of distinct keys.
    for (auto& entry : entries) {
      if (entry.first == key) {
        entry.second = std::move(value);
        replaced = true;
        break;
      }
    }
    if (!replaced) entries.push_back(WexEntry{std::move(key), std::move(value)});
  }
  --depth_;
  if (failed_) return {};
  return WexValue::Map(std::move(entries));
}

// The description decides what is expected, and the wire type is then checked by the chosen
// method. A pair is looked at before a class: with a key it means a map, and with an empty key a
// list whose elements are described by the pair's value. Lists of lists work because readArray
// comes back here for each element.
WexValue HVWexInputStream::readAnything(int tag, bool required, const WexDescription& description) {
  if (description.pair) {
    if (!description.pair->key.empty()) return readDictionary(tag, required, *description.pair);
    return readArray(tag, required, description.pair->value);
  }
  if (description.cls) {
    switch (description.cls->kind) {
      case HVWexClass::Kind::kNumber: return readNumber(tag, required);
      case HVWexClass::Kind::kString: return readString(tag, required);
      case HVWexClass::Kind::kMessage: return readObject(tag, required, *description.cls);
      case HVWexClass::Kind::kData: return readData(tag, required);
      default: break;
    }
  }
  // A description with neither a pair nor a class of a known kind ends here. Nothing has been
  // consumed and the stream is not marked failed.
  HVWexReport("-[HVWexInputStream readAnything:required:description:]", __LINE__, "0");
  return {};
}
