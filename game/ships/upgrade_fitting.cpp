// Giving upgrades to the player's ship and taking them off again, by name.
#include <algorithm>

#include "game/frontend/timed_texts.h"
#include "game/shell/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/text.h"

namespace game {

namespace {
constexpr int32_t kUpgradeSpace = 32;  // the cargo entry of the space upgrades take
}  // namespace

void givePlayerUpgrade(const std::string& upgradeName, int32_t /*free*/) {
    const auto definition = findUpgradeDefinition(upgradeName);
    if (!yourShip || !definition) return;
    yourShip->cargo[kUpgradeSpace] += definition->cargoSpaceTaken;
    yourShip->upgrades.push_back(definition->name);
}

void removeUpgradeFromPlayer(const std::string& upgradeName) {
    if (!yourShip || yourShip->upgrades.empty()) return;
    auto& fitted = yourShip->upgrades;
    const auto found = std::find_if(fitted.begin(), fitted.end(),
                                    [&](const std::string& name) { return equalsIgnoreCase(name, upgradeName); });
    if (found == fitted.end()) return;
    const auto definition = findUpgradeDefinition(*found);
    if (!definition) {
        postInformation(*found + " does not exist. check removeUpgrade(" + upgradeName + ") function", 1, 0);
        return;
    }
    yourShip->cargo[kUpgradeSpace] -= definition->cargoSpaceTaken;
    fitted.erase(found);
}

int32_t playerControlled::clearUpgrades() {
    upgrades.clear();
    cargo[kUpgradeSpace] = 0;
    return 0;
}

}  // namespace game
