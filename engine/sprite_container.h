// One loaded .bsprite container: its texture pages (held by the sprite
// texture cache), modules, key frames and animations, served by index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bsprite_format.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_instances.h"

namespace ZRGL {
class Texture;
}

class SpriteContainer : public ZRGL::ObjectNEK {
  ZRGL_DECLARE_CLASS();
  // Reads the file at `path` whole. A file that cannot be opened, is cut
  // short or is inconsistent leaves the container empty (with a log line);
  // callers use it as it is. Texture pages are root path + name + ".png",
  // or `textureName` for every page when that is not empty.
  SpriteContainer(const std::string& path, const std::string& textureName);
  // Builds from already parsed data.
  SpriteContainer(const bsprite::File& file, const std::string& textureName);
  ~SpriteContainer() override;

  bool IsLoaded() const { return loaded_; }

  // Null when the index has no entry.
  SpriteModuleIns* GetModule(size_t index) const;
  SpriteKFrameIns* GetKeyFrame(size_t index) const;
  SpriteAnimation* GetAnimation(size_t index) const;
  // The first call decodes the pages (a draw needs a current context).
  ZRGL::Texture* GetTexture(size_t index) const;
  size_t ModuleCount() const { return modules.size(); }
  size_t KeyFrameCount() const { return keyFrames.size(); }
  size_t AnimationCount() const { return animations.size(); }

  // Rebuilds the texture list from the names; stops at a name the cache
  // cannot give a slot. A new container has its list built by the first
  // GetTexture, not before.
  void LoadTextures();
  // Releases every name from the cache and empties the list; the names stay.
  void ReleaseTextures();
  // Every page is `texture`, which its caller owns and keeps alive as long
  // as the container: never looked up, loaded or released by name.
  void UseOwnTexture(ZRGL::Texture* texture);
  // Releases one name and drops its textures from the list (the last entry
  // takes each freed place); nothing when the cache does not hold it.
  void ReleaseTexture(const char* name);
  // Replaces the names: source 1 puts them under the caches' "NoteImage"
  // folder, any other source under the manager's root path. A name that
  // would leave that folder is dropped with a log line.
  void SetImageNames(int source, const std::vector<std::string>& names);

  std::vector<ZRGL::Texture*> textures;  // owned by the texture cache (or, see UseOwnTexture, the caller)
  std::vector<std::string> textureNames;
  std::vector<SpriteOwned<SpriteModuleIns>> modules;
  std::vector<SpriteOwned<SpriteKFrameIns>> keyFrames;
  std::vector<SpriteOwned<SpriteAnimation>> animations;

 private:
  void Build(const bsprite::File& file, const std::string& textureName);
  bool loaded_ = false;
  bool texturesPending_ = false;  // named, not yet asked for
};
