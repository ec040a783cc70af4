// The NR adapter with the stand-in NR app: the authorisation and the code
// that comes back (only with the request's own state), the app's replies
// and wake-up requests, what each message carries (thumbnails above all),
// a saved login and the logins read from URLs.
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "devapps/nr_app.h"
#include "platform/pasteboard.h"
#include "platform/picture_codec.h"
#include "platform/url_router.h"
#include "sdk/game/nr_interface.h"
#include "sdk/social2/nr_api.h"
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
    ResetExchange();
    // The stand-in app answers through the entry --open-url feeds.
    lb::UrlRouter::SetIncomingHandler([](const std::string& url) { return LQInterface::HandleOpenURL(url); });
    Sdk();
    GrantAll();
  }
  void TearDown() override {
    app_.reset();
    ResetExchange();
    SdkTest::TearDown();
  }
  static void ResetExchange() {
    lb::UrlRouter::ResetForTesting();
    lb::Pasteboard::ResetForTesting();
    NRApi::ResetForTesting();
    NatterApiUtil::ResetCachedFactsForTesting();
  }
  // The stand-in NR app, handing out `code` when it grants.
  devapps::NRStandInApp& App(devapps::NRStandInApp::Mode mode, const std::string& code = "c-123") {
    app_.reset();
    app_ = std::make_unique<devapps::NRStandInApp>(mode);
    app_->SetCodeSource([code](const std::string&, std::function<void(std::optional<std::string>)> done) { done(code); });
    return *app_;
  }
  // One frame: the app reads what it was sent, its answers reach the game.
  void Frame() {
    if (app_) app_->BeforeFrame();
    lb::UrlRouter::DeliverPosted();
  }
  NRInterface* Nr() { return static_cast<NRInterface*>(LQInterfaceImpl::getLoginInstance(ePlatform_NR)); }
  static std::string Url(const std::string& what) { return std::string(kNrId) + "://" + what; }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : server_.calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  std::unique_ptr<devapps::NRStandInApp> app_;
};

TEST_F(NrTest, TheAuthorisationGoesThroughTheAppAndOnlyItsOwnReplyCounts) {
  Sdk()->LQSetObserver(&observer_);
  devapps::NRStandInApp& app = App(devapps::NRStandInApp::Mode::kGrant);
  Sdk()->LQLogin(ePlatform_NR);
  const std::string state = Nr()->PendingAuthState();
  EXPECT_EQ(state.size(), NRInterface::kAuthStateDigits);
  Frame();
  ASSERT_EQ(app.requests().size(), 1u);
  EXPECT_EQ(app.requests()[0].command, 1030u);
  EXPECT_EQ(app.requests()[0].scope, "snsapi_userinfo,snsapi_friend,snsapi_message");
  EXPECT_EQ(app.requests()[0].state, state);
  // The code reached the SDK server once; the request is no longer pending.
  EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode c-123"), 1u);
  EXPECT_TRUE(Nr()->PendingAuthState().empty());
  EXPECT_TRUE(observer_.logins.empty());

  // Replayed, late or foreign replies are refused, logged, and start nothing.
  const unsigned before = lb::LogLineCount();
  EXPECT_FALSE(LQInterface::HandleOpenURL(Url("oauth?code=c-9&state=" + state)));
  Sdk()->LQLogin(ePlatform_NR);
  const std::string next = Nr()->PendingAuthState();
  EXPECT_NE(next, state) << "every request has a state of its own";
  EXPECT_FALSE(LQInterface::HandleOpenURL(Url("oauth?code=c-9&state=" + state)));
  EXPECT_FALSE(LQInterface::HandleOpenURL(Url("oauth?code=c-9")));
  EXPECT_GT(lb::LogLineCount(), before);
  EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode"), 1u);
  Frame();  // the app's own reply to the second request
  EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode"), 2u);
}

