// The key-mode play stage: the song clocks, the notes of the loaded chart
// spawned, moved and drawn along 4, 5 or 6 lanes, the touches judged
// against them, and the boards of the play field. One of the two touch
// listeners.
//
// Two clocks run by the frame time once the music has started: the judge
// clock, against which notes are judged and removed, and the spawn clock,
// 5 ms behind it, which places the notes. A note of chart time t is at the
// centre of its judge windows when the judge clock is t + travel time.
//
// Judging follows the song's time, not the frames, by the rule both play
// stages share (JudgingClock, gameplay/play/touch_clock.h): each frame
// judges up to where every touch is heard, the clock the last frame
// reached, and each touch heard between frames is applied at its own
// moment, judging run on to it first; in steps no longer than
// kJudgeStepMs, each judging what falls due in it (the notes that play by
// themselves, the fingers held, the misses, the notes coming in and
// going). So a frame of any length, and the touches a stalled game hears
// at once, are judged exactly as the short frames they stand for: every
// note once, in order. The frame draws at its own clock.
//
// The stage is a façade over three parts with one job each, which share
// its data model (the public fields below):
// - LaneJudge (lane_judge.h): the lanes, the fingers and the judging;
// - PlayBoards (play_boards.h): the boards, the notes' pictures and the
//   frame's visuals;
// - PlayFlow (play_flow.h): the flow with the server and around the song:
//   play start, reports, pause, revive, the end of the chart, tutorial play.
// The stage itself enters and leaves, and runs the frame's order.
//
// [SECTION] GameStage
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "data/play_intent.h"
#include "gameplay/lane_judge.h"
#include "gameplay/play_boards.h"
#include "gameplay/play_flow.h"
#include "gameplay/play/touch_clock.h"
#include "gameplay/play_records.h"

namespace GamePlay {

class GameBoard;
class GamingUIImpl;
class SongChart;
struct ChartNote;
}  // namespace GamePlay

class ReviveUIImpl;

namespace GamePlay {

// ---------------------------------------------------------------------------
// [SECTION] GameStage

class GameStage : public IStage, public ResponseTimeoutHandler, private JudgingClock::Steps {
 public:
  static constexpr int kStageId = StageId::kGame;
  static constexpr float kJudgeLineY = 558.0f;
  static constexpr float kTravelDistance = 558.0f;
  static constexpr int32_t kDefaultTravelTime = 1450;

  explicit GameStage(Game* game);
  ~GameStage() override;
  // The stage the constructor recorded (the last one made).
  static GameStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // --- the play flow ---
  // The play the loading hands over just before changing to this stage;
  // the play request names its song and chart.
  void Begin(const PlayIntent& intent) { play = intent; }
  // A request that is not forced while the count-down runs, or any while
  // paused, only counts pause time; otherwise the play stops with a
  // count-down of 3000 ms waiting, the pause popup when asked for.
  void Pause(bool forced, bool showPopup) { flow_.Pause(forced, showPopup); }
  void Resume() { flow_.Resume(); }
  void HanderMessage(const MessageRecord* record) override { flow_.HanderMessage(record); }
  void OnEvent(int id) override { flow_.OnEvent(id); }
  void OnResponseTimeout(int id, int code) override { flow_.OnResponseTimeout(id, code); }
  void StartReconnect() override { flow_.StartReconnect(); }
  bool HoldsReconnectPrompt() override { return !itemPageShown; }
  void OnReconnectResult(int result) override { flow_.OnReconnectResult(result); }
  // The play-start request of modes 0, 1 and 8, 7, and 9.
  void SendPlayStart() { flow_.SendPlayStart(); }
  void SendPlayStartFloor() { flow_.SendPlayStartFloor(); }
  void SendPlayStartSurvive() { flow_.SendPlayStartSurvive(); }
  void SendPlayStartMode9() { flow_.SendPlayStartMode9(); }
  // Out of life without a revive: the mode's end.
  void GameOver() { flow_.GameOver(); }
  void ResetReportedCount() { reportedCount = 0; }
  // The survival rivals the in-game player list brought.
  const std::vector<SurvivalRival>& GetHoldMap() const { return flow_.rivals_; }
  ReviveUIImpl* GetRevivePopup() const { return revive_; }
  // Starts the lane shake (after every miss).
  void OnMiss() { boards_.OnMiss(); }
  // The new offset (0 outside -200..200) replaces the old one; both clocks
  // go down by the difference.
  void ApplyJudgeOffset(int ms);
  // Stores the note effect style 0-3 and its fade band.
  void SetNoteStyle(int style) { boards_.SetNoteStyle(style); }
  // A player of the game's own (the development autoplay): before each
  // running frame judges, it is asked for its touches up to the clock the
  // frame reaches, so whatever the frame's length and however the clock
  // follows the music, every note the frame judges was played first. Until
  // the stage is left.
  void SetTouchSource(TouchSource* source) { clock_.SetTouchSource(source); }
  // Logs "clock judge=%d music=%d" every `ms` of the judge clock (0: every
  // running frame; below 0, the default: never).
  void SetClockLogInterval(int32_t ms) { flow_.clockLogEveryMs_ = ms; }

