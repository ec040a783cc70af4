// The Lumo adapter with the stand-in Lumo app (logins) and a fake of its
// message road (shares): the permissions a login asks for, the login
// object's answers, what a saved login leaves behind, the shares and their
// send codes and replies, the group card and the logins read from URLs.
#include <string>
#include <vector>

#include "devapps/lumo_app.h"
#include "fakes/fake_platform_apps.h"
#include "platform/app_info.h"
#include "platform/pasteboard.h"
#include "platform/services.h"
#include "platform/url_router.h"
#include "sdk/game/lumo_interface.h"
#include "sdk/social1/lumo_api_url.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_web_share.h"
#include "sdk/social1/open_api.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

// Runs Lumo logins, shares, group cards and URL logins from the game's calls to the observer and
// the stored login record. Logins go to a simulated app that reads its request and answers through
// the URL router, moved on by Frame; shares go to a fake that keeps the addresses it was asked to
// open. A login that succeeds is stored first, and the game hears of it from the server's answer,
// while a failure reaches the observer without the server. Router, pasteboards, tasks and the
// open-API clock are process-wide, so tear-down resets them.
class LumoTest : public SdkTest {
 protected:
  void SetUp() override {
    OpenApi::ResetForTesting();
    SdkTest::SetUp();
    // Expiry times come from the fixture's clock, so tests can compare them exactly, as in now +
    // 7689600. The lambda holds the fixture's pointer, which is why tear-down takes the clock out
    // again.
    OpenApi::SetClockForTesting([this] { return now; });
    Info("<key>CFBundleDisplayName</key><string>Cadenzo</string><key>CFBundleURLTypes</key><array><dict>"
         "<key>CFBundleURLSchemes</key><array><string>karvane100000001</string></array></dict></array>");
    // The stand-in app answers through the entry --open-url feeds.
    lb::UrlRouter::SetIncomingHandler([](const std::string& url) { return LQInterface::HandleOpenURL(url); });
    Sdk()->LQSetObserver(&observer_);
    GrantAll();
  }
  void TearDown() override {
    lumoApp_.reset();
    ResetExchange();
    OpenApi::SetClockForTesting(nullptr);
    SdkTest::TearDown();
  }
  static void ResetExchange() {
    LumoApiTask::ResetForTesting();
    LumoApiDatastore::ResetForTesting();
    LumoPasteboardMgr::ResetForTesting();
    lb::UrlRouter::ResetForTesting();
    lb::Pasteboard::ResetForTesting();
    OpenApi::ResetForTesting();
    lb::AppInfo::SetSystemVersionForRun("");
    SetReachabilityForTesting(-1);
  }
  LumoInterface* Lumo() { return static_cast<LumoInterface*>(LQInterfaceImpl::getLoginInstance(ePlatform_Lumo)); }
  static std::string Reply(const std::string& what) { return std::string("Lumo") + kLumoId + "://" + what; }
  // The game's callback scheme for the Lumo app: its app id in hex.
  static constexpr const char* kScheme = "Lumo05F5E101";
  bool Has(const std::string& call) const {
    return std::find(server_.calls.begin(), server_.calls.end(), call) != server_.calls.end();
  }
  // The stand-in Lumo app, granting `grant` (none: the platform issues nothing).
  devapps::LumoStandInApp& LumoApp(devapps::LumoStandInApp::Mode mode,
                                   std::optional<devapps::LumoStandInApp::Grant> grant =
                                       devapps::LumoStandInApp::Grant{"lumo0123456789abcdef", "a-tok", "p-tok", "",
                                                                      "7776000"}) {
    // The old app is destroyed first; assigning the new one straight away would construct it while
    // the old one was still alive.
    lumoApp_.reset();
    lumoApp_ = std::make_unique<devapps::LumoStandInApp>(mode);
    lumoApp_->SetTokenSource([grant](const std::string&, const std::string&,
                                     std::function<void(std::optional<devapps::LumoStandInApp::Grant>)> done) {
      done(grant);
    });
    return *lumoApp_;
  }
  // One frame: the app reads what it was sent, its answer reaches the game,
  // the timers run.
  void Frame() {
    // Answers are delivered before the timers run, so that a timer which an answer makes due at
    // once can still run in this frame.
    if (lumoApp_) lumoApp_->BeforeFrame();
    lb::UrlRouter::DeliverPosted();
    lb::Timers::Main().Run();
  }

  lbtest::FakeLumoApp app_;
  std::unique_ptr<devapps::LumoStandInApp> lumoApp_;
};

