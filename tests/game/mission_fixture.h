// Test support for the Lua missions: the generated galaxy of a new game with the data set's mission scripts, a
// player docked at the first station of a system with two or more stations (home_), the clock that paces the
// missions' updates and moves for docking and flying in.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/shell/encoded_data.h"
#include "game/shell/main_program.h"
#include "game/ships/player_ship.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/missions.h"
#include "game/stations/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "tests/game/game_start_fixture.h"

namespace game::testing {

class MissionTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        copyGameData("data/missions");
        player_ = makePlayer();
        player_->money = 1000;
        for (const auto& s : universe->systems)
            if (!home_ && s->compileStationsHere(1).size() >= 2) home_ = s;  // local couriers need two
        ASSERT_TRUE(home_);
        dockAt(home_->compileStationsHere(1).front());
        screenFadeAlpha2 = 0;
    }
    void TearDown() override {
        missionBoard.clear();
        playerMissions.clear();
        triggerList.clear();
        storyVars.fill(0);
        overlord->missionAddPeople.clear();
        overlord->clearMissionAnswer();
        GameStartTest::TearDown();
    }

    // Copies a folder of the built data set into the test's folder.
    static void copyGameData(const std::string& folder) {
        std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
        std::filesystem::copy(std::filesystem::path(std::getenv("GAME_DIR")) / folder, folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }

    void dockAt(const std::shared_ptr<station>& at) {
        player_->sys = at->sys;
        player_->nearestStation = at;
        player_->docked = 1;
        player_->dockedWith = at->name;
    }
    void flyIn(const std::shared_ptr<system>& s) {
        player_->sys = s;
        player_->docked = 0;
        player_->dockedWith = "";
    }
    // One pass of the active missions after their update interval.
    void updateMissionsLater() {
        clock_.advance(401);
        updateAllMissions();
    }
    static std::string kindOf(const LUAMission& m) { return std::filesystem::path(m.filename).stem().string(); }
    // Writes a mission script as the data build stores it (coded).
    static void writeMission(const std::string& kind, const std::string& source) {
        std::ofstream("data/missions/" + kind + ".lua") << source;
        std::string error;
        ASSERT_TRUE(encodeDataFile("data/missions/" + kind + ".lua", "data/missions/" + kind + ".ovl", error)) << error;
    }

    std::shared_ptr<playerControlled> player_;
    std::shared_ptr<system> home_;
};

}  // namespace game::testing
