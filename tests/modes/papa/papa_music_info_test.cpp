// The PaPa song information screen and stage 38 through the shipped layout:
// the song's texts, the top three and the rank answers it must refuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/rank_open_context.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

namespace PaPaGaming = GamePlay::PaPaGaming;
using GamePlay::PaPaMusicInfoImpl;
using GamePlay::PaPaMusicInfoStage;
using GamePlay::PaPaGaming::SelectSongInfo;
namespace StageId = GamePlay::StageId;

TEST(PaPaSongTimeTest, MinutesAndTwoDigitSeconds) {
  const struct {
    int32_t seconds;
    const char* shown;
  } cases[] = {{125, "2:05"}, {600, "10:00"}, {59, "0:59"}, {0, "0:00"}, {-5, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(PaPaMusicInfoImpl::FormatSongTime(c.seconds), c.shown) << c.seconds;
}

std::vector<std::string> Row(int id, int difficulty, int level, int seconds, const std::string& res) {
  return {std::to_string(id), "0", "Song " + std::to_string(id), std::to_string(difficulty), std::to_string(level),
          res, "Singer", "", std::to_string(seconds), "", "", "", "note", "0", "0", "0", "0", "0", "0", "0"};
}

class PaPaMusicInfoTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kPaPaSelectSong, StageId::kPaPaLoading, StageId::kRank}) AddStage(id);
    stage = AddRealStage<PaPaMusicInfoStage>();
    SetConnected(true);
    queuedBefore = GamePlay::MessageManager::GetInstance()->QueuedRequests().size();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kPaPaSelectSong);
      SelectSongInfo::GetInstance()->songList.clear();
    }
    lbtest::SongScreensTest::TearDown();
  }
  PaPaMusicInfoImpl* Enter(int id, int difficulty) {
    SetTableRows("vireo_papasong_client", {Row(7, 2, 4, 125, "song7"), Row(8, 3, 9, 600, "song8")});
    SelectSongInfo* selection = SelectSongInfo::GetInstance();
    selection->BuildSongList();
    selection->SelectPaPaSong(id, difficulty, SelectSongInfo::kSourcePaPa);
    game->ChangeStage(StageId::kPaPaSelectSong);
    game->ChangeStage(PaPaMusicInfoStage::kStageId);
    Frames(1);
    return stage->GetWindow();
  }
  static std::string Text(MYUI::Label* label) { return label ? label->GetTextA() : "<none>"; }
  // Frames of `ms` each through the stage, as the frame loop runs them.
  void Step(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      stage->Update(ms);
      GameFrame();
    }
  }
  // The rank requests queued since the test began: (song id, difficulty,
  // kind, first, count). The send queue outlives a test.
  std::vector<std::vector<int>> RankRequests() const {
    std::vector<std::vector<int>> out;
    const std::vector<MessageRecord> queued = GamePlay::MessageManager::GetInstance()->QueuedRequests();
    for (size_t i = queuedBefore; i < queued.size(); ++i)
      if (const MessageRecord& r = queued[i]; r.KeyId() == MsgId::kFetchRankRequest)
      if (r.KeyId() == MsgId::kFetchRankRequest)
        if (const auto* b = r.Body<FetchRankRequest>())
          out.push_back({b->songId, b->levelKey, b->rankKind, b->firstIndex, b->count});
    return out;
  }
  void WriteTitle(const std::string& res, const std::string& bytes) {
    data_.Write("Library/Caches/res/song/" + res + "/" + res + "_title_ipad.png", bytes);
  }
  void WriteCover(const std::string& res) {
    data_.Write("Library/Caches/res/song/" + res + "/" + res + ".png", ServerSongPicture("first_light/first_light.jpg"));
  }
  PaPaGaming::PaPaSongItem* Item(int id, int difficulty) {
    for (auto& item : SelectSongInfo::GetInstance()->songList)
      if (item.row && item.row->id == id && item.row->difficulty == difficulty) return &item;
    return nullptr;
  }

  PaPaMusicInfoStage* stage = nullptr;
  size_t queuedBefore = 0;
};

