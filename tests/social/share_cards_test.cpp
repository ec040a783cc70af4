// The share cards as a player meets them: the song and floor result cards
// on their stages with the share board over them, the rank-change card by
// the kind of its record, the winner notice's entrance and share button,
// and the winner reward after the week's winners.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/floor/floor_sum_share_stage.h"
#include "net/protocol/codec.h"
#include "net/protocol/subs_391_417.h"
#include "social/floor_sum_share_ui.h"
#include "social/rank_change_share_ui.h"
#include "social/share_board.h"
#include "social/share_card.h"
#include "social/share_log.h"
#include "social/summarize_share_stage.h"
#include "social/summarize_share_ui.h"
#include "social/winner_notify_stage.h"
#include "social/winner_notify_ui.h"
#include "social/winner_reward_pop.h"
#include "support/song_screens.h"
#include "support/started_play.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layout_values.h"
#include "ui/text_util.h"
#include "ui/tween.h"

namespace {

using GamePlay::StageId::kFloorSum;
using GamePlay::StageId::kSummarize;

// The cached picture of song 1. A test that writes a file here before the card opens makes the
// cover count as already fetched; a test that leaves it out sees the card ask the download manager
// for it.
constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";

// A picture of the art as a layout names it.
MYUI::ImageRef Art(const char* value) {
  // The value goes through the same reader a layout file uses, so a test can compare a control's
  // frame with the one the art name yields, without knowing how the frame is stored. The document
  // takes ownership of the new text node, so nothing is deleted here.
  TiXmlElement e("BackImageA");
  e.LinkEndChild(new TiXmlText(value));
  MYUI::ImageRef image;
  MYUI::ReadImage(&e, "BackImageA", image);
  return image;
}

// Gives each test the same start: song 1 played in key mode 1 at difficulty 2, role skills off and
// a platform whose app is installed. The tests then move between stages, step the share log and
// the frames by hand, and read the card's controls. Much of this state sits in singletons that
// outlive a test, so whatever a test changes there must be put back in SetUp or TearDown.
class ShareCardsTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one has to stop by
    // itself before it touches the game.
    if (IsSkipped()) return;
    ShareLog::GetInstance()->ResetForTesting();
    // The first column is the share id. The tests below use 102 for the floor card, 118 for the
    // rank-change card and 119 for the winner notice, so a row removed here takes its card's share
    // entry away.
    SetTableRows("vireo_share_client", {{"101", "0", "1", "0", "1", "My result", "0"},
                                        {"102", "0", "1", "0", "1", "My floor", "0"},
                                        {"118", "0", "1", "0", "1", "Passed", "0"},
                                        {"119", "0", "1", "0", "1", "Winner", "0"}});
    OnPlatform(2);
    // These are the stages the cards are entered from and go back to. The share stages themselves
    // are added by each test through AddRealStage, which also hands back the pointer the test
    // drives.
    for (int id : {kSummarize, kFloorSum, GamePlay::StageId::kMainPage, GamePlay::StageId::kPaPaSummarize})
      AddStage(id);
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    // The play starts once the catalogue is loaded, since it names its song by id. If the load
    // above fails, the fatal assertion leaves SetUp early and this stays empty, which the reset in
    // TearDown accepts.
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .keyMode = 1, .difficulty = 2});
    GamePlay::SongChart::GetInstance()->keyMode = 1;
    GamePlay::SongChart::GetInstance()->difficulty = 2;
    // Role skills are off unless a test turns them on, so the role pictures are expected to be
    // hidden by default.
    SkillMode(false);
  }
  void TearDown() override {
    // After a skip SetUp did none of its own work, so there is nothing to undo but the base part.
    if (!IsSkipped()) {
      // Moving to the main page first lets a share stage that is still open go through its exit
      // while the played song and the stage pointers still exist. Only then are the log and the
      // play taken down.
      game->ChangeStage(GamePlay::StageId::kMainPage);
      ShareLog::GetInstance()->ResetForTesting();
      played.reset();
      // Takes back the song selection that a test may have moved, as the song field test does with
      // 4, so it does not leak into the next test.
      GamePlay::ShareChosenSong(-1);
      SkillMode(false);
    }
    lbtest::SongScreensTest::TearDown();
  }

  // The platform is held both by the services and by the game, and the two must agree. Platform 5
  // is the guest: no app is put in the installed set for it, and the tests expect its board to be
  // refused. For another value, such as 2, that same number is marked as installed.
  void OnPlatform(int platform) {
    services.loginPlatform = platform;
    game->loginPlatform = platform;
    shell.installed.clear();
    if (platform != 5) shell.installed.insert(platform);
  }
  // Role skills apply in a floor play of a key-mode song; not in a normal
  // play with the server's switch off.
  static void SkillMode(bool on) {
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    skills->gameKind = GamePlay::kGameKeyMode;
    skills->playMode = on ? GamePlay::kPlayFloor : GamePlay::kPlayNormal;
    // The switch is off in both cases, so the play mode set above is what decides whether skills
    // apply.
    GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(false);
  }
  // The share log's tick and a frame, as the game loop runs them.
  void Steps(int n) {
    // Each step is 16 ms of share log time followed by one frame, so Steps(8) gives the log 128
    // ms. The log ticks first, so what it starts can already be seen in that step's frame.
    for (int i = 0; i < n; ++i) {
      ShareLog::GetInstance()->Update(16);
      GameFrame();
    }
  }
  // Opens the song card anew and fills it. Going through kSummarize first makes each call a real
  // entry, even when the card is already showing, and gives the card a stage to come from. The
  // result is set after the entry, when the stage has a screen to fill.
  SummarizeShareUIImpl* SongCard(GamePlay::SummarizeShareStage* stage, int32_t score, int32_t grade, bool record) {
    game->ChangeStage(kSummarize);
    game->ChangeStage(GamePlay::StageId::kSummarizeShare);
    stage->SetResult(score, grade, record);
    return stage->screen();
  }
  // The board's screenshot flash fades out; the card shows under its targets.
  void FlashOver() {
    // The steps give the board time to open and start its flash. Tween time is then pushed on by
    // hand, two whole flash lengths, so the result does not hang on how many frames a fade takes,
    // and the last frames draw the card without it.
    Steps(6);
    for (int i = 0; i < 2; ++i) TweenManager::GetInstance()->Update(GamePlay::ShareBoardUIImpl::kFlashMs);
    Frames(2);
  }
  bool BoardOpen() {
    // The board may not exist before something has been shared, so a null instance counts as
    // closed.
    GamePlay::ShareBoardUIImpl* board = GamePlay::ShareBoardUIImpl::GetInstance();
    return board && board->Visible;
  }
  // Expected captions come from the same text table the cards read, so a change of wording in the
  // table does not break a test.
  static std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  // Reads the number off the nine digit pictures from first to last, leaving out hidden ones. A
  // score of 20900 must come back as 2, 0, 9, 0, 0, so a digit left visible from a longer score
  // shows up as an extra entry.
  static std::vector<int> Digits(const std::array<MYUI::MultiPicture*, 9>& digits) {
    std::vector<int> out;
    for (MYUI::MultiPicture* d : digits)
      if (d->Visible) out.push_back(static_cast<int>(d->State));
    return out;
  }
  std::string Url(const std::string& rest) { return GamePlay::GameConfig::GetInstance()->GetSongResUrl() + rest; }

  // Steps until the board takes its picture; the frame then drawn is the
  // shared picture. False when no picture is taken.
  bool StepsToTheShot() {
    // The fake shell records each call by name. Counting the shots, and comparing with the count
    // before the first step, keeps an earlier picture in the same test from being taken for a new
    // one.
    const auto shots = [this] { return std::count(shell.calls.begin(), shell.calls.end(), "ShotScreen"); };
    const auto before = shots();
    // Stops right after the step that took the picture, because the board is then still laid out
    // for it, with its banner up and its targets hidden. A step more could change what the caller
    // wants to check.
    for (int i = 0; i < 12; ++i) {
      Steps(1);
      if (shots() > before) return true;
    }
    return false;
  }
  // The board's part `over` (its banner in the picture, its targets after)
  // lies clear of each named control of the card, each of them shown.
  static ::testing::AssertionResult ClearOf(MYUI::Control* over, MYUI::Control* card,
                                            std::initializer_list<const char*> names) {
    // A hidden or missing part is a failure, here and for each control below. Otherwise a card
    // that shows nothing at all would count as clear of the board.
    if (over == nullptr || !over->Visible) return ::testing::AssertionFailure() << "the board's part is not shown";
    const MYUI::Point b = over->GetScreenPosition();
    const MYUI::Size bs = over->CurrentSize;
    for (const char* name : names) {
      MYUI::Control* c = card->FindControlByName(name);
      if (c == nullptr || !c->Visible) return ::testing::AssertionFailure() << name << " is not shown";
      const MYUI::Point at = c->GetScreenPosition();
      // Two boxes overlap when each starts before the other ends, on both axes. The comparison is
      // strict, so touching edges pass: a part from x 100 with width 50 ends at 150, and a control
      // that starts at 150 is clear of it.
      if (at.x < b.x + bs.width && b.x < at.x + c->CurrentSize.width && at.y < b.y + bs.height &&
          b.y < at.y + c->CurrentSize.height)
        return ::testing::AssertionFailure() << name << " lies under " << over->name;
    }
    return ::testing::AssertionSuccess();
  }
  // The cover drawn in its box: a picture, not the flat box of a missing
  // one.
  ::testing::AssertionResult CoverDrawn(MYUI::Control* cover) {
    const MYUI::Point at = cover->GetScreenPosition();
    // Reads pixels from the drawn screen, so a frame must have been drawn since the cover last
    // changed. A Visible flag alone would not tell a real picture from an empty box.
    const int ink = InkInside(at.x, at.y, at.x + cover->CurrentSize.width, at.y + cover->CurrentSize.height);
    if (ink > 2000) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cover box is flat (" << ink << " pixels stand out)";
  }

  // Optional so that the play can begin partway through SetUp, after the catalogue, and end at a
  // chosen point in TearDown, before the base fixture goes.
  std::optional<lbtest::ScopedStartedPlay> played;
};

