// The base class of every ship in space. It holds what star-system generation and trading need so far: identity,
// position, heading, the owning system, the per-ship seed text drawn at construction, the cargo hold and money.
// Flight, orders, combat and crew are not built yet.
#pragma once

#include <array>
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

    // Free tonnes of the hold: the usable capacity less the goods and the upgrades carried (ship_cargo.cpp).
    virtual int32_t getCargoFree() const;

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
    // Tonnes carried per good index 0..31; entry 32 holds the tonnes fitted upgrades take up, 33 is not used.
    std::array<int32_t, 34> cargo{};
    int32_t cargoSize = 100;    // capacity of the ship kind
    float actualCargoSize = 0;  // usable capacity
    int32_t money = 0;
    int32_t updatesPerCycle = 0;  // updates performed since the frame loop last reset it
};

}  // namespace game
