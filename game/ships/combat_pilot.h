// The combat pilot (`AIModule`) that a fighting ship carries in its AI field. Attaching one records the ship,
// its skill and the kind of fighter; its combat modes, aiming, firing and afterburner are not built yet, so a
// ship with a pilot does not fight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/small_ship.h"

namespace game {

class AIModule {
public:
    // A new pilot of that skill and kind ("pirate", "cargo", "police" or "cleaner") attached to the ship.
    static std::shared_ptr<AIModule> createAndAttachAIModule(const std::shared_ptr<smallShip>& ship, int32_t skill,
                                                             const std::string& kind) {
        auto pilot = std::make_shared<AIModule>();
        pilot->skill = skill;
        pilot->shipKind = kind;
        pilot->ship = ship;
        if (ship) ship->AI = pilot;
        return pilot;
    }

    // One step of fighting.
    int32_t update() { return 0; }

    int32_t skill = 0;
    std::string shipKind;
    std::weak_ptr<smallShip> ship;  // the ship owns its pilot
};

}  // namespace game
