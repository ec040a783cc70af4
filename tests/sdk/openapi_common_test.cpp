// The SDK server's addresses: signing by platform, the notice service's
// address, the body cipher, the guest key hash and the addresses a token
// may travel to.
#include <gtest/gtest.h>

#include "net/tea.h"
#include "platform/app_info.h"
#include "platform/defaults.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/sdk_tea.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// A fixed second, so that the timestamp and the signature in the expected addresses can be written
// out in full.
constexpr int64_t kFixedNow = 1700000000;

// Gives each test a fixed clock and an empty bundle folder, so a test sees only the information
// values it writes itself.
class OpenApiCommonTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenApiCommon::SetClockForTesting([] { return kFixedNow; }); }
  // The clock belongs to the whole process, so later tests must not inherit the fixed one.
  void TearDown() override { OpenApiCommon::SetClockForTesting(nullptr); }
  // An information file of key/value pairs (empty value: an empty string).
  void WriteInfo(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& where = "bundle") {
    std::string xml = "<plist><dict>";
    // Values go in as they are, so a caller must write XML entities itself, as the test with &amp;
    // does.
    for (const auto& [k, v] : pairs) xml += "<key>" + k + "</key><string>" + v + "</string>";
    dir_.Write(where + "/Info.xml", xml + "</dict></plist>");
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Takes its paths from dir_ and therefore has to be declared after it.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
};

