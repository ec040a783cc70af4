// The PaPa song selection stage (34) driven through a stand-in screen and
// a song list made from table 17 rows: the first visit to the tutorial,
// what it asks the server for, the answers that keep the list's items (and
// only raise them), the repeats of a busy server, and answers that come
// while there is no screen. The shipped screen closes the file: its pages
// of rows, the results it asks for, its rows, panels, buttons and badge.
#include <gtest/gtest.h>

#include "data/error_ids.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "modes/papa/papa_select_song.h"
#include "modes/papa/papa_select_song_stage.h"
#include "modes/papa/papa_song_files.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_391_417.h"
#include "platform/paths.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::PaPaSelectSongStage;
using GamePlay::PaPaGaming::PaPaSongItem;
using GamePlay::PaPaGaming::SelectSongInfo;
namespace StageId = GamePlay::StageId;

constexpr int kBusy = ErrorId::kServerBusy;

std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
std::string ErrorText(int code) { return GamePlay::GameConfig::GetInstance()->GetErrorText(code); }

// Records what the stage asks of its screen.
class StandInScreen : public GamePlay::PaPaSelectSongUIImpl {
 public:
  // The overrides only write down their name and arguments and never call the shipped screen's
  // code. No layout or control is touched, and a test can compare the exact order of calls.
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  void Refresh() override { calls.push_back("Refresh"); }
  void SetMessageCount(int32_t count) override { calls.push_back("SetMessageCount " + std::to_string(count)); }
  void SetChampion(const std::string& openId, const std::string& name) override {
    calls.push_back("SetChampion [" + openId + "] [" + name + "]");
  }
  void SetSelfRank(int32_t rank) override { calls.push_back("SetSelfRank " + std::to_string(rank)); }
  void RefreshSongItem(const PaPaSongItem& item) override {
    // Uses the same tag as the shipped rows, id times 10 plus difficulty: song 1 on difficulty 2
    // is written as 12.
    calls.push_back("RefreshSongItem " + std::to_string(item.row->id * 10 + item.row->difficulty));
  }
  // Limits how many items of the song list the stage asks results for. A test sets `listed`
  // directly, and with 0 no request 401 goes out.
  int32_t GetListedCount() const override { return listed; }

  int32_t listed = 0;
  std::vector<std::string> calls;
};

// A table 17 row: id, difficulty and sort key; the rest filler.
std::vector<std::string> SongRow(int id, int difficulty, int sortKey = 0) {
  // The columns are read by position, so their order and number must stay as they are. Column 5 is
  // the resource name that the song's files are found by, and
  // TheDownloadMarkShowsWhileTheMusicIsMissing replaces it. Column 13 holds the sort key, so rows
  // with rising keys keep their order in the list.
  return {std::to_string(id), "0", "Song " + std::to_string(id), std::to_string(difficulty), "1", "song" + std::to_string(id),
          "Singer", "", "90", "", "", "", "", std::to_string(sortKey), "0", "0", "0", "0", "0", "0"};
}

struct Sent {
  int32_t subId = 0;
  std::vector<std::pair<uint32_t, uint8_t>> pairs;  // 401's
};

class PaPaSelectSongTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kLearn, StageId::kSelectMode, StageId::kMainPage}) AddStage(id);
    stage = new PaPaSelectSongStage(game.get());
    game->AddStage(stage);
    // The two counters are static and outlive the stage. Without this reset a test that used up
    // its repeats would leave none for the next one.
    PaPaSelectSongStage::songRanksRetries = PaPaSelectSongStage::kRetries;
    PaPaSelectSongStage::championRetries = PaPaSelectSongStage::kRetries;
    SelectSongInfo* selection = SelectSongInfo::GetInstance();
    // The selection is a singleton too. An old list or choice would let FindItem succeed for songs
    // that the current test never put in its table.
    selection->songList.clear();
    selection->songId = selection->difficulty = 0;
    GamePlay::ForgetStartedPlay();
    // Sees every message the game sends and keeps its sub id. Body gives null for a message of
    // another type, so only a 401 gets its pairs filled in.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      Sent s{r.subId, {}};
      if (const auto* b = r.Body<FetchPaPaRecordsRequest>())
        for (const ValueFlagInfo& v : b->songs) s.pairs.push_back({v.songId, v.difficulty});
      sent.push_back(s);
    });
    SetConnected(true);
    game->loginPlatform = 2;
    // This is the player's own id. It becomes the champion's id when a champion change names the
    // player as first, as TheChampionChangeAndTheRankPageSetTheChampion expects.
    std::strcpy(game->openId, "me-player");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Empties what lives in singletons: the song list and the waiting picture downloads. The
      // loading display may have been asked for more than once, so it is hidden until it is really
      // gone.
      SelectSongInfo::GetInstance()->songList.clear();
      GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
      while (IsLoadingShown()) HideLoading();
    }
    lbtest::ScreenTest::TearDown();
  }

  // Sets the mark that the first visit leaves behind. Without it an entry to stage 34 ends in the
  // tutorial and no list is shown.
  void SeeTutorialOnce() { GamePlay::GameConfig::GetInstance()->SetPublicConfig("PapaIsLearn", "True"); }
  // The stand-in as the stage's window, the rows as table 17, entered.
  void EnterWith(const std::vector<std::vector<std::string>>& rows, int32_t listed) {
    SetTableRows("vireo_papasong_client", rows);
    screen = std::make_unique<StandInScreen>();
    screen->listed = listed;
    stage->window = screen.get();
    stage->refresh = true;  // as after a login
    SeeTutorialOnce();
    game->ChangeStage(StageId::kPaPaSelectSong);
  }
  int Count(int32_t subId) const {
    int n = 0;
    for (const Sent& s : sent) n += s.subId == subId;
    return n;
  }
  // Gives a shared empty item when the song is not found, so a failed test reports the miss and
  // goes on instead of reading through null. The reference belongs to the song list: after the
  // list is rebuilt it has to be fetched again.
  PaPaSongItem& Item(int id, int difficulty) {
    PaPaSongItem* item = SelectSongInfo::GetInstance()->FindItem(id, difficulty);
    EXPECT_NE(item, nullptr) << id << "/" << difficulty;
    static PaPaSongItem none(nullptr);
    return item ? *item : none;
  }
  // Names the numbered fields in the order the tests think of them: song, difficulty, stars,
  // achievement, own best, top score and champion. An empty champion means that nobody is known to
  // hold the song.
  static PaPaEntryInfo Record(uint32_t id, uint8_t difficulty, uint8_t stars, uint32_t achievement, uint32_t best,
                              uint32_t top, const char* champion) {
    PaPaEntryInfo e;
    e.value1 = id;
    e.flag2 = difficulty;
    e.flag3 = stars;
    e.value4 = achievement;
    e.value5 = best;
    e.value6 = top;
    std::strncpy(e.text7, champion, sizeof e.text7 - 1);
    return e;
  }
  // Delivers the answer to request 401. The count field is always set from the rows, so it never
  // promises more rows than there are.
  void Records(uint16_t result, const std::vector<PaPaEntryInfo>& rows = {}) {
    FetchPaPaRecordsResponse r;
    r.result = result;
    r.records = rows;
    r.recordCount = static_cast<int32_t>(rows.size());
    Deliver(SubMessage(402, r));
  }
  // Delivers the answer to request 405. The defaults describe an answer with no champion and no
  // rank of one's own, which is still a successful answer when result is 0.
  void Champion(uint16_t result, const char* openId = "", const char* name = "", uint32_t rank = 0) {
    FetchPaPaPlayerResponse r;
    r.result = result;
    std::strncpy(r.openId, openId, sizeof r.openId - 1);
    std::strncpy(r.nickName, name, sizeof r.nickName - 1);
    r.value2 = rank;
    Deliver(SubMessage(406, r));
  }

  PaPaSelectSongStage* stage = nullptr;
  std::unique_ptr<StandInScreen> screen;
  std::vector<Sent> sent;
};

