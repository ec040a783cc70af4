/*
 * Runs one HTTP fetch at a time through a single shared object and stores the result under the
 * caches folder. StartFileDownload fills the request fields and calls beginDownload, which checks
 * them and starts the transfer; the HTTP layer then calls OnResponse, OnData and OnDone, and a
 * good end leads to Finish, which writes the file. transfer_ holds the running id, with 0 for
 * none, and callbacks carrying another id are ignored. downError remembers that a bad status was
 * already told, so OnDone stays quiet.
 */
#include "core/file_download.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/picture_codec.h"
#include "platform/url_log.h"

namespace {

FileDownloadListener* gListener = nullptr;

// The folder is a cache: backup tools that honour the convention skip it.
void MarkAsCache(const std::string& dir) {
  const std::string tag = dir + "/CACHEDIR.TAG";
  if (lb::IsRegularFile(tag)) return;
  std::ofstream out(tag, std::ios::binary);
  out << "Signature: 8a477f597d28d172789f06886806bc55\n"
         "# This folder holds downloads the game fetches again when they are missing.\n";
}

// "/a/b//" becomes "a/b"; a string of slashes alone becomes empty, which the callers take as the
// caches folder itself.
std::string TrimSlashes(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  return s;
}

}  // namespace

FileDownload* FileDownload::Instance() {
  static FileDownload* download = new FileDownload();
  return download;
}

void FileDownload::SetListener(FileDownloadListener* listener) { gListener = listener; }

std::string FileDownload::TargetPath() const { return fullDirectory + "/" + fileName; }

void FileDownload::ReportFailed(DownloadFailure cause) {
  if (gListener) gListener->OnFailureCause(cause, 0);
  if (gListener) gListener->OnFailed(fileName.c_str());
}

void FileDownload::beginDownload() {
  fileSize = 0;
  downError = false;
  // A transfer still running is cancelled first, untold: one at a time.
  stopDownload();
  LB_FAIL_IF(fileURL.size() > kMaxUrlBytes, ReportFailed(), "FileDownload::beginDownload url of %zu bytes refused",
             fileURL.size());
  LB_FAIL_IF(!lb::http::IsHttpUrl(fileURL), ReportFailed(), "FileDownload::beginDownload refused %s: not http(s)",
             fileURL.c_str());
  const std::string sub = TrimSlashes(subDirectory);
  LB_FAIL_IF(!sub.empty() && !lb::IsSafeRelativePath(sub), ReportFailed(),
             "FileDownload::beginDownload sub-folder %s leaves the caches folder", subDirectory.c_str());
  LB_FAIL_IF(!fileName.empty() && !lb::IsSafeComponent(fileName), ReportFailed(),
             "FileDownload::beginDownload file name %s is not one path component", fileName.c_str());
  // The cache tag is written when this call creates the folder; a folder that already exists is
  // left as it is.
  if (!lb::DirExists(fullDirectory)) {
    LB_FAIL_IF(!lb::MakeDirs(fullDirectory), ReportFailed(), "FileDownload::beginDownload cannot create %s",
               fullDirectory.c_str());
    MarkAsCache(fullDirectory);
  }
  lb::http::Request request;
  request.url = fileURL;
  // fileSize was set to 0 above, so this reads "bytes=0-" and asks for the whole body. A server
  // that honours the range answers 206 instead of 200, hence OnResponse takes both.
  request.headers.push_back("Range: bytes=" + std::to_string(fileSize) + "-");
  request.idleTimeoutSeconds = kIdleTimeoutSeconds;
  request.maxBodyBytes = kMaxBodyBytes;
  body_.clear();
  transfer_ = lb::http::Start(request, this);
  if (transfer_ == 0) ReportFailed(DownloadFailure::kNetwork);
}

void FileDownload::stopDownload() {
  // Zeroing the id afterwards makes a late callback of the cancelled transfer fail the id check.
  if (transfer_ != 0) lb::http::Cancel(transfer_);
  transfer_ = 0;
  body_.clear();
  body_.shrink_to_fit();
}

void FileDownload::OnResponse(int transfer, const lb::http::Response& response) {
  if (transfer != transfer_) return;
  if (response.status == 200 || response.status == 206) {
    if (fileName.empty()) fileName = response.suggestedName;
    // A length given by the caller wins over the server's: 5000 stays 5000 whatever the answer
    // says. With 0 given, the content length is used, and an unknown one (zero or less) counts as
    // 0.
    if (fileLength == 0) fileLength = response.contentLength > 0 ? response.contentLength : 0;
    body_.clear();
    if (gListener) gListener->OnResponse(static_cast<int>(fileLength));
  } else {
    // From here OnData drops the error page's bytes and OnDone reports nothing more, which keeps
    // it to one outcome per transfer.
    downError = true;
    LB_LOG("FileDownload::OnResponse %s answered %ld", lb::UrlForLog(fileURL).c_str(), response.status);
    if (gListener)
      gListener->OnFailureCause(response.status == 404 ? DownloadFailure::kNotFound : DownloadFailure::kRefused,
                                response.status);
    if (gListener) gListener->OnBadResponse(fileName.c_str());
  }
}

