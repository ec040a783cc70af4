// The operator's notices (1502) and the in-game notices (table 9) through
// the shipped layouts: which notices are due by their display modes across
// launches, the popup's pages, dots, arrows and swipes, the picture
// downloads before the first showing (and what a failed or broken picture
// leaves), the links and race invitations; the in-game list rebuilt on
// every table load, its seen list, its jumps and the popup queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/subs_308_348.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "platform/touch_phase.h"
#include "screens/popup_queue.h"
#include "social/inner_public_notify.h"
#include "social/inner_public_notify_manager.h"
#include "social/public_notify.h"
#include "social/public_notify_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GameConfig;
using GamePlay::InnerPublicNotifyManager;
using GamePlay::PublicNotice;
using GamePlay::PublicNotifyManager;
namespace StageId = GamePlay::StageId;
using Ids = std::vector<int32_t>;
using Rows = std::vector<std::vector<std::string>>;

GameConfig* Config() { return GameConfig::GetInstance(); }

// A download platform that only writes down what it was asked to fetch.
class Fetches : public GamePlay::PlatformDownloader {
 public:
  // Nothing is fetched and nobody is told. A test that wants the download to end must report it
  // through OnFinished or OnFailed, as Serve does. Both lists grow together, so urls and names
  // match by index.
  void Start(const std::string& url, const std::string& name, int, const std::string&, int, int) override {
    urls.push_back(url);
    names.push_back(name);
  }
  void Stop() override {}
  std::vector<std::string> urls, names;
};

// One notice of a 1502 list: a text notice shown every launch unless told
// otherwise.
struct Post {
  // The setters return the same object, so a post is put together in one expression and then
  // copied into the list.
  explicit Post(int32_t noticeId) : id(noticeId) {}
  Post& Mode(int v) { mode = v; return *this; }
  Post& Order(int v) { order = v; return *this; }
  Post& Kind(int v) { kind = v; return *this; }
  Post& Content(const std::string& v) { content = v; return *this; }
  Post& Link(const std::string& v) { link = v; return *this; }
  Post& State(int v) { state = v; return *this; }
  // Sets two fields: the flag that makes the notice an invitation, and the race it leads to.
  Post& Race(int32_t raceValue) { race = 1; value = raceValue; return *this; }
  Post& Title(const std::string& v) { title = v; return *this; }

  int32_t id = 0;
  // Mode 1 is due until it has been shown once, 2 on every launch, 3 until its link has been
  // opened. Other values, such as the 7 and 9 in the tests, get no page.
  int mode = 2;
  int order = 1;
  int kind = PublicNotice::kTextNotice;
  std::string content = "text";
  std::string link;
  // State 1 is a notice in force, state 2 a withdrawn one, whose stored state is forgotten.
  int state = 1;
  int race = 0;
  int32_t value = 0;
  std::string title;
};

