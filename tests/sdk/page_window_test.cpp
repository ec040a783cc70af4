// The SDK's page window: the addresses it loads (the login only for our
// own https pages, enciphered so that the peer can read it back), the
// login parameters taken off before a page is shared, the observer it
// puts in place while open, its navigation policy, and its share sheet.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "fakes/scripted_web_view.h"
#include "platform/captions.h"
#include "platform/log.h"
#include "platform/note_center.h"
#include "platform/overlay_view.h"
#include "platform/picture_codec.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "sdk/game/aw_action_sheet.h"
#include "sdk/game/lq_game_web_view_controller.h"
#include "sdk/game/sdk_tea.h"
#include "sdk_fixture.h"
#include "support/road_text.h"
#include "support/scoped_state.h"

namespace sdktest {
namespace {

using Controller = LQGameWebViewController;

// The query of an address by key (the last of a repeated key wins).
std::map<std::string, std::string> Query(const std::string& url) {
  std::map<std::string, std::string> out;
  const size_t q = url.find('?');
  // An address without a question mark gives an empty map, and a lookup with at() then throws,
  // which fails the test.
  if (q == std::string::npos) return out;
  size_t i = q + 1;
  // The end of the text counts as a last separator. In "p?a=1&b=2" the pieces start at 2 and 6.
  // After the second one i is 10, past the length of 9, and the loop stops.
  while (i <= url.size()) {
    size_t amp = url.find('&', i);
    if (amp == std::string::npos) amp = url.size();
    const std::string piece = url.substr(i, amp - i);
    const size_t eq = piece.find('=');
    // A piece without an equals sign is left out. The cut is at the first one, and the value stays
    // escaped as it was.
    if (eq != std::string::npos) out[piece.substr(0, eq)] = piece.substr(eq + 1);
    i = amp + 1;
  }
  return out;
}

// What the peer reads out of "orvikEncodeParam".
std::string Decipher(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Two hex digits make one byte, and a single digit left at the end is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  std::vector<uint8_t> plain(bytes.size());
  size_t length = plain.size();
  const uint8_t* key = reinterpret_cast<const uint8_t*>("vexavexavexavexa");
  // A text that no login can equal, so a failed deciphering shows up as a plain mismatch in the
  // comparison.
  if (TeaDecrypt(bytes.data(), bytes.size(), key, plain.data(), &length) != 1) return "(refused)";
  return std::string(plain.begin(), plain.begin() + static_cast<long>(length));
}

// Runs the page window on a scripted web view: the tests play the page's part (navigating,
// finishing, failing, sending messages) and then look at what the window did.
class PageWindowTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The base fixture is set up first. The allowed login host is written in mixed case on
    // purpose, while the tests open it in small letters, so the comparison has to ignore case.
    Info("<key>LumoAppKey</key><string>lumokey</string><key>NRAppKey</key><string>nrkey</string>"
         "<key>ORVIK_URL</key><string>https://sdk.lanebeat.example/api</string>"
         "<key>WebLoginHosts</key><array><string>Events.Lanebeat.Example</string></array>");
    // Has to be in place before a window is opened, so that the window gets a scripted page that
    // Last() can hand to the test.
    guard_ = lbtest::ScriptedWebView::Install();
    Sdk()->LQSetObserver(&observer_);
  }
  void TearDown() override {
    // A window left open is closed first, while the observer and the scripted view it works with
    // still exist. The base fixture goes last.
    if (Controller* shown = Controller::Shown()) shown->dismiss();
    lb::OverlayStack::Get().Clear();
    guard_.reset();
    SdkTest::TearDown();
  }
  std::shared_ptr<Controller> Open(const std::string& url) {
    auto c = Controller::initWithHome(url, &observer_, "");
    c->show();
    // Runs the opening animation to its end, so the test starts with the window standing in its
    // final place.
    c->view->StepAnimations(Controller::kPresentMs);
    return c;
  }
  std::unique_ptr<lbtest::ScriptedWebView::Guard> guard_;
};