// [SECTION] Entry

TEST_F(PaPaSelectSongTest, TheFirstVisitGoesToTheTutorialAndTheSecondShowsTheList) {
  SetTableRows("vireo_papasong_client", {SongRow(1, 1)});
  game->ChangeStage(StageId::kSelectMode);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLearn);
  EXPECT_TRUE(game->papaTutorial) << "the tutorial starts at its PaPa step";
  EXPECT_EQ(stage->window, nullptr) << "no list on the first visit";
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(GamePlay::GameConfig::GetInstance()->GetPublicConfig("PapaIsLearn"), "True");
  // The mark has to be in the saved file and not just in memory, or the tutorial would come again
  // after a restart.
  EXPECT_NE(lbtest::ReadFile(data_.path() + "/Documents/publicconfig.xml").find("PapaIsLearn"), std::string::npos);

  screen = std::make_unique<StandInScreen>();
  screen->listed = 1;
  stage->window = screen.get();
  stage->refresh = true;  // as after a login
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
  EXPECT_EQ(SelectSongInfo::GetInstance()->source, GamePlay::kGamePaPa);
  // Refresh comes before Show, so the rows are ready when the screen appears. The requests go out
  // as 401 for the results and then 405 for the champion.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"Refresh", "Show"}));
  EXPECT_EQ(SelectSongInfo::GetInstance()->songList.size(), 1u);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].subId, 401);
  EXPECT_EQ(sent[0].pairs, (std::vector<std::pair<uint32_t, uint8_t>>{{1, 1}}));
  EXPECT_EQ(sent[1].subId, 405);
  EXPECT_EQ(Sounds(), std::vector<int>{SoundManager::kMenuMusic});

  game->ChangeStage(StageId::kSelectMode);
  EXPECT_EQ(screen->calls.back(), "Hide");
}

TEST_F(PaPaSelectSongTest, ALoginMakesTheNextEntryRebuildTheList) {
  EnterWith({SongRow(1, 1)}, 0);
  game->ChangeStage(StageId::kSelectMode);
  // The table changes while the player is elsewhere. An entry without a successful login must keep
  // the old list of one song, and only after the login does the second song appear.
  SetTableRows("vireo_papasong_client", {SongRow(1, 1), SongRow(2, 1)});
  LoginResponse refused;
  refused.result = 3;
  Deliver(Message(102, refused));
  screen->calls.clear();
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_EQ(screen->calls, std::vector<std::string>{"Show"}) << "a refused login changes nothing";
  EXPECT_EQ(SelectSongInfo::GetInstance()->songList.size(), 1u);

  game->ChangeStage(StageId::kSelectMode);
  Deliver(Message(102, LoginResponse{}));
  screen->calls.clear();
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"Refresh", "Show"}));
  EXPECT_EQ(SelectSongInfo::GetInstance()->songList.size(), 2u);
  // The mark is used up by the entry, so the entry after this one only shows the list again.
  EXPECT_FALSE(stage->refresh);
}

// [SECTION] Requests

