// Shows a role's picture in a picture control and keeps the picture id it
// shows, so a list row can show it again after its pictures were released.
// Role pictures are not downloaded yet: the loader keeps the id and leaves
// the default picture in place.
#pragma once

#include <cstdint>

namespace MYUI {
class Picture;
}

class RolePictureLoader {
 public:
  static RolePictureLoader* Construct();

  // `folder` and `resource` name where the picture is stored ("head" and
  // "RoleHead" for the small heads of list rows).
  void SetPictureById(MYUI::Picture* picture, int32_t pictureId, const char* folder, const char* resource);
  // The role's large picture; `defaultPicture` shows until it is in place.
  void SetRolePictureWithOwner(MYUI::Picture* picture, MYUI::Picture* defaultPicture, int32_t roleId);
  void Reset();

  int32_t pictureId() const { return pictureId_; }

 private:
  RolePictureLoader() = default;
  int32_t pictureId_ = 0;
};
