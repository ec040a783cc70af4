// The key-mode play stage: entry, leaving and the frame's order. The work
// is done by its three parts (game_stage.h).
//
// [SECTION] Construction
// [SECTION] Entry and leaving
// [SECTION] The frame
#include "app/connection_flow.h"
#include "gameplay/game_stage.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "engine/key_fingers.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/gaming_ui.h"
#include "gameplay/screens/revive_ui.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/key_input.h"
#include "platform/log.h"
#include "ui/ui_manager.h"

namespace GamePlay {

namespace {

constexpr int32_t kStartDelayMs = 3000;
// System parameter: the super-time option of the floor and guild plays.
constexpr int32_t kModeSuperTimeParam = 152;

bool AudioInterrupted() { return g_audioInterrupted != 0; }
void ClearAudioInterrupted() { g_audioInterrupted = 0; }

bool ShowsFloorPanel(int mode) { return mode == kPlayFloor || mode == kPlayFriendsFloor; }

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction

GameStage* GameStage::instance_ = nullptr;

GameStage::GameStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kReportResponse);
  WantMessage(MsgId::kPlayResponse);
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
  travelTime = 3000;
  instance_ = this;
  hudDestroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (c == static_cast<MYUI::Control*>(hud_)) hud_ = nullptr;
    if (c == static_cast<MYUI::Control*>(revive_)) revive_ = nullptr;
  });
}

GameStage::~GameStage() {
  // The stage lives as long as the game object; one that goes earlier (a
  // test's) is forgotten by those it registered with.
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  ConnectionFlow::GetInstance()->Forget(this);
  KeyFingers::Get().Clear();
  boards_.ReleaseBoards();
  MYUI::RemoveControlDestroyedListener(hudDestroyedToken_);
  if (instance_ == this) instance_ = nullptr;
}

GameStage* GameStage::GetInstance() { return instance_; }

// ---------------------------------------------------------------------------
// [SECTION] Entry and leaving

void GameStage::Enter() {
  const int mode = game ? game->playMode : kPlayNormal;
  const bool tutorial = game && game->tutorialRunning;
  // The effects the song may play are read now, not on their first note.
  SoundManager::GetInstance()->LoadAllEffects();
  ResetForSong(mode, tutorial);
  StartClocks(tutorial);
  BuildJudgeWindows();
  ShowPlayScreen(mode, tutorial);
  boards_.CreateBoards();
  boards_.PrepareNotePool();
  AwaitStart(mode, tutorial);
  GiveKeysTheLanes();
}

// On a desktop the keyboard's keys are the fingers: each lane's key goes
// down at the lane's centre on the judging line, and the HUD shows which
// key is which lane for the first seconds.
void GameStage::GiveKeysTheLanes() {
  const std::vector<int> keys = GameConfig::GetInstance()->GetLaneKeys(laneCount);
  const LaneLayout& layout = LaneLayoutFor(laneCount);
  std::vector<KeyFingers::Lane> lanes;
  std::vector<std::string> labels;
  for (size_t i = 0; i < keys.size() && static_cast<int>(i) < layout.count; ++i) {
    lanes.push_back({keys[i], static_cast<short>(layout.centres[i]), static_cast<short>(kJudgeLineY)});
    labels.push_back(lb::KeyLabel(keys[i]));
  }
  KeyFingers::Get().SetLanes(std::move(lanes), [this](int lane, uint32_t atMs) { return judge_.SlideFingerTo(lane, atMs); });
  if (hud_) hud_->ShowKeyHints(labels, layout.centres);
}

