// The Lumo share SDK on its own: the keyed archives of share objects and
// messages, the share URLs and the replies read from URLs, the send ladder
// against the URL probes, the pasteboards, the preview tasks against an
// HTTP peer of the test on a clock the test moves, and the log's cut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "http/http_peer.h"
#include "platform/glview.h"
#include "platform/http.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/social1/lumo_api.h"
#include "sdk/social1/lumo_api_log.h"
#include "sdk/social1/lumo_api_url.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_web_share.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The hexadecimal digits are the app id used here: 05F5E101 is 100000001. Register() hands this in
// as the plug-in id, and replies are accepted under it as a URL scheme.
constexpr const char* kScheme = "Lumo05F5E101";

LumoBytes Bytes(const std::string& s) { return LumoBytes(s.begin(), s.end()); }

// A picture whose thirds (left, middle, right) are red, green and blue.
std::string ThirdsPng(const std::string& dir, int w, int h) {
  lb::FrameImage image;
  image.width = w;
  image.height = h;
  // Four bytes a pixel; the cast comes first so that the product is computed as size_t, not int.
  image.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Integer division splits the width: with w = 20, columns 0 to 6 give 0, 7 to 13 give 1 and
      // 14 to 19 give 2.
      const int third = x * 3 / w;
      p[0] = third == 0 ? 255 : 0;
      p[1] = third == 1 ? 255 : 0;
      p[2] = third == 2 ? 255 : 0;
      p[3] = 255;
    }
  const std::string path = dir + "/pic.png";
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The same
  // path is overwritten by each call.
  EXPECT_TRUE(lb::WritePng(path, image));
  return lbtest::ReadFile(path);
}

// The SDK keeps its state in process-wide singletons, so the fixture empties them before and after
// a test. Opened URLs end in `browser_` or `app_` instead of leaving the process, and timers
// follow `now_`, which moves when a test changes it.
class LumoShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Info("");
    Reset();
    lb::Timers::Main().SetClock([this] { return now_; });
    // With "http" registered, opening a web page just records its address.
    lb::UrlRouter::Register("http", [this](const std::string& url) { browser_.push_back(url); });
  }
  // The URL handlers and the clock hold `this`, so both are removed before the fixture is
  // destroyed.
  void TearDown() override {
    Reset();
    lb::UrlRouter::ResetForTesting();
    lb::Timers::Main().SetClock(nullptr);
    lb::Timers::Main().Clear();
  }
  void Reset() {
    LumoApiTask::ResetForTesting();
    LumoApiDatastore::ResetForTesting();
    LumoPasteboardMgr::ResetForTesting();
    lb::Pasteboard::ResetForTesting();
    lumoapilog::ResetForTesting();
  }
  // Writes the whole file anew, with `more` as extra keys inside the dictionary; a later call with
  // no extras therefore takes earlier ones away. The declared karvane scheme is what lets the
  // browser return to the game.
  void Info(const std::string& more) {
    dir_.Write("bundle/Info.xml",
               "<plist><dict><key>CFBundleIdentifier</key><string>com.example.game</string>"
               "<key>CFBundleDisplayName</key><string>game</string>"
               "<key>LumoWebURL</key><string>http://127.0.0.1:39102/lumo/</string>"
               "<key>LumoSharePageURL</key><string>http://127.0.0.1:39102/lumo/share</string>"
               "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array>"
               "<string>karvane100000001</string></array></dict></array>" +
                   more + "</dict></plist>");
  }
  // The Lumo app on this machine: it answers the probes and keeps what it
  // was opened with.
  void InstallApp(bool api = true) {
    // Registering a scheme is what makes its probe succeed; before this call the SDK finds no app.
    lb::UrlRouter::Register("mlumo", [this](const std::string& url) { app_.push_back(url); });
    if (api) lb::UrlRouter::Register("mlumoapi", [this](const std::string& url) { app_.push_back(url); });
  }
  // Two separate registrations: the app id alone is enough for the web share page, while sending
  // to the app also needs the plug-in id.
  void Register() {
    LumoApi::registerLumoConnectAppId("100000001");
    LumoApi::registerPluginWithId(kScheme);
  }
  // Returns the SDK's result code: 0 for sent, 7 for a share that first fetches its preview, other
  // values for the refusals listed in the send ladder test.
  static int Send(std::shared_ptr<LumoApiObject> object, uint32_t type = LumoApiMessage::kSend) {
    return LumoApi::sendMessage(LumoApiMessage::messageWithObject(std::move(object), type));
  }
  // An address that does not decode gives an empty query, so a failed decode shows up as missing
  // fields in the caller's checks.
  static LumoQuery Query(const std::string& url) {
    std::optional<LumoApiURLDecoder> d = LumoApiURLDecoder::decoderWithUrl(url);
    return d ? d->queryItem : LumoQuery{};
  }
  static std::string Decoded(const LumoQuery& q, const char* key) {
    auto it = q.find(key);
    return it == q.end() ? "<none>" : LumoOpenApiUtility::UTF8StringWithBase64String(it->second).value_or("<bad>");
  }
  std::string LogText() { return lbtest::ReadFile(dir_.path() + "/data/Documents/LumoApi.log"); }
  // Pumps transfers and timers until `done` or 10 s of real time.
  bool PumpUntil(const std::function<bool()>& done) {
    // The rounds wait in real time for the transfers, but timers fire by `now_`; pumping alone
    // brings no timer closer to its due time.
    for (int i = 0; i < 5000 && !done(); ++i) {
      lb::http::Pump();
      lb::Timers::Main().Run();
      ::usleep(2000);
    }
    return done();
  }

  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
  int64_t now_ = 1000;
  std::vector<std::string> browser_, app_;
};