// The managers, the configuration and the popup queue are singletons that outlive a test, so what
// one test stores would reach the next; SetUp and TearDown both wipe them. A test hands in a
// server list or a table, runs frames, and reads the outcome from the popup, the recorded calls
// and the stored states.
class NoticeScreens : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The fake goes in before anything below can ask for a picture, so no download started by a
    // test reaches a real platform.
    downloads()->SetPlatformForTesting(&fetches);
    downloads()->ResetForTesting();
    PopupQueue::GetInstance()->ResetForTesting();
    Config()->NoticeStates().clear();
    Config()->innerNotifyList.clear();
    publicNotices()->ResetForTesting();
    publicNotices()->Init();
    inner()->Init();
    inner()->notices.clear();
    Config()->LoadAll();
    Config()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml");
    // Put back to false so that a test can see it turn true, which marks the end of the notice
    // step.
    game->noticesFetched = false;
  }
  void TearDown() override {
    // After a skip SetUp returned early and none of this was set up, so there is nothing to undo.
    if (!IsSkipped()) {
      downloads()->ResetForTesting();
      // fetches is a member of the fixture and dies with it while the download manager lives on,
      // so the pointer must be taken back here.
      downloads()->SetPlatformForTesting(nullptr);
      publicNotices()->ResetForTesting();
      inner()->notices.clear();
      inner()->Init();
      PopupQueue::GetInstance()->ResetForTesting();
      Config()->NoticeStates().clear();
      Config()->innerNotifyList.clear();
      Config()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  static PublicNotifyManager* publicNotices() { return PublicNotifyManager::GetInstance(); }
  static InnerPublicNotifyManager* inner() { return InnerPublicNotifyManager::GetInstance(); }
  static GamePlay::DownloadManager* downloads() { return GamePlay::DownloadManager::GetInstance(); }
  PublicNotifyImpl* popup() { return publicNotices()->GetPopup(); }

  // The notice list as the server sends it.
  void List(const std::vector<Post>& posts, uint16_t result = 0) {
    // The answer takes the whole way in as a delivered message, and two frames run after it, so
    // the popup can be looked at as soon as this returns.
    YARN_FetchPostResponse answer;
    answer.result = result;
    for (const Post& p : posts) {
      PostInfo info;
      info.value1 = static_cast<uint32_t>(p.id);
      info.value2 = static_cast<uint32_t>(p.value);
      // The flags are single bytes: a mode or an order above 255 would wrap.
      info.flag1 = static_cast<uint8_t>(p.state);
      info.flag2 = static_cast<uint8_t>(p.race);
      info.flag3 = static_cast<uint8_t>(p.mode);
      info.flag4 = static_cast<uint8_t>(p.order);
      info.flag5 = static_cast<uint8_t>(p.kind);
      std::snprintf(info.title, sizeof info.title, "%s", p.title.c_str());
      // The content travels in picUrl whether it is a text or a picture's address. snprintf cuts
      // what does not fit and still ends the field with a zero.
      std::snprintf(info.picUrl, sizeof info.picUrl, "%s", p.content.c_str());
      std::snprintf(info.link, sizeof info.link, "%s", p.link.c_str());
      answer.posts.push_back(info);
    }
    answer.postCount = static_cast<uint8_t>(answer.posts.size());
    Deliver(Message(MsgId::kYARNFetchPostResponse, answer));
    Frames(2);
  }
  // The next launch: the states read back from their file, nothing decided.
  void Relaunch() {
    publicNotices()->ResetForTesting();
    // The map is emptied before the file is read, so a state that was never saved is lost here, as
    // it would be in a new process.
    Config()->NoticeStates().clear();
    ASSERT_TRUE(Config()->ReadNotifyConfig());
    game->noticesFetched = false;
  }
  Ids Due() const {
    Ids ids;
    for (const PublicNotice& n : publicNotices()->DueNotices()) ids.push_back(n.id);
    return ids;
  }
  Ids DotXs(GamePlay::NoticePager& pager) {
    Ids xs;
    // A place in the pager may hold no dot, hence the null check before Visible is read.
    for (MYUI::MultiPicture* dot : pager.dots)
      if (dot && dot->Visible) xs.push_back(dot->Position.x);
    return xs;
  }
  // Writes 8 by 8 pixels of one colour. The bytes are taken from the top of the number down, so
  // 0x3fc1ffff gives 3f, c1, ff, ff as red, green, blue and alpha.
  static void WritePicture(const std::string& name, uint32_t rgba) {
    lb::FrameImage image;
    image.width = image.height = 8;
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 4; ++k) image.rgba.push_back(static_cast<uint8_t>(rgba >> (24 - 8 * k)));
    lb::MakeDirs(GetCachesResPath());
    ASSERT_TRUE(lb::WritePng(GetCachesResPath() + "/" + name, image)) << name;
  }
  // Runs the queued downloads: each arrives as a picture, or fails every
  // attempt when its name is `failing`.
  void Serve(const std::string& failing = "") {
    // Forty updates stand for time passing. One start per update is expected, as just the newest
    // name is answered. A failed download that is started again appears as a new entry and fails
    // again, until its attempts are used up.
    for (int frame = 0; frame < 40; ++frame) {
      const size_t before = fetches.names.size();
      downloads()->Update();
      if (fetches.names.size() == before) continue;
      const std::string name = fetches.names.back();
      if (name == failing) {
        downloads()->OnFailed(name.c_str());
      } else {
        // The file must lie in the cache before OnFinished is called, because from that call on
        // the picture counts as arrived.
        WritePicture(name, 0x3fc1ffff);
        downloads()->OnFinished(name.c_str());
      }
    }
    Frames(2);
  }
  // The page is reached through its button's parent, so a control of the same name on another page
  // is not picked by mistake. Gives null for a missing button or one without a parent.
  MYUI::Control* PageChild(MYUI::Control* button, const char* name) {
    return button && button->Parent ? button->Parent->FindControlByName(name) : nullptr;
  }
  // k is the place in the order of showing, not the notice's id; a place past the end throws.
  const PublicNotice& DueAt(size_t k) { return publicNotices()->DueNotices().at(k); }
  void OnStage(int id) {
    AddStage(id);
    game->ChangeStage(id);
    Frames(1);
  }

  Fetches fetches;
};

