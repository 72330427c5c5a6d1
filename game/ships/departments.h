// The four departments of the player's ship, written once, in the order of the HUD's department boxes: the word
// they go by (any case where the game names one), the entry of systemStatus that holds the condition, the
// in-flight repair order, the draw of Rand(1, 4) that picks it for damage, the HUD's caption and the name of its
// repair chore.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/ships/player_ship.h"

namespace game {

// A department's condition when whole; damage takes it down towards 0.
inline constexpr int32_t kPerfectCondition = 100;

struct ShipDepartment {
    std::string_view word;
    size_t statusIndex;
    int32_t playerControlled::*repairOrder;
    int32_t hitDraw;
    std::string_view label;
    std::string_view repairTask;
};

inline constexpr std::array<ShipDepartment, 4> kShipDepartments = {{
    {"engines", 3, &playerControlled::repair_engines, 1, "ENGINES: ", "repair engines"},
    {"thrusters", 1, &playerControlled::repair_thrusters, 4, "THRUSTERS: ", "repair thrusters"},
    {"weapons", 4, &playerControlled::repair_weapons, 3, "WEAPONS: ", "repair weapons"},
    {"warp", 2, &playerControlled::repair_warp, 2, "SPLIT: ", "repair warp"},
}};

// The department of that lower-case word; null for any other.
inline const ShipDepartment* findShipDepartment(std::string_view lowerWord) {
    for (const ShipDepartment& d : kShipDepartments)
        if (d.word == lowerWord) return &d;
    return nullptr;
}

}  // namespace game
