// The sprite art of the running game: the container manager (containers
// kept under a file name or an alias for the life of the process, and the
// textures that belong only to the current stage), the sprite texture
// cache every container texture is loaded into, and the sprite engine's
// start-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/sprite_container.h"
#include "engine/sprite_instances.h"
#include "engine/texture.h"

// The one texture palette of sprite textures, keyed by file name, 1024
// slots.
class SpriteTextureCache : public ZRGL::TexturePalette, public ZRGL::Singleton<SpriteTextureCache> {
 public:
  // Releases every texture and frees every slot.
  void Clear();

 private:
  friend class ZRGL::Singleton<SpriteTextureCache>;
  SpriteTextureCache();
};

class SpriteContainerMgr : public ZRGL::ObjectRef, public ZRGL::Singleton<SpriteContainerMgr> {
 public:
  ~SpriteContainerMgr() override;

  // The key is the alias when given, else the file name with ".bsprite".
  // A registered key answers its container unless `force` is set; otherwise
  // `load` 1 loads the file, `load` 0 answers null.
  SpriteContainer* GetContainer(const std::string& fileName, int load, const std::string& alias,
                                const std::string& textureName, int force);
  // Answers the registered container unless `force`; else reads root path +
  // file name, remembers a non-empty texture name as a stage texture, names
  // and registers the new container (a container registered there before
  // stays owned, no longer found) and answers it.
  SpriteContainer* LoadContainer(const std::string& fileName, const std::string& alias,
                                 const std::string& textureName, int force);
  // Takes over a container built elsewhere (not read from a file) and
  // registers it under `key`, with the same rule as LoadContainer for a key
  // already taken. Null does nothing and answers null.
  SpriteContainer* AdoptContainer(const std::string& key, SpriteOwned<SpriteContainer> container);
  // Destroys a container this manager owns and forgets every key that finds
  // it; false when it is not one of ours (then nothing happens).
  bool DestroyContainer(SpriteContainer* container);
  bool Owns(const SpriteContainer* container) const;

  // The stage textures, released from the cache at every stage change.
  void AddStageTexture(const char* name);
  void ReleaseStageTextures();
  const std::vector<std::string>& StageTextures() const { return stageTextures; }

  // Hands new picture names to the container registered under `name` (as
  // alias), which then loads them with LoadTextures; nothing when none is.
  void SetContainerImage(int source, const std::string& name, const std::vector<std::string>& images);

  // Destroys every container and empties the texture cache.
  void Clear();

  std::string rootPath;
  std::map<std::string, SpriteContainer*> byKey;
  std::vector<SpriteOwned<SpriteContainer>> owned;  // creation order
  std::vector<std::string> stageTextures;

 private:
  friend class ZRGL::Singleton<SpriteContainerMgr>;
  SpriteContainerMgr() = default;
};

// The file name with ".bsprite" appended unless it already holds it.
std::string SpriteContainerFileName(const std::string& name);

// Creates the sprite singletons in their fixed order: the matrix stack (20
// entries), the sprite renderer, the frame batcher, the container manager,
// the animation manager and the texture cache.
void SpriteEngineInit();
