// Stage 52, the start of survival: the server's survival activity names a
// song and a key mode and difficulty (kept by the connection manager from
// the main page's answer); the stage shows it on its screen with the
// friends' ranking (asked for in pages of 25), makes sure the song's cover
// is on the device and, once the screen's start sequence is over and the
// cover is there, plays the song in play mode 7 through the loading stage.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"

class SurviveBeginUIImpl;

namespace GamePlay {

struct SongRecord;

class SurviveBeginStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSurviveBegin;
  static constexpr int32_t kPageRows = 25;

  explicit SurviveBeginStage(Game* game);
  ~SurviveBeginStage() override;
  // The one survival start stage (the registry makes it), or null.
  static SurviveBeginStage* Current();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override { (void)name; }

  void OnSongInited();
  void CheckSongPictures();
  void StartGame();
  // One page of the ranking from row `start` (not for guests).
  void RequestRankPage(int32_t start);
  // The activity's song is known, its resource name is one path component
  // and no cover download failed on this visit.
  bool CanStart() const;

  SurviveBeginUIImpl* GetWindow() const { return window_; }
  // The activity's song in the catalogue, or null.
  const SongRecord* GetSong() const;
  bool IsCoverReady() const { return coverReady_; }
  bool IsCoverRequested() const { return coverRequested_; }
  uint8_t GetDifficultyCode() const { return difficultyCode_; }

  // Where the stage change under way goes: a start's spent unit stays
  // only on the way to the loading.
  void OnEventParam(int eventId, int param) override;

 private:
  int nextStage_ = -1;
  void OnCoverFailed(const std::string& why);

  SurviveBeginUIImpl* window_ = nullptr;
  // The catalogue may be reloaded meanwhile: the song is kept by its id.
  int32_t songId_ = -1;
  uint8_t difficultyCode_ = 0;
  std::string coverFileName_;
  bool coverRequested_ = false;
  bool coverReady_ = false;
  bool coverFailed_ = false;
  bool nameSafe_ = false;
};

}  // namespace GamePlay