// [SECTION] coding

TEST_F(LumoShareTest, EachObjectCodesUnderTheFormTheAppReads) {
  // `objectType` is the name written into the archive, `decodedAs` the class that comes back.
  // Kinds written as plain "LumoApiObject" return as that base class.
  struct Case {
    std::shared_ptr<LumoApiObject> object;
    const char* objectType;
    const char* decodedAs;
  };
  auto binding = LumoApiGameBindingGroupObject::objectWithGameConsortium("sig", "u", "z", "n");
  const Case cases[] = {
      {LumoApiImageObject::objectWithData(Bytes("pic"), {}, "t", "d"), "LumoApiImageObject", "LumoApiImageObject"},
      {LumoApiAudioObject::objectWithURL("http://a", "t", "d", {}), "LumoApiAudioObject", "LumoApiAudioObject"},
      {LumoApiWPAObject::objectWithUin("123"), "LumoApiObject", "LumoApiObject"},
      {LumoApiAddFriendObject::objecWithOpenID("oid"), "LumoApiObject", "LumoApiObject"},
      {std::move(binding), "LumoApiObject", "LumoApiObject"},
      {LumoApiCommonContentObject::objectWithLayoutType(1, {"x"}, {}, Bytes("p")), "LumoApiObject", "LumoApiObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectType);
    // Set after construction so that the base fields are the same for every kind, whatever its
    // factory was given.
    c.object->title = "title";
    c.object->description = "desc";
    std::optional<LumoBytes> archive = LumoApiObjectCoderImpl(c.object).encodeWithCoder();
    ASSERT_TRUE(archive);
    // Reads the archive's fields directly, apart from the decoder, so the name the receiver finds
    // is checked itself and not just the round trip.
    std::optional<Json> fields = LumoKeyedArchive::Unarchive(*archive, "LumoApiObjectCoderImpl");
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)["objectType"], c.objectType);
    std::shared_ptr<LumoApiObject> back = LumoApiObjectCoderImpl::initWithCoder(*archive).obj;
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->className(), c.decodedAs);
    EXPECT_EQ(back->title, "title");
    EXPECT_EQ(back->description, "desc");
  }

  // A message keeps its type and its object's own fields.
  auto news = LumoApiNewsObject::objectWithPreviewURL("http://page", "t", "d", "http://pic");
  EXPECT_STREQ(news->className(), "LumoApiNewsObject");
  EXPECT_EQ(news->targetContentType, 3);
  // Has to be set before the object is moved into the message; from then on the test looks at the
  // decoded copy.
  news->previewImageData = Bytes("prev");
  auto back = LumoApiMessage::initWithCoder(LumoApiMessage::messageWithObject(std::move(news))->encodeWithCoder());
  ASSERT_TRUE(back && back->object);
  // messageWithObject was given no type, and 5 is what it stored.
  EXPECT_EQ(back->type, 5u);
  // The message's object comes back as the full link class, so its own fields survive, not just
  // title and description.
  const auto* link = dynamic_cast<const LumoApiNewsObject*>(back->object.get());
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, "http://page");
  EXPECT_EQ(link->previewImageData, Bytes("prev"));
  EXPECT_EQ(link->targetContentType, 3);
}

TEST_F(LumoShareTest, OldVersionsAndForeignArchivesDecodeEmpty) {
  // A version of 0 still yields a message, but an empty one: the stored type 5 is not taken over.
  // That differs from bytes that do not read, which yield no message.
  auto old = LumoKeyedArchive::Archive("LumoApiMessage", {{"ApiVersion", 0}, {"type", 5}});
  auto message = LumoApiMessage::initWithCoder(*old);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->type, 0u);
  EXPECT_FALSE(message->object);

  // Version 2 is treated likewise: an item comes back with its fields left empty.
  auto item = LumoKeyedArchive::Archive("LumoApiAdItem", {{"version", 2}, {"title", "t"}, {"target", "x"}});
  std::optional<LumoApiAdItem> ad = LumoApiAdItem::initWithCoder(*item);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->title, "");
  EXPECT_EQ(ad->target, "");

  // The version is accepted here, so it is the unknown type name that leaves the coder without an
  // object.
  auto unknown = LumoKeyedArchive::Archive("LumoApiObjectCoderImpl", {{"objectType", "Evil"}, {"ApiVersion", 1}});
  EXPECT_FALSE(LumoApiObjectCoderImpl::initWithCoder(*unknown).obj);
  EXPECT_FALSE(LumoApiMessage::initWithCoder(Bytes("not an archive")));
  // A readable archive, but its root class differs from the one the message decoder asks for.
  auto other = LumoKeyedArchive::Archive("LumoApiAdItem", {{"version", 1}});
  EXPECT_FALSE(LumoApiMessage::initWithCoder(*other)) << "an archive of another class";
}

