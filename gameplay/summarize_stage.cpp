// [SECTION] Entering and leaving
// [SECTION] Sending and the answers
// [SECTION] Per frame: rolling and the grade
// [SECTION] Time-outs and reconnecting
#include "app/connection_flow.h"
#include "gameplay/summarize_stage.h"

#include <algorithm>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/answer_checks.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/summarize_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

// Tells the wait for the result's answer apart from a report's wait: OnResponseTimeout compares
// against it before marking the result late.
constexpr int kResultTimeoutId = 0;
constexpr int kShareReset = 28;
constexpr int kMatchRefusalAlert = 60;
constexpr int kResultMusicSound = 15, kNewBestSound = 10, kGradeSound = 9;
constexpr int32_t kGradeEffectMs = 300;
constexpr int32_t kReshowElapsed = 2000;
// Indexed by 7 - grade, so grade 7 takes entry 0 (frame 43) and grade 1 takes entry 6 (frame 40).
// The frames do not run in order, hence a table instead of arithmetic.
constexpr int kGradeFrames[7] = {43, 42, 41, 37, 38, 39, 40};

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

// An index outside 0..6 gives -1, which ShowGradeDisplay takes as "create no board"; grade 0, for
// example, gives k = 7 and so -1.
int SummarizeStage::GradeFrame(int k) { return k >= 0 && k <= 6 ? kGradeFrames[k] : -1; }

// Race answers, level-up notices and one kind of play response share the single id kSubMessage;
// HanderMessage tells them apart by subId.
SummarizeStage::SummarizeStage(Game* game) : IStage(game) {
  for (int32_t id : {MsgId::kReportResponse, MsgId::kPlayResponse, MsgId::kGameScoreResponse,
                     MsgId::kSongRankChangeNotify, MsgId::kSubMessage})
    WantMessage(id);
  ListenToEvents();
}

// These singletons have been handed this stage's pointer, so the stage has to withdraw it here or
// they could call into a destroyed object.
SummarizeStage::~SummarizeStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  ConnectionFlow::GetInstance()->Forget(this);
}

// The downcast holds because Enter fills window from SummarizeUI::Create, which returns a
// SummarizeUIImpl. Before the first Enter the result is null, which is why callers test it.
SummarizeUIImpl* SummarizeStage::GetWindow() const { return static_cast<SummarizeUIImpl*>(window); }

// [SECTION] Entering and leaving