// Back from a step of a play (its loading, the play, its game over or its
// result) the screen shows the song that was played, whichever screen
// started it, and the list's choice follows; from elsewhere, the choice.
TEST_F(PaPaMusicInfoTest, BackFromAPlayItShowsThePlayedSong) {
  for (int id : {StageId::kPaPaGame, StageId::kPaPaGameOver, StageId::kPaPaSummarize}) AddStage(id);
  GamePlay::SetSongSelectionView(SelectSongInfo::GetInstance());
  const struct {
    int from;
    int32_t shown;
  } cases[] = {{StageId::kPaPaLoading, 8},    {StageId::kPaPaGame, 8}, {StageId::kPaPaGameOver, 8},
               {StageId::kPaPaSummarize, 8}, {StageId::kRank, 7}};
  for (const auto& c : cases) {
    PaPaMusicInfoImpl* w = Enter(7, 2);
    ASSERT_NE(w, nullptr);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(8, 3, StageId::kRank));
    game->ChangeStage(c.from);
    game->ChangeStage(PaPaMusicInfoStage::kStageId);
    Frames(1);
    ASSERT_NE(stage->SongRow(), nullptr) << c.from;
    EXPECT_EQ(stage->SongRow()->id, c.shown) << c.from;
    EXPECT_TRUE(Text(w->LabelSongTime).ends_with(c.shown == 8 ? "10:00" : "2:05")) << Text(w->LabelSongTime);
    EXPECT_EQ(SelectSongInfo::GetInstance()->songId, c.shown) << c.from;
  }
  GamePlay::ForgetStartedPlay();
  GamePlay::SetSongSelectionView(nullptr);
}

TEST_F(PaPaMusicInfoTest, TopThreeTakesOnlyTheSongsOwnAnswer) {
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->LabelSongTime).substr(Text(w->LabelSongTime).size() - 4), "2:05");
  FetchRankResponse answer;
  answer.rankKind = 15;
  answer.value2 = 7;
  answer.value3 = 2;
  answer.wM_ushNumber = 2;
  std::strcpy(answer.entries[0].openId, "first");
  std::strcpy(answer.entries[0].nickName, "Ada");
  answer.entries[0].score = 1500000;
  std::strcpy(answer.entries[1].openId, "second");
  std::strcpy(answer.entries[1].nickName, "Averyveryverylongnicknamethatgoeson");
  outsideTexts_.push_back(L"Averyveryverylongnicknamethatgoeson");
  answer.entries[1].score = 800;

  // Another kind, song, level or a refusal: nothing changes.
  for (auto change : {+[](FetchRankResponse& a) { a.rankKind = 14; }, +[](FetchRankResponse& a) { a.value2 = 8; },
                      +[](FetchRankResponse& a) { a.value3 = 3; }, +[](FetchRankResponse& a) { a.result = 1; }}) {
    FetchRankResponse other = answer;
    change(other);
    Deliver(Message(112, other));
    EXPECT_FALSE(w->LabelRank1->Visible);
  }
  Deliver(Message(112, answer));
  UserInfoNotify me;
  std::snprintf(me.text2, sizeof me.text2, "%s", "Kai");
  GamePlay::MessageManager::GetInstance()->SetUserInfo(me);
  w->SetRankRow(3, "", "", 4321);
  GamePlay::MessageManager::GetInstance()->SetUserInfo(UserInfoNotify{});
  Frames(1);
  SaveScreen("papa_music_info");
  EXPECT_TRUE(w->LabelRank1->Visible);
  EXPECT_EQ(Text(w->LabelRank1), "999999");
  EXPECT_EQ(Text(w->LabelRank2), "800");
  EXPECT_FALSE(w->LabelRank3->Visible);
  // Each ranked row names its place and its player; an empty row neither.
  const auto label = [w](const char* name) { return MYUI::ControlAs<MYUI::Label>(w->FindControlByName(name)); };
  EXPECT_EQ(Text(label("lblRankNo1")), "1");
  EXPECT_EQ(Text(label("lblRankName1")), "Ada");
  EXPECT_EQ(Text(label("lblRankNo2")), "2");
  const std::string cut = Text(label("lblRankName2"));
  EXPECT_EQ(cut.substr(cut.size() - 3), "...") << "a long name is cut to its room";
  EXPECT_FALSE(label("lblRankNo3")->Visible || label("lblRankName3")->Visible);
  // The own row names the player and is lit apart from the others.
  EXPECT_EQ(Text(label("lblSelfName")), "Kai");
  EXPECT_TRUE(w->FindControlByName("picSelfRowBack")->Visible);
  EXPECT_TRUE(DrawnApart(w, {"lblRankNo1", "PicRank1", "lblRankName1", "LabelRank1"}));
  EXPECT_TRUE(DrawnApart(w, {"PicSelfRank", "lblSelfName", "LabelSelfRank"}));

  // The rows stand inside their panel, the own one clear of its bottom edge;
  // the more-ranks button carries its one caption.
  EXPECT_TRUE(DrawnApart(w, {"LabelRank1", "LabelRank2", "LabelSelfRank", "LabelMoreRank"}));
  const MYUI::Point panel = w->Picture22->GetScreenPosition();
  const int panelBottom = panel.y + w->Picture22->CurrentSize.height;
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(w->PicSelfRank), static_cast<MYUI::Control*>(w->LabelSelfRank)})
    EXPECT_LE(c->GetScreenPosition().y + c->CurrentSize.height, panelBottom - 12) << c->name;
  EXPECT_GE(w->PicRank1->GetScreenPosition().y, panel.y + 12);
  const MYUI::Point button = w->BtnMoreRank->GetScreenPosition(), caption = w->LabelMoreRank->GetScreenPosition();
  EXPECT_TRUE(caption.x >= button.x && caption.y >= button.y &&
              caption.x + w->LabelMoreRank->CurrentSize.width <= button.x + w->BtnMoreRank->CurrentSize.width &&
              caption.y + w->LabelMoreRank->CurrentSize.height <= button.y + w->BtnMoreRank->CurrentSize.height)
      << "the caption lies on its button";
  const int captionRight = caption.x + w->LabelMoreRank->CurrentSize.width;
  EXPECT_LT(InkInside(captionRight + 4, caption.y, captionRight + 200, caption.y + 48), 30)
      << "nothing written beside the button";

  // A lying count reads no more than three rows; a score past the signed
  // range is hidden, not shown negative.
  answer.wM_ushNumber = 4000;
  answer.entries[1].score = 0x80000000u;
  Deliver(Message(112, answer));
  EXPECT_FALSE(w->LabelRank2->Visible);
}

