// The base class of every ship in space. It holds what star-system generation and trading need so far: identity,
// position, heading, the owning system, the per-ship seed text drawn at construction, the cargo hold and money.
// Flight, orders, combat and crew are not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/hud_target.h"
#include "game/shell/ship_lists.h"
#include "platform/image.h"

namespace game {

class station;
class system;
class tractorBeam;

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

    // ---- What the HUD reads and asks of every ship. Threats, hails, orders and the split drive are not built
    // yet: no ship is a threat, answers a hail, has orders or splits ----

    // 1 when `other` threatens this ship.
    virtual int32_t isThreat(const std::shared_ptr<smallShip>& /*other*/, int32_t /*mode*/) { return 0; }
    // Answers a hail of `other` (stations start their permission dialogue).
    virtual int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) { return 0; }
    // Drops every order.
    virtual int32_t clearAllTasks() { return 0; }
    // Leaves the split drive.
    virtual int32_t warpOFF() { return 0; }

    platform::ImagePtr image;       // five roll frames; frame 2 is the plain ship
    HudTarget target;               // current target: a ship, or for the player any object in space
    std::shared_ptr<smallShip> combatTarget;
    std::shared_ptr<station> nearestStation;
    int32_t distanceToPlayer = 0;   // written by the ship's HUD marker
    float securityRating = 1.0f;
    std::shared_ptr<tractorBeam> tractor;  // the ship's tractor beam while one is active
    int32_t warpBuildUpTime = 0, warpBuildUpStart = 0;  // the split drive's build-up: its length and start
    std::string crew_captain, crew_navigator, crew_engineer, crew_tactical, crew_pilot;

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