// A re-entry starts clean: what the last song left is released, the
// statistics, the skills and the flags start over, and the floor and guild
// plays take their super-time option from the tables.
void GameStage::ResetForSong(int mode, bool tutorial) {
  panelDelay = 0;
  panelDelayActive = false;
  PlayStatistics::GetInstance()->Reset();
  Leave();
  chart_ = SongChart::GetInstance();
  ScoreCalculator::GetInstance()->ComputeMaxScore(*chart_);
  if (mode == kPlayFloor || mode == kPlayFriendsFloor || mode == kPlayGuildSong) {
    const int32_t option = TableHelper::GetInstance()->GetSysParam(kModeSuperTimeParam);
    if (option >= 0 && option <= 2) PlayStyle::GetInstance()->SetModeSuperTime(option);
  }
  SkillEffectState::GetInstance()->BeginSong();
  finalReportSent = false;
  itemPageShown = false;
  itemChoiceDone = false;
  flow_.fullComboShown_ = false;
  flow_.chartEndDone_ = false;
  flow_.startLost_ = false;
  flow_.rivals_.clear();
  reportTimedOut = false;
  ClearAudioInterrupted();
  started = false;
  waitingStart = false;
  elapsed = 0;
  reviveCount = 0;
  judgementText = -1;
  judgementTime = 0;
  shakeTime = -1;
  if (tutorial) game->tutorialNotes = true;
}

// The clocks start a travel time (less a little) before the first note can
// be due, both lowered by the player's judgement offset.
void GameStage::StartClocks(bool tutorial) {
  int32_t travel = game ? game->GetNoteTravelTime() : 0;
  if (tutorial) {
    // The tutorial is shown at the slowest speed, whatever the player
    // chose or a skill adds; the tutorial stage puts the player's back.
    game->playSpeed = 1;
    travel = game->GetPlainNoteTravelTime();
  }
  if (travel <= 0) {
    // The travel table knows only whole and half speeds; a speed skill can
    // land between them.
    const int32_t plain = game ? game->GetPlainNoteTravelTime() : 0;
    LB_LOG("GameStage::Enter no travel time for this speed, taking %d ms", plain > 0 ? plain : kDefaultTravelTime);
    travel = plain > 0 ? plain : kDefaultTravelTime;
  }
  travelTime = static_cast<float>(travel);
  nextNote = 0;
  startDelay = kStartDelayMs;
  countDown = 0;
  spawnHorizon = travelTime + 1000.0f;
  PlayResult::GetInstance()->Reset();
  // Room for the song's judgements (one a judge point, and some that come
  // early), so judging never allocates while the song runs.
  const int32_t points = std::max(SkillEffectState::GetInstance()->judgePoints, 0);
  PlayResult::GetInstance()->judgements.reserve(static_cast<size_t>(points) + static_cast<size_t>(points) / 8 + 64);
  judgeClock = static_cast<int32_t>(travelTime - 100.0f + 65.0f);
  spawnClock = static_cast<int32_t>(travelTime - 100.0f + 60.0f);
  const int32_t offset = SkillEffectState::GetInstance()->GetJudgeOffset();
  judgeOffset = offset >= -SkillEffectState::kJudgeOffsetLimit && offset <= SkillEffectState::kJudgeOffsetLimit
                    ? offset
                    : 0;
  judgeClock -= judgeOffset;
  spawnClock -= judgeOffset;
  // The song ends a travel time after the chart's length: no touch after
  // that is the play's.
  clock_.Begin(judgeClock, chart_->length + static_cast<int32_t>(travelTime));
  // The music starts where the judge clock stands now.
  flow_.music_.Begin(judgeClock);
}

// The lanes of the chart's key mode, the fall that brings a note to the
// judging line in exactly the travel time, and the two window tables
// around its centre; the notes forget how the last run played them.
void GameStage::BuildJudgeWindows() {
  laneCount = chart_->GetKeyCount();
  if (laneCount < 4 || laneCount > 6) laneCount = 4;
  paused = false;
  reportedCount = 0;
  const float seconds = travelTime / 1000.0f;
  acceleration = 2.0f * kTravelDistance / (seconds * seconds);
  judgeCentre = std::sqrt(2.0f * kTravelDistance / acceleration) * 1000.0f;
  SkillEffectState* skills = SkillEffectState::GetInstance();
  for (int g = 0; g < 6; ++g) {
    const float w = static_cast<float>(skills->GetJudgeWindow(g, 1));
    const float ws = static_cast<float>(skills->GetStrictJudgeWindow(g));
    widened[g][0] = judgeCentre - w;
    widened[g][1] = judgeCentre + w;
    strict[g][0] = judgeCentre - ws;
    strict[g][1] = judgeCentre + ws;
  }
  laneTouches.assign(static_cast<size_t>(laneCount), -1);
  judge_.Reset(laneCount);
  boards_.spawned_.assign(static_cast<size_t>(std::max(chart_->GetNoteCount(), 0)), 0);
  boards_.PrepareSpawning();
  if (std::vector<ChartNote>* notes = chart_->GetNotes()) {
    for (ChartNote& n : *notes) n.autoTicks = n.lastAutoTick = n.active = n.holdPhase = 0;
  }
}

