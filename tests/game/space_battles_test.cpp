// Space battles in the generated galaxy: one per system, the sides they spawn while the player is there and
// undocked, the targets they hand out (the player fought as police only near the centre), their end at the next
// docking after their life runs out, and the bar conversation about them.
#include "game/ships/space_battles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/base/encoded_data.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/base/dialogue_script.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/random_rewind.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class SpaceBattles : public testing::ShipTest {
protected:
    // The order matters: the base fixture comes first, the galaxy must exist before a system can
    // be looked up, and the player is then placed undocked in that system, which is what lets a
    // battle spawn its ships.
    void SetUp() override {
        ShipTest::SetUp();
        testing::generateGalaxy();
        home_ = universe->getSystemByName("andinti");
        ASSERT_TRUE(home_);
        auto player = makePlayer();
        player->sys = home_;
        player->docked = 0;
    }

    // A battle in the player's system with those numbers, the player at its centre.
    std::shared_ptr<spaceBattle> battleHere(int32_t police, int32_t pirates) {
        // Call this only while home_ has no battle, because createSpaceBattle returns null for a
        // second one in the same system.
        auto battle = createSpaceBattle(home_);
        // The drawn numbers are replaced before anything spawns. Each side gets one ship more than
        // its number: 2 gives 3, 0 gives 1 and -1 gives none.
        battle->n_police = police;
        battle->n_pirates = pirates;
        globalX = battle->x;
        globalY = battle->y;
        return battle;
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> fighting() {
        // Ships leaving the battle drop out of this list once their mark is 0, even though they
        // are still in currentShips.
        std::vector<std::shared_ptr<T>> found;
        for (const auto& ship : shipsOfClass<T>(currentShips))
            if (ship->partOfASpaceBattle != 0) found.push_back(ship);
        return found;
    }

    std::shared_ptr<system> home_;
};

TEST_F(SpaceBattles, OneBattlePerSystemWithItsNumbersDrawnInRange) {
    for (int32_t seed = 1; seed <= 20; ++seed) {
        // Without emptying the list, the second seed would get null, since the system would still
        // have the battle of the first.
        spaceBattleList.clear();
        platform::seedRandom(seed);
        const auto battle = createSpaceBattle(home_);
        ASSERT_TRUE(battle);
        EXPECT_EQ(battle->sys.lock(), home_);
        EXPECT_EQ(battle->inited, 0);
        EXPECT_GE(battle->life, 23000);
        EXPECT_LE(battle->life, 56000);
        EXPECT_GE(battle->n_pirates, 2);
        EXPECT_LE(battle->n_pirates, 14);
        EXPECT_GE(battle->n_police, 2);
        EXPECT_LE(battle->n_police, 13);
        EXPECT_FALSE(createSpaceBattle(home_)) << "a second battle in the same system";
        EXPECT_EQ(spaceBattleList.size(), 1u);
    }
    // No system means no battle: the call returns null.
    EXPECT_FALSE(createSpaceBattle(nullptr));
}

TEST_F(SpaceBattles, BarsHearOfBattlesInSystemsNearby) {
    createSpaceBattle(home_);
    EXPECT_EQ(spaceBattle::isThereALocalSpaceBattle(*home_), spaceBattleList.first());
    std::shared_ptr<system> far;
    // Systems at this distance or beyond are out of earshot. The last match is kept, and any of
    // them would do.
    for (const auto& s : universe->systems)
        if (getDistance(s->x, s->y, home_->x, home_->y) >= 1488000) far = s;
    ASSERT_TRUE(far) << "the galaxy has a system out of earshot";
    EXPECT_FALSE(spaceBattle::isThereALocalSpaceBattle(*far));
}