void SummarizeStage::Enter() {
  // Drops announcements left from before this entry; ShowGradeDisplay acts on those that arrive
  // from here on.
  rankChangeHandled = true;
  levelUpPending = false;
  // Remembered for the whole visit: it picks the branch below and later decides in
  // ShowGradeDisplay between the static grade and the animated one.
  previousStage_ = game->GetPreviousStageId();
  if (window == nullptr) window = SummarizeUI::Create();
  SummarizeUIImpl* screen = GetWindow();
  if (screen) {
    screen->LoadSpriteSets();
    screen->SetVisible(true);
  }
  // The pointer is cleared without a release, which relies on Leave having released the board
  // through ClearDigits.
  gradeBoard = nullptr;
  SpriteResourceList::GetInstance()->LoadTextures(kDigitSpriteUid);
  if (screen) {
    screen->Reset(IsVersusMatchRunning(), SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked());
    screen->HideAll();
    screen->SetButtons();
  }
  rolling.Restart(true);
  gradeShown = false;
  gradeTimer = 0;

  // These are the local judgements, shown at once; after a normal play ShowResult overwrites them
  // with the server's counts.
  int32_t hits = 0, greats = 0, misses = 0;
  PlayResult* play = PlayResult::GetInstance();
  play->CountJudgements(hits, greats, misses);
  if (screen) {
    screen->SetModeLabel(SongChart::GetInstance()->keyMode);
    screen->SetSongInfo();
    screen->SetCounts(hits, greats, misses, play->maxCombo);
  }
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic("result_bgm", 1, 0, 0, "song");
  sounds->PlaySound(kResultMusicSound);

  MessageManager* mgr = MessageManager::GetInstance();
  // Coming from the play sends the result and waits. Coming from kPvpState shows an answer that
  // arrived during that stage. Any other entry rebuilds the screen from the values kept in this
  // object and in the manager.
  if (previousStage_ == StageId::kGame) {
    resultLate_ = false;
    LogPlayResult();
    auto* play_stage = dynamic_cast<GameStage*>(game->FindStage(StageId::kGame));
    // When a report timed out during the play, the reports are sent again ahead of the result. If
    // the play stage is not found, the result goes alone.
    SendResult(play_stage && play_stage->reportTimedOut);
    // Only a result that has an answer is waited for: the other modes
    // would end on a false reconnect prompt.
    if (resultAwaited) {
      ReconProcess::GetInstance()->AddResponseTimeout(kResultTimeoutId, this, 0, kResultTimeoutMs);
      ShowLoading();
    }
    if (screen) screen->ShowWaiting();
    // Holds back the digits and the grade in Update and lets the next score answer pass the
    // duplicate check in HanderMessage.
    resultShown = false;
  } else if (previousStage_ == StageId::kPvpState) {
    // Without a stored answer nothing is shown yet; one that arrives later finds this stage
    // current and goes straight to ShowResult.
    if (resultShown && storedResult) ShowResult(*storedResult);
  } else {
    ClearDigits();
    const int32_t s = std::max(score, 0);
    // The kept answer can still carry the best from before this play, so the larger value wins:
    // best 900 and score 1000 show 1000.
    const int32_t best = std::max<int32_t>(
        game->playMode == kPlayRace ? SongChart::GetInstance()->raceBest : mgr->GetLastResult().bestScore, s);
    if (screen && game->playMode != kPlayRace) screen->SetSkillList(s, 0);
    rolling.Build(s, kRollX, kRollY, kDigitStep);
    if (screen) {
      screen->SetBestScore(best);
      if (game->playMode == kPlayRace) screen->SetRaceValue(raceValue);
      else screen->SetRankValues(mgr->SongRankPosition(), static_cast<int32_t>(mgr->GetLastResult().rankValue));
    }
    resultShown = true;
    // Gives the digits 2000 ms of elapsed time in advance, so a repeated showing does not start
    // its roll from zero.
    rolling.elapsed = kReshowElapsed;
  }
  if (screen) {
    screen->SetShareEffect(false);
    if (newBest) {
      if (screen->IsShareButtonVisible()) screen->SetShareEffect(true);
      screen->SetNewRecordMark(true);
    }
  }
}

// The window is hidden, not destroyed, and score, grade, raceValue and newBest stay as they are,
// because a later entry shows them again.
void SummarizeStage::Leave() {
  resultLate_ = false;
  ClearDigits();
  if (window) {
    window->SetVisible(false);
    window->ReleaseSpriteSets();
  }
}

// Must run before the digits are rebuilt or the stage is left. Nulling gradeBoard also lets
// ShowGradeDisplay create a fresh board.
void SummarizeStage::ClearDigits() {
  rolling.Clear();
  if (gradeBoard) GameBoard::Release(gradeBoard);
  gradeBoard = nullptr;
}

// The play as the game judged it, for the road's checks: its own score,
// the chart's maximum, the judgements by final grade and the chart's judge
// points (every point judged once: the grades add up to them).
void SummarizeStage::LogPlayResult() const {
  const PlayResult* play = PlayResult::GetInstance();
  // One slot for each grade from 0 to 5; a judgement with any other grade is skipped so that it
  // cannot index past the array.
  int32_t grades[6] = {};
  for (const ResultJudgement& j : play->judgements)
    if (j.grade >= 0 && j.grade <= 5) ++grades[j.grade];
  const ScoreCalculator* chart = ScoreCalculator::GetInstance();
  LB_LOG("PlayResult score=%d maxScore=%d grades=%d,%d,%d,%d,%d,%d points=%d", play->score, chart->maxScore, grades[0],
         grades[1], grades[2], grades[3], grades[4], grades[5], chart->judgePoints);
}

