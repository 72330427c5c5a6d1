// Finding stations by name, and the pirate station "wma station 1" that the frame loop keeps marked.
#include "game/ships/station_lookup.h"

#include <gtest/gtest.h>

#include "game/app/frame_loop.h"
#include "game/app/requests_acted_on.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class StationLookupTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        currentShips.clear();
        specialShips2.clear();
        universe = std::make_shared<Tuniverse>();
        home_ = system::New();
        home_->name = "andinti";
        yourShip = nullptr;
        answerUniverseRequests();  // a system's entry is the world step's
    }
    void TearDown() override {
        currentShips.clear();
        specialShips2.clear();
        universe = nullptr;
        yourShip = nullptr;
        universeRequests = {};
        TempFolderTest::TearDown();
    }

    std::shared_ptr<station> makeStation(const std::string& name, bool inCurrentShips = false) {
        auto s = station::Create("station.png", name, 0, 0, home_);
        if (inCurrentShips) {
            specialShips2.remove(s);
            currentShips.add(s);
        }
        return s;
    }
    // The error log's lines without their date stamps.
    std::vector<std::string> errorLog() const {
        std::vector<std::string> lines;
        const std::string log = get("debugfiles/error.txt");
        for (size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = log.substr(start, end - start);
            lines.push_back(line.substr(line.find("] = ") + 4));
        }
        return lines;
    }

    std::shared_ptr<system> home_;
};

TEST_F(StationLookupTest, FindsStationsIgnoringCaseCurrentShipsFirst) {
    auto kept = makeStation("Korva Station");
    auto simulated = makeStation("KORVA STATION", true);
    auto ship = smallShip::New<smallShip>();
    ship->name = "hl-e3qw";

    EXPECT_EQ(findStationByName("korva station"), simulated);
    currentShips.remove(simulated);
    EXPECT_EQ(findStationByName("korva station"), kept);
    EXPECT_EQ(findStationInShipLists("HL-E3QW"), nullptr) << "only stations count";
    EXPECT_TRUE(errorLog().empty());
}

TEST_F(StationLookupTest, AMissingStationReloadsThePlayersSystemOnceThenIsLogged) {
    makeStation(kWmaStationName);  // present, so that loading the system logs nothing of its own
    yourShip = smallShip::New<playerControlled>();
    EXPECT_EQ(findStationByName("nowhere"), nullptr);
    EXPECT_EQ(errorLog(), std::vector<std::string>{"Could not find nowhere"}) << "no system, no reload";

    yourShip->sys = home_;
    EXPECT_EQ(findStationByName("nowhere"), nullptr);
    EXPECT_EQ(errorLog(), (std::vector<std::string>{"Could not find nowhere", "Could not find nowhere"}));
}

TEST_F(StationLookupTest, TheFrameLoopMarksTheWmaStationFoundWhenTheSystemLoaded) {
    platform::FakeClock clock;
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    platform::setInputSource(std::make_shared<platform::ScriptedInputSource>());
    auto wma = makeStation("WMA Station 1");
    yourShip = smallShip::New<playerControlled>();
    frameLoopStep();
    EXPECT_EQ(wma->pirateStation, 0) << "not looked up before a system loads";

    home_->loadSystem();
    EXPECT_EQ(yourShip->sys.lock(), home_);
    wma->pirateStation = 0;
    frameLoopStep();
    EXPECT_EQ(wma->pirateStation, 1);
    platform::setInputSource(nullptr);
}

// A missing "wma station 1" is logged once per galaxy (the fixture makes a new one), however many systems load
// and frames pass, and no frame reloads the system.
TEST_F(StationLookupTest, AMissingWmaStationIsLoggedOnceAndNeverReloadsTheSystem) {
    platform::FakeClock clock;
    platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
    platform::setInputSource(std::make_shared<platform::ScriptedInputSource>());
    yourShip = smallShip::New<playerControlled>();
    home_->loadSystem();
    auto elsewhere = system::New();
    elsewhere->x = 1000000;
    yourShip->x = 1000000;  // the world update keeps the ship in the system nearest to it
    yourShip->sys = elsewhere;
    for (int i = 0; i < 5; ++i) frameLoopStep();
    EXPECT_EQ(yourShip->sys.lock(), elsewhere) << "a frame loaded a system";
    elsewhere->loadSystem();
    EXPECT_EQ(errorLog(), std::vector<std::string>{"Could not find wma station 1"});

    universe = std::make_shared<Tuniverse>();  // another galaxy reports its own
    elsewhere->loadSystem();
    EXPECT_EQ(errorLog().size(), 2u);
    platform::setInputSource(nullptr);
}

}  // namespace
}  // namespace game
