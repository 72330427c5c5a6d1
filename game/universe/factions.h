// Factions and regions: the five regions' names and colours, the region labels of the galaxy map (drawn by
// body.cpp), and the factions file that assigns each system its faction.
//
// File layout: one CR LF text line per system, "name=number"; an int32 (little-endian) label count N; N records
// of a text line (the label) followed by int32 x and int32 y in map pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

class Tuniverse;

// Indexed by a system's factionID; element 0 stays empty (0).
extern std::array<std::string, 6> regionNames;
// The region name of a faction; empty for a number outside the table.
const std::string& regionNameOf(int32_t factionID);
extern std::array<int32_t, 6> regionColours;

// A region name drawn on the galaxy map.
class regionLabel {
public:
    // Eases the alpha toward a2, then the upper-cased text with a shadow, centred on x.
    void Draw();

    std::string txt;
    int32_t x = 0, y = 0;
    float a = 0, a2 = 0;
};

// Fills the region tables and reads the factions file into the universe's systems and region labels. A missing
// file throws GalaxyError; a file cut short gives what was read whole before its end (a label cut short is
// dropped), and nothing is read past the end of the data.
void loadFactions(Tuniverse& u, const std::string& path);
// Writes the file from the universe's systems and region labels; false when it could not be written.
bool saveFactions(const Tuniverse& u, const std::string& path);

}  // namespace game
