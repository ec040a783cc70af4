// Sprite animations: layers of key-frame references on a time line of
// 30 ms frames, built from a container's animation records or read from
// the XML animation lists ("AnimList"), and the manager that loads each
// animation file once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/key_frame_ref.h"
#include "engine/sprite_instances.h"

class TiXmlDocument;

class SpriteAnimation : public ZRGL::ObjectNEK {
  ZRGL_DECLARE_CLASS();
  SpriteAnimation();
  ~SpriteAnimation() override;

  // "Loop", "LoopStartTime" and one layer per child of "LayerList" (a
  // missing list gives no layers).
  void ReadXml(const TiXmlElement* element);
  // One unnamed layer of `count` references starting at `first`, moved out
  // of `refs`; their times turn from durations into start frames, and the
  // last frame becomes the total minus one (65535 for none).
  void BuildFromReferences(size_t first, size_t count,
                           std::vector<std::unique_ptr<SpriteKFrameRef>>& refs);
  // The stored last frame when known, else the latest start of a layer's
  // last key (0 with no keys).
  uint16_t GetLastFrame() const;

  bool loop = false;
  uint16_t loopStart = 0;
  uint16_t lastFrame = 0;
  bool lastFrameKnown = false;
  std::vector<SpriteOwned<SpriteFLayerIns>> layers;
};

class SpriteAnimationFile : public ZRGL::ObjectNEK {
  ZRGL_DECLARE_CLASS();
  SpriteAnimationFile();
  ~SpriteAnimationFile() override;

  // Reads every child of "AnimList" as one animation; false when the
  // document has no "AnimList". Children without "Name" are skipped.
  bool Load(const TiXmlDocument& doc);
  void Clear();
  // The last animation of that name, or null.
  SpriteAnimation* Find(const std::string& name) const;

  std::map<std::string, SpriteAnimation*> byName;
  std::vector<SpriteOwned<SpriteAnimation>> animations;
};

class SpriteAnimationMgr : public ZRGL::ObjectRef, public ZRGL::Singleton<SpriteAnimationMgr> {
 public:
  ~SpriteAnimationMgr() override;

  // The registered file; with load 1 a file not yet registered is loaded.
  SpriteAnimationFile* GetAnimationFile(const std::string& name, int load);
  // Parses root path + name (the documents' "Upgrade" copy first); null on
  // failure, and nothing is registered then.
  SpriteAnimationFile* LoadAnimationFile(const std::string& name);
  void Clear();

  std::string rootPath;
  std::map<std::string, SpriteAnimationFile*> byName;
  std::vector<SpriteOwned<SpriteAnimationFile>> files;

 private:
  friend class ZRGL::Singleton<SpriteAnimationMgr>;
  SpriteAnimationMgr() = default;
};
