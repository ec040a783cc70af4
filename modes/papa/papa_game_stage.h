// The PaPa play stage, where a PaPa song is played from the server's go to
// its end. Its entry loads the selected song's chart (the bundle's tutorial
// chart in the PaPa tutorial) and waits: the item page, the role panel,
// then the play-start request, whose answer lets the notes run after three
// frames and the music. Every touch becomes a tap record judged against the
// note it lands on or holds (papa_touch_judging.cpp); the life running out
// offers a revive; pause and resume go through a countdown; the song's end
// hands the result to the random-luck manager, or ends on the game over
// stage without a revive, or on the tutorial stage in the tutorial.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/music_clock.h"
#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/chart/papa_song_data.h"
#include "gameplay/papa/scene_view.h"
#include "gameplay/play/touch_clock.h"
#include "modes/papa/tap_record.h"

namespace GamePlay {

class NoteHoldBase;
class PaPaGameUILayer;
class PaPaGuidePointer;

class PaPaGameStage : public IStage, public ResponseTimeoutHandler, private JudgingClock::Steps {
 public:
  static constexpr int kStageId = StageId::kPaPaGame;
  static constexpr const char* kTutorialChart = "song/xinshoujiaoxue_Papa_Easy.mde";
  static constexpr int32_t kStartClock = 20;
  // Notes are drawn this far ahead of the play clock.
  static constexpr int32_t kNoteLead = 50;
  // How long the role panel stays in before it slides out.
  static constexpr int32_t kRolePanelHoldMs = 3000;
  // Frames between the start answer and the music.
  static constexpr int32_t kStartFrames = 3;
  static constexpr int32_t kResumeCountdownMs = 3000;
  // A swipe quicker than this after the grab is no swipe.
  static constexpr int32_t kMinSwipeMs = 40;
  // The song ends this long after its length (or its last note).
  static constexpr int32_t kEndGraceMs = 1000;
  static constexpr int32_t kGuideSlideMs = 100;
  // No request time-out pending.
  static constexpr int kNoTimeout = 12;
  enum AutoHold : int { kAutoHoldNone = 0, kAutoHoldHit = 1, kAutoHoldSave = 2 };

  explicit PaPaGameStage(Game* game);
  ~PaPaGameStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void OnTouchBegan(int slot, const short point[2]) override;
  void OnTouchMoved(int slot, const short point[2]) override;
  void OnTouchEnded(int slot, const short point[2]) override;
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;
  // Only the song itself holds the prompt back: the item page before it
  // and the draw and the result after it are screens like any other.
  bool HoldsReconnectPrompt() override { return !itemPageShown && !finished; }

  // `force` pauses again a stage already paused; `showPopup` 0 is the
  // stage's own pause before the revive offer.
  void Pause(bool force, bool showPopup);
  void Resume();
  // The life ran out for good: the end bonus, then the game over stage.
  void EndGame();
  // The play-start request, unless there is nothing to play.
  void SendPlayRequest();
  void OnItemUsed(int32_t itemId);
  // The play screen follows the play state: HP, level points, score,
  // progress, the stars' pulse, then its own frame.
  void RefreshLayer(int elapsedMs);
  PaPaGameUILayer* GetLayer() const { return layer_.get(); }

  // Judging runs on to play clock `moment` in steps of at most
  // kJudgeStepMs, each judging what falls due in it (JudgingClock, the
  // rule both play stages share; nothing when judging is there already,
  // or outside a play). So a frame of any length is judged as the short
  // frames it stands for, every note once, in order.
  void JudgeUpTo(int32_t moment) { clock_.JudgeUpTo(moment); }
  // A player of the game's own (the development autoplay), asked before
  // each running frame judges for its touches up to the clock the frame
  // reaches. Until the stage is left.
  void SetTouchSource(TouchSource* source) { clock_.SetTouchSource(source); }
  // The song's time as the last frame left it, which the scene is drawn
  // at; when (the game's clock) it moved there, and whether it runs: a
  // touch between frames is judged at the play clock of its own moment.
  int32_t PlayClock() const { return clock_.Frame(); }
  uint32_t ClockMovedAt() const { return clock_.MovedAt(); }
  bool ClockRunning() const { return clock_.Running(); }
  // Where the song is judged: each frame first judges up to the clock the
  // last frame reached, once the touches of that time are heard, then moves
  // the clock; a touch heard between frames runs it on to its moment. The
  // note steps read it as their moment.
  int32_t judgeClock = 0;
  // Note steps of the frame (Update gives their order).
  void SpawnNotes();
  void JudgeTouches();
  void MissUntouchedNotes();
  void RetireExpiredNote();
  void GuideNote(NoteBase* note);
  // Holds that a role skill completes: their judge points as the clock
  // passes them.
  void AutoHoldStep();
  void ApplyJudgement(int32_t touchId, NoteBase* note, int grade, int strictGrade, int first, int32_t offset);

