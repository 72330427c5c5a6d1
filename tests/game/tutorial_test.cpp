// The tutorial walked through from a new game to its end: each hint box appears only once the player has done
// what the one before asked, holds while the conditions fail, and the tutorial drops itself at the end.
#include "game/frontend/tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/timed_texts.h"
#include "game/stations/job_console.h"
#include "game/stations/station_computer.h"
#include "tests/game/hud_fixture.h"

namespace game::testing {
namespace {

class TutorialTest : public HudTest {
protected:
    void TearDown() override {
        freeTutorial();
        computerMode.clear();
        jobConsoleOpen = 0;
        hintTexties.clear();
        HudTest::TearDown();
    }
    // The title of the hint box now shown ("" when none).
    static std::string box() {
        for (const auto& hint : hintTexties)
            if (hint->bigfont != 0) return hint->txt;
        return "";
    }
    static int32_t step() { return tutorial ? tutorial->id : -2; }
    void frames(int count, int ms = 16) {
        for (int i = 0; i < count; ++i) {
            clock_.advance(ms);
            updateTutorial();
        }
    }
    void targetAt(const char* kind, int32_t distance) {
        const auto station = shipAt<smallShip>("Kora Hub", 0, 0);
        ship->target = station;
        ship->targetClass = kind;
        ship->targetX = static_cast<int32_t>(ship->x) + distance;
        ship->targetY = static_cast<int32_t>(ship->y);
    }
};

TEST_F(TutorialTest, TheHintsFollowThePlayerFromTheFirstFlightToTheEnd) {
    createTutorial();
    updateTutorial();
    ship->warp = 1;  // splitting before the welcome box advances nothing
    frames(200);
    EXPECT_EQ(box(), "");
    frames(30);
    EXPECT_EQ(box(), "Welcome to 2961 Voidrend");
    const auto lines = hintTexties.snapshot();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]->y - lines[0]->y, 28);
    EXPECT_EQ(lines[2]->y - lines[1]->y, 12);
    EXPECT_EQ(lines[3]->y - lines[2]->y, 28) << "the help line stands apart";
    EXPECT_EQ(lines[0]->x, 20);

    frames(40);
    EXPECT_EQ(box(), "Damaged split drive detected");
    EXPECT_EQ(ship->warp, 0) << "the drive is switched off";

    targetAt("Planet", 500);
    frames(10);
    EXPECT_EQ(step(), 1001) << "a planet holds the tutorial";
    targetAt("Station", 30000);
    frames(1);
    EXPECT_EQ(box(), "You targeted a station");
    ship->warp = 1;
    frames(5);
    EXPECT_EQ(step(), 1002) << "still too far";
    targetAt("Station", 15000);
    frames(1);
    EXPECT_EQ(box(), "Press -W- to disengage split when close to the station");
    ship->warp = 0;
    frames(1);
    EXPECT_EQ(box(), "Now get closer to the station");
    targetAt("Station", 800);
    frames(1);
    EXPECT_EQ(box(), "Ask the station for docking clearance");
    targetAt("Station", 1000);
    frames(1);
    EXPECT_EQ(box(), "Get closer to the station") << "flying away goes back a step";

    ship->docked = 1;  // docked without asking through the hint
    frames(2);
    EXPECT_EQ(step(), 1005);
    frames(40);
    EXPECT_EQ(box(), "Welcome on board");
    ship->shipLoaderName = "Shuttle";
    frames(2);
    EXPECT_EQ(box(), "Have a look around");

    computerMode = "station";  // the next box waits for the terminals to close
    frames(1000, 20);
    EXPECT_EQ(box(), "Have a look around");
    computerMode.clear();
    frames(1);
    EXPECT_EQ(box(), "Review your goals");
    frames(10);
    EXPECT_EQ(box(), "Review your goals") << "15 s apart at the earliest";
    frames(760, 20);
    EXPECT_EQ(box(), "View the map");
    frames(760, 20);
    EXPECT_EQ(box(), "That's it for this tutorial");
    EXPECT_EQ(hintTexties.first()->stayTime, 15000);
    frames(1);
    EXPECT_FALSE(tutorial) << "the tutorial has ended";
    frames(1);
    EXPECT_EQ(box(), "That's it for this tutorial");
}

}  // namespace
}  // namespace game::testing
