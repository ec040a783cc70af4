// Song packages: named groups of up to four songs that the shop and the
// song-package screens show together, built from data table 7.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

struct PackageRecord {
  static constexpr int kMaxSongs = 4;
  uint16_t packageId = 0;
  // The name players read (the trial game over shows it).
  std::string description;
  // The key: the name lookups compare, and the folder and file prefix of
  // the pack's pictures under "bagsong".
  std::string packageName;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t songCount = 0;  // 0 to 4
  // The count as the table states it, which may exceed the ids it holds;
  // only for showing.
  int32_t statedSongCount = 0;
  uint16_t songIds[kMaxSongs] = {};
  bool selected = false;  // a screen flag
  bool flag1 = false;
  bool flag2 = false;
  // Set by the shop once one of the pack's songs is owned; kept until the
  // list is loaded again.
  bool owned = false;
  void* listControl = nullptr;                // UI objects of the screens; not owned
  void* buyButton = nullptr;
  void* songControls[kMaxSongs] = {};
};

class SongPackageList {
 public:
  static SongPackageList* GetInstance();

  // Rebuilds the list from table 7; bindings of the screens are dropped.
  void Load();

  PackageRecord* FindById(int32_t packageId);
  PackageRecord* FindByName(const std::string& name);
  PackageRecord* FindByControl(const void* control);
  // The id of the package's song whose row is `control`; 0 when none.
  static int32_t GetSongIdByControl(const PackageRecord* record, const void* control);

  std::vector<PackageRecord>& Packages() { return packages_; }

 private:
  SongPackageList() = default;
  std::vector<PackageRecord> packages_;
};

}  // namespace GamePlay