TEST_F(LumoTest, ALoginAsksThePermissionsOfItsMask) {
  // Each bit from 1 up asks for one named permission. 0x800066 sets bits 1, 2, 5, 6 and 23, which
  // gives the five names in that order.
  struct Case {
    int mask;
    std::string scope;
  } cases[] = {
      {0x00FFFFFF, "all"},
      {0, ""},
      {1, ""},  // bit 0 has no name
      {0x800066, "get_user_info,get_simple_userinfo,add_one_blog,add_pic_t,get_app_friends"},
  };
  // 0x00FFFFFE sets bits 1 to 23, hence 23 names; the full mask, with bit 0 as well, is sent as
  // the single word "all".
  const std::vector<std::string> every = LumoInterface::PermissionsForMask(0x00FFFFFE);
  ASSERT_EQ(every.size(), 23u);
  EXPECT_EQ(every.front(), "get_user_info");
  EXPECT_EQ(every.back(), "get_app_friends");
  devapps::LumoStandInApp& app = LumoApp(devapps::LumoStandInApp::Mode::kCancel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // The app's list of requests grows over the cases, so each case checks that it gained one and
    // reads the last.
    const size_t before = app.loginRequests().size();
    Sdk()->LQSetPermission(c.mask);
    Sdk()->LQLogin(ePlatform_Lumo);
    Frame();
    ASSERT_EQ(app.loginRequests().size(), before + 1);
    EXPECT_EQ(app.loginRequests().back().dictionary["scope"], c.scope);
    Frame();
  }
}

