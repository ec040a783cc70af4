#include "data/table_reader.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/res_table.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/set_aside.h"
#include "platform/services.h"
#include "platform/unzip.h"
#include "platform/xml_file.h"

namespace GamePlay {
namespace {

TableReader* gReader = nullptr;
bool gLoadedOnce = false;
TableReader::SongTableLoader gSongLoader = nullptr;

uint32_t KeyMask(int32_t width) {
  switch (width) {
    case 1: return 0xFFu;
    case 2: return 0xFFFFu;
    case 4: return 0xFFFFFFFFu;
    default: return 0u;  // any other width reads as 0
  }
}

std::string CachesResDir() { return GetCachesPath() + "/res"; }

// The file of the caches folder that holds table `i` once an update
// brought it: the packed table, or for the game information its own file.
std::string TableFileName(int32_t i) {
  if (i == kTableGameInfo) return "GameInfo.xml";
  const TableLayout* layout = GetTableLayout(i);
  return layout && *layout->name ? std::string(layout->name) + ".bin" : std::string();
}

// The table files an index file lists (tables of the game only) with the
// digest it gives each (empty when it gives none), or none when it cannot
// be read.
std::map<std::string, std::string> FilesListedBy(const std::string& indexPath) {
  std::map<std::string, std::string> files;
  TiXmlDocument doc;
  if (!lb::IsRegularFile(indexPath) || !lb::LoadXmlPath(doc, indexPath)) return files;
  TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), "TableCfg_Tab") != 0) return files;
  for (TiXmlElement* info = root->FirstChildElement("TableInfo"); info; info = info->NextSiblingElement("TableInfo")) {
    std::string name, digest;
    if (!lb::ReadXmlString(info, "TableName", name)) continue;
    lb::ReadXmlString(info, "MD5", digest);
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int32_t i = 0; i < kTableCount; ++i) {
      const TableLayout* layout = GetTableLayout(i);
      if (*layout->name && name == std::string(layout->name) + ".xml") files.emplace(TableFileName(i), digest);
    }
  }
  return files;
}

// Unpacks a side's archive into the caches folder: only the tables its new
// index lists and the side's own index come out. Tables the side's earlier
// update brought and this one no longer lists are removed; a refused
// archive is removed too. False when it was refused.
bool UnpackArchive(const char* archive, const char* newIndex, const char* localIndex, const char* otherLocalIndex) {
  const std::string res = CachesResDir();
  // What the update brought before, by the index that came with it, and
  // what this one brings, by the index that announced it.
  const auto before = FilesListedBy(res + "/" + localIndex);
  const auto listed = FilesListedBy(res + "/" + newIndex);
  UnzipRules rules;
  rules.wanted = [&](const std::string& entry) { return entry == localIndex || listed.count(entry) != 0; };
  if (!UnzipCachedFile("res", archive, "res", rules)) {
    // Nothing of it can ever be unpacked: it is not kept for a later run.
    RemoveFile((res + "/" + archive).c_str());
    return false;
  }
  // The bundle's copy of a table its index names but it does not bring
  // stands; nothing else of the update is lost for it.
  for (const auto& [file, digest] : listed)
    if (!lb::IsRegularFile(res + "/" + file))
      LB_LOG("TableReader::UnpackArchive %s lists %s, which %s does not bring", newIndex, file.c_str(), archive);
  // A table an earlier update brought and this one no longer lists would
  // stay in the caches folder, read before the bundle's, for good.
  const auto other = FilesListedBy(res + "/" + otherLocalIndex);
  for (const auto& [file, digest] : before) {
    if (listed.count(file) || other.count(file)) continue;
    if (RemoveFile((res + "/" + file).c_str()))
      LB_LOG("TableReader::UnpackArchive removed %s: %s no longer lists it", file.c_str(), archive);
  }
  return true;
}

}  // namespace

// [SECTION] slots and the loader

void TableSlot::Clear() {
  if (layout && layout->destroy && constructed_ > 0) layout->destroy(records_.get(), static_cast<size_t>(constructed_));
  records_.reset();
  texts.Clear();
  constructed_ = 0;
  count = 0;
  if (layout) recordSize = layout->recordSize;
}