TEST_F(PageWindowTest, AddressesWithoutALoginOnlyGetTheirScheme) {
  const struct {
    // Blanks around the address are cut and a missing scheme becomes http. A scheme that is there
    // keeps its spelling, in whatever case. No login is stored, so even our own host gets nothing
    // added.
    const char *given, *loaded;
  } cases[] = {
      {"  www.lanebeat.example/a?b=1 \n", "http://www.lanebeat.example/a?b=1"},
      {"FILE:///tmp/page.html", "FILE:///tmp/page.html"},
      {"HtTp://Lanebeat.example/", "HtTp://Lanebeat.example/"},
      {"https://sdk.lanebeat.example/x", "https://sdk.lanebeat.example/x"},
  };
  // The fallback text makes a refused address show up as a mismatch.
  for (const auto& c : cases) EXPECT_EQ(Controller::getRequestByStr(c.given).value_or("(none)"), c.loaded) << c.given;
  EXPECT_FALSE(Controller::getRequestByStr(""));
}

TEST_F(PageWindowTest, OurOwnHttpsPagesCarryTheLoginEncipheredForThePeer) {
  // Each platform has its own token type: 6 for the guest, 1 for Lumo and 3 for NR. The first two
  // logins also hold a token of another type, which must not be the one that is sent.
  const struct {
    LoginRet login;
    const char* plain;
  } cases[] = {
      {Login(ePlatform_Guest, "g1", {{6, "T6", now + 3600}, {1, "wrong", now + 3600}}),
       "acctype=Guest&appid=G_100000001&openid=g1&access_token=T6&platid=0"},
      {Login(ePlatform_Lumo, "L1", {{2, "pay", now + 3600}, {1, "T1", now + 3600}}),
       "acctype=lumo&appid=100000001&openid=L1&access_token=T1&platid=0"},
      {Login(ePlatform_NR, "N1", {{3, "T3", now + 3600}}),
       "acctype=palaver&appid=nr0000000000000001&openid=N1&access_token=T3&platid=0"},
  };
  LQAuthRecord::SetGuestToken("T6");  // a guest's token lives in the keychain
  for (const auto& c : cases) {
    Store(c.login);
    const std::string url = Controller::getRequestByStr("https://events.lanebeat.example/act?page=2").value_or("");
    const auto q = Query(url);
    // The page's own query stays in front, and the login parameters follow after an ampersand.
    EXPECT_EQ(url.rfind("https://events.lanebeat.example/act?page=2&", 0), 0u) << url;
    EXPECT_EQ(q.at("algorithm"), "v2");
    EXPECT_EQ(q.at("openid"), c.login.open_id);
    // The access token is checked only inside the enciphered value. The open id stands there too,
    // and also readable in the query.
    EXPECT_EQ(Decipher(q.at("orvikEncodeParam")), c.plain);
  }
  // The padding is random and the signature follows the clock.
  const std::string first = Controller::getRequestByStr("https://sdk.lanebeat.example/p").value_or("");
  // One second is enough to change the timestamp, and with it the signature.
  now += 1;
  const std::string second = Controller::getRequestByStr("https://sdk.lanebeat.example/p").value_or("");
  EXPECT_NE(Query(first).at("orvikEncodeParam"), Query(second).at("orvikEncodeParam"));
  EXPECT_NE(Query(first).at("timestamp"), Query(second).at("timestamp"));
  EXPECT_NE(Query(first).at("sig"), Query(second).at("sig"));
}

TEST_F(PageWindowTest, OtherPagesNeverSeeTheLogin) {
  Store(Login(ePlatform_Guest, "g1", {{6, "T6", now + 3600}}));
  // These fail for different reasons: our host without https, a foreign host, our host as a mere
  // user name before the @ of a foreign one, and a file. Each address must come back unchanged.
  for (const char* url : {"http://sdk.lanebeat.example/p", "https://elsewhere.example/p",
                          "https://sdk.lanebeat.example@elsewhere.example/p", "file:///tmp/p"})
    EXPECT_EQ(Controller::getRequestByStr(url).value_or(""), url);
}

TEST_F(PageWindowTest, TheLoginParametersComeOffExactly) {
  const auto& keys = Controller::paramKeyList();
  const struct {
    // Names are matched whole and only in the query. So signature and appidx stay although they
    // begin like sig and appid, the path with version and sig.html is left alone, and the part
    // after # survives. When no parameter is left, the question mark goes too.
    const char *given, *left;
  } cases[] = {
      {"http://a/p?page=2&version=1&appid=x&timestamp=1&sig=s&encode=2&algorithm=v2&openid=o&orvikEncodeParam=ff",
       "http://a/p?page=2"},
      {"http://a/p?appid=x&sig=s", "http://a/p"},
      {"http://a/version/sig.html?sig=s&tab=1#top", "http://a/version/sig.html?tab=1#top"},
      {"http://a/p?signature=1&appidx=2", "http://a/p?signature=1&appidx=2"},
      {"http://a/p", "http://a/p"},
  };
  for (const auto& c : cases) EXPECT_EQ(Controller::removeParamsFromUrl(c.given, keys), c.left) << c.given;
  EXPECT_EQ(Controller::removeParamsFromUrl("", keys), "");
  // Without a list of names nothing is taken off.
  EXPECT_EQ(Controller::removeParamsFromUrl("http://a/p?sig=1", {}), "http://a/p?sig=1");
}

