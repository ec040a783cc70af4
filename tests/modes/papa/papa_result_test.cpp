// The PaPa result (stage 37) with its screen: the new best, the score
// standing or rolling by where the player came from, the one follow-up
// after a play, the stars and their sounds, the values and badges, the
// buttons and the share board, and what a hostile rank answer or a broken
// title picture does; drawn with the real layout and art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "fakes/play_views.h"
#include "gameplay/answer_checks.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/rank_open_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_summarize_stage.h"
#include "modes/papa/papa_summarize_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "platform/glview.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::PaPaSummarizeStage;
using GamePlay::ScrollScoreManager;

// The match view with the matched room the result screen asks about.
class MatchView : public lbtest::FakeMatchState {
 public:
  // Goes out through HoldsMatchedRoom, so a test can switch it between two entries of the stage.
  // TheButtons sets it for each case and puts it back to false, because the flag would otherwise
  // carry over into the next Show.
  bool matched = false;
  bool HoldsMatchedRoom() const override { return matched; }
};

// The level-up and the rank list's way back, as the result asks for them.
class ResultLinksLog : public GamePlay::ResultLinks {
 public:
  // Turns each request into one line of text, the follow-up stage first and then the five values.
  // A level-up with 7, 65535, 2, 3 and 4 that leads back to the result reads "ShowLevelUp 37 7
  // 65535 2 3 4", and tests compare that whole string.
  void ShowLevelUp(int nextStage, const uint16_t values[5]) const override {
    std::string line = "ShowLevelUp " + std::to_string(nextStage);
    for (int i = 0; i < 5; ++i) line += " " + std::to_string(values[i]);
    calls.push_back(line);
  }
  // Mutable because ShowLevelUp is const in the interface and still has to add its line here.
  mutable std::vector<std::string> calls;
};

// Builds a successful answer whose figures all differ, so a value shown in the wrong label is
// noticed. The score and the best are cast to unsigned as the message carries them: -5 travels as
// 4294967291 and has to be read back as a signed number. value6 to value8 are the three parts of
// the experience, 30 + 10 + 5 = 45. value9 to value12 are the perfect, great, good and miss
// counts.
PaPaResultResponse Result(int32_t score, int32_t best, uint8_t stars) {
  PaPaResultResponse r;
  r.flag1 = stars;
  r.value1 = static_cast<uint32_t>(score);
  r.bestValue = static_cast<uint32_t>(best);
  r.value2 = 96;                      // a count
  r.value3 = 900;                     // perfect bonus
  r.value4 = 300;                     // luck bonus
  r.value5 = 1200;                    // combo bonus
  r.value6 = 30, r.value7 = 10, r.value8 = 5;
  r.value9 = 80, r.value10 = 12, r.value11 = 3, r.value12 = 1;
  return r;
}

// Song 1 and difficulty 2 match the play that SetUp marks as started. The copy stops one byte
// short of the buffer, so even a long takenFrom leaves the last byte untouched. An empty takenFrom
// stands for a place that was not taken from anybody.
PaPaPlayerInfoNotify Rank(int32_t rank, uint8_t kind, const char* takenFrom = "") {
  PaPaPlayerInfoNotify n;
  n.songId = 1;
  n.difficulty = 2;
  n.value1 = static_cast<uint32_t>(rank);
  n.kind = kind;
  std::strncpy(n.openId, takenFrom, sizeof n.openId - 1);
  return n;
}

