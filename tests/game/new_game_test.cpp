// A new game in the generated galaxy: the player's first ship, its place by the home system's first belt, the
// calendar, and what a new game started over a running one clears.
#include "game/app/new_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/frontend/menus.h"
#include "game/frontend/photographs.h"
#include "game/ships/system_stations.h"
#include "game/stations/countdown_timers.h"
#include "game/base/galactic_time.h"
#include "game/base/saved_game_values.h"
#include "game/base/session.h"
#include "game/ships/bullets.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/combat_pilot.h"
#include "game/ships/npc_plans.h"
#include "game/ships/pirate.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/news.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "tests/game/game_start_fixture.h"
#include "tests/game/scripted_input.h"

namespace game {
namespace {

// The fixture starts no game itself. SetUp prepares what startNewGame will find in the world, and
// the tests then start, restart or alter the game on their own, so yourShip is still empty when a
// test body begins.
class NewGameTest : public testing::GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        // This missile has to be in weaponList before a game starts, because the first test
        // expects missilesOnBoard to hold this very object, compared by pointer.
        missile_ = std::make_shared<weapon>();
        missile_->name = "Sparrow";
        missile_->homing = 1;
        weaponList.add(missile_);
        home_ = universe->getSystemByName("andinti");
        // A fatal failure inside SetUp keeps the test body from running, which is why the tests
        // dereference home_ and firstBelt_ without checking them again.
        ASSERT_TRUE(home_);
        // The first match wins, so firstBelt_ follows the order of asteroidBelts. closestSystem is
        // a weak reference: an expired one locks to null and cannot equal home_, which was just
        // asserted.
        for (const auto& belt : asteroidBelts)
            if (belt->closestSystem.lock() == home_) {
                firstBelt_ = belt;
                break;
            }
        ASSERT_TRUE(firstBelt_) << "the home system has a belt";
    }

    std::shared_ptr<weapon> missile_;
    std::shared_ptr<system> home_;
    std::shared_ptr<asteroidPosition> firstBelt_;
};

TEST_F(NewGameTest, ThePlayerStartsInTheLochuDetraByTheFirstHomeBelt) {
    // Both passes share one world, so the second start replaces the first game's ship. Values that
    // piled up would show here: the money must again be 50 and the hydrogen fuel 2.
    for (const int32_t skipIntro : {0, 1}) {
        SCOPED_TRACE(skipIntro);
        const auto input = std::make_shared<platform::ScriptedInputSource>();
        // The scripted source is installed before the start and taken out before the first ASSERT,
        // so a failing assertion cannot leave it in place for later tests.
        platform::setInputSource(input);
        input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));  // the intro, when it plays, is skipped
        startNewGame(skipIntro);  // the second start also runs over the first game
        platform::setInputSource(nullptr);
        ASSERT_TRUE(yourShip);
        const playerControlled& ship = *yourShip;
        EXPECT_EQ(ship.name, "HL-E3QW");
        EXPECT_EQ(ship.shipLoaderName, "Lochu Detra");
        EXPECT_EQ(ship.crew_captain, "john tamber");
        EXPECT_EQ(you->job, "captain") << "the player character captains the ship";
        EXPECT_EQ(ship.money, 50);
        EXPECT_TRUE(ship.record.moneyHistory.empty());
        EXPECT_EQ(ship.cargo[getGoodIndex("hydrogen fuel")], 2);
        EXPECT_GT(ship.fuelcells, 0);
        EXPECT_EQ(ship.fuel, static_cast<float>(ship.fuelcells));
        // The ship may be up to 500 off on each axis separately, so a corner position about 707
        // away from the belt's centre still passes.
        EXPECT_LE(std::fabs(ship.x - firstBelt_->x), 500);
        EXPECT_LE(std::fabs(ship.y - firstBelt_->y), 500);
        EXPECT_EQ(ship.docked, 0);
        EXPECT_EQ(ship.sys.lock(), home_);
        EXPECT_EQ(home_->visible, 1) << "the home system was entered";
        EXPECT_TRUE(currentShips.contains(yourShip));
        EXPECT_TRUE(specialShips2.contains(yourShip));

        // The whole list is compared, so order, spelling and upper case count, and a third upgrade
        // would fail the test.
        EXPECT_EQ(ship.upgrades, (platform::TextList{"BASIC SPLIT COLLAPSE ACCELERATOR", "SHOW MISSION IN MAP"}));
        // Slot 32 of the cargo must equal the summed space of the two upgrades just checked. The
        // sum is read from the definitions, so changing an upgrade's size there needs no change
        // here.
        EXPECT_EQ(ship.cargo[32], findUpgradeDefinition("basic split collapse accelerator")->cargoSpaceTaken +
                                      findUpgradeDefinition("show mission in map")->cargoSpaceTaken);
        ASSERT_EQ(ship.missilesOnBoard.size(), 1u);
        EXPECT_EQ(ship.missilesOnBoard[0], missile_);
        // The loop covers the complete upgradeList, so a definition added later must start with
        // avail 0 or be named among these three. Names are lowered first, which makes their case
        // irrelevant.
        for (const auto& definition : upgradeList) {
            const std::string name = platform::lower(definition->name);
            const bool onSale = name == "autofly" || name == "low fuel reminder" || name == "expert hud mode";
            EXPECT_EQ(definition->avail, onSale ? 1 : 0) << name;
        }

        EXPECT_EQ(galacticTime->GetDate(), "6 MAY 2960");
        EXPECT_EQ(galacticTime->getTime(1), "12:45:05");
    }
}

