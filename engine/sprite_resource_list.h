// The sprite resource list: numeric sprite ids (UIDs) of the game mapped to
// .bsprite containers, read once from "data/config/SpriteConfig.xml" and
// grouped so that a group loads and unloads together.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SpriteContainer;

struct SpriteResourceItem {
  int uid = 0;
  std::string fileName;  // without ".bsprite"
  SpriteContainer* container = nullptr;  // owned by the container manager
  uint8_t pathIndex = 0;  // into the list's paths; 0 = no folder of its own
  std::string group;
};

class SpriteResourceList {
 public:
  static SpriteResourceList* GetInstance();

  // Reads the list (the documents' "Upgrade" copy first). 1 when the file
  // parsed and held "data" and "Sprite"; items of earlier loads stay.
  int Load(const std::string& path);
  // Loads every unloaded item of the group from base + group + "/".
  void LoadGroup(const std::string& baseFolder, const std::string& group);
  // Loads the first item with the UID (in file-name order) under its file
  // name as alias from the root folder (plus its own folder); with reload
  // 1 its container is read again.
  void LoadItem(int uid, const std::string& textureName, int reload);
  SpriteContainer* FindContainer(int uid) const;
  void LoadTextures(int uid);
  void ReleaseTextures(int uid);
  void ReleaseItemTexture(int uid, const char* textureName);
  // Destroys the group's containers (through the container manager, their
  // one owner) and forgets its items.
  void RemoveGroup(const std::string& group);

  // The first item with the UID in file-name order, or null.
  SpriteResourceItem* FindItem(int uid);
  const SpriteResourceItem* FindItem(int uid) const;

  std::map<std::string, SpriteResourceItem> items;
  std::vector<std::string> paths;
  std::string rootFolder;

 private:
  SpriteResourceList() = default;
  void DestroyContainerOf(SpriteResourceItem& item);
};

// 0 when the attribute exists (its value copied into `out`), 1 when not
// (`out` keeps its value).
class TiXmlElement;
int ReadXmlStringAttribute(const TiXmlElement* element, const char* name, std::string& out);
