/*
 * Turns a picture id and a folder word into one PNG name, shows that file from the caches folder,
 * and queues a download when it is not there. The setters store the id, word, target and owner and
 * then run SetPicture with downloading allowed; OnFinish runs it again with downloading off. The
 * stored fields tie a late download to the right control, because OnFinish compares the finished
 * name with the name they give at that moment. The destroyed-control listener clears the stored
 * pointers before a callback could write through them.
 */
#include "social/role_picture_loader.h"

#include <memory>
#include <unordered_map>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "social/role_data_manager.h"
#include "social/role_detail_info.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/tween.h"

namespace {
constexpr const char* kFolder = "res/icon/role";
constexpr int32_t kQueue = 1, kAttempts = 2;
constexpr int32_t kFadeInMs = 1500;
constexpr float kFadeFrom = 0.01f;
}  // namespace

RolePictureLoader* RolePictureLoader::Construct() { return new RolePictureLoader(); }

RolePictureLoader* RolePictureLoader::ForPicture(MYUI::Picture* picture) {
  // Never destroyed: a loader leaving at exit would unhook itself from a
  // download manager that may already be gone.
  static auto* loaders = new std::unordered_map<MYUI::Picture*, std::unique_ptr<RolePictureLoader>>();
  // The index operator inserts an empty pointer for a new picture, so the null test below marks
  // first use. An entry outlives its control; a later control at the same address gets the same
  // loader, whose target the listener has already cleared.
  std::unique_ptr<RolePictureLoader>& loader = (*loaders)[picture];
  if (!loader) loader.reset(Construct());
  return loader.get();
}

RolePictureLoader::RolePictureLoader()
    : destroyedToken_(MYUI::AddControlDestroyedListener([this](MYUI::Control* gone) {
        // Losing the target ends the whole job, while losing the owner only drops the placeholder
        // and the picture can still arrive.
        if (gone == target_) Reset();
        else if (gone == owner_) owner_ = nullptr;
      })) {}

// A loader that goes away must not hear its download finish.
RolePictureLoader::~RolePictureLoader() {
  MYUI::RemoveControlDestroyedListener(destroyedToken_);
  GamePlay::DownloadManager::GetInstance()->RemoveListener(this);
}

std::string RolePictureLoader::FileName() const {
  if (pictureId_ == 0) return std::string();
  const std::string name = std::to_string(pictureId_) + "_" + folder_ + ".png";
  // The folder word is the callers' own, but the name still becomes a path.
  return lb::IsSafeComponent(name) ? name : std::string();
}

std::string RolePictureLoader::LocalPath(const std::string& fileName) {
  return GetCachesResPath() + "icon/role/" + fileName;
}

void RolePictureLoader::SetRolePicture(MYUI::Picture* picture, const GamePlay::RoleDetailInfo* role) {
  pictureId_ = role ? role->PictureId : 0;
  // A null role also lands on "hd_unopen", but its id of 0 already makes FileName empty, so the
  // word has no effect.
  folder_ = role && !role->IsUnopened() ? "hd" : "hd_unopen";
  ownerMode_ = false;
  owner_ = nullptr;
  resource_ = "RoleHD";
  target_ = picture;
  SetPicture(picture, true);
}

void RolePictureLoader::SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Control* owner,
                                                const GamePlay::RoleDetailInfo* role) {
  pictureId_ = role ? role->PictureId : 0;
  // Unlike SetRolePicture, this takes "hd" for an unopened role too.
  folder_ = "hd";
  ownerMode_ = true;
  owner_ = owner;
  resource_ = "RoleHD";
  target_ = picture;
  SetPicture(picture, true);
}

void RolePictureLoader::SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Control* owner, int32_t roleId) {
  // A temporary role is enough: only its PictureId is copied out during the call, and the pointer
  // is not kept.
  GamePlay::RoleDetailInfo role;
  role.RoleId = roleId;
  role.PictureId = GamePlay::RoleDataManager::GetInstance()->GetRolePictureId(roleId);
  SetRolePictureWithOwner(picture, owner, &role);
}

void RolePictureLoader::SetPictureById(MYUI::Picture* picture, int32_t pictureId, const char* folder,
                                       const char* resource) {
  pictureId_ = pictureId;
  // A std::string must not be assigned a null pointer, so null words become empty ones.
  folder_ = folder ? folder : "";
  resource_ = resource ? resource : "";
  target_ = picture;
  SetPicture(picture, true);
}

void RolePictureLoader::Reset() {
  target_ = nullptr;
  owner_ = nullptr;
  ownerMode_ = false;
  pictureId_ = 0;
  folder_.clear();
  resource_.clear();
}

void RolePictureLoader::SetPicture(MYUI::Picture* picture, bool downloadAllowed) {
  if (picture == nullptr) return;
  const std::string name = FileName();
  if (name.empty()) {
    // An id of 0 is the ordinary "no picture" case and stays silent; only an unusable folder word
    // is logged.
    if (pictureId_ != 0) LB_LOG("RolePictureLoader::SetPicture...folder \"%s\" makes no file name", folder_.c_str());
    picture->SetVisible(false);
    return;
  }
  // Cleared before the file is tried, so a file that does not decode leaves it false and OnFinish
  // skips the fade.
  shown_ = false;
  const std::string path = LocalPath(name);
  if (lb::IsRegularFile(path)) {
    // Decoded by content; a file that does not decode leaves the control
    // as it is (hidden after a download).
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    if (image.IsEmpty()) return;
    picture->SetVisible(true);
    if (picture->BackImageA.frame != image.frame) {
      picture->BackImageA = image;
      picture->Invalidate();
    }
    if (ownerMode_ && owner_ && owner_->Visible) owner_->SetVisible(false);
    shown_ = true;
  } else if (downloadAllowed) {
    // Hidden first, so the control does not go on showing the previous picture under the new id.
    picture->SetVisible(false);
    GamePlay::DownloadManager::GetInstance()->AddRequest(
        GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "icon/role/" + name, name, kFolder, this, kQueue,
        kAttempts, 0, 0);
    if (ownerMode_ && owner_ && !owner_->Visible) owner_->SetVisible(true);
  }
}

void RolePictureLoader::OnFinish(const std::string& name) {
  // A loader asked for 12 and then for 15 still hears "12_hd.png" finish; FileName now gives
  // "15_hd.png", so the older file is ignored.
  if (target_ == nullptr || name.empty() || name != FileName()) return;
  SetPicture(target_, false);
  if (!ownerMode_ || !shown_) return;
  // SetPicture has just shown the control at its old alpha. Dropping it to 0.01 first lets the
  // tween raise it to 1 over 1500 ms instead of having it pop in.
  if (target_->Alpha != kFadeFrom) {
    target_->Alpha = kFadeFrom;
    target_->Invalidate();
  }
  TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, target_, kFadeInMs, 1.0f, 0);
}

void RolePictureLoader::OnError(const std::string& name) { LB_LOG("RolePictureLoader::OnError=%s\n", name.c_str()); }

void RolePictureLoader::OnFileError(const std::string& name) {
  LB_LOG("RolePictureLoader::OnFileError=%s\n", name.c_str());
}
