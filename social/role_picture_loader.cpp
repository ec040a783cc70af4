#include "social/role_picture_loader.h"

#include "platform/gaps.h"
#include "social/role_data_manager.h"
#include "ui/label.h"

namespace {
constexpr const char* kRolePictures = "the role picture downloads";
}

RolePictureLoader* RolePictureLoader::Construct() { return new RolePictureLoader(); }

void RolePictureLoader::SetPictureById(MYUI::Picture* picture, int32_t pictureId, const char*, const char*) {
  pictureId_ = pictureId;
  if (picture) lb::LogNotBuilt("RolePictureLoader::SetPictureById", kRolePictures);
}

void RolePictureLoader::SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Picture* defaultPicture,
                                                int32_t roleId) {
  pictureId_ = GamePlay::RoleDataManager::GetInstance()->GetRolePictureId(roleId);
  if (defaultPicture) defaultPicture->SetVisible(true);
  if (picture) lb::LogNotBuilt("RolePictureLoader::SetRolePictureWithOwner", kRolePictures);
}

void RolePictureLoader::Reset() { pictureId_ = 0; }
