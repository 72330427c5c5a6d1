// Test support for scenes played through the game's own frame loop: scripted input, a fake clock that moves 16 ms a
// frame, and the pieces of a small world: a star system whose star lies far behind the scene, the player's ship as a
// new game makes it, in flight, and traders that go their own way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/frame_loop.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/player_ship.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "tests/game/combat_fixture.h"

namespace game::testing {

class ScenarioTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
    }
    void TearDown() override {
        platform::setInputSource(nullptr);
        CombatTest::TearDown();
    }

    // One frame of the game, 16 ms after the last, with these keys hit and these held.
    void frame(std::vector<int> hits = {}, std::vector<int> held = {}) {
        platform::ScriptedFrame keys;
        keys.hits = std::move(hits);
        keys.held = std::move(held);
        input_->addFrame(std::move(keys));
        clock_.advance(16);
        frameLoopStep();
    }

    // The star system "Testa", its local star far behind the scene.
    static std::shared_ptr<system> systemFarFromItsStar() {
        const auto here = system::New();
        here->name = "Testa";
        here->x = -500000;
        return here;
    }

    // The player's ship of a new game's kind at the origin of `here`, in flight along x; its captain flies it.
    static std::shared_ptr<playerControlled> playerInFlight(const std::shared_ptr<system>& here) {
        auto player = makePlayer();
        player->setupYourShip(getShipKindByName("Lochu Detra"));
        player->sys = here;
        player->x = player->y = 0;
        player->angle = 0;
        player->docked = 0;
        player->active = 1;
        you->job = "captain";
        return player;
    }

    // A trader of `here` at (atX, atY) with that heading, which has decided its way and waits to join the world.
    static std::shared_ptr<cargoCarrier> traderAt(const std::shared_ptr<system>& here, int32_t atX, int32_t atY,
                                                  float heading) {
        auto trader = smallShip::New<cargoCarrier>();
        trader->createAt(nullptr, here, getShipKindByName("Tarsa Hauler"), 1);
        trader->positionShip(atX, atY, 1);
        trader->angle = heading;
        trader->setActive();
        trader->decideWhatToDo(1, {}, "");
        shipToLoadFromPipe::setShip(trader);
        return trader;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_;
};

}  // namespace game::testing