TEST_F(PageWindowTest, WhileOpenSharesEndAsTipsAndClosingGivesTheGameItsObserverBack) {
  // The tips are compared as English text, so the caption language must not depend on the machine.
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  int canShowNext = 0;
  // The callback holds a local variable by reference, so it has to be removed before the test
  // ends.
  const int token = lb::NoteCenter::Default().Add(kNoteAlertCanShowNext, [&](const std::string&) { ++canShowNext; });
  auto c = Open("http://127.0.0.1:1/");
  // While the window is open its own observer stands in for the game's, and share results reach
  // the window first.
  ASSERT_EQ(Sdk()->LQGetObserver(), c->webViewOb.get());
  const struct {
    int flag;
    // Result 0 and 2002 each have a tip of their own. Another value such as -7 shows none.
    const char* tip;
  } cases[] = {{0, "Shared"}, {2002, "Share cancelled"}, {-7, ""}};
  for (const auto& s : cases) {
    // Cleared for each result, or the tip before would still be standing when no new one is set.
    c->tipText.clear();
    ShareRet ret;
    ret.flag = s.flag;
    Sdk()->LQGetObserver()->OnShareNotify(ret);
    EXPECT_EQ(c->tipText, s.tip) << s.flag;
  }
  // None of the three results went through to the game.
  EXPECT_TRUE(observer_.shares.empty());
  c->dismiss();
  EXPECT_EQ(Sdk()->LQGetObserver(), &observer_);
  // Closing posts the note once, which tells whoever is waiting that the next notice may be shown.
  EXPECT_EQ(canShowNext, 1);
  EXPECT_EQ(Controller::Shown(), nullptr);
  lb::NoteCenter::Default().Remove(token);
}

TEST_F(PageWindowTest, StoreLinksAreHandedOnAndLinksJoinTheVisitList) {
  // Opened without the helper on purpose: the animation is not run, so the link arrives while the
  // window is still presenting.
  auto c = Controller::initWithHome("http://127.0.0.1:1/", &observer_, "");
  c->show();  // still presenting
  auto* page = lbtest::ScriptedWebView::Last();
  ASSERT_NE(page, nullptr);
  // False means that the page must not load the address itself.
  EXPECT_FALSE(page->Navigate("https://store.lanebeat.example/app/id123456789", lb::WebNavigation::kLinkClicked));
  EXPECT_FALSE(c->appCtlPresented);
  EXPECT_TRUE(page->Navigate("http://127.0.0.1:1/next", lb::WebNavigation::kLinkClicked));
  EXPECT_TRUE(page->Navigate("http://127.0.0.1:1/again", lb::WebNavigation::kReload));
  // The home address and the clicked link are listed. The reload was allowed but is not a new
  // visit, and the store link never became a page.
  EXPECT_EQ(c->urlList, (std::vector<std::string>{"http://127.0.0.1:1/", "http://127.0.0.1:1/next"}));
}

// A page that leads to the store again and again: the window hands the
// link on once, then not within the gap (said once), then again after it.
TEST_F(PageWindowTest, StoreLinksGoToTheDesktopOnceAWhile) {
  // Hides the fixture's variable of the same name. This one drives the clock of the main timers,
  // in milliseconds.
  int64_t now = 100000;
  lb::Timers::Main().SetClock([&] { return now; });
  auto c = Open("http://127.0.0.1:1/");
  auto* page = lbtest::ScriptedWebView::Last();
  ASSERT_NE(page, nullptr);
  const std::string store = "https://store.lanebeat.example/app/id123456789";
  // The count is taken from the log's own lines, so the log has to speak for a while. The earlier
  // setting is kept and put back afterwards.
  const bool muted = lb::SetLogMuted(false);
  testing::internal::CaptureStdout();
  // Four tries at 100000, 100100, 100200 and 100300. The first is handed on and the other three
  // fall within the gap, but only one line says so.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(page->Navigate(store, lb::WebNavigation::kOther));
    now += 100;
  }
  // The time is now 100400 plus the gap, so more than a whole gap has passed since the first link
  // and the next one is handed on again.
  now += StoreHandOff::kGapMs;
  EXPECT_FALSE(page->Navigate(store, lb::WebNavigation::kOther));
  const std::string out = testing::internal::GetCapturedStdout();
  lb::SetLogMuted(muted);
  // The clock reads a local variable, so it must be taken back before the test returns.
  lb::Timers::Main().SetClock(nullptr);
  EXPECT_EQ(lbtest::Count(out, "a store link is handed to the desktop"), 2u) << out;
  EXPECT_EQ(lbtest::Count(out, "not handed on"), 1u) << out;
}

