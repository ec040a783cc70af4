/*
 * Keeps containers findable by key and alive, in two separate structures: byKey finds them, owned
 * holds them. Containers read from a file and containers built elsewhere both enter through
 * AdoptContainer, which fills the two together. Taking over a used key merely redirects it, so
 * pointers handed out earlier stay good until DestroyContainer or Clear. Stage textures are a list
 * of names beside this, released from the texture cache in one go.
 */
#include "engine/sprite_container_mgr.h"

#include <algorithm>

#include "engine/matrix_stack.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_container.h"
#include "engine/sprite_renderer.h"
#include "platform/log.h"

std::string SpriteContainerFileName(const std::string& name) {
  return name.find(".bsprite") == std::string::npos ? name + ".bsprite" : name;
}

SpriteTextureCache::SpriteTextureCache() : ZRGL::TexturePalette(new ZRGL::IdentityAllocator()) {}

void SpriteTextureCache::Clear() {
  // The names are copied out first, because the map must not be walked while ReleaseTexture may
  // erase from it.
  std::vector<std::string> names;
  for (const auto& [name, texture] : nameToTexture) names.push_back(name);
  for (const std::string& name : names) ReleaseTexture(name);
}

SpriteContainerMgr::~SpriteContainerMgr() { Clear(); }

SpriteContainer* SpriteContainerMgr::GetContainer(const std::string& fileName, int load,
                                                  const std::string& alias,
                                                  const std::string& textureName, int force) {
  const std::string file = SpriteContainerFileName(fileName);
  const std::string& key = alias.empty() ? file : alias;
  auto it = byKey.find(key);
  if (it != byKey.end() && force == 0) return it->second;
  // A forced call with load 0 ends here as well, so it answers null even for a registered key.
  if (load != 1) return nullptr;
  return LoadContainer(fileName, alias, textureName, force);
}

SpriteContainer* SpriteContainerMgr::LoadContainer(const std::string& fileName,
                                                   const std::string& alias,
                                                   const std::string& textureName, int force) {
  const std::string file = SpriteContainerFileName(fileName);
  const std::string key = alias.empty() ? file : alias;
  auto it = byKey.find(key);
  if (it != byKey.end() && force == 0) return it->second;
  SpriteOwned<SpriteContainer> container(new SpriteContainer(rootPath + file, textureName));
  if (!textureName.empty()) AddStageTexture(textureName.c_str());
  return AdoptContainer(key, std::move(container));
}

SpriteContainer* SpriteContainerMgr::AdoptContainer(const std::string& key, SpriteOwned<SpriteContainer> container) {
  if (!container) return nullptr;
  container->name = key;
  // Taken before the move below, which leaves the handle empty.
  SpriteContainer* result = container.get();
  byKey[key] = result;
  owned.push_back(std::move(container));
  return result;
}

bool SpriteContainerMgr::Owns(const SpriteContainer* container) const {
  return std::any_of(owned.begin(), owned.end(),
                     [container](const auto& c) { return c.get() == container; });
}

bool SpriteContainerMgr::DestroyContainer(SpriteContainer* container) {
  auto it = std::find_if(owned.begin(), owned.end(),
                         [container](const auto& c) { return c.get() == container; });
  // Up to here the pointer is compared and not followed, so an unknown one can be passed in.
  if (!container || it == owned.end()) return false;
  // Several keys can lead to one container. They go before the container itself, so that byKey
  // holds no pointer to a destroyed object.
  for (auto k = byKey.begin(); k != byKey.end();) k = k->second == container ? byKey.erase(k) : std::next(k);
  owned.erase(it);
  return true;
}

void SpriteContainerMgr::AddStageTexture(const char* name) {
  if (!name) return;
  if (std::find(stageTextures.begin(), stageTextures.end(), name) == stageTextures.end())
    stageTextures.emplace_back(name);
}

void SpriteContainerMgr::ReleaseStageTextures() {
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  for (const std::string& name : stageTextures) cache->ReleaseTexture(name);
  stageTextures.clear();
}

void SpriteContainerMgr::SetContainerImage(int source, const std::string& name,
                                           const std::vector<std::string>& images) {
  // Giving the name as alias too makes it the key as it stands, without the extension added; load
  // 0 keeps a missing container from being read.
  SpriteContainer* container = GetContainer(name, 0, name, "", 0);
  if (container) container->SetImageNames(source, images);
}

// Containers hold plain pointers to cached textures and do not release them when destroyed, so
// they go first and the cache is emptied last.
void SpriteContainerMgr::Clear() {
  byKey.clear();
  owned.clear();
  SpriteTextureCache::GetInstance()->Clear();
}

void SpriteEngineInit() {
  ZRGL::GetMatrixStack();
  SpriteRenderer::CreateInstance();
  SpriteRendererStep::CreateInstance();
  SpriteContainerMgr::GetInstance();
  SpriteAnimationMgr::GetInstance();
  SpriteTextureCache::GetInstance();
}
