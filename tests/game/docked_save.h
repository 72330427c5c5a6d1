// Test support for play tests that begin with a saved game: a new game is played on in-process, through the
// game's own code, until its ship is docked at a station of Andinti; the test's own play there follows, and the
// game is saved. It runs in the current folder (a copy of the game folder), drawn on the recording screen with
// scripted input, and leaves the world empty again.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/app/new_game.h"
#include "game/app/save_games.h"
#include "game/base/resources.h"
#include "game/frontend/menus.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/station.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapon_images.h"
#include "game/ships/weapons.h"
#include "game/stations/goods.h"
#include "game/universe/star_system.h"
#include "platform/input.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/game/play_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {

// The play at the station before the save: the station, the docked ship and the scripted input of the screen.
using PlayWhileDocked = std::function<void(station&, playerControlled&, platform::ScriptedInputSource&)>;

// A new game docked at `stationName` of Andinti, played on by `play`, saved to `path`.
inline void writeDockedSave(const std::string& path, const std::string& stationName, const PlayWhileDocked& play) {
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    ASSERT_TRUE(platform::openGraphics(kPlayWidth, kPlayHeight));
    auto input = std::make_shared<platform::ScriptedInputSource>();
    platform::setInputSource(input);
    smallFont = monospacedFont();
    bigFont = monospacedFont(20, 24);
    platform::setFont(smallFont);
    for (auto* image : {&buttonBackImage, &buttonOverlayImage, &buttonBackOverlayImage, &questionImage})
        *image = std::make_shared<platform::Image>(48, 48, 1, 0);
    cursorImage = std::make_shared<platform::Image>(8, 8, 1, 0);

    resetShipWorld();
    loadPersonNameLists();
    loadAllShipKinds("data/ships");
    generateGalaxy("data");
    createWalkerBase();  // the program's galaxy holds it too: a save counts the stations
    initGoods();
    loadUpgradeDefinitions("data/upgrades", nullptr);
    loadAllWeapons("data/weapons");
    prepareNewCaptain();
    startNewGame(1);
    ASSERT_TRUE(yourShip);

    // The ship comes in to the station and docks.
    std::shared_ptr<station> home;
    for (const auto& st : universe->getSystemByName("andinti")->compileStationsHere(1))
        if (st->name == stationName) home = st;
    ASSERT_TRUE(home) << stationName;
    playerControlled& ship = *yourShip;
    ship.x = home->x;
    ship.y = home->y;
    ship.nearestStation = home;
    home->dock(yourShip, 1);
    ASSERT_EQ(ship.docked, 1);

    ASSERT_NO_FATAL_FAILURE(play(*home, ship, *input));
    ASSERT_TRUE(writeSaveGame(path));

    platform::setInputSource(nullptr);
    resetShipWorld();
    weaponList.clear();
    deleteWeaponImages();
    upgradeList.clear();
    shipKinds.clear();
    universe.reset();
    buttonBackImage = buttonOverlayImage = buttonBackOverlayImage = questionImage = cursorImage = nullptr;
    platform::setFont(nullptr);
    smallFont = bigFont = nullptr;
    platform::closeGraphics();
}

}  // namespace game::testing