TEST_F(PaPaSelectSongTest, ResultsAreAskedForTheFirstTwentyListedItemsWithoutThem) {
  // 25 songs, ordered by their keys; the second already has its results.
  std::vector<std::vector<std::string>> rows;
  for (int id = 1; id <= 25; ++id) rows.push_back(SongRow(id, 1, id));
  SetTableRows("vireo_papasong_client", rows);
  SelectSongInfo::GetInstance()->BuildSongList();
  PaPaSongItem& known = SelectSongInfo::GetInstance()->songList[1];
  // An item counts as having its results once these values are no longer -1. Zeros are real
  // results, a song played without success, and must not be asked for again.
  known.stars = known.achievement = known.bestScore = 0;
  screen = std::make_unique<StandInScreen>();
  screen->listed = 25;
  stage->window = screen.get();
  // With `refresh` set the entry would build the list anew and lose the values just given to the
  // second item.
  stage->refresh = false;
  SeeTutorialOnce();
  game->ChangeStage(StageId::kPaPaSelectSong);
  ASSERT_EQ(Count(401), 1);
  std::vector<std::pair<uint32_t, uint8_t>> expected;
  // Gives 1 and then 3 to 21, twenty ids in all. The skipped item does not use up a place in the
  // request.
  for (uint32_t id = 1; expected.size() < 20; ++id)
    if (id != 2) expected.push_back({id, 1});
  EXPECT_EQ(sent[0].pairs, expected) << "list order, the complete item skipped, 20 at most";

  // Only as far as the screen lists; none without results: no 401.
  sent.clear();
  screen->listed = 1;
  stage->RequestSongRecords();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].pairs.size(), 1u);
  sent.clear();
  screen->listed = 0;
  stage->RequestSongRecords();
  EXPECT_TRUE(sent.empty());

  // Not connected: neither request.
  SetConnected(false);
  screen->listed = 25;
  stage->RequestSongRecords();
  stage->SendChampionQuery();
  EXPECT_TRUE(sent.empty());
}

TEST_F(PaPaSelectSongTest, ABusyServerGetsSixSendsInARowOfEachRequest) {
  EnterWith({SongRow(1, 1)}, 1);
  ASSERT_EQ(Count(401), 1);
  ASSERT_EQ(Count(405), 1);
  // Eight busy answers to each request, but only the first five bring a repeat. The last three
  // find the counter used up and send nothing, so 1 + 5 = 6 sends are counted.
  for (int i = 0; i < 8; ++i) {
    Records(kBusy);
    Champion(kBusy);
  }
  EXPECT_EQ(Count(401), 6) << "the first send and five repeats";
  EXPECT_EQ(Count(405), 6);
  EXPECT_TRUE(alerts.shown.empty()) << "busy answers show nothing";

  // Any other answer sets the counter back: five repeats again.
  Records(7);
  Champion(0, "", "", 0);
  for (int i = 0; i < 8; ++i) {
    Records(kBusy);
    Champion(kBusy);
  }
  EXPECT_EQ(Count(401), 11);
  EXPECT_EQ(Count(405), 11);

  // A reset halfway: three repeats, an answer, then five more.
  PaPaSelectSongStage::songRanksRetries = PaPaSelectSongStage::kRetries;
  sent.clear();
  for (int i = 0; i < 3; ++i) Records(kBusy);
  Records(0);
  for (int i = 0; i < 8; ++i) Records(kBusy);
  EXPECT_EQ(Count(401), 8);
}

TEST_F(PaPaSelectSongTest, AGuestsChampionRequestIsNotRepeated) {
  // Set before the entry, so the first champion request is already a guest's. It still goes out
  // once, and only its repeat is left out.
  game->loginPlatform = GamePlay::kPlatformGuest;
  EnterWith({SongRow(1, 1)}, 1);
  Champion(kBusy);
  Records(kBusy);
  EXPECT_EQ(Count(405), 1);
  EXPECT_EQ(Count(401), 2) << "the records are repeated for everyone";
}

// [SECTION] Answers

TEST_F(PaPaSelectSongTest, AnswersOnlyRaiseTheStoredValues) {
  EnterWith({SongRow(1, 1), SongRow(1, 2), SongRow(3, 1)}, 3);
  // The second row has a best of 100 but a top score of 0. The top score can never be below the
  // player's own best, so the item ends with 100 for both.
  Records(0, {Record(1, 1, 3, 1, 500, 800, "rival"), Record(1, 2, 2, 0, 100, 0, "")});
  PaPaSongItem& a = Item(1, 1);
  EXPECT_EQ(a.stars, 3);
  EXPECT_EQ(a.achievement, 1);
  EXPECT_EQ(a.bestScore, 500);
  EXPECT_EQ(a.topScore, 800);
  EXPECT_EQ(a.championOpenId, "rival");
  EXPECT_EQ(Item(1, 2).topScore, 100) << "the best score raises the top score";
  EXPECT_EQ(screen->calls.back(), "RefreshSongItem 12");
  EXPECT_FALSE(screen->recordsRequested);

  // Lower values leave the item; the champion is replaced.
  screen->recordsRequested = true;
  // Every number here is lower than the stored one and is passed over. The champion is not a value
  // that can only rise: the newest answer counts, even when it names nobody.
  Records(0, {Record(1, 1, 2, 0, 300, 700, "")});
  EXPECT_EQ(a.stars, 3);
  EXPECT_EQ(a.achievement, 1);
  EXPECT_EQ(a.bestScore, 500);
  EXPECT_EQ(a.topScore, 800);
  EXPECT_EQ(a.championOpenId, "");
  EXPECT_FALSE(screen->recordsRequested) << "the answer clears the screen's waiting mark";

  // The result of a play, for the started song, whichever row the list
  // chose last: best 900 raises top.
  SelectSongInfo::GetInstance()->SelectPaPaSong(3, 1, GamePlay::kGamePaPa);
  GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 1, StageId::kPaPaMusicInfo));
  PaPaResultResponse played;
  played.flag1 = 4;
  // The score of 900 is above the best of 850 that came with it, and the larger one is stored. It
  // also passes the old top score of 800, which rises to 900, while an achievement of 0 leaves the
  // stored 1.
  played.value1 = 900;
  played.bestValue = 850;
  played.flag2 = 0;
  Deliver(SubMessage(392, played));
  EXPECT_EQ(a.stars, 4);
  EXPECT_EQ(a.achievement, 1);
  EXPECT_EQ(a.bestScore, 900);
  EXPECT_EQ(a.topScore, 900);
  EXPECT_EQ(screen->calls.back(), "RefreshSongItem 11");
  // A score past the signed range is the largest an item holds, never less.
  played.value1 = 0xFFFFFFFFu;
  Deliver(SubMessage(392, played));
  EXPECT_EQ(a.bestScore, INT32_MAX);
}

