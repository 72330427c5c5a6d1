// The ship load queue, the station prototypes and the radio chatter sounds.
#include "game/ships/ship_load_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ships/cargo_carrier.h"
#include "game/ships/chatter_sounds.h"
#include "game/ships/station.h"
#include "game/universe/star_system.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/ship_fixture.h"
#include "tests/platform/audio_files.h"

namespace game {
namespace {

// Follows ships and stations from the load queue into the world, then checks two other loaders,
// for station pictures and chatter sounds. setShip appends an entry with the current time and a
// delay, and updateLoadShipPipeline, called once a step, moves at most one entry whose delay has
// passed into currentShips and marks it as generated. The queue, currentShips,
// stationPrototypeList and chatterList are globals, so tests work on shared state and empty what
// they fill where needed. Time moves when a test advances clock_.
class ShipLoadQueue : public testing::ShipTest {
protected:
    // A ship made and then kept out of currentShips, as the stored ships of a system are.
    static std::shared_ptr<cargoCarrier> storedShip(const std::string& name) {
        auto ship = smallShip::New<cargoCarrier>();
        ship->name = name;
        // New puts the ship into currentShips by itself. Left there, its own name would count as
        // already in the world and the queue would drop it.
        currentShips.remove(ship);
        return ship;
    }
};

TEST_F(ShipLoadQueue, AShipIsQueuedOnceWhateverTheCaseOfItsName) {
    auto ship = storedShip("GR-ABC");
    shipToLoadFromPipe::setShip(ship);
    shipToLoadFromPipe::setShip(ship);
    // A different object whose name differs in case alone; it is refused too, since entries are
    // matched by name and not by pointer.
    shipToLoadFromPipe::setShip(storedShip("gr-abc"));
    ASSERT_EQ(shipLoadQueue.size(), 1u);
    // m is the time of queueing and m1 the delay in milliseconds. The delay of a ship is random,
    // so the test can check just its range, 1 to 350.
    EXPECT_EQ(shipLoadQueue[0]->m, clock_.now());
    EXPECT_GE(shipLoadQueue[0]->m1, 1);
    EXPECT_LE(shipLoadQueue[0]->m1, 350);
}

TEST_F(ShipLoadQueue, AtMostOneShipEntersPerStepOnceItsDelayHasPassed) {
    auto st = station::Create("station.png", "Korva", 0, 0, system::New());
    auto ship = storedShip("GR-ABC");
    shipToLoadFromPipe::setShip(st);
    // Queued after the station, which therefore goes first when both delays have passed.
    shipToLoadFromPipe::setShip(ship);
    EXPECT_EQ(shipLoadQueue[0]->m1, 1) << "a station waits 1 ms";
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.empty()) << "not before its delay";
    // One more than the longest delay of 350, so both entries are due whatever was drawn for the
    // ship.
    clock_.advance(351);
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.contains(st));
    EXPECT_EQ(st->beenGenerated, 1);
    EXPECT_FALSE(currentShips.contains(ship)) << "one a step, though its delay has passed too";
    // No time passes between these two steps: the ship was held back by the limit of one a step
    // and not by its delay.
    shipToLoadFromPipe::updateLoadShipPipeline();
    EXPECT_TRUE(currentShips.contains(ship));
    EXPECT_TRUE(shipLoadQueue.empty());
}

TEST_F(ShipLoadQueue, AShipWhoseNameIsAlreadyInTheWorldIsOnlyDropped) {
    // Not taken out of currentShips, so this ship is the one in the world.
    auto inWorld = smallShip::New<cargoCarrier>();
    inWorld->name = "GR-ABC";
    auto queued = storedShip("gr-abc");
    // Built by hand so that loadUpNow can be called on it directly, without a delay.
    auto entry = std::make_shared<shipToLoadFromPipe>();
    entry->s = queued;
    shipLoadQueue.add(entry);
    entry->loadUpNow();
    EXPECT_TRUE(shipLoadQueue.empty());
    EXPECT_FALSE(currentShips.contains(queued));
    // Still 0, which shows that the ship was dropped and did not enter and leave again.
    EXPECT_EQ(queued->beenGenerated, 0);
}

