// The NR SDK on its own: the request it leaves for the NR app and the URL
// that wakes it, the authorisation replies, both pasteboard roads, the
// limits, the commands the NR app answers with, the registration entry,
// and pasteboards holding what they should not.
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"
#include "sdk/social2/nr_api.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

// The app id that the game registers under. The same text is the key of the game's entry on the
// boards and the scheme of the URLs the NR app answers with, so the expected addresses and
// dictionaries below are built from it.
constexpr const char* kId = "nr0000000000000001";

// Builds a real PNG in two passes: the first call has no buffer and only works out the size, the
// second fills a buffer of that size. The last resize trims the buffer to the length that the
// second call reports.
Bytes Png(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The bytes vary from pixel to pixel (0, 138, 25 and so on) instead of forming one flat colour.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7919 % 251);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// Writes down each callback as a short text, so that a test can compare both the kind and the
// number of calls. An unknown request shows up as "onReq other", while an unknown response leaves
// no entry.
struct Recorder : NRApiDelegate {
  void onReq(const BaseReq& request) override {
    if (dynamic_cast<const ShowMessageFromNRReq*>(&request)) calls.push_back("onReq show");
    else if (dynamic_cast<const GetMessageFromNRReq*>(&request)) calls.push_back("onReq get");
    else if (dynamic_cast<const LaunchFromNRReq*>(&request)) calls.push_back("onReq launch");
    else calls.push_back("onReq other");
  }
  void onResp(const BaseResp& response) override {
    if (auto* auth = dynamic_cast<const SendAuthResp*>(&response)) {
      calls.push_back("onResp auth");
      // Copied, so that a test can look at the fields after handleOpenURL has returned.
      lastAuth = *auth;
    } else if (auto* share = dynamic_cast<const SendMessageToNRResp*>(&response)) {
      calls.push_back("onResp share");
      lastShare = *share;
    }
  }
  std::vector<std::string> calls;
  SendAuthResp lastAuth;
  SendMessageToNRResp lastShare;
};

// Each test starts with clean boards, a bundle file of its own, recording handlers in place of the
// two apps, and the game registered under kId.
class NrSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Boards, handlers and the SDK's state are shared by the whole process, so they are cleared
    // before a test as well as after it.
    Reset();
    // Must be written before registerApp, which puts this identifier and name into the game's
    // entry on the registration board.
    dir_.Write("bundle/Info.xml", "<plist><dict><key>CFBundleIdentifier</key><string>com.example.game</string>"
                                  "<key>CFBundleName</key><string>Game</string></dict></plist>");
    // Having a handler for the scheme is also what makes the app count as installed. The handler
    // holds this fixture, so it must not outlive the test.
    lb::UrlRouter::Register("palaver", [this](const std::string& url) { opened_.push_back(url); });
    lb::UrlRouter::Register("natter", [this](const std::string& url) { opened_.push_back(url); });
    ASSERT_TRUE(NRApi::registerApp(kId));
  }
  void TearDown() override {
    Reset();
    lb::AppInfo::SetSystemVersionForRun("");
  }
  // Also drops the URL handlers and the registered id. A test that calls it halfway has to
  // register both again before it can send anything.
  static void Reset() {
    lb::UrlRouter::ResetForTesting();
    lb::Pasteboard::ResetForTesting();
    NRApi::ResetForTesting();
    NatterApiUtil::ResetCachedFactsForTesting();
    GDApiRegister::SetNowForTesting(0);
  }
  static void System(const char* version) {
    lb::AppInfo::SetSystemVersionForRun(version);
    // What the SDK has worked out about the system is cached, so the cache must go after each
    // change of version, or the earlier answer would stay in use.
    NatterApiUtil::ResetCachedFactsForTesting();
  }
  // The general board's dictionary.
  static json General() {
    std::optional<Bytes> data = lb::Pasteboard::General().DataForType("content");
    // A missing, an emptied and an unreadable board all come back as a null json, whose size is 0.
    // The tests check the size before they look up an entry in a const result.
    std::optional<json> all = data && !data->empty() ? lb::PropertyList::Read(*data) : std::nullopt;
    return all.value_or(json());
  }
  static json Named(const char* name) {
    // The board may not exist, and then the result is a null json as well.
    lb::Pasteboard* board = lb::Pasteboard::Named(name, false);
    std::optional<Bytes> data = board ? board->DataForType("content") : std::nullopt;
    std::optional<json> all = data && !data->empty() ? lb::PropertyList::Read(*data) : std::nullopt;
    return all.value_or(json());
  }
  // What the NR app leaves for the game on the general board.
  static void Answer(json message) {
    // Replaces the whole content with a dictionary that holds one entry under the app id, the same
    // shape that sendReq leaves. A failed ASSERT leaves only this helper, and the test itself goes
    // on.
    ASSERT_TRUE(lb::Pasteboard::General().SetData(*lb::PropertyList::WriteBinary(json{{kId, message}}), "content"));
  }
  // The smallest message that can be sent: a web page object with its URL, without a title or a
  // thumbnail.
  static std::shared_ptr<NRMediaMessage> WebPage(const std::string& url) {
    auto m = NRMediaMessage::message();
    auto o = NRWebpageObject::object();
    o->webpageUrl = url;
    m->mediaObject = o;
    return m;
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Declared after dir_ because its paths come from there. Members go in reverse order, so the
  // folders are given back before the directory disappears.
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  // The URLs handed to either app, in order. Both handlers write here, so only the scheme tells
  // which app was woken.
  std::vector<std::string> opened_;
};

