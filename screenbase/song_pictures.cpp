#include "screenbase/song_pictures.h"

#include <filesystem>
#include <system_error>

#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/pic_download.h"
#include "ui/control.h"

namespace SongFiles {

namespace {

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

}  // namespace SongFiles