TEST_F(PageWindowTest, BadAddressesAreRefusedWithATip) {
  auto c = Open("http://127.0.0.1:1/");
  auto* page = lbtest::ScriptedWebView::Last();
  // Taken before the two bad addresses, because the home page has been loaded already.
  const size_t loads = page->loads.size();
  // 4116 characters in all, 20 for the address and 4096 for its query.
  c->loadUrl("http://127.0.0.1:1/?" + std::string(4096, 'a'));
  EXPECT_EQ(c->tipText, Controller::RefusedTip());
  // Begins like http but is another scheme, so comparing only the first letters would let it
  // through.
  c->loadUrl("httpx://127.0.0.1/");
  EXPECT_EQ(page->loads.size(), loads);
}

// Every page is answered; what is installed is told to our own pages only.
TEST_F(PageWindowTest, EveryPageHearsTheBridgeButOnlyOursLearnWhatIsInstalled) {
  // Registering the scheme is what makes the probe below answer yes.
  lb::UrlRouter::Register("palaver", [](const std::string&) {});
  auto c = Open("https://sdk.lanebeat.example/home");
  auto* page = lbtest::ScriptedWebView::Last();
  page->FinishLoad("Home");
  const std::string probe = R"({"packageUrl": "palaver://"})";
  EXPECT_EQ(page->PageMessage("getInstallState", probe), "get_install_state:yes");
  EXPECT_EQ(page->PageMessage("getInstallState", R"({"packageUrl": "other://"})"), "get_install_state:no");
  // A message that cannot be read counts as not installed and still gets its answer.
  EXPECT_EQ(page->PageMessage("getInstallState", "not json"), "get_install_state:no");
  EXPECT_EQ(page->PageMessage("", "hello"), "Right back atcha");
  EXPECT_EQ(page->PageMessage("testObjcCallback", "{}"), "Response from testObjcCallback");
  // The same window moves on to a foreign page. What it answers follows the page that is showing
  // now, not the address it was opened with.
  ASSERT_TRUE(page->Navigate("https://elsewhere.example/", lb::WebNavigation::kLinkClicked));
  page->FinishLoad("Elsewhere");
  EXPECT_EQ(page->PageMessage("getInstallState", probe), "");
  EXPECT_EQ(page->PageMessage("", "hello"), "Right back atcha");
  EXPECT_EQ(page->PageMessage("testObjcCallback", "{}"), "Response from testObjcCallback")
      << "the test handler tells nothing of the player";
  // The router is shared by the process, so the handler is taken out again for the tests that
  // follow.
  lb::UrlRouter::Register("palaver", nullptr);
}

TEST_F(PageWindowTest, TheFacadeOpensPagesAndTheActivityCentreOnTheNextTurn) {
  Info("<key>FETE_URL</key><string>http://127.0.0.1:1/fete/index.html?from=game</string>");
  // A parameter text of 257 characters is refused at once, and no window is queued for it.
  EXPECT_FALSE(Sdk()->LQOpenFeteCenter(std::string(257, 'a').c_str()));
  EXPECT_TRUE(Sdk()->LQOpenFeteCenter("tab=2"));
  // The call only schedules the window. It appears when the main timers run, so a caller must not
  // expect it directly afterwards.
  EXPECT_EQ(Controller::Shown(), nullptr);
  lb::Timers::Main().Run();
  ASSERT_NE(Controller::Shown(), nullptr);
  // The address already has a query, so the parameters are joined with an ampersand.
  EXPECT_EQ(lbtest::ScriptedWebView::Last()->loads.back(), "http://127.0.0.1:1/fete/index.html?from=game&tab=2");
  EXPECT_EQ(Sdk()->LQGetObserver(), Controller::Shown()->webViewOb.get());
  // A page opened from the page: closing it gives the game its observer.
  Sdk()->LQOpenUrl("127.0.0.1:1/next");
  lb::Timers::Main().Run();
  EXPECT_EQ(lbtest::ScriptedWebView::Last()->loads.back(), "http://127.0.0.1:1/next");
  Controller::Shown()->dismiss();
  // The second window must not give back the first window's observer, which would leave the game
  // without its results.
  EXPECT_EQ(Sdk()->LQGetObserver(), &observer_);
}

TEST_F(PageWindowTest, HomeLoadsTheHomeAddressSignedOnce) {
  Store(Login(ePlatform_Guest, "g1", {{6, "T6", now + 3600}}));
  auto c = Open("https://sdk.lanebeat.example/home");
  auto* page = lbtest::ScriptedWebView::Last();
  c->home();
  const std::string again = page->loads.back();
  // First and last find meet at the same place, so the parameter is there once. Signing the
  // address that was already loaded would add a second set.
  EXPECT_EQ(again.find("orvikEncodeParam"), again.rfind("orvikEncodeParam"));
  EXPECT_EQ(again.rfind("https://sdk.lanebeat.example/home?", 0), 0u);
}

TEST_F(PageWindowTest, ThePageIsSharedUnderItsTitleWithoutTheLogin) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  Store(Login(ePlatform_Guest, "g1", {{6, "T6", now + 3600}}));
  auto c = Open("https://sdk.lanebeat.example/home?tab=1");
  auto* page = lbtest::ScriptedWebView::Last();
  // A page without a title, which is shared under the standard text.
  page->FinishLoad("");
  ActionSheetDict d = c->shareDictionary();
  EXPECT_EQ(d["title"], "Shared link");
  // The address was loaded with the login parameters, and they are gone here. The user-agent
  // parameter is not among the names taken off, so it remains.
  EXPECT_EQ(d["url"], "https://sdk.lanebeat.example/home?tab=1&user-agent=ios_sdk");
  EXPECT_EQ(d["mediaTag"], "MSG_INVITE");
  EXPECT_LE(d["data"].size(), Controller::kShareJpegLimit);
  page->FinishLoad("Events");
  EXPECT_EQ(c->shareDictionary()["title"], "Events");

  int encodes = 0;
  // An encoder whose result never gets smaller. The window must give up after a fixed number of
  // tries and hand back what it has.
  const std::string stubborn = Controller::ShrinkJpeg([](double, double) { return std::string(40000, 'x'); }, &encodes);
  EXPECT_EQ(encodes, 6);  // the first picture and five smaller ones, however big
  EXPECT_EQ(stubborn.size(), 40000u);
  // This one fits as soon as its first argument falls below 0.45, which happens at the third try.
  // The count starts anew with each call, so it is 3 and not 9.
  Controller::ShrinkJpeg([](double s, double) { return std::string(s < 0.45 ? 100 : 40000, 'x'); }, &encodes);
  EXPECT_EQ(encodes, 3);
}

// Lays a page out in the window's page area as its web view would have
// it shown.
void ShowPage(Controller& c, const std::string& html) {
  c.page->Show(html, "http://127.0.0.1:1/page.html");
  // Layout finishes some time later and needs the main timers to run, so this keeps turning them
  // until a layout is there and none is under way. It gives up after 2000 rounds of at least a
  // millisecond.
  for (int i = 0; i < 2000 && (c.page->IsLayingOut() || !c.page->layout()); ++i) {
    lb::Timers::Main().Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(c.page->layout(), nullptr);
}

int Colours(const std::string& jpeg) {
  // Counts the different colours of a picture, leaving out its alpha. A picture that cannot be
  // decoded gives 0, which fails the comparison.
  std::optional<lb::picture::Rgba> picture =
      lb::picture::Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
  if (!picture) return 0;
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < picture->pixels.size(); i += 4)
    colours.insert(uint32_t(picture->pixels[i]) << 16 | uint32_t(picture->pixels[i + 1]) << 8 | picture->pixels[i + 2]);
  return static_cast<int>(colours.size());
}

TEST_F(PageWindowTest, TheSharePictureIsThePageAsDrawn) {
  auto c = Open("http://127.0.0.1:1/page.html");
  lbtest::ScriptedWebView::Last()->FinishLoad("Colours");
  ShowPage(*c, "<body style='margin:0'><div style='background-color:#2f7dd1;height:120px'>Lanes</div>"
               "<p style='color:#b8461b'>Every note waits for a finger that reaches it on the line.</p>"
               "<div style='background-color:#39b54a;height:80px;width:300px'></div></body>");
  const std::string drawn = c->shareDictionary()["data"];
  EXPECT_LE(drawn.size(), Controller::kShareJpegLimit);
  // The page names only a few colours itself. The many shades come from the smoothed edges of its
  // text and from the JPEG, so a blank picture would stay far below 50.
  EXPECT_GT(Colours(drawn), 50) << "the page's boxes and text, not one colour";
  const lb::picture::Rgba shown = c->page->Snapshot();
  // The snapshot has one pixel for each point of the page area, so page positions can be used as
  // pixel positions below.
  ASSERT_EQ(shown.width, static_cast<int>(c->pageView->frame.width));
  // Row 100 lies inside the first box, which is 120 high, and column 500 is to the right of its
  // short text. So this pixel has the box's own colour.
  const uint8_t* px = &shown.pixels[(100 * static_cast<size_t>(shown.width) + 500) * 4];
  EXPECT_EQ((uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]), 0x2F7DD1u) << "the page's first box";
}

