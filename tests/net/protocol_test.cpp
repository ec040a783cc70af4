// Whole messages and the structure rules: golden bytes built by hand,
// version gates, limits and the error codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/describe.h"
#include "net/protocol/message_codec.h"
#include "tests/net/wire_bytes.h"

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

namespace {

// Packs a whole message, head included, and cuts the buffer down to the bytes written. Without
// rcOut the pack must succeed. With it the caller checks the code, and after a failure the result
// holds what went out before the error.
Bytes PackRecord(const MessageRecord& rec, int version, int* rcOut = nullptr) {
  Bytes out(200000);
  proto::PackBuffer b{out.data(), 0, out.size()};
  int rc = PackMsg(rec, b, version);
  if (rcOut) *rcOut = rc;
  else EXPECT_EQ(rc, 0);
  out.resize(b.used);
  return out;
}

// Takes no version, since the reader finds it in the head. The record is passed in by the caller,
// so a test can fill it with old contents first and see what the reader clears.
int UnpackRecord(MessageRecord& rec, const Bytes& bytes) {
  proto::UnpackBuffer b{bytes.data(), 0, bytes.size()};
  return UnpackMsg(rec, b);
}

// Packs one structure without a head, so the version comes from the caller; 0 means the newest. As
// in PackRecord, a failed pack still returns the bytes written so far, which the limit tests
// compare.
template <class T>
Bytes PackOne(const T& obj, int version, int* rcOut = nullptr) {
  Bytes out(200000);
  proto::PackBuffer b{out.data(), 0, out.size()};
  int rc = proto::Pack(&obj, b, version);
  if (rcOut) *rcOut = rc;
  else EXPECT_EQ(rc, 0);
  out.resize(b.used);
  return out;
}

// Reads into the caller's object as it stands. Tests rely on this to plant nonzero values in
// fields that a version does not carry.
template <class T>
int UnpackOne(T& obj, const Bytes& bytes, int version) {
  proto::UnpackBuffer b{bytes.data(), 0, bytes.size()};
  return proto::Unpack(&obj, b, version);
}

// snprintf cuts a text that is too long and still ends it with a NUL, so cap must be the full size
// of the array.
void SetText(char* dst, size_t cap, const char* s) { std::snprintf(dst, cap, "%s", s); }

// The shared starting record: nearly every field is nonzero, so a lost or swapped field changes
// the bytes. Several tests alter a copy of it, and the expected texts and numbers elsewhere depend
// on these values.
MessageRecord LoginRecord() {
  MessageRecord rec;
  rec.head.msgId = 101;
  rec.head.openIdHash = 0x01020304;
  rec.head.platform = 1;
  SetText(rec.head.openId, sizeof rec.head.openId, "OPENID42");
  SetText(rec.head.openKey, sizeof rec.head.openKey, "tok");
  auto& b = rec.SetBody<LoginRequest>();
  b.deviceType = 1;
  b.netStatus = 1;
  b.value2 = 2;
  b.clientVersion = 10110003;
  SetText(b.payToken, sizeof b.payToken, "pay");
  SetText(b.channelId, sizeof b.channelId, "ch");
  SetText(b.machineName, sizeof b.machineName, "desktop64");
  b.screenWidth = 320;
  b.screenHeight = 568;
  SetText(b.macAddress, sizeof b.macAddress, "02:00:00:00:00:00");
  b.relogin = 1;
  return rec;
}

}  // namespace

