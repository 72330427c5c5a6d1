// A scene played through the game's own frame loop with a seeded generator and a fake clock: the player holds the
// fire key on a trader flying ahead; the trader calls the police, the story director sends them from the nearest
// station, and an officer undocks and attacks the player.
#include <gtest/gtest.h>

#include "game/ships/world_update.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "tests/game/scenario_fixture.h"

namespace game {
namespace {

class PoliceCallScenario : public testing::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        policeCalledAt = 0;
    }
    void TearDown() override {
        policeCalledAt = 0;
        ScenarioTest::TearDown();
    }

    // The police ship of the world that attacks the player, out of its station; null while there is none.
    static std::shared_ptr<police> officerOnThePlayer() {
        for (const auto& officer : shipsOfClass<police>(currentShips))
            if (officer->docked == 0 && officer->combatTarget == yourShip) return officer;
        return nullptr;
    }
};

TEST_F(PoliceCallScenario, ShootingATraderBringsThePolice) {
    platform::seedRandom(1352);
    const auto here = systemFarFromItsStar();
    here->technology = 0.5f;
    const auto korva = station::Create("station.png", "Korva", 2500, 600, here);

    auto player = playerInFlight(here);  // facing the trader
    player->currentWeapon = testWeapon(0, 1, 2);
    player->weaponSpeed = 6;
    traderAt(here, 260, 0, 0);
    loadGameWorld();  // the player's ship and the system's station join the world

    ASSERT_EQ(countPoliceInPlayerSystem(), 0);
    std::shared_ptr<police> officer;
    int called = -1;
    bool answered = false;  // the director took a call up (the trader may call again while it is under fire)
    for (int f = 0; f < 6000 && !officer; ++f) {
        const bool pending = policeCalledAt != 0;
        frame({}, {platform::key::kSpace});
        if (called < 0 && policeCalledAt != 0) called = f;
        if (pending && policeCalledAt == 0) answered = true;
        officer = officerOnThePlayer();
    }
    ASSERT_GE(called, 0) << "the trader never called the police";
    EXPECT_TRUE(platform::contains(you->crim_record, "ATTACKING PRIVATE VESSELS - $700"));
    ASSERT_TRUE(officer) << "no officer came";
    EXPECT_EQ(officer->nearestStation, korva) << "sent from the station nearest the player";
    EXPECT_EQ(countPoliceInPlayerSystem(), 1) << "one ship answers a trader's call";
    EXPECT_TRUE(answered) << "the call was answered";
}

}  // namespace
}  // namespace game
