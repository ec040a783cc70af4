// The race songs (stage 22) and the race rules (stage 21) through the
// shipped layouts: each visit's request, the rows the answer gives over a
// catalogue of 25 songs, choosing a song, the title pictures, the screen's
// touches and marks, and the two pages of rules with the sign-up answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/race/race_apply_stage.h"
#include "modes/race/race_apply_ui.h"
#include "modes/race/race_music_list_stage.h"
#include "modes/race/race_music_list_ui.h"
#include "modes/race/rank_for_race_stage.h"
#include "net/message_manager.h"
#include "net/protocol/subs_308_348.h"
#include "screens/music_info/music_info_stage.h"
#include "support/song_screens.h"
#include "tools/tablepack/table_pack.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_fit.h"

namespace {

using GamePlay::GameConfig;
using GamePlay::RaceApplyStage;
using GamePlay::RaceMusicListStage;
using GamePlay::SongCatalog;
using GamePlay::SongRecord;
using lbtest::CsvRow;
using lbtest::Song;
namespace StageId = GamePlay::StageId;

GameConfig* Config() { return GameConfig::GetInstance(); }
SongCatalog* Catalog() { return SongCatalog::GetInstance(); }
GamePlay::SongChart* Chart() { return GamePlay::SongChart::GetInstance(); }
// The tail of a recorded alert with a single button. The recorder writes the title in square
// brackets, then the text, then each button in angle brackets, so an untitled message reads "[]
// text <button>".
std::string Ok() { return " <" + Config()->GetTableText(TextId::kMessageOk) + ">"; }

// A race row of table 5 (key = phase + 10 x division) with texts for every
// page label: each named after its field ("t212" ...).
std::vector<std::string> RaceRow(int key, int signUpMode) {
  // Integer division drops the phase: key 31 gives 31 / 10 * 10 = 30 for the second column. Eight
  // columns come before the label texts.
  std::vector<std::string> row = {std::to_string(key), std::to_string(key / 10 * 10), std::to_string(signUpMode),
                                  "Cup", "0", "0", "2", "In."};
  // The order here is the column order of the table. With eight columns before them, t212 is
  // column 8, Info column 20, t3092 column 21 and t3956 column 26; a test below overwrites column
  // 21 by its number, so nothing may be inserted in front of it.
  for (const char* t : {"t212", "t276", "t340", "t540", "t604", "t804", "t868", "t1892", "t2092", "t2292", "t2492",
                        "t2692", "Info", "t3092", "t3156", "t3356", "t3556", "t3756", "t3956"})
    row.push_back(t);
  return row;
}

// [SECTION] the race songs

class RaceSongs : public lbtest::SongScreensTest {
 protected:
  // Builds a game with three real stages: the song list under test, and the song information and
  // race ranking that receive the chosen song. The race screen and the main page are added by id
  // alone, as places to come from and go to.
  void SetUp() override {
    Catalog();  // the table reader's loader of table 12 from its first use on
    lbtest::SongScreensTest::SetUp();
    // A skip in the base class only returns from the base's own SetUp, so this one has to stop by
    // itself before it touches the game. TearDown makes the same check.
    if (IsSkipped()) return;
    for (int id : {StageId::kMusicRace, StageId::kMainPage}) AddStage(id);
    info = AddRealStage<GamePlay::MusicInfoStage>();
    rank = AddRealStage<GamePlay::RankForRaceStage>();
    stage = AddRealStage<RaceMusicListStage>();
    game->raceId = 3;
    // The key of the one row set on the next line. The race id of 3 is the number that each song
    // request is expected to carry.
    game->raceDivisionKey = 31;
    SetTableRows("vireo_match_client", {RaceRow(31, 0)});
    // Songs 1..25 marked for races but 7; song 24 has no chart ratings.
    std::vector<Song> songs;
    // Song ids start at 1 and the vector at 0, so songs[0] below is song 1. Song 7 lacks the race
    // mark and song 24 has level 0; every other song has level 3.
    for (int id = 1; id <= 25; ++id) songs.push_back({.id = id, .key = 1, .level = id == 24 ? 0 : 3, .race = id != 7});
    // The marks are spread one to a song, so that each row shows a single effect: songs 1, 2 and 3
    // get the type picture in state 0, 1 and 2, song 4 the PicHide picture and song 5 the PicLevel
    // picture.
    songs[0].mark1 = true;
    songs[1].mark3 = true;
    songs[2].mark2 = true;
    songs[3].hidden1 = true;
    songs[4].hidden3 = true;
    SetSongs(songs);
    // Chart 0 0 is the known start, so a chart changed by a choice can be told from one left
    // alone.
    Chart()->keyMode = 0;
    Chart()->difficulty = 0;
    // Notes the race id of each song request as it is sent. Requests with another id are passed
    // over, and so is a record whose body is not of the expected type.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (r.subId == SubId::kGALA2013GetSongRequest)
        if (const auto* body = r.Body<GALA2013GetSongRequest>()) asked.push_back(static_cast<int32_t>(body->raceId));
    });
  }
  // The stage is left while the game and its windows still exist. The chosen song and the loading
  // sign live outside this fixture, so they are put back here or the next test would start with
  // them.
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::ShareChosenSong(-1);
      HideLoading();
    }
    lbtest::SongScreensTest::TearDown();
  }
  // Replaces the whole song table, one row for each song in the order given. That order matters,
  // since the list is built from the end of the catalogue.
  void SetSongs(const std::vector<Song>& songs) {
    std::vector<std::vector<std::string>> rows;
    for (const Song& s : songs) rows.push_back(CsvRow(s));
    SetTableRows("vireo_song_client", rows);
  }
  // Frames of the game with the current stage's update.
  void Ticks(int n) {
    // The stage is updated before the frame is run, and the current stage is read anew on each
    // turn because either step may change it.
    for (int i = 0; i < n; ++i) {
      if (game->currentStage) game->currentStage->Update(16);
      GameFrame();
    }
  }
  // Entered from the race screen and through its first frame.
  void Visit() {
    // Going through the race screen first makes each visit a real leave and entry, even when the
    // list was already the current stage.
    game->ChangeStage(StageId::kMusicRace);
    game->ChangeStage(RaceMusicListStage::kStageId);
    Ticks(1);
  }
  // A race song answer as the codec hands it on (the stage trusts its count).
  static MessageRecord Songs(std::vector<RaceSongInfo> songs, uint16_t result = 0) {
    // The count is read from the vector before the vector is moved into the answer; after the move
    // its size could no longer be relied on. State 2 and division 4 are the values a test below
    // looks for in the game.
    GALA2013GetSongResponse r;
    r.result = result;
    r.flag = 1;
    r.signUpState = 2;
    r.division = 4;
    r.songCount = static_cast<uint16_t>(songs.size());
    r.songs = std::move(songs);
    return SubMessage(SubId::kGALA2013GetSongResponse, r);
  }
  RaceMusicListUIImpl* Screen() { return stage->Screen(); }
  MYUI::ListBoxAdv* List() { return Screen()->SelectSongListBoxAdv; }
  // The songs of the rows, top first.
  std::vector<int32_t> RowSongs() {
    // Works backwards from the list's items: each item is compared by pointer with the row that
    // every catalogue song is bound to. An item bound to no song gives -1, so a stray row shows up
    // in the result instead of vanishing.
    std::vector<int32_t> ids;
    for (MYUI::Control* row : List()->Items) {
      int32_t id = -1;
      for (int32_t i = 0; i < Catalog()->GetSongCount(); ++i)
        if (Catalog()->GetSong(i)->listItem == row) id = Catalog()->GetSong(i)->songId;
      ids.push_back(id);
    }
    return ids;
  }
  // Finds a named control inside a song's row. The result is null when the song has no row or the
  // row has no such control, but the song itself must be in the catalogue, as the lookup is used
  // unchecked.
  MYUI::Control* Part(int32_t songId, const char* name) {
    auto* row = static_cast<MYUI::Control*>(Catalog()->FindSong(songId)->listItem);
    return row ? row->FindControlByName(name) : nullptr;
  }
  // False for a hidden part and also for a missing part or row. A test that expects false should
  // therefore know from another check that the row exists.
  bool Shown(int32_t songId, const char* name) {
    MYUI::Control* c = Part(songId, name);
    return c && c->Visible;
  }
  // Reads the picture index without a null check, so it may be called only for a part that the row
  // has.
  uint32_t State(int32_t songId, const char* name) {
    return static_cast<MYUI::MultiPicture*>(Part(songId, name))->State;
  }
  // Taps the middle of the row's button as a finger would. The tap only notes the choice; the tick
  // after it lets the stage act on it and move to the song information.
  void Click(int32_t songId) {
    MYUI::Control* button = Part(songId, "SelectBtn");
    ASSERT_NE(button, nullptr);
    Frames(1);  // the rows are laid out before they take touches
    const MYUI::Point at = MYUI::ScreenCentreOf(button);
    Tap(at.x, at.y);
    Ticks(1);
  }
  // The place of a title picture below the test's data folder: song 2 gives
  // Library/Caches/res/song/song_2/song_2_title_ipad.png.
  static std::string TitlePath(int id) {
    const std::string key = "song_" + std::to_string(id);
    return "Library/Caches/res/song/" + key + "/" + key + "_title_ipad.png";
  }

  RaceMusicListStage* stage = nullptr;
  GamePlay::MusicInfoStage* info = nullptr;
  GamePlay::RankForRaceStage* rank = nullptr;
  std::vector<int32_t> asked;  // the division of every 318
};

