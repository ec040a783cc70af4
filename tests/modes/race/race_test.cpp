// Races through the shipped layouts and tables: the race notices rebuilt
// from their table, the paged notice popup with its dots, pictures and
// downloads, the race information answer that leads to the race screen,
// the race screen's sign-up area and prompts, and the sign-up and race
// songs answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/race/inner_race_manager.h"
#include "modes/race/inner_race_ui.h"
#include "modes/race/music_race_stage.h"
#include "modes/race/music_race_ui.h"
#include "net/protocol/subs_308_348.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/main_page_stage.h"
#include "social/public_notify_manager.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GameConfig;
using GamePlay::InnerRaceManager;
using GamePlay::MusicRaceStage;
namespace StageId = GamePlay::StageId;
using Rows = std::vector<std::vector<std::string>>;

GameConfig* Config() { return GameConfig::GetInstance(); }
std::wstring TextW(int id) { return Config()->GetTableTextW(id); }
std::string Text(int id) { return Config()->GetTableText(id); }

// A download platform that only writes down what it was asked to fetch.
class Fetches : public GamePlay::PlatformDownloader {
 public:
  void Start(const std::string& url, const std::string& name, int, const std::string&, int, int) override {
    urls.push_back(url);
    names.push_back(name);
  }
  void Stop() override {}
  std::vector<std::string> urls, names;
};

// [SECTION] the notices and their popup

class RaceNotices : public lbtest::ScreenTest {
 protected:
  // The download manager, the notice manager and the configuration are single objects shared by
  // all tests, so each is brought to a known state here and put back in TearDown.
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The recorder goes in before the reset and before any notice is read, so no test here starts
    // a real download.
    downloads()->SetPlatformForTesting(&fetches);
    downloads()->ResetForTesting();
    manager()->Init();
    // An empty list of seen notices means that every notice counts as new until a test says
    // otherwise.
    Config()->innerRaceList.clear();
    // The song resource address of the local server's settings.
    Config()->LoadAll();
    Config()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The downloads are reset while the recorder is still in place. Then the recorder is taken
      // out, because it is a member of this fixture and is destroyed with it.
      downloads()->ResetForTesting();
      downloads()->SetPlatformForTesting(nullptr);
      manager()->notices.clear();
      manager()->newNotice = false;
      manager()->pendingDownloads = manager()->finishedDownloads = 0;
      Config()->innerRaceList.clear();
      // Reads the shipped tables back in, replacing the rows a test has set.
      Config()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  static InnerRaceManager* manager() { return InnerRaceManager::GetInstance(); }
  static GamePlay::DownloadManager* downloads() { return GamePlay::DownloadManager::GetInstance(); }
  void Notices(const Rows& rows) {
    SetTableRows("vireo.innerrace_client", rows);
    Frames(1);  // the loaded table's event 5, which rebuilds the notices
    // Called directly as well, so that the notices stand on the new rows whether or not the
    // event's handler was there to do it.
    manager()->RebuildNotices();
  }
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> ids;
    for (const auto& n : manager()->notices) ids.push_back(n.id);
    return ids;
  }
  // Opened as the main page's match button opens it.
  InnerRaceImpl* Open() {
    InnerRaceImpl* popup = manager()->GetRaceWindow();
    if (popup == nullptr) return nullptr;
    popup->LoadSpriteSets();
    popup->ShowNotices();
    Frames(2);
    return popup;
  }
  // Pictures are stored by the notice's place in the list, counted from 1, not by its id: the
  // first is innerrace1.png.
  static std::string PicturePath(int position) {
    return GetCachesResPath() + "/" + InnerRaceManager::PictureName(position);
  }
  // Writes a square of 8 x 8 pixels in one colour, given as red, green, blue and alpha from the
  // highest byte down. The shift runs 24, 16, 8, 0, so 0xf0c419ff gives the bytes f0, c4, 19, ff.
  static void WritePicture(const std::string& path, uint32_t rgba) {
    lb::FrameImage image;
    image.width = 8;
    image.height = 8;
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 4; ++k) image.rgba.push_back(static_cast<uint8_t>(rgba >> (24 - 8 * k)));
    lb::MakeDirs(GetCachesResPath());
    ASSERT_TRUE(lb::WritePng(path, image)) << path;
  }
  // Runs the downloads the popup queued: each arrives as a picture, or
  // fails every attempt when its name is `failing`.
  void Serve(const std::string& failing = "") {
    // Forty updates are room enough for the few downloads and the repeated attempts of a failing
    // one. An update that starts nothing is passed over.
    for (int frame = 0; frame < 40; ++frame) {
      const size_t before = fetches.names.size();
      downloads()->Update();
      if (fetches.names.size() == before) continue;
      // Every attempt is recorded by its name, so a failing picture comes up here once for each
      // try.
      const std::string name = fetches.names.back();
      if (name == failing) {
        downloads()->OnFailed(name.c_str());
      } else {
        // The file is written before the manager hears of it, since the popup loads the picture
        // from the disk when the download is reported.
        WritePicture(GetCachesResPath() + "/" + name, 0x3fc1ffff);
        downloads()->OnFinished(name.c_str());
      }
    }
  }
  // The position counts from 1, hence the step back by one. A position beyond the list throws, and
  // a notice without a row gives null.
  MYUI::Control* RowChild(int position, const char* name) {
    MYUI::Control* row = manager()->notices.at(static_cast<size_t>(position - 1)).row;
    return row ? row->FindControlByName(name) : nullptr;
  }

  Fetches fetches;
};

