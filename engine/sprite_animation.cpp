/*
 * Builds key-frame time lines from XML or from ready-made references, and keeps loaded animation
 * files for reuse. A request by file name goes to the manager, which parses the file on first use;
 * the file object then finds its animations by name. In both containers a vector owns the objects
 * and a map borrows plain pointers to them, so the two must change together.
 */
#include "engine/sprite_animation.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/sprite_resource_list.h"
#include "platform/log.h"
#include "platform/xml_file.h"

ZRGL_DEFINE_CLASS(SpriteAnimation, "SpriteAnimation", ZRGL::ObjectNEK);
ZRGL_DEFINE_CLASS(SpriteAnimationFile, "SpriteAnimationFile", ZRGL::ObjectNEK);

SpriteAnimation::SpriteAnimation() = default;
SpriteAnimation::~SpriteAnimation() = default;

void SpriteAnimation::ReadXml(const TiXmlElement* e) {
  using namespace SpriteXmlKey;
  lb::ReadXmlBool(e, kLoop, loop);
  // The reader works on a signed short, so the value goes through int16_t and back: 40000 becomes
  // -25536 and returns as 40000.
  int16_t start = int16_t(loopStart);
  lb::ReadXmlShort(e, kLoopStartTime, start);
  loopStart = uint16_t(start);
  const TiXmlElement* list = e->FirstChildElement(kLayerList);
  if (!list) return;
  for (const TiXmlElement* l = list->FirstChildElement(); l; l = l->NextSiblingElement()) {
    SpriteOwned<SpriteFLayerIns> layer(new SpriteFLayerIns());
    ReadXmlStringAttribute(l, kName, layer->name);
    layer->ReadXml(l);
    layers.push_back(std::move(layer));
  }
}

void SpriteAnimation::BuildFromReferences(size_t first, size_t count,
                                          std::vector<std::unique_ptr<SpriteKFrameRef>>& refs) {
  SpriteOwned<SpriteFLayerIns> layer(new SpriteFLayerIns());
  uint16_t start = 0;
  for (size_t i = first; i < first + count && i < refs.size(); ++i) {
    if (!refs[i]) continue;
    // Read before the start frame overwrites it. Durations 3, 2 and 5 turn into starts 0, 3 and 5,
    // with 9 as the last frame.
    const uint16_t duration = refs[i]->time;
    refs[i]->time = start;
    layer->keys.push_back(std::move(refs[i]));
    start = uint16_t(start + duration);
  }
  layers.push_back(std::move(layer));
  lastFrame = uint16_t(start - 1);
  lastFrameKnown = true;
}

uint16_t SpriteAnimation::GetLastFrame() const {
  if (lastFrameKnown) return lastFrame;
  uint16_t last = 0;
  // Looks only at the last key of each layer, so it relies on the keys standing in ascending time
  // order.
  for (const auto& layer : layers)
    if (!layer->keys.empty()) last = std::max(last, layer->keys.back()->time);
  return last;
}

SpriteAnimationFile::SpriteAnimationFile() = default;
SpriteAnimationFile::~SpriteAnimationFile() { Clear(); }

bool SpriteAnimationFile::Load(const TiXmlDocument& doc) {
  using namespace SpriteXmlKey;
  const TiXmlElement* list = doc.FirstChildElement(kAnimList);
  LB_FAIL_IF(!list, false, "SpriteAnimationFile::Load %s: no AnimList", name.c_str());
  for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* animName = e->Attribute(kName);
    if (!animName) {
      LB_LOG("SpriteAnimationFile::Load %s: animation without Name skipped", name.c_str());
      continue;
    }
    SpriteOwned<SpriteAnimation> anim(new SpriteAnimation());
    anim->name = animName;
    anim->ReadXml(e);
    // A repeated name redirects the map to the newer animation; the older one stays in the vector,
    // but Find no longer reaches it.
    byName[anim->name] = anim.get();
    animations.push_back(std::move(anim));
  }
  return true;
}

void SpriteAnimationFile::Clear() {
  byName.clear();
  animations.clear();
}

SpriteAnimation* SpriteAnimationFile::Find(const std::string& animName) const {
  auto it = byName.find(animName);
  return it == byName.end() ? nullptr : it->second;
}

SpriteAnimationMgr::~SpriteAnimationMgr() { Clear(); }

SpriteAnimationFile* SpriteAnimationMgr::GetAnimationFile(const std::string& fileName, int load) {
  auto it = byName.find(fileName);
  if (it != byName.end()) return it->second;
  return load == 1 ? LoadAnimationFile(fileName) : nullptr;
}

SpriteAnimationFile* SpriteAnimationMgr::LoadAnimationFile(const std::string& fileName) {
  auto it = byName.find(fileName);
  if (it != byName.end()) return it->second;
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, rootPath + fileName)) return nullptr;
  SpriteOwned<SpriteAnimationFile> file(new SpriteAnimationFile());
  file->name = fileName;
  // A file that fails to load is dropped here, before it is registered, so a later request tries
  // again.
  if (!file->Load(doc)) return nullptr;
  SpriteAnimationFile* result = file.get();
  // The key leaves out rootPath, so changing the root later does not reload files already
  // registered.
  byName[fileName] = result;
  files.push_back(std::move(file));
  return result;
}

void SpriteAnimationMgr::Clear() {
  byName.clear();
  files.clear();
}
