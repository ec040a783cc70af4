// The game SDK's log writer, its cipher names and its data encodings.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/defaults.h"
#include "platform/paths.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/sdk_tea.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// 2014-05-06 07:08:09 in UTC.
constexpr std::time_t kExampleTime = 1399360089;

// Fixes what a log line takes from its surroundings: the time zone, the clock and the folders. The
// zone belongs to the whole process, so it is saved first and put back afterwards.
class SdkLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because setenv may invalidate the pointer. The flag tells an unset
    // variable from an empty one, so that TearDown can restore either.
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes over a changed TZ for local time only after tzset, hence the call here
    // and again after restoring.
    tzset();
    lb::Defaults::Standard().Reload();
    lb::MakeDirs(GetCachesPath());
    OrvikLogger::sharedInstance()->SetClockForTesting([] { return kExampleTime; });
  }
  void TearDown() override {
    OrvikLogger::sharedInstance()->SetClockForTesting(nullptr);
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1); else unsetenv("TZ");
    tzset();
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  void WriteInfo(const std::string& lumoAppId) {
    dir_.Write("bundle/Info.xml", "<plist><dict><key>LumoAppID</key><string>" + lumoAppId +
                                      "</string></dict></plist>");
  }
  std::string Log() { return lbtest::ReadFile(OrvikLogger::LogPath()); }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  std::unique_ptr<lbtest::ScopedFolders> folders_ =
      std::make_unique<lbtest::ScopedFolders>(dir_.path() + "/bundle", dir_.path() + "/data");
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(SdkLogTest, LinesAsTheirTableSays) {
  struct Case {
    const char* name;
    const char* appId;   // null: no key
    const char* openId;  // null: no default
    const char* message;
    const char* line;
  } cases[] = {
      {"the example", "123", "ABC", "-[X y]*** done",
       "LogReportStart#2014-05-06 07:08:09#1#2.3.5i#123#ABC#NULL#-[X y]# done#LogReportEnd"},
      {"# in every field", "1#2", "A#B", "a#b*** c",
       "LogReportStart#2014-05-06 07:08:09#1#2.3.5i#1*SHARP*2#A*SHARP*B#NULL#a*SHARP*b# c#LogReportEnd"},
      {"*** stays in ids", "1***2", "A***B", "m",
       "LogReportStart#2014-05-06 07:08:09#1#2.3.5i#1***2#A***B#NULL#m#LogReportEnd"},
      {"nothing known", nullptr, nullptr, "m", "LogReportStart#2014-05-06 07:08:09#1#2.3.5i#NULL#NULL#NULL#m#LogReportEnd"},
      {"control bytes stay in the line", "123", "A\nB\x07", "m\n\x1b[2Jx",
       "LogReportStart#2014-05-06 07:08:09#1#2.3.5i#123#A\\nB\\x07#NULL#m\\n\\x1b[2Jx#LogReportEnd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null id removes the whole information file, and a null open id removes the default, since
    // the row before may have left either behind.
    if (c.appId) WriteInfo(c.appId); else std::remove((dir_.path() + "/bundle/Info.xml").c_str());
    if (c.openId) lb::Defaults::Standard().SetString("current_openid", c.openId);
    else lb::Defaults::Standard().Remove("current_openid");
    // In the message a # becomes *SHARP* and the *** mark becomes #, so "a#b*** c" gives
    // "a*SHARP*b# c". The # has to be replaced first, or the mark's own # would be rewritten too.
    // In the ids *** stays as it is, and control bytes come out as visible escapes, so one message
    // remains one line.
    EXPECT_EQ(OrvikLogger::FormatLine(c.message, kExampleTime), c.line);
  }
}

TEST_F(SdkLogTest, TheFileIsPrivateAndTheConsoleOnlyForYes) {
  WriteInfo("123");
  for (bool console : {false, true}) {
    SCOPED_TRACE(console);
    LQPlatform::SetInstanceForTesting(nullptr);
    // Despite its name, true turns the console output on and false leaves it off, as the check at
    // the end of the loop shows.
    LQPlatform::GetInstance()->LQSetLogDisenabled(console);
    // Reading the defaults again from storage shows that the setting was saved and not just held
    // in memory.
    lb::Defaults::Standard().Reload();
    EXPECT_EQ(lb::Defaults::Standard().GetBool("orvikLogDisenabled"), console) << "stored and synchronised";
    testing::internal::CaptureStdout();
    OrvikLogger::sharedInstance()->orvikLog("-[X y]*** hello");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("LogReportStart#") != std::string::npos, console);
  }
  EXPECT_NE(Log().find("#-[X y]# hello#LogReportEnd\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(OrvikLogger::LogPath().c_str(), &st), 0);
  // The mask keeps the permission bits only; 0600 lets the owner read and write and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SdkLogTest, LinesOfSeveralThreadsStayWhole) {
  std::vector<std::thread> threads;
  const std::string body(300, 'x');
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) OrvikLogger::sharedInstance()->orvikLog("T" + std::to_string(t) + "*** " + body);
    });
  for (auto& th : threads) th.join();
  const std::string log = Log();
  size_t lines = 0, at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    // The last line must end in a newline too; a cut tail fails here.
    ASSERT_NE(end, std::string::npos);
    const std::string line = log.substr(at, end - at);
    // Lines without the body are passed over, so other entries in the log don't disturb the count
    // of 4 times 50.
    if (line.find(body) != std::string::npos) {
      ++lines;
      EXPECT_EQ(line.rfind("LogReportStart#", 0), 0u);
      // The end mark has 13 characters. Together with the start mark at position 0 it shows that
      // no other thread's text broke into the line.
      EXPECT_EQ(line.substr(line.size() - 13), "#LogReportEnd");
    }
    at = end + 1;
  }
  EXPECT_EQ(lines, 200u);
}

