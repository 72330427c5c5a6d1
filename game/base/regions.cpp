// The region table.
#include "game/base/regions.h"

namespace game {

// A constant table is copied into two arrays that share the faction number as index, and name
// lookups read the copy.
std::array<std::string, kLastRegion + 1> regionNames;
std::array<int32_t, kLastRegion + 1> regionColours{};

namespace {

struct RegionRow {
    const char* name;
    // Red, green and blue from the high byte down: 255 << 16 | 255 << 8 gives 0xFFFF00, yellow.
    int32_t colour;
};

// The regions by factionID; row 0 is no region.
constexpr RegionRow kRegionTable[kLastRegion + 1] = {
    {"", 0},
    {"SHOU DE", 255 << 16},
    {"JIA KUN", 255 << 8},
    {"TAOIST", 255},
    {"COLONIAL", 255 << 16 | 255 << 8},
    {"PIRATE/OUTER", 255 << 8 | 255},
};

}  // namespace

const std::string& regionNameOf(int32_t factionID) {
    // Static, so the reference returned for a number outside the table outlives the call.
    static const std::string none;
    return factionID >= 0 && factionID < static_cast<int32_t>(regionNames.size())
               ? regionNames[static_cast<std::size_t>(factionID)]
               : none;
}

void fillRegionTable() {
    for (std::size_t i = 0; i < regionNames.size(); ++i) {
        regionNames[i] = kRegionTable[i].name;
        regionColours[i] = kRegionTable[i].colour;
    }
}

}  // namespace game
