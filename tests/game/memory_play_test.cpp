// The built game's resident memory over a player's run: started (without the logo fades and the intro), a new
// game, a load from the options menu (which docks at the saved station), five departures each followed by a hail
// of the station and a docking, a load from the station's LOAD GAME, and a sixth departure and docking. The
// program's resident set (VmRSS) is read after each step. Once the first docking has loaded what a visit needs,
// later dockings and loads keep it near that figure: they free what the visit before them loaded. (A measured
// run: 306 MB after the first docking, 309 to 324 MB after the others.) The bound allows a quarter more, far
// from what a run measures, and still well below what a visit's pictures and sounds kept docking after docking
// would add up to. The run takes minutes, so it plays only when VOIDREND_MEMORY_PLAY is set (see the README).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/docked_save.h"
#include "tests/game/play_fixture.h"

namespace game {
namespace {

constexpr const char* kStation = "Ajeothar Station 3";

class MemoryPlayTest : public testing::PlayFixture {
protected:
    // The program's resident set in kilobytes (0 when it cannot be read).
    long residentKilobytes() {
        std::ifstream status("/proc/" + std::to_string(game_.pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }
    // Lets the program settle for a few seconds, then notes its resident set after `step`.
    void measure(const std::string& step) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        figures_.emplace_back(step, residentKilobytes());
        std::printf("[ memory ] %-28s %7ld KB\n", step.c_str(), figures_.back().second);
        std::fflush(stdout);
    }

    // On the load page (shown), LOAD on its first row (the newest save) and "yes" to losing the running game; true
    // once the station of that save shows.
    bool loadTheFirstRow() {
        for (int click = 0; click < 3; ++click) {
            xdotool("mousemove 576 " + std::to_string(height_ / 2 - 121) + " click 1");
            xdotool("mousemove 4 4");
            if (screenShowsWithin("screenshots/question", 10)) xdotool("key Return");
            if (screenShowsWithin("screenshots/station", 30)) return true;
        }
        return false;
    }

    // From the station, out into space and back: the player leaves, waits out the station's busy moment, targets
    // the nearest station (D), hails it (Tab) and asks to dock (1) until the station's interior shows again.
    bool leaveAndDockAgain() {
        if (!leaveTheStation()) return false;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        for (int attempt = 0; attempt < 8; ++attempt) {
            xdotool("key d");
            xdotool("key Tab");
            for (int wait = 0; wait < 10; ++wait) {  // a second a pass: the wait for the station's screenshot
                xdotool("key 1");
                if (screenShowsWithin("screenshots/station", 1)) return true;
            }
        }
        ADD_FAILURE() << "the ship never docked again; the program wrote:\n" << get("run.log");
        return false;
    }

    std::vector<std::pair<std::string, long>> figures_;
};

TEST_F(MemoryPlayTest, DockingsAndLoadsKeepTheResidentSetNearWhereTheFirstDockingLeftIt) {
    if (std::getenv("VOIDREND_MEMORY_PLAY") == nullptr) GTEST_SKIP() << "set VOIDREND_MEMORY_PLAY to play this run";
    const auto asItIs = [](station&, playerControlled&, platform::ScriptedInputSource&) {};
    ASSERT_NO_FATAL_FAILURE(testing::writeDockedSave("save/start.2961", kStation, asItIs));

    start({"-kenzdebug"}, display_.name());
    ASSERT_NO_FATAL_FAILURE(focusTheWindow());
    ASSERT_TRUE(screenShows("screenshots/menu"));
    measure("title");
    ASSERT_TRUE(clickUntilShown(333, 422, "screenshots/menu", "screenshots/ingame"));  // NEW GAME
    measure("new game");

    // The options menu, then its LOAD.
    const int options = shotsOf("screenshots/options");
    ASSERT_TRUE(actUntil("key Escape", "screenshots/ingame", [&] { return shotsOf("screenshots/options") > options; }));
    ASSERT_TRUE(clickUntilShown(707, 442, "screenshots/options", "screenshots/load"));
    ASSERT_TRUE(loadTheFirstRow());
    measure("load 1 (docked)");

    for (int docking = 1; docking <= 5; ++docking) {
        ASSERT_TRUE(leaveAndDockAgain());
        measure("docking " + std::to_string(docking));
    }

    // LOAD GAME in the station's top bar.
    ASSERT_TRUE(clickUntilShown(447, 11, "screenshots/station", "screenshots/load"));
    ASSERT_TRUE(loadTheFirstRow());
    measure("load 2 (docked)");
    ASSERT_TRUE(leaveAndDockAgain());
    measure("docking 6");
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");

    std::string figures;
    for (const auto& [step, kilobytes] : figures_) figures += step + " " + std::to_string(kilobytes) + " KB; ";
    RecordProperty("resident_set_after_each_step", figures);
    const long firstDocking = figures_[2].second;
    for (size_t i = 3; i < figures_.size(); ++i)
        EXPECT_LE(figures_[i].second, firstDocking + firstDocking / 4) << figures_[i].first << ": " << figures;
}

}  // namespace
}  // namespace game