void TableSlot::Allocate(const TableLayout& l, int32_t n) {
  Clear();
  layout = &l;
  recordSize = l.recordSize;
  if (n <= 0) return;
  records_.reset(new std::byte[static_cast<size_t>(n) * recordSize]);
  l.construct(records_.get(), static_cast<size_t>(n));
  constructed_ = n;
  count = n;
}

bool LoadTableRows(const TableLayout& layout, const std::string& path, TableSlot& slot, int32_t clientVersion) {
  slot.Clear();
  slot.layout = &layout;
  slot.recordSize = layout.recordSize;
  // The fields are read from the file's own rows, iUnit bytes apart: the
  // file is read once and never copied.
  ResTableFile file;
  int32_t n = 0;
  int32_t rc = ResTableOpenRows(path.c_str(), layout.fileRowSize, &file, &n);
  if (rc < 0) {
    LB_LOG("Loade config [%s] failed, error code %d", path.c_str(), rc);
    return false;
  }
  auto kept = [&](int32_t i) {
    if (layout.versionOffset < 0) return true;
    lb::ByteReader row(file.Row(i), static_cast<size_t>(layout.fileRowSize));
    return row.I32At(static_cast<size_t>(layout.versionOffset)) <= clientVersion;
  };
  int32_t keep = 0;
  for (int32_t i = 0; i < n; ++i) keep += kept(i) ? 1 : 0;
  slot.Allocate(layout, keep);
  int32_t out = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!kept(i)) continue;
    const uint8_t* row = file.Row(i);
    ReadRow(layout, row, slot.Record(out++), &slot.texts);
  }
  return true;
}

// [SECTION] the reader

TableReader* TableReader::GetInstance() { return gReader; }

TableReader::TableReader(Game* game) : IStage(game) { gReader = this; }

TableReader::~TableReader() {
  if (gReader == this) gReader = nullptr;
}

void TableReader::SetSongTableLoader(SongTableLoader loader) { gSongLoader = loader; }
void TableReader::ResetLoadedOnceForTesting() { gLoadedOnce = false; }

int32_t TableReader::ClientVersion() const {
  if (clientVersionOverride_ >= 0) return clientVersionOverride_;
  return GameConfig::GetInstance()->GetVersionNumber();
}

int32_t TableReader::GetRowCount(int32_t table) const {
  if (table < 0 || table >= kTableCount) return 0;
  return slots_[table].count;
}

const void* TableReader::GetRow(int32_t table, int32_t i) const {
  if (table < 0 || table >= kTableCount) return nullptr;
  const TableSlot& slot = slots_[table];
  if (i < 0 || i >= slot.count) return nullptr;
  return slot.Record(i);
}

const void* TableReader::FindRow(int32_t table, int32_t key) const {
  if (table < 0 || table >= kTableCount) return nullptr;
  const TableSlot& slot = slots_[table];
  if (slot.count <= 0 || !slot.layout || !slot.layout->key) return nullptr;
  const uint32_t mask = KeyMask(slot.layout->keyWidth);
  for (int32_t i = 0; i < slot.count; ++i) {
    const void* record = slot.Record(i);
    if ((slot.layout->key(record) & mask) == static_cast<uint32_t>(key)) return record;
  }
  return nullptr;
}

bool TableReader::IsWebPrior(int32_t table) const {
  return table >= 0 && table < kTableCount && webPrior_[table];
}

std::string TableReader::TablePath(int32_t table) const {
  const TableLayout* layout = GetTableLayout(table);
  if (!layout || !*layout->name) return std::string();
  std::string cached = CachesResDir() + "/" + layout->name + ".bin";
  if (webPrior_[table] && lb::IsRegularFile(cached)) return cached;
  return GetBundlePath() + "/Table/" + layout->name + ".bin";
}

