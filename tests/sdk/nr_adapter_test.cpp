// The NR adapter with a stand-in NR app: the authorisation and the code
// that comes back, the app's replies and wake-up requests, what each
// message carries (thumbnails above all), a saved login and the logins
// read from URLs.
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "fakes/fake_platform_apps.h"
#include "sdk/game/nr_interface.h"
#include "sdk/game/picture_scaler.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

// A w x h PNG of one colour.
std::vector<uint8_t> Png(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0x80);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

class NrTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Sdk();
    GrantAll();
  }
  NRInterface* Nr() { return static_cast<NRInterface*>(LQInterfaceImpl::getLoginInstance(ePlatform_NR)); }
  static std::string Url(const std::string& what) { return std::string(kNrId) + "://" + what; }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : server_.calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  lbtest::FakeNRApp app_{kNrId};
};

TEST_F(NrTest, TheAuthorisationAndItsAnswers) {
  Sdk()->LQSetObserver(&observer_);
  Sdk()->LQLogin(ePlatform_NR);
  ASSERT_EQ(app_.authRequests.size(), 1u);
  EXPECT_EQ(app_.authRequests[0].scope, "snsapi_userinfo,snsapi_friend,snsapi_message");
  EXPECT_EQ(app_.authRequests[0].state, "palaver");
  EXPECT_TRUE(observer_.logins.empty());

  // The code goes to the SDK server; "authdeny" and a missing observer
  // start nothing.
  ASSERT_TRUE(LQInterface::HandleOpenURL(Url("oauth?code=c-123")));
  EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode c-123"), 1u);
  LQInterface::HandleOpenURL(Url("oauth?code=authdeny"));
  Sdk()->LQSetObserver(nullptr);
  LQInterface::HandleOpenURL(Url("oauth?code=c-456"));
  EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode"), 1u);
  Sdk()->LQSetObserver(&observer_);
  EXPECT_EQ(Nr()->OpenUrl(), Url("oauth?code=c-456")) << "the last URL is kept";

  struct Case {
    int errCode;
    int flag;  // 0: nothing delivered
  } cases[] = {{0, 0}, {-2, 2002}, {-4, 2003}, {-1, 2004}, {5, 2004}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errCode);
    observer_.logins.clear();
    Sdk()->SetCurrentPlatform(ePlatform_NR);
    ASSERT_TRUE(LQInterface::HandleOpenURL(Url("resp?kind=auth&errCode=" + std::to_string(c.errCode))));
    if (c.flag == 0) {
      EXPECT_TRUE(observer_.logins.empty());
      EXPECT_EQ(Sdk()->CurrentPlatform(), 1);
    } else {
      ASSERT_EQ(observer_.logins.size(), 1u);
      EXPECT_EQ(observer_.logins[0].flag, c.flag);
      EXPECT_EQ(observer_.logins[0].platform, 1);
      EXPECT_EQ(Sdk()->CurrentPlatform(), 0);
    }
  }

  // Without the app, or with one that does not speak the API.
  struct Missing {
    bool installed, supported;
    int flag;
  } missing[] = {{false, false, 2000}, {true, false, 2001}};
  for (const Missing& m : missing) {
    observer_.logins.clear();
    app_.isInstalled = m.installed;
    app_.isSupported = m.supported;
    Sdk()->LQLogin(ePlatform_NR);
    ASSERT_EQ(observer_.logins.size(), 1u);
    EXPECT_EQ(observer_.logins[0].flag, m.flag);
  }
}

TEST_F(NrTest, ShareRepliesAndWakeUps) {
  Sdk()->LQSetObserver(&observer_);
  for (int errCode : {0, -2, -3}) {
    observer_.shares.clear();
    ASSERT_TRUE(LQInterface::HandleOpenURL(Url("resp?kind=share&errCode=" + std::to_string(errCode))));
    ASSERT_EQ(observer_.shares.size(), 1u);
    EXPECT_EQ(observer_.shares[0].flag, errCode == 0 ? 0 : 2002) << errCode;
    EXPECT_EQ(observer_.shares[0].platform, 1);
  }

  ASSERT_TRUE(LQInterface::HandleOpenURL(Url("req?kind=show&openid=friend-1&lang=zh&country=CN&ext=e1&tag=t1")));
  ASSERT_TRUE(LQInterface::HandleOpenURL(Url("req?kind=launch&openid=friend-2&tag=t2")));
  LQInterface::HandleOpenURL(Url("req?kind=get&openid=friend-3"));
  ASSERT_EQ(observer_.wakeups.size(), 2u) << "a get request is ignored";
  const WakeupRet& show = observer_.wakeups[0];
  EXPECT_EQ(show.platform, 1);
  EXPECT_EQ(show.open_id, "friend-1");
  EXPECT_EQ(show.media_tag_name, "t1");
  EXPECT_EQ(show.messageExt, "e1");
  EXPECT_EQ(show.lang, "zh");
  EXPECT_EQ(show.country, "CN");
  EXPECT_FALSE(show.extInfo.empty()) << "the URL's pairs";
  EXPECT_EQ(observer_.wakeups[1].media_tag_name, "lqNRGameRecommend");

  // Without an observer a wake-up waits under the NR code, unless it has
  // no open id.
  Sdk()->LQSetObserver(nullptr);
  LQInterface::HandleOpenURL(Url("req?kind=launch&openid="));
  EXPECT_FALSE(Defaults().Contains("NRShareCode"));
  EXPECT_FALSE(Defaults().Contains("WakeupShareData"));
  LQInterface::HandleOpenURL(Url("req?kind=launch&openid=friend-4"));
  EXPECT_EQ(Defaults().GetString("NRShareCode").value_or(""), "friend-4");
  EXPECT_TRUE(Defaults().GetValue("WakeupShareData").is_object());
}