// Landscape only here (the window never turns): a scroll more than five
// points from where its drag began hides the bars going down the page and
// shows them going back up; five points or less change nothing.
TEST_F(PageWindowTest, InLandscapeAScrollOfMoreThanFivePointsHidesOrShowsTheBars) {
  auto c = Open("http://127.0.0.1:1/page.html");
  const double H = c->view->frame.height, bar = c->titleBar->frame.height, tool = c->toolBar->frame.height;
  const struct {
    // Each step starts with the bars as the one before left them. From 0 to 5 is not enough, 0 to
    // 6 hides them, 40 to 35 is again not enough, and 40 to 34 brings them back.
    double from, to;
    bool hidden;
  } steps[] = {{0, 5, false}, {0, 6, true}, {6, 40, true}, {40, 35, true}, {40, 34, false}, {34, 34, false}};
  for (const auto& step : steps) {
    // The place where the drag began, from which the distance is measured.
    c->lastPositionY = step.from;
    c->scrollViewDidScroll(step.to);
    c->view->StepAnimations(Controller::kBarsAnimationMs);
    SCOPED_TRACE(std::to_string(step.from) + " -> " + std::to_string(step.to));
    EXPECT_EQ(c->titleBar->frame.y, step.hidden ? -bar : 0);
    // Hidden bars stand just outside the window, the title bar above its top edge and the tool bar
    // at its bottom edge, and the page area takes over their room.
    EXPECT_EQ(c->toolBar->frame.y, step.hidden ? H : H - tool);
    EXPECT_EQ(c->pageView->frame.y, step.hidden ? 0 : bar);
    EXPECT_EQ(c->pageView->frame.height, step.hidden ? H : H - bar - tool);
    EXPECT_EQ(c->page->view()->frame.height, c->pageView->frame.height) << "the page area follows";
  }
}