TEST_F(RaceNotices, TheTableIsListedByOrderAndTheNewFlagFollowsTheSeenList) {
  // The columns are the id, the order, the kind (1 text, 2 picture), the title and the text or
  // picture address. The row with id 0 and the row whose last column is 2 are left out.
  Notices({{"1", "5", "1", "Cup", "text", "1"},
           {"2", "1", "2", "", "race/a.png", "1"},
           {"0", "0", "1", "no id", "text", "1"},
           {"3", "1", "2", "", "race/b.png", "1"},
           {"4", "2", "1", "over", "text", "2"}});
  // Notices 2 and 3 share order 1 and keep their order in the table; notice 1 has order 5 and
  // comes last.
  EXPECT_EQ(Listed(), (std::vector<int32_t>{2, 3, 1})) << "smaller order first, equal orders in table order";
  EXPECT_TRUE(manager()->newNotice) << "nothing seen yet";
  Config()->innerRaceList = {1, 2, 3};
  manager()->RebuildNotices();
  EXPECT_FALSE(manager()->newNotice);
  Config()->innerRaceList = {2, 3};
  manager()->RebuildNotices();
  EXPECT_TRUE(manager()->newNotice) << "notice 1 was never seen";

  // Seven notices: the popup has five dots, five picture names and five
  // seen slots, so the first five are listed and the others left out.
  Rows seven;
  // The order is 8 less the id, so notice 7 comes first and notice 1 last. Only 7 to 3 are listed,
  // and the unseen 2 and 1 do not raise the flag.
  for (int id = 1; id <= 7; ++id) seven.push_back({std::to_string(id), std::to_string(8 - id), "1", "", "t", "1"});
  Config()->innerRaceList = {7, 6, 5, 4, 3};
  Notices(seven);
  EXPECT_EQ(Listed(), (std::vector<int32_t>{7, 6, 5, 4, 3}));
  EXPECT_FALSE(manager()->newNotice) << "every listed notice was seen";
}

TEST_F(RaceNotices, TheMainPageShowsItsMatchButtonExactlyWhileNoticesAreListed) {
  for (int id : {StageId::kLearn, StageId::kMap, StageId::kSelectMode}) AddStage(id);
  auto* stage = new GamePlay::MainPageStage(game.get());
  game->AddStage(stage);
  Config()->SetPublicConfig("IsLearn", "True");
  game->ChangeStage(StageId::kMainPage);
  Frames(1);
  MainPageUIImpl* page = stage->GetWindow();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->BtnMatch, nullptr);
  SetTableRows("vireo.innerrace_client", {{"1", "1", "1", "Cup", "text", "1"}});
  // The button is set when the page hears that the tables are loaded, so the event is posted after
  // each change and a frame lets it arrive.
  EventManager::GetInstance()->PostEvent(GameEvent::kTablesLoaded);
  Frames(1);
  EXPECT_TRUE(page->BtnMatch->Visible);
  SetTableRows("vireo.innerrace_client", {{"1", "1", "1", "Cup", "text", "2"}});
  EventManager::GetInstance()->PostEvent(GameEvent::kTablesLoaded);
  Frames(1);
  EXPECT_FALSE(page->BtnMatch->Visible);
  // This fixture's TearDown leaves no stage, so the main page is left here.
  game->currentStage->Leave();
  game->currentStage = nullptr;
}