TEST_F(RaceSongs, EveryVisitAsksOnceOnItsFirstFrame) {
  stage->ChooseSong(3);  // on an earlier visit
  // A download left over in queue 0. The visit has to drop it, which the count of 0 below shows.
  GamePlay::DownloadManager::GetInstance()->AddRequest("http://127.0.0.1/x.png", "x.png", "res", nullptr, 0, 1, 0, 0);
  // The two changes are made by hand because Visit would also run the first frame, and the next
  // two checks are about the time before it.
  game->ChangeStage(StageId::kMusicRace);
  game->ChangeStage(RaceMusicListStage::kStageId);
  EXPECT_TRUE(IsLoadingShown());
  EXPECT_TRUE(asked.empty()) << "nothing before the first frame";
  // Three frames and still one request: asking belongs to the first update of a visit, not to
  // every update.
  Ticks(3);
  EXPECT_EQ(asked, (std::vector<int32_t>{3}));
  EXPECT_EQ(game->playMode, GamePlay::kPlayRace);
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_EQ(stage->ChosenSongId(), -1) << "the song chosen on an earlier visit is not started";
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(0), 0u);
  EXPECT_EQ(game->GetCurrentStageId(), RaceMusicListStage::kStageId);

  RaceMusicListUIImpl* first = Screen();
  Visit();
  // The record was not cleared, so the second visit shows as a second 3 behind the first.
  EXPECT_EQ(asked, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(Screen(), first) << "one window for every visit";

  // Another stage's answer is not this list's.
  game->ChangeStage(StageId::kMusicRace);
  // The answer arrives while the race screen is current. It must leave no entries behind, or the
  // next visit would start with songs it had not asked for.
  Deliver(Songs({{1, 1, 1}}));
  game->ChangeStage(RaceMusicListStage::kStageId);
  Ticks(1);
  EXPECT_TRUE(stage->RaceSongs().empty());
  EXPECT_TRUE(List()->Items.empty());
}