// Checks the writer against bytes built by hand, then reads them back and packs again. A round
// trip alone would miss a mistake that the reader and writer share.
TEST(MessageCodec, LoginRequestGoldenBytesPerVersion) {
  Wire full;
  // The empty string is text1, which LoginRecord leaves unset. It still takes five bytes, a length
  // of 1 and the NUL, so the version 2 body is 9 bytes where version 1 has 4.
  full.u8(1).u8(1).str("").u16(2).u32(10110003).str("pay").str("ch").str("desktop64").u32(320).u32(568)
      .str("02:00:00:00:00:00").u8(1);
  struct Case {
    int version;
    int wireVersion;
    Wire body;
  } cases[] = {
      {1, 1, Wire().u8(1).u8(1).u16(2)},            // no text1 at exactly 1
      {2, 2, Wire().u8(1).u8(1).str("").u16(2)},    // text1, but no clientVersion yet
      {0, 155, full},                               // newest; the body's cut is 90
      {155, 155, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    MessageRecord rec = LoginRecord();
    Bytes got = PackRecord(rec, c.version);
    Wire expected;
    // The head carries the length of the body, so the expected body has to be complete before the
    // head can be built.
    expected.head(c.wireVersion, 101, 0x01020304, c.body.size(), 1, "OPENID42", "tok").append(c.body);
    EXPECT_EQ(got, expected.bytes());

    MessageRecord back;
    ASSERT_EQ(UnpackRecord(back, got), 0);
    const LoginRequest* b = back.Body<LoginRequest>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(back.head.version, c.wireVersion);
    EXPECT_STREQ(back.head.openId, "OPENID42");
    EXPECT_EQ(b->value2, 2);
    // Fields newer than the message read as zero: clientVersion starts at 3 and relogin is there
    // from 90.
    EXPECT_EQ(b->clientVersion, c.wireVersion >= 3 ? 10110003 : 0);
    EXPECT_EQ(b->relogin, c.wireVersion >= 90 ? 1 : 0);
    // Packing the record just read must give the same bytes, so nothing that this version carries
    // is lost on the way.
    EXPECT_EQ(PackRecord(back, c.version), got);
  }
}

TEST(MessageCodec, LoginResponseAtVersion100FollowsEachFieldsOwnSince) {
  MessageRecord rec;
  rec.head.msgId = 102;
  auto& r = rec.SetBody<LoginResponse>();
  r.result = 0;
  r.value1 = 7;
  r.player.value1 = -1;
  r.player.value2 = 5;
  r.player.songRecords.songCount = 1;
  // The songs live in a vector beside their count, and both must be set. A count larger than the
  // vector makes the pack fail with kMissing.
  r.player.songRecords.songs.resize(1);
  SongRecordInfo& song = r.player.songRecords.songs[0];
  song.songId = 12;
  song.playCount = 3;
  song.chartCount = 1;
  song.charts[0] = ChartRecordInfo{6, 7, 900000, 4, 1400000000, 1, 2, 3, 4, 1};
  song.flag = 9;
  song.boughtMask = 0x40;
  r.player.boughtSongs.songCount = 2;
  r.player.boughtSongs.songIds[0] = 12;
  r.player.boughtSongs.songIds[1] = 13;
  r.player.markedSongs.songCount = 1;
  r.player.markedSongs.songIds[0] = 12;
  r.player.energy = 5;
  r.player.value12 = 78;
  r.activity = LoginActivityInfo{1, 2, 3, 4, 5, 6, 1};
  r.rankRenewSeconds = 4;
  r.extra = ValueSetInfo{1, 2, 3, 4, 5, 6};
  r.hiddenSongs.hiddenCount = 1;
  r.hiddenSongs.hiddenSongs[0] = 99;
  r.hiddenSongs.limitCount = 1;
  r.hiddenSongs.limitSongs[0] = LimitTimeSongInfo{44, 3600};
  r.serverVersion1 = 11;
  r.serverVersion2 = 12;
  // Four different bytes in each value make a swapped byte order or a mix-up of the two visible in
  // the output.
  r.versusValue1 = 0xA1A2A3A4;
  r.versusValue2 = 0xB1B2B3B4;
  r.flag13 = 1;
  r.flag14 = 1;
  // Set only to be dropped: version 100 does not carry the session key, and the reader must give 0
  // for this byte.
  r.sessionKey.key[0] = 0xEE;
  r.starValue = 153;

  Wire body;
  // Built by hand in wire order. Nested structures follow each other with no length or marker
  // between them, so one field too many or too few shifts all that comes after it.
  body.u16(0).u16(7);
  // Player data at min(100, 78); the song list inside it at 33.
  body.u32(0xFFFFFFFF).u32(5).u16(1).u16(12).u16(3).u8(1)
      .u8(6).u8(7).u32(900000).u32(4).u32(1400000000).u16(1).u16(2).u16(3).u16(4).u8(1)
      .u8(9).u32(0x40);
  // Bought songs, then marked songs: a u16 count followed by just that many ids, with no padding
  // up to the capacity.
  body.u16(2).u16(12).u16(13).u16(1).u16(12);
  // energy is the fourth of these words and value12 the last; the zeros are fields the record
  // leaves unset.
  body.u32(0).u32(0).u32(0).u32(5).u32(0).u32(0).u32(0).u32(78);
  body.u8(1).u8(2).u8(3).u8(4).u16(5).u16(6).u8(1);  // activity at 45
  body.u32(4);
  body.u32(1).u32(2).u32(3).u32(4).u8(5).u8(6);
  body.u16(1).u16(99).u16(0).u16(1).u16(44).u32(3600);  // hidden songs at 77
  body.u32(11).u32(12).u32(0).u8(0).u32(0).u8(0);
  // Gates are tested field by field, not as one cut at the end: versusValue2 (113) is skipped
  // though flag13 behind it (96) is written. A reader that stopped at the first field too new
  // would lose flag13.
  body.u32(0xA1A2A3A4).u8(1);  // flag13 (96) follows, versusValue2 (113) and flag14 (104) not yet
  Wire expected;
  expected.head(100, 102, 0, body.size(), 0, "", "").append(body);

  Bytes got = PackRecord(rec, 100);
  EXPECT_EQ(got, expected.bytes());

  MessageRecord back;
  back.SetBody<LoginResponse>().versusValue2 = 77;  // the reader must clear it
  ASSERT_EQ(UnpackRecord(back, got), 0);
  const LoginResponse* b = back.Body<LoginResponse>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->versusValue1, 0xA1A2A3A4u);
  EXPECT_EQ(b->versusValue2, 0u);
  EXPECT_EQ(b->flag13, 1);
  EXPECT_EQ(b->flag14, 0);
  EXPECT_EQ(b->sessionKey.key[0], 0);
  EXPECT_EQ(b->player.songRecords.songs.at(0).charts[0].score, 900000u);

  // At the newest version everything travels and comes back unchanged.
  Bytes newest = PackRecord(rec, 155);
  MessageRecord again;
  ASSERT_EQ(UnpackRecord(again, newest), 0);
  EXPECT_EQ(again.Body<LoginResponse>()->versusValue2, 0xB1B2B3B4u);
  EXPECT_EQ(again.Body<LoginResponse>()->starValue, 153u);
  EXPECT_EQ(PackRecord(again, 155), newest);
}