class PaPaResultTest : public lbtest::ScreenTest {
 protected:
  // The base fixture has to run first, because game, links and the services come from it. When it
  // skips the test nothing below may run, and stage_ stays null.
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    // These are the stages the result can come from or lead to in these tests. A new way out of
    // the result needs its stage added here before a test can follow it.
    for (int id : {StageId::kPaPaGame, StageId::kPaPaSelectSong, StageId::kPaPaLoading, StageId::kPaPaMusicInfo,
                   StageId::kPvpState, StageId::kRankChange, StageId::kLevelUp, StageId::kWinnerNotify, StageId::kRank,
                   StageId::kSummarizeShare})
      AddStage(id);
    stage_ = new PaPaSummarizeStage(game.get());
    game->AddStage(stage_);
    // The game keeps plain pointers to match_ and resultLinks_, which are members of this fixture.
    // TearDown has to take them back before the fixture is destroyed.
    GamePlay::SetVersusMatchView(&match_);
    GamePlay::SetResultLinks(&resultLinks_);
    // The play is the one started; the list's choice names another song.
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    // Song 2 on difficulty 3 is chosen in the list while song 1 on difficulty 2 is the started
    // play. A result screen that read the list's choice would show the wrong title and difficulty,
    // which TheTitlePictureWhenItDecodes checks.
    selection->SelectPaPaSong(2, 3, GamePlay::kGamePaPa);
    GamePlay::SetSongSelectionView(selection);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 2, -1));
    game->playMode = GamePlay::kPlayPaPa;
    links.energy = 5;
    links.shareIds = {PaPaSummarizeUIImpl::kShareId};
    GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
    // The effect state is a singleton, so counts from an earlier test would bring up the skill
    // rows here. TearDown clears them again for the tests that follow.
    skills->upgradedByWidening = skills->savedByWidening = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Leaves the stage while the match view, the links and the selection are still in place,
      // because leaving may use them. Only after that are the pointers set to null and the shared
      // singletons emptied.
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      ScrollScoreManager::GetInstance()->Clear();
      GamePlay::SetVersusMatchView(nullptr);
      GamePlay::SetResultLinks(nullptr);
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::ForgetStartedPlay();
      GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
      skills->upgradedByWidening = skills->savedByWidening = 0;
    }
    lbtest::ScreenTest::TearDown();
  }

  // Stores the answer directly as the kept record instead of delivering message 392. These tests
  // are about reading a kept result, so nothing that listens for the message takes part.
  void Keep(const PaPaResultResponse& r) {
    const MessageRecord record = SubMessage(392, r);
    GamePlay::MessageManager::GetInstance()->SetPaPaRecord(&record);
  }
  // The result of a play kept, then stage 37 entered from `from`.
  PaPaSummarizeUIImpl* Show(const PaPaResultResponse& r, int from = StageId::kPaPaGame) {
    // The order matters. The result is kept before stage 37 is entered, `from` is made the current
    // stage so the result sees it as the previous one, and the records are cleared last so that
    // Count sees only sounds made from the entry on.
    Keep(r);
    game->ChangeStage(from);
    ClearRecords();
    game->ChangeStage(StageId::kPaPaSummarize);
    return stage_->GetWindow();
  }
  // A play starts: event 28 as the play stage posts it.
  void PlayStarts() {
    game->ChangeStage(StageId::kPaPaGame);
    // The event is posted and then Update is run at once, so the listeners have handled it before
    // the test goes on. Without Update an answer delivered next could reach the stage before it
    // knows of the new play.
    EventManager::GetInstance()->PostEvent(GameEvent::kPlayStageEntered);
    EventManager::GetInstance()->Update();
  }
  // Stops as soon as another stage is current, so the result is not updated after a follow-up has
  // left it. The time that passes is frames times ms: 60 frames of 16 ms make 960 ms.
  void Run(int frames, int ms = 16) {
    for (int i = 0; i < frames && game->GetCurrentStageId() == StageId::kPaPaSummarize; ++i) stage_->Update(ms);
  }
  // Counts since the last ClearRecords, which Show calls just before it enters the result. Each
  // Show therefore starts again from zero.
  int Count(int sound) const { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), sound)); }
  std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // Pixels of the control's box near the stars' gold.
  int GoldIn(MYUI::Control* c) {
    // Looks at every second pixel across and down, about a quarter of the box, so the thresholds
    // in the tests are counts of samples and not of pixels. The box is taken from Position, which
    // suits only controls whose Position is already in the coordinates PixelAt uses.
    int n = 0;
    for (int y = c->Position.y; y < c->Position.y + c->CurrentSize.height; y += 2)
      for (int x = c->Position.x; x < c->Position.x + c->CurrentSize.width; x += 2)
        n += lbtest::Near(PixelAt(x, y), 0xf0c419, 60) ? 1 : 0;
    return n;
  }

  PaPaSummarizeStage* stage_ = nullptr;
  MatchView match_;
  ResultLinksLog resultLinks_;
};