void FileDownload::OnData(int transfer, const char* data, size_t size) {
  if (transfer != transfer_ || downError) return;
  body_.append(data, size);
  if (gListener) gListener->OnProgress(static_cast<int>(size));
}

void FileDownload::OnDone(int transfer, bool ok, const std::string& error) {
  if (transfer != transfer_) return;
  // Cleared before the outcome is told, so IsRunning is already false when the listener hears of
  // it.
  transfer_ = 0;
  if (downError) {
    // The bad answer was told; nothing more for this transfer.
  } else if (!ok) {
    // The cause is picked from the wording of the error text: if the HTTP layer's message stops
    // containing "larger than", an oversized body is reported as kNetwork.
    LB_LOG("FileDownload %s failed: %s", lb::UrlForLog(fileURL).c_str(), error.c_str());
    // The size cap is the one failure the answer itself causes.
    ReportFailed(error.find("larger than") != std::string::npos ? DownloadFailure::kTooLarge
                                                                : DownloadFailure::kNetwork);
  } else {
    Finish();
  }
  body_.clear();
  body_.shrink_to_fit();
}

void FileDownload::Finish() {
  LB_LOG("\nconnectionDidFinishLoading%s/%s\n", subDirectory.c_str(), fileName.c_str());
  // A name the server suggested is taken only as one plain component.
  LB_FAIL_IF(!lb::IsSafeComponent(fileName), ReportFailed(), "FileDownload %s: no usable file name (%s)",
             fileURL.c_str(), fileName.c_str());
  const std::string path = TargetPath();
  // Only the suffix makes a picture: "x.png.txt" is stored as it came.
  if (fileName.ends_with(".png")) {
    DecodedPicture picture;
    LB_FAIL_IF(!DecodePicture(reinterpret_cast<const uint8_t*>(body_.data()), body_.size(), &picture, fileName),
               ReportFailed(), "FileDownload %s: the picture does not decode", fileName.c_str());
    // Scaling needs both sizes; 128 by 0 keeps the picture's own size.
    if (downSize[0] != 0 && downSize[1] != 0)
      picture = ScalePicture(picture, static_cast<int>(downSize[0]), static_cast<int>(downSize[1]));
    LB_FAIL_IF(picture.rgba.empty() || !WritePicturePng(picture, path), ReportFailed(),
               ">> write %s file failed.\n", fileName.c_str());
  } else {
    // A successful call need not reset errno, so an old ENOSPC would otherwise be mistaken for a
    // full disk.
    errno = 0;
    const bool written = lb::WriteWholeFile(path, body_.data(), body_.size());
    const bool full = errno == ENOSPC || errno == EDQUOT;
    LB_FAIL_IF(!written, ReportFailed(full ? DownloadFailure::kDiskFull : DownloadFailure::kNotStored),
               ">> write %s file failed%s.\n", fileName.c_str(), full ? ": the disk is full" : "");
  }
  if (gListener) gListener->OnFinished(fileName.c_str());
}

void StartFileDownload(const char* url, const char* name, int expectedLength, const char* subFolder, int width,
                       int height) {
  FileDownload* d = FileDownload::Instance();
  d->fileURL.clear();
  d->fileName.clear();
  d->subDirectory.clear();
  d->downSize[0] = static_cast<float>(width);
  d->downSize[1] = static_cast<float>(height);
  std::string u = url ? url : "";
  // Line ends the address was stored with, as four fixed places from its end.
  const size_t n = u.size();
  // Each line end found in its place becomes a NUL, and the resize below cuts at the first NUL:
  // "x\r\n\r\n" ends as "x". The length tests keep short or empty addresses from being indexed
  // before their start.
  if (n >= 1 && u[n - 1] == '\n') u[n - 1] = '\0';
  if (n >= 2 && u[n - 2] == '\r') u[n - 2] = '\0';
  if (n >= 3 && u[n - 3] == '\n') u[n - 3] = '\0';
  if (n >= 4 && u[n - 4] == '\r') u[n - 4] = '\0';
  u.resize(std::strlen(u.c_str()));
  LB_LOG("\n 开始下载资源    %s\n", u.c_str());
  d->fileURL = u;
  d->fileName = name ? name : "";
  d->fileLength = expectedLength;
  d->subDirectory = subFolder ? subFolder : "";
  const std::string sub = TrimSlashes(d->subDirectory);
  // The path is built here unchecked; beginDownload tests the same trimmed sub-folder before it
  // creates anything.
  d->fullDirectory = sub.empty() ? GetCachesPath() : GetCachesPath() + "/" + sub;
  d->beginDownload();
}

void StopFileDownload() { FileDownload::Instance()->stopDownload(); }
