// Test support for whole games: the ship world of ship_fixture.h plus the generated galaxy, the goods, the data
// set's upgrade definitions, an empty weapon list and the player character as NEW GAME prepares it.
#pragma once

#include "game/frontend/menus.h"
#include "game/stations/countdown_timers.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/ships/person.h"
#include "tests/game/game_data.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

class GameStartTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        copyGameData("data/upgrades");
        generateGalaxy();
        initGoods();
        upgradeList.clear();
        loadUpgradeDefinitions("data/upgrades", nullptr);
        weaponList.clear();
        prepareNewCaptain();
    }
    void TearDown() override {
        gameTimer::timers.clear();
        weaponList.clear();
        upgradeList.clear();
        you.reset();
        ShipTest::TearDown();
    }
};

}  // namespace game::testing