TEST_F(PaPaSelectSongTest, ARecordOfASongNotInTheListStopsTheRowsAfterIt) {
  EnterWith({SongRow(1, 1), SongRow(2, 1)}, 2);
  // 65537 is song 1 cut to 16 bits: it names no song of the list.
  for (uint32_t stranger : {9u, 65537u, 0x80000001u}) {
    // A new list sets all values back to -1, so the row stored for song 2 in the turn before
    // cannot pass for this turn's.
    SelectSongInfo::GetInstance()->BuildSongList();
    Records(0, {Record(2, 1, 1, 0, 10, 10, ""), Record(stranger, 1, 5, 2, 999, 999, "x"), Record(1, 1, 5, 2, 999, 999, "x")});
    EXPECT_EQ(Item(2, 1).bestScore, 10) << stranger << ": the row before stays";
    EXPECT_EQ(Item(1, 1).bestScore, -1) << stranger << ": the rows after are dropped";
    EXPECT_EQ(Item(1, 1).stars, -1) << stranger;
  }
}

TEST_F(PaPaSelectSongTest, ErrorsOfRecordsAndChampionShowTheirTextOthersNothing) {
  EnterWith({SongRow(1, 1)}, 1);
  screen->calls.clear();
  screen->recordsRequested = true;
  // The codes differ so that each alert can be matched to its answer. Both show the text of their
  // code with a single button.
  Records(7);
  Champion(8);
  const std::string ok = Text(1062);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[] " + ErrorText(7) + " <" + ok + ">",
                                                     "[] " + ErrorText(8) + " <" + ok + ">"}));
  EXPECT_TRUE(screen->recordsRequested) << "an error leaves the waiting mark";

  // A failed play result and a failed champion change are ignored.
  GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 1, StageId::kPaPaMusicInfo));
  PaPaResultResponse played;
  played.result = 5;
  // Song 1 on difficulty 1 is the started play, and 700 would be a first best score. Only the
  // error in `result` keeps it out of the item.
  played.value1 = 700;
  Deliver(SubMessage(392, played));
  PaPaPlayerInfoNotify change;
  change.result = 5;
  change.songId = 1;
  change.difficulty = 1;
  change.kind = 1;
  change.value1 = 1;
  Deliver(SubMessage(414, change));
  EXPECT_EQ(alerts.shown.size(), 2u);
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_EQ(Item(1, 1).bestScore, -1);
  EXPECT_EQ(Item(1, 1).championOpenId, "");
}

TEST_F(PaPaSelectSongTest, TheChampionChangeAndTheRankPageSetTheChampion) {
  EnterWith({SongRow(1, 1), SongRow(2, 3)}, 2);
  screen->calls.clear();
  PaPaPlayerInfoNotify change;
  change.songId = 1;
  change.difficulty = 1;
  // Only kind 1 together with a value of 1 makes the player the champion. The three other pairs
  // each have one of the two wrong and leave the item alone, and the single redraw counted
  // afterwards shows that they do not touch the screen either.
  const struct {
    uint8_t kind;
    uint32_t flag;
    const char* champion;
  } changes[] = {{1, 0, ""}, {1, 2, ""}, {2, 1, ""}, {1, 1, "me-player"}};
  for (const auto& c : changes) {
    change.kind = c.kind;
    change.value1 = c.flag;
    Deliver(SubMessage(414, change));
    EXPECT_EQ(Item(1, 1).championOpenId, c.champion) << int(c.kind) << "/" << c.flag;
  }
  EXPECT_EQ(screen->calls, std::vector<std::string>{"RefreshSongItem 11"});

  // A rank page: only kind 15 with result 0; its first row holds the song.
  FetchRankResponse page;
  // Song 2 and difficulty 3 name the item that is checked, and wM_ushNumber is the number of rows
  // in use. The second row is there to show that only the first one gives the champion.
  page.value2 = 2;
  page.value3 = 3;
  page.wM_ushNumber = 2;
  std::strcpy(page.entries[0].openId, "top-one");
  std::strcpy(page.entries[1].openId, "second");
  page.rankKind = 14;
  Deliver(Message(112, page));
  EXPECT_EQ(Item(2, 3).championOpenId, "");
  page.rankKind = 15;
  page.result = 3;
  Deliver(Message(112, page));
  EXPECT_EQ(Item(2, 3).championOpenId, "");
  page.result = 0;
  Deliver(Message(112, page));
  EXPECT_EQ(Item(2, 3).championOpenId, "top-one");
  // entries[0] still holds "top-one" from before. With a count of 0 it must not be read, and the
  // champion is cleared.
  page.wM_ushNumber = 0;
  Deliver(Message(112, page));
  EXPECT_EQ(Item(2, 3).championOpenId, "") << "a page without rows: nobody";
  EXPECT_EQ(screen->calls.size(), 1u) << "the rank page redraws nothing";

  PaPaBadgeNotify badge;
  badge.count = 4;
  Deliver(SubMessage(411, badge));
  EXPECT_EQ(screen->calls.back(), "SetMessageCount 4");
}

TEST_F(PaPaSelectSongTest, TheChampionAnswerReachesTheScreenOnlyOnStage34) {
  EnterWith({SongRow(1, 1)}, 1);
  screen->calls.clear();
  // An answer without a champion and with rank 0 is passed on like any other, so the screen can
  // change to its empty panels.
  Champion(0, "", "", 0);
  Champion(0, "champ", "Champ", 12);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"SetChampion [] []", "SetSelfRank 0", "SetChampion [champ] [Champ]",
                                                     "SetSelfRank 12"}));
  game->ChangeStage(StageId::kSelectMode);
  screen->calls.clear();
  Champion(0, "late", "Late", 3);
  // The record would raise every value of the item. An answer that comes after leaving is dropped
  // as a whole, so the item keeps its -1 as well.
  Records(0, {Record(1, 1, 5, 0, 1, 1, "")});
  EXPECT_TRUE(screen->calls.empty()) << "answers of 405 and 401 after leaving";
  EXPECT_EQ(Item(1, 1).stars, -1);
}