// The play screen and its popups: the revive popup hidden, the HUD shown
// with the panel of the mode (floor, friends' floor, guild), its controls
// hidden in tutorial play.
void GameStage::ShowPlayScreen(int mode, bool tutorial) {
  if (MYUI::UIManager::GetInstance()) {
    if (!revive_) revive_ = ReviveUI::Create();
    if (!hud_) hud_ = GamingUI::Create();
  }
  if (revive_) revive_->Hide();
  const bool roomBlocksSkills = SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked();
  if (!hud_) {
    if (roomBlocksSkills) CurrentItemView().ClearSelectedItems();
    return;
  }
  hud_->LoadSpriteSets();
  hud_->SetVisible(true);
  if (roomBlocksSkills) CurrentItemView().ClearSelectedItems();
  hud_->ResetForPlay();
  if (tutorial)
    hud_->HidePlayControls();
  else
    hud_->ShowPlayControls();
  if (ShowsFloorPanel(mode))
    hud_->ShowFloorCondition(true, mode == kPlayFriendsFloor);
  else if (mode == kPlayGuildSong)
    hud_->ShowGuildCondition();
  else
    hud_->ShowFloorCondition(false, false);
}

// The modes that ask the server first wait for the play-start answer; a
// versus room without skills, and the novice play, send the start at once.
void GameStage::AwaitStart(int mode, bool tutorial) {
  revivePopupShown = false;
  waitingStart = mode == kPlayNormal || mode == kPlayFloor || mode == kPlaySurvival || mode == kPlayFriendsFloor ||
                 mode == kPlayGuildSong;
  if (SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) {
    if (hud_) hud_->ShowStartPanel(false, false, false, false);
    CurrentItemView().SendPlayMessage();
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kPlayStageEntered);
  boards_.SetNoteStyle(PlayStyle::GetInstance()->GetNoteStyle());
  if (mode == kPlayNovice) CurrentItemView().SendPlayMessage();
  learnClock = 0;
  flow_.demonstration_.SetScript(tutorial ? BuildDemonstrationScript(*chart_, laneCount, travelTime)
                                          : std::vector<ScriptedTouch>{});
}

void GameStage::Leave() {
  // The play is over first: the fingers lifted now are no longer judged.
  clock_.Stop();
  KeyFingers::Get().Clear();
  if (revive_) revive_->Hide();
  if (hud_) {
    hud_->SetVisible(false);
    hud_->HideLifeXP2Effect();
    hud_->HideItemPage();
    hud_->HidePausePopup();
    hud_->ReleaseSpriteSets();
  }
  CurrentItemView().ClearSelectedItems();
  laneTouches.assign(laneTouches.size(), -1);
  if (gTouchScreen) gTouchScreen->ClearTouches();
  boards_.ReleaseBoards();
}

void GameStage::ApplyJudgeOffset(int ms) {
  const int32_t next = ms >= -SkillEffectState::kJudgeOffsetLimit && ms <= SkillEffectState::kJudgeOffsetLimit ? ms : 0;
  const int32_t diff = next - judgeOffset;
  judgeOffset = next;
  judgeClock -= diff;
  spawnClock -= diff;
  clock_.Shift(-diff);
  flow_.music_.Shift(-diff);
}

// ---------------------------------------------------------------------------
// [SECTION] The frame

void GameStage::Update(int deltaMs) {
  // The frame's moment, which the game's frame time was measured at: the
  // clock this frame reaches stands for it, however long the game's work
  // before this update or the update's own takes on a starved machine.
  const uint32_t frameAt = game ? game->FrameTime() : GetTimeMs();
  // The clock stands until it moves again below; a frame that stops it
  // ends its run.
  clock_.Stand();
  if (HoldBeforeClocks(deltaMs)) return;
  RunFrame(deltaMs, frameAt);
}

