// Factions and regions: the region labels of the galaxy map, and the factions file that assigns each system its
// faction (the regions' names and colours are the table of game/base/regions.h).
//
// File layout: one CR LF text line per system, "name=number"; an int32 (little-endian) label count N; N records
// of a text line (the label) followed by int32 x and int32 y in map pixels.
#pragma once

#include <cstdint>
#include <string>

#include "game/base/regions.h"

namespace game {

class Tuniverse;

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