TEST_F(PaPaSelectSongTest, AnswersBeforeTheScreenExistsChangeNothing) {
  SetTableRows("vireo_papasong_client", {SongRow(1, 1)});
  SelectSongInfo::GetInstance()->BuildSongList();
  // The played result further down names a song that is in the list and was really started. What
  // keeps it out is only that the stage has no screen yet.
  GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 1, StageId::kPaPaMusicInfo));
  game->ChangeStage(StageId::kPaPaSelectSong);  // the first visit: the tutorial
  Records(0, {Record(1, 1, 5, 2, 900, 900, "x")});
  Records(kBusy);
  Champion(kBusy);
  PaPaResultResponse played;
  played.value1 = 900;
  Deliver(SubMessage(392, played));
  // A login normally asks for a rebuild, but with no window there is nothing to rebuild, so
  // `refresh` stays false.
  Deliver(Message(102, LoginResponse{}));
  EXPECT_EQ(Item(1, 1).bestScore, -1);
  EXPECT_EQ(Item(1, 1).championOpenId, "");
  EXPECT_FALSE(stage->refresh);
  EXPECT_EQ(Count(401) + Count(405), 0);
  EXPECT_TRUE(alerts.shown.empty());
}

// [SECTION] The shipped screen

// The shipped layout and its rows, entered through stage 34 with a table of
// the test's.
class PaPaSongScreenTest : public PaPaSelectSongTest {
 protected:
  void SetUp() override {
    PaPaSelectSongTest::SetUp();
    if (IsSkipped()) return;
    // The song page, the message box and the rank list are where this screen's buttons lead. They
    // have to exist before a press can change to them.
    for (int id : {StageId::kPaPaMusicInfo, StageId::kPaPaMsgBox, StageId::kPaPaRank}) AddStage(id);
  }
  // Leaves the stage's window alone, so the stage creates the shipped screen itself. The cast
  // relies on that, and callers check the pointer before they use it. One frame is run so that the
  // rows have their places.
  GamePlay::PaPaSelectSongUIImpl* Open(const std::vector<std::vector<std::string>>& rows) {
    SetTableRows("vireo_papasong_client", rows);
    SeeTutorialOnce();
    game->ChangeStage(StageId::kSelectMode);
    game->ChangeStage(StageId::kPaPaSelectSong);
    auto* shown = static_cast<GamePlay::PaPaSelectSongUIImpl*>(stage->window);
    Frames(1);
    return shown;
  }
  static std::vector<std::vector<std::string>> Songs(int count) {
    std::vector<std::vector<std::string>> rows;
    // The sort key is the id, so the item at index i is song i + 1. The scrolling tests count on
    // this.
    for (int id = 1; id <= count; ++id) rows.push_back(SongRow(id, 1, id));
    return rows;
  }
  // Finds the row by its tag first and then the control by name inside it, since every row has
  // controls of the same names. A missing row or control gives null, which the caller has to
  // check.
  template <class T = MYUI::Control>
  T* Child(GamePlay::PaPaSelectSongUIImpl* shown, int id, int difficulty, const std::string& name) {
    MYUI::Control* row = shown->FindListItem(id, difficulty);
    EXPECT_NE(row, nullptr) << id << "/" << difficulty;
    return row ? MYUI::ControlAs<T>(row->FindControlByName(name)) : nullptr;
  }
  // 0xDEAD is no state that a test expects, so a missing picture fails the comparison as well and
  // is not taken for state 0.
  uint32_t State(GamePlay::PaPaSelectSongUIImpl* shown, int id, int difficulty, const std::string& name) {
    auto* picture = Child<MYUI::MultiPicture>(shown, id, difficulty, name);
    EXPECT_NE(picture, nullptr) << name;
    return picture ? picture->State : 0xDEADu;
  }
  // Scrolls the list so that its last visible row is `last` (rows of 100
  // in a list of 396: five rows after the first visible one).
  void ScrollToLast(GamePlay::PaPaSelectSongUIImpl* shown, int last) {
    // Rows added by the last scroll have no place until the list is laid out, and without this the
    // scroll would stop at the old end. For `last` 6 the list goes to (6 - 5) * 100 = 100. The
    // assertion at the end makes sure that the list really stands there.
    shown->lstSong->Layout();
    shown->lstSong->ScrollToY((last - 5) * 100);
    int32_t first = -1, seen = -1;
    shown->lstSong->GetVisibleRange(first, seen);
    ASSERT_EQ(seen, last);
  }
  bool IsPending(const MYUI::Control* picture) const {
    for (const GamePlay::PicDownload& p : GamePlay::PlayerDataHelper::GetInstance()->Pending())
      if (p.GetControl() == picture) return true;
    return false;
  }
};

TEST_F(PaPaSongScreenTest, ListsTenRowsAtFirstAndTenMoreNearTheEnd) {
  auto* shown = Open(Songs(23));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetListedCount(), 10);
  EXPECT_EQ(shown->lstSong->Items[9]->UserValue, 101) << "rows in list order, tagged id x 10 + difficulty";

  // With 10 rows listed, reaching row 6 adds the next ten. Reaching row 16 of 20 adds only three,
  // since the song list ends at 23.
  ScrollToLast(shown, 6);
  EXPECT_EQ(shown->GetListedCount(), 20);
  ScrollToLast(shown, 16);
  EXPECT_EQ(shown->GetListedCount(), 23);
  EXPECT_EQ(shown->lstSong->Items[22]->UserValue, 231);
  ScrollToLast(shown, 22);
  EXPECT_EQ(shown->GetListedCount(), 23) << "never past the song list";

  // Scrolling back (a value of 0 or less) neither appends nor asks.
  sent.clear();
  shown->lstSong->ScrollToY(0);
  EXPECT_EQ(shown->GetListedCount(), 23);
  EXPECT_EQ(Count(401), 0);

  // A second show re-queues pictures and redraws rows, nothing more.
  shown->btnBack->SetText(L"changed");
  game->ChangeStage(StageId::kSelectMode);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_EQ(shown->GetListedCount(), 23);
  EXPECT_EQ(shown->btnBack->GetTextA(), "changed") << "captions are set on the first show only";
}