// [SECTION] The song card

TEST_F(ShareCardsTest, ScoreDigitsAreCentredAndEveryDigitShows) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  // The expected positions fit digits 45 pixels wide. The panel starts at 457 less half of 45 for
  // each digit after the first, and the unit follows the last digit by 15. Eight digits give 457 -
  // 157 = 300 and 300 + 360 + 15 = 675; nine give 277 and 697. The last case returns to one digit
  // after nine, so leftover digits or a panel that stays put would be caught.
  const struct {
    int32_t score;
    std::vector<int> digits;
    int32_t panelX, unitX;
  } cases[] = {
      {0, {0}, 457, 517},
      {12345678, {1, 2, 3, 4, 5, 6, 7, 8}, 300, 675},
      {987654321, {9, 8, 7, 6, 5, 4, 3, 2, 1}, 277, 697},  // nine digits: all of them, centred for nine
      {7, {7}, 457, 517},
  };
  for (const auto& c : cases) {
    SummarizeShareUIImpl* card = SongCard(stage, c.score, 1, false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Digits(card->MultiPicScore), c.digits) << c.score;
    EXPECT_EQ(card->PanelScore->Position.x, c.panelX) << c.score;
    EXPECT_EQ(card->PictureScoreUnit->Position.x, c.unitX) << c.score;
  }
}