// [SECTION] the authorisation

TEST_F(NrSdkTest, AnAuthorisationRequestIsLeftOnTheBoardAndWakesTheApp) {
  SendAuthReq request;
  request.scope = "snsapi_userinfo";
  request.state = "s-1";
  ASSERT_TRUE(NRApi::sendReq(&request));
  // Nothing follows the question mark, because the request itself travels on the board and the URL
  // only wakes the app.
  EXPECT_EQ(opened_, std::vector<std::string>{std::string("palaver://app/") + kId + "/sendreq/?"});
  const json all = General();
  ASSERT_EQ(all.size(), 1u);
  const json& m = all[kId];
  // Numbers stand on the board as text. The reading side turns them back, as the check for 1010u
  // further down shows.
  EXPECT_EQ(m["command"], "1030");
  EXPECT_EQ(m["scope"], "snsapi_userinfo");
  EXPECT_EQ(m["state"], "s-1");
  EXPECT_EQ(m["sdkver"], "1.4.3");
  EXPECT_EQ(m["returnFromApp"], "0");
  EXPECT_FALSE(m.contains("account"));

  // auth: takes the URL road on a newer system, escaped.
  opened_.clear();
  request.scope = "a b&c";
  request.state = "";
  ASSERT_TRUE(NRApi::safeSendReq(&request));
  // The space becomes %20 and the ampersand %26. Unescaped, the ampersand would end the scope and
  // start a parameter named c. An empty state still keeps its key.
  EXPECT_EQ(opened_, std::vector<std::string>{std::string("palaver://app/") + kId + "/auth/?scope=a%20b%26c&state="});
  request.scope.clear();
  EXPECT_FALSE(NRApi::auth(&request));
  EXPECT_FALSE(NRApi::sendReq(nullptr));
}

