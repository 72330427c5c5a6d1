// A ship's hold: the free room with goods and upgrades aboard, the hold a new ship starts with, and goods thrown
// overboard by the player (fined near a station) and by other ships (heard, announced, sometimes an upgrade);
// and a hiring at the going wage, which generates the person.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui_kit/timed_texts.h"
#include "game/ships/upgrades.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "platform/random.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Tests what a smallShip's hold contains by calling its cargo methods and reading back the cargo
// array, the ticker messages and the random generator's state. The fixture sets up the goods table
// before looking up two indices in it, and the tests use those to address slots of the hold. Two
// tests seed the generator and repeat a random call thousands of times, so they check a rate
// within a tolerance as well as each single result. The player's person and the upgrade list are
// globals, emptied before the base fixture tears down the world.
class ShipCargo : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        initGoods();
        titanium_ = getGoodIndex("titanium");
        hydrogen_ = getGoodIndex("hydrogen fuel");
    }
    void TearDown() override {
        you.reset();
        upgradeList.clear();
        ShipTest::TearDown();
    }

    int32_t titanium_ = 0, hydrogen_ = 0;
};

TEST_F(ShipCargo, HiringAtTheGoingWageGeneratesThePersonAndSoReseedsTheGenerator) {
    const auto ship = smallShip::New<smallShip>();
    platform::seedRandom(777);
    const int32_t untouched = platform::randomState();
    ship->addCrewmember("Ann Ortega", "pilot", 40);
    EXPECT_EQ(platform::randomState(), untouched) << "a given wage generates no one";
    // A wage of -1 stands for the going wage. The first hiring drew nothing, so this one still
    // starts from the state seed 777 gives, and its end state can be compared with a bare
    // createPerson call after the same seed.
    ship->addCrewmember("Ann Ortega", "pilot", -1);
    const int32_t afterHiring = platform::randomState();
    platform::seedRandom(777);
    createPerson("Ann Ortega", "pilot", 0, 0, 0);
    EXPECT_EQ(afterHiring, platform::randomState()) << "the draws go on from the generated person";
    EXPECT_EQ(ship->crew_pilot, "Ann Ortega");
}

TEST_F(ShipCargo, TheFreeRoomCountsGoodsAndUpgradesAndAStationHasNone) {
    const auto ship = smallShip::New<smallShip>();
    ship->actualCargoSize = 100;
    ship->cargo[static_cast<size_t>(titanium_)] = 20;
    // Slot 32 is the room taken by upgrades, not a good. Free room is 100 - 20 - 10 = 70, and 100
    // - 10 = 90 once the goods are cleared.
    ship->cargo[32] = 10;
    EXPECT_EQ(ship->getCargoFree(), 70);
    ship->clearCargo();
    EXPECT_EQ(ship->getCargoFree(), 90) << "clearing the goods leaves the upgrades' room taken";
    EXPECT_EQ(ship->cargo[32], 10);

    const auto base = smallShip::New<station>();
    // Given a size so that the 0 comes from being a station, not from a hold without room.
    base->actualCargoSize = 100;
    EXPECT_EQ(base->getCargoFree(), 0);
}

TEST_F(ShipCargo, OneNewShipInFiveCarriesThreeToFiveTonnesOfHydrogen) {
    const auto ship = smallShip::New<smallShip>();
    platform::seedRandom(8);
    int fuelled = 0;
    for (int i = 0; i < 2000; ++i) {
        // Put back each round to show that the old hold is emptied first. Hydrogen left over from
        // an earlier round would also be counted again and push the total far above 400.
        ship->cargo[static_cast<size_t>(titanium_)] = 9;
        ship->assignInitialCargo();
        EXPECT_EQ(ship->cargo[static_cast<size_t>(titanium_)], 0);
        const int32_t fuel = ship->cargo[static_cast<size_t>(hydrogen_)];
        if (fuel == 0) continue;
        ++fuelled;
        EXPECT_GE(fuel, 3);
        EXPECT_LE(fuel, 5);
    }
    // One in five of 2000 is 400, with a standard deviation of about 18, so 60 allows a little
    // over three of them.
    EXPECT_NEAR(fuelled, 400, 60);
}