TEST_F(SpaceBattles, ThePlayerArrivingUndockedMeetsBothSidesFightingEachOther) {
    const auto battle = battleHere(2, 14);
    const int32_t life = battle->life;
    battle->update();
    EXPECT_EQ(battle->inited, 1);
    EXPECT_EQ(battle->life, life - 1);
    // The game:: prefix is needed because the variable's own name already hides the class inside
    // its initializer.
    const auto police = fighting<game::police>();
    const auto pirates = fighting<pirate>();
    // One more than each number set above: 2 police become 3 and 14 pirates become 15.
    ASSERT_EQ(police.size(), 3u);
    ASSERT_EQ(pirates.size(), 15u);
    for (const auto& officer : police) {
        const auto target = officer->combatTarget.lock();
        ASSERT_TRUE(target);
        EXPECT_TRUE(std::dynamic_pointer_cast<pirate>(target));
        EXPECT_EQ(descriptions(*officer).at(0), "attack - " + target->name);
        EXPECT_LE(std::abs(officer->x - battle->x), 14000);
    }
    for (const auto& raider : pirates) {
        const auto target = raider->combatTarget.lock();
        ASSERT_TRUE(target);
        // The player stands at the centre and so counts on the police side, which makes him a
        // valid target for a pirate.
        EXPECT_TRUE(std::dynamic_pointer_cast<game::police>(target) || target == yourShip);
    }
    EXPECT_EQ(shipLoadQueue.size(), 18u);

    // With inited at 1 a further update spawns nothing.
    battle->update();
    EXPECT_EQ(fighting<pirate>().size(), 15u) << "no second set while the player stays";
}

TEST_F(SpaceBattles, AShipSpawnsAtTheCentrePlusAnXThenAYDrawThenTakesItsHeading) {
    const auto battle = battleHere(0, -1);  // one police ship, no pirates
    platform::seedRandom(1352781101);
    battle->init();
    const auto police = fighting<game::police>();
    ASSERT_EQ(police.size(), 1u);
    const auto& officer = *police[0];
    // Somewhere among the draws of the spawn: x, then y, then the heading positionShip draws, then the one kept.
    const auto spawnDraws = [&](bool xFirst) {
        return testing::drewRecently(400, [&] {
            // The two draws are separate declarators, so they run left to right. As arguments of
            // one call their order would be unspecified, and order is what this test is about.
            const int32_t first = platform::Rand(-14000, 14000), second = platform::Rand(-14000, 14000);
            // The value is dropped, but the draw must still be taken, or the heading below would
            // be read from the wrong place in the sequence.
            platform::Rnd(0, 360);
            const int32_t heading = platform::Rand(1, 360);
            // With xFirst false the same two draws are swapped, which must not match. This shows
            // that the first check can tell the orders apart.
            const int32_t dx = xFirst ? first : second, dy = xFirst ? second : first;
            return officer.x == battle->x + dx && officer.y == battle->y + dy &&
                   officer.angle == static_cast<float>(heading);
        });
    };
    EXPECT_TRUE(spawnDraws(true));
    EXPECT_FALSE(spawnDraws(false)) << "y was drawn before x";
}

TEST_F(SpaceBattles, ThePlayerIsFoughtAsPoliceOnlyNearTheCentre) {
    // init and update are not called here, so the pool is not filled by the extra ship that each
    // side would otherwise get.
    const auto battle = battleHere(0, 0);  // no ships spawned: only the player can be in the pool
    EXPECT_EQ(battle->getRandomPolice(), yourShip);
    globalX = battle->x + 124000;
    EXPECT_FALSE(battle->getRandomPolice());
    // Moving back to the centre first leaves the other system as the only reason for the next
    // null.
    globalX = battle->x;
    yourShip->sys = universe->getSystemByName("wolf");
    EXPECT_FALSE(battle->getRandomPolice()) << "in another system";
}

TEST_F(SpaceBattles, ASideWithoutEnemiesLeaves) {
    const auto battle = battleHere(0, 0);
    // The player stays in the system, so the ships still spawn, but from here he is not in the
    // police pool and cannot serve as the pirate's last enemy.
    globalX = battle->x + 500000;  // the player is out of the fight
    battle->update();
    const auto raider = fighting<pirate>().at(0);
    const auto officer = fighting<game::police>().at(0);
    // The officer needs a station to go to for repair, and the description checked below is built
    // from its name.
    officer->nearestStation = compileStationsHere(*home_, 1).at(0);
    officer->clearAllTasks();
    officer->combatTarget.reset();
    raider->combatTarget.reset();
    raider->hull = 0;
    // The local pointer keeps the pirate alive outside the list, so the same ship can be put back
    // for the second half.
    currentShips.remove(raider);  // the pirate is gone: the officer goes to repair and leaves the battle
    battle->update();
    EXPECT_EQ(officer->partOfASpaceBattle, 0);
    EXPECT_FALSE(officer->combatTarget);
    EXPECT_EQ(descriptions(*officer).at(0), "goto - " + officer->nearestStation.lock()->name);

    // The sides are swapped: now the pirate is present and the officer is not, so the pirate has
    // nobody to fight.
    currentShips.add(raider);
    currentShips.remove(officer);  // now no police: the pirate splits to another system
    battle->update();
    EXPECT_FALSE(raider->combatTarget);
    const auto leaving = descriptions(*raider).at(0);
    EXPECT_EQ(leaving.rfind("goto system - ", 0), 0u) << leaving;
    EXPECT_EQ(raider->partOfASpaceBattle, 0);
    // The destination must not be chosen anew on each update, or the ship would keep changing
    // course.
    for (int i = 0; i < 5; ++i) battle->update();
    EXPECT_EQ(descriptions(*raider).at(0), leaving) << "the pirate keeps its course";
}

