#include "ui/image_ref.h"

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"

namespace MYUI {

ImageRef::ImageRef(const std::string& container, uint16_t frameIndex, const std::string& alias,
                   const std::string& textureName, const int32_t* insets, int load) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  SpriteContainer* c = mgr->GetContainer(container, load, alias, textureName, 0);
  if (!c) c = mgr->GetContainer(container, 1, alias, textureName, 0);
  if (c) frame = c->GetKeyFrame(frameIndex);
  if (insets)
    for (int i = 0; i < 4; ++i) border[i] = insets[i];
}

}  // namespace MYUI
