// The rank change (stage 28) through the shipped layout: the entrance of
// the two cards, each kind's filling, the role pictures, the challenge and
// its answer, sharing, closing, and the records it must not misread.
#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_349_390.h"
#include "platform/utf8.h"
#include "ranks/rank_change_stage.h"
#include "ranks/rank_change_ui.h"
#include "support/song_screens.h"
#include "support/started_play.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using GamePlay::RankChangeStage;
namespace StageId = GamePlay::StageId;

// What 361 carried.
struct Challenge {
  // Copies and not pointers into the message, so the tests can read them after the send is over.
  std::string to, text;
  int kind = 0, songId = 0, difficulty = 0;
};

// Wide text to compare with what labels hold; Utf8Of gives the same table row for the alert
// strings, which are kept as UTF-8.
std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string Utf8Of(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// The field's size is deduced from the array, so a text too long is cut to N - 1 bytes and still
// terminated.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// rankPosition is the player's own place. value10, value11 and value12 are the opponent's score,
// place and role. value13 is the player's own score, which is used only on the friends' floor.
// Each number differs, so a mix-up shows.
SongRankChangeNotify SongNotice() {
  SongRankChangeNotify n;
  n.rankPosition = 4;
  n.flag5 = 1;
  Put(n.text7, "rank-player-4");
  Put(n.text8, "Selma");
  n.value10 = 88000;
  n.value11 = 5;
  n.value12 = 3;
  n.value13 = 77777;
  return n;
}

// value2 is the own rank and value3 the own score; value5, value6 and value7 are the opponent's
// score, rank and role.
FloorPlayerInfoNotify FloorNotice() {
  FloorPlayerInfoNotify n;
  n.value2 = 65535;  // the highest 16-bit rank, never read as a negative one
  n.value3 = 42;
  n.flag = 1;
  Put(n.openId, "floor-rival");
  Put(n.nickName, "Otto");
  n.value5 = 41;
  n.value6 = 9;
  n.value7 = 2;
  return n;
}

// value1 is the own rank; value3, value4 and value5 are the opponent's score, rank and role. The
// own score is not in this notice and comes from links.papaBestScore.
PaPaPlayerInfoNotify PaPaNotice() {
  PaPaPlayerInfoNotify n;
  n.value1 = 1;
  n.kind = 1;
  Put(n.openId, "papa-rival");
  Put(n.nickName, "Ines");
  n.value3 = 51000;
  n.value4 = 2;
  n.value5 = 4;
  return n;
}

// value4 and value10 are the own rank and result; value7, value8 and value11 are the opponent's
// result, rank and role.
SurviveRecordNotify SurviveNotice() {
  SurviveRecordNotify n;
  n.value4 = 12;
  n.value5 = 1;
  Put(n.openId, "survive-rival");
  Put(n.nickName, "Bruno");
  n.value7 = 95;
  n.value8 = 13;
  n.value10 = 97;
  n.value11 = 5;
  return n;
}

class RankChangeTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    // These are the stages the popup is entered from, and closing it has to lead back to them.
    for (int id : {StageId::kSummarize, StageId::kFloorStart, StageId::kFloorSum, StageId::kPaPaSummarize,
                   StageId::kSurviveEnd, StageId::kMainPage})
      AddStage(id);
    stage = AddRealStage<RankChangeStage>();
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    // Held in an optional because it needs `game`, which the base SetUp provides, and because it
    // has to end in TearDown before the base fixture does.
    played.emplace(*game, GamePlay::PlayIntent{.songId = 1, .keyMode = 0, .difficulty = 1});
    // The chart feeds the key and difficulty labels on the card: key mode 0 shows as 4KEY and
    // difficulty 1 as Normal.
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    // Off for the role picture cases. GameConfig is a singleton, so TearDown switches it on again
    // for other tests.
    GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(false);
    links.selectedSongId = 1;
    // Differs on purpose from the chart's difficulty of 1, so a challenge that carries 2 must have
    // taken it from the selection.
    links.selectedDifficulty = 2;
    links.selectedDifficultyText = "4 keys Normal";
    links.selectedShortName = "First Light";
    links.selectedSongName = L"First Light";
    links.selectedSinger = L"Lanebeat Studio";
    links.selectedResName = "first_light";
    links.shareIds = {118};
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // The fields are char arrays that may be full to the last byte, so strnlen keeps each read
      // within its own field.
      if (const auto* b = r.Body<FriendNoticeRequest>(); b && r.subId == 361)
        sent.push_back({std::string(b->friendOpenId, strnlen(b->friendOpenId, sizeof b->friendOpenId)),
                        std::string(b->text, strnlen(b->text, sizeof b->text)), b->kind, b->songId, b->difficulty});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Leaves the popup's stage before the started play that it reads from is destroyed.
      game->ChangeStage(StageId::kMainPage);
      played.reset();
      GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(true);
    }
    lbtest::SongScreensTest::TearDown();
  }

  RankChangeImpl* Popup() { return stage->popup(); }
  // A result screen's way in: its stage, then 28, then the entry.
  void OpenSong(int from = StageId::kSummarize, SongRankChangeNotify n = SongNotice()) {
    // The order matters: an entry made before the stage was ever entered is ignored, and entering
    // resets the popup, so the record has to come last.
    game->ChangeStage(from);
    game->ChangeStage(RankChangeStage::kStageId);
    stage->ShowSongRankChange(n, from);
  }
  // Cases 2 and 4 use the same PaPa notice and stage and differ only in the entry called. Every
  // number not listed opens the survival one.
  void OpenKind(int kind) {
    switch (kind) {
      case 0: OpenSong(); break;
      case 1:
        game->ChangeStage(StageId::kFloorSum);
        game->ChangeStage(RankChangeStage::kStageId);
        stage->ShowFloorRankChange(FloorNotice(), StageId::kFloorSum);
        break;
      case 2:
      case 4:
        game->ChangeStage(StageId::kPaPaSummarize);
        game->ChangeStage(RankChangeStage::kStageId);
        if (kind == 2) stage->ShowPaPaRankChange(PaPaNotice(), StageId::kPaPaSummarize);
        else stage->ShowPaPaFlaggedRankChange(PaPaNotice(), StageId::kPaPaSummarize);
        break;
      default:
        game->ChangeStage(StageId::kSurviveEnd);
        game->ChangeStage(RankChangeStage::kStageId);
        stage->ShowSurviveRankChange(SurviveNotice(), StageId::kSurviveEnd);
    }
  }
  // One game frame as the frame loop orders it: the stage, then the UI.
  void Tick(int deltaMs = 16) {
    // deltaMs reaches only the stage's Update; the UI frame keeps its own step.
    stage->Update(deltaMs);
    Frames(1);
  }
  // Until the cards have parted and the glow shows.
  void Settle() {
    // Picture74 is the glow, and y = 100 is where Panel4 rests after parting. The limit of 120
    // ticks turns an entrance that never ends into a failed check later on and not into a hang.
    for (int i = 0; i < 120 && !(Popup()->Picture74->Visible && Popup()->Panel4->Position.y == 100); ++i) Tick();
  }
  static int X(const MYUI::Control* c) { return c->Position.x; }
  static bool Shown(const MYUI::Control* c) { return c->Visible; }
  // Measures with the shared text utility and not with fixed numbers, so the expected positions
  // follow the font.
  int Width(MYUI::Label* l) { return TextUtil::GetInstance()->MeasureText(l, l->GetTextA().c_str()); }
  // The comparison adds 1 for each match, so other sounds played in the meantime do not count.
  int MeetSounds() const {
    int n = 0;
    for (int s : Sounds()) n += s == RankChangeImpl::kMeetSound;
    return n;
  }

  RankChangeStage* stage = nullptr;
  std::vector<Challenge> sent;
  std::optional<lbtest::ScopedStartedPlay> played;
};