TEST_F(RaceSongs, RowsAreMarkedSongsOfTheRaceFromTheCatalogueEnd) {
  Visit();
  // Song 99 is in no table; 7 is not marked; 20 comes twice.
  Deliver(Songs({{3, 1, 0}, {99, 1, 0}, {7, 1, 0}, {20, 7, 3}, {12, 1, 0}, {20, 13, 6}}));
  // The rows follow the catalogue from its end, so the order is 20, 12, 3 whatever the order of
  // the answer, and the double entry makes one row.
  EXPECT_EQ(RowSongs(), (std::vector<int32_t>{20, 12, 3}));
  const auto* twice = stage->FindRaceSong(20);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->levelKey, 7);
  // The picture's states start at 0 and evaluations at 1, so evaluation 3 is state 2. The second
  // entry's 6 would have given state 5.
  EXPECT_EQ(State(20, "Eval"), 2u) << "the first entry's evaluation";
  EXPECT_EQ(game->raceAccountFlag, 2);
  EXPECT_EQ(game->raceDivision, 4);
  EXPECT_TRUE(alerts.shown.empty());

  // Every song: twenty rows, the last twenty of the catalogue but 7.
  std::vector<RaceSongInfo> all;
  for (uint16_t id = 1; id <= 25; ++id) all.push_back({id, 1, 0});
  Deliver(Songs(all));
  std::vector<int32_t> expected;
  // Counts down from 25 and passes over 7: 25 to 5 are 21 ids, less one makes 20. Songs 4 to 1 are
  // left out by the limit of twenty rows.
  for (int id = 25; id >= 1 && expected.size() < 20; --id)
    if (id != 7) expected.push_back(id);
  EXPECT_EQ(RowSongs(), expected);

  // No songs: an empty list, no alert; an error: its text, the list empty.
  Deliver(Songs({}));
  // The list held twenty rows a moment ago, so this shows that an answer without songs clears the
  // old ones.
  EXPECT_TRUE(List()->Items.empty());
  EXPECT_TRUE(alerts.shown.empty());
  Visit();
  // The failed answer carries a song on purpose: with an error result its songs must not reach the
  // list.
  Deliver(Songs({{3, 1, 0}}, 1));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(1) + Ok());
  EXPECT_TRUE(List()->Items.empty());
}