TEST_F(PaPaSongScreenTest, ResultsAreAskedOnceWhenTheFirstIncompleteRowComesNear) {
  auto* shown = Open(Songs(23));
  ASSERT_NE(shown, nullptr);
  // Items 0 to 11 get complete results, so the first incomplete one has index 12. That is outside
  // the first ten rows and becomes listed only with the second page.
  for (int i = 0; i < 12; ++i) {
    PaPaSongItem& item = SelectSongInfo::GetInstance()->songList[i];
    item.stars = item.achievement = item.bestScore = 0;
  }
  ScrollToLast(shown, 6);  // lists rows 10 to 19; item 12 still far
  ASSERT_EQ(shown->GetListedCount(), 20);
  sent.clear();
  ScrollToLast(shown, 6);
  // The request waits until the last visible row is at most four rows before the incomplete one:
  // 12 - 4 = 8. Row 7 is still one too early.
  ScrollToLast(shown, 7);
  EXPECT_EQ(Count(401), 0);
  EXPECT_FALSE(shown->recordsRequested);
  ScrollToLast(shown, 8);
  ASSERT_EQ(Count(401), 1);
  EXPECT_EQ(sent.back().pairs.front(), (std::pair<uint32_t, uint8_t>{13, 1})) << "item 12 is song 13";
  EXPECT_TRUE(shown->recordsRequested);
  ScrollToLast(shown, 9);
  ScrollToLast(shown, 10);
  EXPECT_EQ(Count(401), 1) << "no second request before the answer";
  // This answer brings no rows, so item 12 is still incomplete. It only clears the waiting mark,
  // and that is enough for the next scroll to ask again.
  Records(0);
  EXPECT_FALSE(shown->recordsRequested);
  ScrollToLast(shown, 11);
  EXPECT_EQ(Count(401), 2);

  // Not connected nothing goes out, so nothing waits for an answer.
  Records(0);
  SetConnected(false);
  ScrollToLast(shown, 12);
  EXPECT_EQ(Count(401), 2);
  EXPECT_FALSE(shown->recordsRequested);

  // With every listed item complete nothing is asked.
  SetConnected(true);
  // Sets every item's results to zero, which counts as having them. The connection is back, so the
  // missing request can only come from there being nothing to ask for.
  for (PaPaSongItem& item : SelectSongInfo::GetInstance()->songList) item.stars = item.achievement = item.bestScore = 0;
  ScrollToLast(shown, 13);
  EXPECT_EQ(Count(401), 2);
}

