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
// [SECTION] Live notes and touch records
// [SECTION] GameStage
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/response_timeout_handler.h"
#include "app/stage.h"
#include "gameplay/autoplay.h"
#include "gameplay/note_pool.h"

namespace GamePlay {

class GameBoard;
class GamingUIImpl;
class SongChart;
struct ChartNote;
}  // namespace GamePlay

class ReviveUIImpl;

namespace GamePlay {

// ---------------------------------------------------------------------------
// [SECTION] Live notes and touch records

// One spawned note and its pictures.
struct LiveNote {
  enum State : int { kTaken = 0, kFinished = 1, kLive = 2, kSlid = 3 };

  ChartNote* note = nullptr;
  GameBoard* head = nullptr;
  GameBoard* body = nullptr;   // long notes
  GameBoard* tail = nullptr;   // long notes (in a chain: its tail only)
  GameBoard* arrow = nullptr;  // slides
  GameBoard* mark = nullptr;   // slides that stand alone or end a chain
  int state = kLive;
  bool hidden = false;  // judged: its pictures are gone
  int32_t endTime = 0;  // when it may go: its end, or its chain tail's
};

// One finger on the play field.
struct TouchRecord {
  int lane = -1;
  int32_t touchTime = 0;  // judge clock when the finger went down or entered its lane
  int32_t slideTime = 0;
  LiveNote* held = nullptr;
  std::vector<LiveNote*> chainQueue;
  LiveNote* chainCurrent = nullptr;
  int touchId = -1;
  int32_t ticks = 0;
  int32_t slides = 0;
  bool judged = false;    // a running frame has looked at it
  bool released = false;  // the finger rose before that frame
  float x = 0, y = 0;     // where the finger is
};

// A finger effect: a picture that follows a finger taking no note.
struct FingerEffect {
  GameBoard* board = nullptr;
  int touchId = -1;
  int32_t time = 0;  // ms since it began
  float x = 0, y = 0;
};

// One applied judgement as the judging made it.
struct JudgementRecord {
  int finalGrade = -1;
  int grade = -1;
  int strictGrade = -1;
  int kind = 0;
  int hitOffset = -1;  // as kept for the statistics
  int touchTime = 0;
  int ordinal = -1;
};

// A survival rival of the in-game player list (sub-message 467).
struct SurvivalRival {
  std::string openId;
  std::string nickname;
  int32_t seconds = 0;
};

// Per lane geometry of one lane count.
struct LaneLayout {
  int count = 4;
  float centres[6] = {};              // at the judging line, for press effects
  float hitX[6] = {}, hitWidth[6] = {};
  float topLeft[6] = {}, bottomLeft[6] = {};
  float topWidth = 0, bottomWidth = 0;
  float separators[5][4] = {};        // top x1, top x2, bottom x1, bottom x2
};
const LaneLayout& LaneLayoutFor(int laneCount);

// ---------------------------------------------------------------------------
// [SECTION] GameStage

class GameStage : public IStage, public ResponseTimeoutHandler {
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

  // --- the play flow (game_stage_flow.cpp) ---
  // A request that is not forced while the count-down runs, or any while
  // paused, only counts pause time; otherwise the play stops with a
  // count-down of 3000 ms waiting, the pause popup when asked for.
  void Pause(bool forced, bool showPopup);
  void Resume();
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int id) override;
  void OnResponseTimeout(int id, int code) override;
  void StartReconnect() override;
  void OnReconnectResult(int result) override;
  // The play-start request of modes 0, 1 and 8, 7, and 9.
  void SendPlayStart();
  void SendPlayStartFloor();
  void SendPlayStartSurvive();
  void SendPlayStartMode9();
  // Out of life without a revive: the mode's end.
  void GameOver();
  void ResetReportedCount() { reportedCount = 0; }
  // The survival rivals the in-game player list brought.
  const std::vector<SurvivalRival>& GetHoldMap() const { return rivals_; }
  ReviveUIImpl* GetRevivePopup() const { return revive_; }
  // Starts the lane shake (after every miss).
  void OnMiss();
  // The new offset (0 outside -200..200) replaces the old one; both clocks
  // go down by the difference.
  void ApplyJudgeOffset(int ms);
  // Stores the note effect style 0-3 and its fade band.
  void SetNoteStyle(int style);
  // Logs "clock judge=%d music=%d" every `ms` of the judge clock (0: every
  // running frame; below 0, the default: never).
  void SetClockLogInterval(int32_t ms) { clockLogEveryMs_ = ms; }

