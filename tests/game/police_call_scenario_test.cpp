// A scene played through the game's own frame loop with a seeded generator and a fake clock: the player holds the
// fire key on a trader flying ahead; the trader calls the police, the story director sends them from the nearest
// station, and an officer undocks and attacks the player.
#include <gtest/gtest.h>

#include "game/shell/frame_loop.h"
#include "game/shell/world_update.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/police.h"
#include "game/stations/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "tests/game/combat_fixture.h"

namespace game {
namespace {

class PoliceCallScenario : public testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        policeCalledAt = 0;
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        policeCalledAt = 0;
        CombatTest::TearDown();
    }

    // One frame of the game with the fire key held, 16 ms after the last.
    void frame() {
        platform::ScriptedFrame held;
        held.held = {platform::key::kSpace};
        input_->addFrame(held);
        clock_.advance(16);
        frameLoopStep();
    }
    // The police ship of the world that attacks the player, out of its station; null while there is none.
    static std::shared_ptr<police> officerOnThePlayer() {
        for (const auto& officer : shipsOfClass<police>(currentShips))
            if (officer->docked == 0 && officer->combatTarget == yourShip) return officer;
        return nullptr;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

TEST_F(PoliceCallScenario, ShootingATraderBringsThePolice) {
    platform::seedRandom(1352);
    const auto here = system::New();
    here->name = "Testa";
    here->x = -500000;  // the local star lies far behind
    here->technology = 0.5f;
    const auto korva = station::Create("station.png", "Korva", 2500, 600, here);

    auto player = makePlayer();
    player->setupYourShip(getShipKindByName("Lochu Detra"));
    player->sys = here;
    player->x = player->y = 0;
    player->angle = 0;  // facing the trader
    player->docked = 0;
    player->active = 1;
    player->currentWeapon = testWeapon(0, 1, 2);
    player->weaponSpeed = 6;
    you->job = "captain";

    auto trader = smallShip::New<cargoCarrier>();
    trader->createAt(nullptr, here, getShipKindByName("Tarsa Hauler"), 1);
    trader->positionShip(260, 0, 1);
    trader->angle = 0;
    trader->setActive();
    trader->decideWhatToDo(1, {}, "");
    shipToLoadFromPipe::setShip(trader);
    loadGameWorld();  // the player's ship and the system's station join the world

    ASSERT_EQ(countPoliceInPlayerSystem(), 0);
    std::shared_ptr<police> officer;
    int called = -1;
    bool answered = false;  // the director took a call up (the trader may call again while it is under fire)
    for (int f = 0; f < 6000 && !officer; ++f) {
        const bool pending = policeCalledAt != 0;
        frame();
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
