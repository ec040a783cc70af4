// Wex streams: the output stream appends encoded fields to a growing
// buffer, the input stream reads fields from bytes it does not copy. The
// message runtime (hv_wex_object.h) drives them field by field.
//
// Nothing is thrown. A failed check writes its report (hv_wex_report.h)
// and the operation goes on; a read never goes past its input, and one
// that would marks the input stream failed, after which every read gives
// nil and the message being unpacked is given up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/push/hv_wex_value.h"

class HVWexStream {
 public:
  virtual ~HVWexStream() = default;
  virtual const uint8_t* streamBuffer() const = 0;
  // Output: capacity; input: bytes that can be read.
  int32_t streamSize() const { return streamSize_; }
  // Output: bytes written; input: offset of the next byte.
  int32_t cursor() const { return cursor_; }
  virtual std::optional<std::vector<uint8_t>> data() const = 0;
  // "<bytes before> ^cursor <bytes from the cursor>" in hex.
  std::string description() const;

 protected:
  int32_t streamSize_ = 0;
  int32_t cursor_ = 0;
};

class HVWexOutputStream : public HVWexStream {
 public:
  static constexpr int32_t kDefaultCapacity = 4096;

  HVWexOutputStream() : HVWexOutputStream(kDefaultCapacity) {}
  // Capacity `bufferSize`, or 1 when it is 0 or negative.
  explicit HVWexOutputStream(int32_t bufferSize);
  static std::unique_ptr<HVWexOutputStream> stream();
  // Capacity n + 64.
  static std::unique_ptr<HVWexOutputStream> streamWithCapability(int32_t n);

  void writeTag(int tag, int type);
  void writeInt1(int8_t v);
  void writeInt2(int16_t v);
  void writeInt4(int32_t v);
  void writeInt8(int64_t v);
  void writeBytes(const void* bytes, size_t size);
  void fillWithZero(size_t n);

  void writeInt(int64_t v, int tag);
  void writeFloat(float v, int tag);
  void writeDouble(double v, int tag);
  void writeString(const WexValue& string, int tag, bool required);
  void writeData(const WexValue& data, int tag, bool required);
  void writeArray(const WexValue& array, int tag, bool required);
  void writeDictionary(const WexValue& dictionary, int tag, bool required);
  void writeNumber(const WexValue& number, int tag, bool required);
  void writeObject(const WexValue& object, int tag, bool required);
  // By the value's kind: map, list, number, message, string, byte block.
  void writeAnything(const WexValue& value, int tag, bool required);

  const uint8_t* streamBuffer() const override { return bytes_.data(); }
  // The bytes written; nil once the buffer could not grow.
  std::optional<std::vector<uint8_t>> data() const override;
  bool failed() const { return failed_; }

 private:
  // Room for `n` more bytes: the capacity doubles until they fit.
  bool grow(size_t n);

  std::vector<uint8_t> bytes_;  // size() is the cursor
  bool failed_ = false;
};

class HVWexInputStream : public HVWexStream {
 public:
  // Nesting of messages, lists and maps a body may use.
  static constexpr int kMaxDepth = 32;

  // Reads `size` bytes at `bytes`, which must outlive the stream.
  HVWexInputStream(const uint8_t* bytes, size_t size);
  // Null for nil data.
  static std::unique_ptr<HVWexInputStream> streamWithData(const std::vector<uint8_t>* data);

  // Decodes the head at the cursor into headType/headTag; false at the
  // end. readHead also moves past it.
  bool peakHead();
  bool readHead();
  int headType() const { return headType_; }
  void setHeadType(int type) { headType_ = type; }
  int headTag() const { return headTag_; }

  int8_t readInt1();
  int16_t readInt2();
  int32_t readInt4();
  int64_t readInt8();
  float readFloat();
  double readDouble();
  int64_t readInt(int tag);
  float readFloat(int tag);
  double readDouble(int tag);
  // The next n bytes (fewer when the input ends first: reported, failed).
  std::vector<uint8_t> readBytes(int64_t n);
  std::vector<uint8_t> readDataWithSize(int64_t n) { return readBytes(n); }
  // Moves on n bytes, never beyond the end.
  void skip(int64_t n);

  // A field whose next head has another tag is absent: nil, nothing
  // consumed, and a report when it is required.
  WexValue readNumber(int tag, bool required);
  WexValue readString(int tag, bool required);
  WexValue readData(int tag, bool required);
  WexValue readObject(int tag, bool required, const HVWexClass& cls);
  WexValue readArray(int tag, bool required, const WexDescription& element);
  WexValue readDictionary(int tag, bool required, const HVWexPair& pair);
  WexValue readAnything(int tag, bool required, const WexDescription& description);

  const uint8_t* streamBuffer() const override { return bytes_; }
  std::optional<std::vector<uint8_t>> data() const override;
  // The body cannot be read whole: it ended early, carried a head no
  // field has, nested too deep, or a list or map lost an element.
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }
  int32_t remaining() const { return streamSize_ - cursor_; }

 private:
  // The head at the cursor when the field `tag` is there.
  bool present(int tag, bool required, const char* operation);
  // True when `n` more bytes are there; otherwise reports, fails and
  // moves to the end.
  bool need(int64_t n, const char* operation);
  // Passes over the rest of a nested message, its end included.
  void skipToStructEnd();
  WexValue stringOfLength(int64_t length, const char* operation);

  const uint8_t* bytes_;
  int headType_ = 14;  // no head carries it
  int headTag_ = 0;
  int32_t headSize_ = 1;
  int depth_ = 0;
  bool failed_ = false;
};