TEST_F(NewGameTest, ANewGameOverARunningOneClearsWhatThatGameFilled) {
    startNewGame(1);
    const auto oldShip = yourShip;
    // A different object that shares just the name with the old ship: its removal shows that ships
    // leave by name and not by pointer. The new ship bears that same name, so the clearing must
    // not catch it.
    const auto copy = smallShip::New<playerControlled>();
    copy->name = oldShip->name;
    // This brings the old ship to 550, so the 50 expected after the second start cannot be left
    // over from it.
    oldShip->changeMoney(500, "BOUNTY");
    gameTimer::Create("escape", "", 60000);
    galacticTime->setDate(9, 9, 2961);
    storyVars[100] = 7;
    // The two pirates are set up alike except for partOfBounty, so their different fates after the
    // restart can be put down to that flag.
    auto bountyPirate = smallShip::New<pirate>();
    bountyPirate->partOfBounty = 1;
    bountyPirate->makeSpecial();
    auto ordinaryPirate = smallShip::New<pirate>();
    ordinaryPirate->makeSpecial();
    // The pointer is kept across the second start. Finding destroyed back at 0 through it shows
    // that this station object itself is reset, not replaced by a new one.
    const auto homeStation = allStationsHere(*home_).at(0);
    homeStation->destroyed = 1;
    readNews.push_back("OLD NEWS");
    you->crim_record.push_back("SPEEDING");
    you->recentlyAcceptedMissions = {"cargo1"};
    you->successfullyCompletedMissions = {"cargo2"};
    you->failedMissions = {"cargo3"};
    lastSaveGameFrom = saveGamePlayingFrom = "old station";
    const auto photo = std::make_shared<photograph>();
    photos.add(photo);
    selectedPhoto = photo;

    startNewGame(1);
    // oldShip still owns the earlier ship, so its address cannot be reused and unequal pointers
    // really mean a new object.
    EXPECT_NE(yourShip, oldShip);
    EXPECT_FALSE(currentShips.contains(oldShip));
    EXPECT_FALSE(currentShips.contains(copy)) << "every ship bearing the old ship's name leaves";
    EXPECT_EQ(yourShip->money, 50);
    EXPECT_TRUE(gameTimer::timers.empty());
    EXPECT_EQ(galacticTime->GetDate(), "6 MAY 2960");
    EXPECT_EQ(storyVars[100], 0);
    EXPECT_FALSE(specialShips2.contains(bountyPirate)) << "pirates on a bounty leave the game";
    EXPECT_TRUE(specialShips2.contains(ordinaryPirate));
    EXPECT_EQ(homeStation->destroyed, 0) << "stations are whole again";
    // The old game's released names go; the new game's first article is the only one out.
    ASSERT_EQ(readNews.size(), 1u);
    EXPECT_NE(readNews.front(), "OLD NEWS");
    ASSERT_EQ(currentNews.size(), 1u);
    EXPECT_FALSE(currentNews.front()->subject.empty());
    EXPECT_TRUE(you->crim_record.empty());
    EXPECT_TRUE(you->recentlyAcceptedMissions.empty());
    EXPECT_TRUE(you->successfullyCompletedMissions.empty());
    EXPECT_TRUE(you->failedMissions.empty());
    EXPECT_EQ(lastSaveGameFrom, "");
    EXPECT_EQ(saveGamePlayingFrom, "");
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(selectedPhoto, nullptr) << "no enlarged photograph of the old game";
    EXPECT_FLOAT_EQ(screenFadeAlpha2, 1.0f);
}

