/*
 * Reads an XML list of sprite items and loads or destroys their containers on demand. Load fills a
 * map keyed by file name and a table of folders, and each item refers to its folder by index.
 * Later calls look an item up by UID, and the item's container pointer records whether it is
 * loaded. Containers come from the container manager, whose rootPath is shared state and has to be
 * set before a load.
 */
#include "engine/sprite_resource_list.h"

#include <tinyxml.h>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"

// Answers 0 when the value was read and 1 when the element or attribute is missing. On 1 `out`
// keeps its old value, which is how Load carries values from item to item.
int ReadXmlStringAttribute(const TiXmlElement* element, const char* name, std::string& out) {
  const char* v = element ? element->Attribute(name) : nullptr;
  if (!v) return 1;
  out = v;
  return 0;
}

SpriteResourceList* SpriteResourceList::GetInstance() {
  static SpriteResourceList list;
  return &list;
}

int SpriteResourceList::Load(const std::string& path) {
  // Slot 0 stands for the root folder itself, so real folders start at index 1.
  paths.assign(1, std::string());
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, path)) return 0;
  const TiXmlElement* data = doc.FirstChildElement("data");
  const TiXmlElement* sprite = data ? data->FirstChildElement("Sprite") : nullptr;
  LB_FAIL_IF(!sprite, 0, "SpriteResourceList::Load %s: no data/Sprite", path.c_str());

  // Running values: an item without one of these takes the previous item's.
  int uid = 0;
  std::string fileName, group;
  for (const TiXmlElement* e = sprite->FirstChildElement("SpriteItem"); e;
       e = e->NextSiblingElement("SpriteItem")) {
    // Declared inside the loop, unlike the running values, so an item without Path falls back to
    // the root folder.
    std::string folder;
    e->QueryIntAttribute("UID", &uid);
    ReadXmlStringAttribute(e, "FileName", fileName);
    ReadXmlStringAttribute(e, "Group", group);
    ReadXmlStringAttribute(e, "Path", folder);

    // The list may come from an update: names stay inside the resource
    // folders.
    const std::string folderPath = !folder.empty() && folder.back() == '/'
                                       ? folder.substr(0, folder.size() - 1)
                                       : folder;
    // A skipped item still leaves its UID, file name and group behind as running values for the
    // next one.
    if (!lb::IsSafeRelativePath(fileName) || (!folder.empty() && !lb::IsSafeRelativePath(folderPath))) {
      LB_LOG("SpriteResourceList::Load %s: unsafe item \"%s\" in \"%s\" skipped", path.c_str(),
             fileName.c_str(), folder.c_str());
      continue;
    }
    // Folders are shared: items in "a/", "b/" and "a/" get the indices 1, 2 and 1. The text is
    // compared as spelled, so "a" and "a/" take two entries.
    size_t index = 0;
    if (!folder.empty()) {
      while (index < paths.size() && paths[index] != folder) ++index;
      if (index == paths.size()) {
        // With 256 entries the last index is 255, the most a uint8_t holds; another would wrap to
        // 0 and mean the root.
        if (paths.size() > 255) {
          LB_LOG("SpriteResourceList::Load %s: more than 255 folders, \"%s\" skipped",
                 path.c_str(), fileName.c_str());
          continue;
        }
        paths.push_back(folder);
      }
    }
    SpriteResourceItem item;
    item.uid = uid;
    item.fileName = fileName;
    item.pathIndex = uint8_t(index);
    item.group = group;
    // The first item of a file name stays; a later UID for it finds nothing.
    if (!items.emplace(fileName, item).second)
      LB_LOG("SpriteResourceList::Load %s: UID %d names \"%s\", listed already; it finds nothing", path.c_str(), uid,
             fileName.c_str());
  }
  return 1;
}

// A linear search, because the map is keyed by file name and not by UID.
SpriteResourceItem* SpriteResourceList::FindItem(int uid) {
  for (auto& [name, item] : items)
    if (item.uid == uid) return &item;
  return nullptr;
}

const SpriteResourceItem* SpriteResourceList::FindItem(int uid) const {
  return const_cast<SpriteResourceList*>(this)->FindItem(uid);
}

void SpriteResourceList::LoadGroup(const std::string& baseFolder, const std::string& group) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  for (auto& [name, item] : items) {
    // Items already loaded keep their container, so repeating the call loads only what is absent.
    if (item.group != group || item.container) continue;
    mgr->rootPath = baseFolder + group + "/";
    item.container = mgr->LoadContainer(item.fileName + ".bsprite", "", "", 0);
  }
}

void SpriteResourceList::DestroyContainerOf(SpriteResourceItem& item) {
  if (!item.container) return;
  // The manager owns every container; it destroys this one once and stops
  // finding it under its key.
  SpriteContainerMgr::GetInstance()->DestroyContainer(item.container);
  // Null marks the item as unloaded, so LoadItem and LoadGroup will load it again.
  item.container = nullptr;
}

void SpriteResourceList::LoadItem(int uid, const std::string& textureName, int reload) {
  SpriteResourceItem* item = FindItem(uid);
  if (!item) return;
  // Only a reload of 1 replaces a loaded container; the old one goes first, while the item still
  // points to it.
  if (reload == 1)
    DestroyContainerOf(*item);
  else if (item->container)
    return;
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  mgr->rootPath = item->pathIndex == 0 || item->pathIndex >= paths.size()
                      ? rootFolder
                      : rootFolder + paths[item->pathIndex];
  item->container = mgr->LoadContainer(item->fileName, item->fileName, textureName, reload);
}

SpriteContainer* SpriteResourceList::FindContainer(int uid) const {
  const SpriteResourceItem* item = FindItem(uid);
  return item ? item->container : nullptr;
}

void SpriteResourceList::LoadTextures(int uid) {
  if (SpriteContainer* c = FindContainer(uid)) c->LoadTextures();
}

void SpriteResourceList::ReleaseTextures(int uid) {
  SpriteContainer* c = FindContainer(uid);
  if (!c) return;
  LB_LOG("\nReleaseTextureByID %s {%d}\n", c->name.c_str(), uid);
  c->ReleaseTextures();
}

void SpriteResourceList::ReleaseItemTexture(int uid, const char* textureName) {
  if (SpriteContainer* c = FindContainer(uid)) c->ReleaseTexture(textureName);
}

void SpriteResourceList::RemoveGroup(const std::string& group) {
  for (auto it = items.begin(); it != items.end();) {
    if (it->second.group == group) {
      DestroyContainerOf(it->second);
      // erase gives the next valid iterator, so only the other branch advances.
      it = items.erase(it);
    } else {
      ++it;
    }
  }
}