bool TableReader::ReadTableFile(int32_t table, const std::string& path) {
  if (table == kTableSong || table == kTableSongLevel)
    return gSongLoader == nullptr || gSongLoader(path, table == kTableSong ? 1 : 0);
  if (table == kTableGameInfo) return GameConfig::GetInstance()->ReadGameInfoRest(path);
  const TableLayout* layout = GetTableLayout(table);
  return !layout->HasLoader() || LoadTableRows(*layout, path, slots_[table], ClientVersion());
}

void TableReader::LoadTable(int32_t table) {
  const TableLayout* layout = GetTableLayout(table);
  if (!layout || !*layout->name) return;
  if (table != kTableSong && table != kTableSongLevel && table != kTableGameInfo && !layout->HasLoader()) return;
  // The game information file comes with the tables and has a reader of
  // its own; the bundle's "Table/" holds none.
  const std::string file = TableFileName(table);
  const std::string cached = CachesResDir() + "/" + file;
  const std::string path = table == kTableGameInfo ? cached : TablePath(table);
  if (table == kTableGameInfo && !lb::IsRegularFile(cached)) return;
  if (path != cached) {
    ReadTableFile(table, path);
    return;
  }
  // A download that no longer reads whole, or is not the one its index
  // names, is never kept: the bundle's copy stands until it comes again.
  const char* damage = nullptr;
  if (!IsAsListed(file)) damage = "is not the file its index lists";
  else if (!ReadTableFile(table, cached)) damage = "does not read";
  if (damage == nullptr || !lb::SetAside(cached, "TableReader", damage)) return;
  FetchAgain(file);
  if (table != kTableGameInfo) ReadTableFile(table, TablePath(table));
}

bool TableReader::IsAsListed(const std::string& file) const {
  auto it = digests_.find(file);
  return it == digests_.end() || it->second.empty() || MD5::OfFile(CachesResDir() + "/" + file) == it->second;
}

void TableReader::FetchAgain(const std::string& file) {
  // Once a run: an update that brings it damaged again is not fetched for
  // ever.
  if (!fetchedAgain_.insert(file).second) {
    LB_LOG("TableReader: %s came damaged again; it is not fetched again before the next start", file.c_str());
    return;
  }
  GameConfig* config = GameConfig::GetInstance();
  const bool common = FilesListedBy(CachesResDir() + "/" + kLocalComIndex).count(file) != 0;
  Side& side = common ? comSide_ : tableSide_;
  const std::string address = common ? config->GetHttpTableComPath() : config->GetHttpTablePath();
  const char* archive = common ? kComArchive : kArchive;
  if (address.empty()) {
    LB_LOG("TableReader: no table address to fetch %s again from", file.c_str());
    return;
  }
  LB_LOG("TableReader: %s is fetched again with %s", file.c_str(), archive);
  if (side.archivePending) return;
  if (!side.finished) {
    // Its new index is on its way: the archive comes whatever its version.
    side.fetchAgain = true;
    return;
  }
  side.finished = false;
  side.archivePending = true;
  DownloadManager::GetInstance()->AddRequest(address + archive, archive, "res", this, 2, 2, 0, 0);
}

void TableReader::LoadAllTables() {
  // The digests of the files the earlier updates unpacked, as their own
  // indexes name them.
  digests_ = FilesListedBy(CachesResDir() + "/" + kLocalIndex);
  digests_.merge(FilesListedBy(CachesResDir() + "/" + kLocalComIndex));
  for (int32_t i = 0; i < kTableCount; ++i) LoadTable(i);
  EventManager::GetInstance()->PostEvent(GameEvent::kTablesLoaded);
}

void TableReader::StartUpdate() {
  tableSide_ = Side{};
  comSide_ = Side{};
  GameConfig* config = GameConfig::GetInstance();
  auto start = [&](Side& side, const std::string& address, const char* localIndex, const char* newIndex) {
    if (address.empty()) {
      side.finished = true;
      return;
    }
    const std::string idx = CachesResDir() + "/" + localIndex;
    if (lb::IsRegularFile(idx)) ReadTableIndex(idx, side.localVersion);
    DownloadManager::GetInstance()->AddRequest(address + newIndex, newIndex, "res", this, 2, 2, 0, 0);
  };
  start(tableSide_, config->GetHttpTablePath(), kLocalIndex, kNewIndex);
  start(comSide_, config->GetHttpTableComPath(), kLocalComIndex, kNewComIndex);
  if (!gLoadedOnce) {
    gLoadedOnce = true;
    LoadAllTables();
  }
}

