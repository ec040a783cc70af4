// The download queue and the song download progress.
#pragma once

#include "app/file_download.h"

namespace GamePlay {

// Hears the platform downloader's outcomes (installed at start-up).
class DownloadManager : public FileDownloadListener {
 public:
  static DownloadManager* GetInstance();
  void OnResponse(int expectedLength) override;
  void OnProgress(int bytes) override;
  void OnFinished(const char* fileName) override;
  void OnFailed(const char* fileName) override;
  void OnBadResponse(const char* fileName) override;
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
