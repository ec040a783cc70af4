#include "ui/image_ref.h"

#include "engine/image_loader.h"
#include "engine/pixel_buffer.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/texture.h"
#include "platform/glview.h"
#include "platform/log.h"

namespace MYUI {

namespace {

// A sprite file of one whole picture: one page, one module over all of it,
// one key frame placing it. Sides are at most 0xFFFF (the callers check).
bsprite::File OnePictureFile(const char* page, int width, int height) {
  const auto w = uint16_t(width), h = uint16_t(height);
  bsprite::File file;
  file.textures.push_back(page);
  file.modules.push_back({0, 0, 0, 0, w, h});
  file.moduleRefs.push_back({0, 0, 0, 0});
  bsprite::KeyFrame frame;
  frame.refCount = 1;
  frame.bounds = {0, 0, w, h};
  file.keyFrames.push_back(frame);
  return file;
}

}  // namespace

ImageRef::ImageRef(const std::string& container, uint16_t frameIndex, const std::string& alias,
                   const std::string& textureName, const int32_t* insets, int load) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  SpriteContainer* c = mgr->GetContainer(container, load, alias, textureName, 0);
  if (!c) c = mgr->GetContainer(container, 1, alias, textureName, 0);
  if (c) frame = c->GetKeyFrame(frameIndex);
  if (insets)
    for (int i = 0; i < 4; ++i) border[i] = insets[i];
}

Size ImageRef::FrameSize() const {
  if (!frame) return {};
  return {int32_t(int16_t(frame->bounds.right - frame->bounds.left)),
          int32_t(int16_t(frame->bounds.bottom - frame->bounds.top))};
}

ImageRef ImageRef::FromPicture(const std::string& path) {
  // Registered under the path itself, so the container manager owns it
  // like any other: clearing the art releases its texture and the picture
  // together, and the next request builds it again.
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  SpriteContainer* container = mgr->GetContainer(path, 0, path, {}, 0);
  if (!container) {
    int width = 0, height = 0;
    LB_FAIL_IF(!ZRGL::ImageLoader::GetInstance()->ReadImageSize(path, &width, &height) || width > 0xFFFF ||
                   height > 0xFFFF,
               ImageRef{}, "ImageRef::FromPicture...%s cannot be loaded\n", path.c_str());
    // The page is the file itself (textureName).
    const bsprite::File file = OnePictureFile("picture", width, height);
    container = mgr->AdoptContainer(path, SpriteOwned<SpriteContainer>(new SpriteContainer(file, path)));
  } else {
    // Another owner of the same file (the play field's role portrait) may
    // have released its texture since: bring it back, or it draws blank.
    container->LoadTextures();
  }
  return ImageRefFromFrame(container->GetKeyFrame(0));
}

std::unique_ptr<OwnedImage> OwnedImage::FromPixels(const uint8_t* rgba, int width, int height) {
  // The key frame's bounds are 16-bit, the engine's pictures at most
  // 16384 pixels a side.
  if (rgba == nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384 || !lb::HasCurrentGLContext())
    return nullptr;
  std::unique_ptr<OwnedImage> image(new OwnedImage());
  image->width_ = width;
  image->height_ = height;
  image->texture_ = new ZRGL::CommonTexture(width, height, ZRGL::kFormatRGBA8888);
  if (image->texture_->glName == 0) return nullptr;
  image->texture_->Upload(rgba);
  image->container_ = new SpriteContainer(OnePictureFile("owned", width, height), "owned");
  image->container_->UseOwnTexture(image->texture_);
  return image;
}

OwnedImage::~OwnedImage() {
  // The container first: nothing may draw the texture once it is gone.
  ZRGL::Release(container_);
  if (texture_ != nullptr) texture_->DeleteGLTexture();
  ZRGL::Release(texture_);
}

ImageRef OwnedImage::Image() const {
  return container_ != nullptr ? ImageRef::ImageRefFromFrame(container_->GetKeyFrame(0)) : ImageRef{};
}

}  // namespace MYUI