TEST_F(PaPaSongScreenTest, ARowSelectsItsSongAndShowsItsResults) {
  // Song 123 first (key 1); a song of each difficulty after it.
  auto* shown = Open({SongRow(123, 2, 1), SongRow(5, 1, 2), SongRow(5, 3, 3), SongRow(6, 0, 4), SongRow(6, 4, 5)});
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetListedCount(), 5);

  // Difficulty words and colours; other difficulties: no word, state clamped.
  const struct {
    int id, difficulty;
    std::string word;
    uint32_t colour;
    uint32_t state;
  } words[] = {{5, 1, Text(68), 0xFF78EC1Bu, 0},
               {123, 2, Text(69), 0xFFFFD200u, 1},
               {5, 3, Text(70), 0xFFF00022u, 2},
               {6, 0, "", 0xFFFFFFFFu, 0},
               {6, 4, "", 0xFFFFFFFFu, 2}};
  for (const auto& w : words) {
    auto* label = Child<MYUI::Label>(shown, w.id, w.difficulty, "lblDifficulty");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTextA(), w.word) << w.difficulty;
    EXPECT_EQ(label->BackTextDetail.textColor, w.colour) << w.difficulty;
    EXPECT_EQ(State(shown, w.id, w.difficulty, "mpicDifficultyBG"), w.state) << w.difficulty;
  }
  EXPECT_EQ(State(shown, 123, 2, "mpicLevel"), 0u) << "level 1";

  // Stars and achievement from the results answer.
  Records(0, {Record(123, 2, 3, 0, 500, 600, ""), Record(5, 1, 9, 7, 100, 100, "rival")});
  EXPECT_TRUE(Child(shown, 123, 2, "pnlEvaluation")->Visible);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(State(shown, 123, 2, "mpicStar" + std::to_string(i)), i < 3 ? 0u : 1u) << i;
  EXPECT_EQ(State(shown, 123, 2, "mpicAchievement"), 0u);
  EXPECT_FALSE(Child(shown, 123, 2, "pnlChampion")->Visible);
  // 9 stars and achievement 7: every star lit, the last achievement frame.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(State(shown, 5, 1, "mpicStar" + std::to_string(i)), 0u) << i;
  EXPECT_EQ(State(shown, 5, 1, "mpicAchievement"), 2u);
  EXPECT_FALSE(Child(shown, 5, 1, "pnlEvaluation")->Visible) << "an achievement hides the stars";
  EXPECT_TRUE(Child(shown, 5, 1, "pnlChampion")->Visible);
  // Raises the achievement of song 123 from 0 to 1, and its stars disappear although their number
  // has not changed.
  Records(0, {Record(123, 2, 3, 1, 500, 600, "")});
  EXPECT_FALSE(Child(shown, 123, 2, "pnlEvaluation")->Visible);

  // The tag picks the song: 1232 is song 123, difficulty 2.
  Frames(1);
  ClearRecords();
  // Every row has a button of this name. Song 123 has the lowest sort key and stands first, and
  // the song chosen below shows that the press was taken by its row.
  ASSERT_TRUE(Press("btnSelection"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo);
  EXPECT_EQ(SelectSongInfo::GetInstance()->songId, 123);
  EXPECT_EQ(SelectSongInfo::GetInstance()->difficulty, 2);
  EXPECT_EQ(SelectSongInfo::GetInstance()->source, GamePlay::kGamePaPa);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

TEST_F(PaPaSongScreenTest, TheDownloadMarkShowsWhileTheMusicIsMissing) {
  std::vector<std::string> unsafe = SongRow(9, 1, 3);
  // This name would lead out of the song's own folder to another song's files. It must neither
  // start a download nor be looked up on the disk.
  unsafe[5] = "../song1";
  auto* shown = Open({SongRow(1, 1, 1), SongRow(2, 1, 2), unsafe});
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(Child(shown, 1, 1, "picDownloadIcon")->Visible);
  EXPECT_TRUE(IsPending(Child(shown, 1, 1, "picSongCoverThumb"))) << "the cover waits for its download";
  {
    // The mark keeps off the song's title along the cover's foot (its
    // bottom 28%).
    const MYUI::Control* mark = Child(shown, 1, 1, "picDownloadIcon");
    const MYUI::Control* cover = Child(shown, 1, 1, "picSongCoverThumb");
    EXPECT_LE(mark->Position.y + mark->CurrentSize.height, cover->Position.y + cover->CurrentSize.height * 72 / 100);
  }
  // A resource name that is no single path component: no cover, no mark.
  EXPECT_FALSE(Child(shown, 9, 1, "picDownloadIcon")->Visible);
  EXPECT_FALSE(IsPending(Child(shown, 9, 1, "picSongCoverThumb")));

  const std::string folder = GamePlay::PaPaGaming::SongFolderPath("song1");
  ASSERT_TRUE(lb::MakeDirs(folder));
  // The content does not matter, only that the file is there. The folder path already ends in a
  // separator, and the stream closes the file at the end of the statement, before the list is
  // shown again.
  std::ofstream(folder + "song1.mp3") << "mp3";
  game->ChangeStage(StageId::kSelectMode);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(Child(shown, 1, 1, "picDownloadIcon")->Visible);
  EXPECT_TRUE(Child(shown, 2, 1, "picDownloadIcon")->Visible);
  EXPECT_FALSE(Child(shown, 9, 1, "picDownloadIcon")->Visible);
}

TEST_F(PaPaSongScreenTest, ARebuiltListKeepsItsRowsFoundByTag) {
  auto* shown = Open({SongRow(1, 1, 1), SongRow(2, 1, 2)});
  ASSERT_NE(shown, nullptr);
  // Kept to show that the rebuild goes on using the very same control and does not merely make one
  // that looks alike.
  MYUI::Control* first = shown->lstSong->Items[0];
  // A login and a table in the other order: the rows stay where they are.
  SetTableRows("vireo_papasong_client", {SongRow(1, 1, 2), SongRow(2, 1, 1)});
  game->ChangeStage(StageId::kSelectMode);
  Deliver(Message(102, LoginResponse{}));
  game->ChangeStage(StageId::kPaPaSelectSong);
  // The song list now starts with song 2 while the first row still belongs to song 1. Index and
  // row no longer agree, so an answer has to find its row by the tag and never by the item's
  // place.
  EXPECT_EQ(SelectSongInfo::GetInstance()->songList[0].row->id, 2);
  ASSERT_EQ(shown->GetListedCount(), 2);
  EXPECT_EQ(shown->lstSong->Items[0], first);
  EXPECT_EQ(first->UserValue, 11);
  Records(0, {Record(1, 1, 2, 0, 1, 1, "")});
  EXPECT_TRUE(first->FindControlByName("pnlEvaluation")->Visible) << "song 1's row, wherever the item is";
  EXPECT_EQ(shown->FindListItem(3, 1), nullptr);
}

TEST_F(PaPaSongScreenTest, ThePanelsButtonsAndBadge) {
  auto* shown = Open({SongRow(1, 1)});
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Visible);
  EXPECT_TRUE(shown->btnRank->Visible);
  EXPECT_EQ(shown->btnRank->GetTextA(), Text(616));
  EXPECT_EQ(shown->btnBack->GetTextA(), Text(160));
  EXPECT_EQ(shown->lblSelfRankDecription->GetTextA(), Text(617));
  EXPECT_TRUE(shown->picEffBG->Visible);
  EXPECT_EQ(Count(405), 1);
  // No champion and rank 0 bring up the two empty panels. The next answer has both and has to
  // switch each pair of panels over, so that the two of a pair are never visible together.
  Champion(0, "", "", 0);
  EXPECT_TRUE(shown->pnlNoChampion->Visible);
  EXPECT_FALSE(shown->pnlHaveChampion->Visible);
  EXPECT_TRUE(shown->lblNoRankTips->Visible);
  EXPECT_FALSE(shown->pnlHaveRank->Visible);
  EXPECT_EQ(shown->lblNoChampionTips->GetTextA(), Text(618));
  Champion(0, "friend-mira", "Mira", 17);
  EXPECT_FALSE(shown->pnlNoChampion->Visible);
  EXPECT_TRUE(shown->pnlHaveChampion->Visible);
  EXPECT_EQ(shown->lblChampionName->GetTextA(), "Mira");
  EXPECT_EQ(shown->picChampionProfile->UserString, "friend-mira");
  EXPECT_TRUE(shown->pnlHaveRank->Visible);
  EXPECT_EQ(shown->lblSelfRank->GetTextA(), "17");

  // The badge: shown with its count, capped, hidden at 0 or less.
  const struct {
    int32_t count;
    bool shown;
    std::string text;
  } badges[] = {{3, true, "3"}, {0, false, ""}, {65535, true, "99"}, {-4, false, ""}};
  for (const auto& b : badges) {
    shown->SetMessageCount(b.count);
    EXPECT_EQ(shown->btnMessageBoxNum->Visible, b.shown) << b.count;
    if (b.shown) {
      EXPECT_EQ(shown->btnMessageBoxNum->GetTextA(), b.text) << b.count;
    }
  }

  const struct {
    const char* button;
    int stage;
    int sound;
  } buttons[] = {{"btnRank", StageId::kPaPaRank, 2}, {"btnMessageBox", StageId::kPaPaMsgBox, 2},
                 {"btnBack", StageId::kSelectMode, 3}};
  for (const auto& b : buttons) {
    // The badge is set again before each press. After the message box button it has to be gone,
    // which proves that the press cleared it and that it was not empty already.
    shown->SetMessageCount(5);
    Frames(1);
    ClearRecords();
    ASSERT_TRUE(Press(b.button)) << b.button;
    EXPECT_EQ(game->GetCurrentStageId(), b.stage) << b.button;
    EXPECT_EQ(Sounds(), std::vector<int>{b.sound}) << b.button;
    EXPECT_FALSE(shown->Visible);
    if (b.stage == StageId::kPaPaMsgBox) {
      EXPECT_FALSE(shown->btnMessageBoxNum->Visible) << "the list clears the badge";
    }
    game->ChangeStage(StageId::kPaPaSelectSong);
    Frames(1);
  }

  // A guest has no rank button.
  game->ChangeStage(StageId::kSelectMode);
  game->loginPlatform = GamePlay::kPlatformGuest;
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(shown->btnRank->Visible);
  // Press reports false for a button that is not visible, so a guest has no way to the ranks from
  // here.
  EXPECT_FALSE(Press("btnRank"));
}

