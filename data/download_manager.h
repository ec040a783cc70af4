// The download queue and the song download progress.
#pragma once

namespace GamePlay {

class DownloadManager {
 public:
  static DownloadManager* GetInstance();
  // Per frame: runs the queue and tells the listeners the outcomes.
  void Update(int elapsedMs);
  // Stops the running download and empties the queues.
  void CancelAll();

 private:
  DownloadManager() = default;
};

class SongDownloadProp {
 public:
  static SongDownloadProp* GetInstance();
  // True while the song download progress window is shown.
  bool IsProgressShown() const { return progressShown_; }
  void CloseProgress();

 private:
  SongDownloadProp() = default;
  bool progressShown_ = false;
};

}  // namespace GamePlay
