// Any bytes as a data table file, through the head check and the loader of
// the table the head names (else one chosen by the last byte); a loaded
// table's keys must be readable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/table_reader.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lb::SetLogMuted(true);
  static const std::string path = "/tmp/lanebeat_fuzz_table_" + std::to_string(getpid()) + ".bin";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);  // data is null for the empty input
  std::fclose(f);
  int32_t table = size > 0 ? data[size - 1] % GamePlay::kTableCount : 0;
  if (size >= 132) {
    const std::string name(reinterpret_cast<const char*>(data) + 16, strnlen(reinterpret_cast<const char*>(data) + 16, 116));
    for (int32_t i = 0; i < GamePlay::kTableCount; ++i)
      if (name == GamePlay::GetTableLayout(i)->name && GamePlay::GetTableLayout(i)->HasLoader()) table = i;
  }
  const GamePlay::TableLayout* layout = GamePlay::GetTableLayout(table);
  if (layout->HasLoader()) {
    GamePlay::TableSlot slot;
    GamePlay::LoadTableRows(*layout, path, slot, 10110003);
    volatile uint32_t sink = 0;
    for (int32_t i = 0; i < slot.count; ++i) sink = sink + layout->key(slot.Record(i));
  }
  std::remove(path.c_str());
  return 0;
}