// [SECTION] which notices are due

TEST_F(NoticeScreens, DisplayModesDecideWhatIsDueAcrossLaunches) {
  // Stored before: notice 2 with state 0 (still due once), notice 6 read.
  Config()->NoticeStates() = {{2, 0}, {6, 1}};
  // Notices 5, 6 and 7 have orders of 1 and 0, so they would stand near the front if they were not
  // dropped: 5 for its mode, 6 because it was read before, 7 because it is withdrawn.
  const std::vector<Post> list = {
      Post(1).Mode(1).Order(3),  Post(2).Mode(1).Order(1),       Post(3).Mode(3).Order(1).Link("https://a.example"),
      Post(4).Mode(2).Order(2),  Post(5).Mode(7).Order(1),       Post(6).Mode(3).Order(0),
      Post(7).Mode(2).Order(0).State(2)};
  List(list);
  EXPECT_EQ(Due(), (Ids{2, 3, 4, 1})) << "by order, equal orders in message order; 5, 6 and 7 are not listed";
  ASSERT_TRUE(popup()->Visible);
  EXPECT_EQ(popup()->Pager().pageCount, 4);

  // Shown once: the once-notices are seen; 3 stays due until its link opens.
  Relaunch();
  // The index tells three cases apart: 1 is seen or read, 0 is stored but not seen, and -1 is no
  // entry. Notice 4 is due on every launch, so being shown leaves it at 0.
  EXPECT_EQ(Config()->GetNoticeIndex(1), 1);
  EXPECT_EQ(Config()->GetNoticeIndex(2), 1);
  EXPECT_EQ(Config()->GetNoticeIndex(3), -1);
  EXPECT_EQ(Config()->GetNoticeIndex(4), 0);
  EXPECT_EQ(Config()->GetNoticeIndex(7), -1) << "withdrawn: forgotten";
  List(list);
  EXPECT_EQ(Due(), (Ids{3, 4}));

  // The link opens: 3 is read and due no more; only the every-launch one stays.
  ASSERT_NE(DueAt(0).itemButton2, nullptr);
  // Notice 3 now comes first, since 2 has been seen. Its page is the one in view, so its button
  // can be tapped by place.
  const MYUI::Point link = MYUI::ScreenCentreOf(DueAt(0).itemButton2);
  Tap(link.x, link.y);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"OpenSdkUrl https://a.example"}));
  Relaunch();
  List(list);
  EXPECT_EQ(Due(), (Ids{4}));
  EXPECT_EQ(Config()->GetNoticeIndex(3), 1);
}