TEST(SdkTea, LengthsRoundTripAndRefusals) {
  const uint8_t key[16] = {'v', 'e', 'x', 'a', 'v', 'e', 'x', 'a', 'v', 'e', 'x', 'a', 'v', 'e', 'x', 'a'};
  // The cipher adds ten bytes and fills up to a multiple of eight: 0 + 10 and 6 + 10 both end at
  // 16, while 7 + 10 = 17 goes up to 24.
  for (auto [n, expect] : std::vector<std::pair<size_t, size_t>>{{0, 16}, {6, 16}, {7, 24}}) {
    std::vector<uint8_t> plain(n, 0x41), out(64);
    size_t len = 0;
    TeaEncrypt(plain.data(), n, key, out.data(), &len);
    EXPECT_EQ(len, expect) << n;
    EXPECT_EQ(TeaEncryptedLength(n), expect);
  }
  const uint8_t plain[6] = {1, 2, 3, 4, 5, 6};
  uint8_t cipher[16], back[16];
  size_t len = 0;
  TeaEncrypt(plain, 6, key, cipher, &len);
  // The last argument is the room on the way in and the plain length on the way out, so it has to
  // be set again before each call.
  size_t room = sizeof back;
  ASSERT_EQ(TeaDecrypt(cipher, 16, key, back, &room), 1);
  EXPECT_EQ(room, 6u);
  EXPECT_EQ(std::memcmp(back, plain, 6), 0);
  room = 5;
  EXPECT_EQ(TeaDecrypt(cipher, 16, key, back, &room), 0) << "capacity one short";
  // Steps of nine touch each byte of the second block once, at a different bit: 64 is bit 0 of
  // byte 8, 73 is bit 1 of byte 9, and 127 is bit 7 of byte 15.
  for (int bit = 64; bit < 128; bit += 9) {
    uint8_t flipped[16];
    std::memcpy(flipped, cipher, 16);
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    room = sizeof back;
    EXPECT_EQ(TeaDecrypt(flipped, 16, key, back, &room), 0) << bit;
  }
  uint8_t big[24] = {};
  // 8 is a whole block but below the smallest cipher text of 16, and 17 is no multiple of eight.
  for (size_t bad : {8u, 17u}) {
    room = sizeof back;
    EXPECT_EQ(TeaDecrypt(big, bad, key, back, &room), 0) << bad;
  }
  uint8_t word[4];
  uint32_t v = 0;
  // Both functions return the position behind the four bytes, so that calls can be chained through
  // a buffer.
  EXPECT_EQ(PutUInt32BE(word, 0x01020304), word + 4);
  EXPECT_EQ(word[0], 1);
  EXPECT_EQ(GetUInt32BE(word, &v), word + 4);
  EXPECT_EQ(v, 0x01020304u);
}

