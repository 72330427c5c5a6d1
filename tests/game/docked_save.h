// Test support for play tests that begin with a saved game: a new game is played on in-process, through the
// game's own code, until its ship is docked at a station of Andinti; the test's own play there follows, and the
// game is saved. It runs in the current folder (a copy of the game folder), drawn on the recording screen with
// scripted input, with the requests answered as the program answers them, and leaves the game's state reset,
// the handlers cleared and the world empty again. A save always docks at its station; a test that wants the ship
// elsewhere in space has the game folder's plot script put it there once it has left the station.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "game/app/game_state.h"
#include "game/app/new_game.h"
#include "game/app/requests_acted_on.h"
#include "game/app/save_games.h"
#include "game/base/encoded_data.h"
#include "game/base/resources.h"
#include "game/frontend/menus.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/ships/system_stations.h"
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
    answerUniverseRequests();
    answerStationRequests();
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
    for (const auto& st : compileStationsHere(*universe->getSystemByName("andinti"), 1))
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
    resetGameState();
    resetShipWorld();
    universeRequests = {};
    stationRequests = {};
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

// A place in space: a point and a heading (degrees; 0 flies toward +x, 90 toward +y).
struct PlaceInSpace {
    int32_t x = 0, y = 0, heading = 0;
};

// A coded file of the game folder rewritten: `change` turns its plain text into the new one.
template <class Change>
void editDataFile(const std::string& coded, Change change) {
    const std::string plain = coded + ".plain";
    std::string error;
    ASSERT_TRUE(decodeDataFile(coded, plain, error)) << error;
    std::stringstream text;
    text << std::ifstream(plain).rdbuf();
    std::ofstream(plain, std::ios::trunc) << change(text.str());
    ASSERT_TRUE(encodeDataFile(plain, coded, error)) << error;
    std::filesystem::remove(plain);
}

// The plot script the program runs every frame (the game folder's coded "overlord.ovl") gains steps: `steps` (Lua)
// run after the plot's own update in every frame the player spends in space, with `framesInSpace` counting those
// frames since the game began or was loaded; `locals` (Lua) declares what the steps keep between frames.
inline void addToThePlotUpdate(const std::string& locals, const std::string& steps) {
    editDataFile("data/missions/plot/overlord/overlord.ovl", [&](const std::string& plot) {
        std::stringstream script;
        script << plot << "\nlocal plotUpdate = update\nlocal framesInSpace = 0\n" << locals
               << "\nfunction update()\n  plotUpdate()\n  if youDockedAtAll() == 1 then return end\n"
               << "  framesInSpace = framesInSpace + 1\n" << steps << "\nend\n";
        return script.str();
    });
}

// Once the ship named `shipName` has been `frames` frames in space (its launch from the station and the fade-in
// behind it), the plot script puts it at `at`, with its velocity as it was (none after a launch).
inline void putTheShipInSpaceAfter(const std::string& shipName, int32_t frames, const PlaceInSpace& at) {
    std::stringstream steps;
    steps << "  if framesInSpace == " << frames << " then positionShipAt(\"" << shipName << "\", " << at.x << ", "
          << at.y << ", " << at.heading << ") end";
    addToThePlotUpdate("", steps.str());
}

}  // namespace game::testing