TEST_F(RaceSongs, AChosenSongStartsOnTheRaceChartOrItsOwn) {
  // One choice and the chart expected after it. Key 7 names chart 1 1, key 13 names 2 2 and key 1
  // names 0 0, while 0, 4 and 16 name none.
  struct Case {
    int32_t song;
    uint8_t key;
    int32_t keyMode, difficulty;  // after the choice; 0 0 is the chart before
  };
  const Case cases[] = {
      {3, 7, 1, 1}, {3, 13, 2, 2}, {3, 1, 0, 0},
      // The race names no chart: the chart stays.
      {3, 0, 0, 0}, {3, 16, 0, 0}, {3, 4, 0, 0}, {24, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.song) + " key " + std::to_string(c.key));
    // Put back on every turn, or a case that leaves the chart alone would find the chart of the
    // case before it.
    Chart()->keyMode = 0;
    Chart()->difficulty = 0;
    // A PaPa song chosen before: the race's rank list would name it.
    links.songSelectionKind = GamePlay::kGamePaPa;
    Visit();
    // Song 5 with key 7 stands beside the chosen song as a decoy. Reading its entry by mistake
    // would set chart 1 1, which only the first case expects.
    Deliver(Songs({{static_cast<uint16_t>(c.song), c.key, 0}, {5, 7, 0}}));
    // Drops what the visit and the answer recorded, so the sounds checked below come from the
    // click alone.
    ClearRecords();
    Click(c.song);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo) << "on the next frame";
    EXPECT_EQ(links.songSelectionKind, GamePlay::kGameKeyMode) << "the selection is the race's key-mode song";
    EXPECT_EQ(info->SongId(), c.song) << "handed to the song information";
    EXPECT_EQ(rank->SongId(), c.song) << "and to the race ranking";
    EXPECT_EQ(Chart()->keyMode, c.keyMode);
    EXPECT_EQ(Chart()->difficulty, c.difficulty);
    EXPECT_EQ(game->playMode, GamePlay::kPlayRace);
    EXPECT_EQ(Sounds(), (std::vector<int>{15})) << "a row plays no sound; the song information its music";
  }
  // A song without an entry goes on with the chart it had.
  Chart()->keyMode = 2;
  Chart()->difficulty = 1;
  Visit();
  Deliver(Songs({{5, 7, 0}}));
  // Called directly because song 9 is not in the answer and so has no row to tap. Chart 2 1 was
  // set beforehand since none of the keys tried above leads to it.
  stage->ChooseSong(9);
  Ticks(1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  EXPECT_EQ(Chart()->keyMode, 2);
  EXPECT_EQ(Chart()->difficulty, 1);
}