TEST_F(ShareCardsTest, GradeAndNewRecordByTheResult) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  // Grade g lights picture g - 1, so grade 3 lights index 2. Grades 0 and 8 lie outside the seven
  // pictures and must light none. The record flag is set for odd grades, so the mark has to go on
  // and off again between entries.
  for (int32_t grade = 0; grade <= 8; ++grade) {
    SummarizeShareUIImpl* card = SongCard(stage, 1000, grade, grade % 2 == 1);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(card->PictureEvaluation[i]->Visible, i == grade - 1) << "grade " << grade << " picture " << i;
    EXPECT_EQ(card->PictureNewRecord->Visible, grade % 2 == 1) << grade;
  }
  // The letter drawn, by the art's own key frames (11 SSS ... 17 D): an SSS
  // play (grade 7) shows SSS and a D play (grade 1) shows D.
  const struct {
    int32_t grade;
    const char* art;
  } letters[] = {{7, "ShareCommon,grade_sss,11"}, {6, "ShareCommon,grade_ss,12"}, {4, "ShareCommon,grade_a,14"},
                 {1, "ShareCommon,grade_d,17"}};
  for (const auto& l : letters) {
    SummarizeShareUIImpl* card = SongCard(stage, 1000, l.grade, false);
    const MYUI::ImageRef letter = Art(l.art);
    // Without this, art that failed to load would give a null frame on both sides and the
    // comparison below would pass.
    ASSERT_NE(letter.frame, nullptr);
    // The frame is compared just for pictures that are visible, so the count is needed to fail a
    // card that shows no letter, or more than one.
    int shown = 0;
    for (int i = 0; i < 7; ++i)
      if (card->PictureEvaluation[i]->Visible) {
        ++shown;
        EXPECT_EQ(card->PictureEvaluation[i]->BackImageA.frame, letter.frame) << "grade " << l.grade;
      }
    EXPECT_EQ(shown, 1) << "grade " << l.grade;
  }
}

TEST_F(ShareCardsTest, SongFieldsFromThePlayedSongAndKeptWithoutOne) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  // Written before the card opens, so the cover is found in the cache and must be visible at once,
  // with no download step in between.
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The song selection has moved on since the play: the card shows the
  // song played.
  GamePlay::ShareChosenSong(4);
  SummarizeShareUIImpl* card = SongCard(stage, 100, 1, false);
  const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(1);
  ASSERT_NE(song, nullptr);
  // Key mode 1 is shown as 5KEY and difficulty 2 as the hard caption, both as set for the play in
  // SetUp.
  EXPECT_EQ(card->LabelKey->Text, L"5KEY");
  EXPECT_EQ(card->LabelDiff->Text, Text(TextId::kShareCardHard));
  // Comparing the first five characters keeps the check valid even if the label shortens a long
  // name to fit.
  EXPECT_EQ(card->LabelSongName->Text.substr(0, 5), song->wideName.substr(0, 5));
  // The level picture counts its states from 0, so a song of level 1 is drawn with state 0.
  EXPECT_EQ(card->MultiPictureLevel->State,
            static_cast<uint32_t>(GamePlay::SongCatalog::GetInstance()->GetSongLevel(song) - 1));
  EXPECT_TRUE(card->PictureCover->Visible) << "cached: shown at once";
  EXPECT_FALSE(card->PictureRole->Visible) << "role skills do not apply";

  // Another entry without a played song keeps what the card showed.
  GamePlay::ForgetStartedPlay();
  // With the key mode cleared as well, a card that refilled itself from the chart would no longer
  // say 5KEY. The checks after this entry therefore prove the old content was kept.
  GamePlay::SongChart::GetInstance()->keyMode = 0;
  card = SongCard(stage, 100, 1, false);
  EXPECT_EQ(card->LabelKey->Text, L"5KEY");
  EXPECT_EQ(card->LabelSongName->Text.substr(0, 5), song->wideName.substr(0, 5));
  EXPECT_TRUE(card->PictureCover->Visible);
}

TEST_F(ShareCardsTest, AMissingCoverIsFetchedOnceAndShownWhenItArrivesEvenAfterTheCardLeft) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  auto* manager = GamePlay::DownloadManager::GetInstance();
  SummarizeShareUIImpl* card = SongCard(stage, 100, 1, false);
  EXPECT_FALSE(card->PictureCover->Visible);
  // The fetch starts in the manager's Update and not on entry. The whole log is compared, so a
  // second request for the same cover would fail the test too. The server's file is a .jpg while
  // the local copy is named .png.
  manager->Update();
  EXPECT_EQ(downloads.log, (std::vector<std::string>{"start res/song/first_light/first_light.png " +
                                                      Url("song/first_light/first_light.jpg")}));
  // The card is left before the download ends. The file has to be on disk before the finish is
  // reported, since the cover is loaded from it, and the report is handled in the manager's next
  // Update. The card is still reached through the old pointer, so it must outlive its stage's
  // exit.
  game->ChangeStage(kSummarize);
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  manager->OnFinished("first_light.png");
  manager->Update();
  EXPECT_TRUE(card->PictureCover->Visible) << "shown by the finished download";
}

