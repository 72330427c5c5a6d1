// The player's money: recorded and unrecorded changes and the length of the money history.
#include <gtest/gtest.h>

#include "game/frontend/notifications.h"
#include "game/shell/resources.h"
#include "game/ships/player_ship.h"
#include "platform/text.h"

namespace game {
namespace {

TEST(PlayerMoney, ReasonedChangesAreRecordedNewestFirstUpToNineteen) {
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    ship.money = 100;
    ship.changeMoney(0, "NONE");
    EXPECT_EQ(ship.addOrSub, -1) << "no change counts as falling";
    ship.changeMoney(-30, "None");
    EXPECT_EQ(ship.money, 70);
    EXPECT_EQ(ship.newMoneyValue2, 70);
    EXPECT_TRUE(ship.moneyHistory.empty()) << "\"none\" in any case is not recorded";

    for (int i = 1; i <= 25; ++i) ship.changeMoney(i, "BOUNTY " + platform::intToText(i));
    EXPECT_EQ(ship.addOrSub, 1);
    EXPECT_EQ(ship.money, 70 + 25 * 26 / 2);
    ASSERT_EQ(ship.moneyHistory.size(), 19u);
    EXPECT_EQ(ship.moneyHistory.front(), "BOUNTY 25,25");
    EXPECT_EQ(ship.moneyHistory.back(), "BOUNTY 7,7");
}

TEST(PlayerMoney, TheCreditHistoryUpgradeNotifiesARecordedChange) {
    notification::clearAllNotifications();
    youInfoImage = std::make_shared<platform::Image>(4, 4, 1, 0);
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    ship.changeMoney(5, "SOLD");
    EXPECT_EQ(findActiveNotification(youInfoImage), nullptr);
    ship.upgrades.push_back("CREDIT HISTORY");
    EXPECT_EQ(ship.hasUpgrade("credit history"), 1);
    ship.changeMoney(5, "none");
    EXPECT_EQ(findActiveNotification(youInfoImage), nullptr);
    ship.changeMoney(5, "SOLD");
    const auto shown = findActiveNotification(youInfoImage);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->length, 2500);
    notification::clearAllNotifications();
    youInfoImage = nullptr;
}

}  // namespace
}  // namespace game
