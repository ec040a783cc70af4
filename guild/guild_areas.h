// The areas a guild belongs to (the area table), as the guild screens list
// them: table order, without row 0 (it stands for all areas), and without
// ids that cannot travel to the server as one byte. The rank screens head
// their lists with an entry of their own for all areas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/captions.h"

namespace GamePlay {

struct GuildArea {
  uint32_t id = 0;
  std::string name;  // UTF-8, as the table holds it
};

// Area 0 of the rank screens: every area at once.
inline constexpr uint32_t kAllAreasId = 0;
// Its name, in the system's language.
inline const std::string& AllAreasName() { return lb::CaptionText(lb::Caption::kAllAreas); }

std::vector<GuildArea> ListGuildAreas();
// The rank screens' list: the all-areas entry first, then ListGuildAreas.
std::vector<GuildArea> ListRankAreas();
// False, with `name` emptied, when the table has no usable row of that id.
bool FindGuildAreaName(uint32_t id, std::string& name);

}  // namespace GamePlay