// [SECTION] Sending and the answers

void SummarizeStage::SendResult(bool reports) {
  MessageManager* mgr = MessageManager::GetInstance();
  if (reports) {
    // The reports go whole again: the waits of the earlier ones are over.
    ReconProcess::GetInstance()->RemoveResponseTimeouts(MessageManager::kReportTimeoutId);
    // The range runs from 0 to the number of judgements, so the whole play is reported, not just
    // the part that was lost.
    mgr->SendReports(StartedPlay(), 0, static_cast<int>(PlayResult::GetInstance()->judgements.size()));
  }
  // Cleared first, so a mode that matches neither branch below sends no result and makes Enter
  // start no wait.
  resultAwaited = false;
  if (game->playMode == kPlayRace) {
    mgr->SendSummarize(StartedPlay(), game->raceAccountFlag, game->raceDivision, 0, game->raceId);
    resultAwaited = true;
  } else if (game->playMode == kPlayNormal) {
    mgr->SendResult(StartedPlay(), 0);
    resultAwaited = true;
  }
}

void SummarizeStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  const int id = static_cast<int>(record->head.msgId);
  // Messages can arrive while another stage is current, so the branches below decide separately
  // what may still be applied.
  const bool current = game->GetCurrentStageId() == kStageId;
  if (id == MsgId::kPlayResponse) {
    CurrentResultLinks().ResetShareState(SummarizeUI::kShareKind);
  } else if (id == MsgId::kSongRankChangeNotify) {
    if (!current) return;
    const auto* notice = record->Body<SongRankChangeNotify>();
    if (!notice) return;
    MessageManager::GetInstance()->SetSongRankPosition(static_cast<int32_t>(notice->rankPosition));
    if (GetWindow()) GetWindow()->SetRankPosition(static_cast<int32_t>(notice->rankPosition));
    // Kept as a copy because ShowGradeDisplay uses it in a later frame, once the grade is up.
    rankChange = *notice;
    rankChangeHandled = false;
  } else if (id == MsgId::kGameScoreResponse) {
    // A second answer to a result already shown is ignored. kPvpState is exempt because
    // resultShown may still be true from an earlier song while that stage is current.
    if (resultShown && game->GetCurrentStageId() != StageId::kPvpState) return;
    const auto* answer = record->Body<GameScoreResponse>();
    if (!answer) return;
    // A late answer finds the reconnect prompt up in its place: Retry sends
    // the result again, which the server answers with this very answer.
    if (resultLate_ && current) {
      LB_LOG("SummarizeStage::HanderMessage a result answer after its time-out: dropped");
      return;
    }
    HideLoading();
    ReconProcess* recon = ReconProcess::GetInstance();
    // The id and code must match those given to AddResponseTimeout; otherwise the wait would run
    // out and raise the reconnect prompt despite the answer.
    recon->RemoveResponseTimeout(kResultTimeoutId, 0);
    ConnectionFlow::GetInstance()->CloseWaitBox();
    // The plausibility check covers successful answers alone; an error code goes on to its own
    // branch. A refused answer leaves resultShown untouched, so no digits are rolled from it.
    const std::string senseless = answer->result == 0 ? WhyResultMakesNoSense(*answer) : std::string();
    if (!senseless.empty()) {
      RefuseAnswer("SummarizeStage::HanderMessage", senseless);
    } else if (answer->result == 0) {
      if (current) ShowResult(*record);
      else storedResult = std::make_unique<MessageRecord>(*record);
      resultShown = true;
    } else if (answer->result == ErrorId::kMissingReports) {
      SendResult(true);
    } else if (answer->result == ErrorId::kMatchRefusedResult) {
      ShowConfirmAlert(kMatchRefusalAlert, "", GameConfig::GetInstance()->GetErrorText(answer->result),
                       TableText(TextId::kMatchContinue), TableText(TextId::kMatchBack));
    } else {
      ShowMessageBox("", GameConfig::GetInstance()->GetErrorText(answer->result), TableText(TextId::kMessageOk));
    }
  } else if (id == MsgId::kSubMessage) {
    if (record->subId == SubId::kPaPaPlayResponse) {
      CurrentResultLinks().ResetShareState(SummarizeUI::kShareKind);
    } else if (record->subId == SubId::kRaceResultResponse) {
      OnRaceAnswer(*record);
    } else if (record->subId == SubId::kLevelUpNotify) {
      // The values are copied out now; the level-up stage opens later, from ShowGradeDisplay,
      // after the grade has appeared.
      if (const auto* up = record->Body<LevelUpNotify>()) {
        levelUpPending = true;
        const uint16_t v[5] = {up->value1, up->value2, up->value3, up->value4, up->value5};
        std::copy(std::begin(v), std::end(v), levelUpValues);
      }
    }
  }
}