TEST_F(PaPaResultTest, ANewBestShowsItsMarkAndSoundsOnlyAfterThePlay) {
  // The mark depends on the score alone and the sound also on the way in. 500 over 400 shows the
  // mark both times, but sounds only when the previous stage was the play and not when it was the
  // rank list. An equal score, 400 over 400, is no new best.
  struct Case {
    int32_t score, best;
    int from;
    bool newBest;
    int sounds;
  } cases[] = {
      {-5, 0, StageId::kPaPaGame, false, 0},  // a negative score counts as 0
      {0, 0, StageId::kPaPaGame, false, 0},
      {500, 400, StageId::kPaPaGame, true, 1},
      {500, 400, StageId::kRank, true, 0},
      {400, 400, StageId::kPaPaGame, false, 0},
  };
  for (const Case& c : cases) {
    PaPaSummarizeUIImpl* w = Show(Result(c.score, c.best, 2), c.from);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(stage_->newBest, c.newBest) << c.score << " over " << c.best;
    EXPECT_EQ(w->Picture33->Visible, c.newBest) << c.score << " over " << c.best;
    // The badge keeps clear of the player's name in the top band.
    ASSERT_NE(w->Label12, nullptr);
    // The badge changes its size while it is shown, so its resting box is not enough. It has to
    // keep off the name at its largest as well.
    EXPECT_TRUE(lbtest::KeepsClearWhileGrowing(*w->Picture33, *w->Label12))
        << "badge at " << w->Picture33->GetScreenPosition().x << "," << w->Picture33->GetScreenPosition().y << " "
        << w->Picture33->CurrentSize.width << "x" << w->Picture33->CurrentSize.height << ", name at "
        << w->Label12->GetScreenPosition().x << "," << w->Label12->GetScreenPosition().y << " "
        << w->Label12->CurrentSize.width << "x" << w->Label12->CurrentSize.height;
    EXPECT_EQ(Count(PaPaSummarizeStage::kNewBestSound), c.sounds) << c.score << " from " << c.from;
    // The best label shows the larger of the two after a negative score is raised to 0. 500 over
    // 400 gives 500, and -5 over 0 gives 0.
    EXPECT_EQ(w->Label9->Text, std::to_wstring(std::max(std::max(c.score, 0), c.best)));
  }
}

TEST_F(PaPaResultTest, AfterThePlayTheScoreStandsElsewhereItRollsWithoutAFollowUp) {
  Show(Result(412345, 0, 2));
  stage_->Update(16);
  EXPECT_TRUE(ScrollScoreManager::GetInstance()->Finished()) << "at once after the play";
  // The digits are listed with the highest place first, so 412345 becomes 4, 1, 2, 3, 4, 5.
  EXPECT_EQ(ScrollScoreManager::GetInstance()->Rolling().digits, (std::vector<int32_t>{4, 1, 2, 3, 4, 5}));

  for (int from : {StageId::kRankChange, StageId::kLevelUp, StageId::kRank, StageId::kSummarizeShare}) {
    Show(Result(412345, 0, 2), from);
    // Both answers arrive while the result is open, and either one would lead to a follow-up after
    // a play. Coming from one of these four stages they must lead nowhere, or the player would go
    // round between the two screens.
    Deliver(SubMessage(384, LevelUpNotify{7, 1, 2, 3, 4}));
    Deliver(SubMessage(414, Rank(2, 2)));
    Run(60);  // about a second
    EXPECT_FALSE(ScrollScoreManager::GetInstance()->Finished()) << from;
    // 70 more frames bring the total to 130 frames or 2080 ms, so the roll has to end between 960
    // and 2080 ms. The 30 frames after that, 480 ms, give a follow-up time to show itself if there
    // were one.
    Run(70);
    EXPECT_TRUE(ScrollScoreManager::GetInstance()->Finished()) << from;
    Run(30);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize) << "no follow-up coming back from " << from;
  }
  EXPECT_EQ(resultLinks_.calls, std::vector<std::string>{});
  EXPECT_EQ(links.calls, std::vector<std::string>{});
}