TEST_F(ShareCardsTest, ACoverThatDoesNotDecodeOrAnUnsafeNameShowsNoneAndTheBoardStillOpens) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  // The file exists, so this is a cached cover that fails to decode and not a missing one. It must
  // cost the player the picture and not the share board.
  data_.Write(kCover, "not a picture");
  SummarizeShareUIImpl* card = SongCard(stage, 100, 1, false);
  EXPECT_FALSE(card->PictureCover->Visible);
  Steps(1);
  EXPECT_TRUE(BoardOpen());

  // The played song's record is edited in place, so its name is kept and put back right after the
  // Update, before the checks run and before other code can read the changed name.
  GamePlay::SongRecord* song = GamePlay::StartedSong();
  const std::string kept = song->resName;
  song->resName = "../../etc";
  // Clears what the first half of the test may have fetched, so the empty log below speaks for the
  // second entry alone.
  downloads.log.clear();
  card = SongCard(stage, 100, 1, false);
  GamePlay::DownloadManager::GetInstance()->Update();
  song->resName = kept;
  EXPECT_FALSE(card->PictureCover->Visible);
  EXPECT_TRUE(downloads.log.empty()) << "nothing fetched for a name that is not one path component";
}

TEST_F(ShareCardsTest, RolePictureOnlyWhenRoleSkillsApply) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  SkillMode(true);
  game->ChangeStage(kSummarize);
  game->ChangeStage(GamePlay::StageId::kSummarizeShare);
  ASSERT_NE(stage->screen(), nullptr);
  // No current role here: the loader hides it, but it was asked.
  SkillMode(false);
  game->ChangeStage(kSummarize);
  game->ChangeStage(GamePlay::StageId::kSummarizeShare);
  EXPECT_FALSE(stage->screen()->PictureRole->Visible);
}

TEST_F(ShareCardsTest, TheBoardsCloseLeadsBackByPlayModeAndAGuestGoesBackAtOnce) {
  auto* stage = AddRealStage<GamePlay::SummarizeShareStage>();
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The score, the grade and the song stay in sight beside the board's
  // banner in the shared picture and beside its targets after it.
  const std::initializer_list<const char*> inSight = {
      "PanelScore",        "PictureScoreUnit", "PictureNewRecord", "PanelEvaluation", "PictureCoverFrame",
      "LabelSongName",     "LabelSingerName",  "LabelKey",         "LabelDiff"};
  GamePlay::ShareBoardUIImpl* board = nullptr;
  // A normal play returns to the song summary and a guild song to the floor summary. The layout
  // and picture checks run in the first pass only, since the play mode is meant to change just the
  // way back.
  for (int mode : {GamePlay::kPlayNormal, GamePlay::kPlayGuildSong}) {
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    SummarizeShareUIImpl* card = SongCard(stage, 4321, 3, true);
    if (mode == GamePlay::kPlayNormal) {
      // The shared picture: the whole card with its cover.
      ASSERT_TRUE(StepsToTheShot());
      // Fetched after the shot, when the board is sure to have been opened. In the normal pass the
      // same pointer serves for the checks after the flash.
      board = GamePlay::ShareBoardUIImpl::GetInstance();
      ASSERT_NE(board, nullptr);
      EXPECT_FALSE(board->PanelShare->Visible);
      EXPECT_FALSE(board->ButtonClose->Visible) << "the shared picture is the card alone";
      EXPECT_TRUE(CoverDrawn(card->PictureCover));
      EXPECT_TRUE(ClearOf(board->PanelBottom, card, inSight));
      SaveScreen("share_card_shot");
    }
    Steps(8);
    ASSERT_TRUE(BoardOpen());
    if (mode == GamePlay::kPlayNormal) {
      FlashOver();
      EXPECT_TRUE(board->ButtonClose->Visible);
      EXPECT_TRUE(ClearOf(board->PanelShare, card, inSight));
      EXPECT_TRUE(CoverDrawn(card->PictureCover));
      SaveScreen("share_card");
    }
    ASSERT_TRUE(Press("ButtonClose"));
    EXPECT_EQ(game->GetCurrentStageId(), mode == GamePlay::kPlayGuildSong ? kFloorSum : kSummarize) << mode;
  }
  // A stage change while the board is up closes it without going back.
  game->playMode = GamePlay::kPlayNormal;
  SongCard(stage, 4321, 3, true);
  Steps(8);
  game->ChangeStage(GamePlay::StageId::kMainPage);
  // Two more steps give a late close handler the chance to run. If it still led back, the stage
  // checked below would be the summary and not the main page.
  Steps(2);
  EXPECT_FALSE(BoardOpen());
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kMainPage);

  OnPlatform(5);
  SongCard(stage, 4321, 3, true);
  EXPECT_FALSE(BoardOpen());
  // Fatal, because the next line reads the last alert and must not do so on an empty list.
  ASSERT_FALSE(alerts.shown.empty());
  EXPECT_NE(alerts.shown.back().find(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kGuestCannotShare)),
            std::string::npos);
  // The way back for a guest is taken on the stage's next Update and not inside the entry itself,
  // so one tick is needed before the stage id is checked.
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), kSummarize);
}

// [SECTION] The floor card

