// Explosions, lights and split gates. Not built yet: none are shown, and the gates ships open are not made; a
// gate holds what the HUD marks it with.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The split gate that opens where a ship enters its split drive.
class hyperSpaceGate {
public:
    float x = 0, y = 0;
    std::string s;  // the name of the ship that opened it
};

// Opens a split gate at (x, y) for the ship of that name ("NONE" for a ship the player does not follow).
inline void openHyperSpaceGate(int32_t /*x*/, int32_t /*y*/, const std::string& /*shipName*/) {}

inline void updateAllHyperSpaceGates() {}
inline void updateAllExplosions() {}

}  // namespace game
