// The data tables: 43 slots by table index, loaded from the caches folder
// or the bundle's "Table/" folder, and looked up by key or position.
//
// The reader is registered as a stage only so that the game object holds
// it and it can receive download results; it draws nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/stage.h"
#include "data/table_layout.h"
#include "data/table_records.h"

namespace GamePlay {

// The client records of one table, owned by the slot.
class TableSlot {
 public:
  TableSlot() = default;
  ~TableSlot() { Clear(); }
  TableSlot(const TableSlot&) = delete;
  TableSlot& operator=(const TableSlot&) = delete;

  // Destroys the records and frees their texts; the slot is then empty.
  void Clear();
  // Makes room for `count` records of `layout`, each default-constructed.
  void Allocate(const TableLayout& layout, int32_t count);

  int32_t count = 0;
  size_t recordSize = 0;
  const TableLayout* layout = nullptr;

  void* Record(int32_t i) { return records_.get() + static_cast<size_t>(i) * recordSize; }
  const void* Record(int32_t i) const { return records_.get() + static_cast<size_t>(i) * recordSize; }

  // The texts of the records; cleared with them, so no record outlives the
  // text it points at.
  RowTextArena texts;

 private:
  std::unique_ptr<std::byte[]> records_;
  int32_t constructed_ = 0;
};

// The loader of one table: reads the file at `path` into `slot` by the
// table's layout, keeping only rows whose minimum version is at most
// `clientVersion` when the table is version-filtered. On failure the slot
// stays empty, one line is printed and the answer is false.
bool LoadTableRows(const TableLayout& layout, const std::string& path, TableSlot& slot, int32_t clientVersion);

class TableReader : public IStage {
 public:
  // The instance stored by the last constructor; nullptr before one exists.
  static TableReader* GetInstance();

  explicit TableReader(Game* game = nullptr);
  ~TableReader() override;

  // IStage: a stage in name only.
  void Enter() override {}
  void Leave() override {}
  void Update(int) override {}
  static constexpr int kStageId = StageId::kTableReader;
  int GetStageId() override { return kStageId; }

  int32_t GetRowCount(int32_t table) const;
  // The i-th record in file order after filtering; nullptr out of range.
  const void* GetRow(int32_t table, int32_t i) const;
  // The first record whose key, read with the table's key width (a width of
  // 1 compares the low byte only), equals `key`; nullptr when none.
  const void* FindRow(int32_t table, int32_t key) const;

  // Typed forms: R is one of the records of data/table_records.h.
  template <class R>
  const R* Find(int32_t key) const {
    return static_cast<const R*>(FindRow(R::kTable, key));
  }
  template <class R>
  const R* Row(int32_t i) const {
    return static_cast<const R*>(GetRow(R::kTable, i));
  }
  template <class R>
  int32_t Count() const {
    return GetRowCount(R::kTable);
  }

  // The index files and archives of the update, in the caches folder "res".
  static constexpr const char* kLocalIndex = "TableIdx.xml";
  static constexpr const char* kNewIndex = "TableIdxNew.xml";
  static constexpr const char* kArchive = "Table.zip";
  static constexpr const char* kLocalComIndex = "TableComIdx.xml";
  static constexpr const char* kNewComIndex = "TableComIdxNew.xml";
  static constexpr const char* kComArchive = "TableComBin.zip";

  // Loads the tables the first time it is called in the process (then
  // posts event 5) and starts the update check: the new index files are
  // fetched and compared with the local ones, newer archives fetched and
  // unpacked, and the tables reloaded once both sides are done.
  void StartUpdate();
  // A download result of the update.
  void OnDownloadFinished(const std::string& name);
  // Reloads every table (and posts event 5) once both sides are finished
  // and an archive was unpacked.
  void CheckReload();
  // DownResultHandler: failures post event 7 first.
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  // Both index steps are done (the start-up stage waits for it).
  bool IsTableSideFinished() const { return tableSide_.finished; }
  bool IsComSideFinished() const { return comSide_.finished; }
  bool IsUpdateChecked() const { return tableSide_.finished && comSide_.finished; }
  // Tests of the screens that wait for the check: both sides finished.
  void MarkUpdateCheckedForTesting() { tableSide_.finished = comSide_.finished = true; }
  int32_t LocalVersion() const { return tableSide_.localVersion; }
  int32_t LocalComVersion() const { return comSide_.localVersion; }
  // Reloads done by CheckReload so far (tests).
  int ReloadCount() const { return reloads_; }
  // (Re)loads one table from the caches folder (WebPrior tables whose copy
  // is there) or the bundle's "Table/" folder. A copy of the caches that
  // does not read, or differs from the digest its update's index gives it,
  // is set aside as ".bad", the bundle's copy loaded in its place, and its
  // update's archive fetched again (once a run).
  void LoadTable(int32_t table);
  // Loads 0 to 42 in order and posts event 5.
  void LoadAllTables();
  // Reads a table index file into `version` and sets the WebPrior flags of
  // the tables it lists. False when it cannot be parsed.
  bool ReadTableIndex(const std::string& path, int32_t& version);

  bool IsWebPrior(int32_t table) const;
  // The path LoadTable would read for `table`.
  std::string TablePath(int32_t table) const;

  // Where table 12 (kind 1) and table 16 (kind 0) go: the song catalogue.
  using SongTableLoader = bool (*)(const std::string& path, int kind);
  static void SetSongTableLoader(SongTableLoader loader);

  // The client version the version-filtered tables compare against; the
  // game configuration's number unless a test sets one.
  void SetClientVersionForTesting(int32_t version) { clientVersionOverride_ = version; }
  static void ResetLoadedOnceForTesting();

 private:
  int32_t ClientVersion() const;

  // One side of the update: the tables, or the common tables.
  struct Side {
    int32_t localVersion = 0;
    bool finished = false;
    bool archivePending = false;
    // A file of its archive was set aside: the archive comes again, of
    // whatever version the new index names.
    bool fetchAgain = false;
  };
  void ShowMissingTableAlert();
  // Reads table `table` from `path` by its kind; false when it does not read.
  bool ReadTableFile(int32_t table, const std::string& path);
  // The caches' `file` is what its update's index lists (or the index
  // gives it no digest).
  bool IsAsListed(const std::string& file) const;
  // Fetches the archive that brings the caches' `file` again.
  void FetchAgain(const std::string& file);

  TableSlot slots_[kTableCount];
  bool webPrior_[kTableCount] = {};
  Side tableSide_;
  Side comSide_;
  int reloads_ = 0;
  int32_t clientVersionOverride_ = -1;
  // The digests the local indexes give the files their updates unpacked.
  std::map<std::string, std::string> digests_;
  // Files fetched again in this run.
  std::set<std::string> fetchedAgain_;
};

}  // namespace GamePlay
