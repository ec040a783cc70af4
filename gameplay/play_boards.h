// The boards and visuals of the key-mode play stage: the play field's
// pictures (cover, dimming, role portrait, lanes, rails, separators, the
// judgement texts, combo and score digits, count-down, progress, beat
// flash, the per-lane press effects and marks, the tutorial's tip and
// hand), the spawned notes with their pictures (drawn by the note pool's
// one layer), placed by perspective along the lanes, and the note fade of
// the note styles.
//
// One of the three parts of GameStage, reached only through it; its
// members are the stage's to use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/note_pool.h"
#include "gameplay/play_records.h"

namespace GamePlay {

class GameStage;

class PlayBoards {
 public:
  explicit PlayBoards(GameStage& stage) : s_(stage) {}
  ~PlayBoards() = default;
  PlayBoards(const PlayBoards&) = delete;
  PlayBoards& operator=(const PlayBoards&) = delete;

  // [SECTION] building and tearing down
  void CreateBoards();
  void LoadNotePictures();
  void ReleaseBoards();
  // The spawn order and the live-note lookup of a new run; then, once the
  // field's boards exist, the note pool above them.
  void PrepareSpawning();
  void PrepareNotePool();

  // [SECTION] notes: spawning, removal and placing
  int32_t NoteEndTime(const ChartNote& note) const;
  int NoteIndexOf(const ChartNote* note) const;
  const LiveNote* FindLive(int noteIndex) const;
  void SpawnNotes();
  void SpawnChain(int startIndex);
  void SpawnOne(int index, bool chainMember);
  void RetirePassedNotes();
  void MoveNotes();
  void PlaceNote(LiveNote& live);
  void ShowFinishedNotes();
  // Left edge and width of `lane` at distance `d` from the spawn line.
  void LanePlace(int lane, float d, float& left, float& width) const;
  // Stores the note effect style 0-3 and its fade band.
  void SetNoteStyle(int style);
  // The note's picture alpha by the fade band at `y` (255 outside style).
  int FadeAlpha(float y) const;
  void ApplyFade(NotePicture* picture, float bottomY);

  // [SECTION] the frame's boards
  void ShowLanePress(int lane, bool on);
  // The flash of a hit of `grade` (0 perfect to 4, below a miss) on the
  // judging line of `lane`.
  void ShowHit(int lane, int grade);
  void ShowJudgementText(int text, bool withCombo);
  void UpdateJudgementText(int deltaMs);
  void UpdateCountDown(int deltaMs);
  void UpdateScoreDigits();
  void UpdateLaneMarks();
  // Starts the lane shake (after every miss).
  void OnMiss();
  void UpdateShake(int deltaMs);
  void UpdateProgress();
  void UpdateBeatFlash();
  void UpdateShield(int deltaMs);

  GameStage& s_;
  std::vector<uint8_t> spawned_;  // per chart note: spawned or passed
  std::vector<LiveNote*> liveNotes_;  // in spawn order
  NotePool notePool_;
  std::vector<LiveNote*> liveOfNote_;  // per chart note: its live entry
  std::vector<int32_t> spawnOrder_;    // chart notes by time, then index
  size_t spawnCursor_ = 0;             // spawnOrder_ before it is spawned or passed
  int32_t spawnLooks_ = 0;
  // The notes spawned now were passed by before they could show.
  bool spawnUnseen_ = false;
  std::string coverTexture_, portraitTexture_;
  bool shieldRunning_ = false;

  GameBoard* stage_ = nullptr;  // the lit stage behind the lanes
  GameBoard* coverFrame_ = nullptr;
  GameBoard* cover_ = nullptr;
  GameBoard* portraitFrame_ = nullptr;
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
  std::vector<GameBoard*> pressAnims_, pressGlows_, highlights_, keyImages_, hitAnims_;
};

}  // namespace GamePlay