// [SECTION] URLs

TEST_F(LumoShareTest, ShareUrlsCarryTheirFieldsWithinTheLimits) {
  InstallApp();
  Register();
  // Titles count UTF-16 units: 64 two-unit characters are 128.
  std::string title128;
  // One character of four UTF-8 bytes that UTF-16 writes as a surrogate pair. 64 of them are 256
  // bytes but 128 units, and the title is accepted.
  for (int i = 0; i < 64; ++i) title128 += "\xF0\x9F\x8E\xB5";
  auto news = LumoApiNewsObject::objectWithURL("http://page", title128, "d", Bytes("prev"));
  news->cflag = 2;
  ASSERT_EQ(Send(std::move(news)), 0);
  ASSERT_EQ(app_.size(), 1u);
  // The query is a copy, so indexing it below may add empty entries without harm to other checks.
  LumoQuery q = Query(app_[0]);
  EXPECT_EQ(app_[0].rfind("mlumoapi://share/to_fri?", 0), 0u);
  // Texts travel as Base64 and are decoded first; the type, callback name and flags compared below
  // are plain.
  EXPECT_EQ(Decoded(q, "title"), title128);
  EXPECT_EQ(Decoded(q, "url"), "http://page");
  EXPECT_EQ(Decoded(q, "thirdAppDisplayName"), "game");
  EXPECT_EQ(q["file_type"], "news");
  EXPECT_EQ(q["callback_name"], kScheme);
  EXPECT_EQ(q["cflag"], "2");
  EXPECT_EQ(q["objectlocation"], "pasteboard");
  // The picture bytes stay out of the URL: "objectlocation" points to the pasteboard and the data
  // lies there under its own key.
  EXPECT_EQ(LumoKeyedArchive::Data(LumoApiDatastore::instance()->getApiLargeData().value(), "previewimagedata"),
            Bytes("prev"));

  // One more unit makes 129, which is refused with code 5 and explained in the log.
  auto tooLong = LumoApiNewsObject::objectWithURL("http://page", title128 + "x", "d", {});
  EXPECT_EQ(Send(std::move(tooLong)), 5);
  EXPECT_NE(LogText().find("param error: title is too long"), std::string::npos);

  // Text travels in the URL; the large data of the last share stays.
  LumoApiDatastore::instance()->clearApiLargeData();
  // 1536 bytes is the longest text that goes; 1537 is refused below. The large data was cleared
  // just before, so finding none afterwards shows that this share wrote none.
  ASSERT_EQ(Send(LumoApiTextObject::objectWithText(std::string(1536, 'x'))), 0);
  EXPECT_EQ(Decoded(Query(app_.back()), "file_data"), std::string(1536, 'x'));
  EXPECT_FALSE(LumoApiDatastore::instance()->getApiLargeData()) << "text writes no large data";
  EXPECT_EQ(Send(LumoApiTextObject::objectWithText(std::string(1537, 'x'))), 5);

  ASSERT_EQ(Send(LumoApiURLObject::objectWithURL("http://page", "t", "d", {}, 7)), 0);
  // A content type without a name of its own does not stop the share; it goes out as "unknown".
  EXPECT_EQ(Query(app_.back())["file_type"], "unknown");

  // Identifiers go in unencoded: one that would add items is refused.
  auto message = [](std::shared_ptr<LumoApiObject> o) { return LumoApiMessage::messageWithObject(std::move(o)); };
  EXPECT_TRUE(LumoApiMessageAndUrlConverter::urlWithMessage(message(LumoApiAddFriendObject::objecWithOpenID("ab12")).get()));
  // The "&" would start a second callback_name in the finished URL, naming another receiver for
  // the reply.
  EXPECT_FALSE(LumoApiMessageAndUrlConverter::urlWithMessage(
      message(LumoApiAddFriendObject::objecWithOpenID("ab12&callback_name=other")).get()));
  // A "#" would start the fragment and cut off the items after it.
  EXPECT_FALSE(LumoApiMessageAndUrlConverter::urlWithMessage(message(LumoApiWPAObject::objectWithUin("1#2")).get()));
}

