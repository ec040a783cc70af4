// The areas a guild belongs to (the area table), as the guild screens list
// them: table order, without row 0 (it stands for all areas), and without
// ids that cannot travel to the server as one byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

struct GuildArea {
  uint32_t id = 0;
  std::string name;  // UTF-8, as the table holds it
};

std::vector<GuildArea> ListGuildAreas();
// False, with `name` emptied, when the table has no usable row of that id.
bool FindGuildAreaName(uint32_t id, std::string& name);

}  // namespace GamePlay