TEST_F(ShareCardsTest, FloorCardHidesNegativeLinesShowsZeroAndMovesItsEffectsOnce) {
  links.shareIds.insert(102);
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  auto* stage = AddRealStage<GamePlay::FloorSumShareStage>();
  // The card is made by hand, and handed to the stage through links further down, so its effect
  // position can be read before SetTexts runs.
  FloorSumShareUIImpl* card = FloorSumShareUIImpl::Of(FloorSumShareUI::Create());
  ASSERT_NE(card, nullptr);
  // SetTexts moves the pass effect right by 20, so the starting x must be read first. A second
  // call on a later entry would give 40, which the check at the end of the loop catches.
  const int32_t effectX = card->PicturePassEffect->Position.x;
  card->SetTexts();
  links.floorSumShareCard = card;
  EXPECT_EQ(card->PicturePassEffect->Position.x, effectX + 20);
  EXPECT_EQ(card->LabelFloor0->Text, Text(TextId::kShareCardFloor));
  EXPECT_EQ(card->LabelFloor1->Text, Text(TextId::kShareCardGoal));

  // A negative score means there is no such line, while 0 is a real score and must be shown. The
  // last case has both lines visible, which the layout checks after the loop depend on.
  const struct {
    int32_t floorScore, songScore;
  } cases[] = {{-1, -1}, {0, 850}, {12, 0}};
  for (const auto& c : cases) {
    game->ChangeStage(kFloorSum);
    game->ChangeStage(GamePlay::StageId::kFloorSumShare);
    // The card is for floor 7 with a total of 20900, which must give five digits, and grade 4,
    // which lights picture 3, the letter A. These stay the same while the two line scores vary.
    stage->SetResult(102, 7, c.floorScore, 20900, c.songScore, 4);
    EXPECT_EQ(card->LabelFloor->Text, L"7");
    EXPECT_EQ(card->LabelFloorScore->Visible, c.floorScore >= 0);
    EXPECT_EQ(card->PictureFloorScore->Visible, c.floorScore >= 0);
    EXPECT_EQ(card->LabelSongScore->Visible, c.songScore >= 0);
    EXPECT_EQ(card->PictureSongScore->Visible, c.songScore >= 0);
    if (c.floorScore >= 0) { EXPECT_EQ(card->LabelFloorScore->Text, std::to_wstring(c.floorScore)); }
    if (c.songScore >= 0) { EXPECT_EQ(card->LabelSongScore->Text, std::to_wstring(c.songScore)); }
    EXPECT_EQ(Digits(card->MultiPicScore), (std::vector<int>{2, 0, 9, 0, 0}));
    EXPECT_TRUE(card->PictureEvaluation[3]->Visible);
    EXPECT_EQ(card->PictureEvaluation[3]->BackImageA.frame, Art("ShareCommon,grade_a,14").frame) << "A";
    EXPECT_EQ(card->PicturePassEffect->Position.x, effectX + 20) << "moved once, not on every entry";
  }
  // The total, both score lines, the floor row and the song stay in sight
  // beside the board's banner in the shared picture and beside its targets
  // after it.
  const std::initializer_list<const char*> inSight = {
      "PanelScore",     "PictureScoreUnit", "PictureFloorScore", "LabelFloorScore", "PictureSongScore",
      "LabelSongScore", "LabelFloor0",      "LabelFloor",        "LabelFloor1",     "PanelEvaluation",
      "PictureCoverFrame", "LabelSongName", "LabelDiff"};
  ASSERT_TRUE(StepsToTheShot());
  GamePlay::ShareBoardUIImpl* board = GamePlay::ShareBoardUIImpl::GetInstance();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(ClearOf(board->PanelBottom, card, inSight));
  EXPECT_TRUE(CoverDrawn(card->PictureCover)) << "the shared picture carries the cover";
  Steps(8);
  ASSERT_TRUE(BoardOpen());
  FlashOver();
  EXPECT_TRUE(ClearOf(board->PanelShare, card, inSight));
  EXPECT_TRUE(CoverDrawn(card->PictureCover));
  // The floor row's pill lies behind the whole row and its star past
  // GOAL's end, over no text.
  EXPECT_TRUE(DrawnApart(card, {"LabelFloor0", "LabelFloor", "LabelFloor1", "PictureIcon"}));
  // The row runs from the left edge of the first caption to the right edge of the last one. The
  // pill's x must be the middle of that: a row from 200 to 400 would need it at 300.
  const int32_t rowLeft = card->LabelFloor0->GetScreenPosition().x;
  const int32_t rowRight = card->LabelFloor1->GetScreenPosition().x + card->LabelFloor1->CurrentSize.width;
  EXPECT_EQ(card->PicturePassEffect->GetScreenPosition().x, (rowLeft + rowRight) / 2) << "the pill is the row's";
  EXPECT_GE(card->PicturePassEffectAdd->GetScreenPosition().x, rowRight + 14) << "the star clears GOAL";
  SaveScreen("floor_share_card");
  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_EQ(game->GetCurrentStageId(), kFloorSum);
  EXPECT_FALSE(card->PicBGEffect->Visible) << "effects stop on leaving";
}

// [SECTION] The rank-change card

void Put(char* field, size_t size, const std::string& text) { std::snprintf(field, size, "%s", text.c_str()); }

