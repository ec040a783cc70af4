// The PaPa song information screen and stage 38 through the shipped layout:
// the song's texts, the top three and the rank answers it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/stage_id.h"
#include "gameplay/play/play_context.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/core_bodies.h"
#include "song_screens.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using GamePlay::PaPaMusicInfoImpl;
using GamePlay::PaPaMusicInfoStage;
using GamePlay::PaPaGaming::SelectSongInfo;
namespace StageId = GamePlay::StageId;

// Drives the PaPa song page through a real stage, delivered network messages and button presses,
// after a plain check of its time format. The fixture's Enter loads a two-song table, picks a song
// and difficulty and walks the game onto the page, so a test starts from a known selection. From
// there the tests feed in rank answers, evaluations or download errors and read the window's
// labels, pictures and buttons. Energy and alerts are shared with the page through the links and
// alerts objects of the base fixture, and a test that needs a certain energy sets it before Enter.
TEST(PaPaSongTimeTest, MinutesAndTwoDigitSeconds) {
  const struct {
    int32_t seconds;
    const char* shown;
  } cases[] = {{125, "2:05"}, {600, "10:00"}, {59, "0:59"}, {0, "0:00"}, {-5, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(PaPaMusicInfoImpl::FormatSongTime(c.seconds), c.shown) << c.seconds;
}

// The columns are positional, so every filler must stay in place: the row has 20 cells, with res
// at index 5 and the seconds at index 8. The res text is also the stem of the picture names, as
// "song7" gives song7.png.
std::vector<std::string> Row(int id, int difficulty, int level, int seconds, const std::string& res) {
  return {std::to_string(id), "0", "Song " + std::to_string(id), std::to_string(difficulty), std::to_string(level),
          res, "Singer", "", std::to_string(seconds), "", "", "", "note", "0", "0", "0", "0", "0", "0", "0"};
}

class PaPaMusicInfoTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the game.
    if (IsSkipped()) return;
    for (int id : {StageId::kPaPaSelectSong, StageId::kPaPaLoading, StageId::kRank}) AddStage(id);
    stage = AddRealStage<PaPaMusicInfoStage>();
    SetConnected(true);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The song list belongs to a singleton that outlives the test. The page is left before its
      // rows are cleared, so it is not the current stage when they go.
      game->ChangeStage(StageId::kPaPaSelectSong);
      SelectSongInfo::GetInstance()->songList.clear();
    }
    lbtest::SongScreensTest::TearDown();
  }
  // The order matters: the list is built from the table rows, the selection is made on the built
  // list, and the page reads that selection when it is entered. An id with no row is allowed and
  // still gives a window.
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

  PaPaMusicInfoStage* stage = nullptr;
};

TEST_F(PaPaMusicInfoTest, TopThreeTakesOnlyTheSongsOwnAnswer) {
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  // Only the last four characters are compared, leaving room for a caption before the time. 125
  // seconds is 2 * 60 + 5, hence "2:05".
  EXPECT_EQ(Text(w->LabelSongTime).substr(Text(w->LabelSongTime).size() - 4), "2:05");
  FetchRankResponse answer;
  // These three fields must match the page: value2 is the song id and value3 the difficulty given
  // to Enter, which is 2 here, not the 4 in the row's level column.
  answer.rankKind = 15;
  answer.value2 = 7;
  answer.value3 = 2;
  answer.wM_ushNumber = 2;
  std::strcpy(answer.entries[0].openId, "first");
  // Above the largest score the label shows, so it must come out as 999999.
  answer.entries[0].score = 1500000;
  std::strcpy(answer.entries[1].openId, "second");
  answer.entries[1].score = 800;

  // Another kind, song, level or a refusal: nothing changes.
  for (auto change : {+[](FetchRankResponse& a) { a.rankKind = 14; }, +[](FetchRankResponse& a) { a.value2 = 8; },
                      +[](FetchRankResponse& a) { a.value3 = 3; }, +[](FetchRankResponse& a) { a.result = 1; }}) {
    // A fresh copy each time, so exactly one field differs from the good answer. These refusals
    // come before the good answer, because afterwards the label would be visible anyway.
    FetchRankResponse other = answer;
    change(other);
    Deliver(Message(112, other));
    EXPECT_FALSE(w->LabelRank1->Visible);
  }
  Deliver(Message(112, answer));
  Frames(1);
  SaveScreen("papa_music_info");
  EXPECT_TRUE(w->LabelRank1->Visible);
  EXPECT_EQ(Text(w->LabelRank1), "999999");
  EXPECT_EQ(Text(w->LabelRank2), "800");
  EXPECT_FALSE(w->LabelRank3->Visible);

  // A lying count reads no more than three rows; a score past the signed
  // range is hidden, not shown negative.
  answer.wM_ushNumber = 4000;
  // 0x80000000 is 2147483648, one more than a signed 32-bit value holds. The second row showed 800
  // before, so this also proves that a visible label is hidden again.
  answer.entries[1].score = 0x80000000u;
  Deliver(Message(112, answer));
  EXPECT_FALSE(w->LabelRank2->Visible);
}

TEST_F(PaPaMusicInfoTest, SelectionNamingNoRowShowsNothingToPress) {
  // Only songs 7 and 8 are in the table, so 99 names no row.
  PaPaMusicInfoImpl* w = Enter(99, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ShownRow(), nullptr);
  EXPECT_FALSE(w->BtnStart->CanPress);
  EXPECT_FALSE(w->BtnMoreRank->CanPress);
  EXPECT_EQ(Text(w->LabelSongName), "");
}

}  // namespace

namespace {

// A start spends one energy and flies from that unit; a cover that cannot be
// fetched ends the start and gives the energy back, while a failed title
// picture leaves the player on the page.
TEST_F(PaPaMusicInfoTest, AFailedCoverGivesTheSpentEnergyBack) {
  links.energyCharged = true;
  links.energy = 3;
  // Cleared first, so that the true seen below can only come from the start.
  links.energySpent = false;
  PaPaMusicInfoImpl* w = Enter(7, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(w->Flight().fromX, 491);
  EXPECT_EQ(links.energy, 2);
  EXPECT_TRUE(links.energySpent);
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);

  // The title's failure is tried first, since the cover's failure leaves the page.
  stage->OnError("song7_title_ipad.png");
  EXPECT_EQ(game->GetCurrentStageId(), PaPaMusicInfoStage::kStageId);

  stage->OnError("song7.png");
  EXPECT_EQ(links.energy, 3);
  EXPECT_FALSE(links.energySpent);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
}

}  // namespace

namespace {

// Achievement 2 marks all perfect, 1 marks all combo, and other values such as 7 mark neither. The
// cases share one window and go from five stars down to none, so stars lit by an earlier case must
// be put out; -1 counts as none.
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
    // Adding the states counts the stars because a lit one is in state 1. The sum does not tell
    // which stars are lit.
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
  // Counted after the start, so only an alert from the second press could change it. This song has
  // no top score, so an unlocked press would have raised one.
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
  // The press itself succeeds with no energy; the refusal shows in the alert and in the missing
  // lock and flight.
  ASSERT_TRUE(Press("BtnStart"));
  EXPECT_EQ(links.energy, 0);
  EXPECT_FALSE(w->IsStartLocked());
  EXPECT_FALSE(w->Flight().IsFlying());
  EXPECT_FALSE(alerts.shown.empty());
}

}  // namespace
