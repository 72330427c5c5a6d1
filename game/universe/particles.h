// Particles. Not built yet: there are no particles to update, and the particles other parts create (comet
// fragments, damage smoke) are not made.
#pragma once

#include <cstdint>

namespace game {

inline void updateAllParticles() {}

// A fragment breaking off a comet at (x, y) with a velocity.
class cometFragments {
public:
    static void create1(int32_t /*x*/, int32_t /*y*/, float /*vx*/, float /*vy*/) {}
};

// A flame at (x, y); with `smoke` 1 the smoke of a damaged ship.
class TParticle_Flame {
public:
    static void Create(int32_t /*x*/, int32_t /*y*/, int32_t /*smoke*/) {}
};

}  // namespace game