TEST_F(RaceSongs, TitlePicturesAreAskedWhenMissingAndShownWhenThere) {
  auto* manager = GamePlay::DownloadManager::GetInstance();
  const std::string jpeg = ServerSongPicture("first_light/first_light_title_ipad.jpg");
  // Guards the rest of the test: without real picture data, song 2 would fail to show its title
  // for the wrong reason.
  ASSERT_GT(jpeg.size(), 100u);
  data_.Write(TitlePath(2), jpeg);                    // there
  data_.Write(TitlePath(4), "not a picture at all");  // there, but no picture
  std::vector<std::vector<std::string>> rows;
  for (int id = 1; id <= 6; ++id) rows.push_back(CsvRow({.id = id, .key = 1, .race = true}));
  // rows[5] is song 6 and column 3 its key. The key would lead out of the song folder, so this row
  // gets neither a picture nor a download.
  rows[5][3] = "../song_6";  // a key that would leave the caches folder
  SetTableRows("vireo_song_client", rows);
  Visit();
  Deliver(Songs({{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {6, 1, 0}}));
  EXPECT_TRUE(Shown(2, "TitleImg")) << "shown at once";
  EXPECT_FALSE(Shown(4, "TitleImg"));
  EXPECT_FALSE(Shown(6, "TitleImg"));
  EXPECT_FALSE(Shown(6, "DownImg"));
  // Songs 2 and 4 have a file in place, and for the queue that is enough even though song 4's
  // cannot be decoded. Song 6 is refused for its key. That leaves two.
  EXPECT_EQ(manager->QueuedCount(0), 2u) << "songs 3 and 1; not 2, 4 or 6";
  downloads.log.clear();
  // One update starts one download. Rows are built from the catalogue's end, so song 3 was queued
  // before song 1 and starts first.
  manager->Update();
  const std::string base = Config()->GetSongResUrl();
  ASSERT_EQ(downloads.log.size(), 1u);
  // The picture is fetched as .jpg but stored under a .png name, the name that TitlePath builds.
  EXPECT_EQ(downloads.log[0], "start res/song/song_3/song_3_title_ipad.png " + base + "song/song_3/song_3_title_ipad.jpg");

  // The key holds "_": the picture still finds its row.
  data_.Write(TitlePath(3), jpeg);
  // The finished download is reported by its bare file name, and the row must be found from that.
  // The file is written first because the row loads its picture from the disk.
  manager->OnFinished("song_3_title_ipad.png");
  manager->Update();
  EXPECT_TRUE(Shown(3, "TitleImg"));
  EXPECT_FALSE(Shown(1, "TitleImg"));
  // A row whose picture has not come shows the dim note in its place.
  EXPECT_TRUE(Shown(1, "TitleWait"));
  Frames(2);
  SaveScreen("race_songs_titles_waiting");

  // Leaving drops what is still queued.
  game->ChangeStage(StageId::kMusicRace);
  EXPECT_EQ(manager->QueuedCount(0), 0u);
  // The rows are destroyed with the visit, so a binding left in the catalogue would point at a
  // control that no longer exists.
  EXPECT_EQ(Catalog()->FindSong(1)->listItem, nullptr) << "the rows are gone, and so are the bindings";
}

TEST_F(RaceSongs, RowsShowMarksGradesLevelsAndDownloads) {
  // Only song 5 has its music on the disk, which is why it is the only row below without the
  // download sign.
  data_.Write("Library/Caches/res/song/song_5/song_5.mp3", "ID3");
  Visit();
  // The third number is the evaluation. 3, 7 and 1 show as states 2, 6 and 0; 0 and 9 show no
  // evaluation picture at all.
  Deliver(Songs({{1, 7, 0}, {2, 1, 3}, {3, 1, 7}, {4, 1, 9}, {5, 0, 1}, {6, 13, 1}}));
  struct Case {
    int32_t song;
    int typeState;  // -1 hidden
    int grade;      // -1 hidden
    uint32_t level;
    bool secret, event, free, download;
  };
  const Case cases[] = {
      {1, 0, -1, 2, false, false, true, true},  {2, 1, 2, 2, false, false, true, true},
      {3, 2, 6, 2, false, false, true, true},   {4, -1, -1, 2, true, false, false, true},
      {5, -1, 0, 1, false, true, false, false}, {6, -1, 0, 2, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    EXPECT_EQ(Shown(c.song, "MultiTypeImg"), c.typeState >= 0);
    if (c.typeState >= 0) {
      EXPECT_EQ(State(c.song, "MultiTypeImg"), static_cast<uint32_t>(c.typeState));
    }
    EXPECT_EQ(Shown(c.song, "Eval"), c.grade >= 0);
    if (c.grade >= 0) {
      EXPECT_EQ(State(c.song, "Eval"), static_cast<uint32_t>(c.grade));
    }
    // The state is the level less one: level 3 gives 2, and song 5, whose key 0 names no chart,
    // falls back to level 2 and gives 1.
    EXPECT_EQ(State(c.song, "MultiPicture1"), c.level) << "level 3, or 2 for a key naming no chart";
    EXPECT_EQ(Shown(c.song, "PicHide"), c.secret);
    EXPECT_EQ(Shown(c.song, "PicLevel"), c.event);
    EXPECT_EQ(Shown(c.song, "FreeImg"), c.free);
    EXPECT_EQ(Shown(c.song, "DownImg"), c.download);
    EXPECT_TRUE(Shown(c.song, "SelectBtn"));
    EXPECT_FALSE(Shown(c.song, "LockImg"));
    EXPECT_EQ(static_cast<MYUI::Label*>(Part(c.song, "SongNameTxt"))->Text, L"Song " + std::to_wstring(c.song));
  }
  EXPECT_FALSE(Screen()->Label4->Visible);
  EXPECT_EQ(Screen()->Label5->Text, L"t3092");
  EXPECT_EQ(Screen()->Label9->Text, L"t3756");
  // This label is filled with its text like the others although it stays hidden.
  EXPECT_EQ(Screen()->Label4->Text, L"t3956");
  EXPECT_EQ(Screen()->Label3->Text, Config()->GetTableTextW(TextId::kBack));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"Button1", "Label3", "Label5", "Label6", "Label7", "Label8", "Label9", "Button6",
                                    "SelectSongListBoxAdv"}));
  SaveScreen("race_songs_rows");
}