TEST_F(SdkLogTest, BodyKeyIsASettingWithTheShippedDefault) {
  EXPECT_EQ(SdkBodyKey(), "vexavexavexavexa");
  dir_.Write("bundle/Info.xml", "<plist><dict><key>SdkBodyKey</key><string>0123456789abcdefXYZ</string></dict></plist>");
  // Only the first 16 of the 19 characters are used. A setting shorter than 16 is not padded; the
  // default replaces it.
  EXPECT_EQ(SdkBodyKey(), "0123456789abcdef");
  dir_.Write("bundle/Info.xml", "<plist><dict><key>SdkBodyKey</key><string>short</string></dict></plist>");
  EXPECT_EQ(SdkBodyKey(), "vexavexavexavexa");
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(SdkEncodings, TheVectors) {
  lbtest::ScopedLogMute mute;
  // The three encoders differ in the space and the tilde. The first writes + and %7E; the second
  // escapes twice, so a space turns into %20 and then %2520; the third does so too but leaves the
  // tilde alone.
  EXPECT_EQ(StringWithoutURLEncoding(B("a b~")), "a+b%7E");
  EXPECT_EQ(EncodeForURL(B("a b~")), "a%2520b%257E");
  EXPECT_EQ(EncodeForOauthBaseString(B("a b~")), "a%2520b~");
  EXPECT_EQ(ToHexString({0x0A, 0xFF}), "0aff");
  EXPECT_EQ(DecodeUnicode("\\u4f60").value_or(""), "\xE4\xBD\xA0");
  // An escaped carriage return is dropped and only the newline stays.
  EXPECT_EQ(DecodeUnicode("a\\r\\nb").value_or(""), "a\nb");
  EXPECT_FALSE(DecodeUnicode("\\u4fz0"));
  EXPECT_FALSE(DecodeUnicode("\\u12"));
  nlohmann::json d = {{"n", "12abc"}, {"arr", {1, 2}}, {"s", " x "}, {"five", 5}, {"nul", nullptr},
                      {"obj", {{"k", 1}}}, {"t", true}};
  // The leading digits of a text count as its number. An array, a null or an empty key gives the
  // default instead.
  EXPECT_EQ(IntValue(d, "n", -1), 12);
  EXPECT_EQ(IntValue(d, "arr", -1), -1);
  EXPECT_EQ(IntValue(d, "nul", -1), -1);
  EXPECT_EQ(IntValue(d, "", -1), -1);
  // With 0 as the last argument the text is trimmed, with 2 it keeps its blanks.
  EXPECT_EQ(StringValue(d, "s", "d", 0), "x");
  EXPECT_EQ(StringValue(d, "s", "d", 2), " x ");
  EXPECT_EQ(StringValue(d, "five", "d", 0), "5");
  EXPECT_EQ(StringValue(d, "arr", "d", 0), "d");
  EXPECT_EQ(LongLongValue(d, "five", 0), 5);
  EXPECT_TRUE(BoolValue(d, "t", false));
  EXPECT_TRUE(DictionaryValue(d, "obj", nullptr).is_object());
  EXPECT_TRUE(DictionaryValue(d, "arr", nullptr).is_null());
  EXPECT_EQ(ArrayValue(d, "arr", nullptr).size(), 2u);
  // %41 decodes to A, while a lone % at the end stays as it is, as do the malformed escapes in the
  // next check.
  EXPECT_EQ(URLDecodeBytes("a+b%41%"), "a bA%");
  EXPECT_EQ(URLDecodeBytes("%G1x%4"), "%G1x%4");
  // The explicit length of 11 carries the zero byte into the input; decoding ends there and the
  // tail is lost.
  EXPECT_EQ(DataWithoutURLDecoding(B(std::string("a+b%2B\0tail", 11))), B("a b+"));
}

TEST(SdkEncodings, GzipRoundTripZlibInputAndBadData) {
  const std::string text = "a text that comes back " + std::string(5000, 'z');
  std::optional<Bytes> packed = CompressGZip(text);
  ASSERT_TRUE(packed);
  EXPECT_EQ((*packed)[0], 0x1f) << "a gzip wrapper";
  EXPECT_EQ(DecompressGZip(*packed).value_or(""), text);
  EXPECT_FALSE(CompressGZip(""));
  // zlib-wrapped data inflates too.
  const Bytes zlib = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
  EXPECT_EQ(DecompressGZip(zlib).value_or(""), "hello");
  Bytes cut(packed->begin(), packed->begin() + static_cast<long>(packed->size() / 2));
  // Half a stream gives nothing at all, not the part that could be inflated.
  EXPECT_FALSE(DecompressGZip(cut));
  EXPECT_FALSE(DecompressGZip(B("not compressed at all")));
  EXPECT_FALSE(DecompressGZip({}));
  // The text is 5023 bytes long, so a cap of 100 refuses it.
  EXPECT_FALSE(DecompressGZip(*packed, 100)) << "output past the cap";
}

}  // namespace