TEST_F(NoticeScreens, NothingDueEndsTheNoticeStepAndAnErrorLeavesTheStatesAlone) {
  List({});
  EXPECT_TRUE(game->noticesFetched) << "a count of 0";
  // With no notice shown yet the popup may not have been made, hence the null check.
  EXPECT_FALSE(popup() != nullptr && popup()->Visible);

  // Only a withdrawn notice and one of another display mode: due, yet no page.
  game->noticesFetched = false;
  List({Post(1).State(2), Post(2).Mode(9)});
  EXPECT_TRUE(game->noticesFetched);
  EXPECT_FALSE(popup()->Visible);

  // Notice 8 is stored as read and then sent again with mode 2 beside an error result. A handled
  // every-launch notice is stored as 0, like notice 4 above, so the 1 read back from the file
  // shows that the failed answer changed nothing.
  Config()->NoticeStates() = {{8, 1}};
  ASSERT_TRUE(Config()->SavePublicNotify());
  game->noticesFetched = false;
  List({Post(8).Mode(2)}, 1);
  EXPECT_TRUE(game->noticesFetched);
  ASSERT_FALSE(alerts.shown.empty());
  // The record has the shape [title] text <button>: here an empty title, the text of error 1 and a
  // single button.
  EXPECT_EQ(alerts.shown.back(),
            "[] " + Config()->GetErrorText(1) + " <" + Config()->GetTableText(TextId::kMessageOk) + ">");
  Config()->NoticeStates().clear();
  ASSERT_TRUE(Config()->ReadNotifyConfig());
  EXPECT_EQ(Config()->GetNoticeIndex(8), 1) << "the states are not saved";
}

// [SECTION] the popup's pages

TEST_F(NoticeScreens, DotsAndArrowsFollowThePages) {
  struct Case {
    int notices;
    Ids dotXs;
  };
  // The dots stand 20 apart. The expected places fit a first dot at 480 - 20 * (n / 2) in whole
  // numbers: 460 for two pages, 440 for five. A single page has no dots.
  const Case cases[] = {{1, {}}, {2, {460, 480}}, {5, {440, 460, 480, 500, 520}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices);
    // The cases reuse the ids from 1 up, so the manager is reset to decide them afresh.
    publicNotices()->ResetForTesting();
    std::vector<Post> posts;
    for (int id = 1; id <= c.notices; ++id) posts.push_back(Post(id).Order(id));
    List(posts);
    ASSERT_TRUE(popup()->Visible);
    EXPECT_EQ(DotXs(popup()->Pager()), c.dotXs);
    EXPECT_FALSE(popup()->Button1->Visible);
    EXPECT_FALSE(popup()->Button4->Visible);
    // Button3 leads on and needs a second page; Button4 leads back and stays hidden on the first.
    EXPECT_EQ(popup()->Button3->Visible, c.notices > 1);
  }
  // One arrow each way is drawn: the strips beside the list turn the page
  // without showing a second arrow.
  Frames(1);
  const MYUI::Point strip = popup()->Button2->GetScreenPosition();
  EXPECT_TRUE(popup()->Button2->Visible);
  EXPECT_LT(InkInside(strip.x, strip.y, strip.x + popup()->Button2->CurrentSize.width,
                      strip.y + popup()->Button2->CurrentSize.height),
            30);
  // Five pages: on to the last, where the next arrows go, and back.
  PublicNotifyImpl* p = popup();
  // The five-page case ran last and its popup is still up, so the pages go from 0 to 4 here.
  for (int page = 1; page <= 4; ++page) {
    ASSERT_TRUE(Press("Button3")) << page;
    EXPECT_EQ(p->Pager().PageIndex(), page);
    EXPECT_EQ(p->MultiPicture1->State, 0u);
    EXPECT_TRUE(p->Button4->Visible);
  }
  // The lit dot has state 1 and the others 0, and dot 5 belongs to page index 4. With no page left
  // to turn to, the arrow and the strip beside it both go.
  EXPECT_EQ(p->MultiPicture5->State, 1u);
  EXPECT_FALSE(p->Button3->Visible);
  EXPECT_FALSE(p->Button2->Visible);
  for (int page = 3; page >= 0; --page) ASSERT_TRUE(Press("Button4")) << page;
  EXPECT_EQ(p->Pager().PageIndex(), 0);
  EXPECT_FALSE(p->Button4->Visible);
  EXPECT_TRUE(p->Button3->Visible);
}