  bool IsWaiting() const { return waiting; }
  // The judging points of the chart loaded: its notes and the points of
  // its holds.
  int64_t CountJudgePoints() const;

  // The item page is up: the stage takes item purchase answers itself.
  bool itemPageShown = false;
  PaPaGaming::SongData songData;
  PaPaGaming::SceneView scene;
  bool paused = false;
  int32_t reviveCount = 0;
  int32_t startFrames = kStartFrames;
  float resumeCountdown = 0;
  bool finished = false;
  int32_t remainingRevives = 0;
  size_t nextSpawnIndex = 0;
  std::vector<NoteBase*> activeNotes;
  // One per live touch, real or the tutorial's own.
  std::vector<PaPaTouchRecord> tapRecords;
  // Tutorial only: the synthetic touch that plays each note.
  std::map<NoteBase*, int32_t> guidedNotes;
  int32_t syntheticCounter = 0;
  int timeoutId = kNoTimeout;
  float elapsedReal = 0;
  bool waiting = true;
  int32_t roleCountdown = 0;
  bool roleCountdownRunning = false;
  // Every judgement as a log line (development runs).
  bool judgementLog = false;

 private:
  // Loads the chart of this play; false (song data reset) when there is
  // none to load. `file` gets the chart's file name.
  bool LoadChart(std::string& file);
  bool TouchesAccepted() const;
  bool StartGate(int elapsedMs);
  bool CheckLife();
  void UpdateProtection(int elapsedMs);
  void CheckSongEnd();
  void OnPlayAnswer(const MessageRecord& record);
  void OnReviveAnswer(const MessageRecord& record);
  // Nothing to play: a box, and back to the song list.
  bool RefuseEmptyPlay();

  PaPaTouchRecord* FindRecord(int32_t touchId, bool synthetic);
  void AddTapRecord(int32_t touchId, const short point[2], bool synthetic, int32_t at);
  void RemoveTapRecords(int32_t touchId, bool synthetic);
  void ReleaseRecord(int32_t touchId, bool synthetic, int32_t at);
  // Until when the record's finger is known: its lift, or the latest of
  // where judging stands and its last input.
  int32_t KnownUntil(const PaPaTouchRecord& r) const;
  // The first moment the record, while fresh and known, lands on `note`
  // (any point for a slide) with the note's window open; false when there
  // is none, or none yet.
  bool TapMoment(const PaPaTouchRecord& r, const NoteBase* note, int32_t& at) const;
  // One record against every judgeable note, as the frame's judging does.
  void JudgeRecord(PaPaTouchRecord& r);
  void JudgeByKind(PaPaTouchRecord& r, NoteBase* note);
  void GrabNote(PaPaTouchRecord& r, NoteBase* note, int32_t at);
  // The judge points of `hold` the record's finger held up to play clock
  // `upTo`, each once, with the grade of its grab.
  void CreditHeldPoints(PaPaTouchRecord& r, NoteHoldBase* hold, int32_t upTo);
  void ReleaseTouch(PaPaTouchRecord& r);
  void JudgeSwipe(PaPaTouchRecord& r);
  void EnterAutoHold(NoteHoldBase* hold, int mode);
  bool HasHoldSaveCharge() const;
  int32_t NextSyntheticId();
  void DropGuidedTouch(NoteBase* note);
  PaPaGuidePointer* GuidePointer() const;
  void LogPlayResult() const;
  // No miss and every judge point judged: the all-combo's play.
  bool PlayedClean() const;
  // The frame's note steps at the judge clock as it stands.
  void NoteSteps();
  // JudgingClock::Steps.
  int32_t JudgedTo() const override { return judgeClock; }
  void JudgeStep(int32_t moment) override;
  // When the play ends, as CheckSongEnd decides it: the song row's length
  // or the last note's end, whichever is later, and a grace after it.
  int64_t EndMoment() const;

  // Made on the first entry and kept; the stage lives until the process ends.
  std::unique_ptr<PaPaGameUILayer> layer_;
  MusicClock music_;
  JudgingClock clock_{*this, "papa judge"};
  // The chart's judge points, counted once as the play begins: the chart
  // does not change while it is played, and the end check asks every frame.
  int64_t judgePoints_ = 0;
};

}  // namespace GamePlay
