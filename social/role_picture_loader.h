// Shows one picture of the role picture folder in one picture control: at
// once when the file is in the caches folder, else after its download. A
// picture is named by its id and a folder word ("12_hd.png"); callers give
// "hd" or "hd_unopen" for a role's large picture, "head" for the small
// heads of list rows, "score" for the score exchange's pictures.
#pragma once

#include <cstdint>
#include <string>

#include "core/down_result_handler.h"

namespace MYUI {
class Control;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class RoleDetailInfo;
}

class RolePictureLoader : public GamePlay::DownResultHandler {
 public:
  static RolePictureLoader* Construct();
  // The one loader of a picture control, made on first use and kept for the
  // process: a late download reaches only its own control. A loader lets go
  // of a control the moment it is destroyed, so a screen closed while its
  // picture downloads leaves nothing to write to.
  static RolePictureLoader* ForPicture(MYUI::Picture* picture);
  ~RolePictureLoader() override;

  // A role's large picture; a null role hides the control and fetches
  // nothing.
  void SetRolePicture(MYUI::Picture* picture, const GamePlay::RoleDetailInfo* role);
  // As SetRolePicture, with `owner` shown in the picture's place while the
  // picture is missing.
  void SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Control* owner, const GamePlay::RoleDetailInfo* role);
  // By role id, for callers that know no more of the role.
  void SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Control* owner, int32_t roleId);
  // `resource` names the sprite container that frames the picture
  // ("RoleHD", "RoleHead", "SongCoverHD").
  void SetPictureById(MYUI::Picture* picture, int32_t pictureId, const char* folder, const char* resource);
  // Detaches the loader: a download still running reaches no control.
  void Reset();

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  int32_t pictureId() const { return pictureId_; }
  // "12_hd.png"; empty while the id is 0 or the folder word is unusable.
  std::string FileName() const;
  static std::string LocalPath(const std::string& fileName);

 private:
  RolePictureLoader();
  void SetPicture(MYUI::Picture* picture, bool downloadAllowed);

  int32_t pictureId_ = 0;
  std::string folder_;
  std::string resource_;
  MYUI::Picture* target_ = nullptr;
  bool shown_ = false;
  bool ownerMode_ = false;
  MYUI::Control* owner_ = nullptr;
  int32_t destroyedToken_ = 0;
};