TEST_F(NoticeScreens, ASwipeSettlesOnTheNeighbourPage) {
  List({Post(1).Order(1), Post(2).Order(2), Post(3).Order(3)});
  PublicNotifyImpl* p = popup();
  ASSERT_TRUE(p->Visible);
  const MYUI::Point at = MYUI::ScreenCentreOf(p->ListBoxAdv1);
  // One finger goes 150 to the left of the list's centre in five steps of 30, with a game frame
  // after each, so that the list sees a drag and not a single jump.
  screen_.HandleTouch(at.x, at.y, lb::kPhaseBegan, 1);
  GameFrame();
  for (int dx = 30; dx <= 150; dx += 30) {
    screen_.HandleTouch(at.x - dx, at.y, lb::kPhaseMoved, 1);
    GameFrame();
  }
  screen_.HandleTouch(at.x - 150, at.y, lb::kPhaseEnded, 1);
  // The game's frame ticks the popup through its manager.
  for (int i = 0; i < 120 && (p->Pager().sliding || i < 2); ++i) {
    // Up to 120 ticks of 16 ms are allowed, nearly two seconds. The first two run even if sliding
    // is not set, as the slide may begin a tick after the finger lifts.
    GameFrame();
    publicNotices()->Update(16.0f);
  }
  EXPECT_FALSE(p->Pager().sliding);
  EXPECT_EQ(p->Pager().PageIndex(), 1);
  EXPECT_EQ(p->ListBoxAdv1->ScrollX % p->ListBoxAdv1->CurrentSize.width, 0) << "settled on a page";
  EXPECT_EQ(p->MultiPicture2->State, 1u);
  EXPECT_TRUE(p->Button4->Visible);
  EXPECT_TRUE(p->Button3->Visible);
}

// [SECTION] pictures

TEST_F(NoticeScreens, PicturesArriveBeforeThePopupShows) {
  List({Post(1).Mode(1).Order(1).Kind(2).Content("http://pictures.example/1.png"),
        Post(2).Order(2).Content("Text between two pictures."),
        Post(3).Order(3).Kind(2).Content("https://pictures.example/3.png"),
        Post(4).Order(4).Kind(2).Content("file:///etc/passwd")});
  // Notices 1 and 3 are what the popup waits for. The text page needs nothing, and the file
  // address of notice 4 is neither asked for nor holds the popup back.
  EXPECT_FALSE(popup()->Visible) << "waiting for its pictures";
  EXPECT_EQ(alerts.spinnerShown, 1);
  // The entry is there already but at 0; it must not become 1 before the player can have seen the
  // notice.
  EXPECT_EQ(Config()->GetNoticeIndex(1), 0) << "not shown yet: not seen";
  Serve();
  EXPECT_EQ(fetches.names, (std::vector<std::string>{"publicnotify1.png", "publicnotify3.png"}))
      << "named by position; no download from an address that is not http or https";
  EXPECT_TRUE(popup()->Visible);
  EXPECT_EQ(alerts.spinnerHidden, 1);
  ASSERT_NE(PageChild(DueAt(0).itemButton1, "Picture1"), nullptr);
  EXPECT_NE(PageChild(DueAt(0).itemButton1, "Picture1")->BackImageA.frame, nullptr);
  EXPECT_EQ(Config()->GetNoticeIndex(1), 1) << "seen once shown";
  SaveScreen("public_notice_picture");
}

TEST_F(NoticeScreens, AFailedOrBrokenPictureStillLetsThePopupShow) {
  // Pictures are named by position, so this broken file lies where the second notice's picture is
  // looked for.
  data_.Write("Library/Caches/res/publicnotify2.png", "not a picture");
  List({Post(1).Mode(1).Order(1).Kind(2).Content("http://pictures.example/1.png"),
        Post(2).Mode(1).Order(2).Kind(3).Content("cached"),
        Post(3).Order(3).Content("Still here.")});
  // The first picture fails on every attempt, and the popup must then stop waiting for it.
  Serve("publicnotify1.png");
  ASSERT_TRUE(popup()->Visible) << "shown without the failed picture";
  EXPECT_EQ(popup()->Pager().pageCount, 3);
  EXPECT_FALSE(game->noticesFetched) << "the player closes it first";
  auto* prototype = popup()->ListBoxAdv1->ItemPrototype;
  ASSERT_NE(prototype, nullptr);
  ASSERT_NE(PageChild(DueAt(1).itemButton1, "Picture1"), nullptr);
  // The page's Picture1 has the frame of the list's prototype, so the same frame in both means
  // nothing was put over it.
  EXPECT_EQ(PageChild(DueAt(1).itemButton1, "Picture1")->BackImageA.frame,
            prototype->FindControlByName("Picture1")->BackImageA.frame)
      << "a picture that does not decode leaves the page's own";
  // The notice counts as seen although its picture never came, since its page was shown.
  EXPECT_EQ(Config()->GetNoticeIndex(1), 1);
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_TRUE(game->noticesFetched);
}