TEST_F(RaceSongs, TouchesWaitForTheFirstFrameThenCycleTheSpeed) {
  game->SetPlaySpeed(1);
  game->ChangeStage(StageId::kMusicRace);
  game->ChangeStage(RaceMusicListStage::kStageId);
  Frames(1);  // laid out, but the stage has had no frame
  ClearRecords();
  // The press reaches the button, but until the stage has had its first update it changes no speed
  // and plays no sound.
  ASSERT_TRUE(Press("Button6"));
  EXPECT_EQ(Screen()->Speed(), 1);
  EXPECT_TRUE(Sounds().empty());
  Ticks(1);
  std::vector<int> speeds;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Press("Button6"));
    speeds.push_back(game->playSpeed);
    EXPECT_EQ(Screen()->Speed(), game->playSpeed);
  }
  // Starting at speed 1, each press adds one, and after 4 comes 1 again.
  EXPECT_EQ(speeds, (std::vector<int>{2, 3, 4, 1, 2}));
  EXPECT_TRUE(Screen()->Picture2->Visible);
  EXPECT_FALSE(Screen()->Picture1->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2, 2, 2, 2}));
  ASSERT_TRUE(Press("Label3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicRace);
  EXPECT_EQ(Sounds().back(), 3);
}

TEST_F(RaceSongs, ASecondRowsClickFreesTheFirstRow) {
  Visit();
  Deliver(Songs({{1, 1, 0}, {2, 1, 0}}));
  // The click alone chooses: the stage has not had its frame yet.
  MYUI::Control* first = Part(2, "SelectBtn");
  MYUI::Control* second = Part(1, "SelectBtn");
  MYUI::UIEventArgs click;
  click.Sender = first;
  // The handler is called directly so that no frame runs between the two clicks. A frame with a
  // song chosen would leave for the song information.
  Screen()->OnClick(&click);
  EXPECT_FALSE(first->Enable);
  EXPECT_EQ(Screen()->SelectedRow(), Catalog()->FindSong(2)->listItem);
  click.Sender = second;
  Screen()->OnClick(&click);
  // Only the chosen row's button is disabled. The second click has to enable the first again, or
  // that row could no longer be chosen.
  EXPECT_TRUE(first->Enable);
  EXPECT_FALSE(second->Enable);
  EXPECT_EQ(stage->ChosenSongId(), 1);
  click.Sender = Screen()->Button6;  // bound to no song
  Screen()->OnClick(&click);
  EXPECT_EQ(stage->ChosenSongId(), 1);
}

TEST_F(RaceSongs, ScrollingToTheEndAsksForMoreRowsUntilTheListIsBuilt) {
  Visit();  // asked, no answer yet
  MYUI::UIEventArgs scroll;
  scroll.Sender = List();
  // An empty list counts as scrolled to its end, so the request for more rows shows the loading
  // sign.
  Screen()->OnScrollY(&scroll);
  EXPECT_TRUE(IsLoadingShown()) << "the end of the (empty) list";
  Deliver(Songs({{1, 1, 0}}));
  EXPECT_FALSE(IsLoadingShown()) << "the build takes it down";
  Screen()->OnScrollY(&scroll);
  EXPECT_FALSE(IsLoadingShown()) << "built: nothing more to ask for";
}

// Every shipped race's songs heading reads whole over the race's texts,
// on two lines where one is too short.
TEST_F(RaceSongs, EveryShippedRaceHeadingReadsWhole) {
  Visit();
  std::vector<std::vector<std::string>> rows;
  std::string error;
  ASSERT_TRUE(tablepack::ParseCsv(lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) +
                                                   "/assets/tables/vireo_match_client.csv"),
                                  rows, error))
      << error;
  // Takes out empty rows and comment rows, so that rows[0] is the header with the column names.
  std::erase_if(rows, [](const std::vector<std::string>& r) { return r.empty() || r[0].starts_with("#"); });
  ASSERT_GT(rows.size(), 1u);
  const auto column = std::find(rows[0].begin(), rows[0].end(), "t3092") - rows[0].begin();
  // A name that is not in the header makes the column equal to the header's size, and the loop
  // would then read past each row.
  ASSERT_LT(static_cast<size_t>(column), rows[0].size());
  MYUI::Label* heading = Screen()->Label5;
  for (size_t i = 1; i < rows.size(); ++i) {
    heading->SetText(Utf8ToWString(rows[i][column]));
    std::wstring cut;
    // The cut function returns true when the text does not fit the label's box, and writes what
    // would be shown into cut, which the message prints.
    EXPECT_FALSE(MYUI::CutTextToBox(heading->Text, heading->TextFont, heading->BackTextDetail,
                                    heading->GetInnerRect(), heading->TextSL, &cut))
        << rows[i][column] << " shows as " << WStringToUtf8(cut);
    // Runs only while the table holds exactly this text: a heading long enough to be worth
    // checking against the label below it.
    if (rows[i][column] == "The Weekly Sprint songs") {
      Frames(2);
      EXPECT_TRUE(DrawnApart(Screen(), {"Label5", "Label6"}));
      SaveScreen("race_songs_long_heading");
    }
  }
}