// The delayed start panel, the HUD and the count-down; then whatever keeps
// the clocks still this frame: the wait for the play-start answer, a pause,
// the count-down, an interrupted audio session, and the frame that starts
// the music (the clocks run from the frame after it). True when the frame
// ends here.
bool GameStage::HoldBeforeClocks(int deltaMs) {
  if (panelDelayActive) {
    if (panelDelay <= 0) {
      if (hud_ && !SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked())
        hud_->ShowStartPanel(true, true, false, false);
      panelDelayActive = false;
    } else {
      panelDelay -= deltaMs;
    }
  }
  if (hud_) hud_->Update();
  elapsed += deltaMs;
  const bool tutorial = game && game->tutorialRunning;
  const bool hadCountDown = countDown > 0;
  boards_.UpdateCountDown(deltaMs);
  if (hadCountDown && countDown <= 0 && !tutorial) return true;
  if (waitingStart) {
    SetBoardShown(boards_.progressFill_, false);
    SetBoardShown(boards_.progressHead_, false);
    return true;
  }
  if (paused || countDown > 0) return true;
  if (AudioInterrupted() && !tutorial) return true;
  if (!started) {
    flow_.StartMusic();
    started = true;
    return true;
  }
  return false;
}

// A running frame: the mode's panel, the clocks, the skills and the
// judging, the notes and the frame's boards; tutorial play then goes its
// own way, every other play goes on to the score, the HP, the marks, the
// automatic misses, the reports and the end of the chart.
void GameStage::RunFrame(int deltaMs, uint32_t frameAt) {
  const int mode = game ? game->playMode : kPlayNormal;
  const bool tutorial = game && game->tutorialRunning;
  if (hud_) {
    if (ShowsFloorPanel(mode))
      hud_->ShowFloorCondition(true, mode == kPlayFriendsFloor);
    else if (mode == kPlayGuildSong)
      hud_->ShowGuildCondition();
  }
  // The frame's time, held to the music heard, from where the last frame
  // left the clock. Judging runs on to where every touch is heard, then
  // the clock moves; it never runs back.
  const int32_t step = flow_.ClockStep(deltaMs);
  if (startDelay > 0) startDelay -= deltaMs;
  if (startDelay <= 0) CurrentItemView().ShowItemPanels();
  SkillEffectState::GetInstance()->Advance(deltaMs);
  clock_.RunFrame(step, frameAt);
  flow_.LogClock();
  boards_.UpdateJudgementText(deltaMs);
  boards_.MoveNotes();
  judge_.UpdateFingerEffects(deltaMs);
  boards_.UpdateBeatFlash();
  boards_.UpdateProgress();
  boards_.UpdateShield(deltaMs);
  if (hud_) hud_->AdvanceKeyHints(deltaMs);
  if (tutorial) {
    flow_.UpdateTutorial(deltaMs);
    return;
  }

  boards_.UpdateScoreDigits();
  if (hud_) {
    const PlayResult* result = PlayResult::GetInstance();
    hud_->ShowHp(result->hp, result->maxHp);
  }
  boards_.ShowFinishedNotes();
  boards_.UpdateLaneMarks();
  boards_.UpdateShake(deltaMs);
  if (mode == kPlaySurvival) flow_.UpdateRivals(deltaMs);
  flow_.CheckProgressReport();
  if (!flow_.CheckHp()) return;
  flow_.CheckEndOfChart();
}

void GameStage::JudgeStep(int32_t moment) {
  const bool tutorial = game && game->tutorialRunning;
  const int32_t ms = std::max(moment - judgeClock, 0);
  judgeClock += ms;
  spawnClock += ms;
  judge_.JudgeFrame();
  // What leaves the field unjudged is missed before it leaves.
  if (!tutorial) judge_.AutoMissNotes();
  // Retired first: the entries freed are there for the notes coming in, so
  // the pool never grows mid-song.
  boards_.RetirePassedNotes();
  boards_.SpawnNotes();
}

}  // namespace GamePlay