void TableReader::OnFinish(const std::string& name) { OnDownloadFinished(name); }

void TableReader::OnError(const std::string& name) {
  EventManager::GetInstance()->PostEvent(GameEvent::kTableDownloadFailed);
  OnDownloadFinished(name);
}

void TableReader::OnFileError(const std::string& name) { OnError(name); }

void TableReader::OnDownloadFinished(const std::string& name) {
  GameConfig* config = GameConfig::GetInstance();
  struct Names {
    const char* newIndex;
    const char* archive;
    const char* localIndex;
    const char* otherLocalIndex;
    Side* side;
    std::string address;
  } sides[] = {{kNewIndex, kArchive, kLocalIndex, kLocalComIndex, &tableSide_, config->GetHttpTablePath()},
               {kNewComIndex, kComArchive, kLocalComIndex, kLocalIndex, &comSide_, config->GetHttpTableComPath()}};
  for (Names& n : sides) {
    Side& side = *n.side;
    if (name == n.newIndex) {
      const std::string path = CachesResDir() + "/" + n.newIndex;
      if (!lb::IsRegularFile(path)) {
        ShowMissingTableAlert();
        return;
      }
      int32_t version = 0;
      ReadTableIndex(path, version);
      if (version > side.localVersion || side.fetchAgain) {
        side.fetchAgain = false;
        DownloadManager::GetInstance()->AddRequest(n.address + n.archive, n.archive, "res", this, 2, 2, 0, 0);
        side.archivePending = true;
      } else {
        side.finished = true;
        CheckReload();
      }
      return;
    }
    if (name == n.archive) {
      if (!lb::IsRegularFile(CachesResDir() + "/" + n.archive)) {
        ShowMissingTableAlert();
        return;
      }
      // A refused or cut archive changes none of the tables: the side ends
      // as after an unpack, but nothing of it waits for a reload.
      if (!UnpackArchive(n.archive, n.newIndex, n.localIndex, n.otherLocalIndex)) {
        LB_LOG("TableReader::OnDownloadFinished %s could not be unpacked; the tables stay as they were", n.archive);
        EventManager::GetInstance()->PostEvent(GameEvent::kTableDownloadFailed);
        side.archivePending = false;
      }
      side.finished = true;
      CheckReload();
      return;
    }
  }
}

void TableReader::ShowMissingTableAlert() {
  GameConfig* config = GameConfig::GetInstance();
  ShowAlertWithId(11, "", config->GetText("TableCfgNotExist"), config->GetText("WifiAlertButton"));
}

void TableReader::CheckReload() {
  if (!tableSide_.finished || !comSide_.finished) return;
  if (!tableSide_.archivePending && !comSide_.archivePending) return;
  tableSide_.archivePending = false;
  comSide_.archivePending = false;
  ++reloads_;
  LoadAllTables();
}

bool TableReader::ReadTableIndex(const std::string& path, int32_t& version) {
  version = 0;
  TiXmlDocument doc;
  if (!lb::LoadXmlPath(doc, path)) return false;
  TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), "TableCfg_Tab") != 0) return false;
  TiXmlElement* cfg = root->FirstChildElement("TableCfg");
  if (!cfg) return false;
  lb::ReadXmlInt(cfg, "ver", version);
  for (TiXmlElement* info = root->FirstChildElement("TableInfo"); info; info = info->NextSiblingElement("TableInfo")) {
    std::string name;
    if (!lb::ReadXmlString(info, "TableName", name)) continue;
    for (int32_t i = 0; i < kTableCount; ++i) {
      const TableLayout* layout = GetTableLayout(i);
      if (!*layout->name || name != std::string(layout->name) + ".xml") continue;
      lb::ReadXmlBool(info, "WebPrior", webPrior_[i]);
      break;
    }
  }
  return true;
}

}  // namespace GamePlay
