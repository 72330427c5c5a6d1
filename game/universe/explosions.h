// Explosions, lights and split gates. Not built yet: none are shown, and nothing opens a split gate; a gate
// holds what the HUD marks it with.
#pragma once

#include <string>

namespace game {

// The split gate that opens where a ship enters its split drive.
class hyperSpaceGate {
public:
    float x = 0, y = 0;
    std::string s;  // the name of the ship that opened it
};

inline void updateAllHyperSpaceGates() {}
inline void updateAllExplosions() {}

}  // namespace game