// [SECTION] links, race invitations and closing

TEST_F(NoticeScreens, LinksOpenTheWebViewAndRaceInvitationsAskForTheRace) {
  SetConnected(true);
  // The two links sit on both sides of the limit: two bytes are not opened, three are.
  List({Post(1).Mode(3).Order(1).Link("ab"),
        Post(2).Mode(3).Order(2).Link("abc"),
        Post(3).Order(3).Title("Cup").Race(7)});
  ASSERT_EQ(popup()->Pager().pageCount, 3);
  // Drops what was recorded while the list came in, so the calls and requests below stem from the
  // taps.
  ClearRecords();
  // The page's link button by place: the arrow beside the list is a
  // "Button2" too, and lies in front.
  const MYUI::Point shortLink = MYUI::ScreenCentreOf(DueAt(0).itemButton2);
  Tap(shortLink.x, shortLink.y);
  EXPECT_EQ(popup()->Pager().PageIndex(), 0);
  EXPECT_TRUE(shell.calls.empty()) << "a link of two bytes is no address";
  ASSERT_TRUE(Press("Button3"));
  // The tap works by place, so the page is turned and a frame run before the button's centre is
  // read.
  Frames(1);
  const MYUI::Point link = MYUI::ScreenCentreOf(DueAt(1).itemButton2);
  Tap(link.x, link.y);
  ASSERT_EQ(shell.calls, (std::vector<std::string>{"OpenSdkUrl abc"}));
  EXPECT_EQ(publicNotices()->States().at(2), 1) << "read";
  // A link that did not open leaves no state behind, so notice 1 stays unread.
  EXPECT_EQ(publicNotices()->States().count(1), 0u);
  ASSERT_TRUE(Press("Button3"));
  Frames(1);
  // On an invitation the tap goes to itemButton1. The 7 given to Race ends up in raceId, and 316
  // is the request sent for it.
  const MYUI::Point race = MYUI::ScreenCentreOf(DueAt(2).itemButton1);
  Tap(race.x, race.y);
  EXPECT_EQ(game->raceId, 7);
  EXPECT_EQ(RequestIds(), (Ids{316}));
  EXPECT_TRUE(popup()->Visible) << "the race answer closes it";

  Tap(20, 620);  // the mask around the panel
  EXPECT_FALSE(popup()->Visible);
  EXPECT_TRUE(game->noticesFetched);
}

TEST_F(NoticeScreens, RaceInvitationsWaitWhileTheLoginIsUp) {
  // On these two stages an invitation gets no page. As it is the list's single notice, the step
  // ends at once instead of waiting for a popup that would not come.
  for (int stage : {StageId::kLogin, StageId::kStartUpLogo}) {
    SCOPED_TRACE(stage);
    publicNotices()->ResetForTesting();
    game->noticesFetched = false;
    OnStage(stage);
    List({Post(1).Order(1).Title("Cup").Race(3)});
    EXPECT_FALSE(popup()->Visible);
    EXPECT_TRUE(game->noticesFetched) << "nothing left to show";
  }
  publicNotices()->ResetForTesting();
  game->noticesFetched = false;
  // The loop leaves the game on kStartUpLogo, so the invitation is still held back here and the
  // text notice shows alone.
  List({Post(1).Order(1).Title("Cup").Race(3),
        Post(2).Order(2).Title("Welcome").Content("Hello.")});
  ASSERT_TRUE(popup()->Visible);
  EXPECT_EQ(popup()->Pager().pageCount, 1) << "only the text notice";
  EXPECT_TRUE(Press("btnClose"));
  EXPECT_TRUE(game->noticesFetched);
}