  // --- touches (the touch screen tells the stage at once) ---
  void OnTouchBegan(int slot, const short point[2]) override { judge_.OnTouchBegan(slot, point); }
  void OnTouchMoved(int slot, const short point[2]) override { judge_.OnTouchMoved(slot, point); }
  void OnTouchEnded(int slot, const short point[2]) override { judge_.OnTouchEnded(slot, point); }
  // The first lane whose hit rectangle holds the point, or -1.
  int LaneAtPoint(float x, float y) const { return judge_.LaneAtPoint(x, y); }
  // A record for a finger on `lane` down at judge clock `at`, unless the
  // finger has one.
  void AddTouch(int lane, int touchId, int32_t at) { judge_.AddTouch(lane, touchId, at); }

  // --- judging ---
  // Every judgement: the play rules, then the judgement text and, after a
  // miss, the lane shake.
  void ApplyJudgement(ChartNote* note, int grade, int strictGrade, int kind, int hitOffset, int lane, int touchTime,
                      int ordinal) {
    judge_.ApplyJudgement(note, grade, strictGrade, kind, hitOffset, lane, touchTime, ordinal);
  }
  // The grade of time `x` against a note at `noteTime` with one table:
  // 0-4, 5 past the lesser window, -1 before it.
  int GradeAgainst(const float table[6][2], int32_t noteTime, int32_t x) const {
    return judge_.GradeAgainst(table, noteTime, x);
  }
  // |x - window centre| of the widened window of `grade`, -1 for no hit.
  int HitOffset(int grade, int32_t noteTime, int32_t x) const { return judge_.HitOffset(grade, noteTime, x); }
  // Hold ticks of a long note (length / quarter beat + 1); 0 for others.
  int GetHoldTicks(const ChartNote* note) const { return judge_.GetHoldTicks(note); }
  // A note played by itself from here: `active`, `ticks` automatic ticks
  // left from `time`; the chain members after it follow.
  void SetNoteJudged(ChartNote* note, int active, int ticks, int32_t time) {
    judge_.SetNoteJudged(note, active, ticks, time);
  }
  void ShowLanePress(int lane, bool on) { boards_.ShowLanePress(lane, on); }
  void ShowHit(int lane, int grade) { boards_.ShowHit(lane, grade); }
  void ShowJudgementText(int text, bool withCombo) { boards_.ShowJudgementText(text, withCombo); }
  // Told of every applied judgement (tests, the development log).
  void SetJudgementObserver(std::function<void(const JudgementRecord&)> observer) {
    judge_.judgementObserver_ = std::move(observer);
  }
  // Logs "judge ordinal=... kind=... grade=... strict=... final=... offset=...".
  void SetJudgementLog(bool on) { judge_.judgementLog_ = on; }
  const std::vector<TouchRecord>& Touches() const { return judge_.touches_; }
  const std::vector<FingerEffect>& FingerEffects() const { return judge_.fingerEffects_; }

  // --- what tests and the benchmark read ---
  int GetLaneCount() const { return laneCount; }
  GamingUIImpl* GetHud() const { return hud_; }
  // In spawn order.
  const std::vector<LiveNote*>& LiveNotes() const { return boards_.liveNotes_; }
  // Chart notes the last frame's spawning looked at: the notes that came
  // into reach, not the rest of the chart.
  int32_t SpawnLooks() const { return boards_.spawnLooks_; }
  const NotePool& Pool() const { return boards_.notePool_; }
  const LiveNote* FindLive(int noteIndex) const { return boards_.FindLive(noteIndex); }
  // The note's picture alpha by the fade band at `y` (255 outside style).
  int FadeAlpha(float y) const { return boards_.FadeAlpha(y); }
  // Left edge and width of `lane` at distance `d` from the spawn line.
  void LanePlace(int lane, float d, float& left, float& width) const { boards_.LanePlace(lane, d, left, width); }
  GameBoard* LaneBackground() const { return boards_.laneBackground_; }
  GameBoard* ProgressHead() const { return boards_.progressHead_; }
  GameBoard* ProgressFill() const { return boards_.progressFill_; }
  const std::array<GameBoard*, 2>& BeatFlash() const { return boards_.beatFlash_; }
  // A lane's hit flash, by lane.
  const std::vector<GameBoard*>& HitFlashes() const { return boards_.hitAnims_; }
  const std::vector<GameBoard*>& Separators() const { return boards_.separators_; }
  const std::array<GameBoard*, 2>& Rails() const { return boards_.rails_; }
  const std::array<GameBoard*, 4>& JudgementTexts() const { return boards_.judgementTexts_; }
  const std::array<GameBoard*, 4>& ComboDigits() const { return boards_.comboDigits_; }
  GameBoard* Cover() const { return boards_.cover_; }
  GameBoard* Portrait() const { return boards_.portrait_; }

