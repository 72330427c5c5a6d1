// The galaxy's regions: each faction's region name and colour, read wherever a region is named or coloured (the
// ticker colours a region's name, the maps and the station screens name a system's region). The factions loader
// fills the table; until then every entry is empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// Indexed by a system's factionID, 1 to 5; element 0 stays empty (0).
inline constexpr int32_t kFirstRegion = 1, kLastRegion = 5;
extern std::array<std::string, kLastRegion + 1> regionNames;
extern std::array<int32_t, kLastRegion + 1> regionColours;  // 0xRRGGBB

// The region name of a faction; empty for a number outside the table.
const std::string& regionNameOf(int32_t factionID);

// Fills regionNames and regionColours from the built-in table of the five regions.
void fillRegionTable();

}  // namespace game