TEST_F(NrTest, RefusalsCancelsAndAMissingApp) {
  Sdk()->LQSetObserver(&observer_);
  struct Case {
    const char* name;
    devapps::NRStandInApp::Mode mode;
    int flag;
  } cases[] = {
      {"the player refuses", devapps::NRStandInApp::Mode::kDeny, 2003},
      {"the player cancels (answer on the board)", devapps::NRStandInApp::Mode::kCancel, 2002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.logins.clear();
    App(c.mode);
    Sdk()->LQLogin(ePlatform_NR);
    Frame();
    ASSERT_EQ(observer_.logins.size(), 1u);
    EXPECT_EQ(observer_.logins[0].flag, c.flag);
    EXPECT_EQ(observer_.logins[0].platform, 1);
    EXPECT_EQ(Sdk()->CurrentPlatform(), 0);
    EXPECT_EQ(Count("sendQueryNRFirstLoginInfoWithNRCode"), 0u);
  }
  // An answer on the board with no authorisation pending is refused.
  observer_.logins.clear();
  AppCommunicateData late;
  late.returnFromApp = true;
  late.result = -2;
  SendAuthResp resp;
  ASSERT_TRUE(late.RespToData(&resp));
  ASSERT_TRUE(AppCommunicate::setAppCommunicateData(&late, kNrId));
  LQInterface::HandleOpenURL(Url(""));
  EXPECT_TRUE(observer_.logins.empty());

  // Without the app, or with one that does not speak the API.
  app_.reset();
  observer_.logins.clear();
  Sdk()->LQLogin(ePlatform_NR);
  lb::UrlRouter::Register("palaver", [](const std::string&) {});
  Sdk()->LQLogin(ePlatform_NR);
  ASSERT_EQ(observer_.logins.size(), 2u);
  EXPECT_EQ(observer_.logins[0].flag, 2000);
  EXPECT_EQ(observer_.logins[1].flag, 2001);
}

TEST_F(NrTest, ShareRepliesAndWakeUps) {
  Sdk()->LQSetObserver(&observer_);
  Store(Login(1, "nr-player", {{3, "a", now + 100}}));
  for (auto mode : {devapps::NRStandInApp::Mode::kGrant, devapps::NRStandInApp::Mode::kCancel}) {
    observer_.shares.clear();
    devapps::NRStandInApp& app = App(mode);
    int scene = 2, none = 0;
    Sdk()->LQSendToPalaverWithUrl(scene, "t", "d", "http://page", "tag", nullptr, none, "ext");
    Frame();
    ASSERT_EQ(app.requests().size(), 1u);
    EXPECT_EQ(app.requests()[0].command, 1010u);
    EXPECT_EQ(app.requests()[0].message.value("scene", ""), "2");
    EXPECT_EQ(app.requests()[0].message.value("openID", ""), "nr-player");
    ASSERT_EQ(observer_.shares.size(), 1u);
    EXPECT_EQ(observer_.shares[0].flag, mode == devapps::NRStandInApp::Mode::kGrant ? 0 : 2002);
    EXPECT_EQ(observer_.shares[0].platform, 1);
  }

  // The NR app's requests: a show with its app object, a launch.
  auto put = [](nlohmann::json message) { ASSERT_TRUE(AppCommunicate::setPropertyListForiOS7Plus(&message, kNrId)); };
  put({{"command", "1010"}, {"openID", "friend-1"}, {"language", "zh"}, {"country", "CN"}, {"objectType", "7"},
       {"extInfo", "t1"}, {"mediaUrl", "http://x"}, {"messageExt", "e1"}});
  ASSERT_TRUE(LQInterface::HandleOpenURL(Url("show?from=nr")));
  put({{"command", "2040"}, {"openID", "friend-2"}});
  ASSERT_TRUE(LQInterface::HandleOpenURL(Url("launch")));
  put({{"command", "2000"}, {"openID", "friend-3"}});
  LQInterface::HandleOpenURL(Url("get"));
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
  put({{"command", "2040"}});
  LQInterface::HandleOpenURL(Url("launch"));
  EXPECT_FALSE(Defaults().Contains("NRShareCode"));
  put({{"command", "2040"}, {"openID", "friend-4"}});
  LQInterface::HandleOpenURL(Url("launch"));
  EXPECT_EQ(Defaults().GetString("NRShareCode").value_or(""), "friend-4");
  EXPECT_TRUE(Defaults().GetValue("WakeupShareData").is_object());
}

TEST_F(NrTest, MessagesCarryTheirThumbnails) {
  Store(Login(1, "nr-player", {{3, "a", now + 100}}));
  Sdk()->LQSetObserver(&observer_);
  devapps::NRStandInApp& app = App(devapps::NRStandInApp::Mode::kGrant);
  const std::vector<uint8_t> small = Png(40, 20);
  std::vector<uint8_t> limit = small;
  limit.resize(32768, 0);  // a picture, but too large for a thumbnail
  int scene = 1;
  int smallLen = static_cast<int>(small.size()), limitLen = static_cast<int>(limit.size());
  // The general board holds one message: the app reads each before the next.
  Sdk()->LQSendToPalaverWithUrl(scene, "t", "d", "http://page", "tag", small.data(), smallLen, "ext");
  Frame();
  Sdk()->LQSendToPalaverWithMusic(scene, "t", "d", "http://m", "http://md", "tag", limit.data(), limitLen, "ext");
  Frame();
  ASSERT_EQ(app.requests().size(), 2u) << "both sent";
  const auto thumbOf = [&](size_t i) {
    auto it = app.requests()[i].message.find("thumbData");
    return it == app.requests()[i].message.end() ? std::vector<uint8_t>()
                                                  : std::vector<uint8_t>(it->get_binary().begin(), it->get_binary().end());
  };
  const std::vector<uint8_t> jpeg = thumbOf(0);
  ASSERT_GT(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF) << "a JPEG";
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_TRUE(thumbOf(1).empty()) << "32,768 bytes: no thumbnail";
  EXPECT_EQ(app.requests()[0].message.value("objectType", ""), "7");
  EXPECT_EQ(app.requests()[0].message.value("extInfo", ""), "tag");
  EXPECT_EQ(app.requests()[0].message.value("mediaUrl", ""), "http://page");

  // A picture is sent with itself at a fifth of its size as thumbnail.
  const std::vector<uint8_t> picture = Png(100, 50);
  int pictureLen = static_cast<int>(picture.size());
  Sdk()->LQSendToPalaverWithPhotoAndAction(scene, "tag", picture.data(), pictureLen, "ext", "action");
  Frame();
  ASSERT_EQ(app.requests().size(), 3u);
  EXPECT_EQ(app.requests()[2].fileBytes, picture.size());
  const std::vector<uint8_t> thumb = thumbOf(2);
  std::optional<lb::picture::Rgba> decoded = lb::picture::Decode(thumb.data(), thumb.size());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 20);
  EXPECT_EQ(decoded->height, 10);
  EXPECT_EQ(app.requests()[2].message.value("messageAction", ""), "action");

  // A picture with no bytes, or too large, is refused: false and a
  // failed share, nothing sent.
  observer_.shares.clear();
  LQInterfaceImpl* nr = LQInterfaceImpl::getLoginInstance(ePlatform_NR);
  std::vector<uint8_t> huge(10 * 1048576, 0);
  EXPECT_FALSE(nr->sendPhotoContent(0, "tag", picture.data(), 0, nullptr, nullptr));
  EXPECT_FALSE(nr->sendPhotoContent(0, "tag", huge.data(), static_cast<int>(huge.size()), nullptr, nullptr));
  Frame();
  EXPECT_EQ(app.requests().size(), 3u);
  ASSERT_EQ(observer_.shares.size(), 2u);
  EXPECT_EQ(observer_.shares[0].flag, -1);
  EXPECT_EQ(observer_.shares[0].platform, 1);

  // Bytes that are no picture still go out, without a thumbnail.
  const std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_TRUE(nr->sendPhotoContent(0, "tag", junk.data(), 3, nullptr, nullptr));
  Frame();
  ASSERT_EQ(app.requests().size(), 4u);
  EXPECT_TRUE(thumbOf(3).empty());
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
