// The player's money: recorded and unrecorded changes, the length of the money history and its save-game form,
// and what the hold is worth.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/base/player_readout.h"
#include "game/ui_kit/notifications.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/stations/goods.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Reasons matter as much as amounts here: every change moves the money and the readout, but a
// reason of "none", in any letter case, leaves no line in the history.
TEST(PlayerMoney, ReasonedChangesAreRecordedNewestFirstUpToNineteen) {
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    ship.money = 100;
    ship.changeMoney(0, "NONE");
    EXPECT_EQ(playerReadout.addOrSub, -1) << "no change counts as falling";
    ship.changeMoney(-30, "None");
    EXPECT_EQ(ship.money, 70);
    EXPECT_EQ(playerReadout.newMoneyValue2, 70);
    EXPECT_TRUE(ship.record.moneyHistory.empty()) << "\"none\" in any case is not recorded";

    // Each entry is the reason, a comma and the amount. The 25 changes add 25 x 26 / 2 = 325 to
    // the 70 left, while only the newest 19 entries stay: 25 down to 7. The six dropped entries
    // still count in the money.
    for (int i = 1; i <= 25; ++i) ship.changeMoney(i, "BOUNTY " + platform::intToText(i));
    EXPECT_EQ(playerReadout.addOrSub, 1);
    EXPECT_EQ(ship.money, 70 + 25 * 26 / 2);
    ASSERT_EQ(ship.record.moneyHistory.size(), 19u);
    EXPECT_EQ(ship.record.moneyHistory.front(), "BOUNTY 25,25");
    EXPECT_EQ(ship.record.moneyHistory.back(), "BOUNTY 7,7");
}

TEST(PlayerMoney, TheCreditHistoryUpgradeNotifiesARecordedChange) {
    notification::clearAllNotifications();
    // The notification is looked up by this image, so the image must exist before any change is
    // made. It is a shared global, hence the reset at the end.
    youInfoImage = std::make_shared<platform::Image>(4, 4, 1, 0);
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    ship.changeMoney(5, "SOLD");
    EXPECT_EQ(findActiveNotification(youInfoImage), nullptr);
    // The upgrade is stored in capitals and asked for in small letters: the lookup ignores case.
    ship.upgrades.push_back("CREDIT HISTORY");
    EXPECT_EQ(ship.hasUpgrade("credit history"), 1);
    // An unrecorded change stays silent even with the upgrade, so the notification found below can
    // only come from the last change.
    ship.changeMoney(5, "none");
    EXPECT_EQ(findActiveNotification(youInfoImage), nullptr);
    ship.changeMoney(5, "SOLD");
    const auto shown = findActiveNotification(youInfoImage);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->length, 2500);
    notification::clearAllNotifications();
    youInfoImage = nullptr;
}

class PlayerMoneyStream : public TempFolderTest {};

TEST_F(PlayerMoneyStream, TheHistoryRoundTripsNewestFirstAndADamagedStreamKeepsWhatWasWhole) {
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    for (int i = 1; i <= 3; ++i) ship.changeMoney(i * 100, "SOLD " + platform::intToText(i));
    {
        // The inner block closes the stream before the same file is opened for reading.
        auto out = platform::Stream::open("history", platform::OpenMode::Write);
        ship.record.saveMoneyHistoryToStream(*out);
    }
    const platform::TextList saved = ship.record.moneyHistory;
    // This entry is made after the save, so it tells a load that replaces the history from one
    // that adds to it.
    ship.changeMoney(5, "LATER");
    auto in = platform::Stream::open("history", platform::OpenMode::Read);
    ship.record.loadMoneyHistoryFromStream(*in);
    EXPECT_EQ(ship.record.moneyHistory, saved) << "the same entries in the same order, the later one gone";
    EXPECT_EQ(ship.record.moneyHistory.front(), "SOLD 3,300");

    // Cut inside the last entry: the whole entries before it are kept.
    const std::string bytes = get("history");
    // The history is written newest first, so the file ends with the oldest entry, "SOLD 1,100".
    // Losing three bytes spoils that one alone.
    put("cut", bytes.substr(0, bytes.size() - 3));
    auto damaged = platform::Stream::open("cut", platform::OpenMode::Read);
    ship.record.loadMoneyHistoryFromStream(*damaged);
    EXPECT_EQ(ship.record.moneyHistory, (platform::TextList{"SOLD 3,300", "SOLD 2,200"}));
}

TEST(PlayerCargoWorth, RatingsOfTheHoldsWorthAtBasePrices) {
    initGoods();
    const auto made = smallShip::New<playerControlled>();
    currentShips.remove(made);
    playerControlled& ship = *made;
    const int32_t titanium = getGoodIndex("titanium");  // base price 100
    ASSERT_EQ(goodBasePrice[titanium], 100);
    // At 100 a unit the holds are worth 0, 1000, 1500, 3000, 4000 and 6000.
    const std::pair<int32_t, const char*> cases[] = {
        {0, ""}, {10, ""}, {15, "low"}, {30, "medium"}, {40, "high"}, {60, "high"}};
    for (const auto& [units, rating] : cases) {
        ship.cargo[titanium] = units;
        EXPECT_EQ(ship.getCargoWorth(), rating) << units * 100 << " dollars";
    }
    const int32_t hydrogen = getGoodIndex("hydrogen fuel");
    ship.cargo[hydrogen] = 7;
    // The hold still has 60 titanium from the last case and 7 hydrogen, yet the sum takes one base
    // price of each.
    EXPECT_EQ(ship.getCargoExpense(), 100 + goodBasePrice[hydrogen]) << "each good carried counts once";
}

}  // namespace
}  // namespace game