TEST_F(PaPaResultTest, OneFollowUpByTheKeptAnswers) {
  PaPaPlayerInfoNotify unterminated = Rank(1, 1);
  // Fills the three text fields to their last byte, with no terminating zero. Reading them as
  // plain C strings would run past the arrays, so the lengths have to be bounded by the field
  // sizes. The openId still counts as not empty, which makes this a first place taken from a
  // player.
  std::memset(unterminated.openId, 'x', sizeof unterminated.openId);
  std::memset(unterminated.nickName, 'y', sizeof unterminated.nickName);
  std::memset(unterminated.text3, 'z', sizeof unterminated.text3);
  // The expected choice goes in this order: a level-up wins over everything; kind 0 leads nowhere;
  // kind 1 with rank 1 goes to the flagged rank change if an openId is given and to the winner
  // notice if not; any other kind or rank goes to the plain rank change. An empty `call` means
  // that no link may be asked for.
  struct Case {
    const char* what;
    bool levelUp;
    bool rank;
    PaPaPlayerInfoNotify record;
    int stage;
    std::string call;
  } cases[] = {
      {"level-up with a rank change", true, true, Rank(4, 2), StageId::kLevelUp, ""},
      {"kind 0", false, true, Rank(4, 0), StageId::kPaPaSummarize, ""},
      {"first place from a player", false, true, Rank(1, 1, "friend-mira"), StageId::kRankChange,
       "ShowPaPaFlaggedRankChange 37"},
      {"first place, nobody's", false, true, Rank(1, 1), StageId::kWinnerNotify, "ShowWinnerNotice 412345 37"},
      {"kind 1, rank 3", false, true, Rank(3, 1), StageId::kRankChange, "ShowPaPaRankChange 37"},
      {"kind 2", false, true, Rank(4, 2), StageId::kRankChange, "ShowPaPaRankChange 37"},
      {"unknown kind", false, true, Rank(4, 9), StageId::kRankChange, "ShowPaPaRankChange 37"},
      {"unterminated texts", false, true, unterminated, StageId::kRankChange, "ShowPaPaFlaggedRankChange 37"},
      {"nothing kept", false, false, Rank(0, 0), StageId::kPaPaSummarize, ""},
  };
  for (const Case& c : cases) {
    links.calls.clear();
    resultLinks_.calls.clear();
    PlayStarts();
    // Cleared a second time because the play start itself records a ResetShareState call, which
    // would stand before the follow-up's line.
    links.calls.clear();
    if (c.rank) Deliver(SubMessage(414, c.record));
    // 65535 is the largest value of the 16-bit field. It has to come out as 65535 in the recorded
    // line and not as -1.
    if (c.levelUp) Deliver(SubMessage(384, LevelUpNotify{7, 65535, 2, 3, 4}));
    Show(Result(412345, 0, 2));
    Run(5);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.what;
    EXPECT_EQ(links.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call}) << c.what;
    if (c.levelUp) {
      EXPECT_EQ(resultLinks_.calls, std::vector<std::string>{"ShowLevelUp 37 7 65535 2 3 4"});
      // Back from the level-up the rank change kept with it is dropped.
      game->ChangeStage(StageId::kPaPaSummarize);
      // 200 frames are 3200 ms, well past the end of a rolling score, so a follow-up that only
      // waited for the roll would have shown by now.
      Run(200);
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
      EXPECT_TRUE(links.calls.empty());
    }
  }
}

TEST_F(PaPaResultTest, ARankAnswerBelongsToItsPlay) {
  // Ignored while the song selection is current.
  game->ChangeStage(StageId::kPaPaSelectSong);
  // The record would be a first place taken from a player, the kind that leads to the rank change.
  // That the result stays open therefore shows the answer was dropped and not merely found
  // uninteresting.
  Deliver(SubMessage(414, Rank(1, 1, "friend-mira")));
  PaPaSummarizeUIImpl* w = Show(Result(1000, 0, 2));
  Run(5);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
  EXPECT_FALSE(w->Label10->Visible) << "no rank of this play: no rank 0 either";
  EXPECT_FALSE(w->RankRise->Visible);

  // Kept during the play, shown with its rise.
  PlayStarts();
  Deliver(SubMessage(414, Rank(17, 1)));
  w = Show(Result(1000, 0, 2));
  EXPECT_TRUE(w->Label10->Visible);
  EXPECT_EQ(w->Label10->Text, L"17");
  EXPECT_TRUE(w->RankRise->Visible);
  Run(5);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kRankChange);

  // The next play brings no rank answer: the last one is not shown again.
  PlayStarts();
  // Rank 17 from the play before was kept and already shown once. The new play start has to forget
  // it, or this result would show an old rank and go to the rank change again.
  w = Show(Result(900, 1000, 1));
  Run(5);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
  EXPECT_FALSE(w->Label10->Visible);
  EXPECT_FALSE(w->RankRise->Visible);

  // A play start, its answer and its event each make the result shareable
  // again.
  links.calls.clear();
  // Each of the three ways resets the share state once, so three equal lines are expected. The
  // event comes through PlayStarts, which also changes to the play stage.
  Deliver(Message(108, PlayResponse{}));
  Deliver(SubMessage(388, PaPaPlayResponse{}));
  PlayStarts();
  EXPECT_EQ(links.calls, (std::vector<std::string>{"ResetShareState 103", "ResetShareState 103", "ResetShareState 103"}));
}