TEST_F(PaPaSongScreenTest, TheCountToldAfterTheLoginSurvivesTheRefresh) {
  SetTableRows("vireo_papasong_client", {SongRow(1, 1)});
  // The login comes first and the count after it, both before there is a screen. The stage has to
  // hold the count itself, and the rebuild on the first entry must not set it back to 0.
  Deliver(Message(102, LoginResponse{}));
  PaPaBadgeNotify badge;
  badge.count = 3;
  Deliver(SubMessage(411, badge));  // before any screen
  auto* shown = Open({SongRow(1, 1)});
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->btnMessageBoxNum->Visible);
  EXPECT_EQ(shown->btnMessageBoxNum->GetTextA(), "3");

  // Opened and cleared, the badge stays cleared; a new login with no count
  // shows none.
  ASSERT_TRUE(Press("btnMessageBox"));
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPaPaMsgBox);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(shown->btnMessageBoxNum->Visible);
  game->ChangeStage(StageId::kSelectMode);
  // The login drops the count of the previous one, and no new badge message follows. The badge
  // therefore stays hidden after this entry.
  Deliver(Message(102, LoginResponse{}));
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(shown->btnMessageBoxNum->Visible);
}

// A layout from an update may lack any control: every operation copes.
TEST_F(PaPaSongScreenTest, AWindowWithoutControlsTakesEveryOperation) {
  SetTableRows("vireo_papasong_client", {SongRow(1, 1)});
  SelectSongInfo::GetInstance()->BuildSongList();
  // Gives the item a champion, so that redrawing it also reaches the code for the champion's panel
  // and picture.
  SelectSongInfo::GetInstance()->songList[0].championOpenId = "someone";
  // Made without loading a layout, so none of its controls are there. Each call below has to check
  // for that itself. There is little to compare at the end, as the point is that every call
  // returns.
  GamePlay::PaPaSelectSongUIImpl bare;
  bare.Show();
  bare.Refresh();
  bare.SetMessageCount(4);
  bare.SetChampion("champ", "Champ");
  bare.SetSelfRank(3);
  bare.RefreshSongItem(SelectSongInfo::GetInstance()->songList[0]);
  MYUI::UIEventArgs args;
  args.Sender = &bare;
  // A value above 0 is a scroll towards the end of the list, the direction that looks for more
  // rows and missing results. A value of 0 or less would return early and test nothing.
  args.Value = 10;
  bare.OnTouchUp(&args);
  bare.OnClick(&args);
  bare.OnScrollY(&args);
  bare.Hide();
  EXPECT_EQ(bare.GetListedCount(), 0);
  EXPECT_EQ(bare.FindListItem(1, 1), nullptr);
}

// The one test here that sets no table rows, so the song list comes from the shipped table 17 and
// a change to that table can alter what it expects.
TEST_F(PaPaSongScreenTest, TheShippedTableDrawn) {
  SeeTutorialOnce();
  game->ChangeStage(StageId::kSelectMode);
  game->ChangeStage(StageId::kPaPaSelectSong);
  auto* shown = static_cast<GamePlay::PaPaSelectSongUIImpl*>(stage->window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetListedCount(), 10) << "the shipped list has a second page";
  EXPECT_EQ(shown->lstSong->Items[0]->UserValue, 11) << "First Light, easy, leads";
  Champion(0, "friend-mira", "Mira", 17);
  // Three different rows for the picture: stars with a champion, a single star with nobody, and an
  // achievement of 2, which takes the place of the stars.
  Records(0, {Record(1, 1, 3, 0, 412000, 655000, "friend-mira"), Record(1, 2, 1, 0, 203500, 420000, ""),
              Record(2, 1, 5, 2, 690000, 690000, "road-tester")});
  shown->SetMessageCount(3);
  Frames(2);
  SaveScreen("papa_select_song");
  // The two points belong to the shipped layout and have to move along with it. The tolerance of
  // 30 leaves room for blending at the place that is read.
  EXPECT_TRUE(lbtest::Near(PixelAt(400, 70), 0x152238, 30)) << "the band across the top";
  EXPECT_TRUE(lbtest::Near(PixelAt(700, 280), 0x161b22, 30)) << "the first row's back";
  const auto* name = Child<MYUI::Label>(shown, 1, 1, "lblSongName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetTextA(), "First Light");
}

}  // namespace