TEST_F(LumoShareTest, Base64SkipsForeignCharactersAndRefusesBrokenLengths) {
  // A case without bytes must be refused. Worked through, "AQ==" is 000000 010000, whose first
  // eight bits are 01. The blank and the percent sign are skipped, leaving "AQI=", whereas "AQIDB"
  // leaves one character of six bits, too few for a byte.
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  } cases[] = {
      {"AQ==", std::string("\x01", 1)},
      {"AQI=", std::string("\x01\x02", 2)},
      {"AQID", std::string("\x01\x02\x03", 3)},
      {"AQ I=", std::string("\x01\x02", 2)},
      {"A%QI=", std::string("\x01\x02", 2)},
      {"AQIDB", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<LumoBytes> got = LumoOpenApiUtility::dataWithBase64EncodedString(c.text);
    // Asserted, so the bytes are read just where both sides have them.
    ASSERT_EQ(got.has_value(), c.bytes.has_value());
    if (c.bytes) {
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.bytes);
    }
  }
  EXPECT_EQ(LumoOpenApiUtility::base64EncodedStringWithUTF8String("ab"), "YWI=");
  // The Base64 itself is sound; it is the conversion to text that refuses.
  EXPECT_FALSE(LumoOpenApiUtility::UTF8StringWithBase64String("/w==")) << "0xFF is no UTF-8";
}

TEST_F(LumoShareTest, RepliesAreReadOnlyFromTheGamesSchemeAndWithinLimits) {
  Register();
  const std::string own = std::string(kScheme) + "://";
  // The host of the URL picks the kind of reply: response_from_lumo gives a result of type 6,
  // request_from_lumo further down a request of type 3.
  auto reply = LumoApi::handleOpenURL(own + "response_from_lumo?error=-4");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, 6u);
  const auto* result = dynamic_cast<const LumoApiResultObject*>(reply->object.get());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "-4");
  // A field missing from the reply reads as an empty text and does not spoil the rest.
  EXPECT_EQ(result->errorDescription, "");

  // Values keep everything after their first "="; pieces without one go.
  const std::string b64 = LumoOpenApiUtility::base64EncodedStringWithUTF8String("ab");  // "YWI="
  // The Base64 values end in "=" themselves, so a split at each "=" would lose their padding.
  // "junk" has no "=" and is passed over.
  reply = LumoApi::handleOpenURL(own + "response_from_lumo?junk&error=0&error_description=" + b64 +
                                 "&error_extend_info=/w==");
  ASSERT_TRUE(reply);
  result = dynamic_cast<const LumoApiResultObject*>(reply->object.get());
  EXPECT_EQ(result->errorDescription, "ab");
  EXPECT_EQ(result->extendInfo, "") << "not UTF-8: no text";
  EXPECT_EQ(Query("x://h?k=a=b=")["k"], "a=b=");

  EXPECT_FALSE(LumoApi::handleOpenURL(own + "request_from_lumo/pick")) << "no query";
  auto pick = LumoApi::handleOpenURL(own + "request_from_lumo/pick?a=1");
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->type, 3u);
  // The game declares this scheme, but for app replies the registered plug-in id decides. The web
  // page's return, tested below, has a form of its own.
  EXPECT_FALSE(LumoApi::handleOpenURL("karvane100000001://response_from_lumo?error=0"))
      << "another scheme of the game";
  EXPECT_FALSE(LumoApi::handleOpenURL("evil://response_from_lumo?error=0"));

  std::string many = own + "response_from_lumo?error=0";
  // The error item and 64 more make the 65.
  for (int i = 0; i < 64; ++i) many += "&k" + std::to_string(i) + "=v";
  EXPECT_FALSE(LumoApi::handleOpenURL(many)) << "65 items";
  // The filler alone is as long as the limit, so anything in front of it goes over.
  EXPECT_FALSE(LumoApi::handleOpenURL(own + "response_from_lumo?error=0&x=" +
                                      std::string(LumoApiURLDecoder::kMaxUrlBytes, 'a')));

  // The share page's return, on the game's own "karvane" scheme.
  auto page = LumoApi::handleOpenURL("karvane100000001://127.0.0.1:39102/lumo/?#action=shareToLumo&result=cancel");
  ASSERT_TRUE(page);
  // A cancel on the web page is given the same code, -4, as a cancel reported by the app. The cast
  // relies on a page reply holding a result object.
  EXPECT_EQ(static_cast<const LumoApiResultObject&>(*page->object).error, "-4");
  // The action is checked as well; the result alone is not enough.
  EXPECT_FALSE(LumoApi::handleOpenURL("karvane100000001://127.0.0.1:39102/lumo/?#action=other&result=cancel"));
}

// [SECTION] the send ladder