TEST_F(ShareCardsTest, RankCardByKind) {
  links.shareIds.insert(118);
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  // The rank-change card is filled with no share stage around it, so the test sets the selected
  // song, the difficulty and the best PaPa score in links. The 5000 must come back as the player's
  // own score in both PaPa cases.
  links.selectedSongId = 1;
  links.selectedDifficulty = 2;
  links.papaBestScore = 5000;
  RankChangeShareUIImpl* card = RankChangeShareUIImpl::Of(RankChangeShareUI::Create());
  ASSERT_NE(card, nullptr);
  // The scores and ranks within each record differ from one another, so a swapped field shows in
  // the labels. For the song, 3 is the player's rank, 900 and 4 are the rival's score and rank,
  // and 777 is the player's score on the friends' floor.
  SongRankChangeNotify song;
  song.rankPosition = 3;
  Put(song.text7, sizeof song.text7, "rival-song");
  Put(song.text8, sizeof song.text8, "Song Rival");
  song.value10 = 900, song.value11 = 4, song.value12 = 2, song.value13 = 777;
  FloorPlayerInfoNotify floor;
  floor.value2 = 5, floor.value3 = 321, floor.value5 = 300, floor.value6 = 6, floor.value7 = 2;
  Put(floor.nickName, sizeof floor.nickName, "Floor Rival");
  PaPaPlayerInfoNotify papa;
  papa.value1 = 1, papa.value3 = 4000, papa.value4 = 2, papa.value5 = 2;
  Put(papa.nickName, sizeof papa.nickName, "PaPa Rival");
  SurviveRecordNotify survive;
  survive.value4 = 12, survive.value7 = 95, survive.value8 = 13, survive.value10 = 97, survive.value11 = 2;
  Put(survive.nickName, sizeof survive.nickName, "Survivor");

  // One row for each kind of record. The two song rows differ only in play mode, and with it the
  // player's own score changes from 0 to 777. The two PaPa rows differ only in which of PictureTxt
  // and PictureWinner is shown. The fill functions capture the card and records by reference, so
  // they must run while those locals live.
  const struct {
    const char* what;
    std::function<void()> fill;
    int mode;
    bool top, survive, free, papaBadge, txt, winner;
    int32_t caption;
    std::wstring ownScore, ownRank, rivalScore, rivalRank;
  } cases[] = {
      {"song", [&] { card->SetSongData({song, 6}); }, 0, true, false, true, false, true, false,
       TextId::kShareCardScore, L"0", L"3", L"900", L"4"},
      {"song on the friends' floor", [&] { card->SetSongData({song, 6}); }, GamePlay::kPlayFriendsFloor, true, false,
       true, false, true, false, TextId::kShareCardScore, L"777", L"3", L"900", L"4"},
      {"floor", [&] { card->SetFloorData({floor, 17}); }, 0, true, false, true, false, true, false,
       TextId::kShareCardScore, L"321", L"5", L"300", L"6"},
      {"PaPa", [&] { card->SetPaPaData({papa, 37}); }, 0, true, false, false, true, true, false,
       TextId::kShareCardScore, L"5000", L"1", L"4000", L"2"},
      {"PaPa, second variant", [&] { card->SetPaPaFlaggedData({papa, 37}); }, 0, true, false, false, true, false,
       true, TextId::kShareCardScore, L"5000", L"1", L"4000", L"2"},
      {"survival", [&] { card->SetSurviveData({survive, 45}); }, 0, false, true, false, false, true, false,
       TextId::kShareCardSurvive, L"97", L"12", L"95", L"13"},
  };
  for (const auto& c : cases) {
    // Set before the fill, because the song record's own score depends on the play mode.
    game->playMode = static_cast<GamePlay::PlayMode>(c.mode);
    c.fill();
    EXPECT_FALSE(card->Visible) << c.what << ": filled while hidden";
    card->Show();
    EXPECT_EQ(card->PanelTop->Visible, c.top) << c.what;
    EXPECT_EQ(card->PanelSurvive->Visible, c.survive) << c.what;
    EXPECT_EQ(card->PictureModeFree->Visible, c.free) << c.what;
    EXPECT_EQ(card->PictureModePapa->Visible, c.papaBadge) << c.what;
    EXPECT_EQ(card->PictureTxt->Visible, c.txt) << c.what;
    EXPECT_EQ(card->PictureWinner->Visible, c.winner) << c.what;
    EXPECT_EQ(card->ScoreTxt1->Text, Text(c.caption)) << c.what;
    EXPECT_EQ(card->ScoreTxt2->Text, Text(c.caption)) << c.what;
    EXPECT_EQ(card->userScore->Text, c.ownScore) << c.what;
    EXPECT_EQ(card->Label2->Text, c.ownRank) << c.what;
    EXPECT_EQ(card->Label20->Text, c.rivalScore) << c.what;
    EXPECT_EQ(card->Label1->Text, c.rivalRank) << c.what;
    EXPECT_FALSE(card->PictureRoleDown->Visible) << c.what << ": role skills do not apply";
    EXPECT_FALSE(card->PictureRoleUp->Visible) << c.what;
    EXPECT_EQ(ShareLog::GetInstance()->currentShareId(), 118) << c.what;
    // The board is stepped and the picture checked for one kind only; the other rows close the
    // card as soon as its fields have been read.
    if (std::string(c.what) == "floor") {
      Steps(8);
      FlashOver();
      EXPECT_TRUE(ClearOf(GamePlay::ShareBoardUIImpl::GetInstance()->PanelShare, card,
                          {"PanelTop", "PictureTxt", "PanelUp", "userScore", "PanelDown", "Label20"}));
      EXPECT_TRUE(CoverDrawn(card->PictureCover));
      SaveScreen("rank_change_share");
    }
    // Called directly in place of a press on the board. It must hide the card, since the next row
    // starts by checking that a fill alone does not show it.
    card->OnShareBoardClose();
    EXPECT_FALSE(card->Visible) << c.what;
  }
  // With role skills the passed player's role is fetched by its picture id.
  SkillMode(true);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  // Forgets the requests made by the rows above, so the role picture is asked for afresh. The
  // reset is followed by setting the fake platform again, so that new downloads land in the log
  // the test reads.
  manager->ResetForTesting();
  manager->SetPlatformForTesting(&downloads);
  downloads.log.clear();
  card->SetFloorData({floor, 17});
  manager->Update();
  ASSERT_FALSE(downloads.log.empty());
  // The floor record's value7 is 2, and that number makes the start of the expected file name.
  EXPECT_NE(downloads.log.back().find("2_hd.png"), std::string::npos) << downloads.log.back();

  // A guest's refused board leaves no card behind.
  OnPlatform(5);
  card->Show();
  EXPECT_FALSE(card->Visible);
}

// [SECTION] The winner notice