TEST_F(ShipLoadQueue, LoadingThePipelineAtOnceEntersEveryShipAndClearingEmptiesIt) {
    for (const char* name : {"GR-ONE", "GR-TWO", "GR-THREE"}) shipToLoadFromPipe::setShip(storedShip(name));
    // The clock has not moved since the ships were queued, so this ignores both the delays and the
    // limit of one a step.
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
    // Real station pictures are needed because their lights are checked below; GAME_DIR must name
    // the game's folder.
    fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/images/stations/station_a.png", "data/images/stations/station_a.png");
    // This picture lies outside the stations folder but is loaded as well, which makes the list
    // two long.
    fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/images/rebelBase1.png", "data/images/rebelBase1.png");
    stationPrototype::loadAllStationPrototypes();
    ASSERT_EQ(stationPrototypeList.size(), 2u);
    const auto& prototype = stationPrototypeList[0];
    EXPECT_EQ(stationPrototype::findStationImage("DATA/IMAGES/STATIONS/STATION_A.PNG"), prototype->image);
    EXPECT_FLOAT_EQ(prototype->image->handleX(), prototype->image->width() / 2.0f);
    // Fatal on failure, because the first light is indexed further down.
    ASSERT_GE(prototype->lights.size(), 8u) << "the lights of the whole picture";
    const auto lights = stationPrototype::findStationProximityLights("data/images/stations/station_a.png");
    ASSERT_TRUE(lights);
    // With a list of its own, a station can add or drop entries without changing the prototype,
    // but a change to a light itself is seen through both lists.
    EXPECT_NE(lights.get(), &prototype->lights) << "a new list";
    EXPECT_EQ((*lights)[0], prototype->lights[0]) << "of the same lights";
    EXPECT_EQ(stationPrototype::findStationImage("data/images/stations/none.png"), nullptr);
    EXPECT_EQ(stationPrototype::findStationProximityLights("none"), nullptr);
    EXPECT_TRUE(stationPrototype::findStationImage("data/images/rebelBase1.png"));
    stationPrototypeList.clear();
}

TEST_F(ShipLoadQueue, ChatterIsLoadedFromEachFileOfItsFolderPickedAtRandomAndPlayedOnAChannelOfItsOwn) {
    namespace fs = std::filesystem;
    EXPECT_EQ(chatter::getRandomChatter(), nullptr);
    fs::create_directories("chatter");
    // The lengths of 300 and 100 frames tell the two sounds apart after loading, and b is written
    // first so that the order of creation differs from the order by name.
    std::ofstream("chatter/b.wav", std::ios::binary) << testaudio::wavBytes(22050, 1, 300, [](int, int) { return 0.1; });
    std::ofstream("chatter/A.wav", std::ios::binary) << testaudio::wavBytes(22050, 1, 100, [](int, int) { return 0.1; });
    std::ofstream("chatter/notes.txt") << "not a sound";
    chatter::loadAllChatter("chatter");
    // notes.txt counts too, as the third entry with no sound in it.
    ASSERT_EQ(chatterList.size(), 3u);
    ASSERT_TRUE(chatterList[0]->sound);
    EXPECT_EQ(chatterList[0]->sound->frameCount(), 100) << "in the folder's order, ignoring case";
    ASSERT_TRUE(chatterList[1]->sound);
    EXPECT_EQ(chatterList[1]->sound->frameCount(), 300);
    EXPECT_FALSE(chatterList[2]->sound) << "a file that is no sound gives a silent chatter";

    bool picked[3] = {false, false, false};
    // If the three are equally likely, the chance that 60 draws miss one is below one in ten
    // billion.
    for (int draw = 0; draw < 60; ++draw) {
        const auto pick = chatter::getRandomChatter();
        for (size_t i = 0; i < chatterList.size(); ++i) picked[i] = picked[i] || pick == chatterList[i];
    }
    EXPECT_TRUE(picked[0] && picked[1] && picked[2]) << "every chatter can be picked";

    // Set up before the first play, since the channels that play returns are looked up in this
    // mixer.
    testing::AudibleMixer audible;
    const platform::ChannelId first = chatterList[0]->play(), again = chatterList[0]->play();
    EXPECT_TRUE(audible.mixer.isPlaying(first));
    EXPECT_TRUE(audible.mixer.isPlaying(again));
    EXPECT_NE(first, again) << "each play takes a channel of its own";
    EXPECT_EQ(chatterList[2]->play(), 0u) << "a silent chatter plays nothing";
    chatterList.clear();
}

TEST(ChatterValues, OnlyThreeAndFiveCount) {
    // The range includes 4 and the neighbours 2 and 6, so a test for "from 3 to 5" would fail
    // here.
    for (int32_t value = -1; value <= 7; ++value)
        EXPECT_EQ(chatter::chattyValue(value), value == 3 || value == 5) << value;
}

}  // namespace
}  // namespace game
