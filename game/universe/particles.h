// Particles. Not built yet: there are no particles to update, and the particles other parts create (comet
// fragments, damage smoke, the glows of blasts and ECM bursts) are not made.
#pragma once

#include <cstdint>
#include <memory>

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

// The expanding blast of an ECM burst at (x, y); an NPC's burst lives strength x 110 frames.
class ecmExplosion {
public:
    static void createAI(float /*x*/, float /*y*/, int32_t /*strength*/) {}
};

// The large glowing blast of a destroyed ship or missile at (x, y); withDebris 1 also throws debris, balls of
// fire and an explosion, and pushes the player's ship. Null while none is made.
class bigglow_explosion {
public:
    static std::shared_ptr<bigglow_explosion> Create(float /*x*/, float /*y*/, int32_t /*withDebris*/) {
        return nullptr;
    }

    float size = 0;  // drawing scale
};

// A dying ship's explosion animation at (x, y); it creates nothing.
class TExplosion {
public:
    static void Create(int32_t /*x*/, int32_t /*y*/) {}
};

}  // namespace game