TEST_F(ShareCardsTest, WinnerNoticeSlidesInPlaysItsGroupsAndSettles) {
  links.shareIds.insert(119);
  auto* stage = AddRealStage<GamePlay::WinnerNotifyStage>();
  // A notice sent before the stage was ever entered must be harmless and must not create the
  // screen. The same call after the entry below is the one that fills it.
  stage->ShowNotice(1000, GamePlay::StageId::kPaPaSummarize);
  EXPECT_EQ(stage->screen(), nullptr) << "never entered: nothing to fill";
  game->ChangeStage(GamePlay::StageId::kPaPaSummarize);
  game->ChangeStage(GamePlay::StageId::kWinnerNotify);
  stage->ShowNotice(412345, GamePlay::StageId::kPaPaSummarize);
  WinnerNotifyUIImpl* notice = stage->screen();
  ASSERT_NE(notice, nullptr);
  // The entrance starts with the panel off to the left. It has 725 pixels to travel before it
  // reaches 250.
  EXPECT_EQ(notice->Panel4->Position.x, -475);
  EXPECT_EQ(notice->userScore->Text, L"412345");
  EXPECT_EQ(notice->userScore->Position.x, 270);
  EXPECT_EQ(notice->userScoreTxt->Position.x, 186);
  EXPECT_EQ(notice->userScoreTxt->Text, Text(TextId::kWinnerNoticeScore));
  EXPECT_EQ(notice->btnConfirm->Text, Text(TextId::kWinnerNoticeOk));
  EXPECT_TRUE(notice->ShareBtn->Visible);
  EXPECT_TRUE(notice->PictureShareSfx->Visible);

  // Drops the sounds recorded so far, so the list checked after the slide holds the entrance's own
  // sound and nothing else.
  ClearRecords();
  int frames = 0;
  // The loop ends on the exact position, and the bound of 20 keeps a panel that misses 250 from
  // looping without end. That is why the position is checked again afterwards, together with the
  // number of frames.
  while (notice->Panel4->Position.x != 250 && frames < 20) {
    GameFrame();
    stage->Update(16);
    ++frames;
  }
  EXPECT_EQ(notice->Panel4->Position.x, 250);
  EXPECT_LE(frames, 9) << "eight frames in";
  EXPECT_TRUE(notice->Picture72->Visible && notice->Picture73->Visible && notice->Picture70->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{9}));
  // The second group of pictures takes over from the first after a while. The loop waits for it up
  // to 60 frames and leaves the exact moment open, so small timing changes do not break the test.
  for (int i = 0; i < 60 && !notice->Picture74->Visible; ++i) {
    GameFrame();
    stage->Update(16);
  }
  EXPECT_TRUE(notice->Picture74->Visible && notice->Picture75->Visible && notice->Picture71->Visible);
  EXPECT_FALSE(notice->Picture72->Visible);
  EXPECT_EQ(notice->Picture75->Position.x, 175);
  EXPECT_EQ(notice->Picture75->Position.y, 97);
  // The panel lands at 250 and then eases back by 3 pixels to 247. These frames give it time to
  // come to rest before the layout is checked and the picture saved.
  for (int i = 0; i < 20; ++i) {
    GameFrame();
    stage->Update(16);
  }
  EXPECT_EQ(notice->Panel4->Position.x, 247) << "settled back";
  SaveScreen("winner_notice");
  EXPECT_FALSE(notice->Panel2->Visible) << "no song selected: no empty song frame";
  EXPECT_TRUE(DrawnApart(notice, {"Panel4", "ShareBtn", "btnConfirm"}));
  // The song panel, when a song fills it, stays clear of both buttons.
  notice->Panel2->SetVisible(true);
  EXPECT_TRUE(DrawnApart(notice, {"Panel2", "ShareBtn", "btnConfirm"}));
  notice->Panel2->SetVisible(false);
  Frames(1);  // laid out again before the next touch

  // Both targets shared: the button stays hidden after the board closes,
  // until the next notice resets the share.
  ASSERT_TRUE(Press("ShareBtn"));
  // Both buttons are hidden while the share board is up. Closing the board brings the confirm
  // button back, but the share button depends on what has been shared.
  EXPECT_FALSE(notice->btnConfirm->Visible);
  EXPECT_FALSE(notice->ShareBtn->Visible);
  links.shareIds.erase(119);
  // Each target is set as the running share and then reported with result 0, which counts as
  // shared. Both are needed here, because the button is expected to stay hidden once the two are
  // done.
  for (int target : {ShareLog::kTargetSession, ShareLog::kTargetZone}) {
    ShareLog::GetInstance()->SetRunningShareForTesting(119, target);
    ShareLog::GetInstance()->OnShareResult(0);
  }
  notice->OnShareBoardClose();
  EXPECT_TRUE(notice->btnConfirm->Visible);
  EXPECT_FALSE(notice->ShareBtn->Visible) << "shared to both";
  // Entering the stage again is enough to bring the share button back: the check comes before the
  // next ShowNotice.
  game->ChangeStage(GamePlay::StageId::kPaPaSummarize);
  game->ChangeStage(GamePlay::StageId::kWinnerNotify);
  EXPECT_TRUE(notice->ShareBtn->Visible) << "a new notice may be shared again";
  stage->ShowNotice(5, GamePlay::StageId::kPaPaSummarize);
  Frames(1);
  // The confirm button leads to the stage that was passed to ShowNotice, here the PaPa summary.
  ASSERT_TRUE(Press("btnConfirm"));
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kPaPaSummarize);
}

// [SECTION] The winner reward

