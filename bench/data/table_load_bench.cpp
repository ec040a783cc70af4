// Table loading: the whole bundle as the game loads it at start-up and
// after a table update, and a synthetic text table of growing size beside a
// plain read of the same bytes, so the loader's cost per byte can be set
// against the floor of reading the file.
//
// Every figure includes opening and reading the file (from the page cache
// after the first iteration). The loads also include building the client
// records, their texts copied into the table's own text blocks, and freeing
// the previous load's records and blocks. Buffers the loader keeps between
// loads are warm after the first iteration, as they are in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/res_table.h"
#include "data/table_file.h"
#include "data/table_reader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

void BM_LoadBundleTables(benchmark::State& state) {
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  lb::SetLogMuted(true);  // tables the bundle does not ship report once each
  GamePlay::TableReader reader;
  for (auto _ : state) {
    for (int32_t i = 0; i < GamePlay::kTableCount; ++i) reader.LoadTable(i);
    benchmark::DoNotOptimize(reader.FindRow(GamePlay::kTableText, 1062));
  }
  lb::SetLogMuted(false);
}
BENCHMARK(BM_LoadBundleTables)->Unit(benchmark::kMicrosecond);

void BM_FindText(benchmark::State& state) {
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  GamePlay::TableReader reader;
  reader.LoadTable(GamePlay::kTableText);
  for (auto _ : state) benchmark::DoNotOptimize(reader.FindRow(GamePlay::kTableText, 1666));
}
BENCHMARK(BM_FindText);

// A text table (260-byte rows, head version 6) of `rows` rows, written once
// per size for the whole run.
const std::string& SyntheticTextTable(int rows) {
  static lbtest::TempDir dir;
  static std::map<int, std::string> paths;
  auto it = paths.find(rows);
  if (it != paths.end()) return it->second;
  lbtest::TableFile t;
  t.unit = 260;
  t.name = "vireo_txt_client";
  t.rows.reserve(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    std::string r(8, '\0');
    lbtest::PutI32(r, 0, 100000 + i);
    lbtest::PutText(r, 4, "Synthetic text " + std::to_string(i) + " of a table as long as the shipped ones");
    t.rows.push_back(std::move(r));
  }
  return paths[rows] = dir.Write("t" + std::to_string(rows) + ".bin", t.Bytes());
}

// The floor: fopen, fread into a buffer kept warm across iterations, fclose.
void BM_ReadTableBytes(benchmark::State& state) {
  const std::string& path = SyntheticTextTable(static_cast<int>(state.range(0)));
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (buffer.size() < static_cast<size_t>(n)) buffer.resize(static_cast<size_t>(n));
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, static_cast<size_t>(n), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_ReadTableBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A plain read as loaders usually write it: a new zero-filled buffer of the
// file's size each time, then fread.
void BM_ReadTableBytesFresh(benchmark::State& state) {
  const std::string& path = SyntheticTextTable(static_cast<int>(state.range(0)));
  int64_t bytes = 0;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<uint8_t> buffer(static_cast<size_t>(n));
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
    bytes = n;
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadTableBytesFresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The table file read and checked, rows ready to be read in place: what the
// loader does before it builds records.
void BM_OpenTableRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& path = SyntheticTextTable(rows);
  const int32_t rowSize = GamePlay::GetTableLayout(GamePlay::kTableText)->fileRowSize;
  for (auto _ : state) {
    GamePlay::ResTableFile file;
    int32_t count = 0;
    if (GamePlay::ResTableOpenRows(path.c_str(), rowSize, &file, &count) != 0 || count != rows) {
      state.SkipWithError("synthetic table did not open");
      return;
    }
    benchmark::DoNotOptimize(file.Row(count - 1));
  }
  state.SetBytesProcessed(state.iterations() * (int64_t{rows} * 260 + 140));
}
BENCHMARK(BM_OpenTableRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The table reader's loader on the same file: rows read, checked and turned
// into records in the slot (the previous load's records destroyed first).
void BM_LoadTextTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string& path = SyntheticTextTable(rows);
  const GamePlay::TableLayout* layout = GamePlay::GetTableLayout(GamePlay::kTableText);
  GamePlay::TableSlot slot;
  for (auto _ : state) {
    GamePlay::LoadTableRows(*layout, path, slot, 0);
    if (slot.count != rows) {
      state.SkipWithError("synthetic table did not load");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LoadTextTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Every table the reader has a loader for, as if all were authored: 1,000
// rows each (10,000 for the texts), every integer field set and every text
// field holding a 40-character text, loaded one after the other as
// LoadAllTables does.
void BM_LoadAllLayoutsSynthetic(benchmark::State& state) {
  static lbtest::TempDir dir;
  struct Table {
    const GamePlay::TableLayout* layout;
    std::string path;
    int rows;
  };
  static const std::vector<Table> tables = [] {
    std::vector<Table> out;
    for (int32_t t = 0; t < GamePlay::kTableCount; ++t) {
      const GamePlay::TableLayout* layout = GamePlay::GetTableLayout(t);
      if (!layout || !layout->HasLoader()) continue;
      const int rows = t == GamePlay::kTableText ? 10000 : 1000;
      lbtest::TableFile file;
      file.unit = layout->fileRowSize;
      file.name = layout->name;
      for (int i = 0; i < rows; ++i) {
        std::string r(static_cast<size_t>(layout->fileRowSize), '\0');
        for (size_t f = 0; f < layout->fieldCount; ++f) {
          const GamePlay::TableField& field = layout->fields[f];
          if (field.kind == GamePlay::TableFieldKind::kText) {
            const std::string text = "A forty character text of a table row...";
            r.replace(static_cast<size_t>(field.offset), std::min<size_t>(text.size(), field.width - 1),
                      text.substr(0, static_cast<size_t>(field.width - 1)));
          } else if (field.kind == GamePlay::TableFieldKind::kInt) {
            for (int32_t b = 0; b < field.width && b < 4; ++b) r[field.offset + b] = static_cast<char>(i >> (8 * b));
          }
        }
        if (layout->versionOffset >= 0) lbtest::PutI32(r, static_cast<size_t>(layout->versionOffset), 0);
        r.resize(static_cast<size_t>(layout->fileRowSize));
        file.rows.push_back(std::move(r));
      }
      out.push_back({layout, dir.Write(std::string(layout->name) + ".bin", file.Bytes()), rows});
    }
    return out;
  }();
  std::vector<GamePlay::TableSlot> slots(tables.size());
  int64_t rows = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < tables.size(); ++i) {
      GamePlay::LoadTableRows(*tables[i].layout, tables[i].path, slots[i], 0);
      if (slots[i].count != tables[i].rows) {
        state.SkipWithError(tables[i].layout->name);
        return;
      }
      rows += tables[i].rows;
    }
  }
  state.counters["tables"] = static_cast<double>(tables.size());
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_LoadAllLayoutsSynthetic)->Unit(benchmark::kMillisecond);

}  // namespace
