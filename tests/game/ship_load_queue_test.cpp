// The ship load queue and the station prototypes.
#include "game/ships/ship_load_queue.h"

#include <gtest/gtest.h>

#include "game/ships/cargo_carrier.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class ShipLoadQueue : public testing::ShipTest {
protected:
    // A ship made and then kept out of currentShips, as the stored ships of a system are.
    static std::shared_ptr<cargoCarrier> storedShip(const std::string& name) {
        auto ship = smallShip::New<cargoCarrier>();
        ship->name = name;
        currentShips.remove(ship);
        return ship;
    }
};

TEST_F(ShipLoadQueue, AShipIsQueuedOnceWhateverTheCaseOfItsName) {
    auto ship = storedShip("GR-ABC");
    shipToLoadFromPipe::setShip(ship);
    shipToLoadFromPipe::setShip(ship);
    shipToLoadFromPipe::setShip(storedShip("gr-abc"));
    ASSERT_EQ(shipLoadQueue.size(), 1u);
    EXPECT_EQ(shipLoadQueue[0]->m, clock_.now());
    EXPECT_GE(shipLoadQueue[0]->m1, 1);
    EXPECT_LE(shipLoadQueue[0]->m1, 350);
}

TEST_F(ShipLoadQueue, AtMostOneShipEntersPerStepOnceItsDelayHasPassed) {
    auto st = station::Create("station.png", "Korva", 0, 0, system::New());
    auto ship = storedShip("GR-ABC");
    shipToLoadFromPipe::setShip(st);
    shipToLoadFromPipe::setShip(ship);
    EXPECT_EQ(shipLoadQueue[0]->m1, 1) << "a station waits 1 ms";
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.empty()) << "not before its delay";
    clock_.advance(351);
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.contains(st));
    EXPECT_EQ(st->beenGenerated, 1);
    EXPECT_FALSE(currentShips.contains(ship)) << "one a step, though its delay has passed too";
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.contains(ship));
    EXPECT_TRUE(shipLoadQueue.empty());
}

TEST_F(ShipLoadQueue, AShipWhoseNameIsAlreadyInTheWorldIsOnlyDropped) {
    auto inWorld = smallShip::New<cargoCarrier>();
    inWorld->name = "GR-ABC";
    auto queued = storedShip("gr-abc");
    auto entry = std::make_shared<shipToLoadFromPipe>();
    entry->s = queued;
    shipLoadQueue.add(entry);
    entry->loadUpNow();
    EXPECT_TRUE(shipLoadQueue.empty());
    EXPECT_FALSE(currentShips.contains(queued));
    EXPECT_EQ(queued->beenGenerated, 0);
}

TEST_F(ShipLoadQueue, LoadingThePipelineAtOnceEntersEveryShipAndClearingEmptiesIt) {
    for (const char* name : {"GR-ONE", "GR-TWO", "GR-THREE"}) shipToLoadFromPipe::setShip(storedShip(name));
    shipToLoadFromPipe::loadAllShipsInPipe();
    EXPECT_EQ(currentShips.size(), 3u);
    EXPECT_TRUE(shipLoadQueue.empty());
    shipToLoadFromPipe::setShip(storedShip("GR-FOUR"));
    shipToLoadFromPipe::clearUp();
    EXPECT_TRUE(shipLoadQueue.empty());
}

TEST_F(ShipLoadQueue, StationPrototypesAreFoundByPathIgnoringCaseAndShareTheirLights) {
    namespace fs = std::filesystem;
    fs::create_directories("data/images/stations");
    fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/images/stations/station_a.png", "data/images/stations/station_a.png");
    fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/images/rebelBase1.png", "data/images/rebelBase1.png");
    stationPrototype::loadAllStationPrototypes();
    ASSERT_EQ(stationPrototypeList.size(), 2u);
    const auto& prototype = stationPrototypeList[0];
    EXPECT_EQ(stationPrototype::findStationImage("DATA/IMAGES/STATIONS/STATION_A.PNG"), prototype->image);
    EXPECT_FLOAT_EQ(prototype->image->handleX(), prototype->image->width() / 2.0f);
    ASSERT_GE(prototype->lights.size(), 8u) << "the lights of the whole picture";
    const auto lights = stationPrototype::findStationProximityLights("data/images/stations/station_a.png");
    ASSERT_TRUE(lights);
    EXPECT_NE(lights.get(), &prototype->lights) << "a new list";
    EXPECT_EQ((*lights)[0], prototype->lights[0]) << "of the same lights";
    EXPECT_EQ(stationPrototype::findStationImage("data/images/stations/none.png"), nullptr);
    EXPECT_EQ(stationPrototype::findStationProximityLights("none"), nullptr);
    EXPECT_TRUE(stationPrototype::findStationImage("data/images/rebelBase1.png"));
    stationPrototypeList.clear();
}

}  // namespace
}  // namespace game