// The objects of a finished game leave memory with it, however they referred to each other: the player's ship
// fighting a trader (each the other's target and attacker, the trader's order and combat pilot aimed at the
// player), the player's marker on the trader and a missile between them.
TEST_F(NewGameTest, ANewGameFreesThePreviousPlayersShipAndWhatItFought) {
    startNewGame(1);
    // The watchers are weak and live outside the block, while the strong locals trader and missile
    // end with it. After the block, just the game's own lists and the objects' references to each
    // other can keep anything alive; a shared_ptr here would keep the ship alive by itself.
    std::weak_ptr<playerControlled> oldShip = yourShip;
    std::weak_ptr<smallShip> oldTrader;
    std::weak_ptr<AIModule> oldPilot;
    std::weak_ptr<taskThing> oldOrder;
    std::weak_ptr<hud_item> oldMarker;
    std::weak_ptr<bullet> oldMissile;
    {
        const auto trader = smallShip::New<cargoCarrier>();
        trader->makeThisOfShipKind(getShipKindByName("Tarsa Hauler"));
        trader->name = "TR-1";
        // From here the references are made to run both ways, ship to trader and trader to ship,
        // with the missile pointing at both. Strong pointers in such a ring would hold each other
        // up after the lists are emptied.
        yourShip->targetObject(trader, 1);
        yourShip->beingAttackedBy = trader;
        yourShip->nearestStation = allStationsHere(*home_).at(0);
        trader->beingAttackedBy = yourShip;
        orderAttack(*trader, yourShip);
        trader->target = yourShip;
        trader->combatTarget = yourShip;
        const auto missile = bullet::New();
        bulletFromWeapon(*missile, missile_);
        missile->owner = yourShip;
        missile->target = trader;

        oldTrader = trader;
        oldPilot = AIModule::createAndAttachAIModule(trader, 3, "cargo");
        oldOrder = trader->getCurrentTask();
        // The ship itself holds its marker weakly, so lock gives a temporary owner just long
        // enough to set the watcher.
        oldMarker = yourShip->targetHudItem.lock();
        oldMissile = missile;
    }
    // An order, marker or pilot that was never created would also count as expired, and the checks
    // after the restart would then prove nothing.
    ASSERT_FALSE(oldOrder.expired());
    ASSERT_FALSE(oldMarker.expired());
    ASSERT_FALSE(oldPilot.expired());

    startNewGame(1);
    EXPECT_TRUE(oldShip.expired()) << "the previous player's ship";
    EXPECT_TRUE(oldTrader.expired()) << "the ship it fought";
    EXPECT_TRUE(oldPilot.expired());
    EXPECT_TRUE(oldOrder.expired());
    EXPECT_TRUE(oldMarker.expired());
    EXPECT_TRUE(oldMissile.expired());
}

