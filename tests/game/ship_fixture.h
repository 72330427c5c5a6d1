// Test support for ships and the world: a scratch game folder holding the built data set's ship kinds, junk
// pictures and name lists, with the kinds and the name lists loaded; the recording screen at 800 x 600; a fake
// clock; every world list emptied before and after; the universe's and the stations' requests answered as the
// program answers them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/requests_acted_on.h"
#include "game/frontend/hud.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/encoded_data.h"
#include "game/base/name_helpers.h"
#include "game/base/requests.h"
#include "game/base/screen_shake.h"
#include "game/ships/ship_lists.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/ship_orders.h"
#include "game/ships/station_requests.h"
#include "game/ships/space_battles.h"
#include "game/ships/wanted_list.h"
#include "game/stations/conversations.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/junk.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/clock.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/recording_backend.h"
#include "tests/game/galaxy_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game::testing {

// Empties every list of the simulated world, stops a screen shake and makes a new empty universe.
inline void resetShipWorld() {
    resetWorld();
    shipLoadQueue.clear();
    junkList.clear();
    destroyedShipNames.clear();
    spaceBattleList.clear();
    wantedList = {};
    informationList.clear();
    yourShip.reset();
    mainHud = std::make_shared<hud>();
    secondaryHud = std::make_shared<hud>();
    platform::collisionLayers().clear();
    screenShake = {};  // one an earlier test started would still run on the next fake clock, drawing random numbers
    endCurrentConversation();  // a station's answer to the player's request opens one
}

// The text of the last message on the information ticker; "" when there is none.
inline std::string lastInformation() { return informationList.empty() ? "" : informationList.last()->txt; }

class ShipTest : public TempFolderTest {
protected:
    void SetUp() override {
        const char* gameDir = std::getenv("GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        TempFolderTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path data = fs::path(gameDir) / "data";
        fs::create_directories("data/images");
        for (const char* folder : {"ships", "text", "images/junk"})
            fs::copy(data / folder, fs::path("data") / folder, fs::copy_options::recursive);
        fs::copy(data / "images/anim.png", "data/images/anim.png");
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        ASSERT_TRUE(platform::openGraphics(800, 600));
        resetShipWorld();
        answerUniverseRequests();
        answerStationRequests();
        loadPersonNameLists();
        loadAllShipKinds("data/ships");
        zoom = 1;
        globalX = globalY = 0;
        platform::seedRandom(11);
    }
    void TearDown() override {
        resetShipWorld();
        universeRequests = {};
        stationRequests = {};
        gameRequests.setSceneRunner(nullptr);
        shipKinds.clear();
        tempFileList.clear();
        universe.reset();
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }

    // The player's ship: a new player's ship made the player's, in currentShips.
    static std::shared_ptr<playerControlled> makePlayer(const std::string& name = "HL-E3QW") {
        yourShip = smallShip::New<playerControlled>();
        yourShip->name = name;
        return yourShip;
    }

    // The descriptions of the ship's orders, in queue order.
    static std::vector<std::string> descriptions(const smallShip& ship) {
        std::vector<std::string> found;
        for (const auto& task : ship.tasks) found.push_back(task->description);
        return found;
    }

    // One full step of a ship's update, which works on every second call.
    static void fullStep(smallShip& ship) {
        ship.update();
        ship.update();
    }

    platform::FakeClock clock_;
};

}  // namespace game::testing