  // --- touches (the touch screen tells the stage at once) ---
  void OnTouchBegan(int slot, const short point[2]) override;
  void OnTouchMoved(int slot, const short point[2]) override;
  void OnTouchEnded(int slot, const short point[2]) override;
  // The first lane whose hit rectangle holds the point, or -1.
  int LaneAtPoint(float x, float y) const;
  // A record for a finger on `lane`, unless the finger has one.
  void AddTouch(int lane, int touchId);

  // --- judging ---
  // Every judgement: the play rules, then the judgement text and, after a
  // miss, the lane shake.
  void ApplyJudgement(ChartNote* note, int grade, int strictGrade, int kind, int hitOffset, int lane, int touchTime,
                      int ordinal);
  // The grade of time `x` against a note at `noteTime` with one table:
  // 0-4, 5 past the lesser window, -1 before it.
  int GradeAgainst(const float table[6][2], int32_t noteTime, int32_t x) const;
  // |x - window centre| of the widened window of `grade`, -1 for no hit.
  int HitOffset(int grade, int32_t noteTime, int32_t x) const;
  // Hold ticks of a long note (length / quarter beat + 1); 0 for others.
  int GetHoldTicks(const ChartNote* note) const;
  // A note played by itself from here: `active`, `ticks` automatic ticks
  // left from `time`; the chain members after it follow.
  void SetNoteJudged(ChartNote* note, int active, int ticks, int32_t time);
  void ShowLanePress(int lane, bool on);
  // Told of every applied judgement (tests, the development log).
  void SetJudgementObserver(std::function<void(const JudgementRecord&)> observer) {
    judgementObserver_ = std::move(observer);
  }
  // Logs "judge ordinal=... kind=... grade=... strict=... final=... offset=...".
  void SetJudgementLog(bool on) { judgementLog_ = on; }
  const std::vector<TouchRecord>& Touches() const { return touches_; }
  const std::vector<FingerEffect>& FingerEffects() const { return fingerEffects_; }

  // --- what tests and the benchmark read ---
  int GetLaneCount() const { return laneCount; }
  GamingUIImpl* GetHud() const { return hud_; }
  // In spawn order.
  const std::vector<LiveNote*>& LiveNotes() const { return liveNotes_; }
  // Chart notes the last frame's spawning looked at: the notes that came
  // into reach, not the rest of the chart.
  int32_t SpawnLooks() const { return spawnLooks_; }
  const NotePool& Pool() const { return notePool_; }
  const LiveNote* FindLive(int noteIndex) const;
  // The note's picture alpha by the fade band at `y` (255 outside style).
  int FadeAlpha(float y) const;
  // Left edge and width of `lane` at distance `d` from the spawn line.
  void LanePlace(int lane, float d, float& left, float& width) const;
  GameBoard* LaneBackground() const { return laneBackground_; }
  GameBoard* ProgressHead() const { return progressHead_; }
  GameBoard* ProgressFill() const { return progressFill_; }
  const std::array<GameBoard*, 2>& BeatFlash() const { return beatFlash_; }
  const std::vector<GameBoard*>& Separators() const { return separators_; }
  const std::array<GameBoard*, 2>& Rails() const { return rails_; }

  // --- fields (plain names; the flow and the judging read and write them) ---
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

  // --- tutorial play (game_stage_flow.cpp) ---
  // The tip (1-4, 0 for none) shown at `clock` ms of the tutorial's play,
  // and the alpha of its heading.
  static int LearnTipAt(int32_t clock, float& alpha);
  // Where the tutorial's hand is: the demonstration's finger, or the next
  // press shortly before it comes.
  GameBoard* Hand() const { return hand_; }
  int32_t learnClock = 0;  // ms of tutorial play, counted in running frames

  // A refused play start (108), from the loading stage or this one: the
  // refusal's box or alert, then the short floor or the mode's song choice.
  static void AnswerRefusedStart(Game* game, int result);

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
  // [SECTION] building and tearing down
  void CreateBoards();
  void LoadNotePictures();
  void ReleaseBoards();

  // [SECTION] judging (game_stage_judge.cpp)
  bool AcceptsTouches() const;
  TouchRecord* RecordOf(int touchId);
  void EraseRecord(const TouchRecord* r);
  LiveNote* LiveOf(const ChartNote* note);
  void HidePictures(LiveNote* live);
  void FinishChain(const ChartNote* anyMember, bool hide);
  void ClearChainHighlights();
  static void SetLaneFlag(std::vector<uint8_t>& flags, int lane, bool on);
  int RemainingTicks(const ChartNote* note, int32_t taken) const;
  void CoverRemainingTicks(ChartNote* note, int remaining, int kind);
  void MoveInChain(TouchRecord& r, int lane);
  void EndChain(TouchRecord& r, bool hide);
  void HandOver(ChartNote* note);
  void PlayAutomaticNotes();
  void TakeNote(TouchRecord& r);
  void JudgeTouch(TouchRecord& r);
  void ReleaseTouch(TouchRecord& r);
  void ReleaseChain(TouchRecord& r, ChartNote& head);
  void StartFingerEffect(const TouchRecord& r);
  void EndFingerEffect(FingerEffect& e);