  // --- the stage's data model: the parts read and write these ---
  PlayIntent play;
  int laneCount = 4;
  float travelTime = 3000;
  int32_t judgeClock = 0;
  int32_t spawnClock = 0;
  float spawnHorizon = 0;
  int32_t judgeOffset = 0;
  float acceleration = 0;
  float judgeCentre = 0;
  float widened[6][2] = {};  // (low, high) by grade
  float strict[6][2] = {};
  int nextNote = 0;
  std::vector<int> laneTouches;  // touch id pressing each lane, -1 free, 11 held automatically
  // The clock the last frame reached (judgeClock's reading; the frame
  // draws at it, judging stands up to a frame behind), when it moved there
  // on the game's clock and whether it runs: a touch between frames is
  // judged at the clock of its own moment, counted from there.
  int32_t FrameClock() const { return clock_.Frame(); }
  uint32_t ClockMovedAt() const { return clock_.MovedAt(); }
  bool ClockRunning() const { return clock_.Running(); }
  // The moment of the touch being handled (a press's), the same with
  // judging run on to just before it (a move's, a lift's), and the same
  // for a stamp in hand (JudgingClock).
  JudgingClock::Moment TouchMoment() { return clock_.TouchMoment(); }
  JudgingClock::Moment JudgeToTouch() { return clock_.JudgeToTouch(); }
  JudgingClock::Moment JudgeToStamp(uint32_t stamp) { return clock_.JudgeToStamp(stamp); }

  // --- tutorial play ---
  // The tip (1-4, 0 for none) shown at `clock` ms of the tutorial's play,
  // and the alpha of its heading.
  static int LearnTipAt(int32_t clock, float& alpha) { return PlayFlow::LearnTipAt(clock, alpha); }
  // Where the tutorial's hand is: the demonstration's finger, or the next
  // press shortly before it comes.
  GameBoard* Hand() const { return boards_.hand_; }
  int32_t learnClock = 0;  // ms of tutorial play, counted in running frames

  // A refused play start (108), from the loading stage or this one: the
  // refusal's box or alert, then the short floor or the mode's song choice.
  static void AnswerRefusedStart(Game* game, int result) { PlayFlow::AnswerRefusedStart(game, result); }

  bool paused = false;
  bool waitingStart = false;
  bool started = false;
  bool finalReportSent = false;
  bool revivePopupShown = false;
  bool itemPageShown = false;
  bool reportTimedOut = false;
  bool learnCountDownPending = false;
  bool itemChoiceDone = false;  // the item page was closed or started from
  float countDown = 0;
  int32_t startDelay = 0;
  int32_t elapsed = 0;
  int32_t reportedCount = 0;
  int32_t reviveCount = 0;
  int32_t freeRevives = 0;
  int32_t panelDelay = 0;
  bool panelDelayActive = false;
  int judgementText = -1;     // 0-3, -1 none
  int32_t judgementTime = 0;  // ms since it was shown
  bool judgementWithCombo = false;
  int noteStyle = 0;
  float fadeBand[2] = {96, 512};
  int32_t shakeTime = -1;  // ms into the lane shake, -1 none

 private:
  friend class LaneJudge;
  friend class PlayBoards;
  friend class PlayFlow;

  // The steps of Enter, in order.
  void ResetForSong(int mode, bool tutorial);
  void StartClocks(bool tutorial);
  void BuildJudgeWindows();
  void ShowPlayScreen(int mode, bool tutorial);
  void AwaitStart(int mode, bool tutorial);
  void GiveKeysTheLanes();
  // The steps of Update: what runs before the clocks move, and the frame
  // of a running song.
  bool HoldBeforeClocks(int deltaMs);
  void RunFrame(int deltaMs, uint32_t frameAt);

 public:
  // Judging runs on to judge clock `moment` in steps of at most
  // kJudgeStepMs (nothing when it is there already, or outside a play).
  void JudgeUpTo(int32_t moment) { clock_.JudgeUpTo(moment); }

 private:
  // JudgingClock::Steps: the clocks move on to `moment` and what falls due
  // is judged: the notes that play by themselves and the fingers, the
  // misses, the notes going and coming.
  int32_t JudgedTo() const override { return judgeClock; }
  void JudgeStep(int32_t moment) override;
  // Drawn at: the spawn clock as it stands at the frame's clock.
  int32_t DrawSpawnClock() const { return spawnClock + (clock_.Frame() - judgeClock); }

  static GameStage* instance_;

  SongChart* chart_ = nullptr;
  GamingUIImpl* hud_ = nullptr;
  ReviveUIImpl* revive_ = nullptr;
  int32_t hudDestroyedToken_ = 0;

  JudgingClock clock_{*this, "key judge"};
  LaneJudge judge_{*this};
  PlayBoards boards_{*this};
  PlayFlow flow_{*this};
};

}  // namespace GamePlay
