#include "data/download_manager.h"

namespace GamePlay {

DownloadManager* DownloadManager::GetInstance() {
  static DownloadManager* instance = new DownloadManager();
  return instance;
}

void DownloadManager::Update(int elapsedMs) { (void)elapsedMs; }

void DownloadManager::CancelAll() {}

void DownloadManager::OnResponse(int expectedLength) { (void)expectedLength; }
void DownloadManager::OnProgress(int bytes) { (void)bytes; }
void DownloadManager::OnFinished(const char* fileName) { (void)fileName; }
void DownloadManager::OnFailed(const char* fileName) { (void)fileName; }
void DownloadManager::OnBadResponse(const char* fileName) { (void)fileName; }

SongDownloadProp* SongDownloadProp::GetInstance() {
  static SongDownloadProp* instance = new SongDownloadProp();
  return instance;
}

void SongDownloadProp::CloseProgress() { progressShown_ = false; }

}  // namespace GamePlay
