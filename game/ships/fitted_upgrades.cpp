// The player's fitted upgrades looked up by department.
#include <utility>

#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/text.h"

namespace game {

namespace {

// The first fitted name (in fitting order) whose definition is of that department, with the definition; a null
// definition when none is.
std::pair<std::string, std::shared_ptr<upgrade>> firstFittedOfDepartment(const std::string& department) {
    if (!yourShip) return {};
    const std::string wanted = platform::upper(department);
    for (const std::string& fitted : yourShip->upgrades)
        if (const auto definition = findUpgradeDefinition(fitted); definition && definition->department == wanted)
            return {fitted, definition};
    return {};
}

}  // namespace

std::shared_ptr<upgrade> getFittedUpgradeOfDepartment(const std::string& department) {
    return firstFittedOfDepartment(department).second;
}

std::string getFittedUpgradeNameOfDepartment(const std::string& department) {
    return firstFittedOfDepartment(department).first;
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