TEST_F(PaPaMusicInfoTest, SelectionNamingNoRowShowsNothingToPress) {
  PaPaMusicInfoImpl* w = Enter(99, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ShownRow(), nullptr);
  EXPECT_FALSE(w->BtnStart->CanPress);
  EXPECT_FALSE(w->BtnMoreRank->CanPress);
  EXPECT_EQ(Text(w->LabelSongName), "");
}


// A start spends one energy and flies from that unit; a cover that cannot be
// fetched ends the start and gives the energy back, while a failed title
// picture leaves the player on the page.
TEST_F(PaPaMusicInfoTest, AFailedCoverGivesTheSpentEnergyBack) {
  links.energyCharged = true;
  links.energy = 3;
  links.energySpent = false;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(w->Flight().fromX, 491);
  EXPECT_EQ(links.energy, 2);
  EXPECT_TRUE(links.energySpent);
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);

  stage->OnError("song7_title_ipad.png");
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);

  stage->OnError("song7.png");
  EXPECT_EQ(links.energy, 3);
  EXPECT_FALSE(links.energySpent);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
}


TEST_F(PaPaMusicInfoTest, EvaluationShowsOneMarkAndLitStars) {
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  const struct {
    int32_t achievement, stars;
    bool combo, perfect;
    uint32_t lit;
  } cases[] = {{2, 5, false, true, 5}, {1, 3, true, false, 3}, {0, 0, false, false, 0}, {7, -1, false, false, 0}};
  for (const auto& c : cases) {
    w->SetEvaluation(c.achievement, c.stars);
    EXPECT_EQ(w->PicAllCombo->Visible, c.combo) << c.achievement;
    EXPECT_EQ(w->PicAllPerfect->Visible, c.perfect) << c.achievement;
    MYUI::MultiPicture* stars[] = {w->PicStars1, w->PicStars2, w->PicStars3, w->PicStars4, w->PicStars5};
    uint32_t lit = 0;
    for (auto* s : stars) lit += s->State;
    EXPECT_EQ(lit, c.lit) << c.achievement;
  }
}