TEST_F(PaPaResultTest, StarsSoundOneAtATimeAndAgainAfterLeaving) {
  PaPaSummarizeUIImpl* w = Show(Result(1000, 0, 0));
  Run(40);
  EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), 0) << "no star, no sound";
  // The five star pictures and the five slots are separate controls. With no star gained the slots
  // stay visible and only the stars on top of them are hidden.
  for (MYUI::Control* star : {w->PaPaStar1, w->PaPaStar2, w->PaPaStar3, w->PaPaStar4, w->PaPaStar5})
    EXPECT_FALSE(star->Visible);
  for (MYUI::Control* slot : {w->Picture6, w->Picture79, w->Picture78, w->Picture77, w->Picture43})
    EXPECT_TRUE(slot->Visible);

  struct Case {
    uint8_t stars;
    int shown;
  } cases[] = {{3, 3}, {7, 5}};  // a result above five stars shows five
  for (const Case& c : cases) {
    w = Show(Result(1000, 0, c.stars));
    stage_->Update(16);  // the score stands
    stage_->Update(16);  // the first star sounds at once
    EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), 1) << int{c.stars};
    // The frame that sounded the first star counts towards the wait: 16 + 400 = 416 ms is still
    // under 450, and the next 40 ms make 456 and let the second star sound.
    stage_->Update(400);
    EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), 1) << "450 ms apart";
    stage_->Update(40);
    EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), 2);
    // 4 seconds are far more than the remaining gaps need, four of 450 ms at most. A sixth sound
    // for the seven-star result would have come by then.
    Run(40, 100);
    EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), c.shown) << "one a star";
    MYUI::Control* stars[] = {w->PaPaStar1, w->PaPaStar2, w->PaPaStar3, w->PaPaStar4, w->PaPaStar5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars[i]->Visible, i < c.shown) << int{c.stars} << " star " << i;
  }

  // Left and entered again (from the rank list): armed once more.
  Show(Result(1000, 0, 3), StageId::kRank);
  // Coming from the rank list the score rolls first and the stars follow it, so this run is
  // longer: 60 frames of 100 ms, 6 seconds for both.
  Run(60, 100);
  EXPECT_EQ(Count(PaPaSummarizeUIImpl::kStarSound), 3);
}