TEST_F(LumoShareTest, TheSendLadder) {
  // Makes a new object for each send, because Send takes the object over.
  auto news = [] { return LumoApiNewsObject::objectWithURL("http://page", "t", "d", {}); };
  // Without the app.
  EXPECT_EQ(Send(LumoApiTextObject::objectWithText("hi")), 1);
  EXPECT_TRUE(browser_.empty() && app_.empty()) << "nothing opened";
  // From here a link can go out without the app: the app id is known and the game declares the
  // matching karvane scheme.
  LumoApi::registerLumoConnectAppId("100000001");
  EXPECT_EQ(Send(news()), 0) << "the web share page opened";
  ASSERT_EQ(browser_.size(), 1u);
  EXPECT_EQ(browser_[0].rfind("http://127.0.0.1:39102/lumo/share?", 0), 0u) << browser_[0];
  // The page's texts are cut: a title past 40 to 39, a summary past 200.
  EXPECT_EQ(Send(LumoApiNewsObject::objectWithURL("http://page", std::string(41, 't'), std::string(200, 's'), {})), 0);
  // 41 characters are past 40 and come out as 39; the summary of exactly 200 is at its limit and
  // stays whole.
  EXPECT_EQ(Query(browser_.back())["title"], std::string(39, 't'));
  EXPECT_EQ(Query(browser_.back())["summary"], std::string(200, 's'));
  EXPECT_EQ(Query(browser_.back())["appId"], "100000001");
  // Leaves one address in the list, so the count after the refused send shows that nothing was
  // opened.
  browser_.pop_back();
  LumoApi::registerLumoConnectAppId("100000002");
  EXPECT_EQ(Send(news()), 1) << "the browser could not come back: the game declares no karvane100000002";
  EXPECT_EQ(browser_.size(), 1u);
  LumoApi::registerLumoConnectAppId("100000001");

  // With the app.
  InstallApp();
  // With the app present the web page is no fallback any more: a missing plug-in id ends the send.
  EXPECT_EQ(Send(news()), 6) << "no plug-in id";
  Register();
  // A good object with a type other than a send is refused by its type.
  EXPECT_EQ(Send(news(), LumoApiMessage::kShowRequest), 3);
  EXPECT_EQ(Send(nullptr), 4);
  EXPECT_EQ(Send(std::make_shared<LumoApiResultObject>()), 5) << "no share object";
  auto show = ShowMessageFromLumoResp::respWithResult("0", "");
  // sendResp answers with the same code as Send for an object that cannot be shared.
  EXPECT_EQ(LumoApiInterface::sendResp(show.get()), 5) << "a result object is no share";
  auto get = GetMessageFromLumoReq::req();
  // Only a request that carries content to send gets through sendReq; this one asks for content
  // and is turned away like a null.
  EXPECT_EQ(LumoApiInterface::sendReq(get.get()), -1);
  EXPECT_EQ(LumoApiInterface::sendReq(nullptr), -1);
  auto req = SendMessageToLumoReq::reqWithContent(news());
  EXPECT_EQ(LumoApiInterface::sendReq(req.get()), 0);
  // The link above went through with the same app, so code 2 concerns this kind of object, which
  // needs a probe of its own.
  auto friendship = LumoApiAddFriendObject::objecWithOpenID("oid");
  EXPECT_EQ(Send(std::move(friendship)), 2) << "the app answers no friend probe";
}

TEST_F(LumoShareTest, RegistrationKeepsAtMostTwoIconsAndOneEntryPerApp) {
  // "nodot" has no file extension and is passed over without using up one of the two places;
  // "c.png" comes third and is left out.
  Info("<key>CFBundleIconFiles</key><array><string>nodot</string><string>a.png</string>"
       "<string>b.png</string><string>c.png</string></array>");
  for (const char* name : {"a.png", "b.png", "c.png", "icon.png"}) dir_.Write(std::string("bundle/") + name, name);
  Register();
  std::vector<LumoPluginMetadata> entries = LumoApiDatastore::instance()->registeredPlugins();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].scheme, kScheme);
  EXPECT_EQ(entries[0].bundleIdentifier, "com.example.game");
  // An assertion on the count comes first, since the lines around it index into the entries.
  ASSERT_EQ(entries[0].iconFiles.size(), 2u);
  EXPECT_TRUE(entries[0].iconFiles.count("a.png") && entries[0].iconFiles.count("b.png"));

  // Again under the same identifier: replaced in place; another app appends.
  Info("");
  LumoPluginMetadata other;
  other.bundleIdentifier = "com.example.other";
  // Registered second, so the game's entry stays in front and its replacement can be told from an
  // append.
  LumoApiDatastore::instance()->registerWithMetadata(&other);
  // The bundle identifier is the key, not the plug-in id: a new id under the same identifier
  // overwrites the first entry and keeps its place.
  LumoApi::registerPluginWithId("Lumo00000002");
  entries = LumoApiDatastore::instance()->registeredPlugins();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].scheme, "Lumo00000002");
  EXPECT_EQ(entries[0].iconFiles.size(), 1u);
  EXPECT_TRUE(entries[0].iconFiles.count("icon.png")) << "no icon list: icon.png";
  EXPECT_EQ(entries[1].bundleIdentifier, "com.example.other");
}

