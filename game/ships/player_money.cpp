// The player's money: changes with the reason they are recorded under, and the fitted-upgrade tests.
#include <algorithm>

#include "game/frontend/notifications.h"
#include "game/shell/resources.h"
#include "game/shell/text_helpers.h"
#include "game/ships/player_ship.h"

namespace game {

namespace {
constexpr size_t kMoneyHistoryLength = 19;
}  // namespace

void playerControlled::changeMoney(int32_t amount, const std::string& reason) {
    addOrSub = amount > 0 ? 1 : -1;
    newMoneyValue2 = static_cast<float>(money) + static_cast<float>(amount);
    money += amount;
    if (equalsIgnoreCase(reason, "none")) return;
    moneyHistory.insert(moneyHistory.begin(), reason + "," + platform::intToText(amount));
    if (hasUpgrade("credit history")) notifyImage(youInfoImage, 2500);
    if (moneyHistory.size() > kMoneyHistoryLength) moneyHistory.resize(kMoneyHistoryLength);
}

int32_t playerControlled::hasUpgrade(const std::string& upgradeName) const {
    return platform::contains(upgrades, platform::upper(upgradeName)) ? 1 : 0;
}

int32_t playerControlled::countUpgradesOwned(const std::string& upgradeName) const {
    return static_cast<int32_t>(std::count(upgrades.begin(), upgrades.end(), platform::upper(upgradeName)));
}

}  // namespace game