MessageRecord WinnerList(int count, int32_t ownRank, uint32_t ownScore) {
  // Builds the message as the server would send it. Scores fall from 100000 by one for each place,
  // so the list is already in rank order, and ids and names carry the index so a test can tell who
  // came first.
  WinnerListNotify list;
  for (int i = 0; i < count; ++i) {
    RankPlayerInfo w;
    w.score = static_cast<uint32_t>(100000 - i);
    std::snprintf(w.openId, sizeof w.openId, "winner-%d", i);
    std::snprintf(w.nickName, sizeof w.nickName, "Winner %d", i);
    list.winners.push_back(w);
  }
  // The count is a field of its own beside the list and has to match its length.
  list.winnerCount = static_cast<uint16_t>(count);
  list.value2 = static_cast<uint32_t>(ownRank);
  list.value3 = ownScore;
  MessageRecord r;
  // The message id and the sub id together pick the handler, so both must be set before the record
  // is delivered.
  r.head.msgId = kSubMessageId;
  r.subId = SubId::kWinnerListNotify;
  r.SetBody<WinnerListNotify>() = list;
  return r;
}

MessageRecord Reward(uint16_t amount) {
  WinnerRewardNotify r;
  r.rewardValue = amount;
  MessageRecord m;
  m.head.msgId = kSubMessageId;
  m.subId = SubId::kWinnerRewardNotify;
  m.SetBody<WinnerRewardNotify>() = r;
  return m;
}

TEST_F(ShareCardsTest, WinnerRewardWaitsForTheSummaryAndClosingClearsIt) {
  GamePlay::WinnerRewardPop* pop = GamePlay::WinnerRewardPop::GetInstance();
  // The popup's owner is shared by the whole run, so a rank or reward left by an earlier test is
  // cleared first.
  pop->Reset();
  Deliver(WinnerList(25, 4, 880000));
  EXPECT_EQ(links.calls.back(), "ShowWeekRankSummary 2 25 4 880000");
  EXPECT_EQ(links.summaryPlaces.front().nickname, "Winner 0");
  // This list carries rank 9, so a handler that took it despite having no winners would show up as
  // a changed rank.
  Deliver(WinnerList(0, 9, 1));
  EXPECT_EQ(pop->ownRank(), 4) << "an empty list opens nothing and keeps the rank";

  pop->ShowRewardDesc();
  EXPECT_EQ(pop->rewardPopup(), nullptr) << "no reward yet";
  Deliver(Reward(0));
  pop->ShowRewardDesc();
  EXPECT_EQ(pop->rewardPopup(), nullptr) << "a reward of 0 never opens it";

  Deliver(Reward(300));  // after the summary closed: it waits for the next close
  pop->ShowRewardDesc();
  WinnerRewardDescUIImpl* popup = pop->rewardPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible);
  auto* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(popup->Label2->Text, Text(TextId::kWinnerRewardRankBefore) + L"4" + Text(TextId::kWinnerRewardRankAfter));
  EXPECT_EQ(popup->Label5->Text, L"300");
  EXPECT_EQ(popup->Label4->Text, Text(TextId::kWinnerRewardCaption));
  // The rank text starts 2 pixels after the measured end of the caption in Label1. With Label1 at
  // x 100 and a caption 80 wide, Label2 must be at 182.
  EXPECT_EQ(popup->Label2->Position.x,
            popup->Label1->Position.x +
                TextUtil::GetInstance()->MeasureText(popup->Label1,
                                                     config->GetTableText(TextId::kWinnerRewardRankCaption).c_str()) +
                2);
  Frames(2);
  EXPECT_TRUE(DrawnApart(popup, {"PictureTrophy", "Label4", "PictureDiamond", "Label5", "btnOnceMore"}));
  SaveScreen("winner_reward");
  // Closing the popup clears both the reward and the rank. The reward falling back to 0 is what
  // keeps the next ShowRewardDesc from opening it again.
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(pop->reward(), 0);
  EXPECT_EQ(pop->ownRank(), 0);
  pop->ShowRewardDesc();
  EXPECT_FALSE(popup->Visible) << "a second close of the summary shows nothing";
}

TEST_F(ShareCardsTest, AWinnerListLongerThanItsLimitIsRefusedAndThePopupKeepsItsContent) {
  GamePlay::WinnerRewardPop* pop = GamePlay::WinnerRewardPop::GetInstance();
  pop->Reset();
  Deliver(WinnerList(3, 5, 10));
  ASSERT_EQ(pop->ownRank(), 5);
  // 25 entries pack; the same bytes claiming 26 (one entry more) do not
  // unpack, so no handler ever sees them.
  MessageRecord full = WinnerList(25, 1, 1);
  std::vector<uint8_t> storage(64 * 1024);
  proto::PackBuffer pb{storage.data(), 0, storage.size()};
  // Shows that a list at the limit of 25 does pack, so the refusal below can be put down to the
  // changed count.
  ASSERT_EQ(proto::Pack(full.Body<WinnerListNotify>(), pb, 0), 0);
  std::vector<uint8_t> bytes(storage.begin(), storage.begin() + static_cast<long>(pb.used));
  // The size of one packed winner: the total less the first 16-bit field, the 16-bit count and 8
  // bytes for the own rank and score, shared among the 25 entries. This relies on each entry
  // packing to the same size.
  const size_t entry = (bytes.size() - 2 - 2 - 8) / 25;
  // The count sits in bytes 2 and 3 with the high byte first. 25 is stored as 0 and 25, so
  // changing the low byte alone makes it 26.
  bytes[3] = 26;  // the count, after the first 16-bit field
  bytes.insert(bytes.begin() + 4, bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(entry));
  WinnerListNotify hostile;
  proto::UnpackBuffer ub{bytes.data(), 0, bytes.size()};
  EXPECT_LT(proto::Unpack(&hostile, ub, 0), 0);
  EXPECT_EQ(pop->ownRank(), 5) << "the popup keeps its last content";
}

}  // namespace
