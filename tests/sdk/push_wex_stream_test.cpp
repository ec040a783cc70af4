// The push service's Wex streams: the byte vectors every Wex codec must
// meet (through the shared primitives and through the streams, and back),
// how the reader finds and passes over fields, and what hostile bodies
// get: a report and nil, never a read past the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wex_wire.h"
#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_wex_report.h"
#include "sdk/push/hv_wex_stream.h"
#include "support/scoped_state.h"

namespace {

// Checks the Wex writer and reader against fixed byte strings and against each other. A table of
// values is written, compared with its hex and, for plain numbers and strings, with the shared
// primitives, then read back to an equal value. The later tests skip the writer and hand hand-made
// hex to the reader or to a whole message class, to show how missing, unknown and malformed fields
// end. The report count runs on from test to test, so a test takes it just before a read and
// compares afterwards.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  // An odd last digit is dropped, and an empty string gives an empty vector because 1 < 0 fails at
  // once.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    // High nibble first, so 0x7f gives "7" and then "f", the order in which the vectors are
    // written.
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// One row: the value, the tag it is written under, and the hex of the whole field, head included.
// The same tag is used to read the field back.
struct Vector {
  const char* name;
  WexValue value;
  int tag;
  std::string bytes;  // hex
};

std::string Repeat(const std::string& hex, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += hex;
  return out;
}

std::vector<Vector> Vectors() {
  // Repeat gets raw bytes here, not hex. The length field counts bytes: 256 is over 255, so this
  // string needs the long form 07 00000100, while a count of characters would have given 128 and
  // the short form.
  const std::string twoByte = Repeat("\xc3\xa9", 128);  // 128 characters, 256 bytes
  // The low nibble of a head is the type and the high nibble the tag; from tag 15 on, the high
  // nibble is f and the tag takes a byte of its own, so tag 14 gives e0 and tag 15 gives f0 0f.
  // Integers take the narrowest form that holds them: 127 is 00 7f, 128 is 01 0080, and zero is
  // the lone head 0c. A list or map writes its count as a number field (0002); list elements and
  // map keys then have tag 0 and map values tag 1.
  return {
      {"zero", WexValue::Int(0), 0, "0c"},
      {"127 in one byte", WexValue::Int(127), 0, "007f"},
      {"-128 in one byte", WexValue::Int(-128), 0, "0080"},
      {"128 in two", WexValue::Int(128), 0, "010080"},
      {"-129 in two", WexValue::Int(-129), 0, "01ff7f"},
      {"32768 in four", WexValue::Int(32768), 0, "0200008000"},
      {"2^31 in eight", WexValue::Int(2147483648LL), 0, "030000000080000000"},
      {"-2^31 in four", WexValue::Int(-2147483648LL), 0, "0280000000"},
      {"tag 14 one head byte", WexValue::Int(1), 14, "e001"},
      {"tag 15 two head bytes", WexValue::Int(1), 15, "f00f01"},
      {"tag 255", WexValue::Int(1), 255, "f0ff01"},
      {"float big-endian", WexValue::Float(1.5f), 3, "343fc00000"},
      {"double big-endian", WexValue::Double(-2.0), 0, "05c000000000000000"},
      {"empty string", WexValue::String(""), 0, "0600"},
      {"255 bytes type 6", WexValue::String(std::string(255, 'a')), 1, "16ff" + Repeat("61", 255)},
      {"256 bytes type 7", WexValue::String(std::string(256, 'b')), 1, "1700000100" + Repeat("62", 256)},
      {"two-byte characters count twice", WexValue::String(twoByte), 0, "0700000100" + Repeat("c3a9", 128)},
      {"empty byte list", WexValue::Data(""), 0, "0d000c"},
      {"byte list", WexValue::Data("\x01\x02"), 2, "2d0000020102"},
      {"empty list", WexValue::List({}), 0, "090c"},
      {"list of numbers", WexValue::List({WexValue::Int(1), WexValue::Int(0)}), 0, "090002" "0001" "0c"},
      {"map in its own order",
       WexValue::Map({{WexValue::String("b"), WexValue::Int(2)}, {WexValue::String("a"), WexValue::Int(1)}}), 0,
       "080002" "060162" "1002" "060161" "1001"},
  };
}

// The same field through the shared primitives alone.
std::vector<uint8_t> PrimitiveBytes(const Vector& v) {
  std::vector<uint8_t> out;
  switch (v.value.kind) {
    case WexValue::Kind::kNumber:
      // A float is held in the double member, so it is narrowed back before writing; 1.5 survives
      // that exactly and gives 3fc00000.
      if (v.value.numberKind == 'f') lb::wex::AppendFloat(out, static_cast<float>(v.value.d), v.tag);
      else if (v.value.numberKind == 'd') lb::wex::AppendDouble(out, v.value.d, v.tag);
      else lb::wex::AppendInt(out, v.value.i, v.tag);
      break;
    case WexValue::Kind::kString:
      // The primitive writes only the head with the length, so the payload has to follow right
      // behind it.
      lb::wex::AppendStringHead(out, v.value.bytes.size(), v.tag);
      out.insert(out.end(), v.value.bytes.begin(), v.value.bytes.end());
      break;
    // Empty means that there is nothing to compare. It can't be mistaken for a result, since even
    // the shortest field has a head byte.
    default: return {};
  }
  return out;
}

// Gives the reader the type it should expect. One fixed description per container is enough
// because the table's lists hold only numbers and its map goes from strings to numbers; a row with
// other elements needs its own description here.
WexDescription DescriptionOf(const WexValue& value) {
  switch (value.kind) {
    case WexValue::Kind::kList: return HVWexPair::analyzeExtStr("VONSNumber");
    case WexValue::Kind::kMap: return HVWexPair::analyzeExtStr("M09ONSStringONSNumber");
    default: return WexDescription{value.valueClass(), nullptr};
  }
}

TEST(WexStreams, EveryVectorWritesItsBytesAndReadsBack) {
  for (const Vector& v : Vectors()) {
    SCOPED_TRACE(v.name);
    HVWexOutputStream out;
    out.writeAnything(v.value, v.tag, true);
    const std::vector<uint8_t> bytes = *out.data();
    EXPECT_EQ(ToHex(bytes), v.bytes);
    const std::vector<uint8_t> primitive = PrimitiveBytes(v);
    if (!primitive.empty()) {
      EXPECT_EQ(ToHex(primitive), v.bytes);
    }

    HVWexInputStream in(bytes.data(), bytes.size());
    const WexValue back = in.readAnything(v.tag, true, DescriptionOf(v.value));
    EXPECT_TRUE(back == v.value) << back.description();
    // An equal value is not enough: the cursor must stand behind the last byte, or the next field
    // of a message would be read from the wrong place.
    EXPECT_EQ(in.cursor(), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(in.failed());
  }
}

TEST(WexStreams, BufferStartsAt4096AndDoubles) {
  HVWexOutputStream out;
  EXPECT_EQ(out.streamSize(), 4096);
  // One byte more than the first 4096 forces exactly one doubling, while the cursor counts the
  // bytes written and not the room.
  out.fillWithZero(4097);
  EXPECT_EQ(out.streamSize(), 8192);
  EXPECT_EQ(out.cursor(), 4097);
  // A size of zero is raised to one, since doubling zero would never make room.
  EXPECT_EQ(HVWexOutputStream(0).streamSize(), 1);
  EXPECT_EQ(HVWexOutputStream::streamWithCapability(10)->streamSize(), 74);
}

TEST(WexStreams, EmptyStructReadsAsAFreshInstance) {
  const std::vector<uint8_t> bytes = Hex("0a0b");
  HVWexInputStream in(bytes.data(), bytes.size());
  // 0a opens a struct under tag 0 and 0b closes it, so no member is present in between. The class
  // record decides which class is created, which the cast below confirms.
  const WexValue v = in.readObject(0, true, HVDeviceInfo::ClassRecord());
  ASSERT_EQ(v.kind, WexValue::Kind::kObject);
  auto info = std::dynamic_pointer_cast<HVDeviceInfo>(v.object);
  ASSERT_TRUE(info);
  // An absent string member reads as an empty string, not as an unset optional.
  EXPECT_EQ(info->wex_language, std::optional<std::string>(""));
  EXPECT_EQ(in.cursor(), 2);
}

TEST(WexReader, ALargerTagLeavesTheCursorAndGivesNil) {
  lbtest::ScopedLogMute mute;
  const std::vector<uint8_t> bytes = Hex("16026b31");
  HVWexInputStream in(bytes.data(), bytes.size());
  const unsigned reports = HVWexReportCount();
  // The first head is 16, tag 1, which is larger than the wanted 0. The reader takes that as a
  // missing field and stays before the head, so that the read of tag 1 below still finds it.
  EXPECT_TRUE(in.readString(0, false).isNil());
  EXPECT_EQ(in.cursor(), 0);
  EXPECT_EQ(HVWexReportCount(), reports);
  // The same miss with a required field also gives nil, but it is reported with the condition that
  // failed.
  EXPECT_TRUE(in.readString(0, true).isNil());
  EXPECT_EQ(HVWexLastReportCondition(), "required == __objc_no");
  EXPECT_EQ(in.readString(1, true).bytes, "k1");
}

TEST(WexReader, UnknownFieldsOfANestedMessageArePassedOver) {
  // An unregister info whose app info carries fields 5 (a string) and 6
  // (a message with a list) that the class does not know; the info's own
  // fields after it must still read.
  const std::vector<uint8_t> body = Hex(
      "0a" "000a" "16026b31" "2600" "3001"
      "5603787a79" "6a" "1900020001" "0002" "0b"
      "0b"
      "1001" "226553f100");
  // Passing over field 6 has to follow the nesting: the first 0b closes the unknown message and
  // the second closes the app info. Only then do 1001 and 226553f100 count as the outer fields 1
  // and 2.
  auto info = HVWexObject::fromData<HVUnregInfo>(body);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->wex_appInfo->wex_accessId, 10u);
  EXPECT_EQ(info->wex_appInfo->wex_accessKey, std::optional<std::string>("k1"));
  EXPECT_EQ(info->wex_appInfo->wex_keyEncrypted, 1);
  EXPECT_EQ(info->wex_isUninstall, 1);
  EXPECT_EQ(info->wex_timestamp, 1700000000u);
}

TEST(WexReader, NumbersAndStringsAsTheyCome) {
  // Field 0 under a two-byte head; field 9 (64-bit) written in one byte;
  // field 14 (unsigned 32) written in eight; field 5 a string that is not
  // UTF-8.
  auto report =
      HVWexObject::fromData<HVRuvoPushClientReport>(Hex("f00003" "1002" "5602c328" "9005" "e3000000010000002a"));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->wex_msgId, 3u);
  EXPECT_EQ(report->wex_accessId, 2u);
  EXPECT_EQ(report->wex_timeUs, 5);
  // The eight bytes hold 0x10000002a; the low 32 bits are 0x2a, which is 42.
  EXPECT_EQ(report->wex_receiveTime, 42u);  // narrowed to the member
  // Bytes that are not UTF-8 give an empty string and do not fail the message; fields 9 and 14
  // behind them were still read.
  EXPECT_EQ(report->wex_qua, std::optional<std::string>(""));
}

