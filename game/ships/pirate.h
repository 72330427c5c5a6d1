// Pirates: made on a kind that pirates may fly, with a registration, a skill level, a security value and a
// bounty; reSetup makes a tougher one. Their plans, raids, pleas, their answer to hits and what their death
// brings (the bounty, the wanted list) are not built yet: a pirate gets no orders and stays where it is placed.
#pragma once

#include <cstdint>

#include "game/ships/small_ship.h"

namespace game {

class pirate : public smallShip {
public:
    using smallShip::smallShip;

    // A pirate kind, a registration, a random skill level 1 to 5 (faction 5), its security values and bounty.
    int32_t setup() override;
    // Skill `level` with its bounty, shield and hull; a weapon of that grade; missiles when a 1-in-3 draw hits
    // or the level is 3 or more.
    virtual int32_t reSetup(int32_t level);
    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    int32_t die(const Shooter& /*killer*/) override { return 0; }

    int32_t bounty = 0;
    float securityAdd = 0;
    int32_t leader = 0, plead_already = 0, lastHitSomething = 0;
    int32_t partOfBounty = 0;  // 1 for a pirate made by a mission script
};

}  // namespace game