// [SECTION] boards

TEST_F(LumoShareTest, BoardsKeepOrderKindAndClearBothCopies) {
  LumoApiAdItem a, b, c;
  a.title = "a";
  b.title = "b";
  c.title = "c";
  LumoApiDatastore* store = LumoApiDatastore::instance();
  ASSERT_EQ(store->setAdItemArray({a, b, c}), 0);
  std::optional<std::vector<LumoApiAdItem>> items = store->getAdItemArray();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  // Joining the titles checks order and content together.
  EXPECT_EQ((*items)[0].title + (*items)[1].title + (*items)[2].title, "abc");

  LumoPasteboardMgr* mgr = LumoPasteboardMgr::instance();
  // The first request settles the kind of a board; asked for under the other kind, the same name
  // gives null.
  ASSERT_TRUE(mgr->getObjectPasteboardByName("some.board"));
  EXPECT_EQ(mgr->getArrayPasteboardByName("some.board"), nullptr);
  EXPECT_EQ(mgr->getObjectPasteboardByName(""), nullptr);

  // An array board whose bytes do not read: nothing, and the next add
  // starts it again.
  lb::Pasteboard* raw = lb::Pasteboard::Named(LumoApiDatastore::kAdItemsBoard, false);
  ASSERT_TRUE(raw);
  // Writes past the manager straight to the platform's board, as another app could.
  raw->SetData(Bytes("garbage"), LumoApiDatastore::kAdItemsBoard);
  // Bytes that do not read give no list at all, unlike the readable but useless elements below,
  // which give an empty one.
  EXPECT_FALSE(store->getAdItemArray());
  // Size 1 afterwards means the garbage was replaced, not kept beside the new item.
  mgr->getArrayPasteboardByName(LumoApiDatastore::kAdItemsBoard)->addObject(a.encodeWithCoder());
  EXPECT_EQ(store->getAdItemArray()->size(), 1u);
  // Elements of the wrong kind stay empty places.
  raw->SetData(*LumoKeyedArchive::Archive("LumoDataArray", {{"array", {1, "two"}}}), LumoApiDatastore::kAdItemsBoard);
  EXPECT_EQ(store->getAdItemArray()->size(), 0u);

  // Large data on the general board (the app answers the newer probe) goes
  // with a clear too.
  lb::UrlRouter::Register("mlumoopensdkapiv2", [](const std::string&) {});
  // Which board is written depends on the probe at the time of writing: with the newer scheme
  // registered the data is on the general board and the other one stays empty.
  store->setApiLargeData(Json{{"file_data", Json::binary(Bytes("f"))}});
  EXPECT_TRUE(store->getApiLargeDataByGeneralPastboard());
  EXPECT_FALSE(store->getApiLargeData());
  store->clearApiLargeData();
  EXPECT_FALSE(store->getApiLargeDataByGeneralPastboard());
}

// [SECTION] preview tasks

class LumoPreviewTest : public LumoShareTest {
 protected:
  void SetUp() override {
    // Comes first because it writes the standard Info.xml and clears the routes; the steps below
    // replace and add to both.
    LumoShareTest::SetUp();
    peer_.server().Get("/pic", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the hold, so a test can see that the fetch has arrived while it gets no
      // answer.
      ++asked_;
      if (hold_) {
        while (hold_) ::usleep(1000);
        // A held request ends without a picture once released. The flag is atomic because the
        // test's thread changes it while this one polls.
        return;
      }
      res.set_content(picture_, "image/png");
    });
    peer_.server().Post("/lumo/lumoconnectopen/upload_share_image",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          // Keeps the uploaded bytes for the test to decode; the address in the
                          // answer is the one the share must then carry.
                          if (req.has_file("share_image")) uploaded_ = req.get_file_value("share_image").content;
                          res.set_content(R"({"ret":0,"result":{"url":"http://cdn/p.jpg"}})", "application/json");
                        });
    ASSERT_TRUE(peer_.Start());
    // Done after the start, when the peer's address is known; the upload task builds its own
    // address from this key.
    Info("<key>LumoOpenApiURL</key><string>" + peer_.Url("/lumo") + "</string>");
    InstallApp();
    Register();
  }
  void TearDown() override {
    // A handler may still be looping on the flag, so it is let go before the server is stopped.
    hold_ = false;
    peer_.Stop();
    LumoShareTest::TearDown();
  }
  // The link has a preview address but no preview bytes, which is the combination that makes
  // sendMessage fetch first and return 7.
  std::shared_ptr<LumoApiMessage> LinkWithPreviewUrl() {
    return LumoApiMessage::messageWithObject(
        LumoApiNewsObject::objectWithPreviewURL("http://page", "t", "d", peer_.Url("/pic")));
  }
  // Large data that is missing counts as 0 bytes, the same as a share without a preview.
  size_t PreviewBytesOfLastShare() {
    return LumoKeyedArchive::Data(LumoApiDatastore::instance()->getApiLargeData().value_or(Json::object()),
                                  "previewimagedata")
        .size();
  }

  lbtest::HttpPeer peer_;
  std::string picture_;
  std::string uploaded_;
  std::atomic<bool> hold_{false};
  // Counts the fetches that reached the server, so a test can tell whether a waiting task has
  // started its own.
  std::atomic<int> asked_{0};
};