// After a start every touch is ignored for three seconds, the more-ranks
// button included; a song without a top score answers with an alert.
TEST_F(PaPaMusicInfoTest, StartLocksTouchesAndMoreRanksNeedsATopScore) {
  links.energyCharged = true;
  links.energy = 7;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(w->Flight().fromX, 575);
  EXPECT_TRUE(w->IsStartLocked());
  const size_t alertsBefore = alerts.shown.size();
  Press("BtnMoreRank");
  EXPECT_EQ(alerts.shown.size(), alertsBefore);
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);
}

TEST_F(PaPaMusicInfoTest, NoEnergyAsksToBuyAndChangesNothing) {
  links.energyCharged = true;
  links.energy = 0;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(links.energy, 0);
  EXPECT_FALSE(w->IsStartLocked());
  EXPECT_FALSE(w->Flight().IsFlying());
  EXPECT_FALSE(alerts.shown.empty());
}

// Entry shows the selected row and asks for its top three; every entry
// asks again.
TEST_F(PaPaMusicInfoTest, EntryShowsTheRowAndAsksForItsRanksEachTime) {
  PaPaMusicInfoImpl* w = Enter(8, 3);
  ASSERT_NE(w, nullptr);
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(Text(w->LabelSongName), "Song 8");
  EXPECT_EQ(Text(w->LabelSingerName), "Singer");
  EXPECT_EQ(Text(w->LabelSongTime), config->GetTableText(TextId::kLength) + "  10:00");
  EXPECT_EQ(w->LabelDiff->Text, config->GetTableTextW(TextId::kHardTab));
  EXPECT_EQ(w->PicLevel->State, 8u);
  EXPECT_TRUE(w->BtnStart->CanPress);
  EXPECT_EQ(RankRequests(), (std::vector<std::vector<int>>{{8, 3, 15, 0, 25}}));

  game->ChangeStage(StageId::kRank);
  SelectSongInfo::GetInstance()->SelectPaPaSong(7, 2, SelectSongInfo::kSourcePaPa);
  game->ChangeStage(PaPaMusicInfoStage::kStageId);
  Frames(1);
  EXPECT_EQ(Text(w->LabelSongName), "Song 7");
  EXPECT_EQ(w->LabelDiff->Text, config->GetTableTextW(TextId::kNormalTab));
  EXPECT_EQ(w->PicLevel->State, 3u);
  EXPECT_EQ(RankRequests(), (std::vector<std::vector<int>>{{8, 3, 15, 0, 25}, {7, 2, 15, 0, 25}}));
}

// The title picture: shown from the cache (a JPEG under its ".png" name is
// decoded by content), else asked for once; a file that is no picture
// shows nothing.
TEST_F(PaPaMusicInfoTest, TitlePictureFromTheCacheOrAskedOnce) {
  auto* manager = GamePlay::DownloadManager::GetInstance();
  PaPaMusicInfoImpl* w = Enter(8, 3);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Picture27->Visible);
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "the title picture is asked for";
  Step(16, 3);
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "once";

  WriteTitle("song8", "not a picture at all");
  stage->OnFinish("song8_title_ipad.png");
  EXPECT_FALSE(w->Picture27->Visible) << "no picture in the file";

  WriteTitle("song8", ServerSongPicture("first_light/first_light_title_ipad.jpg"));
  stage->OnFinish("song8_title_ipad.png");
  EXPECT_TRUE(w->Picture27->Visible);
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);

  manager->ResetForTesting();
  manager->SetPlatformForTesting(&downloads);
  game->ChangeStage(StageId::kPaPaSelectSong);
  EXPECT_FALSE(w->Picture27->Visible) << "hidden on leaving";
  game->ChangeStage(PaPaMusicInfoStage::kStageId);
  Frames(1);
  EXPECT_TRUE(w->Picture27->Visible) << "cached";
  EXPECT_EQ(manager->QueuedCount(1), 0u);
}

