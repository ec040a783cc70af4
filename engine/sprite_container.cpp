/*
 * Turns a parsed sprite file into live modules, key frames and animations, and connects them to
 * pictures held by the sprite texture cache. Both constructors lead to Build, which runs once
 * Parse or Validate has answered true. Build just lists page names; the first GetTexture turns
 * them into texture pointers through LoadTextures. Names, pointers and the pending flag are the
 * state that the later load, release and replace calls work on, and a module finds its page by
 * position in the pointer list.
 */
#include "engine/sprite_container.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/baked_texts.h"
#include "engine/sprite_container_mgr.h"
#include "platform/log.h"
#include "platform/paths.h"

ZRGL_DEFINE_CLASS(SpriteContainer, "SpriteContainer", ZRGL::ObjectNEK);

namespace {

// Containers are small (a few hundred kilobytes at most); anything larger
// is not one.
constexpr long kMaxContainerBytes = 64L << 20;

bool ReadContainerFile(const std::string& path, std::vector<uint8_t>* out) {
  LB_FAIL_IF(!lb::ReadWholeFile(path, out, kMaxContainerBytes), false,
             "SpriteContainer::SpriteContainer cannot read %s (missing, unreadable or over %ld bytes)", path.c_str(),
             kMaxContainerBytes);
  return true;
}

// The sum is made on the unsigned form and cut back to 16 bits, which keeps negative origins
// right: x = -10 becomes 65526, a width of 30 gives 65556, and that wraps to 20.
SpriteRect ToRect(const bsprite::Rect& r) {
  return {r.x, r.y, int16_t(uint16_t(r.x) + r.w), int16_t(uint16_t(r.y) + r.h)};
}

}  // namespace