TEST_F(LumoPreviewTest, APreviewAddressIsFetchedBeforeTheShareGoes) {
  picture_ = ThirdsPng(dir_.path(), 20, 10);
  // 7 means accepted but not gone yet: the app is opened later, from the pump.
  EXPECT_EQ(LumoApi::sendMessage(LinkWithPreviewUrl()), 7);
  EXPECT_TRUE(app_.empty());
  ASSERT_TRUE(PumpUntil([&] { return !app_.empty(); }));
  EXPECT_EQ(PreviewBytesOfLastShare(), picture_.size());
  EXPECT_EQ(Decoded(Query(app_[0]), "previewimageUrl"), peer_.Url("/pic"));

  // Bytes that are no picture: the share goes without them.
  picture_ = "no picture";
  // Emptied so that the pump waits for the second share and does not stop at the first.
  app_.clear();
  EXPECT_EQ(LumoApi::sendMessage(LinkWithPreviewUrl()), 7);
  ASSERT_TRUE(PumpUntil([&] { return !app_.empty(); }));
  EXPECT_EQ(PreviewBytesOfLastShare(), 0u);
  // A failed preview must still end its task, or the tasks behind it would never get their turn.
  EXPECT_EQ(LumoApiTask::Current(), nullptr);
}

TEST_F(LumoPreviewTest, NoAnswerInFiveSecondsSendsTheShareOnceAndASecondTaskWaitsItsTurn) {
  hold_ = true;
  EXPECT_EQ(LumoApi::sendMessage(LinkWithPreviewUrl()), 7);
  EXPECT_EQ(LumoApi::sendMessage(LinkWithPreviewUrl()), 7);
  // Sending merely posts the tasks; this run starts the first one and leaves the second in the
  // queue.
  lb::Timers::Main().Run();
  ASSERT_NE(LumoApiTask::Current(), nullptr);
  EXPECT_EQ(LumoApiTask::WaitingCount(), 1u);
  // One fetch, not two: the second task asks for its picture when it becomes the current one.
  ASSERT_TRUE(PumpUntil([&] { return asked_ == 1; }));
  // The first task started at 1000, so its limit is 6000; this step reaches 5999.
  now_ += 4999;
  lb::Timers::Main().Run();
  EXPECT_TRUE(app_.empty());
  now_ += 1;
  lb::Timers::Main().Run();
  ASSERT_EQ(app_.size(), 1u) << "sent once, without a preview";
  EXPECT_EQ(PreviewBytesOfLastShare(), 0u);
  // The waiting share goes next, its own fetch timing out the same way.
  lb::Timers::Main().Run();
  // The second task started at 6000 and has five seconds of its own, up to 11000. Time spent
  // waiting in the queue does not count.
  now_ += 5000;
  lb::Timers::Main().Run();
  EXPECT_EQ(app_.size(), 2u);
  // Moves well past the limits of the fetches, then lets the late answers come in; neither may
  // send a share again.
  now_ += 60000;
  hold_ = false;
  PumpUntil([] { return lb::http::RunningCount() == 0; });
  EXPECT_EQ(app_.size(), 2u) << "nothing goes twice";
}