TEST_F(PaPaResultTest, ValuesBadgesExperienceAndSkillRows) {
  GamePlay::SkillEffectState* skills = GamePlay::SkillEffectState::GetInstance();
  // The counts are set before the result is entered, since the rows are filled on entry. The two
  // values differ so that a swapped row is noticed.
  skills->upgradedByWidening = 2;
  skills->savedByWidening = 1;
  PaPaSummarizeUIImpl* w = Show(Result(1000, 0, 2));
  EXPECT_EQ(w->PaPaPerfectTxt->Text, L"+900");
  EXPECT_EQ(w->PaPaLuckyTxt->Text, L"+300");
  EXPECT_EQ(w->PaPaComboTxt->Text, L"+1200");
  EXPECT_EQ(w->Label13->Text, L"96");
  EXPECT_EQ(w->Label6->Text, L"80");
  EXPECT_EQ(w->Label3->Text, L"12");
  EXPECT_EQ(w->Label4->Text, L"3");
  EXPECT_EQ(w->Label5->Text, L"1");
  EXPECT_EQ(w->btnExp->Text, L"+45");
  EXPECT_TRUE(w->btnExp->Visible);

  // Skill rows: the raised judgements (type 9) and the saved misses
  // (type 8) in their own label, each with its sign.
  ASSERT_TRUE(w->PanelRoleTip->Visible);
  ASSERT_EQ(w->ListBoxAdvProperty->Items.size(), 2u);
  struct Row {
    const char* shown;
    const wchar_t* value;
  } rows[] = {{"LabelPerfect", L"+2"}, {"LabelMiss", L"-1"}};
  // Every row holds all three captions and exactly one of them may be visible. The number stands
  // in LabelAddValue, with a plus for raised judgements and a minus for misses taken away.
  for (size_t i = 0; i < 2; ++i) {
    MYUI::Control* item = w->ListBoxAdvProperty->Items[i];
    for (const char* name : {"LabelPerfect", "LabelMiss", "LabelOther"})
      EXPECT_EQ(item->FindControlByName(name)->Visible, std::string(name) == rows[i].shown) << i << " " << name;
    EXPECT_EQ(static_cast<MYUI::Label*>(item->FindControlByName("LabelAddValue"))->Text, rows[i].value);
  }
  // The two counts are still 2 and 1 here, so it is the argument to Init that hides the panel and
  // not a lack of effects. ShowResultValues is called by hand because the stage is not entered
  // again.
  w->Init(false, true);
  w->ShowResultValues();
  EXPECT_FALSE(w->PanelRoleTip->Visible) << "the room blocks skills";

  // Counts in the order perfect, great, good, miss.
  struct Badge {
    uint16_t great, good, miss;
    bool allPerfect, fullCombo;
  } badges[] = {{0, 3, 0, false, true},  {12, 0, 0, false, true}, {0, 0, 0, true, false},
                {0, 0, 2, false, false}, {5, 0, 1, false, false}};
  for (const Badge& b : badges) {
    SCOPED_TRACE(std::to_string(b.great) + "/" + std::to_string(b.good) + "/" + std::to_string(b.miss));
    PaPaResultResponse r = Result(1000, 0, 2);
    r.value10 = b.great;
    r.value11 = b.good;
    r.value12 = b.miss;
    w = Show(r);
    EXPECT_EQ(w->Picture81->Visible, b.allPerfect);
    EXPECT_EQ(w->Picture82->Visible, b.fullCombo);
  }

  // Experience: none hides the pill; from 100 on it grows left by the
  // hundreds' width, measured against its layout size once.
  const int32_t width = w->btnExp->CurrentSize.width, x = w->btnExp->Position.x;
  const int32_t two = TextUtil::GetInstance()->MeasureText(w->btnExp, "2");
  ASSERT_GT(two, 0);
  // 235 + 10 + 5 = 250 has a hundreds digit of 2, so the pill grows by the width of one "2". The
  // same case stands twice to catch growth that adds up from one entry to the next, and 30 + 10 +
  // 5 = 45 must bring the layout size back.
  struct Exp {
    uint16_t first;
    bool shown;
    int32_t extra;
  } exps[] = {{0, false, 0}, {235, true, two}, {235, true, two}, {30, true, 0}};
  for (const Exp& e : exps) {
    PaPaResultResponse r = Result(1000, 0, 2);
    r.value6 = e.first;
    // The other two parts go to 0 together with the first. With 10 and 5 left in, the sum would be
    // 15 and the pill would stay visible.
    r.value7 = e.first ? 10 : 0;
    r.value8 = e.first ? 5 : 0;
    w = Show(r);
    EXPECT_EQ(w->btnExp->Visible, e.shown) << e.first;
    if (!e.shown) continue;
    EXPECT_EQ(w->btnExp->CurrentSize.width, width + e.extra) << e.first;
    // The left edge moves by as much as the width grows, so the right edge stays where the layout
    // put it.
    EXPECT_EQ(w->btnExp->Position.x, x - e.extra) << e.first;
  }
}

// A result in error, or refused as one that cannot be true, shows no
// figure of the play, though an earlier result's were on the screen.
TEST_F(PaPaResultTest, AResultWithoutFiguresShowsOnlyTheButtons) {
  for (uint16_t result : {uint16_t{1008}, GamePlay::kRefusedResult}) {
    // A good result is shown first on the same window, so figures left over from it would still be
    // visible after the failed one.
    PaPaSummarizeUIImpl* w = Show(Result(1000, 0, 2));
    ASSERT_TRUE(w->Label6->Visible);
    PaPaResultResponse none;
    none.result = result;
    w = Show(none);
    for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{w->Label6, w->Label3, w->Label9, w->PaPaPerfectTxt,
                                                                  w->Picture81, w->Picture82, w->btnExp, w->Picture33})
      EXPECT_FALSE(c->Visible) << result << " " << c->name;
    EXPECT_TRUE(w->btnOnceMore->Visible) << result;
    stage_->Update(16);
    EXPECT_TRUE(ScrollScoreManager::GetInstance()->Rolling().digits.empty()) << result;
  }
  Frames(3);
  SaveScreen("papa_result_refused");
}

