// Cargo carriers: the civilian traders of a star system. They are made with a registration, a skill level and
// perhaps missiles, and visit a station of their system before they split to another. Their other plans
// (planet hops, mining, hunting cleaners), threat scan, their answer to hits (with their distress calls), the
// crimes their death adds and extra cargo are not built yet: a station visit is a carrier's only plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class cargoCarrier : public smallShip {
public:
    using smallShip::smallShip;

    // A registration, a random skill level 1 to 4 (with its shield, hull and money), faction -1, and with a
    // chance of 1 in 2 between 1 and maxMissiles missiles.
    int32_t setup() override;
    // Counts the distress-call pause down, then the ship's update.
    std::string update() override;
    // Plans a station visit (clearing the queue first when `clearFirst`); nothing when the system has no
    // station. The other arguments are not read.
    int32_t decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                           const std::string& forced) override;
    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    int32_t die(const Shooter& /*killer*/) override { return 0; }

    int32_t sentDistress = 0;  // steps before the next distress call may be sent; counts down to -1
    int32_t onHelpMission = 0, fightDecisionMade = 0;
};

}  // namespace game