TEST_F(NrSdkTest, AuthorisationRepliesBecomeResponses) {
  // A code means success with errCode 0. The word authdeny in its place means -4 with an empty
  // code, and a reply without a code gives -1.
  const struct {
    const char* query;
    int errCode;
    const char* code;
  } cases[] = {
      {"code=X&state=S&lang=en&country=GB", 0, "X"},
      {"code=authdeny&state=S", -4, ""},
      {"state=S", -1, ""},
      {"code=a%20b&state=S", 0, "a%20b"},  // no decoding
      {"", -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    Recorder r;
    // The result says whether the reply was taken, not whether the player agreed, so refusals and
    // empty replies give true as well.
    ASSERT_TRUE(NRApi::handleOpenURL(std::string(kId) + "://oauth?" + c.query, &r));
    ASSERT_EQ(r.calls, std::vector<std::string>{"onResp auth"});
    EXPECT_EQ(r.lastAuth.errCode, c.errCode);
    EXPECT_EQ(r.lastAuth.code, c.code);
  }
  Recorder r;
  ASSERT_TRUE(NRApi::handleOpenURL(std::string(kId) + "://oauth?code=X&state=S&lang=en&country=GB", &r));
  EXPECT_EQ(r.lastAuth.state, "S");
  EXPECT_EQ(r.lastAuth.lang, "en");
  EXPECT_EQ(r.lastAuth.country, "GB");
  EXPECT_FALSE(NRApi::handleOpenURL(std::string(kId) + "://oauth?code=X", nullptr)) << "no delegate";
  // The scheme has to be the registered id. A URL for another app is turned down even though a
  // delegate is there.
  EXPECT_FALSE(NRApi::handleOpenURL("other://oauth?code=X", &r));
}

// [SECTION] the two roads

TEST_F(NrSdkTest, BothPasteboardRoadsCarryAShareAndReadingConsumesIt) {
  // On 7.0 everything travels in one entry on the general board. On 6.9 the entry goes on a shared
  // named board and the file's bytes on a second one.
  for (const char* version : {"7.0", "6.9"}) {
    SCOPED_TRACE(version);
    Reset();
    ASSERT_TRUE(NRApi::registerApp(kId));
    lb::UrlRouter::Register("palaver", [](const std::string&) {});
    System(version);
    const bool newer = std::string(version) == "7.0";
    // Another app's entry on the shared board.
    lb::Pasteboard* data = AppCommunicate::getDataPasteboard();
    // Written before the share is sent, so that the test can see what sending and reading do to an
    // entry that is not the game's.
    ASSERT_TRUE(data->SetData(*lb::PropertyList::WriteBinary(json{{"otherapp", {{"command", "2020"}}}}), "content"));

    SendMessageToNRReq request;
    auto message = NRMediaMessage::message();
    auto image = NRImageObject::object();
    image->imageData = {1, 2, 3, 4};
    message->mediaObject = image;
    request.message = message;
    request.scene = 1;
    ASSERT_TRUE(NRApi::sendReq(&request));
    if (newer) {
      // The general board ends with the game's entry alone, and the picture's bytes are inside it.
      const json all = General();
      ASSERT_EQ(all.size(), 1u);
      EXPECT_EQ(lb::PropertyList::BytesOf(all[kId]["fileData"]), (Bytes{1, 2, 3, 4}));
      EXPECT_EQ(all[kId]["objectType"], "2");
    } else {
      // Here the entry is added beside the other app's and carries no bytes of its own. They lie
      // on natter_file instead.
      const json all = Named("natter_data");
      ASSERT_EQ(all.size(), 2u);
      EXPECT_TRUE(all.contains("otherapp"));
      EXPECT_FALSE(all[kId].contains("fileData"));
      EXPECT_EQ(lb::Pasteboard::Named("natter_file", false)->DataForType("content"), (Bytes{1, 2, 3, 4}));
    }

    // Reading takes the game's entry and its file; the other app's stays.
    std::optional<AppCommunicateData> read = AppCommunicate::appCommunicateDataForAppID(kId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->command(), 1010u);
    // The reader joins the two parts again, so its caller sees the same data on either road.
    EXPECT_EQ(read->fileData, (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(AppCommunicate::appCommunicateDataForAppID(kId)) << "a second read gives nothing";
    if (!newer) {
      EXPECT_EQ(Named("natter_data"), (json{{"otherapp", {{"command", "2020"}}}}));
      // The file board is emptied but not removed, so its content is an empty value and not a
      // missing one.
      EXPECT_EQ(lb::Pasteboard::Named("natter_file", false)->DataForType("content"), Bytes{});
    }
  }
}

// [SECTION] limits

TEST_F(NrSdkTest, LimitsAreCheckedBeforeTheBoardIsTouched) {
  Bytes picture = Png(120, 90);
  // The padding below only works if the picture is smaller than the limit. A larger one would be
  // cut by resize and might no longer decode.
  ASSERT_LT(picture.size(), 32768u);
  Bytes thumbAtLimit = picture;
  thumbAtLimit.resize(32768, 0);  // a picture with trailing bytes still decodes
  Bytes thumbOver = thumbAtLimit;
  thumbOver.push_back(0);
  // Exactly as long as is allowed, so only the check that the thumbnail decodes can refuse it.
  const Bytes noPicture(32768, 0);
  // Each limit is tried at its last accepted value and one above: 10240 and 10241 characters,
  // 32768 and 32769 bytes.
  const struct {
    const char* name;
    std::string url;
    Bytes thumb;
    bool imageWithoutAnything;
    bool passes;
  } cases[] = {
      {"URL of 10240", std::string(10240, 'u'), {}, false, true},
      {"URL of 10241", std::string(10241, 'u'), {}, false, false},
      {"thumbnail of 32768 bytes that decodes", "http://x", thumbAtLimit, false, true},
      {"thumbnail of 32769 bytes", "http://x", thumbOver, false, false},
      {"thumbnail that is no picture", "http://x", noPicture, false, false},
      {"image without bytes and URL", "", {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A one-byte marker. If a refused request wrote to the board before its checks were done, the
    // marker would be gone.
    ASSERT_TRUE(lb::Pasteboard::General().SetData({9}, "content"));
    opened_.clear();
    SendMessageToNRReq request;
    request.message = WebPage(c.url);
    // Swaps the web page for an image object with neither bytes nor URL, which must fail although
    // a media object is present.
    if (c.imageWithoutAnything) request.message->mediaObject = NRImageObject::object();
    request.message->thumbData = c.thumb;
    EXPECT_EQ(NRApi::sendReq(&request), c.passes);
    // A refused request must not wake the NR app either, since it would find nothing to read.
    EXPECT_EQ(opened_.size(), c.passes ? 1u : 0u);
    if (!c.passes) {
      EXPECT_EQ(lb::Pasteboard::General().DataForType("content"), Bytes{9}) << "the board untouched";
    }
  }
}

// [SECTION] answers of the NR app

TEST_F(NrSdkTest, TheAppsAnswersReachTheDelegateByCommand) {
  // The result and the callback are checked apart because they do not always go together: 1070
  // gives true with no call, while 1010 with a web page gives false.
  const struct {
    const char* name;
    json message;
    bool result;
    const char* call;  // "" for none
  } cases[] = {
      {"1010 with an app object",
       {{"command", "1010"}, {"objectType", "7"}, {"extInfo", "tag"}, {"mediaUrl", "http://x"}},
       true,
       "onReq show"},
      {"1010 with a web page", {{"command", "1010"}, {"objectType", "5"}, {"mediaUrl", "http://x"}}, false, ""},
      {"2000", {{"command", "2000"}}, true, "onReq get"},
      {"2010", {{"command", "2010"}, {"result", "-2"}, {"language", "en"}}, true, "onResp share"},
      {"2020", {{"command", "2020"}, {"result", "0"}}, true, "onResp share"},
      {"2030", {{"command", "2030"}, {"result", "-2"}}, true, "onResp auth"},
      {"2040", {{"command", "2040"}}, true, "onReq launch"},
      {"1070, read as nothing", {{"command", "1070"}}, true, ""},
      {"no message at all", json(), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before may have left. A null message then puts nothing on the board,
    // which is the last case.
    lb::Pasteboard::General().SetData({}, "content");
    if (!c.message.is_null()) Answer(c.message);
    Recorder r;
    EXPECT_EQ(NRApi::handleOpenURL(std::string(kId) + "://", &r), c.result);
    EXPECT_EQ(r.calls, std::string(c.call).empty() ? std::vector<std::string>() : std::vector<std::string>{c.call});
  }
  Recorder r;
  Answer({{"command", "2010"}, {"result", "-2"}, {"language", "en"}, {"country", "GB"}});
  ASSERT_TRUE(NRApi::handleOpenURL(std::string(kId) + "://", &r));
  // The text "-2" arrives as a number, and the message's "language" becomes lang.
  EXPECT_EQ(r.lastShare.errCode, -2);
  EXPECT_EQ(r.lastShare.lang, "en");
  Answer({{"command", "2020"}});
  EXPECT_FALSE(NRApi::handleOpenURL(std::string(kId) + "://", nullptr)) << "no delegate";
  EXPECT_FALSE(NRApi::handleOpenURL("otherapp://", &r));
}

TEST_F(NrSdkTest, TheConversationAccountGoesIntoOneRequestOnly) {
  Answer({{"command", "2020"}, {"account", "acc-1"}});
  Recorder r;
  ASSERT_TRUE(NRApi::handleOpenURL(std::string(kId) + "://", &r));
  // The account from the NR app's message is kept after the callback, waiting for the next
  // request.
  EXPECT_EQ(NRApi::ConversationAccount(), std::optional<std::string>("acc-1"));
  SendMessageToNRReq request;
  request.message = WebPage("http://x");
  ASSERT_TRUE(NRApi::sendReq(&request));
  EXPECT_EQ(General()[kId]["account"], "acc-1");
  EXPECT_FALSE(NRApi::ConversationAccount());
  // The same request object is sent again. The account is missing this time, so it was put into
  // the outgoing message and not into the request.
  ASSERT_TRUE(NRApi::sendReq(&request));
  EXPECT_FALSE(General()[kId].contains("account"));
}

// [SECTION] boards holding what they should not

TEST_F(NrSdkTest, BadBoardsGiveNoMessageAndKeepWhatIsNotTheGames) {
  Recorder r;
  const std::string url = std::string(kId) + "://";
  // Not a property list: left as it was found.
  lb::Pasteboard::General().SetData({'j', 'u', 'n', 'k'}, "content");
  // The count is compared before and after because a refused board has to leave a line in the log,
  // and the count rises even while the log is muted.
  unsigned before = lb::LogLineCount();
  EXPECT_FALSE(NRApi::handleOpenURL(url, &r));
  EXPECT_GT(lb::LogLineCount(), before);
  EXPECT_EQ(lb::Pasteboard::General().DataForType("content"), (Bytes{'j', 'u', 'n', 'k'}));

  const struct {
    const char* name;
    json message;
  } cases[] = {
      {"a command that is no number", {{"command", "ten"}}},
      {"a title that is a number", {{"command", "2020"}, {"title", 5}}},
      {"thumbnail bytes given as text", {{"command", "1010"}, {"thumbData", "abc"}}},
      {"a result that is no number", {{"command", "2020"}, {"result", "yes"}}},
  };
  // On 6.9 the messages lie on the shared board, the only place where another app's entry could be
  // harmed.
  System("6.9");
  lb::Pasteboard* data = AppCommunicate::getDataPasteboard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json all = {{kId, c.message}, {"otherapp", {{"command", "2020"}}}};
    ASSERT_TRUE(data->SetData(*lb::PropertyList::WriteBinary(all), "content"));
    before = lb::LogLineCount();
    // One field of the wrong type spoils the whole message, so nothing half read reaches the
    // delegate.
    EXPECT_FALSE(NRApi::handleOpenURL(url, &r));
    EXPECT_GT(lb::LogLineCount(), before);
    EXPECT_EQ(Named("natter_data"), (json{{"otherapp", {{"command", "2020"}}}})) << "the game's entry consumed";
  }
  // The same recorder served all the cases, so this covers every one of them.
  EXPECT_TRUE(r.calls.empty());
  // A dictionary without a command still gives an object, but its command is 0 and it has no list
  // to hand out.
  std::optional<AppCommunicateData> none = AppCommunicateData::initWithPropertList(json{{"sdkver", "1.4.3"}});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->command(), 0u);
  EXPECT_EQ(none->propertList(), nullptr);
}

// [SECTION] registration and utilities

TEST_F(NrSdkTest, RegistrationKeepsTheFirstLaunchAndOtherAppsEntries) {
  // The board is there already because SetUp registered the game.
  lb::Pasteboard* board = lb::Pasteboard::Named("natter_register", false);
  ASSERT_NE(board, nullptr);
  // Only another app's entry: the game's own from SetUp is gone.
  const json others = {{"otherapp", {{"appID", "otherapp"}}}};
  // Replacing the whole content matters here, for otherwise the registration from SetUp would
  // count as the first launch.
  ASSERT_TRUE(board->SetData(*lb::PropertyList::WriteBinary(others), "content"));

  GDApiRegister::SetNowForTesting(1000);
  ASSERT_TRUE(NRApi::registerApp(kId, std::string(1024, 'd')));
  // The second registration moves only the last launch to 2000 and keeps 1000 as the first. Its
  // description is one character too long, so it is dropped, the earlier one of 1024 does not
  // linger, and registering still succeeds.
  GDApiRegister::SetNowForTesting(2000);
  ASSERT_TRUE(NRApi::registerApp(kId, std::string(1025, 'd')));
  const json all = Named("natter_register");
  EXPECT_EQ(all["otherapp"], (json{{"appID", "otherapp"}}));
  const json& entry = all[kId];
  EXPECT_EQ(entry["firstLaunchTime"], "1000");
  EXPECT_EQ(entry["laststLaunchTime"], "2000");
  EXPECT_FALSE(entry.contains("appDescriptionSDK")) << "1025 characters are left out";
  EXPECT_EQ(entry["appID"], kId);
  EXPECT_EQ(entry["appIdentifier"], "com.example.game");
  EXPECT_EQ(entry["appName"], "Game");
  EXPECT_TRUE(board->persistent());

  EXPECT_FALSE(NRApi::registerApp(""));
  EXPECT_EQ(NRApi::RegisteredAppId(), kId) << "the earlier id stays";
  EXPECT_EQ(gtm_stringByEscapingForURLArgument("a b&c"), "a%20b%26c");
  EXPECT_EQ(gtm_stringByUnescapingFromURLArgument("a+b%26c"), "a b&c");
  // Each \x or \X with two hex digits becomes one character and the plus a space: 41 is A and 42
  // is B.
  EXPECT_EQ(gtm_stringByEncodeByJsonAndUrlEncode("\\x41+\\X42"), "A B");
}

TEST_F(NrSdkTest, TheAppsPresenceAndVersion) {
  EXPECT_TRUE(NRApi::isNRAppInstalled());
  EXPECT_EQ(NatterApiUtil::getSDKVersion(), "1.0") << "no information board, but the API is spoken";
  // Once the information board exists, its version is reported in place of the fallback "1.0".
  lb::Pasteboard* info = lb::Pasteboard::Named("natter_sdk_infomation", true);
  ASSERT_TRUE(info->SetData(*lb::PropertyList::WriteBinary(json{{"version", "2.1"}}), "content"));
  EXPECT_EQ(NatterApiUtil::getSDKVersion(), "2.1");
  lb::Pasteboard::Remove("natter_sdk_infomation");
  // A null handler takes the scheme away. With neither board nor scheme the version is empty.
  lb::UrlRouter::Register("natter", nullptr);
  EXPECT_EQ(NatterApiUtil::getSDKVersion(), "");
  lb::UrlRouter::Register("palaver", nullptr);
  EXPECT_FALSE(NRApi::isNRAppInstalled());
  EXPECT_FALSE(NatterApiUtil::getAppUrl(""));
  EXPECT_FALSE(NatterApiUtil::getNatterUrl(""));
  EXPECT_FALSE(NatterApiUtil::getAppUrlWithPlatformId(""));
  System("6.9");
  EXPECT_FALSE(NatterApiUtil::isiOS7plus());
  System("7.0");
  EXPECT_TRUE(NatterApiUtil::isiOS7plus());
}

}  // namespace