TEST(MessageCodec, ReportRequestNotesDetailsAndOrder) {
  // Builds a report with the given number of notes, each three bytes on the wire: a u16 and a u8.
  // Count and vector agree, so a refusal can only come from the limit.
  auto report = [](int notes) {
    ReportRequest r;
    r.songId = 0x0102;
    r.levelKey = 3;
    r.noteCount = static_cast<uint16_t>(notes);
    for (int i = 0; i < notes; ++i) r.notes.push_back({static_cast<uint16_t>(i), 5});
    r.reportSeq = 0x11223344;
    r.gradeSum = 0x55667788;
    return r;
  };

  // Version 100: no details and no gradeSum; reportSeq right after the notes.
  int rc = 0;
  Bytes v100 = PackOne(report(500), 100, &rc);
  ASSERT_EQ(rc, 0);
  // Song id, level key and count take 5 bytes, 500 notes take 1500 and reportSeq takes 4, so 1509
  // in all. 500 is the largest count allowed.
  ASSERT_EQ(v100.size(), 2u + 1 + 2 + 1500 + 4);
  EXPECT_EQ(Bytes(v100.end() - 4, v100.end()), (Bytes{0x11, 0x22, 0x33, 0x44}));

  // Version 137: details (count 0) before reportSeq, then gradeSum and spans.
  Bytes v137 = PackOne(report(2), 137);
  Wire expected;
  expected.u16(0x0102).u8(3).u16(2).u16(0).u8(5).u16(1).u8(5).u16(0).u32(0x11223344).u32(0x55667788).u8(0);
  EXPECT_EQ(v137, expected.bytes());

  // 501 notes: the count goes out, then the limit refuses it.
  Bytes over = PackOne(report(501), 137, &rc);
  EXPECT_EQ(rc, proto::kOverLimit);
  // 501 is 0x01F5, the last two bytes here. The writer puts the count out before it checks it, so
  // these five bytes stay in the buffer.
  EXPECT_EQ(over, (Bytes{0x01, 0x02, 3, 0x01, 0xF5}));

  ReportRequest back;
  Bytes overWithNotes = over;
  // Room for all 501 notes at three bytes each, so the reader has enough data and must fail on the
  // limit, not with kShort.
  overWithNotes.resize(over.size() + 1503, 0);
  EXPECT_EQ(UnpackOne(back, overWithNotes, 137), proto::kOverLimit);
  EXPECT_EQ(back.noteCount, 501);
  EXPECT_TRUE(back.notes.empty());  // nothing read or allocated past the limit
}

