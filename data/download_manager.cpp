#include "data/download_manager.h"

namespace GamePlay {

DownloadManager* DownloadManager::GetInstance() {
  static DownloadManager* instance = new DownloadManager();
  return instance;
}

void DownloadManager::Update(int elapsedMs) { (void)elapsedMs; }

void DownloadManager::CancelAll() {}

SongDownloadProp* SongDownloadProp::GetInstance() {
  static SongDownloadProp* instance = new SongDownloadProp();
  return instance;
}

void SongDownloadProp::CloseProgress() { progressShown_ = false; }

}  // namespace GamePlay
