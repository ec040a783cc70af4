// The one platform-side downloader: a file fetched over HTTP into a
// sub-folder of the caches folder, one transfer at a time. The body is
// held in memory and written in one piece when the transfer ends, through
// a temporary file renamed into place, so no half file is ever left;
// ".png" names are decoded and written as PNG, scaled first when a size is
// asked for. Every transfer ends with exactly one of finished, failed or
// bad response, told to the listener (the download manager, which lives
// above this layer and installs itself); a stopped transfer tells nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/http.h"

// Why a transfer ended without its file, so the player reads what
// happened rather than one text for every failure.
enum class DownloadFailure : int {
  kNone = 0,
  kNetwork,    // no connection, a time-out, an answer that broke off
  kRefused,    // the server answered with a status other than 200/206 (or 404)
  kNotFound,   // the server answered 404: the file is not on the server
  kTooLarge,   // the body passed the size the game takes
  kDiskFull,   // the file could not be written: no room left
  kNotStored,  // the file could not be written for another reason, or a picture did not decode
};

class FileDownloadListener {
 public:
  virtual ~FileDownloadListener() = default;
  // Told just before OnFailed or OnBadResponse: the cause, and the HTTP
  // status when the server answered one.
  virtual void OnFailureCause(DownloadFailure cause, long status) {
    (void)cause;
    (void)status;
  }
  // A usable answer (200 or 206) and the length the progress counts against.
  virtual void OnResponse(int expectedLength) = 0;
  // One received chunk.
  virtual void OnProgress(int bytes) = 0;
  virtual void OnFinished(const char* fileName) = 0;
  virtual void OnFailed(const char* fileName) = 0;
  virtual void OnBadResponse(const char* fileName) = 0;
};

class FileDownload : public lb::http::Listener {
 public:
  static constexpr size_t kMaxUrlBytes = 511;
  // The body lives in memory until the end: songs, pictures and tables
  // are far smaller.
  static constexpr size_t kMaxBodyBytes = size_t{64} << 20;
  static constexpr int kIdleTimeoutSeconds = 60;

  static FileDownload* Instance();
  // Not owned; null: outcomes are only logged.
  static void SetListener(FileDownloadListener* listener);

  void beginDownload();
  // Cancels the running transfer; nothing is reported.
  void stopDownload();
  bool IsRunning() const { return transfer_ != 0; }

  // lb::http::Listener.
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

  std::string fileURL;
  std::string subDirectory;
  std::string fullDirectory;
  std::string fileName;
  int64_t fileLength = 0;
  int32_t fileSize = 0;
  bool downError = false;
  float downSize[2] = {0, 0};

 private:
  FileDownload() = default;
  void Finish();
  void ReportFailed(DownloadFailure cause = DownloadFailure::kNotStored);
  std::string TargetPath() const;

  int transfer_ = 0;
  std::string body_;
};

// The download manager's bridge. `url` (at most 511 bytes, http or https)
// is fetched into Library/Caches/<subFolder>/<name>; a ".png" name with a
// width and height is scaled to them.
void StartFileDownload(const char* url, const char* name, int expectedLength, const char* subFolder, int width,
                       int height);
void StopFileDownload();
