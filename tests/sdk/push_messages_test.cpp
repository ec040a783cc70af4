// The push messages and the runtime that packs them from their field
// tables: the golden bodies of every request, the optional-field rule
// against the reference instance, the name grammar and element
// descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/push/hv_ruvo_messages.h"
#include "sdk/push/hv_wex_report.h"
#include "support/scoped_state.h"

// Declared out of tag order, with a nil-default string, a name with
// underscores and a property that is no field.
class HVProbeMsg : public HVWexObjectV2 {
  HV_WEX_MESSAGE(HVProbeMsg)
 public:
  // Nil in a fresh message, so setting it to "" is a change and gets written.
  HVWexString wex_note;
  int16_t wex_count = 0;
  // Starts as "", so setting it to "" again is no change and gets left out.
  HVWexString wex_long_name = "";
  // Declared with HV_WEX_DECL and not as a field: it shows up in description() but has no tag and
  // is not packed.
  uint32_t wex_plain = 0;
  uint64_t wex_big = 0;
};

// Each field gives its tag, then r for required or o for optional, then the property name without
// wex_. The tags are listed 2, 0, 1, 3 so that a packer following this order would fail the test.
HV_WEX_CLASS(HVProbeMsg, "PROBE.Msg", HV_WEX_FIELD(2, o, note), HV_WEX_FIELD(0, r, count),
             HV_WEX_FIELD(1, o, long_name), HV_WEX_DECL("plainProperty", plain), HV_WEX_FIELD(3, o, big))