TEST_F(RaceNotices, PageButtonsAndDotsFollowTheNumberOfNotices) {
  struct Case {
    int notices;
    std::vector<int> dotXs;  // of the shown dots; none with one notice
  };
  // The dots end at x 500 and stand 20 apart, so the first is at 500 - 20 x (notices - 1): 460 for
  // three notices and 440 for four.
  const Case cases[] = {{1, {}}, {3, {460, 480, 500}}, {4, {440, 460, 480, 500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices);
    Rows rows;
    for (int id = 1; id <= c.notices; ++id) rows.push_back({std::to_string(id), std::to_string(id), "1", "", "t", "1"});
    Notices(rows);
    InnerRaceImpl* popup = Open();
    ASSERT_NE(popup, nullptr);
    std::vector<int> xs;
    for (int k = 0; k < InnerRaceImpl::kDots; ++k)
      if (popup->Dot(k)->Visible) xs.push_back(popup->Dot(k)->Position.x);
    EXPECT_EQ(xs, c.dotXs);
    if (c.notices > 1) {
      // State 1 marks the dot of the page shown, and state 0 the others.
      EXPECT_EQ(popup->Dot(0)->State, 1u);
      for (int k = 1; k < c.notices; ++k) EXPECT_EQ(popup->Dot(k)->State, 0u) << k;
    }
    // Button1 and Button4 lead back, Button2 and Button3 forward. On the first page there is
    // nothing to go back to, and with a single notice neither pair is shown.
    EXPECT_FALSE(popup->Button1->Visible);
    EXPECT_FALSE(popup->Button4->Visible);
    EXPECT_EQ(popup->Button2->Visible, c.notices > 1);
    EXPECT_EQ(popup->Button3->Visible, c.notices > 1);
  }

  // Four pages: forward to the last, where the next buttons go, and back.
  InnerRaceImpl* popup = manager()->GetRaceWindow();
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(Press("Button3")) << page;
    Frames(1);
    EXPECT_EQ(popup->currentPage, page);
    EXPECT_EQ(popup->Dot(page)->State, 1u);
    EXPECT_EQ(popup->Dot(page - 1)->State, 0u);
    EXPECT_TRUE(popup->Button1->Visible);
  }
  EXPECT_FALSE(popup->Button2->Visible);
  EXPECT_FALSE(popup->Button3->Visible);
  // Each page is as wide as the list, so the fourth page lies three widths along.
  EXPECT_EQ(popup->ListBoxAdv1->ScrollX, 3 * popup->ListBoxAdv1->CurrentSize.width);
  ASSERT_TRUE(Press("Button4"));
  Frames(1);
  EXPECT_EQ(popup->currentPage, 2);
  EXPECT_TRUE(popup->Button2->Visible);
  SaveScreen("race_notices_pages");
}