// [SECTION] entering

TEST_F(RankChangeTest, EntryBeforeTheFirstEnterChangesNothingAndEnterResetsThePopup) {
  // The popup is built on the first enter. Until then the entry has nothing to fill and must not
  // create the share screen either.
  stage->ShowSongRankChange(SongNotice(), StageId::kSummarize);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(links.rankChangeShare.calls.empty()) << "no share screen either";

  OpenSong();
  RankChangeImpl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(links.rankChangeSharesMade, 1);
  Settle();
  // Uses up the challenge, which hides the button. Only then does finding it shown again after
  // coming back prove a reset.
  ASSERT_TRUE(Press("btnShare"));
  // Leaving and coming back: one popup, reset.
  game->ChangeStage(StageId::kSummarize);
  EXPECT_FALSE(popup->Visible);
  // Comes back without giving a record, so whatever is left over from the first visit would show
  // in the checks below.
  game->ChangeStage(RankChangeStage::kStageId);
  EXPECT_EQ(Popup(), popup);
  EXPECT_EQ(links.rankChangeSharesMade, 1);
  EXPECT_EQ(popup->kind(), RankChangeImpl::kKindNone);
  EXPECT_EQ(popup->flashTimer(), 0);
  EXPECT_TRUE(popup->opponentOpenId().empty());
  for (MYUI::Control* c : {popup->Picture72, popup->Picture73, popup->Picture74, popup->Picture75})
    EXPECT_FALSE(c->Visible) << c->name;
  EXPECT_TRUE(popup->btnShare->Visible) << "the challenge offered again";
  EXPECT_EQ(popup->btnShare->Text, Text(TextId::kRankChangeChallenge));
  EXPECT_EQ(popup->btnClose->Text, Text(TextId::kRankChangeClose));
  EXPECT_EQ(popup->Label7->Text, Text(TextId::kRankChangeShare));
  EXPECT_FALSE(popup->SurviveTimeTxt->Visible);
  EXPECT_FALSE(popup->surviveTxt2->Visible);
}