TEST_F(PaPaResultTest, TheButtons) {
  // With energy, once more goes straight to loading. Without energy it goes to the song's page and
  // raises an alert, but in a match it returns to the match state and the energy is not asked
  // about. The new best is kept on the way to the ranks and to the match and dropped on the other
  // ways out.
  struct Case {
    const char* button;
    int energy;
    bool match;
    int stage;
    bool alert;
    bool clearsNewBest;
  } cases[] = {
      {"btnOnceMore", 5, false, StageId::kPaPaLoading, false, true},
      {"btnOnceMore", 0, false, StageId::kPaPaMusicInfo, true, true},
      {"btnOnceMore", 0, true, StageId::kPvpState, false, false},
      {"Button2", 5, false, StageId::kPaPaSelectSong, false, true},
      {"Button1", 5, false, StageId::kRank, false, false},
  };
  for (const Case& c : cases) {
    links.energy = c.energy;
    match_.matched = c.match;
    alerts.shown.clear();
    resultLinks_.calls.clear();
    Show(Result(500, 100, 3));
    Frames(1);
    ASSERT_TRUE(stage_->newBest);
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.button << " " << c.energy;
    ASSERT_EQ(alerts.shown.size(), c.alert ? 1u : 0u) << c.button;
    // The presenter lists the cancel button first.
    if (c.alert) {
      EXPECT_EQ(alerts.shown[0], "[] " + Text(157) + " <" + Text(77) + "> <" + Text(76) + ">");
    }
    EXPECT_EQ(stage_->newBest, !c.clearsNewBest) << c.button;
  }
  // The alert is the one its listener answers.
  ASSERT_EQ(NativeAlert::PendingCount(), 1u);
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, PaPaSummarizeUIImpl::kNoEnergyAlert);
  EXPECT_EQ(GamePlay::CurrentRankOpen().callerStage, 37) << "the ranks know who opened them";
  match_.matched = false;

  // In a match the way to the songs and the rank list are not offered.
  match_.matched = true;
  PaPaSummarizeUIImpl* w = Show(Result(500, 100, 3));
  EXPECT_FALSE(w->Button1->Visible);
  EXPECT_FALSE(w->Button2->Visible);
  // The caption changes along with the hidden buttons, because in a match the remaining button
  // leads back to the match instead of to another play.
  EXPECT_EQ(w->Label8->GetTextA(), Text(957));
  match_.matched = false;

  // A guest is told to log in and stays.
  services.loginPlatform = GamePlay::kPlatformGuest;
  alerts.shown.clear();
  Show(Result(500, 100, 3));
  Frames(1);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSummarize);
  ASSERT_EQ(alerts.shown.size(), 1u);
  // Searches for the login text inside the alert instead of comparing the whole line, so its title
  // and buttons are left open here.
  EXPECT_NE(alerts.shown[0].find(Text(1717)), std::string::npos) << alerts.shown[0];
}

TEST_F(PaPaResultTest, TheShareBoardHidesTheButtonsWhileItIsOpen) {
  // Difficulty 2 asks for three stars.
  PaPaSummarizeUIImpl* w = Show(Result(500, 100, 2));
  EXPECT_FALSE(w->Button3->Visible) << "two stars on normal";
  w = Show(Result(500, 100, 3));
  ASSERT_TRUE(w->Button3->Visible);
  EXPECT_TRUE(w->PictureShareSfx->Visible) << "a new best makes the share button glow";
  Frames(1);
  ASSERT_TRUE(Press("Button3"));
  EXPECT_EQ(links.calls.back(), "OpenShareBoard 103 -1");
  ASSERT_EQ(links.shareHandler, static_cast<GamePlay::IShareHandler*>(w));
  // The test takes the board's part and calls open, close and end on the window itself. After
  // opening, all four buttons are hidden together.
  w->OnShareBoardOpen();
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(w->Button1), static_cast<MYUI::Control*>(w->Button2),
                           static_cast<MYUI::Control*>(w->Button3), static_cast<MYUI::Control*>(w->btnOnceMore)})
    EXPECT_FALSE(c->Visible) << c->name;
  // With no id left to share, closing brings back the other buttons but neither the share button
  // nor its glow. Once the id is there again, OnShareEnd shows the share button without a new
  // entry to the stage.
  links.shareIds.clear();  // shared to both
  w->OnShareBoardClose();
  EXPECT_FALSE(w->Button3->Visible);
  EXPECT_FALSE(w->PictureShareSfx->Visible);
  EXPECT_TRUE(w->Button1->Visible);
  EXPECT_TRUE(w->btnOnceMore->Visible);
  links.shareIds = {PaPaSummarizeUIImpl::kShareId};
  w->OnShareEnd();
  EXPECT_TRUE(w->Button3->Visible);
}