TEST_F(RaceNotices, TextAndPictureNoticesFillTheirPages) {
  // Both notices count as seen and the second one's picture is already on the disk. Those are the
  // two conditions for fetching nothing.
  Config()->innerRaceList = {1, 2};
  WritePicture(PicturePath(2), 0xf0c419ff);
  Notices({{"1", "1", "1", "", "Race the new songs.", "1"}, {"2", "2", "2", "", "race/a.png", "1"}});
  ASSERT_NE(Open(), nullptr);
  auto* text = MYUI::ControlAs<MYUI::Label>(RowChild(1, "Label1"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, L"Race the new songs.");
  EXPECT_EQ(text->LineSpacing, 15);
  EXPECT_FALSE(RowChild(1, "LabelTitle")->Visible) << "an empty title is hidden";
  auto* enter = MYUI::ControlAs<MYUI::Label>(RowChild(1, "Button2"));
  ASSERT_NE(enter, nullptr);
  EXPECT_TRUE(enter->Visible);
  EXPECT_EQ(enter->Text, TextW(TextId::kRaceNoticeEnter));
  // Both kinds of notice are made from one row template, so a picture page has to hide the
  // template's text, button and title.
  for (const char* hidden : {"Picture2", "Label1", "Button2", "LabelTitle"})
    EXPECT_FALSE(RowChild(2, hidden)->Visible) << hidden;
  EXPECT_NE(RowChild(2, "Picture1")->BackImageA.frame, nullptr);
  EXPECT_TRUE(fetches.names.empty()) << "seen, with its picture: nothing to fetch";
  EXPECT_FALSE(manager()->newNotice);
}

TEST_F(RaceNotices, PicturesAreFetchedByPositionOnlyWhileSomethingIsNew) {
  // Id 5 stands at position 4, which keeps ids and positions apart. Of the three picture addresses
  // one is relative, one complete and one not a web address.
  Notices({{"1", "1", "1", "Cup", "text", "1"},
           {"2", "2", "2", "", "race/a.png", "1"},
           {"3", "3", "2", "", "https://pictures.example/b.png", "1"},
           {"5", "4", "2", "", "file:///etc/passwd", "1"}});
  ASSERT_NE(Open(), nullptr);
  Serve();
  EXPECT_EQ(fetches.names, (std::vector<std::string>{"innerrace2.png", "innerrace3.png"}))
      << "named by position; an address that is no picture address is never fetched";
  // A relative address is put behind the song resource address; a complete one is used as it
  // stands.
  EXPECT_EQ(fetches.urls.at(0), Config()->GetSongResUrl() + "race/a.png");
  EXPECT_EQ(fetches.urls.at(1), "https://pictures.example/b.png");
  // Page 2 shows its fetched picture, while page 4, whose address was refused, shows something
  // else.
  EXPECT_NE(RowChild(2, "Picture1")->BackImageA.frame, RowChild(4, "Picture1")->BackImageA.frame);
  EXPECT_EQ(manager()->pendingDownloads, 0);

  // The seen file holds the listed ids.
  Config()->innerRaceList.clear();
  ASSERT_TRUE(Config()->ReadInnerRaceConfig());
  EXPECT_EQ(Config()->innerRaceList, (std::vector<int32_t>{1, 2, 3, 5}));

  // The refused address left a notice without its picture, so the flag
  // stays; with the last notice gone, all is there and nothing is fetched.
  Notices({{"1", "1", "1", "Cup", "text", "1"},
           {"2", "2", "2", "", "race/a.png", "1"},
           {"3", "3", "2", "", "https://pictures.example/b.png", "1"}});
  EXPECT_FALSE(manager()->newNotice);
  fetches.names.clear();
  ASSERT_NE(Open(), nullptr);
  // Opened twice, because a missing picture found by one opening is only fetched by the next. With
  // nothing missing, the second must stay idle too.
  ASSERT_NE(Open(), nullptr);
  Serve();
  EXPECT_TRUE(fetches.names.empty()) << "a second opening with nothing new downloads nothing";
  EXPECT_FALSE(manager()->newNotice);

  // A missing picture sets the flag; the next opening fetches both, one
  // fails, and the one after asks for every picture again.
  std::remove(PicturePath(3).c_str());
  // This opening finds that the picture is gone and raises the flag; the fetching is left to the
  // opening after it.
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(manager()->newNotice);
  ASSERT_NE(Open(), nullptr);
  Serve("innerrace3.png");
  EXPECT_TRUE(manager()->newNotice);
  fetches.names.clear();
  ASSERT_NE(Open(), nullptr);
  Serve();
  // Picture 2 was there all along, yet it is fetched again: while the flag is up, an opening asks
  // for all pictures and not just the missing one.
  EXPECT_EQ(fetches.names, (std::vector<std::string>{"innerrace2.png", "innerrace3.png"}));
  EXPECT_FALSE(manager()->newNotice);
}

TEST_F(RaceNotices, APictureThatDoesNotDecodeKeepsTheTemplateAndAsksAgain) {
  Config()->innerRaceList = {2};
  // The notice with id 2 is the only one, so its picture is looked for under position 1.
  data_.Write("Library/Caches/res/innerrace1.png", "not a picture at all");
  Notices({{"2", "1", "2", "", "race/a.png", "1"}});
  InnerRaceImpl* popup = Open();
  ASSERT_NE(popup, nullptr);
  auto* templateItem = popup->ListBoxAdv1->ItemPrototype;
  ASSERT_NE(templateItem, nullptr);
  // The row still has the picture it copied from the template, and the flag goes up so that a
  // later opening fetches the file again.
  EXPECT_EQ(RowChild(1, "Picture1")->BackImageA.frame, templateItem->FindControlByName("Picture1")->BackImageA.frame);
  EXPECT_TRUE(manager()->newNotice);
}

TEST_F(RaceNotices, ANoticeButtonSetsTheDivisionBeforeAskingForTheRace) {
  SetConnected(true);
  Notices({{"7", "1", "1", "Cup", "Race now.", "1"}});
  ASSERT_NE(Open(), nullptr);
  // Set to another value first, so the 7 below must come from the button. The request for the race
  // relies on that id being set.
  game->raceId = 0;
  ClearRecords();
  ASSERT_TRUE(Press("Button2")) << "the text notice's enter button";
  EXPECT_EQ(game->raceId, 7);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{316}));
  SaveScreen("race_notice_text");
}