TEST_F(RaceSongs, RaceTextsAreReadWithinTheirFields) {
  // A text cut inside its last character, and one without its zero.
  std::vector<std::string> row = RaceRow(31, 0);
  // The field runs from 3092 to 3156, 64 bytes. 61 letters and 2 bytes of a three-byte character
  // make 63, leaving room for the closing zero; the reader must drop the broken character and keep
  // the 61 letters.
  row[21] = std::string(61, 'a') + "\xe2\x82";  // t3092: 63 bytes, a cut euro sign
  std::string bytes, error;
  const int32_t table = tablepack::TableIndexOf("vireo_match_client");
  ASSERT_TRUE(tablepack::PackTable(table, {row}, bytes, error)) << error;
  // The field is 3356 - 3156 = 200 bytes long, so the fill covers it completely and leaves no zero
  // to end the text.
  std::memset(&bytes[140 + 3156], 'b', 200);  // t3156 runs into t3356
  data_.Write("Library/Caches/res/vireo_match_client.bin", bytes);
  const std::string idx =
      data_.Write("Library/Caches/res/TableIdx.xml", tablepack::TableIndexXml({"vireo_match_client"}, 1));
  Visit();
  int32_t version = 0;
  // The reader of the fixture is the game's: loaded through it.
  ASSERT_TRUE(GamePlay::TableReader::GetInstance()->ReadTableIndex(idx, version));
  GamePlay::TableReader::GetInstance()->LoadTable(table);
  Screen()->ShowRaceTexts();
  EXPECT_EQ(Screen()->Label5->Text, std::wstring(61, L'a'));
  const std::wstring runOn = Screen()->Label6->Text;
  // The text stops at the end of its own field: at most 200 characters and nothing of t3356, which
  // Label7 still shows correctly.
  EXPECT_LE(runOn.size(), 200u);
  EXPECT_EQ(runOn.find(L"t3356"), std::wstring::npos);
  EXPECT_EQ(Screen()->Label7->Text, L"t3356");
}

// [SECTION] the race rules

class RaceApply : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMusicRace, StageId::kMainPage}) AddStage(id);
    stage = new RaceApplyStage(game.get());
    game->AddStage(stage);
    game->raceId = 3;
    game->raceDivisionKey = 31;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
    }
    lbtest::ScreenTest::TearDown();
  }
  void Enter() {
    game->ChangeStage(StageId::kMusicRace);
    game->ChangeStage(RaceApplyStage::kStageId);
    Frames(2);
  }
  // Division 3 with sign-up mode 0 and division 2 with mode 1, the automatic one.
  void UseTestRows() { SetTableRows("vireo_match_client", {RaceRow(31, 0), RaceRow(21, 1)}); }
  RaceApplyUIImpl* Screen() { return stage->Screen(); }
  // The labels are given as pointers to members, so one fixed list serves whichever window the
  // stage has made.
  std::vector<std::wstring> Texts(std::initializer_list<MYUI::Label* RaceApplyUI::*> labels) {
    std::vector<std::wstring> out;
    for (auto l : labels) out.push_back((Screen()->*l)->Text);
    return out;
  }

  // Each list matches the expected texts of page1 or page2 place by place, so both must be changed
  // together.
  static constexpr std::initializer_list<MYUI::Label* RaceApplyUI::*> kPage1 = {
      &RaceApplyUI::Label2,  &RaceApplyUI::Label5,  &RaceApplyUI::Label11, &RaceApplyUI::Label12,
      &RaceApplyUI::Label10, &RaceApplyUI::Label18, &RaceApplyUI::Label19};
  static constexpr std::initializer_list<MYUI::Label* RaceApplyUI::*> kPage2 = {
      &RaceApplyUI::Label8, &RaceApplyUI::Label3, &RaceApplyUI::Label4, &RaceApplyUI::Label6, &RaceApplyUI::Label7};
  const std::vector<std::wstring> page1 = {L"t212", L"t276", L"t340", L"t540", L"t604", L"t804", L"t868"};
  const std::vector<std::wstring> page2 = {L"t1892", L"t2092", L"t2292", L"t2492", L"t2692"};

  RaceApplyStage* stage = nullptr;
};