void SummarizeStage::ShowResult(const MessageRecord& record) {
  const auto* a = record.Body<GameScoreResponse>();
  if (!a) return;
  SummarizeUIImpl* screen = GetWindow();
  MessageManager* mgr = MessageManager::GetInstance();
  if (screen) screen->SetCounts(a->perfectCount, a->greatCount, a->missCount, a->maxCombo);
  // Has to come before the grade is read back below, and ShowGradeDisplay later takes its grade
  // from this record too.
  mgr->SetLastResult(&record);
  score = a->score;
  const int32_t s = std::max(score, 0);
  // The comparison is strict: with a best of 900, a score of 900 is no new record and 901 is one.
  // A negative score counts as 0.
  newBest = a->bestScore < s;
  const int32_t experience = int32_t{a->expPart1} + a->expPart2 + a->expPart3;
  LB_LOG("SummarizeStage::ShowResult score=%d best=%d newBest=%d experience=%d", s, a->bestScore, newBest ? 1 : 0,
         experience);
  if (newBest) SoundManager::GetInstance()->PlaySound(kNewBestSound);
  if (screen) screen->SetNewRecordMark(newBest);
  ClearDigits();
  rolling.Build(s, kRollX, kRollY, kDigitStep);
  if (screen) {
    // On a new record the answer's best is lower than the score, so the larger of the two is
    // shown.
    screen->SetBestScore(std::max(a->bestScore, s));
    screen->SetRankValues(0, static_cast<int32_t>(a->rankValue));
  }
  grade = mgr->GetLastResult().grade;
  const SongRecord* song = StartedSong();
  if (song) {
    // The locks are read before and after UpdateSongRecord. A level locked before and open
    // afterwards was unlocked by this very result, and only then does its notice appear.
    const bool locked1 = mgr->IsSongLevelLocked(song->songId, 1);
    const bool locked2 = mgr->IsSongLevelLocked(song->songId, 2);
    UpdateSongRecord();
    if (screen && locked1 && !mgr->IsSongLevelLocked(song->songId, 1)) screen->ShowUnlockNotice(1);
    if (screen && locked2 && !mgr->IsSongLevelLocked(song->songId, 2)) screen->ShowUnlockNotice(2);
  }
  if (screen) {
    // The button is refreshed first because the effect on the next line depends on whether it is
    // visible.
    screen->RefreshShareButton();
    screen->SetShareEffect(screen->IsShareButtonVisible() && newBest);
    screen->SetExperience(experience);
    screen->SetSkillList(s, a->expPart1);
  }
}

void SummarizeStage::UpdateSongRecord() {
  const SongRecord* song = StartedSong();
  if (!song) return;
  MessageManager* mgr = MessageManager::GetInstance();
  // Takes the score the game counted itself, not the one in the server's answer; the grade,
  // however, is the server's.
  const int32_t played = PlayResult::GetInstance()->score;
  ChartRecordInfo* record = mgr->FindSongRecord(song->songId);
  if (!record) {
    mgr->UpdateSongRecord(song->songId, played, grade);
    return;
  }
  // Grade and score rise independently and may come from different plays: a record of grade 5 with
  // 800, after a play of grade 4 with 900, becomes grade 5 with 900.
  if (grade > record->grade) record->grade = static_cast<uint8_t>(grade);
  // The test for a positive score must come before the cast, since -1 as unsigned would be
  // 4294967295 and beat any record.
  if (played > 0 && static_cast<uint32_t>(played) > record->score) record->score = static_cast<uint32_t>(played);
}