namespace {

// Nil data gives "(nil)" while empty data gives "", so the two cannot be mistaken for each other
// in a comparison.
std::string ToHex(const std::optional<std::vector<uint8_t>>& bytes) {
  if (!bytes) return "(nil)";
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : *bytes) {
    // High four bits first, then the low four: 0x5a becomes "5a".
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// A file that cannot be opened gives an empty vector, which then shows up as a mismatch against a
// packed body with bytes in it.
std::vector<uint8_t> Corpus(const char* name) {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/tests/fuzz/corpus/wex/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Above 2147483647, so an id handled as a signed 32-bit number would turn negative and change the
// packed bytes.
constexpr uint32_t kAccessId = 2200000001u;

TEST(PushMessages, RequestsPackToTheirGoldenBodies) {
  auto reg = HVRuvoRegisterReq::object();
  reg->wex_accessId = kAccessId;
  reg->wex_accessKey = "k1";
  reg->wex_deviceId = "";
  reg->wex_appCert = "";
  reg->wex_account = std::nullopt;
  reg->wex_deviceType = 1;
  // A fresh register request has no device info or mutable info, so both are created before their
  // fields are set.
  reg->wex_deviceInfo = HVDeviceInfo::object();
  reg->wex_deviceInfo->wex_language = "en";
  reg->wex_token = "ab12";
  reg->wex_keyEncrypted = 1;
  reg->wex_mutableInfo = HVMutableInfo::object();
  reg->wex_mutableInfo->wex_ssid = "not found";
  reg->wex_mutableInfo->wex_bssid = "not found";
  reg->wex_mutableInfo->wex_mac = "if_nametoindex failure";
  reg->wex_updateAutoTag = 2;
  reg->wex_appVersion = "1.0.0";
  reg->wex_reserved = R"({"ch":"","gs":""})";

  auto reconnect = HVRuvoReconnectReq::object();
  reconnect->wex_token = "ab12";
  reconnect->wex_mutableInfo = HVMutableInfo::object();
  reconnect->wex_mutableInfo->wex_ssid = std::nullopt;
  reconnect->wex_mutableInfo->wex_bssid = std::nullopt;
  reconnect->wex_mutableInfo->wex_mac = std::nullopt;
  reconnect->wex_deviceType = 1;

  auto unreg = HVRuvoUnregisterReq::object();
  // The nested parts come with the fresh request, so they are written through directly. Replacing
  // them is not needed.
  unreg->wex_unregInfo->wex_appInfo->wex_accessId = kAccessId;
  unreg->wex_unregInfo->wex_appInfo->wex_accessKey = "k1";
  unreg->wex_unregInfo->wex_appInfo->wex_keyEncrypted = 1;
  unreg->wex_unregInfo->wex_isUninstall = 1;
  unreg->wex_unregInfo->wex_timestamp = 1700000000u;
  unreg->wex_deviceType = 1;

  auto tag = HVRuvoTokenTagReq::object();
  tag->wex_accessId = kAccessId;
  tag->wex_tag = "lv10";
  tag->wex_flag = 1;

  auto click = HVRuvoPushClickReq::object();
  auto report = HVRuvoClickClientReport::object();
  report->wex_accessId = kAccessId;
  report->wex_broadcastId = 7;
  report->wex_timestamp = 1700000000u;
  report->wex_type = 1;
  // The list exists from the start and is empty; the report is appended to it.
  click->wex_msgClickList->push_back(report);

  // The rows borrow raw pointers; the messages above own the objects and outlive the loop.
  const struct {
    const char* corpus;
    const HVWexObject* message;
    const char* type;
  } cases[] = {
      {"register_req", reg.get(), "RUVO_CLIENT_PROTOCOL.RuvoRegisterReq"},
      {"reconnect_req", reconnect.get(), "RUVO_CLIENT_PROTOCOL.RuvoReconnectReq"},
      {"unregister_req", unreg.get(), "RUVO_CLIENT_PROTOCOL.RuvoUnregisterReq"},
      {"token_tag_req", tag.get(), "RUVO_CLIENT_PROTOCOL.RuvoTokenTagReq"},
      {"push_click_req", click.get(), "RUVO_CLIENT_PROTOCOL.RuvoPushClickReq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corpus);
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(ToHex(c.message->toData()), ToHex(Corpus(c.corpus)));
    // wexType() gives a C string, so the text has to be compared and not the address.
    EXPECT_STREQ(c.message->wexType(), c.type);
  }
  // The reconnect request's mutable info: nil strings are not written and
  // the Wi-Fi list keeps its default "", so it is an empty struct (5a 0b).
  EXPECT_EQ(reconnect->wex_mutableInfo->wex_wflist, std::optional<std::string>(""));
}

// An untouched unregister request packs two nested structs: 0a opens one at tag 0, and 0a opens
// the inner one at tag 0. Then 0c, 1600 and 2600 are a zero and two empty strings, 0b closes the
// inner struct, 1c is a zero at tag 1 and 0b closes the outer.
TEST(PushMessages, FreshRequestsHoldTheirNestedPartsAndAnEmptyList) {
  auto unreg = HVRuvoUnregisterReq::object();
  ASSERT_TRUE(unreg->wex_unregInfo);
  ASSERT_TRUE(unreg->wex_unregInfo->wex_appInfo);
  // Two fresh requests must not share a nested object, or values set for one would appear in the
  // other.
  EXPECT_NE(unreg->wex_unregInfo, HVRuvoUnregisterReq::object()->wex_unregInfo);
  // Every required field, nested ones included, even at their defaults.
  EXPECT_EQ(ToHex(unreg->toData()), "0a" "0a0c16002600" "0b" "1c" "0b");

  auto click = HVRuvoPushClickReq::object();
  ASSERT_TRUE(click->wex_msgClickList);
  EXPECT_TRUE(click->wex_msgClickList->empty());
  // In 19 the high digit is the tag and 9 the list type; 0c is the element count, written as a
  // zero integer.
  EXPECT_EQ(ToHex(click->toData()), "190c");  // tag 1, no tag 0
}

TEST(PushMessages, ReplyUnpacksWithItsOfflineMessages) {
  auto rsp = HVWexObject::fromData<HVRuvoReconnectRsp>(Corpus("reconnect_rsp"));
  ASSERT_TRUE(rsp);
  EXPECT_EQ(rsp->wex_confVersion, 3u);
  // Larger than 32 bits can hold, so a truncated read would show here.
  EXPECT_EQ(rsp->wex_timeUs, 1600000000000LL);
  ASSERT_TRUE(rsp->wex_appOfflinePushMsgList);
  ASSERT_EQ(rsp->wex_appOfflinePushMsgList->size(), 1u);
  // The list is held by pointer and so are its elements, hence the two dereferences; the ASSERTs
  // above make both valid.
  const HVRuvoPushMsg& msg = *(*rsp->wex_appOfflinePushMsgList)[0];
  EXPECT_EQ(msg.wex_msgId, 5u);
  EXPECT_EQ(msg.wex_accessId, 12345678u);
  EXPECT_EQ(msg.wex_title, std::optional<std::string>("Hi"));
  EXPECT_EQ(msg.wex_content, std::optional<std::string>("Come back"));
  EXPECT_EQ(msg.wex_type, 1u);
  // Packing the reply again gives the same bytes, so nothing in this body was lost or reordered on
  // the way through.
  EXPECT_EQ(ToHex(rsp->toData()), ToHex(Corpus("reconnect_rsp")));
}

TEST(WexRuntime, OptionalFieldsAgainstTheReferenceInstance) {
  // At their reference values only the required fields are written; a
  // required 0 is the bare head 0x0C.
  EXPECT_EQ(ToHex(HVRuvoRegisterReq::object()->toData()), "0c160026003600");
  // A message without required fields packs to no bytes.
  EXPECT_EQ(ToHex(HVDeviceInfo::object()->toData()), "");

  // "" is left out where a fresh message holds "", written where it
  // holds nil; fields come out by tag whatever the declaration order.
  auto probe = HVProbeMsg::object();
  // Both strings are now "", but they differ in what a fresh message holds. The result is 0c for
  // the required count of 0, then 2600: tag 2, string type 6, length 0.
  probe->wex_long_name = "";
  probe->wex_note = "";
  EXPECT_EQ(ToHex(probe->toData()), "0c" "2600");
  probe->wex_note = "n";
  probe->wex_long_name = "x";
  // 300 is 0x012c and needs two bytes: head 01 is tag 0 with the two-byte type, followed by 01 2c.
  // Then 160178 is "x" at tag 1 and 26016e is "n" at tag 2, although the note was set first.
  probe->wex_count = 300;
  EXPECT_EQ(ToHex(probe->toData()), "01012c" "160178" "26016e");
}

TEST(WexRuntime, UnpackingKeepsAbsentFieldsAndEmptyDataGivesNil) {
  auto probe = HVProbeMsg::object();
  probe->wex_note = "kept";
  probe->wex_long_name = "kept too";
  // Head 00 is tag 0 with the one-byte type and 09 its value, which is read into a 16-bit
  // property. The call returns the message itself.
  ASSERT_EQ(probe->fromData({0x00, 0x09}), probe.get());
  EXPECT_EQ(probe->wex_count, 9);
  EXPECT_EQ(probe->wex_note, std::optional<std::string>("kept"));
  EXPECT_EQ(probe->wex_long_name, std::optional<std::string>("kept too"));

  // The static form returns nil for a body of no bytes instead of a fresh message.
  EXPECT_EQ(HVWexObject::fromData<HVProbeMsg>({}), nullptr);
}

TEST(WexRuntime, FieldTableFromTheDeclaredNames) {
  lbtest::ScopedLogMute mute;
  // The temporary message is gone after this statement, so the table has to live longer than the
  // object it was asked from.
  const HVWexFieldTable& table = HVProbeMsg::object()->wexPropsDescription();
  ASSERT_EQ(table.size(), 4u);  // "plainProperty" is no field
  EXPECT_EQ(table.at(1).name, "wex_long_name");
  // The flag marks a required field: false for the o of tag 1, true for the r of tag 0.
  EXPECT_FALSE(table.at(1).flag);
  EXPECT_TRUE(table.at(0).flag);
  // Types are Objective-C encodings: "s" is a 16-bit integer, and an object is @ with its class
  // name in quotes.
  EXPECT_EQ(table.at(0).type, "s");
  EXPECT_EQ(table.at(2).type, "@\"NSString\"");
  // No writer for unsigned 64 bits: reported and skipped.
  auto probe = HVProbeMsg::object();
  // Differs from the 0 of a fresh message, so the packer has to try to write it.
  probe->wex_big = 5;
  const unsigned reports = HVWexReportCount();
  EXPECT_EQ(ToHex(probe->toData()), "0c");
  EXPECT_EQ(HVWexReportCount(), reports + 1);

  const HVWexFieldTable& rsp = HVRuvoReconnectRsp::object()->wexPropsDescription();
  const HVWexPropertyInfo& list = rsp.at(1);
  EXPECT_EQ(list.name, "wex_appOfflinePushMsgList");
  ASSERT_TRUE(list.ext);
  // A list describes just its elements, in value; a map fills key as well.
  EXPECT_TRUE(list.ext->key.empty());
  // Compares addresses, as a class is identified by its one record.
  EXPECT_EQ(list.ext->value.cls, &HVRuvoPushMsg::ClassRecord());
  EXPECT_EQ(list.type, "@\"NSMutableArray\"");
}

TEST(WexRuntime, ElementDescriptions) {
  lbtest::ScopedLogMute mute;
  // The result is unused; the call makes the class record exist before the list description below
  // looks it up by name.
  HVRuvoPushMsg::ClassRecord();
  // M starts a map, and 09 is the length of the key part "ONSString"; what follows is the value
  // part. O stands before a class name.
  const WexDescription map = HVWexPair::analyzeExtStr("M09ONSStringONSString");
  ASSERT_TRUE(map.pair);
  EXPECT_EQ(map.pair->key.cls, &HVWexClass::NSString());
  EXPECT_EQ(map.pair->value.cls, &HVWexClass::NSString());
  EXPECT_EQ(map.pair->description(), "<NSString, NSString>");

  // V starts a list. The rest of the text is the element, so no length is needed.
  const WexDescription list = HVWexPair::analyzeExtStr("VOHVRuvoPushMsg");
  ASSERT_TRUE(list.pair);
  EXPECT_TRUE(list.pair->key.empty());
  EXPECT_EQ(list.pair->value.cls, &HVRuvoPushMsg::ClassRecord());

  // An unknown first letter, no text at all, a length of one digit, and a length of 99 where nine
  // characters follow.
  for (const char* bad : {"XONSString", "", "M9", "M99ONSString"}) {
    SCOPED_TRACE(bad);
    const unsigned reports = HVWexReportCount();
    EXPECT_TRUE(HVWexPair::analyzeExtStr(bad).empty());
    EXPECT_EQ(HVWexReportCount(), reports + 1);
    EXPECT_EQ(HVWexLastReportCondition(), "0");
  }
  // A plain class is a readable description but no pair, so this asks for nil and a different
  // report condition.
  EXPECT_EQ(HVWexPair::pairFromExtStr("ONSString"), nullptr);
  EXPECT_EQ(HVWexLastReportCondition(), "[pair isKindOfClass:[HVWexPair class]]");
}

TEST(WexRuntime, DescriptionListsEveryProperty) {
  auto reg = HVRuvoRegisterReq::object();
  reg->wex_accessId = 42;
  reg->wex_deviceInfo = HVDeviceInfo::object();
  reg->wex_deviceInfo->wex_language = "en";
  const std::string text = reg->description();
  // Lines end in \r, and names keep their declared form with tag and r or o. The indent is four
  // blanks, and eight inside a nested message.
  EXPECT_NE(text.find("\r{\r    wexv2_p_0_r_accessId: 42\r"), std::string::npos) << text;
  EXPECT_NE(text.find("        wexv2_p_14_o_language: en\r"), std::string::npos) << text;
  EXPECT_NE(text.find("    wexv2_p_12_o_mutableInfo: (null)\r"), std::string::npos);
  // Unlike the field table, the description includes properties that are no fields.
  EXPECT_NE(HVProbeMsg::object()->description().find("plainProperty: 0\r"), std::string::npos);
}

}  // namespace
