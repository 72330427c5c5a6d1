// The player's money: changes with the reason they are recorded under, the worth of the hold, and the
// fitted-upgrade tests the money code consults.
#include <algorithm>

#include "game/ui_kit/notifications.h"
#include "game/base/resources.h"
#include "game/base/player_readout.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/base/goods_table.h"

namespace game {

namespace {

// What the goods in the hold are worth at base prices.
int64_t holdWorth(const playerControlled& ship) {
    int64_t worth = 0;
    for (int32_t good = 0; good < kGoodCount; ++good)
        worth += static_cast<int64_t>(ship.cargo[good]) * goodBasePrice[good];
    return worth;
}

}  // namespace

void playerControlled::changeMoney(int32_t amount, const std::string& reason) {
    playerReadout.addOrSub = amount > 0 ? 1 : -1;
    playerReadout.newMoneyValue2 = static_cast<float>(money) + static_cast<float>(amount);
    // Money stays within what the purse holds however large the amounts a script or a save hands in.
    money = static_cast<int32_t>(std::clamp<int64_t>(int64_t{money} + amount, INT32_MIN, INT32_MAX));
    if (equalsIgnoreCase(reason, "none")) return;
    record.noteMoneyChange(reason, amount);
    if (hasUpgrade("credit history")) notifyImage(youInfoImage, 2500);
}

std::string playerControlled::getCargoWorth() const {
    const int64_t worth = holdWorth(*this);
    if (worth > 5000) return "high";
    const double f = static_cast<double>(worth) * 0.0002;
    if (f > 0.7) return "high";
    if (f > 0.4) return "medium";
    if (f > 0.2) return "low";
    return "";
}

int32_t playerControlled::getCargoExpense() const {
    int32_t expense = 0;
    for (int32_t good = 0; good < kGoodCount; ++good)
        if (cargo[good] > 0) expense += goodBasePrice[good];
    return expense;
}

int32_t playerControlled::hasUpgrade(const std::string& upgradeName) const {
    return platform::contains(upgrades, platform::upper(upgradeName)) ? 1 : 0;
}

int32_t playerControlled::countUpgradesOwned(const std::string& upgradeName) const {
    return static_cast<int32_t>(std::count(upgrades.begin(), upgrades.end(), platform::upper(upgradeName)));
}

}  // namespace game
