/*
 * Copies the song package rows of the data tables into one vector and searches it. The lookups
 * find nothing until Load has run, and the pointers they return point into that vector, so another
 * Load leaves them dangling. Once controls are stored in the records, FindByControl leads from a
 * control to its package and GetSongIdByControl to a song in it.
 */
#include "data/song_package.h"

#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/log.h"

namespace GamePlay {

SongPackageList* SongPackageList::GetInstance() {
  static SongPackageList* instance = new SongPackageList();
  return instance;
}

void SongPackageList::Load() {
  // Cleared before the reader is checked, so a missing reader leaves an empty list, not the old
  // one.
  packages_.clear();
  const TableReader* tables = TableReader::GetInstance();
  if (!tables) return;
  const int32_t n = tables->Count<SongPkgRow>();
  // A negative count cast to size_t would ask for a huge block.
  packages_.reserve(n > 0 ? static_cast<size_t>(n) : 0);
  for (int32_t i = 0; i < n; ++i) {
    const SongPkgRow* row = tables->Row<SongPkgRow>(i);
    if (!row) continue;
    PackageRecord p;
    p.packageId = row->packageId;
    p.description = row->t130;
    p.packageName = row->t642;
    p.value1 = row->f774;
    p.value2 = row->f778;
    p.flag1 = row->f782 == 1;
    p.flag2 = row->f783 == 1;
    // The row has room for four ids; a larger or negative count is not
    // copied past them.
    p.statedSongCount = row->f784;
    if (row->f784 < 0 || row->f784 > PackageRecord::kMaxSongs)
      LB_LOG("SongPackageList::Load...pack %d states %d songs; it holds at most %d", static_cast<int>(row->packageId),
             static_cast<int>(row->f784), PackageRecord::kMaxSongs);
    // A stated 6 gives 4 and a stated -1 gives 0, which keeps loops over songIds in bounds.
    p.songCount = row->f784 < 0 ? 0 : row->f784 > PackageRecord::kMaxSongs ? PackageRecord::kMaxSongs : row->f784;
    const uint16_t ids[PackageRecord::kMaxSongs] = {row->f788, row->f790, row->f792, row->f794};
    for (int32_t k = 0; k < p.songCount; ++k) p.songIds[k] = ids[k];
    packages_.push_back(std::move(p));
  }
}

PackageRecord* SongPackageList::FindById(int32_t packageId) {
  for (PackageRecord& p : packages_)
    if (p.packageId == packageId) return &p;
  return nullptr;
}

PackageRecord* SongPackageList::FindByName(const std::string& name) {
  for (PackageRecord& p : packages_)
    if (p.packageName == name) return &p;
  return nullptr;
}

PackageRecord* SongPackageList::FindByControl(const void* control) {
  // Unbound records hold a null listControl, so a null search would match the first of them.
  if (!control) return nullptr;
  for (PackageRecord& p : packages_)
    if (p.listControl == control) return &p;
  return nullptr;
}

int32_t SongPackageList::GetSongIdByControl(const PackageRecord* record, const void* control) {
  if (!record || !control) return 0;
  for (int32_t i = 0; i < record->songCount; ++i)
    if (record->songControls[i] == control) return record->songIds[i];
  return 0;
}

}  // namespace GamePlay