TEST_F(NewGameTest, RestartingTheWorldKeepsThePlayersShipWhereItIsAndBeginsItsSystemAfresh) {
    restartWorldAroundThePlayer();  // no player's ship: nothing to begin around
    EXPECT_FALSE(yourShip);

    startNewGame(1);
    const auto ship = yourShip;
    // The start position lies within 500 of the belt on x, so adding 1234 puts the ship at least
    // 734 beyond the belt. A restart that placed the ship anew would therefore be noticed.
    ship->x += 1234;
    const double x = ship->x, y = ship->y;
    ship->changeMoney(500, "BOUNTY");
    storyVars[100] = 7;
    const auto trader = smallShip::New<cargoCarrier>();
    trader->name = "TR-1";
    bullet::New();
    // With the stock prices zeroed in every system, a positive sum at the end can come only from
    // prices generated by the restart.
    for (const auto& s : universe->systems) s->stock_BaseCost.fill(0);
    galacticTime->setDate(9, 9, 2961);
    galacticTime->setTime(1, 2, 3);
    screenFadeAlpha2 = 0;
    you->crim_record = {"SPEEDING"};
    you->recentlyAcceptedMissions = {"cargo1"};
    you->successfullyCompletedMissions = {"cargo2"};
    you->failedMissions = {"cargo3"};
    lastSaveGameFrom = saveGamePlayingFrom = "old station";
    const auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    input->addFrame(testing::keyHitsFrame({platform::key::kEscape}));
    // Sampling now makes the Escape hit pending before the restart, so the zero read afterwards
    // shows a flush. In the first test the frame is instead left for the game to sample.
    platform::sampleInput();

    restartWorldAroundThePlayer();
    EXPECT_EQ(platform::keyHit(platform::key::kEscape), 0) << "the keys flushed";
    platform::setInputSource(nullptr);
    EXPECT_EQ(galacticTime->GetDate(), "6 MAY 2960");
    EXPECT_EQ(galacticTime->getTime(1), "12:45:05");
    EXPECT_FLOAT_EQ(screenFadeAlpha2, 1.0f) << "the fade-in from black begun";
    EXPECT_EQ(yourShip, ship) << "the same ship, where it was, with its money";
    EXPECT_EQ(ship->x, x);
    EXPECT_EQ(ship->y, y);
    EXPECT_EQ(ship->money, 550);
    EXPECT_TRUE(currentShips.contains(ship)) << "its system entered again";
    EXPECT_TRUE(specialShips2.contains(ship));
    EXPECT_FALSE(currentShips.contains(trader)) << "the world emptied";
    EXPECT_FALSE(shipLoadQueue.empty()) << "the system's own ships queued to come back";
    EXPECT_TRUE(bulletList.empty());
    EXPECT_EQ(storyVars[100], 0);
    EXPECT_TRUE(you->crim_record.empty()) << "the player character's record goes with the world";
    // What the player's game keeps besides its ship: the mission history and the save it was played from.
    EXPECT_EQ(you->recentlyAcceptedMissions, platform::TextList{"cargo1"});
    EXPECT_EQ(you->successfullyCompletedMissions, platform::TextList{"cargo2"});
    EXPECT_EQ(you->failedMissions, platform::TextList{"cargo3"});
    EXPECT_EQ(lastSaveGameFrom, "old station");
    EXPECT_EQ(saveGamePlayingFrom, "old station");
    int32_t prices = 0;
    for (const int32_t price : home_->stock_BaseCost) prices += price;
    EXPECT_GT(prices, 0) << "the economy generated anew";
}

TEST_F(NewGameTest, WithoutAHomeBeltTheShipStaysAtTheHomeStation) {
    // The loop walks a snapshot because remove changes the list underneath. All belts closest to
    // the home system go, since a remaining one would become the first home belt.
    for (const auto& belt : asteroidBelts.snapshot())
        if (belt->closestSystem.lock() == home_) asteroidBelts.remove(belt);
    startNewGame(1);
    const auto st = compileStationsHere(*home_, 1).at(0);
    // The station's coordinates are converted to integers before comparing, so the ship is
    // expected at a whole-number position even where the station has a fraction.
    EXPECT_EQ(yourShip->x, platform::toInt(st->x));
    EXPECT_EQ(yourShip->y, platform::toInt(st->y));
}

}  // namespace
}  // namespace game