TEST_F(OpenApiCommonTest, SignedAddressesByPlatformAtAFixedClock) {
  const std::string sdk = "http://127.0.0.1:39102/sdk";
  WriteInfo({{"ORVIK_URL", sdk}, {"LumoAppID", "100000001"}, {"NRAppID", "nr01"}, {"LumoAppKey", ""},
             {"NRAppKey", "nrkey-0123456789ab"}});
  // The signature is the MD5 of the key followed directly by the timestamp, with nothing in
  // between.
  const std::string sigNr = OpenApiCommon::md5HexDigest("nrkey-0123456789ab1700000000");
  // The addresses are made while this table is being filled, so the information file has to be
  // written before it.
  struct Case {
    const char* what;
    std::optional<std::string> got;
    std::optional<std::string> want;
  } cases[] = {
      {"guest with an empty Lumo key signs with the NR key", OpenApiCommon::createUrlByAction("/auth/guest_login/", 5),
       sdk + "/auth/guest_login/?appid=G_100000001&version=2.3.5i&timestamp=1700000000&sig=" + sigNr +
           "&encode=1&algorithm=v1&user-agent=ios_sdk"},
      {"an address with a query gets \"&\"", OpenApiCommon::getCommonUrlStringByUrl("http://h/p?x=1", 1, "v2"),
       "http://h/p?x=1&appid=nr01&version=2.3.5i&timestamp=1700000000&sig=" + sigNr +
           "&encode=1&algorithm=v2&user-agent=ios_sdk"},
      {"platform 0 has no id", OpenApiCommon::createUrlByAction("/auth/getlogin_info/", 0), std::nullopt},
      {"Lumo without its key", OpenApiCommon::createUrlByAction("/auth/getlogin_info/", 2), std::nullopt},
      {"the notice service's address",
       OpenApiCommon::createOrvikPushUrlByAction("qiccpk725440", "promptTagmmnnoopp"),
       sdk + "/notice/gather_data/?appid=qiccpk725440&version=2.3.5i&timestamp=1700000000&sig=" +
           OpenApiCommon::md5HexDigest("promptTagmmnnoopp1700000000") + "&encode=1&noticeVersion=190"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The signatures above are computed with the same function that the SDK uses. This well-known
  // digest pins the function down independently.
  EXPECT_EQ(OpenApiCommon::md5HexDigest("ABC"), "902fbdd2b1df0c4f70b4a5d23525e932");
  // Values are escaped: an id from the file cannot add query keys.
  WriteInfo({{"ORVIK_URL", sdk}, {"NRAppID", "a&amp;sig=x y"}, {"NRAppKey", "k"}});
  // The file's &amp; is read as an ampersand and leaves as %26, the equals sign as %3D and the
  // space as %20, so the whole id stays one value.
  EXPECT_NE(OpenApiCommon::createUrlByAction("/p/", 1)->find("appid=a%26sig%3Dx%20y&"), std::string::npos);
}

TEST_F(OpenApiCommonTest, InformationValuesAndTheirFallbacks) {
  // Neither an offer id nor a server address is given: the first falls back to the Lumo app id,
  // the second has no fallback and gives nothing.
  WriteInfo({{"LumoAppID", "100000001"}, {"NRAppID", "nr01"}});
  EXPECT_EQ(OpenApiCommon::getInfoValueWithKey("ORVIK_OfferId"), "100000001");
  EXPECT_EQ(OpenApiCommon::getInfoValueWithKey(""), std::nullopt);
  EXPECT_EQ(OpenApiCommon::getOrvikServerUrlFromInfo(), std::nullopt);
  EXPECT_EQ(OpenApiCommon::getFeteServerUrlFromInfo(), "https://game.lumo.example/fete/?returntype=html");
  EXPECT_EQ(OpenApiCommon::NoticeAppId(), "qiccpk725440");
  // Platform 7 shares its text with 1, platform 5 gives "3", and platform 0 an empty text.
  for (auto [platform, text] : {std::pair{0, ""}, {1, "1"}, {2, "2"}, {5, "3"}, {7, "1"}})
    EXPECT_EQ(OpenApiCommon::getPlatStrByType(platform), text);
  // A copy in Documents/Upgrade is read before the bundle's.
  WriteInfo({{"ORVIK_URL", "http://127.0.0.1:5/sdk"}}, "data/Documents/Upgrade");
  EXPECT_EQ(OpenApiCommon::getOrvikServerUrlFromInfo(), "http://127.0.0.1:5/sdk");
}

TEST_F(OpenApiCommonTest, BodiesDecipherUnderTheBodyKeyAndDifferEachTime) {
  const std::vector<uint8_t> body = {'{', '}'};
  auto a = OpenApiCommon::cryptData(body), b = OpenApiCommon::cryptData(body);
  ASSERT_TRUE(a && b);
  // Two runs over the same body differ, so the test cannot compare with fixed bytes and has to
  // decipher.
  EXPECT_NE(*a, *b);
  std::vector<uint8_t> plain(a->size());
  // Goes in as the room in the buffer and comes back as the length of the plain text, by which the
  // text is cut below.
  size_t length = plain.size();
  ASSERT_EQ(TeaDecrypt(a->data(), a->size(), reinterpret_cast<const uint8_t*>("vexavexavexavexa"), plain.data(),
                       &length),
            1);
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + static_cast<long>(length)), "{}");
  // The key must have 16 bytes, and one of 15 is refused.
  EXPECT_EQ(OpenApiCommon::cryptData(body, "fifteen-bytes!!"), std::nullopt);
}

TEST(OpenApiCommon, GuestKeyHashIsFnv1a) {
  // With no input the hash is its own starting value, the FNV offset basis.
  EXPECT_EQ(OpenApiCommon::GuestKeyHash(""), 2166136261u);
  EXPECT_EQ(OpenApiCommon::GuestKeyHash("a"), 0xe40c292cu);
  EXPECT_EQ(OpenApiCommon::GuestKeyHash("foobar"), 0xbf9cf968u);
}

TEST(OpenApiCommon, TokensTravelInThePlainOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool safe;
  } cases[] = {
      {"http://127.0.0.1:39102/sdk/auth/", true}, {"HTTP://LocalHost/sdk", true},  {"http://[::1]:80/x", true},
      {"https://sdk.example/x", true},             {"http://sdk.example/x", false}, {"http://127.0.0.1.example/", false},
      {"http://127.0.0.1:1@evil.example/", false}, {"ftp://127.0.0.1/", false},     {"https://", false},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenApiCommon::IsSafeServerUrl(c.url), c.safe) << c.url;
}

}  // namespace