TEST_F(RankChangeTest, TwoEntriesInOnePassLeaveTheSecondRecordInBothWindows) {
  game->ChangeStage(StageId::kFloorSum);
  game->ChangeStage(RankChangeStage::kStageId);
  stage->ShowFloorRankChange(FloorNotice(), StageId::kFloorSum);
  // No frame runs between the two entries. The later record must replace the earlier one in the
  // popup and in the share window, whose last call is therefore SetSongData.
  stage->ShowSongRankChange(SongNotice(), StageId::kFloorSum);
  EXPECT_EQ(Popup()->kind(), RankChangeImpl::kKindSong);
  EXPECT_EQ(Popup()->opponentOpenId(), "rank-player-4");
  EXPECT_EQ(links.rankChangeShare.calls,
            (std::vector<std::string>{"Update", "SetFloorData 17", "SetSongData 17"}));
}

// [SECTION] the entrance

TEST_F(RankChangeTest, TheCardsMeetFlashPartAndTheGlowFollowsBothFlashes) {
  OpenSong();
  RankChangeImpl* p = Popup();
  // The cards start on opposite sides and move towards each other.
  EXPECT_EQ(X(p->Panel4), -475);
  EXPECT_EQ(X(p->Panel5), 960);
  // After exactly this many ticks both cards lie on the same point.
  for (int i = 0; i < RankChangeImpl::kEnterFrames; ++i) Tick();
  EXPECT_EQ(p->Panel4->Position, (MYUI::Point{250, 220}));
  EXPECT_EQ(p->Panel5->Position, (MYUI::Point{250, 220}));
  EXPECT_FALSE(p->Picture72->Visible) << "the flash comes with the next frame";
  Tick();
  EXPECT_TRUE(p->Picture72->Visible && p->Picture73->Visible);
  EXPECT_EQ(MeetSounds(), 1);
  // 16 ms frames: the hold passes 99 ms on the sixth frame of the flash.
  int frames = 1;
  // flashTimer stays above 0 while the cards are held and falls back to 0 at the end of the hold.
  // The limit of 20 keeps a timer that never ends from looping for ever.
  while (p->flashTimer() > 0 && frames < 20) {
    EXPECT_EQ(p->Panel4->Position, (MYUI::Point{250, 220})) << "held on frame " << frames;
    Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  Tick();
  EXPECT_NE(p->Panel4->Position, (MYUI::Point{250, 220})) << "parting";
  // One flash ends before the other: the glow waits for both.
  bool sawOneEnded = false;
  // Runs until the first flash is hidden, and at most 100 ticks, so the checks after the loop are
  // reached even if it never hides.
  for (int i = 0; i < 100 && p->Picture72->Visible; ++i) {
    // Catches the frames in which one flash has finished and the other still plays, the only time
    // the glow could come too early.
    if (!p->Picture72->IsLoopAnimPlaying() && p->Picture73->IsLoopAnimPlaying()) {
      sawOneEnded = true;
      EXPECT_FALSE(p->Picture74->Visible);
    }
    Tick();
  }
  // If both flashes ended on the same frame, the check inside the loop would never have run and
  // would have proved nothing.
  EXPECT_TRUE(sawOneEnded);
  EXPECT_FALSE(p->Picture72->Visible);
  EXPECT_TRUE(p->Picture74->Visible && p->Picture75->Visible);
  EXPECT_TRUE(p->Picture74->IsLoopAnimPlaying() && p->Picture75->IsLoopAnimPlaying());
  // The resting places after parting; Settle waits for this y of Panel4.
  EXPECT_EQ(p->Panel4->Position, (MYUI::Point{60, 100}));
  EXPECT_EQ(p->Panel5->Position, (MYUI::Point{407, 298}));
  // Goes on for another 30 * 16 = 480 ms, in which a flash set off again would add a second
  // meeting sound.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(MeetSounds(), 1) << "the parted cards never flash again";
}

// [SECTION] filling, by kind

TEST_F(RankChangeTest, EachKindFillsItsPanelTitleCaptionsScoresAndPlaces) {
  // The own score of a song comes from this stored record and that of PaPa from the link set
  // below. The floor and survival scores are in their notices.
  GivePlayerSongs({{Record(1, 2, 5, 123456)}});
  links.papaBestScore = 64000;
  struct Case {
    const char* name;
    int kind;  // 4: the PaPa first place
    bool panel2, panel22, survive, captions;
    // The state of the title picture: 0 for the floor, 3 for the PaPa first place and 1 for the
    // others.
    uint32_t title;
    int caption;
    std::wstring ownScore, ownRank, otherScore, otherRank;
    bool rightAligned;
  };
  const Case cases[] = {
      {"song", 0, true, false, false, true, 1, TextId::kRankChangeSongScore, L"123456", L"4", L"88000", L"5", false},
      {"floor", 1, false, false, false, true, 0, TextId::kRankChangeFloorScore, L"42", L"65535", L"41", L"9", true},
      {"PaPa", 2, false, true, false, true, 1, TextId::kRankChangeSongScore, L"64000", L"1", L"51000", L"2", false},
      {"PaPa first place", 4, false, true, false, false, 3, TextId::kRankChangeFloorScore, L"64000", L"1", L"51000",
       L"2", true},
      {"survival", 3, false, false, true, true, 1, TextId::kRankChangeSurviveValue, L"97", L"12", L"95", L"13", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenKind(c.kind);
    Frames(1);
    RankChangeImpl* p = Popup();
    EXPECT_EQ(p->Panel2->Visible, c.panel2);
    EXPECT_EQ(p->Panel22->Visible, c.panel22);
    EXPECT_EQ(p->pnlSurviveTop->Visible, c.survive);
    EXPECT_EQ(p->userScoreTxt->Visible, c.captions);
    EXPECT_EQ(p->Label19->Visible, c.captions);
    // Picture3 takes the place of the captions, so exactly one of the two is seen. Only the PaPa
    // first place has it.
    EXPECT_EQ(p->Picture3->Visible, !c.captions);
    EXPECT_EQ(p->MultiPicture5->State, c.title);
    // The caption stands apart from its number by the gap alone: a unit's
    // leading space ("97  s") is dropped.
    std::wstring caption = Text(c.caption);
    // A text of blanks alone gives npos here, and erase then empties the whole string.
    caption.erase(0, caption.find_first_not_of(L' '));
    EXPECT_EQ(p->userScoreTxt->Text, caption);
    EXPECT_EQ(p->Label19->Text, caption);
    EXPECT_EQ(p->userScore->Text, c.ownScore);
    EXPECT_EQ(p->Label2->Text, c.ownRank);
    EXPECT_EQ(p->Label20->Text, c.otherScore);
    EXPECT_EQ(p->Label1->Text, c.otherRank);
    EXPECT_TRUE(p->userScore->Visible && p->Label20->Visible) << "numbers always show";
    if (c.rightAligned) {
      // Laid out from the right edge at 410. A caption 30 wide starts at 380, and a number 50 wide
      // at 380 - 50 - 10 = 320, which leaves a gap of 10 between them.
      EXPECT_EQ(X(p->userScoreTxt), 410 - Width(p->userScoreTxt));
      EXPECT_EQ(X(p->userScore), X(p->userScoreTxt) - Width(p->userScore) - 10);
      EXPECT_EQ(X(p->Label19), 410 - Width(p->Label19));
      EXPECT_EQ(X(p->Label20), X(p->Label19) - Width(p->Label20) - 10);
    } else {
      // The other kinds keep fixed columns, the same on both cards, whatever the length of the
      // number.
      EXPECT_EQ(X(p->userScore), 270);
      EXPECT_EQ(X(p->Label20), 270);
      EXPECT_EQ(X(p->userScoreTxt), 186);
      EXPECT_EQ(X(p->Label19), 186);
    }
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(RankChangeTest, TheSongFillsItsPanelAndTheFriendsFloorTakesTheRecordsOwnScore) {
  // The stored score is there on purpose: 77777 on the card then proves that the friends' floor
  // passes over it.
  GivePlayerSongs({{Record(1, 2, 5, 123456)}});
  game->playMode = GamePlay::kPlayFriendsFloor;
  OpenSong();
  RankChangeImpl* p = Popup();
  EXPECT_EQ(p->userScore->Text, L"77777") << "the friends' floor: the record's own score";
  EXPECT_EQ(p->Label10->Text, L"4KEY");
  EXPECT_EQ(p->Label11->Text, Text(TextId::kRankChangeNormal));
  EXPECT_EQ(p->SongName->Text, L"First Light");
  EXPECT_EQ(p->Label18->Text, L"Selma");
  game->playMode = GamePlay::kPlayNormal;
  // Takes the stored record away. A song never scored has to show 0, not an empty label nor the
  // score of the last opening.
  GivePlayerSongs({});
  OpenSong();
  EXPECT_EQ(p->userScore->Text, L"0") << "no stored record";
  Settle();
  Frames(2);
  EXPECT_TRUE(DrawnApart(p, {"MultiPicture5", "userName", "userScore", "Label2", "Label18", "Label20", "Label1",
                             "SongName", "ArtistName", "btnClose", "btnShare", "ShareBtn"}));
  SaveScreen("rank_change");
}

TEST_F(RankChangeTest, RolePicturesHideOnlyForASongWhileTheSkillModeIsOff) {
  // The number in `opponent` is the role id from each kind's notice. The first case leaves it
  // empty, and an empty string is never among the calls, so `asked` comes out false as expected.
  struct Case {
    int kind;
    bool skills, shown;
    std::string opponent;
  };
  const Case cases[] = {{0, false, false, ""},
                        {0, true, true, "ShowRolePicture 3"},
                        {1, false, true, "ShowRolePicture 2"},
                        {2, false, true, "ShowRolePicture 4"},
                        {3, false, true, "ShowRolePicture 5"}};
  // The player's own role picture comes through the result screens' link.
  struct OwnRole : GamePlay::ResultLinks {
    // The link's method is const, so the counter below has to be mutable.
    void ShowRolePicture(MYUI::Picture* picture) const override {
      ++shown;
      if (picture) picture->SetVisible(true);
    }
    mutable int shown = 0;
  } ownRole;
  // Registers a local object, so it has to be taken out again before the function ends. The loop
  // uses EXPECT, which does not return early, so the last line is reached.
  GamePlay::SetResultLinks(&ownRole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ownRole.shown = 0;
    // Set before OpenKind, because filling the popup is what decides on the role pictures.
    GamePlay::GameConfig::GetInstance()->SetServerSkillSwitch(c.skills);
    links.calls.clear();
    OpenKind(c.kind);
    EXPECT_EQ(Popup()->PictureRole->Visible, c.shown);
    EXPECT_EQ(Popup()->PictureOtherRole->Visible, c.shown);
    const bool asked = std::find(links.calls.begin(), links.calls.end(), c.opponent) != links.calls.end();
    EXPECT_EQ(asked, c.shown) << "the opponent's role picture";
    // Counted and not just noted, so asking twice for the player's own picture fails too.
    EXPECT_EQ(ownRole.shown, c.shown ? 1 : 0);
    game->ChangeStage(StageId::kMainPage);
  }
  GamePlay::SetResultLinks(nullptr);
}

// [SECTION] the challenge

TEST_F(RankChangeTest, TheChallengeCarriesTheOpponentTextTypeAndSelection) {
  // `text` is only the beginning of the message, since a long one is cut at 99 bytes. Song and
  // floor share type 2, while PaPa uses 6 and survival 7.
  const struct {
    int kind;
    int type;
    std::string to, text;
  } cases[] = {
      {0, 2, "rank-player-4", "I just passed you on 4 keys Normal of First Light on lanebeat. Can you take your"},
      {1, 2, "floor-rival", "I just passed you on the lanebeat floors with 42. Can you take your place back?"},
      {2, 6, "papa-rival", "I just passed you on PaPa 4 keys Normal of First Light on lanebeat. Can you take"},
      {3, 7, "survive-rival", "I just passed you in lanebeat survival with 97 seconds. Can you last longer?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    sent.clear();
    OpenKind(c.kind);
    Settle();
    ASSERT_TRUE(Press("btnShare"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, c.to);
    EXPECT_EQ(sent[0].text.substr(0, c.text.size()), c.text);
    EXPECT_LE(sent[0].text.size(), 99u);
    EXPECT_EQ(sent[0].kind, c.type);
    EXPECT_EQ(sent[0].songId, 1);
    // The selection's 2 and not the chart's 1. The song and its difficulty are sent for the floor
    // and survival too.
    EXPECT_EQ(sent[0].difficulty, 2);
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_FALSE(Popup()->btnShare->Visible);
    // No 362 is delivered in this test, so nothing else takes the loading display down before the
    // next case.
    HideLoading();
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(RankChangeTest, AChallengeThatCannotGoSendsNothingAndStillHidesTheButton) {
  // Not connected.
  SetConnected(false);
  OpenSong();
  Settle();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_TRUE(sent.empty());
  // Nothing was sent, so there is no answer to wait for, and a loading display would stay up.
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_FALSE(Popup()->btnShare->Visible);
  // Connects again, so that the two cases below fail to send for their own reasons.
  SetConnected(true);
  // No record given: no kind to send for.
  game->ChangeStage(StageId::kMainPage);
  // Entered without a record, so the popup has no kind and no opponent.
  game->ChangeStage(RankChangeStage::kStageId);
  Settle();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_TRUE(sent.empty());
  // The table update lacks the kind's row.
  SetTableRows("vireo_share_client", {{"118", "5", "1", "0", "1", "Moved up", "0"}});
  // The table now holds row 118 alone, and the song's challenge text is in row 123.
  OpenSong();
  Settle();
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(Popup()->btnShare->Visible);
}

TEST_F(RankChangeTest, ADownloadedChallengeRowIsFilledOnlyAsItsKindAndCutOnWholeCharacters) {
  const std::string cafe = "caf\xC3\xA9";  // five bytes, the last character two
  std::string long20;
  for (int i = 0; i < 20; ++i) long20 += cafe;  // 100 bytes
  // A row is filled only if its placeholders are just the texts its kind gives; otherwise it goes
  // out as written. In long20 the 99-byte limit falls between the two bytes of the last character,
  // so 98 remain. With "abcde" in front, 94 bytes are left, which again splits a character, so 93
  // are kept.
  const struct {
    const char* name;
    std::string row;
    std::string expected;
  } cases[] = {
      {"two texts", "%s|%s", "4 keys Normal|First Light"},
      {"a number where texts go", "%d and %s", "%d and %s"},
      {"a writing placeholder", "%s %n", "%s %n"},
      {"cut inside a character", long20, long20.substr(0, 98)},
      {"cut inside a character after filling", "abcde%s%s", "abcde" + long20.substr(0, 93)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the filled-in text the long one. It is the last case, so the change does not reach
    // another.
    if (std::string(c.name).find("after filling") != std::string::npos) links.selectedDifficultyText = long20;
    SetTableRows("vireo_share_client", {{"123", "0", "1", "0", "0", c.row, "0"}});
    sent.clear();
    OpenSong();
    Settle();
    ASSERT_TRUE(Press("btnShare"));
    // A row that cannot be filled is no reason to hold the challenge back: one is sent in every
    // case.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, c.expected);
    HideLoading();
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(RankChangeTest, TheAnswerRaisesAlert16OnlyOnThisStageAndConfirmingClearsOnlyIt) {
  OpenSong();
  // An answer left as constructed counts as a success; the refused one further down differs only
  // in its result.
  FriendNoticeResponse ok;
  Deliver(SubMessage(362, ok));
  // An alert is logged as "[title] message <button>", and this one has no title.
  EXPECT_EQ(LastAlert(), "[] " + Utf8Of(TextId::kRankChangeChallengeSent) + " <" + Utf8Of(TextId::kRankChangeAlertOk) + ">");
  EXPECT_EQ(AnswerAlert(0), RankChangeStage::kChallengeAlertId);
  // Confirming the stage's own alert resets the current id, so it cannot be answered twice.
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_EQ(game->GetCurrentStageId(), RankChangeStage::kStageId) << "the popup stays";

  FriendNoticeResponse refused;
  refused.result = 3;
  Deliver(SubMessage(362, refused));
  EXPECT_EQ(LastAlert(), "[] " + Utf8Of(TextId::kRankChangeChallengeFailed) + " <" +
                             Utf8Of(TextId::kRankChangeAlertOk) + ">");

  // Another owner's alert keeps its id.
  ShowAlertWithId(8, "", "energy?", "OK");
  EXPECT_EQ(AnswerAlert(0), 8);
  // The stage sees this answer as well but must not clear an id other than its own; the owner of
  // alert 8 still needs it.
  EXPECT_EQ(game->currentAlertId, 8);

  // The list only grows here, so the count from before tells whether the last answer added an
  // alert.
  const size_t before = alerts.shown.size();
  game->ChangeStage(StageId::kSummarize);
  Deliver(SubMessage(362, ok));
  EXPECT_EQ(alerts.shown.size(), before) << "another stage: ignored";
}

// [SECTION] sharing and closing

TEST_F(RankChangeTest, ShareControlsFollowTheShareLogAndAMissingAppGetsItsBox) {
  links.shareIds = {};
  OpenSong();
  // The three belong together: a caption or an effect left without its button would offer a share
  // that cannot be made.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Popup()->ShareBtn),
                           static_cast<MYUI::Control*>(Popup()->Label7),
                           static_cast<MYUI::Control*>(Popup()->PictureShareSfx)})
    EXPECT_FALSE(c->Visible) << c->name;
  EXPECT_NE(std::find(links.calls.begin(), links.calls.end(), "ResetShareState 118"), links.calls.end());

  links.shareIds = {118};
  const struct {
    // The login platform decides which app is needed, and so which text is shown when that app is
    // not installed.
    int platform;
    int text;  // 0: the share screen opens
    bool installed;
  } cases[] = {{1, TextId::kRankChangeNoApp1, false},
               {5, TextId::kRankChangeNoApp5, false},
               {2, TextId::kRankChangeNoApp2, false},
               {2, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    services.loginPlatform = c.platform;
    // Emptied for each case, so an app installed for an earlier one cannot open the share screen.
    shell.installed.clear();
    if (c.installed) shell.installed.insert(c.platform);
    links.rankChangeShare.calls.clear();
    alerts.shown.clear();
    OpenSong();
    EXPECT_TRUE(Popup()->ShareBtn->Visible && Popup()->Label7->Visible && Popup()->PictureShareSfx->Visible);
    Settle();
    ASSERT_TRUE(Press("ShareBtn"));
    if (c.text != 0) {
      EXPECT_EQ(LastAlert(), "[] " + Utf8Of(c.text) + " <" + Utf8Of(TextId::kRankChangeBoxOk) + ">");
      // Filling the popup already makes calls to the share window, so the list need not be empty;
      // only "Show" must not be the last. The test for empty comes first because back() needs an
      // element.
      EXPECT_TRUE(links.rankChangeShare.calls.empty() || links.rankChangeShare.calls.back() != "Show");
    } else {
      EXPECT_TRUE(alerts.shown.empty());
      EXPECT_EQ(links.rankChangeShare.calls.back(), "Show");
    }
    game->ChangeStage(StageId::kMainPage);
  }
}

TEST_F(RankChangeTest, TheShareBoardHidesTheButtonsWhileItIsOpen) {
  OpenSong();
  Popup()->OnShareBoardOpen();
  EXPECT_FALSE(Popup()->btnClose->Visible || Popup()->ShareBtn->Visible || Popup()->Label7->Visible);
  // Changed while the board is open, so the end of the share has to ask again and not bring back
  // what was shown before.
  links.shareIds = {};
  Popup()->OnShareEnd();
  EXPECT_TRUE(Popup()->btnClose->Visible);
  EXPECT_FALSE(Popup()->ShareBtn->Visible) << "shared to both targets: no button again";
}

TEST_F(RankChangeTest, CloseReturnsToTheStageTheLastRecordNamed) {
  for (int from : {StageId::kSummarize, StageId::kFloorStart, StageId::kFloorSum, StageId::kPaPaSummarize,
                   StageId::kSurviveEnd}) {
    SCOPED_TRACE(from);
    // The same stage and popup serve all five rounds, so a return stage kept from an earlier
    // record would fail here.
    OpenSong(from);
    Settle();
    ASSERT_TRUE(Press("btnClose"));
    EXPECT_EQ(game->GetCurrentStageId(), from);
  }
}

// [SECTION] records it must not misread

TEST_F(RankChangeTest, UnterminatedTextsStayInTheirFieldsAndBadChartValuesShowNothing) {
  SongRankChangeNotify n = SongNotice();
  // Fills the whole field and leaves no terminator, so a reader that trusts one would run on into
  // the next field.
  std::memset(n.text7, 'i', sizeof n.text7);
  std::memset(n.text8, 'N', sizeof n.text8);
  std::memset(n.text9, 'T', sizeof n.text9);
  // Neither value has a label text, so both labels must stay empty and no table may be read with
  // them as an index.
  GamePlay::SongChart::GetInstance()->keyMode = 3;
  GamePlay::SongChart::GetInstance()->difficulty = -1;
  OpenSong(StageId::kSummarize, n);
  RankChangeImpl* p = Popup();
  // All 64 bytes of the field are kept here; only the request further down is shorter.
  EXPECT_EQ(p->opponentOpenId(), std::string(64, 'i'));
  EXPECT_LE(p->Label18->Text.size(), 37u + 3u) << "the nickname never reads past its 37 bytes";
  EXPECT_TRUE(p->Label10->Text.empty());
  EXPECT_TRUE(p->Label11->Text.empty());
  EXPECT_EQ(p->SongName->Text, L"First Light");
  Settle();
  ASSERT_TRUE(Press("btnShare"));
  ASSERT_EQ(sent.size(), 1u);
  // The request's field needs its last byte for the terminator, so the id of 64 characters is cut
  // to 63.
  EXPECT_EQ(sent[0].to, std::string(63, 'i')) << "the request's field keeps its terminator";

  // A notice of an older protocol: the fields it lacks came as zeros.
  OpenSong(StageId::kSummarize, SongRankChangeNotify{});
  // A zero is shown as "0" and not left blank. `p` is still good because the stage keeps one popup
  // and fills it again.
  for (MYUI::Label* l : {p->Label2, p->Label1, p->Label20}) EXPECT_EQ(l->Text, L"0") << l->name;
  EXPECT_TRUE(p->Label18->Text.empty());

  // A play without a song: the panel stays, empty.
  GamePlay::ForgetStartedPlay();
  OpenSong();
  EXPECT_TRUE(p->Panel2->Visible);
  // The popup still holds the texts of the last song, so they have to be cleared and not just left
  // unset.
  for (MYUI::Label* l : {p->Label10, p->Label11, p->SongName, p->ArtistName}) EXPECT_TRUE(l->Text.empty()) << l->name;
  EXPECT_EQ(p->userScore->Text, L"0");
}

}  // namespace