TEST_F(PaPaResultTest, AReconnectBoxTakesTheDigitsAndGivesThemBack) {
  Show(Result(4321, 0, 1));
  stage_->Update(16);
  // An argument of 0 takes the digits away while the box is up, and 1 gives them back. After that
  // they have to be the same digits in the same order, 4321 as 4, 3, 2, 1.
  stage_->OnReconnectPopup(0);
  EXPECT_TRUE(ScrollScoreManager::GetInstance()->Rolling().digits.empty());
  stage_->OnReconnectPopup(1);
  EXPECT_EQ(ScrollScoreManager::GetInstance()->Rolling().digits, (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST_F(PaPaResultTest, TheTitlePictureWhenItDecodes) {
  const std::string path = SongFiles::LocalPath("first_light", std::string(SongFiles::kTitle) + ".png");
  // Write takes a path relative to the data directory, so the directory and the separator after it
  // are cut off. The file has a picture's name but no picture in it.
  data_.Write(path.substr(data_.path().size() + 1), "not a picture at all");
  PaPaSummarizeUIImpl* w = Show(Result(500, 100, 3));
  const MYUI::ImageRef layout = w->Picture22->BackImageA;
  EXPECT_EQ(w->Picture22->BackImageA.frame, layout.frame) << "the layout's picture stays";
  EXPECT_EQ(w->Label1->Text, L"First Light");
  EXPECT_EQ(w->Label14->Text, L"NORMAL");

  lb::FrameImage image;
  image.width = 24;
  image.height = 8;
  // 24 by 8 pixels with four bytes each are 768 bytes, all set to the same grey with partial
  // alpha. That is the smallest content that still has to decode.
  image.rgba.assign(24 * 8 * 4, 0xC0);
  // Writes over the unreadable file at the same path. The next entry has to read the file again
  // for the picture to change.
  ASSERT_TRUE(lb::WritePng(path, image));
  w = Show(Result(500, 100, 3));
  EXPECT_NE(w->Picture22->BackImageA.frame, layout.frame);
}

// The screen as a player meets it after a play: three of five stars, a
// new best with the share glow, the values, the rank that rose.
TEST_F(PaPaResultTest, ThePicture) {
  PlayStarts();
  Deliver(SubMessage(414, Rank(17, 1)));
  PaPaResultResponse r = Result(412345, 398000, 3);
  // Good and miss go to 0 while the 12 greats from Result stay. This is what makes the full combo
  // badge appear at the end of the test.
  r.value11 = 0;
  r.value12 = 0;
  PaPaSummarizeUIImpl* w = Show(r);
  for (int i = 0; i < 3; ++i) stage_->Update(16);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kRankChange) << "the rise goes on to the rank change";
  // Back from it: the score rolls in again; its end is drawn.
  game->ChangeStage(StageId::kPaPaSummarize);
  // 130 frames of 16 ms are 2080 ms, enough for the rolling score to come to rest. The saved
  // picture then shows the final digits and not some moment of the roll.
  Run(130);
  Frames(3);
  SaveScreen("papa_result");
  EXPECT_TRUE(DrawnApart(w, {"Label15", "Label14", "Label12", "Label1", "Label2", "Label9", "Label10", "Label3",
                             "Label4", "Label5", "Label6", "PaPaPerfectTxt", "PaPaLuckyTxt", "PaPaComboTxt", "Label13", "Button2",
                             "btnOnceMore", "Button3", "Button1"}));
  // Three stars were gained, so the third box has to hold gold and the fourth none at all. The
  // second check also shows that the empty slot's own colours are not taken for gold.
  EXPECT_GT(GoldIn(w->PaPaStar3), 15) << "a gained star in gold";
  EXPECT_EQ(GoldIn(w->PaPaStar4), 0) << "a star not gained, its slot only";
  EXPECT_TRUE(w->Picture82->Visible && !w->Picture81->Visible) << "twelve greats: a full combo, not all perfect";
}

}  // namespace