TEST_F(LumoTest, ASuccessfulLoginIsSavedAndTheServersAnswerTellsTheGame) {
  // The pay token's lifetime is taken from this setting, so its expiry below is now + 7200.
  Defaults().SetInt("paytokenExpiredTime", 7200);
  struct Case {
    const char* name;
    std::string pay;
    bool payToken;
  } cases[] = {
      {"no pay token", "", false},
      {"a pay token", "p-tok", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.logins.clear();
    server_.calls.clear();
    LumoApp(devapps::LumoStandInApp::Mode::kGrant,
            devapps::LumoStandInApp::Grant{"lumo-player", "a-tok", c.pay, "", "7776000"});
    Sdk()->LQLogin(ePlatform_Lumo);
    Frame();
    Frame();
    EXPECT_TRUE(observer_.logins.empty()) << "the login-info answer tells the game";
    EXPECT_TRUE(Has("sendQueryLumoLoginInfo"));
    LoginRet stored;
    // The loaded record's platform number doubles as the result: 2 for a stored Lumo login, 0
    // where nothing is stored.
    ASSERT_EQ(LQAuthRecord::LoadLoginRecord(stored), 2);
    EXPECT_EQ(stored.open_id, "lumo-player");
    ASSERT_EQ(stored.token.size(), c.payToken ? 2u : 1u);
    EXPECT_EQ(stored.token[0].type, 1);
    EXPECT_EQ(stored.token[0].value, "a-tok");
    // 7689600 seconds are 89 days, although the app grants 7776000, which is 90. A login read from
    // a URL that names no lifetime gets the same 89 days.
    EXPECT_EQ(stored.token[0].expiration, now + 7689600);
    if (c.payToken) {
      EXPECT_EQ(stored.token[1].type, 2);
      EXPECT_EQ(stored.token[1].expiration, now + 7200);
    }
    EXPECT_EQ(Defaults().GetInt("currentPlatformType"), 2);
    EXPECT_EQ(Defaults().GetString("current_openid").value_or(""), "lumo-player");
    // The login object follows the stored login.
    EXPECT_EQ(Lumo()->LoginObject()->openId(), "lumo-player");
    EXPECT_EQ(Lumo()->LoginObject()->expirationDate(), now + 7689600);
  }
}

TEST_F(LumoTest, LoginFailuresTellTheGameAndClearThePlatform) {
  struct Case {
    const char* name;
    std::optional<devapps::LumoStandInApp::Mode> app;  // none: no Lumo app
    bool network;
    int flag;
  } cases[] = {
      {"the player cancels", devapps::LumoStandInApp::Mode::kCancel, true, 1001},
      {"the app refuses", devapps::LumoStandInApp::Mode::kDeny, true, 1002},
      {"no app: the web page, not built", std::nullopt, true, 1002},
      {"no app and no network", std::nullopt, false, 1003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    observer_.logins.clear();
    // The app of the previous case is removed first, so that a case without one really runs
    // without it.
    lumoApp_.reset();
    if (c.app) LumoApp(*c.app);
    SetReachabilityForTesting(c.network ? 1 : 0);
    Sdk()->LQLogin(ePlatform_Lumo);
    Frame();
    Frame();
    ASSERT_EQ(observer_.logins.size(), 1u);
    EXPECT_EQ(observer_.logins[0].flag, c.flag);
    EXPECT_EQ(observer_.logins[0].platform, 2);
    // After a failure the current platform is 0 and no record exists, so the two agree that nobody
    // is logged in.
    EXPECT_EQ(Sdk()->CurrentPlatform(), 0);
    LoginRet stored;
    EXPECT_EQ(LQAuthRecord::LoadLoginRecord(stored), 0) << "nothing saved";
  }
}

TEST_F(LumoTest, SendCodesAndRepliesBecomeShareResults) {
  Store(Login(2, "lumo-player", {{1, "a", now + 100}}));
  int scene = 1, length = 0;
  const auto share = [&](const char* title) {
    observer_.shares.clear();
    Sdk()->LQSendToLumo(scene, title, "d", "http://page", nullptr, length);
    return observer_.shares.empty() ? -100 : observer_.shares[0].flag;  // -100: nothing at once
  };
  // Making the login object registered the game's callback scheme.
  EXPECT_EQ(share("t"), -100) << "sent: the reply tells";
  ASSERT_EQ(app_.opened.size(), 1u);
  EXPECT_EQ(app_.opened[0].rfind("mlumoapi://share/to_fri?", 0), 0u) << app_.opened[0];
  // The scheme is "Lumo" with the app id in eight hex digits: 100000001 is 05F5E101.
  EXPECT_EQ(LumoApiURLDecoder::decoderWithUrl(app_.opened[0])->queryItem["callback_name"], kScheme);
  // An empty scheme acts as a game that never registered. It is registered again before the next
  // share, so the 1011 there is due to the title alone.
  LumoApiDatastore::instance()->scheme.clear();
  EXPECT_EQ(share("t"), 1008) << "no callback scheme registered";
  LumoApi::registerPluginWithId(kScheme);
  EXPECT_EQ(share(""), 1011) << "a link share without a title is refused";
  // Without the app a link share falls back to the web page; there is
  // none here, and the player hears that the app is missing.
  lb::UrlRouter::Register("mlumo", nullptr);
  EXPECT_EQ(share("t"), 1004);

  // The reply's error text becomes the game's flag: 0 is success, -4 a cancel (1001), and both -1
  // and the non-number "x" give 1003.
  struct ReplyCase {
    const char* result;
    int flag;
  } replies[] = {{"0", 0}, {"-4", 1001}, {"-1", 1003}, {"x", 1003}};
  for (const ReplyCase& r : replies) {
    SCOPED_TRACE(r.result);
    observer_.shares.clear();
    ASSERT_TRUE(LQInterface::HandleOpenURL(std::string(kScheme) + "://response_from_lumo?error=" + r.result));
    ASSERT_EQ(observer_.shares.size(), 1u);
    EXPECT_EQ(observer_.shares[0].flag, r.flag);
  }
  observer_.shares.clear();
  EXPECT_FALSE(LQInterface::HandleOpenURL("otherapp://response_from_lumo?error=0"))
      << "a reply on another app's scheme is not the Lumo app's";
  EXPECT_TRUE(observer_.shares.empty());
}

TEST_F(LumoTest, WhatEachShareCarries) {
  Store(Login(2, "lumo-player", {{1, "a", now + 100}}));
  const unsigned char png[4] = {1, 2, 3, 4};
  int scene = 3, four = 4;
  // The three shares go out in the order of fileTypes below, because the loop pairs them by index.
  Sdk()->LQSendToLumo(scene, "t", "d", "http://page", png, four);
  Sdk()->LQSendToLumoWithPhoto(scene, png, four);
  // The picture of an audio share: a file becomes preview bytes.
  const std::string file = dir_.Write("cover.png", "12345");
  Sdk()->LQSendToLumoWithMusic(scene, "t", "d", "http://page", "http://music", file.c_str());
  ASSERT_EQ(app_.opened.size(), 3u);
  const char* fileTypes[] = {"news", "img", "audio"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::optional<LumoApiURLDecoder> d = LumoApiURLDecoder::decoderWithUrl(app_.opened[i]);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->queryItem["file_type"], fileTypes[i]);
    EXPECT_EQ(d->queryItem["cflag"], "3");
    EXPECT_EQ(d->queryItem["callback_name"], kScheme);
  }
  // The bulky part of a share travels outside the address, on the general pasteboard or in the
  // datastore. Read after the last share, its preview has five bytes, the length of cover.png, so
  // the path was turned into data.
  const nlohmann::json large = LumoApiDatastore::instance()->getApiLargeDataByGeneralPastboard().value_or(
      LumoApiDatastore::instance()->getApiLargeData().value_or(nlohmann::json::object()));
  EXPECT_EQ(LumoKeyedArchive::Data(large, "previewimagedata").size(), 5u) << "the audio share's preview";
  // The music address is base64 in the query, so it is decoded before the comparison.
  EXPECT_EQ(LumoOpenApiUtility::UTF8StringWithBase64String(
                LumoApiURLDecoder::decoderWithUrl(app_.opened[2])->queryItem["flashurl"]),
            "http://music");

  // A preview address instead of a file: fetched first (send code 7, the
  // game hears nothing yet); without any picture the request goes out
  // empty and is refused.
  observer_.shares.clear();
  Sdk()->LQSendToLumoWithMusic(scene, "t", "d", "http://page", "http://music", "http://cover");
  EXPECT_TRUE(observer_.shares.empty());
  Sdk()->LQSendToLumoWithMusic(scene, "t", "d", "http://page", "http://music", nullptr);
  ASSERT_EQ(observer_.shares.size(), 1u);
  EXPECT_EQ(observer_.shares[0].flag, 1010) << "sent with nothing in it";
  // Drops the preview fetch that may still be under way, whose end could otherwise open the app
  // and spoil the count below.
  LumoApiTask::ResetForTesting();

  // Lumo has no link message: refused, and the game hears of it.
  observer_.shares.clear();
  LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo);
  EXPECT_FALSE(lumo->sendShareUrlContent(0, "t", "d", "http://page", nullptr, png, 4, nullptr));
  ASSERT_EQ(observer_.shares.size(), 1u);
  EXPECT_EQ(observer_.shares[0].flag, 1009);
  // Still three: the share waiting for its preview, the empty request and the refused link message
  // opened nothing.
  EXPECT_EQ(app_.opened.size(), 3u);
}

