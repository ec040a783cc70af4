// A picture source for the game's UI that loads by itself: given a file
// path it shows that file; given an address it shows the copy in its own
// small cache (the caches folder, named by a stable hash of the address) or
// fetches it (30 s idle limit, 10 MiB at most) and keeps it there. Until a
// picture is there, and whenever what arrived is no picture, it shows the
// bundle's placeholder. It draws nothing itself: whoever draws it reads
// ShownPicture when told of a change.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/http.h"

struct ViewFrame {
  double x = 0, y = 0, width = 0, height = 0;
};

class ImageURLView : public lb::http::Listener {
 public:
  static constexpr const char* kPlaceholder = "defalut.png";
  static constexpr int kTimeoutSeconds = 30;
  static constexpr size_t kMaxBytes = 10u << 20;

  // The cache file of an address; none for an empty one.
  static std::optional<std::string> cachePath(const std::string& url);
  // PNG, JPEG or GIF, by the bytes' signature.
  static bool LooksLikePicture(const std::string& bytes);

  explicit ImageURLView(const ViewFrame& frame = {});
  ~ImageURLView() override;
  ImageURLView(const ImageURLView&) = delete;
  ImageURLView& operator=(const ImageURLView&) = delete;

  // A file path or an address; the same one again does nothing.
  void setUrlPath(const std::string& path);
  void reload();
  void stopLoading();
  void saveCache(const std::string& data, const std::string& url);

  const ViewFrame& frame() const { return frame_; }
  // The file shown: the bundle's placeholder until a picture is there.
  const std::string& ShownPicture() const { return shown_; }
  bool ShowsPlaceholder() const { return shown_ == PlaceholderPath(); }
  bool isLoading() const { return isLoading_; }
  // Whether a fetch is under way (tests).
  bool HasConnection() const { return conn_ != 0; }
  // Told after every change of the shown picture.
  std::function<void()> onPictureChanged;

  // lb::http::Listener
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

 private:
  static std::string PlaceholderPath();
  void Show(const std::string& file);
  // Shows the file when it holds a picture; false otherwise.
  bool ShowFileIfPicture(const std::string& file);

  ViewFrame frame_;
  std::string revData_;
  bool isLoading_ = false;
  std::string urlPath_;
  int conn_ = 0;
  std::string requestUrl_;  // the address the running fetch was made for
  long status_ = 0;
  std::string shown_;
};
