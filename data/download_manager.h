// Every file the game fetches over HTTP goes through the download manager:
// three queues by priority (2 served first), one transfer at a time through
// the platform downloader, a bounded number of attempts, and the outcome
// told to each requester through DownResultHandler. Requests for the same
// file (folder and name) at the same priority are merged: fetched once,
// every requester told once.
//
// Outcomes reach the listeners only from Update (once per frame); progress
// reaches them at once from the platform's progress callback.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/file_download.h"

namespace GamePlay {

struct DownloadRequest {
  std::vector<DownResultHandler*> listeners;
  std::string url;
  std::string fileName;
  std::string folder;
  int32_t state = 0;  // 0 not ended, 1 failed, 2 bad response, 3 finished
  int32_t width = 0;
  int32_t height = 0;
  int32_t attemptsLeft = 0;
  int32_t priority = 0;
  DownloadFailure failure = DownloadFailure::kNone;  // the last attempt's cause
  long status = 0;                                   // its HTTP status, when it had one

  bool SameFile(const std::string& f, const std::string& n) const { return folder == f && fileName == n; }
};

// The platform side the manager drives; the real one is FileDownload, tests
// put a fake in its place.
class PlatformDownloader {
 public:
  virtual ~PlatformDownloader() = default;
  virtual void Start(const std::string& url, const std::string& name, int expectedLength, const std::string& folder,
                     int width, int height) = 0;
  virtual void Stop() = 0;
};

class DownloadManager : public FileDownloadListener {
 public:
  enum State : int32_t { kRunning = 0, kFailed = 1, kBadResponse = 2, kFinished = 3 };
  static constexpr int kPriorities = 3;
  static constexpr size_t kMaxUrlBytes = 511;

  static DownloadManager* GetInstance();

  void AddRequest(const std::string& url, const std::string& fileName, const std::string& folder,
                  DownResultHandler* listener, int32_t priority, int32_t attempts, int32_t width, int32_t height);
  // Per frame: starts, retries and ends transfers; outcomes are told here.
  void Update(int elapsedMs = 0);
  // Stops the transfer and drops the priority-0 queue untold; queued
  // priority-1 and -2 requests (the running one included) start again.
  void CancelAll();
  // Forgets a listener everywhere; safe inside one of its callbacks.
  void RemoveListener(DownResultHandler* listener);
  // Withdraws what one requester asked for, leaving every other
  // requester's downloads alone: requests that only it waits for are
  // dropped (the transfer stopped when it was one of them, and the next
  // request starts with the next Update), and it leaves the requests it
  // shares. Safe inside one of its callbacks.
  void CancelRequestsOf(DownResultHandler* listener);

  // FileDownloadListener (the platform's reports).
  void OnResponse(int expectedLength) override;
  void OnProgress(int bytes) override;
  void OnFinished(const char* fileName) override;
  void OnFailed(const char* fileName) override;
  void OnBadResponse(const char* fileName) override;
  void OnFailureCause(DownloadFailure cause, long status) override;

  // While a listener hears OnError or OnFileError: why the file did not
  // come, and the server's HTTP status when it answered one.
  DownloadFailure TellingFailure() const { return tellingFailure_; }
  long TellingStatus() const { return tellingStatus_; }

  bool IsBusy() const { return busy_; }
  bool IsReady() const { return ready_; }
  size_t QueuedCount(int priority) const;
  const DownloadRequest& Running() const { return running_; }

  // Null: the real platform downloader.
  void SetPlatformForTesting(PlatformDownloader* platform) { platform_ = platform; }
  void ResetForTesting();

 private:
  DownloadManager() = default;
  PlatformDownloader& Platform();
  void SetOutcome(const char* fileName, int32_t state);
  void EndRunning();
  // Calls `call` on each listener, skipping those removed meanwhile.
  template <class Call>
  void Tell(const std::vector<DownResultHandler*>& listeners, Call call);

  std::deque<DownloadRequest> queues_[kPriorities];
  DownloadRequest running_;
  bool busy_ = false;
  bool ready_ = true;
  int32_t expectedLength_ = 0;
  int32_t received_ = 0;
  // Requests refused when they were asked for: their listeners hear
  // OnFileError at the next Update.
  std::vector<std::pair<DownResultHandler*, std::string>> refused_;
  // Listeners removed while a list of them is being told.
  std::vector<DownResultHandler*> removedWhileTelling_;
  int telling_ = 0;
  PlatformDownloader* platform_ = nullptr;
  DownloadFailure tellingFailure_ = DownloadFailure::kNone;
  long tellingStatus_ = 0;
};

}  // namespace GamePlay

