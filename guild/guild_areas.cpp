#include "guild/guild_areas.h"

#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

constexpr int32_t kLargestAreaId = 255;

// The table's key width is one byte, so a lookup by key would find a row
// by its low byte: the rows are compared whole instead.
template <class Fn>
void ForEachArea(bool report, Fn&& fn) {
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return;
  const int32_t count = tables->Count<AreaRow>();
  for (int32_t i = 0; i < count; ++i) {
    const AreaRow* row = tables->Row<AreaRow>(i);
    if (row == nullptr || row->areaId == 0) continue;
    if (row->areaId < 0 || row->areaId > kLargestAreaId) {
      if (report) LB_LOG("GuildAreas...area %d cannot be sent as one byte; left out", row->areaId);
      continue;
    }
    if (!fn(GuildArea{static_cast<uint32_t>(row->areaId), row->t2.str()})) return;
  }
}

}  // namespace

std::vector<GuildArea> ListGuildAreas() {
  std::vector<GuildArea> out;
  ForEachArea(true, [&out](GuildArea area) {
    out.push_back(std::move(area));
    return true;
  });
  return out;
}

std::vector<GuildArea> ListRankAreas() {
  std::vector<GuildArea> out{GuildArea{kAllAreasId, AllAreasName()}};
  for (GuildArea& area : ListGuildAreas()) out.push_back(std::move(area));
  return out;
}

bool FindGuildAreaName(uint32_t id, std::string& name) {
  name.clear();
  bool found = false;
  ForEachArea(false, [&](GuildArea area) {
    if (area.id != id) return true;
    name = std::move(area.name);
    found = true;
    return false;
  });
  return found;
}

}  // namespace GamePlay