// No page traps the player: the bars a drag hid come back with a new page
// and with a page too short to be dragged (a tall one keeps them away);
// the back key closes the window as its close button does, and the next
// is the game's again.
TEST_F(PageWindowTest, TheBarsComeBackWhereNoDragCouldAndTheBackKeyCloses) {
  auto c = Open("http://127.0.0.1:1/page.html");
  auto* page = lbtest::ScriptedWebView::Last();
  page->FinishLoad("Long");
  std::string tall;
  // Eighty lines make the page taller than its area, so it can be scrolled.
  for (int i = 0; i < 80; ++i) tall += "<p>line " + std::to_string(i) + "</p>";
  const auto hideBars = [&] {
    c->lastPositionY = 0;
    c->scrollViewDidScroll(40);
    c->view->StepAnimations(Controller::kBarsAnimationMs);
    // Makes sure the bars really went away, because otherwise the checks that they came back would
    // prove nothing.
    ASSERT_LT(c->titleBar->frame.y, 0);
  };
  const auto barsShown = [&] {
    // The animation is run to its end first, so call this only after the event that should bring
    // the bars back.
    c->view->StepAnimations(Controller::kBarsAnimationMs);
    return c->titleBar->frame.y == 0 && c->pageView->frame.y == c->titleBar->frame.height &&
           c->toolBar->frame.MaxY() == c->view->frame.height;
  };
  ShowPage(*c, tall);
  hideBars();
  // Following a link brings the bars back even though no drag has taken place on the new page.
  ASSERT_TRUE(page->Navigate("http://127.0.0.1:1/short.html", lb::WebNavigation::kLinkClicked));
  page->FinishLoad("Short");
  EXPECT_TRUE(barsShown()) << "a new page";
  ShowPage(*c, tall);
  hideBars();
  ShowPage(*c, "<p>a short page</p>");
  EXPECT_TRUE(barsShown()) << "a page that cannot scroll";
  ShowPage(*c, tall);
  hideBars();
  // Only the content changes and it is still tall. The player can scroll back up for the bars, so
  // they stay hidden.
  ShowPage(*c, tall + "<p>one more</p>");
  EXPECT_FALSE(barsShown()) << "a page that still scrolls";

  // True means that the window used up the key. The second call finds nothing to close and gives
  // false, which leaves the key to the game.
  EXPECT_TRUE(lb::OverlayStack::Get().Back());
  EXPECT_EQ(Controller::Shown(), nullptr);
  EXPECT_FALSE(lb::OverlayStack::Get().HasRoot(c->view.get()));
  EXPECT_FALSE(lb::OverlayStack::Get().Back()) << "the game's own back is next";
}