// The two directions treat a bad version differently. The writer turns 0 and anything above 155
// into 155, while the reader refuses the same values, because it cannot know the layout of the
// bytes that follow.
TEST(MessageCodec, VersionClampOnPackAndRangeOnUnpack) {
  for (int v : {0, 156, 200, 65535}) {
    SCOPED_TRACE(v);
    Bytes b = PackRecord(LoginRecord(), v);
    EXPECT_EQ(proto::GetU16(b.data()), 155);
  }
  // A version inside the range goes out as it is.
  EXPECT_EQ(proto::GetU16(PackRecord(LoginRecord(), 60).data()), 60);

  Bytes good = PackRecord(LoginRecord(), 155);
  for (uint16_t v : {0, 156, 0xFFFF}) {
    Bytes bad = good;
    // The version is the first u16 of the message, so overwriting two bytes spoils it and leaves
    // the rest valid.
    proto::PutU16(bad.data(), v);
    MessageRecord rec;
    EXPECT_EQ(UnpackRecord(rec, bad), proto::kBadVersion) << v;
  }
  MessageRecord rec;
  // One byte cannot hold the version, so this must end as short data before the range is looked
  // at.
  EXPECT_EQ(UnpackRecord(rec, Bytes{0}), proto::kShort);
}

// A sub-message too new for the message version is not an error: its id is sent with no body, and
// the reader delivers an all-zero body of the right type.
TEST(MessageCodec, SubMessagesBelowTheirVersionAreTheSubIdAlone) {
  struct Case {
    int32_t subId;
    int version;
  } cases[] = {{420, 62}, {538, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subId);
    MessageRecord rec;
    const proto::StructDesc& d = proto::BodyDesc(300, c.subId);
    // The fill makes any body field that slips out visible as 0xAB behind the id.
    std::memset(proto::PrepareBody(rec, 300, c.subId), 0xAB, d.size);  // both bodies are plain data
    Bytes got = PackRecord(rec, c.version);
    Wire expected;
    // The body length is 4, the sub id alone.
    expected.head(c.version, 300, 0, 4, 0, "", "").u32(static_cast<uint32_t>(c.subId));
    EXPECT_EQ(got, expected.bytes());

    MessageRecord back;
    std::memset(back.body.Ensure(d), 0x5A, d.size);  // a reused record with old contents
    ASSERT_EQ(UnpackRecord(back, got), 0);
    EXPECT_EQ(back.subId, c.subId);
    // The body still gets the description its id selects, although no bytes of it came. The same
    // description object is expected, as the addresses are compared.
    ASSERT_EQ(back.body.Desc(), &d);
    std::vector<uint8_t> zero(d.size, 0);
    // Compares the whole structure, padding included, so not one 0x5A byte may survive.
    EXPECT_EQ(std::memcmp(back.body.Data(), zero.data(), d.size), 0);
  }

  // Called directly below their version, these structures do not exist.
  NobleListNotify n;
  int rc = 0;
  PackOne(n, 144, &rc);
  EXPECT_EQ(rc, proto::kNoSuchVersion);
  EXPECT_EQ(UnpackOne(n, Bytes{0, 0}, 144), proto::kNoSuchVersion);
  // Version 0 means the newest, where the structure exists, and two zero bytes are enough to read
  // an empty one.
  EXPECT_EQ(UnpackOne(n, Bytes{0, 0}, 0), 0);

  // From its version on, the sub-message travels behind its id.
  MessageRecord gift;
  gift.head.msgId = 300;
  gift.subId = 541;
  gift.SetBody<ReceiveNobleGiftResponse>() = {0, 0x0203};
  Bytes b = PackRecord(gift, 145);
  MessageRecord back;
  ASSERT_EQ(UnpackRecord(back, b), 0);
  ASSERT_NE(back.Body<ReceiveNobleGiftResponse>(), nullptr);
  EXPECT_EQ(back.Body<ReceiveNobleGiftResponse>()->giftId, 0x0203);
  // For message 300 the key is the sub id, not the message id.
  EXPECT_EQ(back.KeyId(), 541);
}

TEST(MessageCodec, RawFormOfIdsWithoutCodec) {
  MessageRecord rec;
  rec.head.msgId = 146;
  auto& raw = rec.SetBody<RawBody>();
  // The product wraps at 256, so the pattern runs through all byte values before it repeats: byte
  // 36 is 252 and byte 37 is 3. A body shifted by a few bytes would not match.
  for (size_t i = 0; i < RawBody::kSize; ++i) raw.bytes[i] = static_cast<uint8_t>(i * 7);
  Bytes b = PackRecord(rec, 155);
  ASSERT_EQ(proto::GetU32(b.data() + proto::kHeadBodyLengthOffset), RawBody::kSize);
  EXPECT_EQ(std::memcmp(b.data() + b.size() - RawBody::kSize, raw.bytes, RawBody::kSize), 0);

  MessageRecord back;
  ASSERT_EQ(UnpackRecord(back, b), 0);
  EXPECT_EQ(std::memcmp(back.Body<RawBody>()->bytes, raw.bytes, RawBody::kSize), 0);

  // The head promises only 31999 bytes and holds them: the raw reader runs short.
  Bytes shortBody(b.begin(), b.end() - 1);
  // The promised length must shrink along with the data, so that the two agree and the error comes
  // from the raw reader itself.
  proto::PutU32(shortBody.data() + proto::kHeadBodyLengthOffset, RawBody::kSize - 1);
  EXPECT_EQ(UnpackRecord(back, shortBody), proto::kShort);

  // A body that is not the structure its id selects is a missing member.
  rec.head.msgId = 101;
  // The record still holds a RawBody while id 101 asks for a LoginRequest. The writer must notice
  // this instead of reading the raw bytes as a login.
  int rc = 0;
  PackRecord(rec, 155, &rc);
  EXPECT_EQ(rc, proto::kMissing);
}

