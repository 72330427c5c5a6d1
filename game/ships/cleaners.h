// Cleaner ships: the scouts and capital ships that hunt everyone; a scout's shield may deflect bullets. Not built
// yet: no cleaner is made, and a cleaner answers no hit and leaves nothing when destroyed.
#pragma once

#include <cstdint>

#include "game/ships/small_ship.h"

namespace game {

class cleanerScout : public smallShip {
public:
    using smallShip::smallShip;

    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    int32_t die(const Shooter& /*killer*/) override { return 0; }

    int32_t bouncyShields = 1;  // 1: its shield deflects bullets unharmed
};

class cleanerCapital : public cleanerScout {
public:
    using cleanerScout::cleanerScout;
};

}  // namespace game