TEST_F(PageWindowTest, AFailedPageSaysWhyAndKeepsATitleOfItsOwn) {
  lbtest::ScopedCaptionLanguage english(lb::CaptionLanguage::kEnglish);
  auto c = Open("http://127.0.0.1:1/big.html");
  // The reason is passed on word for word and ends up behind the caption in the page area.
  lbtest::ScriptedWebView::Last()->FailLoad("the body is larger than 1048576 bytes");
  EXPECT_TRUE(c->page->ShowsFailure());
  EXPECT_EQ(c->page->FailureText(), "The page could not be loaded: the body is larger than 1048576 bytes");
  EXPECT_EQ(c->titleLbl->text, "127.0.0.1") << "where the page is, not the share text";
  // The title takes the bar's free width between its buttons.
  EXPECT_EQ(c->titleLbl->frame.x, c->browserBtn->frame.MaxX() + 10);
  EXPECT_EQ(c->titleLbl->frame.MaxX(), c->closeBtn->frame.x - 10);
}

// ---------------------------------------------------------------- share sheet

struct Cells : AWActionSheetDelegate {
  // Supplies a given number of plain cells and records what the sheet reports. The sheet is given
  // only a pointer to it, so it has to outlive the sheet.
  explicit Cells(int n) : count(n) {}
  int numberOfItemsInActionSheet() override { return count; }
  lb::OverlaySize cellSize() override { return {70, 70}; }
  std::shared_ptr<AWActionSheetCell> cellForActionAtIndex(int index) override {
    auto c = std::make_shared<AWActionSheetCell>();
    c->setIndex(index);
    return c;
  }
  void DidTapOnItemAtIndex(int index) override {
    // Holds the index of the chosen cell, or -1 when the sheet was cancelled.
    chosen.push_back(index);
    onScreenWhenTold = lb::OverlayStack::Get().Roots().size();
  }
  void sheetDidDismiss() override { ++dismissed; }
  int count;
  std::vector<int> chosen;
  size_t onScreenWhenTold = 0;
  int dismissed = 0;
};

std::shared_ptr<AWActionSheet> PortraitSheet(Cells& cells) {
  auto sheet = std::make_shared<AWActionSheet>(&cells, cells.count);
  // The grid is worked out from orientation and frame, so both have to be set before reloadData.
  sheet->curOrientation = kOrientationPortrait;
  sheet->frame = {0, 0, 320, 480};
  sheet->reloadData();
  return sheet;
}

