// A long run of play in-process, as the program runs it: the start-up loaders on the built default data set, a new
// game, then cycle after cycle of flight through the frame loop, docking at a station of the home system, a walk
// through its interior and leaving it again. The heap's live bytes are read after every cycle: once the first
// cycles have filled what the game keeps between visits, further cycles leave the heap as they found it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_state.h"
#include "game/app/frame_loop.h"
#include "game/app/new_game.h"
#include "game/app/requests_acted_on.h"
#include "game/app/startup.h"
#include "game/base/camera.h"
#include "game/base/conversation_active.h"
#include "game/base/graphics_mode.h"
#include "game/frontend/menus.h"
#include "game/ships/player_ship.h"
#include "game/stations/interior_figures.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/station.h"
#include "game/ships/station_requests.h"
#include "game/ships/system_stations.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapon_images.h"
#include "game/ships/weapons.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "game/universe/wormholes.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/recording_backend.h"
#include "tests/game/game_data.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

namespace key = platform::key;

// The player at the keys, one poll a frame: in flight thrust with now and then a turn; in a station's interior a
// walk to the right and back, then to the blast door and Enter there (Escape first, should a conversation have
// begun on the way), until the visit ends. Each poll is a frame: the clock moves on 15 ms (the frame's sleep adds
// the rest).
class Player final : public platform::InputSource {
public:
    enum class Mode { Flying, Visiting };

    void setMode(Mode mode) {
        mode_ = mode;
        frame_ = 0;
    }

    void poll(platform::InputEvents& events) override {
        clock_.advance(15);
        for (const int code : held_) events.keyUp(code);
        held_.clear();
        const int n = frame_++;
        if (mode_ == Mode::Flying) {
            hold(events, key::kUp);
            if (n % 200 >= 170) hold(events, key::kLeft);
        } else if (n < 120) {
            hold(events, key::kRight);
        } else if (n < 240 || !playerPerson) {
            hold(events, key::kLeft);
        } else if (conversationActive != 0) {
            press(events, key::kEscape);
        } else if (playerPerson->x >= 180) {
            hold(events, key::kLeft);
        } else if (playerPerson->x <= 100) {
            hold(events, key::kRight);
        } else {
            press(events, key::kEnter);
        }
    }
    std::string clipboardText() override { return ""; }

private:
    void hold(platform::InputEvents& events, int code) {
        events.keyDown(code, false);
        held_.push_back(code);
    }
    static void press(platform::InputEvents& events, int code) {
        events.keyDown(code, false);
        events.keyUp(code);
    }

    platform::FakeClock clock_;
    Mode mode_ = Mode::Flying;
    int frame_ = 0;
    std::vector<int> held_;
};

// The bytes the process holds on its heap, small blocks and large (mapped) ones.
int64_t liveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

class LongRunMemoryTest : public TempFolderTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("GAME_DIR"), nullptr);
        TempFolderTest::SetUp();
        testing::copyGameData("data");
        std::filesystem::remove("data/settings.ovl");
        platform::setInputSource(player_);

        // The main program's start-up, on the recording screen, without its fades, title menu and music.
        answerUniverseRequests();
        answerStationRequests();
        answerSceneRequests();
        platform::setGraphicsDriver(platform::GraphicsDriver::Recording);
        setGraphicsMode(1024, 768);
        if (auto* recording = platform::recordingBackend()) recording->keepOnlyTheCurrentFrame(true);
        overlord->initalise();
        loadUpgradeDefinitions("data/upgrades", nullptr);
        sortUpgradeList();
        loadResources();
        loadResources2();
        loadAllWeapons("data/weapons");
        loadAllShipKinds("data/ships");
        createWormholes();
        prepareNewCaptain();
        startNewGame(1);
        ASSERT_TRUE(yourShip);
        for (const auto& s : universe->systems.snapshot()) s->update();
        targetZoom = 0.7;
        const auto home = compileStationsHere(*universe->getSystemByName("andinti"), 1);
        ASSERT_FALSE(home.empty());
        home_ = home.front();
    }
    void TearDown() override {
        resetGameState();
        releaseResources();
        weaponList.clear();
        deleteWeaponImages();
        upgradeList.clear();
        shipKinds.clear();
        overlord = std::make_shared<overlord1>();
        universeRequests = {};
        stationRequests = {};
        gameRequests.setSceneRunner(nullptr);
        platform::setInputSource(nullptr);
        platform::closeGraphics();
        TempFolderTest::TearDown();
    }

    // One cycle: the ship docks at the home station, the player walks its interior and leaves, and the ship flies
    // off for `flightFrames` frames.
    void cycle(int flightFrames) {
        ASSERT_TRUE(yourShip);
        playerControlled& ship = *yourShip;
        ship.x = home_->x;
        ship.y = home_->y;
        ship.nearestStation = home_;
        player_->setMode(Player::Mode::Visiting);
        home_->dock(yourShip, 0);  // as the station docks a ship that reached it: the visit runs until the player leaves
        ASSERT_EQ(ship.docked, 0) << "the player left the station";
        player_->setMode(Player::Mode::Flying);
        for (int i = 0; i < flightFrames; ++i) frameLoopStep();
    }

    std::shared_ptr<Player> player_ = std::make_shared<Player>();
    std::shared_ptr<station> home_;
};

TEST_F(LongRunMemoryTest, FlyingDockingAndLeavingCycleAfterCycleLeavesTheHeapAsItFoundIt) {
    constexpr int kCycles = 12, kWarmUpCycles = 5, kFlightFrames = 600;
    std::vector<int64_t> live;
    for (int i = 0; i < kCycles; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle(kFlightFrames));
        live.push_back(liveHeapBytes());
    }
    std::string figures;
    for (const int64_t bytes : live) figures += " " + std::to_string(bytes / 1024) + " KB";
    RecordProperty("live_heap_after_each_cycle", figures);
    // What the game rightly keeps longer with every visit (a line of money history per docking fee, the systems
    // the ship entered, the news of the days gone by) is a few hundred bytes a cycle; a list whose storage doubles
    // at a new high-water mark (the most draw calls a frame has made) steps the heap up by as much as a megabyte
    // once. A leak of a kilobyte a frame adds over 4 MB in the cycles measured.
    EXPECT_LT(live.back() - live[kWarmUpCycles - 1], 2 * 1024 * 1024) << "live heap after each cycle:" << figures;
}

}  // namespace
}  // namespace game