TEST_F(LumoTest, TheGroupCardOpensOnlyThroughItsOwnSchemeWithTheKeyEscaped) {
  LQInterfaceImpl* lumo = LQInterfaceImpl::getLoginInstance(ePlatform_Lumo);
  // The key is escaped whole, & to %26, = to %3D, # to %23 and space to %20; unescaped, its own
  // card_type would stand in the address as a second parameter.
  ASSERT_TRUE(lumo->joinGroup("k1&card_type=x#y z"));
  ASSERT_EQ(app_.opened.size(), 1u);
  EXPECT_EQ(app_.opened[0],
            "mlumoapi://card/show_pslcard?src_type=internal&version=1&key=k1%26card_type%3Dx%23y%20z"
            "&card_type=group&source=external");
  lb::UrlRouter::Register("mlumoapi", nullptr);
  EXPECT_FALSE(lumo->joinGroup("k1")) << "nothing answers the card's scheme";
}

TEST_F(LumoTest, ALoginInAUrlIsCheckedBeforeItIsSaved) {
  Defaults().SetInt("paytokenExpiredTime", 600);
  LumoInterface* lumo = Lumo();
  // Without "atoken" the record stays as it came.
  LoginRet untouched = Login(2, "x", {});
  lumo->generateLoginInfoByUrl(&untouched, Reply("wake?ptoken=p&pfkey=k"));
  EXPECT_TRUE(untouched.token.empty());
  EXPECT_TRUE(untouched.pf_key.empty());
  LoginRet filled;
  lumo->generateLoginInfoByUrl(&filled, Reply("wake?atoken=a&ptoken=p&pfkey=k"));
  ASSERT_EQ(filled.token.size(), 2u);
  EXPECT_EQ(filled.token[0].expiration, now + 7689600);
  EXPECT_EQ(filled.token[1].expiration, now + 600);
  EXPECT_EQ(filled.pf_key, "k");
  EXPECT_EQ(filled.desc, "Lumo授权成功");

  // Through the URL's road: the SDK server checks it first.
  Sdk()->SetCurrentPlatform(0);
  LQInterface::HandleOpenURL(Reply("wake?openid=url-player&atoken=a&ptoken=p"));
  // The check is held until the test answers it, which leaves a gap to see that nothing is stored
  // yet; a yes then saves the login.
  ASSERT_EQ(server_.checks.size(), 1u);
  LoginRet stored;
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(stored), 0) << "not saved before the check";
  server_.Answer(true);
  EXPECT_EQ(LQAuthRecord::LoadLoginRecord(stored), 2);
  EXPECT_EQ(stored.open_id, "url-player");
}

}  // namespace
}  // namespace sdktest