SpriteContainer::SpriteContainer(const std::string& path, const std::string& textureName) {
  std::vector<uint8_t> bytes;
  bsprite::File file;
  if (ReadContainerFile(path, &bytes) && bsprite::Parse(bytes.data(), bytes.size(), &file, path.c_str()))
    Build(file, textureName);
  // Build sets loaded_ as its last step, so this covers a failed read as well as a failed parse.
  if (!loaded_) return;
  // The words spritepack drew into the pages lie in a list beside the file.
  const std::string kExtension = ".bsprite";
  // The size test comes first so that the offset given to compare cannot wrap below zero.
  if (path.size() <= kExtension.size() || path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
    return;
  std::vector<std::vector<lb::BakedText>> texts =
      lb::ReadBakedTexts(path.substr(0, path.size() - kExtension.size()) + ".texts", modules.size());
  for (size_t i = 0; i < modules.size(); ++i) lb::KeepBakedTexts(modules[i].get(), std::move(texts[i]));
}

SpriteContainer::SpriteContainer(const bsprite::File& file, const std::string& textureName) {
  std::string why;
  if (bsprite::Validate(file, &why))
    Build(file, textureName);
  else
    LB_LOG("SpriteContainer::SpriteContainer %s", why.c_str());
}

// This runs before the members are destroyed, so the modules the texts were kept under still
// exist.
SpriteContainer::~SpriteContainer() { lb::ForgetBakedTextsOf(this); }

// Indexes are followed here without checks, so the data must be consistent beforehand. The order
// matters too: frame references take pointers to finished key frames, and animations are cut from
// the finished references.
void SpriteContainer::Build(const bsprite::File& f, const std::string& textureName) {
  for (const bsprite::Module& m : f.modules)
    modules.emplace_back(new SpriteModuleIns(this, m.texture, m.x, m.y, m.w, m.h));

  // Hit rectangles lie in one flat list without a start index per frame, so frames must be taken
  // in file order. Hit counts 2, 0 and 3 give rectangles 0-1, none and 2-4.
  size_t hit = 0;
  for (const bsprite::KeyFrame& k : f.keyFrames) {
    SpriteOwned<SpriteKFrameIns> frame(new SpriteKFrameIns(this));
    for (size_t i = k.firstRef; i < size_t(k.firstRef) + k.refCount; ++i) {
      const bsprite::ModuleRef& r = f.moduleRefs[i];
      frame->moduleRefs.emplace_back(this, r.module, r.flags, r.x, r.y);
    }
    for (int i = 0; i < k.hitCount; ++i) frame->hitRects.push_back(ToRect(f.hitRects[hit++]));
    frame->bounds = ToRect(k.bounds);
    keyFrames.push_back(std::move(frame));
  }

  std::vector<std::unique_ptr<SpriteKFrameRef>> refs;
  refs.reserve(f.frameRefs.size());
  for (const bsprite::FrameRef& r : f.frameRefs) {
    auto ref = std::make_unique<SpriteKFrameRef>(r.duration, r.flags, r.x, r.y);
    ref->keyFrame = keyFrames[r.keyFrame].get();
    refs.push_back(std::move(ref));
  }
  for (const bsprite::Animation& a : f.animations) {
    SpriteOwned<SpriteAnimation> anim(new SpriteAnimation());
    anim->BuildFromReferences(a.firstRef, a.refCount, refs);
    animations.push_back(std::move(anim));
  }

  // The pages are only named here: a container is read with its group or
  // its window, long before (or without ever) being drawn, and decoding
  // its pictures then made the start-up pay for every screen.
  const std::string& root = SpriteContainerMgr::GetInstance()->rootPath;
  for (const std::string& page : f.textures)
    textureNames.push_back(textureName.empty() ? root + page + ".png" : textureName);
  texturesPending_ = !textureNames.empty();
  loaded_ = true;
}

SpriteModuleIns* SpriteContainer::GetModule(size_t i) const {
  return i < modules.size() ? modules[i].get() : nullptr;
}

SpriteKFrameIns* SpriteContainer::GetKeyFrame(size_t i) const {
  return i < keyFrames.size() ? keyFrames[i].get() : nullptr;
}

SpriteAnimation* SpriteContainer::GetAnimation(size_t i) const {
  return i < animations.size() ? animations[i].get() : nullptr;
}

ZRGL::Texture* SpriteContainer::GetTexture(size_t i) const {
  if (texturesPending_) const_cast<SpriteContainer*>(this)->LoadTextures();
  return i < textures.size() ? textures[i] : nullptr;
}

void SpriteContainer::LoadTextures() {
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  // Cleared before the lookups, so a page that fails is not tried again at the next GetTexture;
  // that takes an explicit LoadTextures.
  texturesPending_ = false;
  textures.clear();
  for (const std::string& name : textureNames) {
    const int id = cache->GetTextureId(name, 1);
    // Stopping instead of skipping keeps positions equal to texture indexes. If page 1 of four
    // fails, page 0 stays and indexes 1 to 3 answer null.
    if (id == -1) break;
    textures.push_back(cache->GetTextureOfSlot(id));
  }
}

void SpriteContainer::ReleaseTextures() {
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  texturesPending_ = false;
  for (const std::string& name : textureNames) cache->ReleaseTexture(name);
  textures.clear();
}

void SpriteContainer::UseOwnTexture(ZRGL::Texture* texture) {
  texturesPending_ = false;
  // Without names, a later ReleaseTextures has nothing to give back to the cache.
  textureNames.clear();
  textures.assign(1, texture);
}

void SpriteContainer::ReleaseTexture(const char* name) {
  if (!name) return;
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  const int id = cache->GetTextureId(name, 0);
  ZRGL::Texture* texture = id == -1 ? nullptr : cache->GetTextureOfSlot(id);
  if (!texture) return;
  cache->ReleaseTexture(name);
  // After a hit the index stays, because the former last entry now sits there and needs the same
  // test: [A, B, A] without A ends as [B].
  for (size_t i = 0; i < textures.size();) {
    if (textures[i] == texture) {
      textures[i] = textures.back();
      textures.pop_back();
    } else {
      ++i;
    }
  }
}

// The loaded textures are left as they are; the new names take effect at the next LoadTextures, or
// at the first GetTexture if that is still pending.
void SpriteContainer::SetImageNames(int source, const std::vector<std::string>& names) {
  const std::string prefix = source == 1 ? GetCachesPath() + "/res/NoteImage/"
                                         : SpriteContainerMgr::GetInstance()->rootPath;
  textureNames.clear();
  for (const std::string& name : names) {
    // Picture names may come from downloads: they stay inside their folder.
    if (!lb::IsSafeRelativePath(name)) {
      LB_LOG("SpriteContainer::SetImageNames refused picture name \"%s\"", name.c_str());
      continue;
    }
    textureNames.push_back(prefix + name + ".png");
  }
}