// [SECTION] the race information, the race screen and its answers

class MusicRace : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kRaceApply, StageId::kRaceMusicList, StageId::kRankForRace})
      AddStage(id);
    stage = new MusicRaceStage(game.get());
    game->AddStage(stage);
    GamePlay::PublicNotifyManager::GetInstance()->Init();
    // The tests below count the requests the stage sends, so the connection has to be up.
    SetConnected(true);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
    }
    lbtest::ScreenTest::TearDown();
  }
  // The sum of the three channels of the drawn pixel at (x, y).
  int Brightness(int x, int y) {
    const std::vector<uint8_t> rgba = lbtest::ReadRgba(x, lbtest::kGlHeight - 1 - y, 1, 1);
    return rgba.size() < 3 ? 0 : rgba[0] + rgba[1] + rgba[2];
  }
  // The player is in race `key`'s division (phase 1) with that sign-up
  // state, on the race screen.
  void EnterRace(int32_t key, int32_t state) {
    game->raceDivisionKey = key;
    game->raceId = key / 10;
    game->raceDivision = key % 10;
    game->raceAccountFlag = state;
    // When the race screen is already current it is left first, because a race set up anew only
    // shows after a new entry.
    if (game->GetCurrentStageId() == StageId::kMusicRace) game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(StageId::kMusicRace);
    Frames(2);
    ClearRecords();
    alerts.shown.clear();
  }
  // The field names mislead here: the answer's raceId carries the division and its division
  // carries the phase. The stage joins them to the key, phase + 10 x division.
  static MessageRecord Information(uint16_t result, uint32_t division, uint8_t state, uint8_t phase) {
    FetchRaceInfoResponse r;
    r.result = result;
    r.raceId = division;
    r.signUpState = state;
    r.division = phase;
    return SubMessage(SubId::kFetchRaceInfoResponse, r);
  }
  // As in the race information, the answer's raceId field carries the division.
  static MessageRecord SignedUp(uint16_t result, uint32_t division, uint8_t state) {
    RaceApplyResponse r;
    r.result = result;
    r.raceId = division;
    r.signUpState = state;
    return SubMessage(SubId::kRaceApplyResponse, r);
  }
  // The songs are blank entries made to match the count, as only the count and the two flags
  // decide what the race screen does.
  static MessageRecord Songs(uint16_t result, uint8_t flag, uint8_t state, uint16_t count) {
    GALA2013GetSongResponse r;
    r.result = result;
    r.flag = flag;
    r.signUpState = state;
    r.songCount = count;
    r.songs.resize(count);
    return SubMessage(SubId::kGALA2013GetSongResponse, r);
  }
  std::string LastAlert() const { return alerts.shown.empty() ? "(none)" : alerts.shown.back(); }
  bool Shown(const char* name) {
    MYUI::Control* c = stage->Screen()->FindControlByName(name);
    return c != nullptr && c->Visible;
  }

  MusicRaceStage* stage = nullptr;
};

TEST_F(MusicRace, TheRaceInformationStoresTheRaceAndLeadsToTheRaceScreen) {
  struct Case {
    uint32_t division;
    uint8_t state;
    std::vector<int32_t> divisions;
    bool automatic;
  };
  // Division 2 signs up automatically, but only in state 0; state 1 means it is done. Division 3
  // shows that the list of division keys comes from the race's row and may hold several.
  const Case cases[] = {
      {2, 0, {21}, true}, {2, 1, {21}, false}, {3, 0, {31, 61, 71, 30, 60, 70}, false}, {1, 0, {11}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.division * 10 + c.state);
    game->ChangeStage(StageId::kMainPage);
    InnerRaceImpl* popup = InnerRaceManager::GetInstance()->GetRaceWindow();
    ASSERT_NE(popup, nullptr);
    popup->SetVisible(true);
    // The popup is linked as the open notice window, so that the answer has something to close on
    // its way to the race screen.
    links.raceNoticeWindow = popup;
    // A leftover key that must be gone afterwards: the list is replaced, not added to.
    game->raceDivisionIds = {99};
    ClearRecords();
    Deliver(Information(0, c.division, c.state, 1));
    EXPECT_EQ(game->raceId, static_cast<int32_t>(c.division));
    EXPECT_EQ(game->raceDivision, 1);
    EXPECT_EQ(game->raceAccountFlag, c.state);
    EXPECT_EQ(game->raceDivisionKey, 1 + 10 * static_cast<int32_t>(c.division));
    EXPECT_EQ(game->raceDivisionIds, c.divisions);
    EXPECT_FALSE(popup->Visible);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicRace);
    std::vector<int32_t> expected = {316};  // the race screen's own entry
    // The automatic sign-up, 314, goes out before the stage changes, so it stands in front of the
    // race screen's own 316.
    if (c.automatic) expected.insert(expected.begin(), 314);
    EXPECT_EQ(RequestIds(), expected);
  }
  // Already on the race screen: no second entry.
  ClearRecords();
  Deliver(Information(0, 1, 0, 1));
  EXPECT_TRUE(RequestIds().empty());
}