TEST_F(LumoPreviewTest, PicturesAreCutToFillTheirBox) {
  const auto crop = [&](int w, int h) {
    // Goes through an encoded PNG so that the cut works on a decoded picture, as it does for real
    // preview bytes.
    std::string png = ThirdsPng(dir_.path(), w, h);
    auto rgba = lb::picture::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    return LumoApiCropImageToFill(*rgba, 140, 140);
  };
  // Green is the middle third: the centre of the cut is all green, its
  // edges reach the red and blue thirds only where the picture was wide.
  struct Case {
    // A side shorter than 140 is left as it is, not enlarged: 90 x 300 keeps its width and loses
    // height, and 100 x 100 passes unchanged.
    int w, h, outW, outH;
  } cases[] = {{560, 280, 140, 140}, {280, 140, 140, 140}, {100, 100, 100, 100}, {90, 300, 90, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::optional<lb::picture::Rgba> out = crop(c.w, c.h);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, c.outW);
    EXPECT_EQ(out->height, c.outH);
    // Pixels lie row by row with four bytes each; `ch` is 0 for red, 1 for green and 2 for blue.
    const auto at = [&](int x, int y, int ch) { return out->pixels[(static_cast<size_t>(y) * out->width + x) * 4 + ch]; };
    EXPECT_EQ(at(out->width / 2, out->height / 2, 1), 255);
  }
  // 560 x 280 is brought to 280 x 140 first: its centre 140 spans the
  // middle half, so the cut's edges are red and blue.
  std::optional<lb::picture::Rgba> wide = crop(560, 280);
  // Row 70, first column. The cut begins at column 70 of the 280, and red reaches up to column 93,
  // so the edge is still red.
  EXPECT_EQ(wide->pixels[(70 * 140 + 0) * 4 + 0], 255);
  // The last column is 70 + 139 = 209 of the 280, inside the blue third that starts at 187.
  EXPECT_EQ(wide->pixels[(70 * 140 + 139) * 4 + 2], 255);
  lb::picture::Rgba empty;
  EXPECT_FALSE(LumoApiCropImageToFill(empty, 140, 140));

  // The upload task sends the cut as JPEG and keeps the address it gets.
  auto message = LumoApiMessage::messageWithObject(
      LumoApiNewsObject::objectWithURL("http://page", "t", "d", Bytes(ThirdsPng(dir_.path(), 560, 280))));
  // This message already has its picture, so the task uploads instead of fetching and sends the
  // share when the answer is in.
  LumoApiTaskUploadURLObjectPreviewData::initWithURLMessage(message)->postOnMainThread();
  ASSERT_TRUE(PumpUntil([&] { return !app_.empty(); }));
  auto jpeg = lb::picture::Decode(reinterpret_cast<const uint8_t*>(uploaded_.data()), uploaded_.size());
  ASSERT_TRUE(jpeg);
  // JPEG loses detail, so the size is compared and not the pixels.
  EXPECT_EQ(jpeg->width, 140);
  EXPECT_EQ(jpeg->height, 140);
  EXPECT_EQ(Decoded(Query(app_[0]), "previewimageUrl"), "http://cdn/p.jpg");
}

// [SECTION] log

TEST_F(LumoShareTest, TheLogIsCutOncePastItsLimit) {
  const std::string path = dir_.path() + "/data/Documents/LumoApi.log";
  struct Case {
    // `kept` is how many old bytes must stand before the new run's banner. A file exactly at the
    // limit stays whole; one byte more and the last kKeepBytes remain.
    size_t size;
    size_t kept;
  } cases[] = {{lumoapilog::kCutAbove, lumoapilog::kCutAbove}, {lumoapilog::kCutAbove + 1, lumoapilog::kKeepBytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string old(c.size, 'a');
    // Marks the end of the old text, so the check below can tell that the cut dropped the
    // beginning and not the end.
    old.replace(old.size() - 4, 4, "TAIL");
    dir_.Write("data/Documents/LumoApi.log", old);
    // Makes the next log line the first of a run, which is when the old file is cut and the banner
    // written.
    lumoapilog::ResetForTesting();
    LUMO_API_LOG("line %d", 1);
    const std::string text = lbtest::ReadFile(path);
    // The banner follows the old text directly, so its position equals the number of bytes kept.
    const size_t banner = text.find("\n\n\n\n\n********** BEGIN LOG ON ");
    EXPECT_EQ(banner, c.kept);
    EXPECT_EQ(text.substr(c.kept - 4, 4), "TAIL");
    EXPECT_NE(text.find("-LUMOAPI- lumo_share_test.cpp:"), std::string::npos);
    // No temporary file may be left behind, whether or not a cut took place.
    EXPECT_FALSE(fs::exists(dir_.path() + "/data/Documents/LumoApiTemp.log"));
  }
  // A run that goes on logging: cut again once it has grown by what a cut
  // keeps, its newest line in the file, its start of run said once.
  const std::string line(200, 'x');
  // Counts just the message text, so with the prefix of each line the file gets more than twice
  // the limit and has to be cut on the way.
  for (size_t written = 0; written < 2 * lumoapilog::kRunCutAbove; written += line.size())
    LUMO_API_LOG("%s", line.c_str());
  LUMO_API_LOG("the last line");
  const std::string text = lbtest::ReadFile(path);
  // Holds right after the last line, so the limit applies between cuts as well and not just at the
  // start of a run.
  EXPECT_LE(text.size(), lumoapilog::kRunCutAbove);
  EXPECT_NE(text.find("the last line"), std::string::npos);
  EXPECT_EQ(text.find("BEGIN LOG ON"), std::string::npos) << "the run's banner went with the cut part";
  // The name is what follows the last slash, which here is nothing; without a slash the whole text
  // is the name.
  EXPECT_EQ(lumoapilog::BaseName("/a/b/"), "");
  EXPECT_EQ(lumoapilog::BaseName("plain.cpp"), "plain.cpp");
  // The 80 letters after the slash are cut to 63.
  EXPECT_EQ(lumoapilog::BaseName(("/x/" + std::string(80, 'n')).c_str()).size(), 63u);
}

}  // namespace
