// The song shop (stage 10): the songs the player does not own yet, ten at
// a time as the list scrolls to its end, the song packs none of whose
// songs the player owns, and their title pictures, fetched when missing.
// It also carries a song-pack trial from the pack popup to the loading
// stage, once the tried song's cover is on disk.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"

class ShoppingWindow;

namespace GamePlay {

class ShoppingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kShopping;
  static constexpr int32_t kSongBatch = 10;
  static constexpr int32_t kMaxSongPacks = 10;
  // The file name every title picture ends in, after the key.
  static constexpr const char* kTitleSuffix = "_title_ipad.png";

  explicit ShoppingStage(Game* game);
  ~ShoppingStage() override;
  // The stage the registry made, or null.
  static ShoppingStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void OnFinish(const std::string& fileName) override;
  void OnError(const std::string& fileName) override { (void)fileName; }
  void OnFileError(const std::string& fileName) override;

  // The songs tab: the list starts again at the catalogue's end.
  void ShowSongs();
  void FillSongs();
  // The song-pack tab.
  void FillSongPacks();
  // The songs list reached its end: the next batch comes with the next
  // frame.
  void RequestMoreSongs();
  void DownloadSongTitle(const std::string& key);
  void DownloadSongPackTitle(const std::string& key);
  // The pack popup's trial button chose the song `songId`: the shop loads
  // it once its cover is on disk.
  void SetTrialPending(int32_t songId) {
    trialSongId_ = songId;
    trialPending_ = true;
  }

  bool TrialPending() const { return trialPending_; }
  int32_t TrialSongId() const { return trialSongId_; }
  int32_t NextSongIndex() const { return nextSongIndex_; }
  bool SongBatchPending() const { return songBatchPending_; }
  // The window the stage feeds (tests put a double here before entering);
  // not owned when set from outside.
  void SetWindow(ShoppingWindow* window) { window_ = window; }
  ShoppingWindow* Window() const { return window_; }

 private:
  bool IsCurrent() const;
  void StartTrialWhenCoverReady();

  bool coverDownloadStarted_ = false;
  bool trialPending_ = false;
  int32_t trialSongId_ = -1;
  ShoppingWindow* window_ = nullptr;
  bool songBatchPending_ = false;
  int32_t nextSongIndex_ = -1;
  int32_t dotsMs_ = 0;
};

}  // namespace GamePlay
