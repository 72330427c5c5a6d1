// Test support for the Lua missions: the generated galaxy of a new game with the data set's mission scripts, a
// player docked at the first station of a system with two or more stations (home_), the clock that paces the
// missions' updates and moves for docking and flying in; and runs of a script body in a fresh mission engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/base/encoded_data.h"
#include "game/base/session.h"
#include "game/ships/player_ship.h"
#include "game/ships/system_stations.h"
#include "game/stations/mission_engine.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/missions.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/text.h"
#include "tests/game/game_data.h"
#include "tests/game/game_start_fixture.h"

namespace game::testing {

// Runs `body` as the body of a script function in a fresh mission engine; the result or the error.
struct LuaOutcome {
    bool ok;
    std::string text;
};
inline LuaOutcome runLua(const std::string& body) {
    auto engine = createMissionEngine();
    if (engine->SetScriptText("function t() " + body + " end", "test") == 0 || engine->RunScript() == 0)
        return {false, engine->GetLastErrorString()};
    engine->BeginLUAFunctionCall();
    if (engine->CallFunction("t", 1) == 0) return {false, engine->GetLastErrorString()};
    switch (engine->GetResultType()) {
        case TLuaScriptEngine::kResultNumber: return {true, platform::doubleToText(engine->GetResultNumber())};
        case TLuaScriptEngine::kResultString: return {true, "'" + engine->GetResultString() + "'"};
        case TLuaScriptEngine::kResultBoolean: return {true, engine->GetResultBoolean() ? "true" : "false"};
        default: return {true, "nil"};
    }
}

// A script body and what it gives: its result, or a part of its error.
struct LuaCase {
    std::string body;
    bool ok;
    std::string result;
};
inline void expectLua(const LuaCase& c) {
    SCOPED_TRACE(c.body);
    const LuaOutcome outcome = runLua(c.body);
    EXPECT_EQ(outcome.ok, c.ok) << outcome.text;
    if (c.ok)
        EXPECT_EQ(outcome.text, c.result);
    else
        EXPECT_NE(outcome.text.find(c.result), std::string::npos) << outcome.text;
}

class MissionTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        copyGameData("data/missions");
        player_ = makePlayer();
        player_->money = 1000;
        for (const auto& s : universe->systems)
            if (!home_ && compileStationsHere(*s, 1).size() >= 2) home_ = s;  // local couriers need two
        ASSERT_TRUE(home_);
        dockAt(compileStationsHere(*home_, 1).front());
        screenFadeAlpha2 = 0;
    }
    void TearDown() override {
        missionBoard.clear();
        playerMissions.clear();
        triggerList.clear();
        storyVars.fill(0);
        missionAddPeople.clear();
        overlord->clearMissionAnswer();
        GameStartTest::TearDown();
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