TEST(MessageCodec, HeadTextErrorsAndTermination) {
  // A valid message 104 around the given openId bytes: version, six words, two single bytes, the
  // two texts and a two-byte body, whose length is the last of the six words. Only the openId can
  // cause an error.
  auto headWithOpenId = [](const Wire& openIdBytes) {
    Wire w;
    w.u16(155).u32(0).u32(0).u32(104).u32(0).u32(0).u32(2).u8(0).u8(1).append(openIdBytes).str("k").u16(0);
    return w.bytes();
  };
  std::string sixtyFive(65, 'x');
  // The length on the wire counts the NUL, and openId holds 64 bytes, so 63 characters just fit.
  // The 65-byte case brings all its bytes, so the capacity check must refuse it and not the end of
  // the data.
  struct Case {
    const char* what;
    Wire openId;
    int rc;
  } cases[] = {
      {"length beyond the data", Wire().u32(40).raw("abc", 3), proto::kShort},
      {"length above capacity", Wire().u32(65).raw(sixtyFive.data(), 64).u8(0), proto::kTextTooLong},
      {"length zero", Wire().u32(0), proto::kTextEmpty},
      {"last byte not NUL", Wire().u32(3).raw("abc", 3), proto::kTextBadNul},
      {"NUL before the end", Wire().u32(4).raw("a\0b", 4), proto::kTextBadNul},
      {"exactly full", Wire().u32(64).raw(sixtyFive.data(), 63).u8(0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecord rec;
    std::memset(rec.head.openId, 'z', sizeof rec.head.openId);  // unterminated leftovers
    EXPECT_EQ(UnpackRecord(rec, headWithOpenId(c.openId)), c.rc);
    // Holds after the failed reads too: whatever the error, openId must end within its array, or
    // later code would run past it.
    EXPECT_LT(strnlen(rec.head.openId, sizeof rec.head.openId), sizeof rec.head.openId);
  }

  // A member whose 64 bytes hold no NUL goes out as 63 characters and a NUL.
  MessageRecord full = LoginRecord();
  std::memset(full.head.openId, 'q', sizeof full.head.openId);
  Bytes b = PackRecord(full, 155);
  // The openId starts at byte 28, behind the version, six words and two single bytes. Its own
  // length word takes four more, so the text begins at 32.
  size_t at = 2 + 6 * 4 + 1 + 1;
  EXPECT_EQ(proto::GetU32(b.data() + at), 64u);
  EXPECT_EQ(b[at + 4 + 62], 'q');
  EXPECT_EQ(b[at + 4 + 63], 0);
}

TEST(MessageCodec, ExtraLengthAboveLimitOnBothSides) {
  MessageRecord rec = LoginRecord();
  rec.head.extraLength = 121;
  int rc = 0;
  PackRecord(rec, 155, &rc);
  EXPECT_EQ(rc, proto::kOverLimit);

  Bytes b = PackRecord(LoginRecord(), 155);
  // Byte 26 is the extra length, right after the version and the six words (2 + 24). It was 0 in
  // the good message.
  b[26] = 121;
  MessageRecord back;
  EXPECT_EQ(UnpackRecord(back, b), proto::kOverLimit);

  // Extra bytes within the limit are kept and the rest still lines up.
  rec.head.extraLength = 3;
  rec.head.extra[2] = 9;
  ASSERT_EQ(UnpackRecord(back, PackRecord(rec, 155)), 0);
  EXPECT_EQ(back.head.extra[2], 9);
  EXPECT_STREQ(back.head.openKey, "tok");
}

namespace {
// A list made for this test, because its count is signed. With an unsigned count, -1 could not
// occur and the negative check would go untested.
struct SignedCountList {
  int32_t count = 0;
  uint16_t items[4] = {};
  LB_PROTO_STRUCT;
};
}  // namespace
// Ties count to items with a limit of 4, which is also the size of the array; the two must stay
// equal.
LB_DESCRIBE(SignedCountList, proto::Plain(), LB_LIST(count, items, 4))

TEST(StructCodec, CountsAreWrittenThenCheckedAgainstTheirLimits) {
  // The structures have different types, so each row hides its own behind two functions.
  // usedAtFailure is the number of bytes up to and including the refused count.
  struct Case {
    const char* what;
    std::function<Bytes(int*)> pack;
    std::function<int(const Bytes&)> unpack;
    size_t usedAtFailure;
    int rc;
  };
  auto pack = [](auto obj, int v) { return [obj, v](int* rc) { return PackOne(obj, v, rc); }; };
  // The lambda is mutable because UnpackOne writes into the captured copy of the object.
  auto unpack = [](auto obj, int v) {
    return [obj, v](const Bytes& b) mutable { return UnpackOne(obj, b, v); };
  };
  // Each count is one above its limit. The song list holds no songs at all and still must report
  // kOverLimit, so the limit is checked before the number of items held.
  SongRecordList songs;
  songs.songCount = 301;
  SongRecordInfo charts;
  charts.chartCount = 17;
  RoleList roles;
  roles.roleCount = 41;
  RoleInfo props;
  props.propertyCount = 7;
  SessionKeyInfo key;
  key.encryptCount = 21;
  PlayRequest play;
  play.itemCount = 4;
  FetchRankResponse rank;
  rank.wM_ushNumber = 26;
  FetchHeadUrlResponse heads;
  heads.playerCount = 21;
  heads.players.resize(21);
  SignedCountList negative;
  negative.count = -1;
  Case cases[] = {
      {"301 songs", pack(songs, 0), unpack(SongRecordList{}, 0), 2, proto::kOverLimit},
      {"17 charts", pack(charts, 0), unpack(SongRecordInfo{}, 0), 5, proto::kOverLimit},
      {"41 roles", pack(roles, 0), unpack(RoleList{}, 0), 1, proto::kOverLimit},
      {"7 properties", pack(props, 0), unpack(RoleInfo{}, 0), 2 + 5 + 2 + 2 + 1 + 4 + 1 + 4 + 1, proto::kOverLimit},
      {"21 encrypt ids", pack(key, 0), unpack(SessionKeyInfo{}, 0), 17, proto::kOverLimit},
      {"4 play items", pack(play, 0), unpack(PlayRequest{}, 0), 2 + 1 + 1 + 4 + 1 + 2, proto::kOverLimit},
      {"26 rank entries", pack(rank, 0), unpack(FetchRankResponse{}, 0), 16, proto::kOverLimit},
      {"21 head addresses", pack(heads, 0), unpack(FetchHeadUrlResponse{}, 0), 3, proto::kOverLimit},
      {"negative i32 count", pack(negative, 0), unpack(SignedCountList{}, 0), 4, proto::kNegativeCount},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    int rc = 0;
    Bytes b = c.pack(&rc);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(b.size(), c.usedAtFailure);  // the count is in the buffer
    // The 64 spare bytes keep the reader from running short, so it too must stop at the count.
    b.resize(b.size() + 64, 0);
    EXPECT_EQ(c.unpack(b), c.rc);
  }

  // At the limits they pass.
  roles.roleCount = 40;
  props.propertyCount = 6;
  int rc = -1;
  PackOne(roles, 0, &rc);
  EXPECT_EQ(rc, 0);
  PackOne(props, 0, &rc);
  EXPECT_EQ(rc, 0);

  // A count above the items the record holds is a missing member, not an overread.
  songs.songCount = 2;
  songs.songs.resize(1);
  PackOne(songs, 0, &rc);
  EXPECT_EQ(rc, proto::kMissing);
}

TEST(StructCodec, FieldsFollowTheirOwnSinceThroughNesting) {
  PvpPlayResultInfo p{0xF1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // The part that every version carries, 15 bytes. It takes a Wire that may already hold flag1,
  // since that flag goes in front though it came later, at 100. The others are added behind: 9 at
  // 98, 10 at 102 and 11 at 119, which makes 28 bytes.
  auto core = [](Wire w) { return w.u32(2).u16(3).u16(4).u16(5).u16(6).u16(7).u8(8); };
  struct Case {
    int version;
    Wire bytes;
  } pvp[] = {
      {97, core(Wire())},
      {98, core(Wire()).u32(9)},
      {99, core(Wire()).u32(9)},
      {100, core(Wire().u8(0xF1)).u32(9)},
      {101, core(Wire().u8(0xF1)).u32(9)},
      {102, core(Wire().u8(0xF1)).u32(9).u32(10)},
      {118, core(Wire().u8(0xF1)).u32(9).u32(10)},
      {119, core(Wire().u8(0xF1)).u32(9).u32(10).u32(11)},
      {0, core(Wire().u8(0xF1)).u32(9).u32(10).u32(11)},
  };
  for (const Case& c : pvp) {
    SCOPED_TRACE(c.version);
    Bytes b = PackOne(p, c.version);
    EXPECT_EQ(b, c.bytes.bytes());
    // Starts from ones, so a field missing at this version must be cleared to give the expected 0.
    PvpPlayResultInfo back{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(UnpackOne(back, b, c.version), 0);
    EXPECT_EQ(back.flag1, c.version >= 100 || c.version == 0 ? 0xF1 : 0);
    EXPECT_EQ(back.value11, c.version >= 119 || c.version == 0 ? 11u : 0u);
  }

  // A song record hands its clamped version to its charts.
  SongRecordInfo song;
  song.chartCount = 1;
  struct Size {
    int version;
    size_t bytes;
  } sizes[] = {{3, 27}, {4, 28}, {5, 29}, {32, 29}, {33, 33}, {0, 33}, {200, 33}};
  // With one chart the newest form takes 33 bytes: 5 up to the chart count, 23 for the chart, 1
  // for flag and 4 for boughtMask. The mask starts at 33, which leaves 29 at version 32. Version
  // 200 is clamped and matches 0.
  for (const Size& s : sizes) EXPECT_EQ(PackOne(song, s.version).size(), s.bytes) << s.version;

  // Entries of the song list travel at version 1, whatever the message's.
  FetchSongListResponse list;
  list.entryCount = 1;
  list.entries = {{7, 8}};
  EXPECT_EQ(PackOne(list, 155).size(), 2u + 1 + 2 + 8);
}

TEST(StructCodec, LongIdAndNestedClearBelowSince) {
  LongId id{0x01020304, 0xA0B0C0D0};
  Bytes b = PackOne(id, 0);
  // The first half goes out first, each half high byte first, so the eight bytes read like one
  // 64-bit number.
  EXPECT_EQ(b, (Bytes{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));
  LongId back;
  ASSERT_EQ(UnpackOne(back, b, 0), 0);
  EXPECT_EQ(back, id);

  // Below 74 the room id is not on the wire and reads back cleared.
  PlayRequest play;
  play.roomId = id;
  play.songName[0] = 'S';
  PlayRequest got;
  // Both fields hold old values before the read at 73. Skipping them without clearing would leave
  // a room id from an earlier request.
  got.roomId = id;
  got.songName[0] = 'X';
  ASSERT_EQ(UnpackOne(got, PackOne(play, 73), 73), 0);
  EXPECT_TRUE(got.roomId.IsZero());
  EXPECT_EQ(got.songName[0], 0);
  ASSERT_EQ(UnpackOne(got, PackOne(play, 120), 120), 0);
  EXPECT_EQ(got.roomId, id);
  EXPECT_EQ(got.songName[0], 'S');
}

TEST(MessageCodec, DumpNamesEveryField) {
  std::string dump = DumpMsg(LoginRecord());
  EXPECT_NE(dump.find("MsgID_Login_Request"), std::string::npos);
  EXPECT_NE(dump.find("machineName \"desktop64\""), std::string::npos);
  EXPECT_NE(dump.find("screenHeight 568"), std::string::npos);
  // Tokens show their length only.
  EXPECT_NE(dump.find("openKey (secret, 3 characters)"), std::string::npos);
  EXPECT_NE(dump.find("payToken (secret, 3 characters)"), std::string::npos);
  // Searches for the quoted value, so a secret printed in the form of a normal text is caught even
  // if the length line is there too.
  EXPECT_EQ(dump.find("\"tok\""), std::string::npos);
  EXPECT_EQ(dump.find("\"pay\""), std::string::npos);
  EXPECT_EQ(proto::MessageName(300, 475), "MsgID_300/475");
}

// A dump goes to a terminal: secrets show as their length unless asked
// for, a hostile text can neither send control codes nor split its line,
// and no line is cut.
TEST(MessageCodec, DumpHidesSecretsAndEscapesTexts) {
  MessageRecord rec = LoginRecord();
  auto& b = *rec.Body<LoginRequest>();
  // Mixes what must be escaped with what must not. The bytes c2 9b are valid UTF-8 but encode a
  // control character, ff is not valid UTF-8 at all, and the last three form an ordinary Chinese
  // character that passes unchanged.
  SetText(b.machineName, sizeof b.machineName, "a\x1b[2J\nb\"\\\x7f\xc2\x9b\xff\xe4\xb8\xad");
  const std::string longKey(255, 'k');
  SetText(rec.head.openKey, sizeof rec.head.openKey, longKey.c_str());

  const std::string hidden = DumpMsg(rec);
  // The newline in the search text proves that the line ends right after the length.
  EXPECT_NE(hidden.find("openKey (secret, 255 characters)\n"), std::string::npos) << hidden;
  EXPECT_NE(hidden.find("payToken (secret, 3 characters)\n"), std::string::npos) << hidden;
  EXPECT_EQ(hidden.find(longKey), std::string::npos);
  EXPECT_EQ(hidden.find("\"pay\""), std::string::npos);
  EXPECT_NE(hidden.find("machineName \"a\\x1b[2J\\nb\\\"\\\\\\x7f\\xc2\\x9b\\xff\xe4\xb8\xad\"\n"), std::string::npos)
      << hidden;
  // The cast matters: where char is signed, the bytes of the Chinese character are negative and
  // would fail the comparison. Byte 7f passes this test, so only the exact match above covers it.
  for (char c : hidden) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);

  // The second argument asks for the secrets, and the 255 characters must then appear in full.
  const std::string shown = DumpMsg(rec, true);
  EXPECT_NE(shown.find("openKey \"" + longKey + "\"\n"), std::string::npos) << "the whole line, nothing glued on";
  EXPECT_NE(shown.find("payToken \"pay\"\n"), std::string::npos);
}

// Pins the packed size of default objects. A field added, dropped or given another width changes a
// number here. The rows with a version sit below a later field: QuestStateInfo has 8 bytes at 69
// and 9 at the newest.
TEST(StructCodec, FixedStructuresHaveTheirWireSizes) {
  struct Case {
    const char* what;
    Bytes bytes;
    size_t size;
  } cases[] = {
      {"LongId", PackOne(LongId{}, 0), 8},
      {"ChartRecordInfo", PackOne(ChartRecordInfo{}, 0), 23},
      {"SongListEntry", PackOne(SongListEntry{}, 0), 8},
      {"SongLevelInfo", PackOne(SongLevelInfo{}, 0), 3},
      {"ValueSetInfo", PackOne(ValueSetInfo{}, 0), 18},
      {"FloorStateInfo", PackOne(FloorStateInfo{}, 0), 7},
      {"ValueFlagInfo", PackOne(ValueFlagInfo{}, 0), 5},
      {"PlayerRankDetailInfo", PackOne(PlayerRankDetailInfo{}, 0), 51},
      {"ItemCountInfo", PackOne(ItemCountInfo{}, 0), 4},
      {"QuestStateInfo", PackOne(QuestStateInfo{}, 0), 9},
      {"QuestStateInfo at 69", PackOne(QuestStateInfo{}, 69), 8},
      {"PvpPlayResultInfo", PackOne(PvpPlayResultInfo{}, 0), 28},
      {"RolePropertyEntry", PackOne(RolePropertyEntry{}, 0), 15},
      {"LogoutResponse", PackOne(LogoutResponse{}, 0), 2},
      {"FetchSongListRequest", PackOne(FetchSongListRequest{}, 0), 1},
      {"FetchRankRequest", PackOne(FetchRankRequest{}, 0), 12},
      {"FetchSongRequest", PackOne(FetchSongRequest{}, 0), 4},
      {"Body114", PackOne(Body114{}, 0), 5},
      {"Body115", PackOne(Body115{}, 0), 26},
      {"JudgedNoteDetailInfo at 121", PackOne(JudgedNoteDetailInfo{}, 121), 6},
      {"JudgedNoteDetailInfo", PackOne(JudgedNoteDetailInfo{}, 0), 7},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes.size(), c.size) << c.what;

  // Empty texts are 5 bytes each (length word and NUL); the tail grows at
  // 48, 90, 125, 146 and 155.
  const size_t head = 4 + 3 * 5 + 1;
  struct Growth {
    int version;
    size_t size;
  } week[] = {{47, head}, {48, head + 4}, {90, head + 12}, {125, head + 16}, {146, head + 18}, {155, head + 20}};
  // Version 47 is the last one before the first growth, so a gate set one too low would show
  // there.
  for (const Growth& g : week) EXPECT_EQ(PackOne(WeekRankPlayerInfo{}, g.version).size(), g.size) << g.version;
}