// With 60 ms frames the unit shows on the first frame with the start
// sound, lands on the frame crossing below 300 ms, and the screen is ready
// on the frame at or below 0.
TEST_F(PaPaMusicInfoTest, TheFlightOnTheScreen) {
  links.energyCharged = true;
  links.energy = 3;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  ClearRecords();
  Step(60);
  ASSERT_NE(w->EnergyBoard(), nullptr);
  EXPECT_TRUE(w->EnergyBoard()->IsVisible());
  EXPECT_EQ(Sounds(), (std::vector<int>{8}));
  Step(60, 10);  // 340 ms left
  EXPECT_FALSE(w->picStartSfx->Visible);
  Step(60);  // 280
  EXPECT_TRUE(w->picStartSfx->Visible);
  EXPECT_FALSE(w->EnergyBoard()->IsVisible());
  EXPECT_EQ(Sounds(), (std::vector<int>{8, 5}));
  Step(60, 4);  // 40
  EXPECT_FALSE(w->IsReadyToStart());
  EXPECT_FALSE(stage->IsCoverRequested());
  Step(60);
  EXPECT_TRUE(w->IsReadyToStart());
  EXPECT_TRUE(w->IsStartLocked()) << "the lock outlasts the flight";
}

// Ready at once where plays cost nothing: one cover download on the next
// frame even with the cover on disk, then the loading stage.
TEST_F(PaPaMusicInfoTest, ReadyFetchesTheCoverOnceThenLoads) {
  links.energyCharged = false;
  WriteCover("song7");
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  game->playMode = GamePlay::kPlayNormal;
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_TRUE(w->IsReadyToStart());
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  Step(16, 3);
  EXPECT_TRUE(stage->IsCoverRequested());
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId) << "the file there is not enough";
  EXPECT_EQ(manager->QueuedCount(1), 2u) << "the title picture, then the cover once";
  manager->Update();
  manager->OnFinished("song7_title_ipad.png");
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);
  manager->Update();
  manager->Update();
  const std::string base = GamePlay::GameConfig::GetInstance()->GetSongResUrl();
  EXPECT_EQ(downloads.log.back(), "start res/song/song7/song7.png " + base + "song/song7/song7.jpg");
  stage->OnFinish("song7.png");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
}

// A cover whose file cannot be written still plays (without it); a return
// to the game while ready forgets the start, but not during the flight.
TEST_F(PaPaMusicInfoTest, CoverFileErrorPlaysAndAReturnWhileReadyForgetsTheStart) {
  links.energyCharged = false;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  Step(16);
  ASSERT_TRUE(stage->IsCoverRequested());
  stage->OnEvent(GameEvent::kAppActive);
  EXPECT_FALSE(w->IsReadyToStart());
  EXPECT_FALSE(stage->IsCoverRequested());
  Step(16);
  EXPECT_FALSE(stage->IsCoverRequested()) << "nothing asked until start again";

  stage->OnFileError("song7_title_ipad.png");
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);
  game->playMode = GamePlay::kPlayNormal;
  stage->OnFileError("song7.png");
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);

  links.energyCharged = true;
  links.energy = 4;
  w = Enter(7, 2);
  ASSERT_TRUE(Press("BtnStart"));
  Step(60, 3);
  stage->OnEvent(GameEvent::kAppActive);
  Step(60, 14);
  EXPECT_TRUE(w->IsReadyToStart()) << "a return during the flight changes nothing";
}

// More ranks: the rank stage, coming back here, for a song with a top
// score; otherwise the alert that nobody has played it yet.
TEST_F(PaPaMusicInfoTest, MoreRanksNeedsATopScore) {
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(Item(7, 2), nullptr);
  Item(7, 2)->topScore = 0;
  ASSERT_TRUE(Press("BtnMoreRank"));
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);
  EXPECT_NE(LastAlert().find(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kNoRecordYet)),
            std::string::npos)
      << LastAlert();
  Item(7, 2)->topScore = 650000;
  GamePlay::CurrentRankOpen().callerStage = 0;
  ASSERT_TRUE(Press("BtnMoreRank"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank);
  EXPECT_EQ(GamePlay::CurrentRankOpen().callerStage, PaPaMusicInfoStage::kStageId);
}

}  // namespace
