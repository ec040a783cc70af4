// Stage 22, the songs of the current race. Its first frame of every visit
// asks the server for the race's songs (318) in play mode 3; the answer
// (319) lists each race song that the catalogue holds and marks as a race
// song, newest in the catalogue first, and fetches missing title pictures.
// A chosen song goes on to the song information (15) with the key mode and
// difficulty that the race names for it, and becomes the race ranking's
// (23) song.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"

class RaceMusicListUIImpl;

namespace GamePlay {

struct SongRecord;

class RaceMusicListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRaceMusicList;
  static constexpr int32_t kMaxRows = 20;

  // One song of the race as the server names it.
  struct RaceSong {
    uint16_t songId = 0;
    uint8_t levelKey = 0;  // key - 1 = key mode x 5 + difficulty
    uint8_t evaluation = 0;  // 0 none, else grade 1 (D) to 7 (SSS)
  };

  explicit RaceMusicListStage(Game* game);
  // Tests make and drop stages: the dispatcher and the downloads forget
  // this one.
  ~RaceMusicListStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;

  void RequestRaceSongs();
  void BuildSongList();
  void DownloadTitlePicture(const std::string& songKey);
  // The first entry of that song, or null.
  const RaceSong* FindRaceSong(int32_t songId) const;
  int32_t GetRaceSongEval(int32_t songId) const;
  // The race's level key for a listed song when it names a chart the song
  // has (1 to 15, a difficulty of 0 to 2, a rating above 0); else 0, as
  // for a song the race does not name.
  int32_t GetRaceLevelKey(const SongRecord* song) const;
  void RequestMoreRows();
  // The row the screen chose, started on the next frame; -1 while none is.
  void ChooseSong(int32_t songId) { chosenSongId_ = songId; }
  int32_t ChosenSongId() const { return chosenSongId_; }

  bool IsReady() const { return ready_; }
  const std::vector<RaceSong>& RaceSongs() const { return raceSongs_; }
  RaceMusicListUIImpl* Screen() const;

 private:
  std::vector<RaceSong> raceSongs_;
  bool listReceived_ = false;
  bool requestStarted_ = false;
  int32_t cursor_ = -1;
  bool moreRows_ = false;
  bool requestSent_ = false;
  bool ready_ = false;
  int32_t chosenSongId_ = -1;
};

}  // namespace GamePlay