TEST_F(SpaceBattles, ARunOutBattleGoesOnUntilThePlayerDocksAndEveryReturnSpawnsAgain) {
    const auto battle = battleHere(0, 0);
    // The life is already used up, so the update takes it to -1. That alone does not end the
    // battle while the player is undocked.
    battle->life = 0;
    battle->update();
    EXPECT_EQ(battle->life, -1);
    EXPECT_EQ(spaceBattleList.size(), 1u) << "undocked, it keeps going";
    EXPECT_EQ(fighting<pirate>().size(), 1u);

    yourShip->sys = universe->getSystemByName("wolf");
    // An update with the player in another system resets inited, which is what allows a new spawn
    // when he returns.
    battle->update();
    EXPECT_EQ(battle->inited, 0);
    yourShip->sys = home_;
    battle->update();
    // The pirate of the first visit is still in currentShips, so one old and one new make two.
    EXPECT_EQ(fighting<pirate>().size(), 2u) << "a fresh set on the return";

    yourShip->docked = 1;
    const int32_t life = battle->life;
    // Being docked ends a battle whose life has run out. The local pointer still holds it, so its
    // life can be read after the list has let it go.
    spaceBattle::updateAllSpaceBattles();
    EXPECT_TRUE(spaceBattleList.empty());
    EXPECT_EQ(battle->life, life) << "docked frames do not count";

    // The list is empty again, so the same system can take a new battle, this time with its drawn
    // life left.
    const auto lasting = battleHere(0, 0);
    spaceBattle::updateAllSpaceBattles();
    EXPECT_EQ(spaceBattleList.size(), 1u) << "life left: it stays while docked";
    EXPECT_EQ(lasting->inited, 0);
}

TEST_F(SpaceBattles, TheBarConversationTellsWhereAndHowManyPirates) {
    const auto battle = battleHere(2, 14);
    const std::string path = spaceBattle::generateConversationAboutYourself(*battle);
    ASSERT_EQ(path.rfind("data/scripts/temp/tsf_s", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    const std::string written = ::get(path);
    EXPECT_EQ(written.rfind("//begin\r\n// [x] 1 - ", 0), 0u) << written;
    // Once every CR LF pair is removed, a line feed that remains must have stood without its
    // carriage return.
    EXPECT_EQ(platform::replace(written, "\r\n", "").find('\n'), std::string::npos) << "every line ends CR LF";
    // The script is a temporary file, so its path has to be entered in the list of temporary
    // files.
    EXPECT_TRUE(std::find(tempFileList.begin(), tempFileList.end(), path) != tempFileList.end());

    const auto lines = readScriptLines(path);
    // The count includes the empty line after the last CR LF, which is why lines[73] is empty.
    ASSERT_EQ(lines.size(), 74u);
    EXPECT_EQ(lines[0], "//begin");
    const auto first = parseChoiceLine(lines[1]);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.visible, 1);
    EXPECT_EQ(first.text, "So where is this space battle supposed To be?");
    const auto third = parseChoiceLine(lines[3]);
    // This choice is in the script from the start but begins hidden, unlike the first one.
    EXPECT_EQ(third.visible, 0);
    EXPECT_EQ(third.text, "How much bounty per pirate?");
    EXPECT_EQ(lines[6], "//end");
    EXPECT_EQ(scriptEntry(lines, "1").at(1), "other:Gotta get yourself to " + home_->name + " to find some action.");
    const auto last = scriptEntry(lines, "5");
    // The number told is n_pirates itself, 14 here, not the 15 ships that would spawn from it.
    EXPECT_EQ(last.at(3), "other:There are at least 14 in the battle at the moment.");
    EXPECT_EQ(last.back(), "stop");
    EXPECT_EQ(lines[73], "");
}

}  // namespace
}  // namespace game
