// Explosions, lights and split gates. Not built yet: none are shown.
#pragma once

namespace game {

// An animated explosion at the galaxy point (x, y), played once.
class explosion {
public:
    static void create(float /*x*/, float /*y*/) {}
};

inline void updateAllHyperSpaceGates() {}
inline void updateAllExplosions() {}

}  // namespace game