void SummarizeStage::OnRaceAnswer(const MessageRecord& record) {
  const auto* a = record.Body<RaceResultResponse>();
  if (!a) return;
  ReconProcess* recon = ReconProcess::GetInstance();
  // The wait ends for every race answer, including errors, before its content is looked at.
  recon->RemoveResponseTimeout(kResultTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  // Returns with the loading display still up, because the result has been sent again and another
  // answer is expected.
  if (a->result == ErrorId::kMissingReports) {
    SendResult(true);
    return;
  }
  SummarizeUIImpl* screen = GetWindow();
  if (screen) screen->SetExperience(0);
  if (a->result != 0) {
    ShowMessageAlert("", GameConfig::GetInstance()->GetErrorText(a->result), TableText(TextId::kMessageOk));
    HideLoading();
    game->ChangeStage(StageId::kMusicRace);
    return;
  }
  if (game->GetCurrentStageId() != kStageId) return;
  // Score and grade are checked against the chart's bounds before any member, record or best score
  // changes, so a refused answer leaves no trace in them.
  ResultClaim claim;
  claim.score = static_cast<int32_t>(a->value3);
  claim.grade = a->flag4;
  if (const std::string senseless = WhyClaimMakesNoSense(claim, KeyChartBounds()); !senseless.empty()) {
    HideLoading();
    RefuseAnswer("SummarizeStage::HanderMessage", senseless);
    return;
  }
  score = static_cast<int32_t>(a->value3);
  const int32_t s = std::max(score, 0);
  // The race keeps its own best of the song, apart from the song's best
  // outside races; the song information fetched it before the play.
  SongChart* chart = SongChart::GetInstance();
  // Read before it is raised below: with a best of 500 and a score of 700 the play counts as a
  // record and raceBest becomes 700.
  const int32_t best = chart->raceBest;
  const bool beaten = best < s;
  newBest = beaten;
  chart->raceBest = std::max(best, s);
  if (beaten) SoundManager::GetInstance()->PlaySound(kNewBestSound);
  if (screen) screen->SetNewRecordMark(beaten);
  ClearDigits();
  rolling.Build(s, kRollX, kRollY, kDigitStep);
  if (screen) screen->SetBestScore(chart->raceBest);
  MessageManager* mgr = MessageManager::GetInstance();
  // A race answer does not replace the manager's last result as a whole, yet ShowGradeDisplay
  // reads the grade from there. The member set next is what UpdateSongRecord uses, so both come
  // before that call.
  mgr->SetLastGrade(a->flag4);
  grade = a->flag4;
  raceValue = static_cast<int32_t>(a->value5);
  if (screen) screen->SetRaceValue(raceValue);
  UpdateSongRecord();
  // Set once the digits are built; from the next Update on they roll.
  resultShown = true;
  HideLoading();
  if (screen) {
    screen->RefreshShareButton();
    screen->SetShareEffect(screen->IsShareButtonVisible() && newBest);
  }
  mgr->SetSongRankPosition(raceValue);
}

void SummarizeStage::OnEvent(int id) {
  if (id == kShareReset) CurrentResultLinks().ResetShareState(SummarizeUI::kShareKind);
}

void SummarizeStage::OpenShare() {
  game->ChangeStage(StageId::kSummarizeShare);
  CurrentResultLinks().OpenShare(score, grade, newBest);
}

// [SECTION] Per frame: rolling and the grade

void SummarizeStage::Update(int elapsedMs) {
  if (GetWindow()) GetWindow()->Update();
  // Cleared digits also stop the grade and the announcements, since ShowGradeDisplay is reached
  // only through here.
  if (rolling.digits.empty() || !resultShown) return;
  // While Step returns false the digits are still rolling. Afterwards the lines below run in every
  // frame, so ShowGradeDisplay must guard its one-time steps itself.
  if (!rolling.Step(elapsedMs)) return;
  rolling.ShowFinal();
  ShowGradeDisplay(elapsedMs);
}

void SummarizeStage::ShowGradeDisplay(int elapsedMs) {
  // Turns the grade into the picture index: grade 7 gives 0, grade 1 gives 6.
  const int k = 7 - MessageManager::GetInstance()->GetLastResult().grade;
  SummarizeUIImpl* screen = GetWindow();
  if (previousStage_ != StageId::kGame) {
    const int frame = GradeFrame(k);
    // The board is created once and then only repositioned in later frames.
    if (!gradeBoard && frame >= 0) {
      gradeBoard = GameBoard::Create(kDigitSpriteUid, frame);
      gradeBoard->overlay = 1;
    }
    if (gradeBoard) {
      float w = 0, h = 0;
      gradeBoard->GetScaledSize(w, h);
      // kGradeX and kGradeY mark the centre: a board of 100 by 80 is placed at 246, 260.
      gradeBoard->SetPosition(kGradeX - w / 2, kGradeY - h / 2);
    }
    return;
  }
  // The first frame after the roll plays the sound and shows the grade; later frames add up time
  // until the effect is due. At 16 ms a frame that is the 19th later frame, 304 ms being the first
  // total above 300.
  if (!gradeShown) {
    SoundManager::GetInstance()->PlaySound(kGradeSound);
    gradeShown = true;
    if (screen) screen->ShowGrade(k);
  } else {
    gradeTimer += elapsedMs;
    if (gradeTimer > kGradeEffectMs && screen) screen->ShowGradeEffect(k);
  }
  // A level-up goes ahead of a rank change. Its flag is cleared before the stage changes, so the
  // notice opens its stage once.
  if (levelUpPending) {
    levelUpPending = false;
    // Read before ChangeStage, so that the level-up display is given the stage it was opened from.
    const int from = game->GetCurrentStageId();
    game->ChangeStage(StageId::kLevelUp);
    CurrentResultLinks().ShowLevelUp(from, levelUpValues);
  } else if (!rankChangeHandled) {
    rankChangeHandled = true;
    // With flag5 at 0 the notice counts as handled without a stage of its own.
    if (rankChange.flag5 != 0) {
      ClearDigits();
      game->ChangeStage(StageId::kRankChange);
      CurrentResultLinks().ShowSongRankChange(&rankChange, kStageId);
    }
  }
}

// [SECTION] Time-outs and reconnecting

void SummarizeStage::OnReconnectPopup(int state) {
  // The digits go away for every popup state; state 1 builds them again from the stored score.
  ClearDigits();
  if (state == 1) {
    // As stored: a negative score is clamped like every other showing.
    rolling.Build(std::max(score, 0), kRollX, kRollY, kDigitStep);
  }
}

void SummarizeStage::OnResponseTimeout(int id, int code) {
  (void)code;
  // A report's late answer (the play stage hands it on) asks for the
  // reports again, but leaves the result's own answer welcome.
  if (id == kResultTimeoutId) resultLate_ = true;
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void SummarizeStage::StartReconnect() {
  // The outcome comes back through OnReconnectResult.
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, kResultTimeoutMs);
}

void SummarizeStage::OnReconnectResult(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  if (result == 0) {
    // Must be cleared before the result is sent again, or HanderMessage would drop the new answer
    // as a late one.
    resultLate_ = false;
    SendResult(true);
    // The earlier wait has run out, so the repeated result needs a new one; the box shown next is
    // closed when the answer arrives.
    recon->AddResponseTimeout(kResultTimeoutId, this, 0, kResultTimeoutMs);
    ConnectionFlow::GetInstance()->ShowTimeoutBox(TableText(TextId::kReconnectWait));
  } else if (result == 2) {
    // Result 2 ends the attempt without another prompt, while any other failure offers the
    // reconnect again.
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

}  // namespace GamePlay