  // [SECTION] the frame
  void LogClock();
  void JudgeFrame();
  void AutoMissNotes();
  void UpdateFingerEffects(int deltaMs);
  void ShowJudgementText(int text, bool withCombo);
  // A live entry goes away: no touch record or finger keeps it.
  void ForgetLive(const LiveNote* live);
  void SpawnNotes();
  void SpawnChain(int startIndex);
  void SpawnOne(int index, bool chainMember);
  void RetirePassedNotes();
  void MoveNotes();
  void PlaceNote(LiveNote& live);
  void ShowFinishedNotes();
  void UpdateJudgementText(int deltaMs);
  void UpdateScoreDigits();
  void UpdateLaneMarks();
  void UpdateShake(int deltaMs);
  void UpdateProgress();
  void UpdateBeatFlash();
  void UpdateShield(int deltaMs);
  void UpdateCountDown(int deltaMs);
  void StartMusic();
  void ApplyFade(GameBoard* board, float bottomY);

  // [SECTION] the play flow (game_stage_flow.cpp)
  void SendPlayStartAs(int requestMode, int value2, int value);
  void OnPlayAnswer(const MessageRecord& record);
  void OnSubMessage(const MessageRecord& record);
  void SendFinalReport();
  void UpdateRivals(int deltaMs);
  void CheckProgressReport();
  // False when the stage changed (the frame must end).
  bool CheckHp();
  void RevivePath();
  void OfferRevive();
  bool CheckEndOfChart();
  // Without misses the full-combo panel must be shown and done.
  bool FullComboDone();
  void EnterEntryStage();
  // The tips, the demonstration and the end of the tutorial.
  void UpdateTutorial(int deltaMs);
  void UpdateHand();

  int32_t NoteEndTime(const ChartNote& note) const;
  int NoteIndexOf(const ChartNote* note) const;

  static GameStage* instance_;

  SongChart* chart_ = nullptr;
  std::vector<uint8_t> spawned_;  // per chart note: spawned or passed
  std::vector<LiveNote*> liveNotes_;
  NotePool notePool_;
  std::vector<LiveNote*> liveOfNote_;  // per chart note: its live entry
  std::vector<int32_t> spawnOrder_;    // chart notes by time, then index
  size_t spawnCursor_ = 0;             // spawnOrder_ before it is spawned or passed
  int32_t spawnLooks_ = 0;
  std::vector<TouchRecord> touches_;
  std::vector<TouchRecord> spareTouches_;  // records gone, their chain queues' room kept
  std::vector<FingerEffect> fingerEffects_;
  GamingUIImpl* hud_ = nullptr;
  int32_t hudDestroyedToken_ = 0;
  std::string coverTexture_, portraitTexture_;
  int32_t lastMusicLog_ = 0;
  int32_t clockLogEveryMs_ = -1;
  std::function<void(const JudgementRecord&)> judgementObserver_;
  bool judgementLog_ = false;
  std::vector<uint8_t> holdGlow_;        // per lane: a hold lights it
  std::vector<uint8_t> chainHighlight_;  // per lane: a chain in play lights it
  bool shieldRunning_ = false;
  ReviveUIImpl* revive_ = nullptr;
  std::vector<SurvivalRival> rivals_;
  bool fullComboShown_ = false;  // asked for once this song
  bool chartEndDone_ = false;    // the end of the chart was acted on

  // Boards.
  GameBoard* cover_ = nullptr;
  GameBoard* dim_ = nullptr;
  GameBoard* portrait_ = nullptr;
  GameBoard* laneBackground_ = nullptr;
  std::array<GameBoard*, 2> rails_{};
  std::vector<GameBoard*> separators_;
  std::array<GameBoard*, 4> judgementTexts_{};
  std::array<GameBoard*, 4> comboDigits_{};
  std::array<GameBoard*, 7> scoreDigits_{};
  GameBoard* countDownBoard_ = nullptr;
  GameBoard* progressFill_ = nullptr;
  GameBoard* progressHead_ = nullptr;
  std::array<GameBoard*, 2> beatFlash_{};
  GameBoard* tipBoard_ = nullptr;
  GameBoard* hand_ = nullptr;
  TouchFeeder demonstration_;
  std::vector<GameBoard*> pressAnims_, pressGlows_, highlights_, keyImages_, hitAnims_;
};

}  // namespace GamePlay
