/*
 * Resolves a path or address to a picture file on disk and tells its owner when that file changes.
 * reload falls back to the placeholder, then tries the path as a local file, then the cache, and
 * only then starts a fetch. The fetch's callbacks collect the body in memory, and OnDone writes it
 * to the cache and shows it from there. conn_ ties the callbacks to the running fetch: 0 means
 * none, and an event with another number is dropped.
 */
#include "sdk/game/image_url_view.h"

#include <unistd.h>

#include <cstdio>

#include "platform/paths.h"
#include "sdk/game/orvik_logger.h"

namespace {

// Enough of a file to tell a picture by its signature.
std::optional<std::string> Head(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  // Sixteen bytes cover the longest signature, which has 8. A shorter file gives a shorter text,
  // which then fails the match.
  char bytes[16];
  const size_t n = std::fread(bytes, 1, sizeof bytes, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return std::string(bytes, n);
}

}  // namespace

std::optional<std::string> ImageURLView::cachePath(const std::string& url) {
  if (url.empty()) return std::nullopt;
  // FNV-1a: the same address gives the same name in every run.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : url) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return GetCachesPath() + "/" + std::to_string(hash);
}

bool ImageURLView::LooksLikePicture(const std::string& bytes) {
  auto starts = [&](const char* sig, size_t n) { return bytes.size() >= n && bytes.compare(0, n, sig, n) == 0; };
  return starts("\x89PNG\r\n\x1a\n", 8) || starts("\xFF\xD8\xFF", 3) || starts("GIF87a", 6) || starts("GIF89a", 6);
}

std::string ImageURLView::PlaceholderPath() { return GetBundlePath() + "/" + kPlaceholder; }

ImageURLView::ImageURLView(const ViewFrame& frame) : frame_(frame), shown_(PlaceholderPath()) {}

ImageURLView::~ImageURLView() {
  // The transfer holds this object as its listener, so it is cancelled before the object goes
  // away.
  if (conn_ != 0) lb::http::Cancel(conn_);
}

void ImageURLView::setUrlPath(const std::string& path) {
  // To try the same address again, call reload.
  if (path == urlPath_) return;
  urlPath_ = path;
  reload();
}

void ImageURLView::Show(const std::string& file) {
  // No change, no callback: falling back to the placeholder while it is already shown stays
  // silent.
  if (shown_ == file) return;
  shown_ = file;
  if (onPictureChanged) onPictureChanged();
}

bool ImageURLView::ShowFileIfPicture(const std::string& file) {
  std::optional<std::string> head = Head(file);
  if (!head || !LooksLikePicture(*head)) return false;
  Show(file);
  return true;
}

void ImageURLView::stopLoading() {
  if (conn_ != 0) lb::http::Cancel(conn_);
  conn_ = 0;
  isLoading_ = false;
  Show(PlaceholderPath());
}

void ImageURLView::reload() {
  // Ends the running fetch and shows the placeholder, so a picture of the previous address is not
  // left standing when nothing below succeeds.
  stopLoading();
  if (urlPath_.empty()) return;
  if (lb::IsRegularFile(urlPath_)) {
    ShowFileIfPicture(urlPath_);
    return;
  }
  std::optional<std::string> cached = cachePath(urlPath_);
  if (cached && lb::IsRegularFile(*cached)) {
    // A cached file that is no picture is deleted, and this call ends with the placeholder; the
    // next reload finds no copy and fetches again.
    if (!ShowFileIfPicture(*cached)) ::unlink(cached->c_str());
    return;
  }
  if (!lb::http::IsHttpUrl(urlPath_)) return;
  lb::http::Request request;
  request.url = urlPath_;
  request.idleTimeoutSeconds = kTimeoutSeconds;
  request.maxBodyBytes = kMaxBytes;
  // Kept apart from urlPath_ so that OnDone files the body under the address it was fetched from.
  requestUrl_ = urlPath_;
  conn_ = lb::http::Start(request, this);
}

void ImageURLView::saveCache(const std::string& data, const std::string& url) {
  std::optional<std::string> path = cachePath(url);
  if (!path) return;
  lb::MakeDirs(GetCachesPath());
  if (!lb::WriteWholeFile(*path, data.data(), data.size()))
    OrvikLogf("%s*** the picture of %zu bytes was not kept", "-[ImageURLView saveCache:url:]", data.size());
}

void ImageURLView::OnResponse(int transfer, const lb::http::Response& response) {
  if (transfer != conn_) return;
  revData_.clear();
  status_ = response.status;
  // Set at the response, not at the start: until the server answers, HasConnection is true and
  // isLoading false.
  isLoading_ = true;
}

void ImageURLView::OnData(int transfer, const char* data, size_t size) {
  if (transfer == conn_) revData_.append(data, size);
}

void ImageURLView::OnDone(int transfer, bool ok, const std::string&) {
  if (transfer != conn_) return;
  conn_ = 0;
  isLoading_ = false;
  std::string data;
  // Takes the body out and leaves revData_ empty on every outcome, failed ones included.
  data.swap(revData_);
  // A failed fetch, or an error page, leaves the placeholder.
  if (!ok || status_ < 200 || status_ > 299) return;
  // Written before it is checked, because the picture is shown from its cache file and not from
  // memory. A body that is no picture stays on disk until a later reload removes it.
  saveCache(data, requestUrl_);
  std::optional<std::string> path = cachePath(requestUrl_);
  if (!path || !LooksLikePicture(data) || !ShowFileIfPicture(*path)) Show(PlaceholderPath());
}