// [SECTION] in-game notices

class InnerNotices : public NoticeScreens {
 protected:
  // Table 9 rows: id, order, action, kind, title, content, link, popup,
  // state.
  void Table(const Rows& rows) {
    // The rows are copied, which leaves the caller's as they were, and a tenth value, "0", is
    // added to the nine the tests write out. The list is rebuilt on the tables-loaded event, and
    // the frame after it lets that run.
    Rows full;
    for (auto row : rows) {
      row.push_back("0");
      full.push_back(row);
    }
    SetTableRows("vireo.innerpublicnotify_client", full);
    EventManager::GetInstance()->PostEvent(GameEvent::kTablesLoaded);
    Frames(1);
  }
  Ids Listed() const {
    Ids ids;
    for (const auto& n : inner()->notices) ids.push_back(n.id);
    return ids;
  }
  // Two frames pass between showing and fetching the window, so its pages can be tapped on return.
  // The result can be null, which the tests check before use.
  InnerPublicNotifyImpl* Open() {
    inner()->ShowNotices();
    Frames(2);
    return inner()->GetNotifyWindow();
  }
};

TEST_F(InnerNotices, TheTableIsListedByOrderAndNewIdsRaiseTheFlags) {
  // Ids 1 to 3 count as seen. Notice 4 is not among them, but it is withdrawn and so raises no
  // flag. Notices 2 and 3 share order 1 and keep the table's order, and the row with id 0 is
  // dropped.
  Config()->innerNotifyList = {1, 2, 3};
  Table({{"1", "5", "1", "1", "A", "text", "", "0", "1"},
         {"2", "1", "16", "1", "B", "text", "", "0", "1"},
         {"0", "0", "1", "1", "no id", "text", "", "0", "1"},
         {"3", "1", "13", "1", "C", "text", "", "0", "1"},
         {"4", "0", "1", "1", "over", "text", "", "0", "2"}});
  EXPECT_EQ(Listed(), (Ids{2, 3, 1}));
  EXPECT_FALSE(inner()->newFlag) << "a withdrawn notice is not new";
  EXPECT_FALSE(inner()->downloadFlag);
  Table({{"1", "5", "1", "1", "A", "text", "", "0", "1"}, {"9", "1", "1", "1", "N", "text", "", "0", "1"}});
  EXPECT_TRUE(inner()->newFlag);
  EXPECT_TRUE(inner()->downloadFlag);

  Rows seven;
  // The orders run against the ids: id 7 gets order 1 and id 1 gets order 7. That 7 to 3 remain
  // shows the rows are sorted first and cut to five afterwards.
  for (int id = 1; id <= 7; ++id) seven.push_back({std::to_string(id), std::to_string(8 - id), "1", "1", "", "t", "", "0", "1"});
  Table(seven);
  EXPECT_EQ(Listed(), (Ids{7, 6, 5, 4, 3})) << "the first five";
}

TEST_F(InnerNotices, OpeningRecordsTheSeenIdsAndThePopupFlagQueuesOnce) {
  Table({{"4", "1", "1", "1", "A", "text", "", "1", "1"}, {"5", "2", "1", "1", "B", "text", "", "0", "1"}});
  // The same table is loaded a second time. Notice 4 asks for the popup on both loads, yet the
  // queue must hold one entry.
  Table({{"4", "1", "1", "1", "A", "text", "", "1", "1"}, {"5", "2", "1", "1", "B", "text", "", "0", "1"}});
  ASSERT_EQ(PopupQueue::GetInstance()->Entries().size(), 1u) << "queued once";
  EXPECT_TRUE(inner()->newFlag);
  InnerPublicNotifyImpl* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Visible);
  EXPECT_FALSE(inner()->newFlag);
  EXPECT_FALSE(inner()->popupPending) << "a text page was laid out";
  // The list in memory is emptied first, so the ids checked below must come from the file written
  // on opening.
  Config()->innerNotifyList.clear();
  ASSERT_TRUE(Config()->ReadInnerNotifyConfig());
  EXPECT_EQ(Config()->innerNotifyList, (Ids{4, 5}));
  ASSERT_TRUE(Press("btnClose"));
  EXPECT_FALSE(p->Visible);
  EXPECT_TRUE(PopupQueue::GetInstance()->Entries().empty()) << "the queue goes on";
}