TEST_F(MusicRace, AFailedRaceInformationGoesHomeWithItsTextAndSignsUpForNothing) {
  // Race 2 in state 0 would sign up automatically on a successful answer. The error must stop
  // that, so no 314 may appear below.
  EnterRace(21, 0);  // an automatic race held before
  Deliver(Information(1, 2, 0, 1));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1) + " <" + Text(TextId::kMessageOk) + ">");
  EXPECT_TRUE(RequestIds().empty());
  // A race key without a row stores the answer and stays.
  EnterRace(11, 0);
  Deliver(Information(0, 9, 0, 1));
  // Division 9 and phase 1 make key 91, which is kept even though the table has no such row; the
  // list of divisions ends up empty.
  EXPECT_EQ(game->raceDivisionKey, 91);
  EXPECT_TRUE(game->raceDivisionIds.empty());
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicRace);
  // A race id whose key an int32 cannot hold (the information's or a
  // sign-up's) is held to the largest that can: a key without a row.
  constexpr int32_t kLargest = GamePlay::Game::kLargestRaceId;
  Deliver(Information(0, 0xFFFFFFFFu, 0, 1));
  EXPECT_EQ(game->raceId, kLargest);
  EXPECT_EQ(game->raceDivisionKey, 1 + 10 * kLargest);
  EXPECT_TRUE(game->raceDivisionIds.empty());
  EnterRace(21, 0);
  // As a signed number this id would be negative, so the check has to come before the conversion.
  Deliver(SignedUp(0, 0x80000000u, 1));
  EXPECT_EQ(game->raceId, kLargest);
  EXPECT_EQ(game->raceDivisionKey, 1 + 10 * kLargest);
}

TEST_F(MusicRace, EveryEntryAsksForTheRaceWithOneWindow) {
  EnterRace(11, 0);
  MusicRaceUIImpl* first = stage->Screen();
  game->ChangeStage(StageId::kMainPage);
  game->ChangeStage(StageId::kMusicRace);
  EXPECT_EQ(stage->Screen(), first);
  // EnterRace cleared the record of the first entry, so this one request belongs to the second.
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{316}));
  EXPECT_EQ(first->stage, stage);
  EXPECT_EQ(first->Label1->Text, TextW(TextId::kBack));
}

TEST_F(MusicRace, TheSignUpAnswerByRaceModeAndResult) {
  const std::string ok = " <" + Text(TextId::kMessageOk) + ">";
  struct Case {
    int32_t key;
    uint16_t result;
    std::string alert;
  };
  const Case cases[] = {
      {21, 0, "(none)"},                                  // automatic: silent
      {11, 0, "[] " + Text(TextId::kRaceSignedUp) + ok},  // prompt race
      {31, 0, "[] " + Text(TextId::kRaceSignedUp) + ok},  // division popup race
      {11, 1, "[] " + Config()->GetErrorText(1) + ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key * 10 + c.result);
    EnterRace(c.key, 0);
    Deliver(SignedUp(c.result, static_cast<uint32_t>(c.key / 10), 2));
    EXPECT_EQ(LastAlert(), c.alert);
    // A successful answer stores its state, here 2. A failed one leaves the 0 set by EnterRace, so
    // the player may try again.
    EXPECT_EQ(game->raceAccountFlag, c.result == 0 ? 2 : 0);
  }

  // 5059 offers the update through the logo stage's alert.
  EnterRace(11, 0);
  Deliver(SignedUp(5059, 1, 1));
  const std::string offer = LastAlert();
  EXPECT_NE(offer.find(Config()->GetErrorText(5059)), std::string::npos) << offer;
  EXPECT_NE(offer.find("<" + Text(TextId::kMatchContinue) + ">"), std::string::npos) << offer;
  EXPECT_NE(offer.find("<" + Text(TextId::kMatchBack) + ">"), std::string::npos) << offer;
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, 60);
  // Cleared here so that no later frame finds the alert's id and acts on it.
  game->currentAlertId = 0;
  EXPECT_EQ(game->raceAccountFlag, 0);

  // A key without a row: only the sign-up state changes.
  EnterRace(91, 0);
  // The answer names division 3, but the player's key 91 has no row, so the race stays 9 and no
  // text is shown.
  Deliver(SignedUp(0, 3, 1));
  EXPECT_EQ(LastAlert(), "(none)");
  EXPECT_EQ(game->raceAccountFlag, 1);
  EXPECT_EQ(game->raceId, 9);
  EXPECT_EQ(game->raceDivisionKey, 91);
}

