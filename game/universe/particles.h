// Particles. Not built yet: there are no particles to update.
#pragma once

#include <cstdint>

namespace game {

inline void updateAllParticles() {}

// A fragment breaking off a comet at (x, y) with a velocity; no particles are created yet.
class cometFragments {
public:
    static void create1(int32_t /*x*/, int32_t /*y*/, float /*vx*/, float /*vy*/) {}
};

}  // namespace game
