// Buoys: navigation beacons the player drops in space, bodies of the universe. Not built yet: dropping one
// (create makes none), its light, beacon sound and battery.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/body.h"

namespace game {

class smallShip;
class system;

class buoy : public body {
public:
    // Drops a buoy at (x, y) for `ship` with a battery of `life` galactic seconds; null while not built.
    static std::shared_ptr<buoy> create(const std::shared_ptr<smallShip>& /*ship*/, int32_t /*x*/, int32_t /*y*/,
                                        int32_t /*life*/) {
        return nullptr;
    }

    std::string start;         // galactic time of the drop
    int32_t maxLife = -1;      // battery life in galactic seconds; -1 never runs down
    std::weak_ptr<system> s;   // the nearest star system (the universe owns it)
    std::weak_ptr<smallShip> droppedBy;  // the ship that dropped it
};

}  // namespace game
