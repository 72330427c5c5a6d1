// Asteroid belts: fixed places of the galaxy, created with the star systems, each attached to its nearest system;
// and the asteroids that fly in them. The asteroids themselves are not built yet: no asteroid is made, moved or
// drawn, and an asteroid only holds what the HUD shows of it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class system;

class asteroidPosition {
public:
    // Creates a belt at (x, y), finds its nearest system and appends it to asteroidBelts.
    static void Create(int32_t x, int32_t y, int32_t radius, int32_t number, int32_t innerRadius);

    // The special asteroid a mining ship works on: made at (x, y) for the good `index` with its rotation `o`,
    // flag `k` and scale `p1`, and removed again. Not built yet: no special asteroid is made.
    void makeSpecialAsteroidHere(int32_t /*x*/, int32_t /*y*/, int32_t /*index*/, float /*o*/, int32_t /*k*/,
                                 float /*p1*/) {}
    void removeSpecialAsteroidHere(int32_t /*x*/, int32_t /*y*/, int32_t /*index*/) {}

    float x = 0, y = 0;
    int32_t number = 0;
    int32_t radius = 0;
    int32_t innerRadius = 0;
    int32_t beenGenerated = 0;
    std::weak_ptr<system> closestSystem;  // the universe owns it; empty when none
    int32_t index = 0;
    float angle = 0;

    // Empties the game-wide list of special asteroids that mining carriers leave at belts; none are made yet.
    static void clearSpecialAsteroids() {}
};

// A single asteroid of a belt.
class TAsteroid {
public:
    float x = 0, y = 0;
    float size = 1;
    int32_t visible = 0;
    int32_t mass = 0;      // tonnes
    int32_t oreIndex = 0;  // the good it yields
    platform::ImagePtr image;
    int32_t frame = 0;
    float rotangel = 0;  // degrees
};

// Every belt of the galaxy, in creation order.
extern platform::ObjectList<asteroidPosition> asteroidBelts;

// The good index of a random ore: a common roll (rare 0) gives "Ore" four times in five, a rare roll never.
int32_t getRandomOreName(int32_t rare);

// The system of the universe nearest to the point (first of equals wins); null when there are no systems.
std::shared_ptr<system> getClosestSystemToPoint(int32_t x, int32_t y);

// The per-frame update and drawing of the asteroids of the player's system. Not built yet: no asteroids fly.
inline void updateAndDrawAsteroids() {}
// The pool of reusable asteroids; start-up fills none yet.
inline void createAsteroidPool(int32_t /*count*/) {}

}  // namespace game
