// Fitting upgrades to the player's ship and taking them off again: the checks and the price of fitting, the
// fitting effects and their reversal, and the per-frame effects of what is fitted.
#include <algorithm>
#include <cmath>

#include "game/ships/recon_photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/universe/random_pick.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr const char* kCargoExpander = "CARGO EXPANDER";
constexpr const char* kShieldRecharger = "SHIELD RECHARGER";
constexpr float kRechargePerValue = 0.001f;

std::string number(int32_t n) { return platform::intToText(n); }

}  // namespace

// The refusals all return before anything changes, so a refused fitting leaves the money, the hold
// and the fitted list as they were.
void upgrade::givePlayer(int32_t free, int32_t ignoreSpace) {
    if (!yourShip) return;
    playerControlled& ship = *yourShip;
    if (once != 0 && ship.hasUpgrade(name) != 0) {
        postInformation("You already have that upgrade.", 1, 0);
        return;
    }
    // Only this upgrade's own list is read, not the lists of the fitted ones, so two departments
    // exclude each other in either order of fitting only when each names the other.
    for (const std::string& department : incompat) {
        if (!getFittedUpgradeOfDepartment(department)) continue;
        postInformation("The " + name + " upgrade is incompatible with other " + department + " upgrades.", 1, 0);
        return;
    }
    // Exactly enough space is accepted: with 10 tonnes needed, 10 free passes and 9 does not. The
    // money check below treats an exact sum the same way.
    if (ship.getCargoFree() < cargoSpaceTaken && ignoreSpace == 0) {
        postInformation("The " + name + " upgrade requires " + number(cargoSpaceTaken) +
                            " tonnes of cargo space to be fitted.",
                        1, 0);
        return;
    }
    if (ship.money < cost && free == 0) {
        postInformation("The " + name + " upgrade costs $" + number(cost) + " and you only have $" + number(ship.money),
                        1, 0);
        return;
    }
    if (free == 0) ship.changeMoney(-cost, "UPGRADE BOUGHT: " + name);
    ship.cargo[kUpgradeSpace] += cargoSpaceTaken;
    initUpgrade(0);
    ship.upgrades.push_back(platform::upper(name));
    if (free == 0)
        postInformation(name + " has been fitted to your ship taking up " + number(cargoSpaceTaken) +
                            " tonnes of cargo and costing $" + number(cost),
                        0, 0);
}

void upgrade::initUpgrade(int32_t removing) {
    if (!yourShip) return;
    playerControlled& ship = *yourShip;
    if (department == kCargoExpander) {
        // Worked out from the initial size, not the current one, so removal takes off what fitting
        // added even if other expanders came in between. An initial size of 25 with value 0.5
        // gives 12.5, floored to 12.
        const float room = std::floor(static_cast<float>(ship.initialCargoSize) * value);
        ship.actualCargoSize += removing == 0 ? room : -room;
    }
    const std::string lowerName = platform::lower(name);
    if (lowerName == "credit history") ship.record.moneyHistory.clear();
    if (removing != 0 && lowerName == "recon camera") clearAllPhotos();
}

void upgrade::updateSelf() {
    if (!yourShip || department != kShieldRecharger) return;
    // The amount is per call and not scaled by elapsed time. With value 100 a shield of 99.95
    // rises to about 100.05 and then stays there.
    if (yourShip->shield < 100) yourShip->shield += kRechargePerValue * value;
}

void givePlayerUpgrade(const std::string& upgradeName, int32_t free) {
    const auto definition = findUpgradeDefinition(upgradeName);
    if (!yourShip || !definition) return;
    definition->givePlayer(free, 0);
}

void removeUpgradeFromPlayer(const std::string& upgradeName) {
    if (!yourShip || yourShip->upgrades.empty()) return;
    auto& fitted = yourShip->upgrades;
    const auto found = std::find_if(fitted.begin(), fitted.end(),
                                    [&](const std::string& name) { return equalsIgnoreCase(name, upgradeName); });
    if (found == fitted.end()) return;
    // The definition is fetched before the erase below, which invalidates `found`. When there is
    // none, the name stays in the list, since the space to give back is unknown.
    const auto definition = findUpgradeDefinition(*found);
    if (!definition) {
        postInformation(*found + " does not exist. check removeUpgrade(" + upgradeName + ") function", 1, 0);
        return;
    }
    yourShip->cargo[kUpgradeSpace] -= definition->cargoSpaceTaken;
    fitted.erase(found);
    definition->initUpgrade(1);
}

void updateFittedUpgrades() {
    if (!yourShip) return;
    // Runs once per list entry, so an upgrade fitted twice has its effect twice in a frame.
    for (const std::string& fitted : yourShip->upgrades)
        if (const auto definition = findUpgradeDefinition(fitted)) definition->updateSelf();
}

std::shared_ptr<upgrade> getRandomUnfittedUpgrade() {
    return pickRandomWhere(upgradeList, [](const upgrade& u) {
        return u.avail != 0 && !(yourShip && yourShip->hasUpgrade(u.name) != 0);
    });
}

// Empties the list and its cargo entry together without looking up a definition; initUpgrade(1) is
// not run here, unlike in removeUpgradeFromPlayer.
int32_t playerControlled::clearUpgrades() {
    upgrades.clear();
    cargo[kUpgradeSpace] = 0;
    return 0;
}

}  // namespace game