TEST_F(MusicRace, AfterSigningUpTheAreaShowsTheRaceTheAnswerNamed) {
  EnterRace(21, 0);  // one option, automatic: no button
  EXPECT_FALSE(Shown("Button3"));
  // The area is drawn from the row of the race in the answer, not from the one the player held, so
  // the text below comes from row 11.
  Deliver(SignedUp(0, 1, 1));  // the answer names division 1: key 11
  EXPECT_EQ(game->raceId, 1);
  EXPECT_EQ(game->raceDivisionKey, 11);
  MusicRaceUIImpl* screen = stage->Screen();
  EXPECT_TRUE(screen->Label2->Visible);
  // The text is made of the row's own sentence and an ending chosen by the sign-up state, the
  // first ending for state 1.
  EXPECT_EQ(screen->Label2->Text, L"You race in the Spring Cup." + TextW(TextId::kRaceSignedUpFirst));
}

TEST_F(MusicRace, TheRaceSongsAnswerIsCheckedInOrder) {
  const std::string ok = " <" + Text(TextId::kMessageOk) + ">";
  struct Case {
    uint16_t result;
    uint8_t flag, state;
    uint16_t count;
    std::string alert;
    int stageAfter;
  };
  // The first case has songs and still fails on the sign-up state. The third has a count of 3, but
  // its flag of 0 counts as no songs. The fourth would pass all other checks, so the error result
  // alone holds it back.
  const Case cases[] = {
      {0, 1, 0, 3, "[] " + Text(TextId::kRaceNotSignedUp) + ok, StageId::kMusicRace},
      {0, 0, 1, 0, "[] " + Text(TextId::kRaceNoSongs) + ok, StageId::kMusicRace},
      {0, 0, 1, 3, "[] " + Text(TextId::kRaceNoSongs) + ok, StageId::kMusicRace},
      {1, 1, 1, 3, "[] " + Config()->GetErrorText(1) + ok, StageId::kMusicRace},
      {0, 1, 1, 3, "(none)", StageId::kRaceMusicList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert);
    EnterRace(11, 1);
    ASSERT_TRUE(Press("ButtonRed"));
    // The button only sends the request. The change of stage waits for the answer.
    EXPECT_EQ(RequestIds(), (std::vector<int32_t>{318}));
    Deliver(Songs(c.result, c.flag, c.state, c.count));
    EXPECT_EQ(LastAlert(), c.alert);
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter);
  }
  // Another stage's answer is not this screen's.
  EnterRace(11, 1);
  game->ChangeStage(StageId::kMainPage);
  Deliver(Songs(0, 1, 1, 3));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