TEST(ShareSheet, TheGridFollowsTheWidthTheRowsAndThePages) {
  Cells five(5), two(2), ten(10), none(0);
  auto s5 = PortraitSheet(five);
  EXPECT_EQ(s5->colCount(), 3u);
  EXPECT_EQ(s5->pageCount(), 1u);
  // Five cells in three columns need two rows of 105, which makes 210. They sit directly above the
  // footer of 60, so the top is at 480 - 210 - 60 = 210.
  EXPECT_EQ(s5->scrollView->frame, (lb::OverlayRect{0, 480 - 210 - 60, 320, 210}));
  // Second row: the icon with its two-line title below (95 high) centred
  // in the 105-high row.
  EXPECT_EQ(s5->items[3]->frame.y, 105 + 52.5 - 95 / 2.0);
  EXPECT_EQ(s5->pageControl, nullptr);

  // Fewer cells than a row holds spread across the sheet (a guest's one
  // cell stood at its left end).
  auto s2 = PortraitSheet(two);
  // Half a cell is 35, so this compares centres. Two cells divide the width into halves and stand
  // in the middle of each, at 80 and 240.
  EXPECT_NEAR(s2->items[0]->frame.x + 35, 320.0 / 4, 1e-9);
  EXPECT_NEAR(s2->items[1]->frame.x + 35, 3 * 320.0 / 4, 1e-9);
  Cells one(1);
  auto s1 = PortraitSheet(one);
  EXPECT_NEAR(s1->items[0]->frame.x + 35, 320.0 / 2, 1e-9);

  auto s10 = PortraitSheet(ten);
  ASSERT_NE(s10->pageControl, nullptr);
  // With the page control the footer grows from 60 to 80 and the cancel button moves down to make
  // room.
  EXPECT_EQ(s10->footerView->frame.height, 80);
  EXPECT_EQ(s10->cancelButton->frame.y, 20);
  EXPECT_EQ(s10->pageCount(), 2u);
  // Nine cells fill a page, so the tenth starts the next one, 320 further right. It stands in the
  // first of three columns, with its centre at 320 + 53.3, and is not spread over the page like a
  // single cell on a sheet of its own.
  EXPECT_EQ(s10->items[9]->frame.x + 35, 320 + 320.0 / 6);  // page 2, first column

  // Without any cells the sheet still offers its cancel button, so it can be closed.
  auto s0 = PortraitSheet(none);
  EXPECT_TRUE(s0->items.empty());
  EXPECT_EQ(s0->cancelButton->title, lb::CaptionText(lb::Caption::kCancel));
}

TEST(ShareSheet, CancellingReportsMinusOneOnlyAfterTheSheetHasGone) {
  // The cancel button, a touch on the darkened screen and a turn of the device must all end in the
  // same way.
  for (const char* how : {"cancel", "dark", "turn"}) {
    Cells cells(5);
    auto sheet = std::make_shared<AWActionSheet>(&cells, 5);
    sheet->showInView();
    // Covers both the darkening and the slide, after which the sheet stands at its final place.
    sheet->StepAnimations(AWActionSheet::kSlideMs + AWActionSheet::kDarkenMs);
    EXPECT_EQ(sheet->frame.y, 0);
    if (std::string(how) == "cancel") sheet->cancelButton->Press();
    if (std::string(how) == "dark") sheet->darkScreen->Press();
    if (std::string(how) == "turn") {
      sheet->curOrientation = kOrientationPortrait;
      // The sheet does not lay itself out again for the new orientation. A turn closes it like a
      // cancel.
      sheet->deviceOrientationChanged();
    }
    // The sheet is already closing, so this must not report a second -1.
    sheet->cancelButton->Press();  // a second touch while it closes
    // Nothing may be reported before the sheet has slid out. The answer comes with the end of the
    // next animation.
    EXPECT_TRUE(cells.chosen.empty()) << how;
    sheet->StepAnimations(AWActionSheet::kSlideMs);
    EXPECT_EQ(cells.chosen, (std::vector<int>{-1})) << how;
    EXPECT_EQ(cells.dismissed, 1) << how;
    EXPECT_FALSE(lb::OverlayStack::Get().HasRoot(sheet.get()));
  }
  // The overlay stack is shared by the process, so nothing may stay on it for later tests.
  lb::OverlayStack::Get().Clear();
}

TEST_F(PageWindowTest, TheShareButtonOpensOneSheetPerThirdOfASecond) {
  // With everything granted the sheet offers all five cells, the last of which opens the page in
  // the browser.
  GrantAll();
  auto c = Open("http://127.0.0.1:1/");
  c->shareBtn->Press();
  auto first = c->sheet;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->items.size(), 5u);
  EXPECT_EQ(first->items[4]->tapTarget->name, "shareCell4");
  EXPECT_EQ(first->items[4]->titleLabel->text, lb::CaptionText(lb::Caption::kOpenInBrowser));
  c->shareBtn->Press();
  // The second press falls within the waiting time, so the sheet stays the same object.
  EXPECT_EQ(c->sheet, first);
  // Read before the clock is replaced. The new clock stands still at the end of the waiting time,
  // and running the timers then allows the next press.
  const int64_t later = lb::Timers::Main().Now() + Controller::kShareDebounceMs;
  lb::Timers::Main().SetClock([later] { return later; });
  lb::Timers::Main().Run();
  lb::Timers::Main().SetClock(nullptr);
  EXPECT_TRUE(c->canShowMore);
}

}  // namespace
}  // namespace sdktest