TEST_F(ShipCargo, ThePlayerDumpingWithin890OfItsStationIsFinedButDumpsAllTheSame) {
    const auto player = makePlayer();
    const auto base = smallShip::New<station>();
    player->nearestStation = base;
    you = std::make_shared<man>();
    // The limit is strict: 889 is fined, 890 is not. Messages and record are emptied each round,
    // so the first round's fine cannot show up in the second.
    for (const double distance : {889.0, 890.0}) {
        clearInformation();
        you->crim_record.clear();
        player->x = distance;
        player->cargo[static_cast<size_t>(titanium_)] = 12;
        player->ejectCargo(titanium_, 5, 0);
        EXPECT_EQ(player->cargo[static_cast<size_t>(titanium_)], 7) << distance;
        if (distance < 890) {
            ASSERT_EQ(informationList.size(), 1u);
            EXPECT_EQ(informationList[0]->txt, "YOU ARE NOT ALLOWED TO DUMP CARGO NEAR A STARPORT. YOU ARE FINED $500");
            EXPECT_EQ(informationList[0]->important, 1);
            EXPECT_EQ(you->crim_record, platform::TextList{"ILLEGAL DUMPING NEAR A STARPORT - $500"});
        } else {
            EXPECT_TRUE(informationList.empty()) << "the player's own dumping is not announced";
            EXPECT_TRUE(you->crim_record.empty());
        }
    }
    // kGoodCount is one past the last good and -1 lies before the first.
    player->ejectCargo(kGoodCount, 5, 0);
    player->ejectCargo(-1, 5, 0);
    EXPECT_TRUE(informationList.empty()) << "no such good: nothing thrown";
}

TEST_F(ShipCargo, AnotherShipIsAnnouncedAndOneTimeInThirtyThrowsALootUpgradeKeepingItsGoods) {
    makePlayer();
    auto loot = std::make_shared<upgrade>();
    loot->name = "AUTOFLY", loot->cost = 3000, loot->avail = 1;
    upgradeList.add(loot);
    const auto trader = smallShip::New<smallShip>();
    trader->name = "CC-4512";
    platform::seedRandom(4);
    int upgrades = 0, goods = 0;
    for (int i = 0; i < 3000; ++i) {
        // Refilled each round, so what is left tells the outcome: 10 when an upgrade went instead,
        // 10 - 4 = 6 when the goods did.
        trader->cargo[static_cast<size_t>(titanium_)] = 10;
        trader->ejectCargo(titanium_, 4, 1);
        ASSERT_FALSE(informationList.empty());
        if (informationList.last()->txt == "CC-4512 HAS EJECTED AN UNKNOWN UPGRADE") {
            ++upgrades;
            EXPECT_EQ(trader->cargo[static_cast<size_t>(titanium_)], 10);
        } else {
            ++goods;
            EXPECT_EQ(informationList.last()->txt, "CC-4512 HAS EJECTED 4 TONNES OF TITANIUM");
            EXPECT_EQ(trader->cargo[static_cast<size_t>(titanium_)], 6);
        }
        EXPECT_EQ(informationList.last()->important, 1);
    }
    EXPECT_NEAR(upgrades, 100, 30);

    // With no upgrade fit for loot the goods always go.
    upgradeList.clear();
    // At one in thirty, 200 throws would give six or seven upgrades, so a list wrongly ignored
    // would almost surely show as a hold still at 10.
    for (int i = 0; i < 200; ++i) {
        trader->cargo[static_cast<size_t>(titanium_)] = 10;
        trader->ejectCargo(titanium_, 4, 1);
        EXPECT_EQ(trader->cargo[static_cast<size_t>(titanium_)], 6);
    }
}

}  // namespace
}  // namespace game