TEST(WexReader, HostileBodiesGiveNilAndAReportWithoutOverreading) {
  lbtest::ScopedLogMute mute;
  enum Read { kString, kData, kList, kObject, kNumber, kDeepList };
  // Each row breaks one read of tag 0. For example, 0706400001 claims 104857601 bytes, one more
  // than 100 MiB; 0900ff gives a list the count -1; 0900020001 promises two elements and holds
  // one; 0a0001 never reaches its 0b.
  struct Case {
    const char* name;
    const char* hex;
    Read read;
  } cases[] = {
      {"string cut short", "16056b31", kString},
      {"long string beyond the input", "070000100061", kString},
      {"long string beyond 100 MiB", "0706400001" "61", kString},
      {"head type 14", "0e", kNumber},
      {"head type 15", "0f", kNumber},
      {"long-tag head cut short", "f0", kNumber},
      {"number cut short", "0300000001", kNumber},
      {"byte list inner head not type 0", "0d1001", kData},
      {"byte list longer than the input", "0d00007f01", kData},
      {"negative list count", "0900ff", kList},
      {"list count beyond the input", "09027fffffff", kList},
      {"list element missing", "0900020001", kList},
      {"struct without its end", "0a0001", kObject},
      {"struct with a head type 14 inside", "0a00011e0b", kObject},
      {"nested more than 32 deep", "", kDeepList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = Hex(c.hex);
    std::string ext = "V";
    if (c.read == kDeepList) {
      // Each 090001 opens a list of one element, so forty of them go past a depth of 32.
      for (int i = 0; i < 40; ++i) {
        const std::vector<uint8_t> level = Hex("090001");
        bytes.insert(bytes.end(), level.begin(), level.end());
        ext += "V";
      }
      ext += "ONSNumber";
      // Well formed but for its depth: the innermost list holds a number.
      bytes.push_back(0x00);
      bytes.push_back(0x01);
    }
    // The bytes live alone on the heap, so a sanitizer sees any read past
    // them.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    HVWexInputStream in(exact.get(), bytes.size());
    const unsigned reports = HVWexReportCount();
    WexValue v;
    switch (c.read) {
      case kString: v = in.readString(0, true); break;
      case kData: v = in.readData(0, true); break;
      // readArray takes the description of an element, while readAnything takes that of the whole
      // list with its leading V.
      case kList: v = in.readArray(0, true, HVWexPair::analyzeExtStr("ONSNumber")); break;
      case kObject: v = in.readObject(0, true, HVAppInfo::ClassRecord()); break;
      case kNumber: v = in.readNumber(0, true); break;
      case kDeepList: v = in.readAnything(0, true, HVWexPair::analyzeExtStr(ext)); break;
    }
    EXPECT_TRUE(v.isNil()) << v.description();
    // At least one report is asked for, not exactly one, so the number of reports for one bad body
    // stays open.
    EXPECT_GT(HVWexReportCount(), reports);
    EXPECT_LE(in.cursor(), in.streamSize());
  }
}

TEST(WexReader, AFailedBodyGivesNoMessageAndKeepsWhatWasRead) {
  lbtest::ScopedLogMute mute;
  auto req = HVRuvoTokenTagReq::object();
  // accessId 7, then a tag string that claims more bytes than there are.
  EXPECT_EQ(req->fromData(Hex("0007" "16096c76")), nullptr);
  // Members are set as the fields are read and are not rolled back: 0007 was stored before the
  // string claiming nine bytes failed with two left. The null result is the only sign that the
  // object is incomplete.
  EXPECT_EQ(req->wex_accessId, 7u);
  EXPECT_EQ(HVWexObject::fromData<HVRuvoTokenTagReq>(Hex("0007" "16096c76")), nullptr);
}

TEST(WexReport, TwoLinesThroughThePushLog) {
  // The log is not muted in this test, because its text on standard output is what gets checked.
  testing::internal::CaptureStdout();
  const std::vector<uint8_t> bytes = Hex("16026b31");
  HVWexInputStream in(bytes.data(), bytes.size());
  in.readString(0, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[hvpush]exception.name= KilnSerializableException\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[hvpush]exception.reason= -[HVWexInputStream readString:required:], "), std::string::npos);
  EXPECT_NE(out.find(": assert(required == __objc_no) fail!"), std::string::npos);
}

}  // namespace