TEST_F(NrTest, MessagesCarryTheirThumbnails) {
  Store(Login(1, "nr-player", {{3, "a", now + 100}}));
  Sdk()->LQSetObserver(&observer_);
  int scene = 1;
  std::vector<uint8_t> small(32767, 7), limit(32768, 7);
  int smallLen = static_cast<int>(small.size()), limitLen = static_cast<int>(limit.size());
  Sdk()->LQSendToPalaverWithUrl(scene, "t", "d", "http://page", "tag", small.data(), smallLen, "ext");
  Sdk()->LQSendToPalaverWithMusic(scene, "t", "d", "http://m", "http://md", "tag", limit.data(), limitLen, "ext");
  ASSERT_EQ(app_.messages.size(), 2u) << "both sent";
  EXPECT_EQ(app_.messages[0].message->thumbData.size(), 32767u) << "as given";
  EXPECT_TRUE(app_.messages[1].message->thumbData.empty()) << "32,768 bytes: no thumbnail";
  EXPECT_EQ(app_.messages[0].openID, "nr-player");
  EXPECT_EQ(app_.messages[0].scene, 1);
  EXPECT_FALSE(app_.messages[0].bText);
  auto* app = dynamic_cast<NRAppExtendObject*>(app_.messages[0].message->mediaObject.get());
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->extInfo, "tag");
  EXPECT_EQ(app->url, "http://page");

  // A picture is sent with itself at a fifth of its size as thumbnail.
  const std::vector<uint8_t> picture = Png(100, 50);
  int pictureLen = static_cast<int>(picture.size());
  Sdk()->LQSendToPalaverWithPhotoAndAction(scene, "tag", picture.data(), pictureLen, "ext", "action");
  ASSERT_EQ(app_.messages.size(), 3u);
  const std::vector<uint8_t>& thumb = app_.messages[2].message->thumbData;
  std::optional<sdkpic::Rgba> decoded = sdkpic::Decode(thumb.data(), thumb.size());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 20);
  EXPECT_EQ(decoded->height, 10);
  EXPECT_EQ(app_.messages[2].message->messageAction, "action");

  // A picture with no bytes, or too large, is refused: false and a
  // failed share, nothing sent.
  observer_.shares.clear();
  LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR);
  std::vector<uint8_t> huge(10 * 1048576, 0);
  EXPECT_FALSE(nr->sendPhotoContent(0, "tag", picture.data(), 0, nullptr, nullptr));
  EXPECT_FALSE(nr->sendPhotoContent(0, "tag", huge.data(), static_cast<int>(huge.size()), nullptr, nullptr));
  EXPECT_EQ(app_.messages.size(), 3u);
  ASSERT_EQ(observer_.shares.size(), 2u);
  EXPECT_EQ(observer_.shares[0].flag, -1);
  EXPECT_EQ(observer_.shares[0].platform, 1);

  // Bytes that are no picture still go out, without a thumbnail.
  const std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_TRUE(nr->sendPhotoContent(0, "tag", junk.data(), 3, nullptr, nullptr));
  EXPECT_TRUE(app_.messages.back().message->thumbData.empty());
}

TEST_F(NrTest, ASavedLoginAsksForPfValuesWhenItNeedsThem) {
  struct Case {
    const char* name;
    const char* storedOpenId;  // nullptr: nothing stored
    const char* pf;
    bool asks;
  } cases[] = {
      {"an empty pf", "nr-1", "", true},
      {"the same account with its pf", "nr-1", "pf-1", false},
      {"another account", "nr-2", "pf-1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.calls.clear();
    now += 10;  // the newest row is the one stored last
    Store(Login(1, c.storedOpenId, {{3, "a", now + 100}}));
    LoginRet ret = Login(1, "nr-1", {{3, "a", now + 100}});
    ret.pf = c.pf;
    ret.pf_key = c.pf;
    now += 10;
    Nr()->saveLoginInfo(&ret);
    EXPECT_EQ(Count("sendUpdatePfAndPfKeyQuery"), c.asks ? 1u : 0u);
    EXPECT_EQ(Defaults().GetInt("currentPlatformType"), 1);
    EXPECT_EQ(Defaults().GetString("LQ_PF").value_or("?"), c.pf);
    LoginRet stored;
    EXPECT_EQ(LQAuthRecord::LoadLoginRecord(stored), 1);
    EXPECT_EQ(stored.open_id, "nr-1");
  }
}

TEST_F(NrTest, ALoginReadFromAUrl) {
  LoginRet codeOnly;
  Nr()->generateLoginInfoByUrl(&codeOnly, Url("x?pf=p"));
  ASSERT_EQ(codeOnly.token.size(), 1u);
  EXPECT_EQ(codeOnly.token[0].type, 4);
  EXPECT_EQ(codeOnly.token[0].value, "");
  EXPECT_EQ(codeOnly.token[0].expiration, 0);
  EXPECT_TRUE(codeOnly.pf.empty());

  LoginRet full;
  Nr()->generateLoginInfoByUrl(&full, Url("x?code=c&atoken=a&expired=7200&refreshToken=r&pf=p&pfkey=k"));
  ASSERT_EQ(full.token.size(), 3u);
  EXPECT_EQ(full.token[0].value, "c");
  EXPECT_EQ(full.token[1].type, 3);
  EXPECT_EQ(full.token[1].expiration, now + 7200 - 600);
  EXPECT_EQ(full.token[2].type, 5);
  EXPECT_EQ(full.token[2].value, "r");
  EXPECT_EQ(full.token[2].expiration, now + 2505600);
  EXPECT_EQ(full.pf, "p");
  EXPECT_EQ(full.pf_key, "k");
}

}  // namespace
}  // namespace sdktest
