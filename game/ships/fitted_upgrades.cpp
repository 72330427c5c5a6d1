// The player's fitted upgrades looked up by department.
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/text.h"

namespace game {

std::shared_ptr<upgrade> getFittedUpgradeOfDepartment(const std::string& department) {
    if (!yourShip) return nullptr;
    const std::string wanted = platform::upper(department);
    for (const std::string& fitted : yourShip->upgrades)
        if (const auto definition = findUpgradeDefinition(fitted); definition && definition->department == wanted)
            return definition;
    return nullptr;
}

int32_t playerControlled::countUpgradesOwnedOfDept(const std::string& department) const {
    const std::string wanted = platform::upper(department);
    int32_t count = 0;
    for (const std::string& fitted : upgrades)
        if (const auto definition = findUpgradeDefinition(fitted); definition && definition->department == wanted)
            ++count;
    return count;
}

}  // namespace game
