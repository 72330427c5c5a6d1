// The base class of every ship in space. It holds what star-system generation needs so far: identity, position,
// heading, the owning system and the per-ship seed text drawn at construction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/ship_lists.h"

namespace game {

class system;

class smallShip {
public:
    // Draws the ship's seed text (randomSeedText), so constructing a ship advances the generator.
    smallShip();
    virtual ~smallShip() = default;

    // Creates a ship of class T and appends it to currentShips, as every constructed ship does.
    template <class T>
    static std::shared_ptr<T> New() {
        auto ship = std::make_shared<T>();
        currentShips.add(ship);
        return ship;
    }

    // Stores the drawing scale.
    void setSize(float s) { size = s; }

    std::string name;
    double x = 0, y = 0;
    float angle = 0;
    std::string imageFileName;
    float size = 1.0f;
    std::weak_ptr<system> sys;  // the system the ship is in (the universe owns it); empty when none
    int32_t active = 0;
    int32_t docked = 1;
    float shield = 0, hull = 0;
    int32_t skill_level = 1;
    int32_t faction = 0;
    std::string randomSeed;
    int32_t updatesPerCycle = 0;  // updates performed since the frame loop last reset it
};

}  // namespace game