TEST_F(MusicRace, ThePromptsAskWhileNotSignedUpAndOnlyTellAfterwards) {
  const std::string go = " <" + Text(TextId::kGo) + ">", notNow = " <" + Text(TextId::kNotNow) + ">";
  struct Case {
    int32_t key;
    const char* button;
    int32_t question;
    int kind;
  };
  // Race 11 offers two options, each with its own question and kind; race 41 has one option, asked
  // through Button3 with the first question.
  const Case cases[] = {{11, "Button2", TextId::kRaceConfirmFirst, 1},
                        {11, "Button1", TextId::kRaceConfirmSecond, 2},
                        {41, "Button3", TextId::kRaceConfirmFirst, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EnterRace(c.key, 0);
    ASSERT_TRUE(Press(c.button));
    const std::string asked = LastAlert();
    EXPECT_NE(asked.find(Text(c.question)), std::string::npos) << asked;
    EXPECT_NE(asked.find(go), std::string::npos) << asked;
    EXPECT_NE(asked.find(notNow), std::string::npos) << asked;
    EXPECT_EQ(stage->signUpKind, c.kind);
    // Button 0 declines and button 1 accepts. The click is only noted by the alert, and the stage
    // acts on it in the next frame.
    NativeAlert::OnMsgBoxClick(0);  // not now
    Frames(1);
    EXPECT_TRUE(RequestIds().empty());
    ASSERT_TRUE(Press(c.button));
    NativeAlert::OnMsgBoxClick(1);
    Frames(1);
    EXPECT_EQ(RequestIds(), (std::vector<int32_t>{314}));
    // The answered alert's id is cleared, so the same answer cannot send a second request.
    EXPECT_EQ(game->currentAlertId, 0);
  }
  // Signed up: a notice that sends nothing, whichever prompt asks.
  EnterRace(11, 1);
  MusicRaceStage* race = stage;
  // The prompts are called directly because the sign-up buttons are hidden once the player has
  // signed up.
  for (const std::function<void()>& prompt :
       {std::function<void()>([race] { race->ConfirmSignUp(); }),
        std::function<void()>([race] { race->ConfirmSignUpOrRefuse(); }),
        std::function<void()>([race] { race->ConfirmSingleSignUp(); })}) {
    prompt();
    EXPECT_EQ(LastAlert(), "[] " + Text(TextId::kRaceAlreadySignedUp) + " <" + Text(TextId::kMessageOk) + ">");
    NativeAlert::OnMsgBoxClick(0);
    Frames(1);
  }
  EXPECT_TRUE(RequestIds().empty());
}

TEST_F(MusicRace, TheSignUpAreaFollowsTheRaceRow) {
  // One option with automatic sign-up: no button; two options: both, even
  // automatic.
  EnterRace(21, 0);
  for (const char* name : {"Button1", "Button2", "Button3", "Label2"}) EXPECT_FALSE(Shown(name)) << name;
  // Replaces the race with one that still signs up automatically, the 1 in the third column, but
  // has two options.
  SetTableRows("vireo_match_client",
               {{"21", "20", "1", "", "0", "0", "2", "In.", "", "", "", "", "", "", "", "", "", "", "", "", "Info", "",
                 "", "", "", "", ""}});
  // Entered again because the area is built from the row on entry.
  EnterRace(21, 0);
  EXPECT_TRUE(Shown("Button1"));
  EXPECT_TRUE(Shown("Button2"));
  EXPECT_EQ(stage->Screen()->Label3->Text, L"Info");

  struct Case {
    int32_t state;
    int32_t suffix;
  };
  // Signed up in either state, the buttons give way to the label, and the state only chooses the
  // ending of its text: state 1 gives "In." with the first one.
  for (const Case& c : {Case{1, TextId::kRaceSignedUpFirst}, Case{2, TextId::kRaceSignedUpSecond}}) {
    EnterRace(21, c.state);
    EXPECT_FALSE(Shown("Button1"));
    EXPECT_FALSE(Shown("Button2"));
    EXPECT_TRUE(Shown("Label2"));
    EXPECT_EQ(stage->Screen()->Label2->Text, L"In." + TextW(c.suffix));
  }
}

TEST_F(MusicRace, TheWaysOutOfTheRaceScreen) {
  struct Case {
    const char* control;
    int stageAfter;
    int sound;
  };
  const Case cases[] = {{"ButtonBack", StageId::kMainPage, 3},
                        {"Label1", StageId::kMainPage, 3},
                        {"ButtonBlue", StageId::kRaceApply, 2},
                        {"ButtonGreen", StageId::kRankForRace, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    EnterRace(11, 0);
    // The picture and the rims are the same for every way out, so they are checked once, in the
    // first case.
    if (std::string(c.control) == "ButtonBack") {
      EXPECT_TRUE(DrawnApart(stage->Screen(), {"ButtonBack", "Label1", "Label3", "Button2", "Button1", "ButtonBlue",
                                               "ButtonRed", "ButtonGreen"}));
      SaveScreen("race_screen_two_options");
      // Each plate's rim (the 4 pixels between its back picture and the
      // button) lies lighter on the screen, never as a dark box around it.
      for (const char* button : {"Button2", "Button1"}) {
        const MYUI::Point at = stage->Screen()->FindControlByName(button)->GetScreenPosition();
        // Three pixels left of the button lies inside the rim of four, and twelve pixels left lies
        // on the open screen beside the plate. Both are read at the same height so that the
        // background behind them matches.
        const int rimX = at.x - 3, y = at.y + 30;
        EXPECT_GE(Brightness(rimX, y), Brightness(at.x - 12, y)) << button;
      }
    }
    ASSERT_TRUE(Press(c.control));
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter);
    // Exactly one sound for each press: 3 for going back to the main page and 2 for going on to
    // another race screen.
    EXPECT_EQ(Sounds(), (std::vector<int>{c.sound}));
  }
}

}  // namespace
