#include "data/song_files.h"

#include <filesystem>
#include <system_error>

#include "app/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/pic_download.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "ui/control.h"

namespace SongFiles {

namespace {
constexpr int32_t kAttempts = 2;

void QueueSongPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                      int32_t priority) {
  const std::string name = resName + picture;
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "song/" + resName + "/" + name + ".jpg";
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/song/" + resName, listener, priority,
                                                       kAttempts, 0, 0);
}

void QueuePackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority) {
  const std::string name = key + kTitle + ".png";
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "bagsong/" + key + "/" + name;
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name, "res/bagsong/" + key, listener, priority, kAttempts,
                                                       0, 0);
}

std::string PackPath(const std::string& key) { return GetCachesResPath() + "bagsong/" + key + "/" + key + kTitle + ".png"; }

void HideIfAsked(MYUI::Control* control, const ShowOptions& options) {
  if (options.visibility == ShowOptions::kHideUnlessShown) control->SetVisible(false);
}

Shown Refuse(MYUI::Control* control, const std::string& name, const ShowOptions& options) {
  LB_LOG("%s...\"%.64s\" (%zu bytes) is not a safe resource name; no picture", options.who, name.c_str(), name.size());
  if (control != nullptr) HideIfAsked(control, options);
  return Shown::kRefused;
}

// A song's pictures carry the title on a band across their bottom 28 %
// (assets/ART.md): a box of another shape crops the picture above it
// rather than cut the title in half.
constexpr float kCoverPictureArea = 0.72f;

// Pictures keep their aspect in any box: cropped to fill it, never squeezed.
// False when the control already showed them so.
bool KeepAspect(MYUI::Control* control, float area) {
  if (control->BackImageFit == MYUI::Control::kFitCrop && control->BackImageArea == area) return false;
  control->BackImageFit = MYUI::Control::kFitCrop;
  control->BackImageArea = area;
  return true;
}

Shown ShowStored(MYUI::Control* control, const std::string& path, const ShowOptions& options, float area) {
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty()) {
    LB_LOG("%s...%s does not decode; %s", options.who, path.c_str(),
           options.dropBroken ? "removed, no picture" : "no picture");
    std::error_code ignored;
    if (options.dropBroken) std::filesystem::remove(path, ignored);
    HideIfAsked(control, options);
    return Shown::kBroken;
  }
  // A new picture redraws the control anyway.
  if (KeepAspect(control, area) && control->BackImageA.frame == image.frame) control->Invalidate();
  GamePlay::SetBackImage(control, image);
  if (options.visibility != ShowOptions::kKeep) control->SetVisible(true);
  return Shown::kShown;
}
}  // namespace

bool IsSafeName(const std::string& name) {
  return name.size() <= kMaxNameBytes && lb::IsSafeComponent(name) && name.find("..") == std::string::npos;
}

std::string LocalPath(const std::string& resName, const std::string& suffix) {
  return GetCachesResPath() + "song/" + resName + "/" + resName + suffix;
}

bool RequestPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                    int32_t priority) {
  if (!IsSafeName(resName)) {
    LB_LOG("SongFiles::RequestPicture...\"%.64s\" is not a safe resource name; no picture", resName.c_str());
    return false;
  }
  if (lb::IsRegularFile(LocalPath(resName, std::string(picture) + ".png"))) return false;
  QueueSongPicture(resName, picture, listener, priority);
  return true;
}

std::string PackTitlePath(const std::string& key, const char* who) {
  if (!IsSafeName(key)) {
    LB_LOG("%s...\"%.64s\" is not a safe pack key; no pack picture", who, key.c_str());
    return {};
  }
  return PackPath(key);
}

bool RequestPackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority) {
  const std::string path = PackTitlePath(key, "SongFiles::RequestPackTitle");
  if (path.empty() || lb::IsRegularFile(path)) return false;
  QueuePackTitle(key, listener, priority);
  return true;
}

Shown ShowPicture(MYUI::Control* control, const std::string& resName, const char* picture, const ShowOptions& options) {
  if (!IsSafeName(resName)) return Refuse(control, resName, options);
  if (control == nullptr) return Shown::kMissing;
  const std::string path = LocalPath(resName, std::string(picture) + ".png");
  if (lb::IsRegularFile(path)) return ShowStored(control, path, options, kCoverPictureArea);
  HideIfAsked(control, options);
  if (options.listener == nullptr) return Shown::kMissing;
  QueueSongPicture(resName, picture, options.listener, options.priority);
  return Shown::kQueued;
}

Shown ShowPackTitle(MYUI::Control* control, const std::string& key, const ShowOptions& options) {
  if (!IsSafeName(key)) return Refuse(control, key, options);
  if (control == nullptr) return Shown::kMissing;
  const std::string path = PackPath(key);
  if (lb::IsRegularFile(path)) return ShowStored(control, path, options, 1.0f);
  HideIfAsked(control, options);
  if (options.listener == nullptr) return Shown::kMissing;
  QueuePackTitle(key, options.listener, options.priority);
  return Shown::kQueued;
}

void KeepCoverAspect(MYUI::Control* control) {
  if (control != nullptr && KeepAspect(control, kCoverPictureArea)) control->Invalidate();
}

bool IsPictureFile(const std::string& fileName, const std::string& resName, const char* picture) {
  return !resName.empty() && fileName == resName + picture + ".png";
}

std::string ResourceNameOf(const std::string& fileName) {
  const std::string ext = ".png";
  if (fileName.size() <= ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
    return fileName.substr(0, fileName.find('_'));
  const std::string stem = fileName.substr(0, fileName.size() - ext.size());
  const std::string title = kTitle;
  if (stem.size() > title.size() && stem.compare(stem.size() - title.size(), title.size(), title) == 0)
    return stem.substr(0, stem.size() - title.size());
  return stem;
}

}  // namespace SongFiles