TEST_F(InnerNotices, JumpsOpenLinksOrLeadIntoTheGameAndLetTheQueueGoOn) {
  Table({{"1", "1", "1", "1", "Short", "text", "abc", "0", "1"},
         {"2", "2", "1", "1", "Web", "text", "http", "0", "1"},
         {"3", "3", "16", "1", "Mail", "text", "mail", "0", "1"},
         {"4", "4", "1", "1", "Page", "text", "pages/season_two.html", "0", "1"},
         {"5", "5", "1", "1", "Up", "text", "../etc/x.html", "0", "1"}});
  // A page's path is a page of the game's page host; a way up is no path.
  const std::string page = GameConfig::WebAddress(Config()->GetWebPageHost(), "/pages/season_two.html");
  ASSERT_FALSE(page.empty()) << "the bundle names a page host";
  EXPECT_EQ(inner()->notices.at(3).link, page);
  // A link with a way up in it is kept as written and not joined to the page host.
  EXPECT_EQ(inner()->notices.at(4).link, "../etc/x.html");
  InnerPublicNotifyImpl* p = Open();
  ASSERT_NE(p, nullptr);
  // No row sets the popup column, so the entry is added by hand. Without it the queue would be
  // empty from the start and the last check would prove nothing.
  PopupQueue::GetInstance()->Add(inner());
  auto tap = [&](size_t k) {
    // k is the index among the listed notices, and that page has to be in view for the tap to
    // land, which is why Button3 is pressed between the taps.
    const MYUI::Point at = MYUI::ScreenCentreOf(inner()->notices.at(k).itemButton2);
    Tap(at.x, at.y);
  };
  tap(0);
  // The limit is one byte higher than for the operator's notices: "abc" is not opened here, while
  // "http" with four bytes is.
  EXPECT_TRUE(router.actions.empty()) << "a link of 3 bytes";
  ASSERT_TRUE(Press("Button3"));
  Frames(1);
  tap(1);
  EXPECT_EQ(router.actions, (std::vector<std::string>{"1 http"}));
  EXPECT_TRUE(p->Visible) << "the web view opens over it";
  ASSERT_TRUE(Press("Button3"));
  Frames(1);
  tap(2);
  // Action 16 leads into the game, so the row's link "mail" is not passed on, and the window
  // closes, unlike with the web view of action 1.
  EXPECT_EQ(router.actions.back(), "16");
  EXPECT_FALSE(p->Visible);
  EXPECT_TRUE(PopupQueue::GetInstance()->Entries().empty()) << "a jump lets the queue go on too";
}

TEST_F(InnerNotices, PicturePagesFetchWhileSomethingIsNew) {
  Table({{"1", "1", "1", "2", "", "notice/a.png", "", "0", "1"},
         {"2", "2", "1", "1", "T", "text", "", "0", "1"},
         {"3", "3", "1", "2", "", "https://pictures.example/c.png", "", "0", "1"},
         {"5", "4", "1", "2", "", "javascript:alert(1)", "", "0", "1"}});
  // None of these ids is in the seen list, so downloadFlag is up when the window opens.
  ASSERT_NE(Open(), nullptr);
  Serve();
  // The names go by position again. The second notice is a text, and the javascript address of the
  // fourth is not fetched.
  EXPECT_EQ(fetches.names, (std::vector<std::string>{"innerpublicnotify1.png", "innerpublicnotify3.png"}));
  // A path without a scheme is joined to the address of the song resources.
  EXPECT_EQ(fetches.urls.at(0), Config()->GetSongResUrl() + "notice/a.png");
  EXPECT_NE(inner()->notices.at(0).page->FindControlByName("Picture1")->BackImageA.frame, nullptr);
  EXPECT_FALSE(inner()->downloadFlag) << "every picture asked for arrived";
  SaveScreen("inner_notice_picture");
}

}  // namespace