TEST_F(RaceApply, TheTabsSwitchThePagesAndEveryEntryStartsOnTheFirst) {
  UseTestRows();
  Enter();
  EXPECT_EQ(Texts(kPage1), page1);
  // Both pages are labels of the same window. A page that is not shown has its labels emptied, not
  // hidden.
  EXPECT_EQ(Texts(kPage2), std::vector<std::wstring>(5));
  // The tab of the page shown is disabled, so it cannot be pressed again.
  EXPECT_FALSE(Screen()->Button1->Enable);
  EXPECT_TRUE(Screen()->Button2->Enable);
  EXPECT_FALSE(Screen()->ButtonPhone->Visible);
  EXPECT_FALSE(Screen()->ButtonPad->Visible);
  EXPECT_EQ(Screen()->Label1->Text, Config()->GetTableTextW(TextId::kBack));
  // Two names for one and the same label.
  EXPECT_EQ(Screen()->Label3b, Screen()->Label3);
  EXPECT_EQ(Screen()->Label19->LineSpacing, 20);

  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(Texts(kPage1), std::vector<std::wstring>(7));
  EXPECT_EQ(Texts(kPage2), page2);
  for (auto l : kPage2) EXPECT_EQ((Screen()->*l)->LineSpacing, 20);
  EXPECT_TRUE(Screen()->Button1->Enable);
  EXPECT_FALSE(Screen()->Button2->Enable);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(Texts(kPage1), page1);
  EXPECT_EQ(Texts(kPage2), std::vector<std::wstring>(5));
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));

  // Left on page 2, back on page 1.
  ASSERT_TRUE(Press("Button2"));
  ASSERT_TRUE(Press("ButtonBack"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicRace);
  EXPECT_EQ(Sounds().back(), 3);
  Enter();
  EXPECT_EQ(Texts(kPage1), page1);
  EXPECT_FALSE(Screen()->Button1->Enable);
  Frames(1);
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonBack", "Label1", "Button1", "Button2", "Label5", "Label12", "Label10",
                                    "Label18", "Label19"}));
}

TEST_F(RaceApply, WithoutARaceRowTheLabelsKeepTheirTexts) {
  UseTestRows();
  Enter();
  ASSERT_TRUE(Press("Button2"));
  // A key without a row. Page 1 was emptied when page 2 came up, so with no row to fill it from,
  // both pages keep what they had.
  game->raceDivisionKey = 91;
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(Texts(kPage1), std::vector<std::wstring>(7)) << "page 2's blanks stay";
  EXPECT_EQ(Texts(kPage2), page2);
  EXPECT_FALSE(Screen()->Button1->Enable) << "the tabs still follow";
}

TEST_F(RaceApply, TheSignUpAnswerIsToldHereAndKeepsTheDivision) {
  struct Case {
    int32_t key;
    uint16_t result;
    std::string alert;
    int32_t stateAfter;
  };
  UseTestRows();
  const Case cases[] = {
      {21, 0, "[] " + Config()->GetTableText(TextId::kRaceSignedUp) + Ok(), 2},  // automatic, told all the same
      {31, 0, "[] " + Config()->GetTableText(TextId::kRaceSignedUp) + Ok(), 2},
      {31, 1, "[] " + Config()->GetErrorText(1) + Ok(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key * 10 + c.result);
    game->raceDivisionKey = c.key;
    // The key holds the division in its tens: 21 gives race 2 and 31 gives race 3.
    game->raceId = c.key / 10;
    game->raceAccountFlag = 0;
    Enter();
    RaceApplyResponse r;
    r.result = c.result;
    // Division 8 is neither case's own, so the checks below would notice if this stage took the
    // race from the answer.
    r.raceId = 8;
    r.signUpState = 2;
    Deliver(SubMessage(SubId::kRaceApplyResponse, r));
    EXPECT_EQ(alerts.shown.empty() ? "" : alerts.shown.back(), c.alert);
    EXPECT_EQ(game->raceAccountFlag, c.stateAfter);
    EXPECT_EQ(game->raceId, c.key / 10);
    EXPECT_EQ(game->raceDivisionKey, c.key);
  }
  // Not current: not this stage's answer.
  alerts.shown.clear();
  // On the race screen this stage is no longer current, so even a successful answer must raise no
  // alert from it.
  game->ChangeStage(StageId::kMusicRace);
  RaceApplyResponse r;
  Deliver(SubMessage(SubId::kRaceApplyResponse, r));
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(RaceApply, ThePictureOfTheShippedRules) {
  // No test rows are set here, so key 11 is looked up in the shipped table and the real texts are
  // drawn.
  game->raceId = 1;
  game->raceDivisionKey = 11;
  Enter();
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonBack", "Label1", "Button1", "Button2", "Label2", "Label5", "Label11",
                                    "Label12", "Label10", "Label18", "Label19"}));
  SaveScreen("race_apply_page1");
  ASSERT_TRUE(Press("Button2"));
  Frames(2);
  EXPECT_TRUE(DrawnApart(Screen(), {"Button1", "Button2", "Label8", "Label3", "Label4", "Label6", "Label7"}));
  SaveScreen("race_apply_page2");
}

}  // namespace
